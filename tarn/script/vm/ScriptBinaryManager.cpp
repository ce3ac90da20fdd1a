/*
 * Keeps a singly linked list of loaded script binaries and answers lookups by reading their chunks
 * in place. LoadBinary runs CheckBinary first, and the later lookups follow the stored offsets
 * without testing them again, so a chunk must stay in memory and unchanged until UnloadBinary.
 * Most lookups go from id to entry through find, then to table positions through layoutOf. String
 * offsets count from the start of the string table, while a module's label and code offsets count
 * from that module's own 16-byte entry.
 */
#include "tarn/script/vm/ScriptBinaryManager.h"

#include <cstring>
#include <new>

#include "tarn/script/vm/ScriptChunk.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Word 0 is the version key, word 1 the stamp, words 2 to 5 the place and count of the string and
// module tables. Word 6 is not read here.
constexpr uint32_t kDataHeader = 28;  // seven words

// Fields of a checked binary's data.
struct Layout {
    const uint8_t* data;
    uint32_t size;
    uint32_t stringTable, stringCount, moduleTable, moduleCount;
};

// Reads header words without any test, so the data must already be known to hold at least
// kDataHeader bytes; CheckBinary calls it only after testing that.
Layout layoutOf(const uint8_t* chunk) {
    Layout l;
    l.data = chunk + ScriptChunkHeaderLength(chunk);
    l.size = ScriptChunkDataSize(chunk);
    l.stringTable = ScriptReadU32(l.data + 8);
    l.stringCount = ScriptReadU32(l.data + 12);
    l.moduleTable = ScriptReadU32(l.data + 16);
    l.moduleCount = ScriptReadU32(l.data + 20);
    return l;
}

// The table holds one 32-bit offset per string, counted from the table itself. With the table at
// 28 and an offset of 12 stored for index 1, the word is read at 32 and the text begins at 40. An
// index past the count gives null.
const char* stringAt(const Layout& l, uint32_t index) {
    if (index >= l.stringCount)
        return nullptr;
    const uint32_t off = ScriptReadU32(l.data + l.stringTable + 4 * index);
    return reinterpret_cast<const char*>(l.data + l.stringTable + off);
}

}  // namespace

ScriptBinaryManager::ScriptBinaryManager(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("SCBM"));
}

// Frees the entries but not their chunks, which belong to the caller. The next link is taken
// before the entry holding it is deleted.
ScriptBinaryManager::~ScriptBinaryManager() {
    while (first_) {
        Entry* e = first_;
        first_ = e->next;
        delete e;
    }
}

// The tests build on each other: the size is tested before the header words are read, each table
// before its entries, and each entry before what it points to. A new offset or count in the format
// needs its own test here, because the lookups rely on this one.
int ScriptBinaryManager::CheckBinary(const void* chunk) {
    const auto* c = static_cast<const uint8_t*>(chunk);
    if (!c || ScriptChunkHeaderLength(c) < kScriptChunkHeaderSize) {
        YqPrintError("script:versionKey wrong.");
        return 0;
    }
    const uint32_t size = ScriptChunkDataSize(c);
    const uint8_t* d = c + ScriptChunkHeaderLength(c);
    if (size < 4 || ScriptReadU32(d) != kScriptVersionKey) {
        YqPrintError("script:versionKey wrong.");
        return 0;
    }
    auto bad = [](const char* what) {
        YqPrintError("script:bad script data. %s", what);
        return 0;
    };
    if (size < kDataHeader)
        return bad("header");
    const Layout l = layoutOf(c);
    // Sums are made in 64 bits, so a large offset or count cannot wrap round to a small number and
    // pass. A table at 28 with 3 strings ends at 40, which must not exceed the size.
    if (uint64_t(l.stringTable) + 4ull * l.stringCount > size)
        return bad("string table");
    for (uint32_t i = 0; i < l.stringCount; ++i) {
        const uint64_t at = uint64_t(l.stringTable) + ScriptReadU32(d + l.stringTable + 4 * i);
        // A string must also have its closing zero inside the data, since the lookups hand out
        // plain C strings and strcmp runs on them.
        if (at >= size || !std::memchr(d + at, 0, size - at))
            return bad("string");
    }
    if (uint64_t(l.moduleTable) + 16ull * l.moduleCount > size)
        return bad("module table");
    for (uint32_t i = 0; i < l.moduleCount; ++i) {
        const uint64_t entry = uint64_t(l.moduleTable) + 16ull * i;
        const uint8_t* m = d + entry;
        if (ScriptReadU32(m) >= l.stringCount)
            return bad("module name");
        // Words 1 and 2 of a module entry are the label table's offset from the entry and the
        // label count. For an entry at 64 with offset 32 and 5 labels, the table runs from 96 to
        // 116.
        const uint64_t labels = entry + ScriptReadU32(m + 4);
        if (labels + 4ull * ScriptReadU32(m + 8) > size)
            return bad("label table");
        // A code start equal to the size passes; GetModuleCode then reports zero words.
        if (entry + ScriptReadU32(m + 12) > size)
            return bad("module code");
    }
    return 1;
}

