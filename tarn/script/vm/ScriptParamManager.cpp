/*
 * Stores and reads the global script flags, packs them with their texts and written bits into a
 * save image, and keeps a chain of message-mark records in a caller's buffer. The free functions
 * reach the manager through g_manager. A string flag holds just a marker in store_ and has its
 * text in the strings_ list, so SetFlag and loadSflg keep the two in step. InitFlags has to size
 * the store and the bits before flags are used, and SetMessageMarkWork has to supply the buffer
 * before marks are added or loaded.
 */
#include "tarn/script/vm/ScriptParamManager.h"

#include <cstring>
#include <new>

#include "tarn/script/vm/ScriptChunk.h"
#include "tarn/script/vm/ScriptSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The first manager constructed registers itself here; a later one leaves it alone, and a dying
// manager clears it only when it is the registered one.
ScriptParamManager* g_manager = nullptr;

// The kinds saved in "SFLG", in their order.
constexpr int32_t kSavedKinds[] = {0, 1, 4, 2};
// Must equal the length of kSavedKinds: writeSflg uses it as the group count and to place the
// first group at 16 + 16 * 4 = 80. Kind 3, kMetricsDefault, is not saved.
constexpr int kSavedKindCount = 4;
constexpr uint32_t kSpread = 0x800;
// A mark record has the name in its first 24 bytes, the stamp at 24, the mark count at 28 and its
// whole size at 32; room for one bit per mark follows from 40. A size of 0 makes it the end
// record.
constexpr uint32_t kMarkHeader = 40;
constexpr uint32_t kMarkName = 24;

uint32_t round16(uint64_t v) {
    return uint32_t((v + 15) & ~uint64_t(15));
}

bool savedKind(int32_t kind) {
    for (int32_t k : kSavedKinds)
        if (k == kind)
            return true;
    return false;
}

}  // namespace

ScriptParamManager* GetScriptParamManager() {
    return g_manager;
}

ScriptValue GetScriptFlag(int32_t kind, int32_t index) {
    if (!g_manager)
        return ScriptValue::Int(0);
    return g_manager->GetFlag(kind, index);
}

// Kinds outside 0 to 4 give 0 here before GetFlag can report them as an error, and a null out is
// ignored.
void ScriptGetFlag(ScriptValue* out, int32_t kind, int32_t id) {
    if (out)
        out->Assign(kind >= 0 && kind <= 4 ? GetScriptFlag(kind, id) : ScriptValue::Int(0));
}

void SetScriptFlag(int32_t kind, int32_t index, const ScriptValue& value) {
    if (g_manager)
        g_manager->SetFlag(kind, index, value);
}

ScriptParamManager::ScriptParamManager(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("SCPM"));
    if (!g_manager)
        g_manager = this;
}

ScriptParamManager::~ScriptParamManager() {
    clearStrings();
    delete[] bits_;
    if (g_manager == this)
        g_manager = nullptr;
}

// Drops the texts and written bits of an earlier call. METRICS and its defaults get the same
// count, since GetFlag falls back from one to the other with the same index.
void ScriptParamManager::InitFlags(int32_t sCount, int32_t gCount, int32_t mCount, int32_t wCount,
                                   int32_t tempCount, int32_t resultCount) {
    const CipherStore::Pair pairs[] = {{kSystem, sCount},
                                       {kGame, gCount},
                                       {kWork, wCount},
                                       {kMetrics, mCount},
                                       {kMetricsDefault, mCount}};
    if (!store_.Init(pairs, 5, kSpread))
        YqPrintError("script:fail alloc");
    clearStrings();
    delete[] bits_;
    bitCount_ = mCount > 0 ? mCount : 0;
    // One bit per METRICS flag in whole bytes: 100 flags take 13. The array is value-initialised,
    // so each flag starts as unwritten.
    byteCount_ = (bitCount_ + 7) / 8;
    bits_ = byteCount_ ? new (std::nothrow) uint8_t[byteCount_]() : nullptr;
    if (byteCount_ && !bits_) {
        // With both counts at 0 the index checks reject every index, so a null bits_ is not
        // dereferenced.
        bitCount_ = byteCount_ = 0;
        YqPrintError("script:fail alloc");
    }
    tempCount_ = tempCount;
    resultCount_ = resultCount;
}

int32_t ScriptParamManager::GetFlagCount(int32_t kind) const {
    if (kind >= 0 && kind <= 4)
        return store_.GetCount(kind);
    if (kind == kTemp)
        return tempCount_;
    if (kind == kResult)
        return resultCount_;
    YqPrintError("script:flag type invalid");
    return 0;
}

