/*
 * Opens a resource set and binds what its tables name. Opening turns offsets into guest addresses
 * inside the pack's own memory, so a set must be opened before its tables go to the other
 * functions, and the pack must stay loaded while they are in use. RegisterTextures comes first,
 * because BuildTextureSet copies texture objects by the ids in its records. LoadModels then pairs
 * model i with texture set i, laying the tables out in the caller's memory. Models and motions are
 * found through one shared reader, set beforehand.
 */
#include "standard/ui/ResourceSet.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/DataPack.h"

namespace {

// Its function pointers start null, and LoadModel and LoadMotion return 0 where the one they need
// is null.
ResourceSetModelReader gReader;

template <class T>
const T* At(uint32_t address) {
    return static_cast<const T*>(guest::toHost(address));
}

// A value at or above base counts as relocated, so opening a set twice changes nothing more, and 0
// stays the mark of an absent table. With base 0x08900000, 0x40 becomes 0x08900040 and a second
// call leaves it alone.
void Relocate(uint32_t* word, uint32_t base) {
    if (*word != 0 && *word < base) {
        *word += base;
    }
}

// Offset of a word stored in the set (relocated or not) from the set's start.
uint64_t OffsetOf(uint32_t v, uint32_t base) {
    return v >= base ? uint64_t(v) - base : v;
}

// Subtracts rather than adds, so nothing can overflow. With size 100, offset 96 leaves 4 bytes: 4
// fit, 8 don't.
bool Fits(uint64_t offset, uint64_t bytes, uint64_t size) {
    return offset <= size && bytes <= size - offset;
}

// Checks the tables of an unopened or opened set of `size` bytes and collects the words that
// opening relocates. Every array the readers use and every count must lie inside the set and
// share no byte with a relocated word, so that opening changes nothing a reader relies on.
bool CheckSet(const ResourceSetHeader* h, uint32_t base, uint64_t size,
              std::vector<uint32_t>* pointers) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(h);
    // Here fields holds the byte ranges that must stay unchanged, beginning with magic and
    // version, while pointers holds the offsets of the words that opening may rewrite.
    std::vector<std::pair<uint64_t, uint64_t>> fields{{0, 8}};
    for (uint32_t at = 8; at < 28; at += 4) {
        pointers->push_back(at);
    }
    auto table = [&](uint32_t word, uint32_t itemSize) {
        if (word == 0) {
            return true;
        }
        uint64_t t = OffsetOf(word, base);
        if (!Fits(t, 8, size) || t % 4 != 0) {
            return false;
        }
        ResourceSetTable rt;
        std::memcpy(&rt, p + t, 8);
        uint64_t array = OffsetOf(rt.array, base);
        fields.push_back({t, 4});
        pointers->push_back(static_cast<uint32_t>(t + 4));
        // Items of 2 bytes need an even offset, the 8-byte motion records a multiple of 4. An
        // empty table's array may lie outside the set, since its range of 0 bytes marks nothing.
        if (rt.count < 0 || array % (itemSize >= 4 ? 4 : itemSize) != 0 ||
            (rt.count > 0 && !Fits(array, uint64_t(rt.count) * itemSize, size))) {
            return false;
        }
        fields.push_back({array, uint64_t(rt.count) * itemSize});
        return true;
    };
    if (!table(h->models, 2) || !table(h->textures, 2) || !table(h->further, 1) ||
        !table(h->motions, 8)) {
        return false;
    }
    if (h->textureSets != 0) {
        uint64_t t = OffsetOf(h->textureSets, base);
        // This table takes 12 bytes and keeps its array word at offset 8 instead of 4, so the
        // lambda above can't check it.
        if (!Fits(t, 12, size) || t % 4 != 0) {
            return false;
        }
        int32_t count;
        uint32_t array;
        std::memcpy(&count, p + t, 4);
        std::memcpy(&array, p + t + 8, 4);
        fields.push_back({t, 8});
        pointers->push_back(static_cast<uint32_t>(t + 8));
        uint64_t arr = OffsetOf(array, base);
        if (count < 0 || arr % 4 != 0 || (count > 0 && !Fits(arr, uint64_t(count) * 8, size))) {
            return false;
        }
        // Each 8-byte record is an item count and a word leading to that many 6-byte items: record
        // 2 has its count at arr + 16 and its word at arr + 20.
        for (int32_t i = 0; i < count; ++i) {
            int32_t m;
            uint32_t items;
            std::memcpy(&m, p + arr + 8 * uint64_t(i), 4);
            std::memcpy(&items, p + arr + 8 * uint64_t(i) + 4, 4);
            fields.push_back({arr + 8 * uint64_t(i), 4});
            pointers->push_back(static_cast<uint32_t>(arr + 8 * uint64_t(i) + 4));
            uint64_t io = OffsetOf(items, base);
            if (m < 0 || io % 2 != 0 || (m > 0 && !Fits(io, uint64_t(m) * 6, size))) {
                return false;
            }
            fields.push_back({io, uint64_t(m) * 6});
        }
    }
    // Two header words may name the same table, which lists its array word twice. If the duplicate
    // stayed, its second visit below would find bytes marked 2 and refuse the set.
    std::sort(pointers->begin(), pointers->end());
    pointers->erase(std::unique(pointers->begin(), pointers->end()), pointers->end());
    // One mark per byte: 1 for data that must not change, 2 for a relocated word. Fields may
    // overlap each other, but a relocated word touching a marked byte refuses the set.
    std::vector<uint8_t> marks(static_cast<size_t>(size), 0);
    for (const auto& [at, bytes] : fields) {
        for (uint64_t i = at; i < at + bytes; ++i) {
            marks[i] = 1;
        }
    }
    for (uint32_t at : *pointers) {
        for (uint32_t i = at; i < at + 4; ++i) {
            if (i >= size || marks[i] != 0) {
                return false;
            }
            marks[i] = 2;
        }
    }
    return true;
}

