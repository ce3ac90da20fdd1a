#pragma once
// The season master archive: the checked unpack of file 298 into a copy, the two copies
// (resident and mission) and which one is current, and `sim_master_table`, through which every
// reader reaches one of the 111 tables. A block becomes readable only after it has passed
// `sim_archive_check`, so the clamped row accessors never leave the block.
// Module of the season data; it may use platform/sdk (inflate) and the program core.
#include <cstddef>
#include <cstdint>

constexpr int kSimMasterTables = 111;
constexpr int kSimArchiveFileId = 298;
constexpr uint32_t kSimArchiveCapacity = 0x200000;  // the 2 MB block of each copy
constexpr int kSimResidentSlot = 0;
constexpr int kSimMissionSlot = 5;

// Results of the archive calls.
enum SimArchiveStatus : int {
    kSimArchiveOk = 0,
    kSimArchiveBadArgument = -1,
    kSimArchiveInflateFailed = -2,  // corrupt or truncated gzip, CRC or length mismatch
    kSimArchiveTooLarge = -3,       // the unpacked data does not fit the block
    kSimArchiveBadContainer = -4,   // head, offsets, entry count or a table outside the block
    kSimArchiveNoSource = -5,       // no loaded data of file 298
};

// Row shape of a table as its readers use it: row size (0 = read as a whole or by nobody) and
// the least number of rows the readers assume (their fixed clamp bound or loop limit).
struct SimTableShape {
    uint16_t row_size;
    uint16_t min_rows;
};
const SimTableShape& sim_master_table_shape(int table);
// Entry of the container that holds table n (n clamped into 0..110).
int sim_master_entry_of_table(int table);

// Checks an unpacked container: head, inline offset table, at least 111 entries, every table
// entry inside the block and non-empty, and every table large enough for its row shape.
// `message` (when given) receives a one-line reason on failure.
int sim_archive_check(const void* block, uint32_t size, char* message, size_t message_size);

// Unpacks a gzip stream of `gz_size` bytes into `block` (at most `capacity` bytes) and checks
// the result. `out_size` receives the unpacked size.
int sim_archive_unpack(void* block, uint32_t capacity, const void* gz, uint32_t gz_size,
                       uint32_t* out_size, char* message, size_t message_size);

// Unpacks and checks file 298's data into `block` and stores it in the resident (0) or mission
// (5) slot. The mission copy becomes current; the resident copy becomes current unless a
// mission copy exists. On failure the slot is left empty and the reason is printed and kept.
int sim_archive_load(int slot, void* block, uint32_t capacity, const void* gz, uint32_t gz_size);
// Checks a block that already holds the unpacked container (`size` bytes) and stores it in the
// slot as `sim_archive_load` does.
int sim_archive_adopt(int slot, void* block, uint32_t size);
// Forgets the copy of a slot before its block is freed: the slot is cleared and, when it was
// current, the other copy becomes current (or none).
void sim_archive_release(int slot);
// The reason of the last refused archive ("" when none).
const char* sim_archive_last_error();

// Where the file layer plugs in: gives the loaded data of a file id. Without a source,
// `sim_archive_load_file` fails with kSimArchiveNoSource.
using SimArchiveSource = bool (*)(int file_id, const void** data, uint32_t* size);
void sim_set_archive_source(SimArchiveSource source);
int sim_archive_load_file(int slot, void* block, uint32_t capacity);

// True while a checked copy is current.
bool sim_master_archive_ready();
const void* sim_current_master_archive();

// Table n (clamped into 0..110) of the current archive: its row-count word. Without a current
// archive, a shared all-zero table.
const uint8_t* sim_master_table(int table);
// The row count word of table n (0 without an archive).
int sim_master_count(int table);
// Bytes of table n from its count word to the end of its entry.
uint32_t sim_master_table_size(int table);
// Row `index` of table n with `row_size` bytes, or the shared all-zero row when the row does
// not lie inside the table's entry.
const uint8_t* sim_master_row(int table, int index, int row_size);
// Row of a table read through its own count word: index clamped to 0..count-1.
const uint8_t* sim_master_counted_row(int table, int index, int row_size);
// The shared all-zero row (at least 1024 bytes).
const uint8_t* sim_zero_row();