// Index 13 tests bit 5 of byte 1. An index out of range counts as unwritten, which sends GetFlag
// to the defaults.
bool ScriptParamManager::IsMetricsWritten(int32_t index) const {
    return index >= 0 && index < bitCount_ && (bits_[index >> 3] >> (index & 7) & 1);
}

void ScriptParamManager::ClearMetricsWritten() {
    if (bits_)
        std::memset(bits_, 0, byteCount_);
}

// The METRICS cell keeps its value; GetFlag just reads the default until SetFlag or a load sets
// the bit again.
void ScriptParamManager::ClearMetricsWritten(int32_t index) {
    if (index >= 0 && index < bitCount_)
        bits_[index >> 3] &= uint8_t(~(1u << (index & 7)));
}

ScriptParamManager::StringEntry* ScriptParamManager::findString(int32_t kind, int32_t index) const {
    for (StringEntry* e = strings_; e; e = e->next)
        if (e->kind == kind && e->index == index)
            return e;
    return nullptr;
}

// A negative index removes every text of the kind. Holding the address of the link lets the head
// entry be unlinked like the others, and link stays put after a removal because it already leads
// to the next entry.
void ScriptParamManager::removeStrings(int32_t kind, int32_t index) {
    StringEntry** link = &strings_;
    while (*link) {
        StringEntry* e = *link;
        if (e->kind == kind && (index < 0 || e->index == index)) {
            *link = e->next;
            delete e;
        } else {
            link = &e->next;
        }
    }
}

void ScriptParamManager::removeKindStrings(int32_t kind) {
    removeStrings(kind, -1);
}

void ScriptParamManager::clearStrings() {
    while (strings_) {
        StringEntry* e = strings_;
        strings_ = e->next;
        delete e;
    }
}

int32_t ScriptParamManager::GetStringEntryCount() const {
    int32_t n = 0;
    for (StringEntry* e = strings_; e; e = e->next)
        ++n;
    return n;
}

ScriptValue ScriptParamManager::GetFlag(int32_t kind, int32_t index) const {
    if (kind < 0 || kind > 4) {
        YqPrintError("script:illigal flag type");
        return ScriptValue::Int(0);
    }
    // An unwritten METRICS flag reads the default cell of the same index; the text lookup below
    // uses the changed kind too.
    if (kind == kMetrics && !IsMetricsWritten(index))
        kind = kMetricsDefault;
    const int cellKind = store_.GetKind(kind, index);  // 3 (reported) for a bad index
    if (cellKind > 2)
        return ScriptValue::Int(0);
    const CipherCell& cell = store_.GetCell(kind, index);
    switch (cellKind) {
        case 0:
            return ScriptValue::Int(cell.GetInt());
        case 1:
            return ScriptValue::Float(cell.GetFloat());
        case 2: {
            ScriptValue v;
            if (const StringEntry* e = findString(kind, index))
                v.SetString(e->text, e->originBinary, e->originIndex);
            else
                v.SetString(WjString(), 0, 0);  // a string cell without its text reads as ""
            return v;
        }
        default:
            return ScriptValue::Int(0);
    }
}

void ScriptParamManager::SetFlag(int32_t kind, int32_t index, const ScriptValue& value) {
    if (kind < 0 || kind > 4) {
        YqPrintError("script:illigal flag type");
        return;
    }
    if (kind == kMetrics && index >= 0 && index < bitCount_)
        bits_[index >> 3] |= uint8_t(1u << (index & 7));
    if (!store_.IsValid(kind, index)) {
        YqPrintf("[ERR][Cipher] id %d, index %d invalid\n", kind, index);
        return;
    }
    switch (value.Kind()) {
        case ScriptValue::kInt:
        case ScriptValue::kFloat:
            // A number written over a string must take the text with it, or the stale entry would
            // still go into the save image.
            if (store_.GetKind(kind, index) == 2)
                removeStrings(kind, index);
            store_.SetCell(kind, index,
                           value.Kind() == ScriptValue::kInt
                               ? CipherCell::FromInt(value.GetInt())
                               : CipherCell::FromFloat(value.GetFloat()));
            break;
        case ScriptValue::kString: {
            StringEntry* e = findString(kind, index);
            if (!e) {
                // The entry is made before the cell is touched, so a failed allocation leaves no
                // string marker without its text.
                e = new (std::nothrow) StringEntry{kind, index, WjString(), 0, 0, strings_};
                if (!e) {
                    YqPrintError("script:fail alloc");
                    return;
                }
                strings_ = e;
            }
            e->text.Set(value.GetString().Text(), value.GetString().Length());
            e->originBinary = value.OriginBinary();
            e->originIndex = value.OriginIndex();
            store_.SetCell(kind, index, CipherCell::StringMarker());
            break;
        }
        default:
            break;
    }
}

