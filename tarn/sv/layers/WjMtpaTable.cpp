/*
 * Reads a text table straight out of a chunk's own data and answers lookups by id and column.
 * Attach works in a fixed order: byte order, bounds check of the sections, unmasking, then the
 * hash over the record ids. Text lookups go from string to record and rely on the pointers and
 * sizes that Layout stored. Those pointers lead into the chunk, so the chunk must outlive the
 * table and the texts it hands out.
 */
#include "tarn/sv/layers/WjMtpaTable.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvBytes.h"
#include "tarn/yq/YqLog.h"

WjMtpaTable::WjMtpaTable(SvChunkHeader* chunk) {
    Attach(chunk);
}

WjMtpaTable::~WjMtpaTable() {
    delete[] slots_;
}

// A null own_ marks the table as unattached, so clearing it turns the getters to their default
// answers. chunk_ is left to Attach, which sets it right afterwards.
void WjMtpaTable::Detach() {
    delete[] slots_;
    slots_ = nullptr;
    own_ = nullptr;
    ownSize_ = records_ = columns_ = stringSize_ = 0;
    kinds_ = recordOffsets_ = recordArea_ = nullptr;
    stringArea_ = nullptr;
}

void WjMtpaTable::Attach(SvChunkHeader* chunk) {
    // Detaching first means that a refused chunk leaves an unattached table, not the previous one.
    Detach();
    chunk_ = chunk;
    if (!chunk || !SvChunkIsTag(chunk, "MTPA") || !SvChunkHeaderSane(chunk))
        return;
    if (!(chunk->flags & kSvChunkResolved)) {
        if (!SvApplyEndianInfo(chunk)) {
            YqPrintError("WjMtpaTable: byte order of the text table not fixed");
            return;
        }
        // Set before Layout: the byte order is fixed by now, and a chunk that Layout refuses must
        // not be converted a second time on a later attach.
        chunk->flags |= kSvChunkResolved;
        if (!Layout())
            return;
        // The string area runs to the end of the own data.
        if (IsMasked()) {
            // The masked bit in word 0 stays set afterwards, so it is the resolved flag that keeps
            // a later attach from subtracting twice. The cast wraps modulo 256: 0x76 becomes 0x41,
            // 0x10 becomes 0xDB.
            for (uint32_t i = 0; i < stringSize_; ++i)
                stringArea_[i] = uint8_t(stringArea_[i] - kWjMtpaMaskShift);
        }
        chunk->flags = kSvChunkResolved;
    } else if (!Layout()) {
        return;
    }
    BuildHash();
}

bool WjMtpaTable::Layout() {
    uint8_t* own = SvChunkOwnData(chunk_);
    const uint32_t size = SvChunkOwnDataSize(chunk_);
    if (!own || size < 16) {
        YqPrintError("WjMtpaTable: text table without its header");
        return false;
    }
    const uint64_t n = SvLoadU32(own, 4);
    const uint64_t c = SvLoadU32(own, 8);
    // Header, column kinds, record offsets and record area must lie in the own data.
    const uint64_t tables = 16 + 4 * c + 4 * n + 4 * n * c;
    // With 2 records of 3 columns the tables take 16 + 12 + 8 + 24 = 60 bytes and the strings
    // follow. The id column must exist, since the getters work with columns_ - 1.
    if (c == 0 || tables > size) {
        YqPrintError("WjMtpaTable: text table sizes past its data");
        return false;
    }
    const uint8_t* offsets = own + 16 + 4 * c;
    for (uint64_t j = 0; j < n; ++j) {
        const uint64_t at = SvLoadU32(offsets, ptrdiff_t(4 * j));
        // Offsets count words, not bytes: 2 records of 3 columns make an area of 6 words, so a
        // record may start at 0 to 3.
        if (at + c > n * c) {
            YqPrintError("WjMtpaTable: record %u outside the record area", unsigned(j));
            return false;
        }
    }
    own_ = own;
    ownSize_ = size;
    records_ = uint32_t(n);
    columns_ = uint32_t(c);
    kinds_ = own + 16;
    recordOffsets_ = offsets;
    recordArea_ = offsets + 4 * n;
    stringArea_ = own + (tables);
    stringSize_ = uint32_t(size - tables);
    return true;
}

