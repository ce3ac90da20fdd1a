/*
 * Reads sponsor data out of raw master table bytes. One path copies a row's fields into a
 * candidate record, the other follows the row's references to find its extra flag. Fields are
 * addressed by byte offset within a row, and references are checked against the table size before
 * they are read.
 */
#include "standard/menu/club/SponsorRows.h"

#include <cstdio>
#include <cstring>

#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"

namespace {

constexpr int kTable = 39;
constexpr uint32_t kRowSize = 32;
constexpr uint32_t kFirstRow = 4;

// Copying the bytes avoids an unaligned read, since p + at need not be a multiple of four.
int32_t WordAt(const uint8_t* p, uint32_t at) {
    int32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

}  // namespace

int32_t SponsorRowExtra(const uint8_t* table, uint32_t size, uint32_t rowAt) {
    // Testing rowAt > size first keeps the unsigned subtraction from wrapping to a huge value.
    if (table == nullptr || rowAt > size || size - rowAt < kRowSize) {
        return 0;
    }
    for (uint32_t k = 0; k < 3; ++k) {
        const int32_t offset = WordAt(table, rowAt + 20 + 4 * k);
        if (offset == 0) {
            continue;
        }
        // Offsets count from the row's start, not from the reference field. With rowAt 4 and
        // offset 40 the word is at 44, so the table needs at least 48 bytes. The 64-bit sum cannot
        // overflow.
        const int64_t at = static_cast<int64_t>(rowAt) + offset;
        if (offset < static_cast<int32_t>(kRowSize) || at + 4 > static_cast<int64_t>(size)) {
            // The flag is shared by all calls, so only the first bad reference of the run is
            // reported.
            static bool logged = false;
            if (!logged) {
                logged = true;
                std::fprintf(stderr, "sponsor row at %u: reference %u lies outside the table\n",
                             static_cast<unsigned>(rowAt), static_cast<unsigned>(k));
            }
            continue;
        }
        const int32_t word = WordAt(table, static_cast<uint32_t>(at));
        if (word != 0) {
            return word;
        }
    }
    return 0;
}

int32_t SponsorExtraOf(int32_t id) {
    if (id < 0 || id >= sim_master_count(kTable)) {
        return 0;
    }
    // Sponsor 2 starts at byte 4 + 32 * 2 = 68.
    return SponsorRowExtra(sim_master_table(kTable), sim_master_table_size(kTable),
                           kFirstRow + kRowSize * static_cast<uint32_t>(id));
}

SponsorCandidate SponsorCandidateOf(int32_t id) {
    const uint8_t* row = sim_sponsor_master(id);
    // Value initialisation supplies the zeros for money, selected and kept, which the row does not
    // fill.
    SponsorCandidate c{};
    c.id = id;
    c.category = WordAt(row, 4);
    c.words[0] = WordAt(row, 8);
    c.words[1] = WordAt(row, 12);
    c.moneyRank = row[16];
    c.years = row[17];
    c.spare[0] = row[18];
    c.spare[1] = row[19];
    for (uint32_t k = 0; k < 3; ++k) {
        c.references[k] = WordAt(row, 20 + 4 * k);
    }
    return c;
}