// ---- Save image ----

int32_t ScriptParamManager::sflgSize() const {
    // Counts 32 bytes of chunk header and 16 of table header, then a 16-byte row and the group for
    // each saved kind, and a 16-byte row and the terminated text for each saved string. writeSflg
    // fills the same layout, so both must change together.
    uint64_t size = 32 + 16;
    for (int32_t k : kSavedKinds)
        size += 16 + uint32_t(store_.GetSaveSize(k));
    for (StringEntry* e = strings_; e; e = e->next)
        if (savedKind(e->kind))
            size += 16 + e->text.Length() + 1;
    return int32_t(round16(size));
}

int32_t ScriptParamManager::sbarSize() const {
    // Covers the 32-byte header, the two counts and the bits in a multiple of 16: 13 bytes give
    // 72, cut to 64, of which 53 are used.
    return (byteCount_ + 59) & ~15;
}

int32_t ScriptParamManager::GetSaveSize() const {
    return sflgSize() + sbarSize() + 32;
}

int32_t ScriptParamManager::writeSflg(uint8_t* out, uint32_t room) const {
    const int32_t total = sflgSize();
    if (uint32_t(total) > room) {
        YqPrintError("Fatal Error!!");
        return -1;
    }
    std::memset(out, 0, uint32_t(total));
    uint8_t* payload = out + 32;
    int32_t m = 0;
    for (StringEntry* e = strings_; e; e = e->next)
        if (savedKind(e->kind))
            ++m;
    // Offsets in the image count from payload, not from the chunk start. This header holds the
    // offset and number of the group rows, then those of the text rows; the text row offset is
    // written later, once the groups' sizes are known.
    ScriptWriteU32(payload + 0, 16);
    ScriptWriteU32(payload + 4, kSavedKindCount);
    ScriptWriteU32(payload + 12, uint32_t(m));
    uint32_t at = 16 + 16 * kSavedKindCount;
    for (int i = 0; i < kSavedKindCount; ++i) {
        const int32_t k = kSavedKinds[i];
        uint8_t* row = payload + 16 + 16 * i;
        ScriptWriteU32(row + 0, at);
        ScriptWriteU32(row + 4, uint32_t(k));
        ScriptWriteU32(row + 8, uint32_t(store_.GetCount(k)));
        const int32_t n = store_.Save(k, payload + at, uint32_t(total) - 32 - at);
        if (n < 0)
            return -1;
        at += uint32_t(n);
    }
    ScriptWriteU32(payload + 8, at);
    // The texts follow their m rows: with at 1000 and two texts, the first lands at 1032, and a
    // three-letter text with its terminator puts the next at 1036.
    uint32_t text = at + 16 * uint32_t(m);
    uint8_t* row = payload + at;
    for (StringEntry* e = strings_; e; e = e->next) {
        if (!savedKind(e->kind))
            continue;
        ScriptWriteU32(row + 0, text);
        ScriptWriteU16(row + 4, uint16_t(e->kind));
        ScriptWriteU16(row + 6, uint16_t(e->index));
        ScriptWriteU32(row + 8, uint32_t(e->originBinary));
        ScriptWriteU32(row + 12, uint32_t(e->originIndex));
        std::memcpy(payload + text, e->text.Text(), e->text.Length() + 1);
        text += e->text.Length() + 1;
        row += 16;
    }
    ScriptChunkWriteHeader(out, "SFLG", uint32_t(total) - 32);
    return total;
}

