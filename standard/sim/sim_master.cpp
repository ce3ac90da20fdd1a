/*
 * Unpacks a gzip stream into a caller's block, checks the container inside it and hands out
 * pointers to its tables and rows. Loading releases the slot, unpacks, then checks again while
 * recording where the tables lie; only after that are the slot word and perhaps the current copy
 * set. The recorded places live here but the slot words live in another module and can change on
 * their own, so reads compare the two first. When they disagree, or a row falls outside its entry,
 * the reader gets a shared block of zeros instead of a null pointer.
 */
#include "standard/sim/sim_master.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/sdk/Deflate.h"
#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_work.h"

namespace {

// The head is four little-endian words: entry count, size of the data area, alignment of its
// start, and flags.
constexpr uint32_t kHeadBytes = 16;
constexpr uint32_t kFlagInlineOffsets = 1;
// When set, a block led by its own length word sits between the offset table and the data area.
constexpr uint32_t kFlagNameBlock = 2;
// Bounds the check, which scans all entries once per table: at most 111 * 1024 comparisons.
constexpr uint32_t kMaxEntries = 1024;

// Entry of the container that holds each table.
constexpr uint16_t kEntryMap[kSimMasterTables] = {
    21, 17, 14, 20, 15, 18,  3,   4,   8,   9,   10,  0,   1,   2,   7,   5,  6,  11, 12,
    13, 16, 19, 22, 23, 24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34, 35, 36, 37,
    38, 39, 40, 41, 42, 43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53, 54, 56, 57,
    58, 60, 61, 62, 63, 64,  65,  59,  55,  67,  68,  66,  69,  70,  71,  72, 73, 74, 75,
    76, 77, 78, 79, 80, 81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91, 92, 93, 94,
    95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};

// Row sizes and least row counts of the tables as their readers use them.
constexpr SimTableShape kShapes[kSimMasterTables] = {
    {96, 238}, {60, 14320}, {88, 679}, {60, 308},  {20, 1},  {8, 5},   {2, 4},   {2, 13},
    {21, 20},  {2, 13},     {22, 36},  {8, 1},     {8, 1},   {8, 1},   {212, 1}, {16, 1},
    {12, 1},   {612, 1},    {12, 1},   {12, 1},    {96, 1},  {0, 1},   {44, 1},  {384, 24},
    {15, 1},   {46, 1},     {46, 1},   {2, 16},    {2, 1},   {2, 1},   {44, 1},  {0, 1},
    {4, 47},   {4, 30},     {8, 1},    {24, 1351}, {16, 1},  {24, 1},  {56, 1},  {32, 1},
    {12, 1},   {320, 238},  {2, 6},    {2, 12},    {2, 28},  {2, 56},  {2, 45},  {2, 90},
    {2, 66},   {2, 132},    {2, 153},  {2, 306},   {2, 190}, {2, 380}, {40, 1},  {36, 1},
    {4, 1},    {16, 1},     {55, 17},  {55, 14},   {55, 9},  {55, 8},  {55, 9},  {2, 1},
    {8, 1},    {3, 1},      {4, 35},   {8, 1},     {2, 1},   {0, 1},   {16, 1},  {55, 1},
    {55, 1},   {4, 1},      {72, 1},   {55, 1},    {55, 6},  {55, 9},  {220, 1}, {8, 1},
    {48, 1},   {0, 1},      {0, 1},    {20, 1},    {208, 1}, {0, 1},   {0, 1},   {22, 36},
    {22, 36},  {22, 36},    {20, 1},   {25, 1},    {12, 1},  {8, 1},   {8, 1},   {46, 8},
    {46, 8},   {46, 8},     {46, 8},   {46, 8},    {46, 8},  {0, 1},   {0, 1},   {8, 1},
    {46, 8},   {46, 8},     {46, 8},   {0, 1},     {8, 2},   {184, 1}, {46, 1}};

// A checked copy: where each table lies inside the block and how far its entry reaches.
struct ArchiveInfo {
    // Doubles as the identity of the copy: it is compared with the slot words, and null means
    // nothing is recorded.
    const uint8_t* block = nullptr;
    uint32_t size = 0;
    // Counted from the start of the block, not of the data area, and pointing at the row count
    // word.
    uint32_t table_offset[kSimMasterTables] = {};
    uint32_t table_size[kSimMasterTables] = {};
};

ArchiveInfo gInfo[2];  // resident, mission
// Points into gInfo or is null; it is to be read through current(), which tests whether it still
// holds.
const ArchiveInfo* gCurrent = nullptr;
SimArchiveSource gSource = nullptr;
char gLastError[160] = "";

// Stands in for a table or a row, so its first word reads as a row count of 0. The largest row
// size in kShapes is 612 bytes, which fits.
alignas(16) const uint8_t kZero[1024] = {};

int fail(char* message, size_t size, int status, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Hands the status back so that a caller can write the reason and return in one statement; without
// a buffer just the status is passed on.
int fail(char* message, size_t size, int status, const char* format, ...) {
    if (message != nullptr && size > 0) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(message, size, format, args);
        va_end(args);
    }
    return status;
}

// Checks the container and, when `info` is given, records every table's place.
int check(const uint8_t* p, uint32_t size, ArchiveInfo* info, char* message, size_t msize) {
    if (p == nullptr) {
        return fail(message, msize, kSimArchiveBadArgument, "no archive block");
    }
    // Together with the word test on each table below, this puts the row count words on 4-byte
    // addresses.
    if (reinterpret_cast<uintptr_t>(p) % 4 != 0) {
        return fail(message, msize, kSimArchiveBadArgument, "archive block is not word aligned");
    }
    // Must come before the entry count test, where size - kHeadBytes would otherwise wrap around.
    if (size < kHeadBytes) {
        return fail(message, msize, kSimArchiveBadContainer, "container of %u bytes has no head",
                    size);
    }
    const uint32_t count = LeU32(p, 0);
    const uint32_t total = LeU32(p, 4);
    const uint32_t align = LeU32(p, 8);
    const uint32_t flags = LeU32(p, 12);
    if (count < kSimMasterTables) {
        return fail(message, msize, kSimArchiveBadContainer,
                    "container holds %u entries, %d needed", count, kSimMasterTables);
    }
    if ((flags & kFlagInlineOffsets) == 0) {
        return fail(message, msize, kSimArchiveBadContainer,
                    "container without an inline offset table");
    }
    if (count > kMaxEntries) {
        return fail(message, msize, kSimArchiveBadContainer,
                    "container holds %u entries, at most %u expected", count, kMaxEntries);
    }
    // Dividing the room avoids an overflow of 4 * count: a block of 1024 bytes has room for (1024
    // - 16) / 4 = 252 offsets.
    if (count > (size - kHeadBytes) / 4) {
        return fail(message, msize, kSimArchiveBadContainer,
                    "offset table of %u entries overruns the block", count);
    }
    // Kept in 64 bits because the name length and the alignment come from the data and could wrap
    // a 32-bit sum. Example: 111 entries end at 16 + 444 = 460, a name block of 20 bytes moves
    // that to 484, and an alignment of 32 rounds it up to 512.
    uint64_t start = kHeadBytes + 4ull * count;
    if ((flags & kFlagNameBlock) != 0) {
        if (start + 4 > size) {
            return fail(message, msize, kSimArchiveBadContainer, "name block overruns the block");
        }
        start += 4ull + LeU32(p, static_cast<uint32_t>(start));
    }
    if (align > 1) {
        start = (start + align - 1) / align * align;
    }
    // Once this passes, start and start + total are at most size, so the 32-bit values below
    // cannot overflow.
    if (start > size || total > size - start) {
        return fail(message, msize, kSimArchiveBadContainer,
                    "data area of %u bytes overruns the block", total);
    }
    const uint32_t data = static_cast<uint32_t>(start);
    const uint32_t dataEnd = data + total;
    for (int t = 0; t < kSimMasterTables; ++t) {
        const uint32_t entry = kEntryMap[t];
        const uint32_t offset = LeU32(p, kHeadBytes + 4 * entry);
        // Offsets count from the data area. The first half of the test keeps the subtraction from
        // wrapping; the second leaves room for the row count word.
        if (offset > total || total - offset < 4) {
            return fail(message, msize, kSimArchiveBadContainer,
                        "table %d (entry %u) lies outside the data area", t, entry);
        }
        // The entry reaches to the next entry that starts after it, or the data area's end.
        uint32_t end = dataEnd;
        // Offsets need not be in rising order, so the nearest later one is searched for. With
        // offsets 0, 64 and 160 and a total of 200, the entry at 64 reaches 96 bytes and the one
        // at 160 reaches 40. Entries that share an offset get the same extent.
        for (uint32_t e = 0; e < count; ++e) {
            const uint32_t other = LeU32(p, kHeadBytes + 4 * e);
            if (other > offset && other <= total && data + other < end) {
                end = data + other;
            }
        }
        const uint32_t at = data + offset;
        const uint32_t extent = end - at;
        if (at % 4 != 0) {
            return fail(message, msize, kSimArchiveBadContainer,
                        "table %d (entry %u) is not word aligned", t, entry);
        }
        // Read as signed, so a count with its top bit set is refused as negative.
        const int32_t rows = static_cast<int32_t>(LeU32(p, at));
        if (rows <= 0) {
            return fail(message, msize, kSimArchiveBadContainer,
                        "table %d (entry %u) is empty (row count %d)", t, entry, rows);
        }
        const SimTableShape& shape = kShapes[t];
        // A row size of 0 means no row shape to test; such a table passes with a positive count
        // alone.
        if (shape.row_size != 0) {
            const uint64_t needRows =
                static_cast<uint64_t>(rows) > shape.min_rows ? rows : shape.min_rows;
            if (static_cast<uint64_t>(rows) < shape.min_rows) {
                return fail(message, msize, kSimArchiveBadContainer,
                            "table %d has %d rows, %u needed", t, rows, shape.min_rows);
            }
            // The 4 is the row count word. A table of shape {60, 308} with 308 rows needs 4 +
            // 18480 = 18484 bytes.
            if (4 + needRows * shape.row_size > extent) {
                return fail(message, msize, kSimArchiveBadContainer,
                            "table %d: %d rows of %u bytes overrun its entry of %u bytes", t, rows,
                            shape.row_size, extent);
            }
        }
        if (info != nullptr) {
            info->table_offset[t] = at;
            info->table_size[t] = extent;
        }
    }
    // The block is recorded last: a failure at a later table leaves offsets half filled, and
    // install then wipes them.
    if (info != nullptr) {
        info->block = p;
        info->size = size;
    }
    return kSimArchiveOk;
}

// Index into gInfo for the two slots that can hold a copy, or -1. install does not test for -1, so
// its callers must.
int infoIndex(int slot) {
    if (slot == kSimResidentSlot) {
        return 0;
    }
    if (slot == kSimMissionSlot) {
        return 1;
    }
    return -1;
}

// A recorded copy counts only while its slot still holds its block (a state reset clears the
// mission slot without telling this module).
const ArchiveInfo* liveInfo(const void* block) {
    // Needed because an empty record and an empty slot both hold null and would match each other.
    if (block == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < 2; ++i) {
        const int slot = i == 0 ? kSimResidentSlot : kSimMissionSlot;
        if (gInfo[i].block == block && sim_archive_slot(slot) == block) {
            return &gInfo[i];
        }
    }
    return nullptr;
}

// The slot words themselves: every table read checks the current copy against them.
void* const* const kCurrentWord = sim_archive_slot_word(1);
// The pointers are fetched once and stay fixed, while the words behind them may change at any
// time; current() reads them anew on each call.
void* const* const kResidentWord = sim_archive_slot_word(kSimResidentSlot);
void* const* const kMissionWord = sim_archive_slot_word(kSimMissionSlot);

// The current copy while slot 1 and its own slot still hold its block (what liveInfo answers
// for it), else null.
const ArchiveInfo* current() {
    const ArchiveInfo* c = gCurrent;
    if (c == nullptr || c->block == nullptr || *kCurrentWord != c->block) {
        return nullptr;
    }
    if (gInfo[0].block == c->block && *kResidentWord == c->block) {
        // If both records name the same block the resident one wins, as in liveInfo, so a current
        // pointer to the mission record then counts as stale.
        return c == &gInfo[0] ? c : nullptr;
    }
    return c == &gInfo[1] && *kMissionWord == c->block ? c : nullptr;
}

// Sets the pointer and slot 1 together, since current() rejects a copy when the two differ.
void makeCurrent(const ArchiveInfo* info) {
    gCurrent = info;
    sim_set_archive_slot(1, info != nullptr ? const_cast<uint8_t*>(info->block) : nullptr);
}

void report(const char* what) {
    std::snprintf(gLastError, sizeof gLastError, "%s", what);
    std::fprintf(stderr, "sim: season master archive refused: %s\n", what);
}

}  // namespace