// An id of 0 asks for an automatic one and a negative id is refused. A repeated id is not refused:
// the newer entry stands first in the list and hides the older one until it is unloaded.
int32_t ScriptBinaryManager::LoadBinary(const void* chunk, int32_t id, const char* name) {
    if (!CheckBinary(chunk))
        return 0;
    if (id < 0) {
        YqPrintError("script:user binary Id %d. out of range", id);
        return 0;
    }
    // Automatic ids start at 0x80000001. With the top bit set they are negative as int32_t, so
    // they cannot meet an id given by a caller.
    if (id == 0) {
        ++autoId_;
        for (const Entry* e = first_; e; e = e->next)
            if (uint32_t(e->id) >= 0x80000000u && uint32_t(e->id) >= autoId_)
                autoId_ = uint32_t(e->id) + 1;
        id = static_cast<int32_t>(autoId_);
    }
    Entry* e =
        new (std::nothrow) Entry{id, static_cast<const uint8_t*>(chunk), WjString(name), first_};
    if (!e) {
        YqPrintError("script:fail alloc");
        return 0;
    }
    // Names compare byte by byte; only A-Z are lowered.
    if (char* text = e->name.UniqueText()) {
        for (uint32_t i = 0; i < e->name.Length(); ++i)
            if (text[i] >= 'A' && text[i] <= 'Z')
                text[i] = char(text[i] - 'A' + 'a');
    }
    first_ = e;
    return id;
}

// Walks the links rather than the entries, so removing the first entry needs no case of its own.
// With a repeated id only the newest entry goes.
void ScriptBinaryManager::UnloadBinary(int32_t id) {
    for (Entry** link = &first_; *link; link = &(*link)->next) {
        if ((*link)->id == id) {
            Entry* e = *link;
            *link = e->next;
            delete e;
            return;
        }
    }
    YqPrintError("script:binary id not found");
}

const ScriptBinaryManager::Entry* ScriptBinaryManager::find(int32_t id) const {
    for (const Entry* e = first_; e; e = e->next)
        if (e->id == id)
            return e;
    return nullptr;
}

const uint8_t* ScriptBinaryManager::data(int32_t id, uint32_t* size) const {
    const Entry* e = find(id);
    if (!e || !ScriptChunkIsTag(e->chunk, "MSCR"))
        return nullptr;
    if (size)
        *size = ScriptChunkDataSize(e->chunk);
    return e->chunk + ScriptChunkHeaderLength(e->chunk);
}

const uint8_t* ScriptBinaryManager::GetBinaryData(int32_t id) const {
    const uint8_t* d = data(id);
    if (!d)
        YqPrintError("script:binary error");
    return d;
}

const char* ScriptBinaryManager::GetBinaryName(int32_t id) const {
    const Entry* e = find(id);
    return e ? e->name.Text() : "";
}