int32_t ScriptParamManager::Save(void* buffer, uint32_t size) const {
    auto* out = static_cast<uint8_t*>(buffer);
    if (size < 32) {
        YqPrintError("work not enough");
        return -1;
    }
    const int32_t sflg = writeSflg(out + 32, size - 32);
    if (sflg < 0) {
        YqPrintError("work not enough");
        return -1;
    }
    const uint32_t at = 32 + uint32_t(sflg);
    const int32_t sbar = sbarSize();
    // writeSflg kept sflg within size - 32, so at is no larger than size and this subtraction
    // can't wrap.
    if (uint32_t(sbar) > size - at) {
        YqPrintError("work not enough");
        return -1;
    }
    uint8_t* b = out + at;
    std::memset(b, 0, uint32_t(sbar));
    ScriptChunkWriteHeader(b, "SBAR", uint32_t(sbar) - 32);
    ScriptWriteU32(b + 32, uint32_t(bitCount_));
    ScriptWriteU32(b + 36, uint32_t(byteCount_));
    if (byteCount_)
        std::memcpy(b + 40, bits_, byteCount_);
    ScriptChunkWriteHeader(out, "SPER", uint32_t(sflg + sbar));
    return sflg + sbar + 32;
}

int ScriptParamManager::loadSflg(const uint8_t* chunk, uint32_t available) {
    if (!ScriptChunkFits(chunk, available) || !ScriptChunkIsTag(chunk, "SFLG")) {
        YqPrintError("[ERR][Flag] save data invalid");
        return 0;
    }
    const uint8_t* p = chunk + ScriptChunkHeaderLength(chunk);
    const uint64_t size = ScriptChunkDataSize(chunk);
    if (size < 16) {
        YqPrintError("[ERR][Flag] save data invalid");
        return 0;
    }
    const uint64_t idOff = ScriptReadU32(p), n = ScriptReadU32(p + 4);
    const uint64_t strOff = ScriptReadU32(p + 8), m = ScriptReadU32(p + 12);
    // The 64-bit sums keep 32-bit offsets and counts from wrapping. Rows, group extents and text
    // terminators are all checked before the first store_.Load, so a malformed table changes no
    // flag.
    bool ok = idOff + 16 * n <= size && strOff + 16 * m <= size;
    for (uint64_t i = 0; ok && i < n; ++i) {
        const uint64_t off = ScriptReadU32(p + idOff + 16 * i);
        // The whole group record: its header and the fixed fields after it (id first).
        ok = off + 48 <= size && ScriptChunkFits(p + off, size - off) &&
             ScriptChunkExtent(p + off) >= 48;
    }
    for (uint64_t i = 0; ok && i < m; ++i) {
        const uint8_t* row = p + strOff + 16 * i;
        const uint64_t text = ScriptReadU32(row);
        ok = text < size && std::memchr(p + text, 0, size - text) != nullptr;
    }
    if (!ok) {
        YqPrintError("[ERR][Flag] save data invalid");
        return 0;
    }
    for (uint64_t i = 0; i < n; ++i) {
        const uint8_t* row = p + idOff + 16 * i;
        const uint64_t off = ScriptReadU32(row);
        const int32_t kind = int32_t(ScriptReadU32(p + off + 32));
        const bool loaded = store_.Load(p + off, uint32_t(size - off)) != 0;
        // The saved texts replace the loaded kind's; cells that are no longer strings lose
        // their texts either way.
        if (loaded && kind >= 0 && kind <= 4) {
            removeKindStrings(kind);
        } else {
            StringEntry** link = &strings_;
            while (*link) {
                StringEntry* e = *link;
                if (e->kind == kind && (!store_.IsValid(e->kind, e->index) ||
                                        store_.GetKind(e->kind, e->index) != 2)) {
                    *link = e->next;
                    delete e;
                } else {
                    link = &e->next;
                }
            }
        }
        if (!loaded) {
            YqPrintError("[ERR][Flag] save data invalid");
            return 0;
        }
    }
    for (uint64_t i = 0; i < m; ++i) {
        const uint8_t* row = p + strOff + 16 * i;
        const char* text = reinterpret_cast<const char*>(p + ScriptReadU32(row));
        const int32_t kind = ScriptReadU16(row + 4), index = ScriptReadU16(row + 6);
        if (!savedKind(kind) || !store_.IsValid(kind, index))
            continue;  // only texts of saved kinds and cells come back
        // SetFlag rebuilds both the entry and the marker. For a METRICS text it also sets the
        // written bit, which loadSbar then replaces with the saved state, so "SFLG" has to be
        // loaded before "SBAR".
        SetFlag(kind, index,
                ScriptValue::String(text, int32_t(ScriptReadU32(row + 8)),
                                    int32_t(ScriptReadU32(row + 12))));
    }
    return 1;
}