const SimTableShape& sim_master_table_shape(int table) {
    return kShapes[sim_clamped_index(table, kSimMasterTables)];
}

int sim_master_entry_of_table(int table) {
    return kEntryMap[sim_clamped_index(table, kSimMasterTables)];
}

int sim_archive_check(const void* block, uint32_t size, char* message, size_t message_size) {
    return check(static_cast<const uint8_t*>(block), size, nullptr, message, message_size);
}

int sim_archive_unpack(void* block, uint32_t capacity, const void* gz, uint32_t gz_size,
                       uint32_t* out_size, char* message, size_t message_size) {
    // Set to 0 first, so a call that fails before or during unpacking leaves no old size behind.
    if (out_size != nullptr) {
        *out_size = 0;
    }
    if (block == nullptr || gz == nullptr || capacity == 0) {
        return fail(message, message_size, kSimArchiveBadArgument,
                    "missing archive data or target block");
    }
    const host::InflateResult r =
        host::inflate(host::InflateFormat::Gzip, block, capacity, gz, gz_size);
    // Split from the other inflate errors because a full buffer says the block is too small, not
    // that the stream is bad.
    if (r.status == SCE_DEFLATE_ERROR_BUFFER_FULL) {
        return fail(message, message_size, kSimArchiveTooLarge, "unpacked archive exceeds %u bytes",
                    capacity);
    }
    if (!r.ok()) {
        return fail(message, message_size, kSimArchiveInflateFailed,
                    "gzip stream of %u bytes is corrupt or truncated (%s)", gz_size,
                    r.status == SCE_DEFLATE_ERROR_CHECKSUM ? "CRC or length mismatch" : "bad data");
    }
    // Stored before the check, so a container that unpacks but fails the check still reports its
    // size.
    if (out_size != nullptr) {
        *out_size = r.written;
    }
    return check(static_cast<const uint8_t*>(block), r.written, nullptr, message, message_size);
}

