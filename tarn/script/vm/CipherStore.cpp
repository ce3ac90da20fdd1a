/*
 * Keeps script values by id and index as cells whose bits are masked with a key drawn for the run
 * and a salt of their own, with a check sum per id. A write goes through SetCell, which masks the
 * value again and corrects the sum. Save writes the masked cells together with the key, and Load
 * verifies them and masks them anew under the current key. The run key must stay the same while
 * cells are alive, because reading a cell undoes the mask with the current key.
 */
#include "tarn/script/vm/CipherStore.h"

#include <cmath>
#include <cstring>

#include "tarn/script/vm/ScriptChunk.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

// 0 means not drawn yet.
uint32_t g_runKey = 0;

uint32_t random32() {
    return SvRandInt(0x10000u) << 16 | SvRandInt(0x10000u);
}

uint16_t randomSalt() {
    return static_cast<uint16_t>(SvRandInt(0x10000u));
}

// The zero case is split off because a shift by 32 is undefined in C++.
uint32_t rotl(uint32_t v, unsigned n) {
    n &= 31;
    return n ? (v << n | v >> (32 - n)) : v;
}

// The salt goes in so that equal values under one key get different masks. The product wraps at 32
// bits.
uint32_t pad(uint32_t key, uint16_t salt) {
    return key ^ (uint32_t(salt) * 0x9E3779B1u) ^ 0x5C3A96E1u;
}

// The rotation is 1 to 31 and never 0. A salt of 0x1234 is 4660, and 4660 % 31 + 1 = 11.
uint32_t mask(uint32_t bits, uint32_t key, uint16_t salt) {
    return rotl(bits ^ pad(key, salt), (salt % 31u) + 1u);
}

// Undoes the steps of mask in reverse order. For the salt above it rotates by 32 - 11 = 21, which
// completes the full turn, and then takes the pad off.
uint32_t unmask(uint32_t masked, uint32_t key, uint16_t salt) {
    return rotl(masked, 32u - ((salt % 31u) + 1u)) ^ pad(key, salt);
}

CipherCell makeCell(uint32_t bits, uint16_t kind) {
    CipherCell c;
    c.kind = kind;
    c.salt = randomSalt();
    c.masked = mask(bits, CipherStore::RunKey(), c.salt);
    return c;
}

// GetCell returns a reference, so a bad id or index needs some cell to refer to.
CipherCell g_dummy = {0, 0, 0x1234};

constexpr uint32_t kGcarFixed = 16;  // id, count, key, check

// 0 in a saved chunk stands for "no check".
uint32_t savedCheck(uint32_t check) {
    // Load passes its own sum through here as well, so a sum that really is 0 still matches.
    return check ? check : 1u;
}

}  // namespace

uint32_t CipherStore::RunKey() {
    // A draw can come out as 0, which would read as not drawn, so it is repeated.
    while (g_runKey == 0)
        g_runKey = random32();
    return g_runKey;
}

// Cells already masked are not converted and no longer read back as their old values.
void CipherStore::RedrawRunKey() {
    g_runKey = 0;
    RunKey();
}

CipherCell CipherCell::FromInt(int32_t v) {
    return makeCell(static_cast<uint32_t>(v), 0);
}

// Keeps the float's bit pattern and not its rounded value: 1.5f is stored as 0x3FC00000.
CipherCell CipherCell::FromFloat(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return makeCell(b, 1);
}

// Records only that the value is a string; the text is not in the cell, and both getters give 0.
CipherCell CipherCell::StringMarker() {
    return makeCell(0, 2);
}

uint32_t CipherCell::Bits() const {
    return unmask(masked, CipherStore::RunKey(), salt);
}

int32_t CipherCell::GetInt() const {
    const uint32_t b = Bits();
    if (kind == 0)
        return static_cast<int32_t>(b);
    if (kind == 1) {
        float f;
        std::memcpy(&f, &b, 4);
        return ScriptTruncToInt(f);
    }
    return 0;
}

// An int beyond 24 bits can lose its last digits: 16777217 comes back as 16777216.
float CipherCell::GetFloat() const {
    const uint32_t b = Bits();
    if (kind == 0)
        return static_cast<float>(static_cast<int32_t>(b));
    if (kind == 1) {
        float f;
        std::memcpy(&f, &b, 4);
        return f;
    }
    return 0.0f;
}

CipherStore::CipherStore() = default;

CipherStore::~CipherStore() {
    Release();
}

void CipherStore::Release() {
    if (cells_)
        YqFree(cells_);
    if (ids_)
        YqFree(ids_);
    cells_ = nullptr;
    ids_ = nullptr;
    idCount_ = 0;
}