int ScriptParamManager::loadSbar(const uint8_t* chunk, uint32_t available) {
    if (!ScriptChunkFits(chunk, available) || !ScriptChunkIsTag(chunk, "SBAR")) {
        YqPrintError("illegal chunk");
        return 0;
    }
    const uint8_t* p = chunk + ScriptChunkHeaderLength(chunk);
    const uint64_t size = ScriptChunkDataSize(chunk);
    if (size < 8) {
        YqPrintError("illegal chunk");
        return 0;
    }
    const uint64_t bitCount = ScriptReadU32(p), byteCount = ScriptReadU32(p + 4);
    // 100 bits must come with exactly 13 bytes; the size check then covers the reads of the loop
    // below.
    if (byteCount != (bitCount + 7) / 8 || 8 + byteCount > size) {
        YqPrintError("illegal chunk");
        return 0;
    }
    // The manager keeps its own bit count; the saved bits it has room for come back.
    ClearMetricsWritten();
    for (uint64_t i = 0; i < bitCount && i < uint64_t(bitCount_); ++i)
        if (p[8 + i / 8] >> (i % 8) & 1)
            bits_[i / 8] |= uint8_t(1u << (i % 8));
    return 1;
}

int ScriptParamManager::Load(const void* chunk, uint32_t available) {
    const auto* b = static_cast<const uint8_t*>(chunk);
    if (!ScriptChunkFits(b, available) || !ScriptChunkIsTag(b, "SPER")) {
        YqPrintError("illegal chunk");
        return 0;
    }
    const uint8_t* p = b + ScriptChunkHeaderLength(b);
    const uint64_t size = ScriptChunkDataSize(b);
    if (size < 32 || ScriptChunkIsTag(p, "EOFC") || !ScriptChunkFits(p, size)) {
        YqPrintError("[ERR][Flag] save data invalid");
        return 0;
    }
    if (!loadSflg(p, uint32_t(size)))
        return 0;
    const uint64_t next = ScriptChunkExtent(p);
    // The second chunk starts where the first one's extent ends; its 32 header bytes must fit
    // before its tag is read.
    if (next + 32 > size || ScriptChunkIsTag(p + next, "EOFC")) {
        YqPrintError("illegal chunk");
        return 0;
    }
    return loadSbar(p + next, uint32_t(size - next));
}

// ---- Message marks ----

void ScriptParamManager::SetMessageMarkWork(void* buffer, uint32_t size) {
    markWork_ = static_cast<uint8_t*>(buffer);
    markWorkSize_ = buffer ? size : 0;
    // A zeroed header is an end record, so the chain starts empty. The buffer is used in place and
    // must stay valid while marks are in use.
    if (markWork_ && markWorkSize_ >= kMarkHeader)
        std::memset(markWork_, 0, kMarkHeader);
}

int32_t ScriptParamManager::markEndOffset() const {
    if (!markWork_ || markWorkSize_ < kMarkHeader)
        return -1;
    // Follows the size fields from record to record until one is 0. The lower bound of 40
    // guarantees progress, and the test before each read keeps the header inside the work.
    uint32_t at = 0;
    for (;;) {
        if (uint64_t(at) + kMarkHeader > markWorkSize_)
            return -1;
        const uint32_t size = ScriptReadU32(markWork_ + at + 32);
        if (size == 0)
            return int32_t(at);
        if (size < kMarkHeader || size % 4 != 0 || uint64_t(at) + size > markWorkSize_)
            return -1;
        at += size;
    }
}