namespace {

// Takes the status of the step before it: loading passes the result of unpacking, adopting passes
// success so that the check here decides. On failure the record is wiped, and the slot stays empty
// because both callers released it beforehand.
int install(int slot, void* block, uint32_t size, int status, char* message) {
    const int i = infoIndex(slot);
    if (status == kSimArchiveOk) {
        status =
            check(static_cast<const uint8_t*>(block), size, &gInfo[i], message, sizeof gLastError);
    }
    if (status != kSimArchiveOk) {
        gInfo[i] = ArchiveInfo{};
        report(message);
        return status;
    }
    gLastError[0] = '\0';
    sim_set_archive_slot(slot, block);
    // The slot word is already set here, which liveInfo relies on. A resident copy loaded beside a
    // live mission copy is stored but does not take over.
    if (slot == kSimMissionSlot || liveInfo(sim_archive_slot(kSimMissionSlot)) == nullptr) {
        makeCurrent(&gInfo[i]);
    }
    return kSimArchiveOk;
}

}  // namespace

int sim_archive_load(int slot, void* block, uint32_t capacity, const void* gz, uint32_t gz_size) {
    char message[sizeof gLastError];
    if (infoIndex(slot) < 0) {
        report("archive slot is neither the resident nor the mission slot");
        return kSimArchiveBadArgument;
    }
    // Released before unpacking, because block may be the buffer this slot already uses and
    // readers must not apply the old offsets to new bytes.
    sim_archive_release(slot);
    uint32_t size = 0;
    const int status =
        sim_archive_unpack(block, capacity, gz, gz_size, &size, message, sizeof message);
    return install(slot, block, size, status, message);
}