const ResourceSetHeader* HeaderOf(void* pack) {
    if (pack == nullptr || DataPack::GetCount(pack) == 0) {
        return nullptr;
    }
    const ResourceSetHeader* h =
        reinterpret_cast<const ResourceSetHeader*>(DataPack::GetEntry(pack, 0));
    uint32_t version;
    std::memcpy(&version, reinterpret_cast<const uint8_t*>(h) + 4, 4);
    if (std::memcmp(h->magic, "MSET", 4) != 0 || version != kResourceSetVersion) {
        return nullptr;
    }
    return h;
}

// Works from the outside in, since each level is reached through a word relocated just before:
// header words, array words, then the item words of the texture sets. Counts and offsets are
// followed without bounds checks.
ResourceSetHeader* Open(ResourceSetHeader* h) {
    uint32_t base = guest::toGuest(h);
    for (uint32_t* w : {&h->models, &h->textures, &h->further, &h->textureSets, &h->motions}) {
        Relocate(w, base);
    }
    for (uint32_t w : {h->models, h->textures, h->further, h->motions}) {
        if (w != 0) {
            Relocate(reinterpret_cast<uint32_t*>(guest::toHost(w)) + 1, base);
        }
    }
    if (h->textureSets != 0) {
        uint32_t* set = static_cast<uint32_t*>(guest::toHost(h->textureSets));
        Relocate(&set[2], base);
        int32_t count = static_cast<int32_t>(set[0]);
        for (int32_t i = 0; i < count; ++i) {
            Relocate(static_cast<uint32_t*>(guest::toHost(set[2])) + 2 * i + 1, base);
        }
    }
    return h;
}

uint16_t U16(uint32_t address, uint32_t i) {
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(guest::toHost(address)) + 2 * i, 2);
    return v;
}

}  // namespace

void ResourceSetSetModelReader(const ResourceSetModelReader& reader) {
    gReader = reader;
}

ResourceSetHeader* OpenResourceSet(void* pack) {
    const ResourceSetHeader* h = HeaderOf(pack);
    return h != nullptr ? Open(const_cast<ResourceSetHeader*>(h)) : nullptr;
}

ResourceSetHeader* OpenResourceSet(void* pack, uint32_t packSize) {
    if (pack == nullptr || !DataPack::Check(pack, packSize) || DataPack::GetCount(pack) == 0) {
        return nullptr;
    }
    int32_t entrySize = DataPack::GetEntrySize(pack, 0);
    if (entrySize < static_cast<int32_t>(sizeof(ResourceSetHeader))) {
        return nullptr;
    }
    // Opened sets are read through their words: entry 0 must be word-aligned.
    if (reinterpret_cast<uintptr_t>(DataPack::GetEntry(pack, 0)) % 4 != 0) {
        return nullptr;
    }
    const ResourceSetHeader* h = HeaderOf(pack);
    if (h == nullptr) {
        return nullptr;
    }
    uint32_t base = guest::toGuest(const_cast<ResourceSetHeader*>(h));
    std::vector<uint32_t> pointers;
    if (!CheckSet(h, base, static_cast<uint64_t>(entrySize), &pointers)) {
        return nullptr;
    }
    uint8_t* p = reinterpret_cast<uint8_t*>(const_cast<ResourceSetHeader*>(h));
    // Nothing is written until CheckSet has accepted the whole set, so a refused one keeps its
    // bytes. Words that are 0 or already at or above base are skipped, as in Relocate.
    for (uint32_t at : pointers) {
        uint32_t v;
        std::memcpy(&v, p + at, 4);
        if (v != 0 && v < base) {
            v += base;
            std::memcpy(p + at, &v, 4);
        }
    }
    return const_cast<ResourceSetHeader*>(h);
}