// Drops the old contents first. An empty list is a success and leaves an empty store, and a
// negative cell count is taken as 0.
int CipherStore::Init(const Pair* pairs, int count, uint32_t spread) {
    Release();
    if (count <= 0)
        return 1;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i)
        total += pairs[i].count > 0 ? uint32_t(pairs[i].count) : 0u;
    // Summed in 64 bits so it cannot wrap. The limit of 16777216 cells also keeps the byte size, 8
    // per cell, within 32 bits.
    if (total > 0x1000000u)
        return 0;
    ids_ = static_cast<IdEntry*>(YqAllocAlign(uint32_t(sizeof(IdEntry) * count), 16));
    if (!ids_)
        return 0;
    // A scratch block of random size before the array moves it from run to run.
    void* scratch = spread > 16 ? YqAlloc(16 + SvRandInt(spread - 16)) : nullptr;
    cells_ = static_cast<CipherCell*>(YqAllocAlign(uint32_t(total ? total * 8 : 8), 16));
    // Freed only now, because freeing it before the cells are allocated would let them take its
    // place.
    if (scratch)
        YqFree(scratch);
    if (!cells_) {
        Release();
        return 0;
    }
    // The ids share one array. Counts of 3, 0 and 2 start at cells 0, 3 and 3.
    CipherCell* next = cells_;
    for (int i = 0; i < count; ++i) {
        IdEntry& e = ids_[i];
        e.id = pairs[i].id;
        e.count = pairs[i].count > 0 ? pairs[i].count : 0;
        e.first = next;
        for (int32_t c = 0; c < e.count; ++c)
            next[c] = CipherCell::FromInt(0);
        next += e.count;
        e.check = computeCheck(e);
    }
    // Set last, so find sees no entry before all are filled in.
    idCount_ = count;
    return 1;
}

// With a duplicate id the first entry wins.
CipherStore::IdEntry* CipherStore::find(int32_t id) const {
    for (int32_t i = 0; i < idCount_; ++i)
        if (ids_[i].id == id)
            return &ids_[i];
    return nullptr;
}