int sim_archive_adopt(int slot, void* block, uint32_t size) {
    char message[sizeof gLastError] = "";
    if (infoIndex(slot) < 0) {
        report("archive slot is neither the resident nor the mission slot");
        return kSimArchiveBadArgument;
    }
    // Drops the old record first, so a refused block leaves the slot empty rather than holding the
    // previous copy.
    sim_archive_release(slot);
    return install(slot, block, size, kSimArchiveOk, message);
}

void sim_archive_release(int slot) {
    const int i = infoIndex(slot);
    if (i < 0) {
        return;
    }
    // Must be asked before the record and slot are cleared, since current() needs both to
    // recognise the copy.
    const bool wasCurrent = current() == &gInfo[i];
    gInfo[i] = ArchiveInfo{};
    sim_set_archive_slot(slot, nullptr);
    if (wasCurrent) {
        const int other = slot == kSimResidentSlot ? kSimMissionSlot : kSimResidentSlot;
        // liveInfo gives null when the other slot has no live copy, which leaves nothing current.
        makeCurrent(liveInfo(sim_archive_slot(other)));
    } else if (current() == nullptr) {
        // The current copy had already gone stale by another route, such as its slot being cleared
        // elsewhere; this drops the pointer and slot 1 as well.
        makeCurrent(nullptr);
    }
}