// Keeps the record of the binary's name if its stamp matches; otherwise removes it and appends a
// cleared one at the end of the chain. Nothing happens without a script system, with an empty name
// or with a broken chain.
void ScriptParamManager::AddMessageMark(int32_t binaryId) {
    ScriptSystem* system = GetScriptSystem();
    if (!system)
        return;
    char name[kMarkName] = {};
    // Copying at most 23 characters keeps the zero that LoadMessageMarks requires at byte 23.
    // Names that agree in those 23 characters share a record.
    std::strncpy(name, system->GetBinaryName(binaryId), kMarkName - 1);
    if (name[0] == 0)
        return;
    const uint32_t stamp = system->GetBinaryStamp(binaryId);
    int32_t end = markEndOffset();
    if (end < 0)
        return;
    uint32_t at = 0;
    while (at < uint32_t(end)) {
        uint8_t* rec = markWork_ + at;
        const uint32_t size = ScriptReadU32(rec + 32);
        if (std::strncmp(reinterpret_cast<char*>(rec), name, kMarkName) == 0) {
            if (ScriptReadU32(rec + 24) == stamp)
                return;
            YqPrintError("Script Changed! Message Mark Erased.");
            // The end record moves along with the records behind the gap, so the chain stays
            // closed. With end 128, at 44 and size 40, 84 bytes move.
            std::memmove(rec, rec + size, uint32_t(end) + kMarkHeader - at - size);
            end -= int32_t(size);
            break;
        }
        at += size;
    }
    const uint8_t* data = system->GetBinaryData(binaryId);
    if (!data) {
        YqPrintError("illigal script");
        return;
    }
    const uint32_t marks = ScriptReadU32(data + 24);
    // The record is 40 bytes plus the mark bytes, rounded up to 4; need adds the end record behind
    // it, rounded up to 16. For 20 marks in an empty chain that is 3 bytes, a record of 44 and a
    // need of 96.
    const uint64_t recordSize = ((uint64_t(marks) + 7) / 8 + 43) & ~uint64_t(3);
    const uint64_t need = (uint64_t(end) + recordSize + 55) & ~uint64_t(15);
    if (markWorkSize_ >= need) {
        YqPrintError("Message Mark Add.");
        YqPrintError("USE : %d", int32_t(need));
        YqPrintError("WORK: %d", int32_t(markWorkSize_));
        uint8_t* rec = markWork_ + end;
        // Clearing 40 bytes past the record also writes the new end record, where old bytes may
        // lie after a removal.
        std::memset(rec, 0, size_t(recordSize) + kMarkHeader);
        std::memcpy(rec, name, kMarkName);
        ScriptWriteU32(rec + 24, stamp);
        ScriptWriteU32(rec + 28, marks);
        ScriptWriteU32(rec + 32, uint32_t(recordSize));
    } else {
        YqPrintError("Message Mark Full!!");
        YqPrintError("USE : %d", int32_t(need > 0x7FFFFFFF ? 0x7FFFFFFF : need));
        YqPrintError("WORK: %d", int32_t(markWorkSize_));
        YqPrintError("NEED: %d",
                     int32_t(recordSize + 40 > 0x7FFFFFFF ? 0x7FFFFFFF : recordSize + 40));
    }
}

int32_t ScriptParamManager::GetMessageMarkSaveSize() const {
    const int32_t end = markEndOffset();
    // Adds the 32-byte chunk header and the 40-byte end record, rounded up to 16: an end at 44
    // gives 128, so 96 bytes of data, the same as AddMessageMark's need for that record.
    return end < 0 ? -1 : (end + 87) & ~15;
}

int32_t ScriptParamManager::SaveMessageMarks(void* buffer, uint32_t size) const {
    const int32_t need = GetMessageMarkSaveSize();
    if (need < 0 || size < uint32_t(need))
        return -1;
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, uint32_t(need));
    const uint32_t used = uint32_t(markEndOffset()) + kMarkHeader;
    ScriptChunkWriteHeader(out, "SMMK", uint32_t(need) - 32);
    std::memcpy(out + 32, markWork_, used);
    return need;
}

int ScriptParamManager::LoadMessageMarks(const void* chunk, uint32_t available) {
    const auto* b = static_cast<const uint8_t*>(chunk);
    if (!ScriptChunkFits(b, available) || !ScriptChunkIsTag(b, "SMMK")) {
        YqPrintError("illegal chunk");
        return 0;
    }
    const uint32_t size = ScriptChunkDataSize(b);
    const uint8_t* p = b + ScriptChunkHeaderLength(b);
    if (size > markWorkSize_) {
        YqPrintError("work Too Large");
        return 0;
    }
    // The records must chain to an end record inside the chunk, each large enough for its marks.
    uint64_t at = 0;
    for (;;) {
        if (at + kMarkHeader > size) {
            YqPrintError("illegal chunk");
            return 0;
        }
        const uint32_t rec = ScriptReadU32(p + at + 32);
        if (rec == 0)
            break;
        const uint64_t bytes = (uint64_t(ScriptReadU32(p + at + 28)) + 7) / 8;
        // The record must have a bit for each of its marks, and the name must end within its
        // field. A size that passes is at least 40, so the walk advances.
        if (rec % 4 != 0 || rec < kMarkHeader + bytes || at + rec > size ||
            p[at + kMarkName - 1] != 0) {
            YqPrintError("illegal chunk");
            return 0;
        }
        at += rec;
    }
    // Reached only after the whole chain has passed, so a bad chunk leaves the current marks as
    // they were.
    std::memcpy(markWork_, p, size);
    return 1;
}