namespace {

// One cell's share of its id's check value: a mix of its masked word, kind, salt and place.
uint32_t cellShare(const CipherCell& c, int32_t index) {
    // Kind and salt fill separate halves of the word. The index is mixed in below so that two
    // cells trading places changes the sum.
    uint32_t h = c.masked ^ (uint32_t(c.kind) << 16 | c.salt) * 0x85EBCA6Bu;
    h ^= uint32_t(index) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

}  // namespace

// The check is a sum of the cells' shares, so a write updates it without a walk of the id.
uint32_t CipherStore::computeCheck(const IdEntry& e) {
    uint32_t sum = 0x811C9DC5u ^ uint32_t(e.id);
    for (int32_t i = 0; i < e.count; ++i)
        sum += cellShare(e.first[i], i);
    return sum;
}

bool CipherStore::IsValid(int32_t id, int32_t index) const {
    const IdEntry* e = find(id);
    return e && index >= 0 && index < e->count;
}

const CipherCell& CipherStore::GetCell(int32_t id, int32_t index) const {
    if (!IsValid(id, index)) {
        YqPrintf("[ERR][Cipher] id %d, index %d invalid\n", id, index);
        return g_dummy;
    }
    return find(id)->first[index];
}

// The target keeps its own salt and takes over only the value and the kind. The old share is
// subtracted before the cell changes and the new one added after; wrapping at 32 bits does not
// disturb this.
void CipherStore::SetCell(int32_t id, int32_t index, const CipherCell& value) {
    if (!IsValid(id, index)) {
        YqPrintf("[ERR][Cipher] id %d, index %d invalid\n", id, index);
        return;
    }
    IdEntry* e = find(id);
    CipherCell& target = e->first[index];
    const uint32_t bits = value.Bits();
    e->check -= cellShare(target, index);
    target.kind = value.kind;
    target.masked = mask(bits, RunKey(), target.salt);
    e->check += cellShare(target, index);
}

// Real kinds are 0 to 2, so 3 marks a bad id or index.
int CipherStore::GetKind(int32_t id, int32_t index) const {
    if (!IsValid(id, index)) {
        YqPrintf("[ERR][Cipher] id %d, index %d invalid\n", id, index);
        return 3;
    }
    return find(id)->first[index].kind;
}

int32_t CipherStore::GetCount(int32_t id) const {
    const IdEntry* e = find(id);
    return e ? e->count : 0;
}

uint32_t CipherStore::GetCheck(int32_t id) const {
    const IdEntry* e = find(id);
    return e ? e->check : 0;
}

int32_t CipherStore::GetSaveSize(int32_t id) const {
    const IdEntry* e = find(id);
    if (!e) {
        YqPrintf("[ERR][Cipher] id %d invalid\n", id);
        return -1;
    }
    // 48 bytes of header and fixed fields plus 8 per cell, rounded up to 16: 3 cells need 72 and
    // get 80.
    return (8 * e->count + 63) & ~15;
}

int32_t CipherStore::Save(int32_t id, void* buffer, uint32_t size) const {
    const int32_t need = GetSaveSize(id);
    if (need < 0 || size < uint32_t(need)) {
        YqPrintf("[ERR][Cipher] save fail. not enough work\n");
        return -1;
    }
    const IdEntry* e = find(id);
    auto* b = static_cast<uint8_t*>(buffer);
    // Also clears the rounding bytes at the end, which nothing below writes.
    std::memset(b, 0, uint32_t(need));
    ScriptChunkWriteHeader(b, "GCAR", uint32_t(need) - kScriptChunkHeaderSize);
    ScriptWriteU32(b + 32, uint32_t(e->id));
    ScriptWriteU32(b + 36, uint32_t(e->count));
    // A later run draws another key, so the cells can be read back only with this one beside them.
    ScriptWriteU32(b + 40, RunKey());
    ScriptWriteU32(b + 44, savedCheck(e->check));
    for (int32_t i = 0; i < e->count; ++i) {
        uint8_t* p = b + 48 + 8 * i;
        ScriptWriteU32(p, e->first[i].masked);
        ScriptWriteU16(p + 4, e->first[i].kind);
        ScriptWriteU16(p + 6, e->first[i].salt);
    }
    return need;
}

// The chunk is tested in full before the entry is touched, so a refusal up to the copy leaves the
// old values. The id must exist with the same cell count as in Init.
int CipherStore::Load(const void* chunk, uint32_t available) {
    const auto* b = static_cast<const uint8_t*>(chunk);
    if (available < kScriptChunkHeaderSize || !ScriptChunkIsTag(b, "GCAR")) {
        YqPrintf("[ERR][Cipher] save data invalid\n");
        return 0;
    }
    const uint32_t header = ScriptChunkHeaderLength(b);
    const uint64_t dataSize = ScriptChunkDataSize(b);
    if (header != kScriptChunkHeaderSize || header + dataSize > available ||
        dataSize < kGcarFixed) {
        YqPrintf("[ERR][Cipher] save data invalid\n");
        return 0;
    }
    const int32_t id = static_cast<int32_t>(ScriptReadU32(b + 32));
    const uint32_t count = ScriptReadU32(b + 36);
    IdEntry* e = find(id);
    if (!e || count != uint32_t(e->count)) {
        YqPrintf("[ERR][Cipher] id %d invalid\n", id);
        return 0;
    }
    if (kGcarFixed + 8ull * count > dataSize) {
        YqPrintf("[ERR][Cipher] save data invalid\n");
        return 0;
    }
    // Cells of an unknown kind are refused before anything is copied.
    for (uint32_t i = 0; i < count; ++i) {
        if (ScriptReadU16(b + 48 + 8 * i + 4) > 2) {
            YqPrintf("[ERR][Cipher] save data invalid\n");
            return 0;
        }
    }
    const uint32_t key = ScriptReadU32(b + 40);
    const uint32_t check = ScriptReadU32(b + 44);
    // Copied as saved at first, because the saved sum was made over the words masked with the
    // saved key.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = b + 48 + 8 * i;
        e->first[i].masked = ScriptReadU32(p);
        e->first[i].kind = ScriptReadU16(p + 4);
        e->first[i].salt = ScriptReadU16(p + 6);
    }
    int result = 1;
    if (check != 0 && check != savedCheck(computeCheck(*e))) {
        YqPrintf("[ERR][Cipher] save data changed by illigal access\n");
        // The old values are already overwritten here, so the id is set to zeros and not left with
        // cells that failed the check.
        for (int32_t i = 0; i < e->count; ++i)
            e->first[i] = CipherCell::FromInt(0);
        result = 0;
    } else {
        for (int32_t i = 0; i < e->count; ++i) {
            CipherCell& c = e->first[i];
            c.masked = mask(unmask(c.masked, key, c.salt), RunKey(), c.salt);
        }
    }
    // Both branches changed the masked words, so the sum is made again; SetCell only adjusts it
    // and would carry a stale one along.
    e->check = computeCheck(*e);
    return result;
}