const char* sim_archive_last_error() {
    return gLastError;
}

void sim_set_archive_source(SimArchiveSource source) {
    gSource = source;
}

int sim_archive_load_file(int slot, void* block, uint32_t capacity) {
    const void* data = nullptr;
    uint32_t size = 0;
    // No source, a refusal by the source and a null data pointer all end in the same status, and
    // the slot keeps what it held.
    if (gSource == nullptr || !gSource(kSimArchiveFileId, &data, &size) || data == nullptr) {
        report("no loaded data of file 298 (SIM_ROM_DATA_ARCH)");
        return kSimArchiveNoSource;
    }
    return sim_archive_load(slot, block, capacity, data, size);
}

// Switches between copies already recorded. Null is ignored without a message; an unknown block is
// reported, and the current copy stays.
void sim_set_master_archive(void* archive) {
    if (archive == nullptr) {
        return;
    }
    const ArchiveInfo* info = liveInfo(archive);
    if (info == nullptr) {
        report("block was not unpacked and checked into an archive slot");
        return;
    }
    makeCurrent(info);
}

bool sim_master_archive_ready() {
    return current() != nullptr;
}

const void* sim_current_master_archive() {
    const ArchiveInfo* info = current();
    return info != nullptr ? info->block : nullptr;
}

// Points at the row count word, so the first row begins 4 bytes further on.
const uint8_t* sim_master_table(int table) {
    const ArchiveInfo* info = current();
    if (info == nullptr) {
        return kZero;
    }
    return info->block + info->table_offset[sim_clamped_index(table, kSimMasterTables)];
}

int sim_master_count(int table) {
    // Without a current copy this reads the zero block and gives 0, so a loop up to the count does
    // not run.
    int32_t count;
    std::memcpy(&count, sim_master_table(table), 4);
    return count;
}

uint32_t sim_master_table_size(int table) {
    const ArchiveInfo* info = current();
    return info != nullptr ? info->table_size[sim_clamped_index(table, kSimMasterTables)] : 0;
}

namespace {

// Row of a table of the current copy (looked up once by the caller).
const uint8_t* rowOf(const ArchiveInfo* info, int table, int index, int row_size) {
    if (info == nullptr) {
        return kZero;
    }
    const int t = sim_clamped_index(table, kSimMasterTables);
    // End of the row measured from the count word, in 64 bits. With 60-byte rows, index 2 starts
    // at 124 and ends at 184. The limit is the extent of the entry, not the row count.
    const uint64_t end = 4 + (static_cast<uint64_t>(index) + 1) * static_cast<uint64_t>(row_size);
    // The sign test cannot be dropped: index -1 would wrap to an end of 4 and pass the extent
    // test.
    if (index < 0 || row_size <= 0 || end > info->table_size[t]) {
        return kZero;
    }
    return info->block + info->table_offset[t] + 4 + static_cast<uint32_t>(index) * row_size;
}

}  // namespace

const uint8_t* sim_master_row(int table, int index, int row_size) {
    return rowOf(current(), table, index, row_size);
}

const uint8_t* sim_master_counted_row(int table, int index, int row_size) {
    // Looked up once, so that the count used for clamping and the row come from the same copy.
    const ArchiveInfo* info = current();
    if (info == nullptr) {
        return kZero;
    }
    int32_t count;
    std::memcpy(&count,
                info->block + info->table_offset[sim_clamped_index(table, kSimMasterTables)], 4);
    sim_clamp_index(index, count);
    return rowOf(info, table, index, row_size);
}

const uint8_t* sim_zero_row() {
    return kZero;
}