int32_t RegisterTextures(Texture* records, uint32_t capacity, const ResourceSetTable* textures,
                         const void* pack) {
    if (records == nullptr || pack == nullptr || textures == nullptr ||
        gTextureManager == nullptr || capacity < static_cast<uint32_t>(textures->count)) {
        return 0;
    }
    for (int32_t i = 0; i < textures->count; ++i) {
        uint16_t entry = U16(textures->array, static_cast<uint32_t>(i));
        const uint8_t* image = DataPack::GetEntry(pack, entry);
        int32_t size = DataPack::GetEntrySize(pack, entry);
        // All or nothing: a negative size or a failed Register unregisters over the full capacity,
        // not just the first i records, so every record needs an initialised id before the call.
        if (size < 0 || gTextureManager->Register(&records[i], image, static_cast<uint32_t>(size),
                                                  5, 1, 0, 0) == -1) {
            for (uint32_t k = 0; k < capacity; ++k) {
                gTextureManager->Unregister(records[k].id);
            }
            return 0;
        }
    }
    return 1;
}

int32_t UnregisterTextures(Texture* records, uint32_t count) {
    if (records == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Find must give back this very record; if the id now belongs to another record, that one
        // stays registered.
        if (gTextureManager != nullptr && gTextureManager->Find(records[i].id) == &records[i]) {
            gTextureManager->Unregister(records[i].id);
        }
    }
    return 1;
}

uint8_t* ModelEntry(uint32_t* size, uint32_t index, const ResourceSetTable* models,
                    const void* pack) {
    if (size != nullptr) {
        *size = 0;
    }
    if (pack == nullptr || models == nullptr || index >= static_cast<uint32_t>(models->count)) {
        return nullptr;
    }
    uint16_t at = U16(models->array, index);
    const uint8_t* entry = DataPack::GetEntry(pack, at);
    int32_t bytes = DataPack::GetEntrySize(pack, at);
    if (entry == nullptr || bytes <= 0) {
        return nullptr;
    }
    if (size != nullptr) {
        *size = static_cast<uint32_t>(bytes);
    }
    return const_cast<uint8_t*>(entry);
}

int32_t LoadModel(const void** out, uint32_t index, const ResourceSetTable* models,
                  const void* pack) {
    if (out == nullptr || gReader.findObject == nullptr) {
        return 0;
    }
    *out = nullptr;
    uint32_t size = 0;
    uint8_t* entry = ModelEntry(&size, index, models, pack);
    if (entry == nullptr) {
        return 0;
    }
    return gReader.findObject(entry, size, out) ? 1 : 0;
}

int32_t BuildTextureSet(TextureTable** out, uint32_t index, const ResourceSetTable* sets,
                        const Texture* records, uint32_t textureCount, void* memory,
                        uint32_t memorySize, const void* pack) {
    if (out == nullptr || sets == nullptr || records == nullptr || memory == nullptr ||
        pack == nullptr || index >= static_cast<uint32_t>(sets->count)) {
        return 0;
    }
    // A texture-set table has its array in the third word, not in the array field of
    // ResourceSetTable, hence the raw words. Records are two words long, so index 3 starts at word
    // 6.
    const uint32_t* words = reinterpret_cast<const uint32_t*>(sets);
    const uint32_t* record = At<uint32_t>(words[2]) + 2 * index;
    uint32_t m = record[0];
    // Too little memory still returns 1 but leaves out unwritten, so a caller that must tell the
    // difference nulls it first, as LoadModels does.
    if (memorySize < TextureTableBytes(m)) {
        return 1;  // nothing built
    }
    TextureTable* table = TextureManager::CreateTable(memory, m);
    *out = table;
    const uint8_t* items = At<uint8_t>(record[1]);
    // An item is a 16-bit texture number and two signed 16-bit parameters: item 2 starts at byte
    // 12, with its parameters at 14 and 16.
    for (uint32_t i = 0; i < m; ++i) {
        uint16_t texture;
        int16_t p0, p1;
        std::memcpy(&texture, items + 6 * i, 2);
        std::memcpy(&p0, items + 6 * i + 2, 2);
        std::memcpy(&p1, items + 6 * i + 4, 2);
        if (texture >= textureCount) {
            return 0;
        }
        if (gTextureManager != nullptr) {
            gTextureManager->CopyTextureObject(table, i, records[texture].id);
        }
        TextureManager::SetTableEntryParam(table, i, p0, p1);
    }
    return 1;
}