uint32_t ScriptBinaryManager::GetBinaryStamp(int32_t id) const {
    const uint8_t* d = data(id);
    return d ? ScriptReadU32(d + 4) : 0;
}

const char* ScriptBinaryManager::GetBinaryString(int32_t binaryId, int32_t index) const {
    const Entry* e = find(binaryId);
    if (!e || !ScriptChunkIsTag(e->chunk, "MSCR"))
        return "";
    return index < 0 ? nullptr : stringAt(layoutOf(e->chunk), uint32_t(index));
}

// A binary search, so the module table must be sorted by name in strcmp order. The comparison is
// exact and the name is not lowered here. A name that is not in the table gives -1.
int32_t ScriptBinaryManager::FindModule(int32_t binaryId, const char* name) const {
    const Entry* e = find(binaryId);
    if (!e || !ScriptChunkIsTag(e->chunk, "MSCR"))
        return 0;
    const Layout l = layoutOf(e->chunk);
    int64_t low = 0, high = int64_t(l.moduleCount) - 1;
    while (low <= high) {
        const int64_t mid = (low + high) / 2;
        const char* s = stringAt(l, ScriptReadU32(l.data + l.moduleTable + 16 * mid));
        const int c = std::strcmp(s, name);
        if (c == 0)
            return int32_t(mid);
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

const uint8_t* ScriptBinaryManager::GetModule(int32_t binaryId, int32_t index) const {
    const Entry* e = find(binaryId);
    if (!e || !ScriptChunkIsTag(e->chunk, "MSCR"))
        return nullptr;
    const Layout l = layoutOf(e->chunk);
    if (index < 0 || uint32_t(index) >= l.moduleCount)
        return nullptr;
    return l.data + l.moduleTable + 16 * uint32_t(index);
}

// GetModule has already refused a bad binary or module index, so only the label is tested here,
// against the count in the entry's third word.
int32_t ScriptBinaryManager::GetLabelPosition(int32_t binaryId, int32_t moduleIndex,
                                              int32_t label) const {
    const uint8_t* m = GetModule(binaryId, moduleIndex);
    if (!m || label < 0 || uint32_t(label) >= ScriptReadU32(m + 8))
        return -1;
    return int32_t(ScriptReadU32(m + ScriptReadU32(m + 4) + 4 * uint32_t(label)));
}

// The format stores no code length, so it is worked out: every known region start is tried and the
// nearest one after the code's start becomes its end. Code at 120 with the next region at 150
// gives 15 words.
const uint8_t* ScriptBinaryManager::GetModuleCode(int32_t binaryId, int32_t moduleIndex,
                                                  uint32_t* words) const {
    const Entry* e = find(binaryId);
    const uint8_t* m = GetModule(binaryId, moduleIndex);
    if (!e || !m) {
        *words = 0;
        return nullptr;
    }
    const Layout l = layoutOf(e->chunk);
    const uint64_t start = uint64_t(m - l.data) + ScriptReadU32(m + 12);
    // The code ends where the next table, string, label table or module code begins.
    uint64_t end = l.size;
    auto limit = [&](uint64_t at) {
        // Starts at or before this code are passed over, so the module's own start, or another
        // module sharing it, does not cut the length to zero.
        if (at > start && at < end)
            end = at;
    };
    limit(kDataHeader);
    limit(l.stringTable);
    limit(l.moduleTable);
    for (uint32_t i = 0; i < l.stringCount; ++i)
        limit(uint64_t(l.stringTable) + ScriptReadU32(l.data + l.stringTable + 4 * i));
    for (uint32_t i = 0; i < l.moduleCount; ++i) {
        const uint64_t entry = uint64_t(l.moduleTable) + 16ull * i;
        limit(entry + ScriptReadU32(l.data + entry + 4));
        limit(entry + ScriptReadU32(l.data + entry + 12));
    }
    *words = uint32_t((end - start) / 2);
    return l.data + start;
}

int32_t ScriptBinaryManager::GetBinaryCount() const {
    int32_t n = 0;
    for (const Entry* e = first_; e; e = e->next)
        ++n;
    return n;
}