void WjMtpaTable::BuildHash() {
    if (records_ == 0)
        return;
    slots_ = new (std::nothrow) Slot[records_];
    if (!slots_) {
        // The table stays attached without slots: column queries still answer, lookups by id give
        // null.
        YqPrintError("WjMtpaTable: no memory for %u hash slots", unsigned(records_));
        return;
    }
    for (uint32_t s = 0; s < records_; ++s)
        slots_[s] = {-1, -1};
    for (uint32_t j = 0; j < records_; ++j) {
        const int32_t id =
            SvLoadI32(recordArea_, ptrdiff_t(4 * SvLoadU32(recordOffsets_, ptrdiff_t(4 * j))));
        // An id of -1 marks an empty slot: such a record could never be found and would end
        // the search of the ids placed after it.
        if (id == -1)
            continue;
        uint32_t slot = uint32_t(id) % records_;
        bool placed = true;
        // Linear probing: with 4 records, id 5 goes to slot 1, and id 9 finds that taken and goes
        // to slot 2. The first round tries the home slot again because i starts at 0. Of two
        // records with one id, GetRecord meets the earlier.
        for (uint32_t i = 0; slots_[slot].record != -1; ++i) {
            if (i == records_) {
                placed = false;
                break;
            }
            slot = (uint32_t(id) + i) % records_;
        }
        if (placed)
            slots_[slot] = {id, int32_t(j)};
    }
}

uint32_t WjMtpaTable::GetVersion() const {
    return own_ ? SvLoadU32(own_) & kWjMtpaVersionMask : 0;
}

bool WjMtpaTable::IsMasked() const {
    return own_ && (SvLoadU32(own_) & kWjMtpaMasked);
}

int32_t WjMtpaTable::GetColumnCount() const {
    return own_ ? int32_t(columns_ - 1) : 0;
}

int32_t WjMtpaTable::GetColumnKind(int32_t k) const {
    if (!own_ || k < 0 || uint32_t(k) >= columns_ - 1)
        return -1;
    // Entry 0 belongs to the id column, hence k + 1.
    return SvLoadI32(kinds_, ptrdiff_t(4 * (k + 1)));
}

const uint32_t* WjMtpaTable::GetRecord(int32_t id) const {
    if (!slots_)
        return nullptr;
    for (uint32_t i = 0; i < records_; ++i) {
        const Slot& s = slots_[(uint32_t(id) + i) % records_];
        // An empty slot ends the search, since BuildHash would have used it for this id. Testing
        // it before the match also makes a lookup of id -1 give null.
        if (s.id == -1)
            return nullptr;
        if (s.id == id) {
            if (s.record < 0 || uint32_t(s.record) >= records_)
                return nullptr;
            const uint32_t at = SvLoadU32(recordOffsets_, ptrdiff_t(4 * s.record));
            return reinterpret_cast<const uint32_t*>(recordArea_ + 4 * at);
        }
    }
    return nullptr;
}

const char* WjMtpaTable::GetString(int32_t id, int32_t k) const {
    if (!own_ || k < 0 || uint32_t(k) >= columns_ - 1)
        return nullptr;
    const uint32_t* record = GetRecord(id);
    if (!record)
        return nullptr;
    // The low two bits of the word are dropped and 4 bytes skipped: 18 leads to 16 + 4 = 20.
    const uint32_t offset = (record[k + 1] & ~3u) + 4;
    // The text and its terminating 0 must lie in the string area.
    if (offset >= stringSize_)
        return nullptr;
    const char* text = reinterpret_cast<const char*>(stringArea_ + offset);
    if (!std::memchr(text, 0, stringSize_ - offset))
        return nullptr;
    return text;
}

const char* WjMtpaTable::GetText(int32_t id, int32_t k, const char* fallback) const {
    const char* s = GetString(id, k);
    return s ? s : fallback;
}