// No memory size is passed: the caller must provide the sum of TextureTableBytes over all sets. A
// model that can't be bound gets no table, and neither that nor a failed table changes the result
// of 1.
int32_t LoadModels(ResourceSetModel* pairs, uint32_t capacity, const ResourceSetTable* models,
                   const ResourceSetTable* sets, const Texture* records, uint32_t textureCount,
                   void* memory, const void* pack) {
    if (pairs == nullptr || models == nullptr || sets == nullptr || memory == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < capacity; ++i) {
        pairs[i] = {};
    }
    if (capacity < static_cast<uint32_t>(models->count) || models->count != sets->count) {
        return 0;
    }
    uint8_t* next = static_cast<uint8_t*>(memory);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(sets);
    for (int32_t i = 0; i < models->count; ++i) {
        uint32_t m = At<uint32_t>(words[2])[2 * i];
        uint32_t bytes = TextureTableBytes(m);
        if (LoadModel(&pairs[i].model, static_cast<uint32_t>(i), models, pack) != 0) {
            BuildTextureSet(&pairs[i].table, static_cast<uint32_t>(i), sets, records, textureCount,
                            next, bytes, pack);
        }
        // Advances even when the model failed, so a table's place depends on the item counts
        // alone.
        next += bytes;
    }
    return 1;
}

int32_t ReleaseModels(ResourceSetModel* pairs, uint32_t count) {
    for (uint32_t i = 0; pairs != nullptr && i < count; ++i) {
        pairs[i].model = nullptr;
        if (pairs[i].table != nullptr) {
            // Waits before each table pointer is dropped; the table's memory is the caller's and
            // isn't freed here.
            TextureWaitGe();
            pairs[i].table = nullptr;
        }
    }
    return 1;
}

int32_t LoadMotion(const void** out, const uint32_t* motionRecord, const void* pack) {
    if (out == nullptr || motionRecord == nullptr || pack == nullptr) {
        return 0;
    }
    uint8_t* entry = const_cast<uint8_t*>(DataPack::GetEntry(pack, motionRecord[0]));
    int32_t signedSize = DataPack::GetEntrySize(pack, motionRecord[0]);
    uint32_t kind = motionRecord[1];
    // The mask lets through low five bits of 1 to 16: 1 gives 0 and 16 gives 15, while 17 gives 16
    // and 0 wraps to all ones. The switch then takes just 1 and 16 and ignores higher bits, so 33
    // acts as 1.
    if (entry == nullptr || signedSize <= 0 || ((kind - 1) & 0x10) != 0) {
        return 0;
    }
    uint32_t size = static_cast<uint32_t>(signedSize);
    switch (kind & 31) {
        case 1:
            return gReader.findMotion != nullptr && gReader.findMotion(entry, size, out) ? 1 : 0;
        case 16:
            return gReader.findAnimation != nullptr && gReader.findAnimation(entry, size, out) ? 1
                                                                                               : 0;
        default:
            return 0;
    }
}

// The slots are nulled before the capacity test, and loading stops at the first failure, with
// earlier slots keeping their pointers.
int32_t LoadMotions(const void** out, uint32_t capacity, const ResourceSetTable* motions,
                    const void* pack) {
    if (out == nullptr || motions == nullptr) {
        return 0;
    }
    ClearMotions(out, capacity);
    if (capacity < static_cast<uint32_t>(motions->count)) {
        return 0;
    }
    const uint32_t* records = At<uint32_t>(motions->array);
    for (int32_t i = 0; i < motions->count; ++i) {
        if (LoadMotion(&out[i], records + 2 * i, pack) == 0) {
            return 0;
        }
    }
    return 1;
}

int32_t ClearMotion(const void** out) {
    if (out == nullptr) {
        return 0;
    }
    *out = nullptr;
    return 1;
}

int32_t ClearMotions(const void** out, uint32_t count) {
    if (out == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        out[i] = nullptr;
    }
    return 1;
}
