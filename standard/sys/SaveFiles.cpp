/*
 * Turns the game's in-memory records into the bit-packed save files and back, driven by tables
 * that give each field's type, offset, count and saved width. A buffer is begun for one kind of
 * file, which allocates it from the mode heap, then filled by the matching pack call or by a file
 * read, unpacked if it was read, and released. Packing and unpacking run between SaveBitBegin and
 * SaveBitEnd on one shared bit stream, so two streams must not overlap. The season tables are
 * built on first use and kept for later calls. Slot saves also fill a header in the caller's index
 * array, and loaded records are validated and have their link words set again.
 */
#include "standard/sys/SaveFiles.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/HostOptions.h"
#include "platform/base/SettingKeys.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"

namespace {

// A plain field: `count` elements starting at byte `offset` of the record, each saved in `bits`
// bits. The saved width may be less than the element's own, as with flags kept in a byte but saved
// as 1 bit.
constexpr SaveFieldDesc F(uint32_t type, uint32_t offset, uint32_t count, uint32_t bits) {
    return SaveFieldDesc{type, offset, count, bits, nullptr};
}
// A field that is itself `count` records laid out by another table. Its own bit width is 0 because
// the width comes from the nested table.
constexpr SaveFieldDesc N(uint32_t offset, uint32_t count, const SaveRecordDesc* nested) {
    return SaveFieldDesc{kSaveNested, offset, count, 0, nested};
}

// Declared ahead of its body because it and RecordBits call each other: a record is made of
// fields, and a nested field is made of records.
constexpr uint64_t FieldBits(const SaveFieldDesc* fields, uint32_t n);
constexpr uint64_t RecordBits(const SaveRecordDesc* d) {
    // The pad is part of a record's stream, so a nested record with a pad would add it once per
    // copy.
    return FieldBits(d->fields, d->fieldCount) + 8ull * d->padBytes;
}
constexpr uint64_t FieldBits(const SaveFieldDesc* fields, uint32_t n) {
    uint64_t bits = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // Only the low byte of `bits` counts as the width. For example, 16 elements of 16 bits
        // give 256, and two nested edit records of 2,067 bits give 4,134.
        bits += fields[i].type == kSaveNested
                    ? static_cast<uint64_t>(fields[i].count) * RecordBits(fields[i].nested)
                    : static_cast<uint64_t>(fields[i].count) * (fields[i].bits & 0xFF);
    }
    return bits;
}
// Takes the table by reference so that its length comes from the array type and can't disagree
// with the list.
template <size_t K>
constexpr uint64_t Bits(const SaveFieldDesc (&fields)[K]) {
    return FieldBits(fields, K);
}

// ---- System record: 385 bits, 65,487 pad bytes, 64 KiB reserved ----
constexpr SaveFieldDesc kSystemFields[] = {
    F(kSaveU8, 0, 1, 1),
    F(kSaveU16, 2, 16, 16),
    F(kSaveS32, 36, 4, 32),
};
// The arguments are stride in memory, field bytes, pad bytes, field count and fields. The fields
// take 1 + 256 + 128 = 385 bits, which is 49 bytes rounded up, and 49 + 65,487 gives the reserved
// 65,536.
constexpr SaveRecordDesc kSystemDesc{52, 49, 65487, 3, kSystemFields};

// ---- Slot headers: 6,144 reserved bytes each ----
constexpr SaveFieldDesc kMainHeaderFields[] = {
    F(kSaveU8, 0, 1, 1),      F(kSaveU16, 2, 16, 16),   F(kSaveU16, 34, 16, 16),
    F(kSaveU16, 66, 1, 16),   F(kSaveU8, 68, 3, 8),     F(kSaveU8, 72, 5120, 8),
    F(kSaveS32, 5192, 1, 32), F(kSaveS32, 5196, 1, 32), F(kSaveS32, 5200, 1, 32),
};
// The fields take 41,609 bits, so 5,202 bytes rounded up, and 5,202 + 942 gives the reserved
// 6,144.
constexpr SaveRecordDesc kMainHeaderDesc{sizeof(MainSlotHeader), 5202, 942, 9, kMainHeaderFields};
// Pins the stream length of one header: 41,609 field bits + 942 pad bytes x 8. Headers follow each
// other without byte alignment, so a change here shifts every later header in an index file.
static_assert(RecordBits(&kMainHeaderDesc) == 49145);

// Two entries are one bit wide, at offsets 0 and 5196, so the bytes they save must hold 0 or 1.
constexpr SaveFieldDesc kVersusHeaderFields[] = {
    F(kSaveU8, 0, 1, 1),      F(kSaveU16, 2, 16, 16),   F(kSaveU16, 34, 16, 16),
    F(kSaveU8, 66, 5120, 8),  F(kSaveS32, 5188, 2, 32), F(kSaveU8, 5196, 1, 1),
    F(kSaveS32, 5200, 2, 32), F(kSaveU16, 5208, 1, 16), F(kSaveU8, 5210, 3, 8),
    F(kSaveS32, 5216, 1, 32), F(kSaveU8, 5220, 1, 8),   F(kSaveS32, 5224, 1, 32),
};
constexpr SaveRecordDesc kVersusHeaderDesc{sizeof(VersusSlotHeader), 5216, 928, 12,
                                           kVersusHeaderFields};
// 41,714 field bits + 928 x 8 pad bits. It guards the file layout in the same way as the check on
// the main header.
static_assert(RecordBits(&kVersusHeaderDesc) == 49138);

// ---- Player records ----
constexpr SaveFieldDesc kExtensionFields[] = {
    F(kSaveS32, 0, 1, 32),  F(kSaveU8, 4, 1, 8),   F(kSaveU8, 5, 1, 2),  // home byte 0..2
    F(kSaveU8, 6, 2, 8),    F(kSaveS32, 8, 1, 32), F(kSaveU8, 12, 1, 8), F(kSaveU8, 13, 1, 8),
    F(kSaveU8, 14, 2, 8),   F(kSaveU8, 16, 6, 8),  F(kSaveU8, 22, 6, 8), F(kSaveS32, 28, 5, 32),
    F(kSaveS32, 48, 1, 32), F(kSaveU8, 52, 56, 8),
};
// No pad, because the record is embedded: it sits inside the edit player record at offset 60 and
// ends where that record's next field begins, 60 + 108 = 168.
constexpr SaveRecordDesc kExtensionDesc{sizeof(PlayerExtension), 108, 0, 13, kExtensionFields};

constexpr SaveFieldDesc kEditRecordFields[] = {
    F(kSaveS32, 0, 4, 32),     F(kSaveU8, 16, 1, 1),  // domestic flag
    F(kSaveU8, 17, 3, 8),      F(kSaveU32, 20, 1, 32),
    F(kSaveU8, 24, 4, 8),      F(kSaveS32, 28, 1, 32),
    F(kSaveU8, 32, 4, 8),      F(kSaveS32, 36, 1, 32),
    F(kSaveU8, 40, 4, 8),      F(kSaveS32, 44, 3, 32),
    F(kSaveLink, 56, 1, 32),  // the extension's offset word, linked again after a load
    N(60, 1, &kExtensionDesc), F(kSaveU16, 168, 18, 16),
    F(kSaveU8, 204, 56, 8),
};
constexpr SaveRecordDesc kEditRecordDesc{sizeof(EditPlayerRecord), 260, 0, 14, kEditRecordFields};
// 1,209 bits of the record's own fields plus 858 of the extension. The entry, versus player and
// versus team tables nest this record, so a changed width would move the data in their files too.
static_assert(RecordBits(&kEditRecordDesc) == 2067);

// The first 440 bytes hold the squad member and the edit record follows at 440, which is the split
// CheckEntry relies on. 440 + 260 ends at 700, and the next saved field starts at 704.
constexpr SaveFieldDesc kEditEntryFields[] = {
    F(kSaveU8, 0, 440, 8),
    N(440, 1, &kEditRecordDesc),
    F(kSaveU8, 704, 17408, 8),
};
// 50 entries in one stream give 1,014,968 bytes: 162,395 bits per entry.
constexpr uint32_t kEditEntryPad = static_cast<uint32_t>((162395 - Bits(kEditEntryFields)) / 8);
// The pad is counted in whole bytes, so the bits left over must divide by 8. Here 162,395 -
// 144,851 = 17,544 bits, a pad of 2,193 bytes.
static_assert((162395 - Bits(kEditEntryFields)) % 8 == 0);
// Field bytes and pad always sum to the reserved 20,480, since the pad is taken off one and given
// to the other. The stream itself is a little shorter than that per entry.
constexpr SaveRecordDesc kEditEntryDesc{kSaveEditEntryStride, 20480 - kEditEntryPad, kEditEntryPad,
                                        3, kEditEntryFields};

// The first three fields match the edit entry's, so CheckEntry serves both lists; the versus entry
// then carries 46,080 more bytes.
constexpr SaveFieldDesc kVersusPlayerFields[] = {
    F(kSaveU8, 0, 440, 8),
    N(440, 1, &kEditRecordDesc),
    F(kSaveU8, 704, 17408, 8),
    F(kSaveU8, 18112, 46080, 8),
};
// 50 entries give 3,267,768 bytes: 522,843 bits per entry.
constexpr uint32_t kVersusPlayerPad =
    static_cast<uint32_t>((522843 - Bits(kVersusPlayerFields)) / 8);
// 522,843 - 513,491 = 9,352 bits, a pad of 1,169 bytes with nothing left over.
static_assert((522843 - Bits(kVersusPlayerFields)) % 8 == 0);
constexpr SaveRecordDesc kVersusPlayerDesc{kSaveVersusPlayerEntryStride, 65536 - kVersusPlayerPad,
                                           kVersusPlayerPad, 4, kVersusPlayerFields};

// ---- Versus team record: the versus image of one club ----
constexpr SaveFieldDesc kClubRecordFields[] = {
    F(kSaveS32, 0, 3, 32),  F(kSaveU8, 12, 8, 8),   F(kSaveU8, 20, 2, 8),   F(kSaveU8, 22, 2, 8),
    F(kSaveS32, 24, 2, 32), F(kSaveS32, 32, 4, 32), F(kSaveU16, 48, 1, 16), F(kSaveU8, 50, 4, 8),
    F(kSaveU8, 54, 2, 8),   F(kSaveS32, 56, 1, 32), F(kSaveU8, 60, 36, 8),
};
constexpr SaveRecordDesc kClubRecordDesc{sizeof(ClubRecord), 96, 0, 11, kClubRecordFields};

// The nested edit record is taken twice from 17772, one stride of 260 bytes apart, so the two
// records must stay adjacent and end at 18292.
constexpr SaveFieldDesc kVersusTeamFields[] = {
    F(kSaveU16, 0, 16, 16),        F(kSaveU16, 32, 16, 16),   F(kSaveU8, 64, 17292, 8),
    N(17356, 1, &kClubRecordDesc), F(kSaveU8, 17452, 320, 8), N(17772, 2, &kEditRecordDesc),
    F(kSaveU8, 18292, 24, 8),      F(kSaveS32, 18316, 2, 32), F(kSaveU16, 18324, 1, 16),
    F(kSaveU8, 18326, 6, 8),       F(kSaveS32, 18332, 2, 32), F(kSaveU8, 18340, 12, 8),
    F(kSaveU8, 18352, 46080, 8),   F(kSaveS32, 64432, 1, 32), F(kSaveU16, 64436, 9, 16),
    F(kSaveU8, 64454, 10, 8),
};
// The division drops the fraction of a byte: 515,686 bits give 64,460 whole bytes and a pad of
// 27,118. With the six odd bits the stream still comes to 91,578 whole bytes.
constexpr uint32_t kVersusTeamPad = static_cast<uint32_t>(91578 - Bits(kVersusTeamFields) / 8);
constexpr SaveRecordDesc kVersusTeamDesc{sizeof(VersusSideImage), 92160 - kVersusTeamPad,
                                         kVersusTeamPad, 16, kVersusTeamFields};

// ---- Season state: the season data's own list of saved members, in chunks of at most 255
// fields (each a nested record at offset 0 with the members' own offsets) ----
constexpr uint32_t kSeasonWritten = 1213086;
constexpr uint32_t kSeasonReserved = 1228800;
constexpr int kMaxSeasonFields = 1024;
// A record's field count is stored in a uint8_t, so 255 is the most one table can hold. Longer
// lists are split and joined again by a top table of nested records.
constexpr int kChunk = 255;

constexpr int kMaxExtraFields = 16;

// A main slot's stream: the state's fields, then the extra section's, then the pad.
struct SeasonTables {
    // Storage for the converted lists. The chunk and top tables point into these arrays, so the
    // object must stay where it is once built. 1024 / 255 + 1 = 5 chunks are enough for 1,024
    // fields.
    SaveFieldDesc fields[kMaxSeasonFields];
    SaveRecordDesc chunks[kMaxSeasonFields / kChunk + 1];
    SaveFieldDesc top[kMaxSeasonFields / kChunk + 1];
    // Used for the slot's reserved size. The packing itself goes through stateDesc and then
    // extraDesc, because the extra section lies in another struct.
    SaveRecordDesc desc;       // the state with the slot's pad
    SaveRecordDesc stateDesc;  // the state alone, as the slot's stream starts
    SaveFieldDesc extraFields[kMaxExtraFields];
    SaveRecordDesc extraDesc;  // the extra section with the slot's pad
    bool built = false;
};
SeasonTables gSeason;

// Picks the packer type from element size and sign. Sizes other than 1 and 2 are handled as
// 32-bit.
uint32_t TypeOf(const SimSaveField& f) {
    switch (f.element_size) {
        case 1:
            return f.is_signed ? kSaveS8 : kSaveU8;
        case 2:
            return f.is_signed ? kSaveS16 : kSaveU16;
        default:
            return f.is_signed ? kSaveS32 : kSaveU32;
    }
}

// The season data's field list as packer fields, at most `max` of them; their count.
int ToPackerFields(const SimSaveField* list, int count, int max, SaveFieldDesc* out) {
    // Entries beyond `max` are left out, so the destination array has to be at least as long as
    // the list for every member to be saved.
    count = count > max ? max : count;
    for (int i = 0; i < count; ++i) {
        const SimSaveField& f = list[i];
        // A saved width of 0 means the element's full width: an element of 2 bytes is then saved
        // in 16 bits.
        const uint32_t bits = f.saved_bits != 0 ? f.saved_bits : f.element_size * 8u;
        out[i] = F(TypeOf(f), f.offset, f.count, bits);
    }
    return count;
}

// Converts the season lists into packer tables and sizes the pad so that state, extra section and
// pad together keep a fixed length. Must run before gSeason's descriptions are used, which
// SaveSeasonDesc takes care of.
void BuildSeason() {
    int count = 0;
    const SimSaveField* list = sim_state_save_fields(&count);
    count = ToPackerFields(list, count, kMaxSeasonFields, gSeason.fields);
    // Rounds up: 600 fields give (600 + 254) / 255 = 3 chunks, of 255, 255 and 90 fields.
    const int chunks = (count + kChunk - 1) / kChunk;
    uint64_t bits = 0;
    for (int c = 0; c < chunks; ++c) {
        const int first = c * kChunk;
        const int n = count - first < kChunk ? count - first : kChunk;
        gSeason.chunks[c] = SaveRecordDesc{sizeof(SeasonState), 0, 0, static_cast<uint8_t>(n),
                                           &gSeason.fields[first]};
        // Offset 0, because the fields in a chunk already carry offsets from the start of the
        // whole state.
        gSeason.top[c] = N(0, 1, &gSeason.chunks[c]);
        bits += FieldBits(&gSeason.fields[first], static_cast<uint32_t>(n));
    }
    int extraCount = 0;
    const SimSaveField* extra = sim_state_extra_save_fields(&extraCount);
    extraCount = ToPackerFields(extra, extraCount, kMaxExtraFields, gSeason.extraFields);
    bits += FieldBits(gSeason.extraFields, static_cast<uint32_t>(extraCount));
    // The pad shrinks as fields are added: one more 32-bit field takes 4 bytes from it and the
    // file length stays the same. This is also why a new field must go at the end of the extra
    // section, where older files hold pad.
    const uint32_t pad = kSeasonWritten - static_cast<uint32_t>(bits / 8);
    gSeason.desc = SaveRecordDesc{sizeof(SeasonState), kSeasonReserved - pad, pad,
                                  static_cast<uint8_t>(chunks), gSeason.top};
    gSeason.stateDesc = gSeason.desc;
    // The state's own pad is removed so the extra section starts at the very next bit. The pad is
    // written after the extra section instead.
    gSeason.stateDesc.padBytes = 0;
    gSeason.extraDesc = SaveRecordDesc{sizeof(SeasonStateExtra), 0, pad,
                                       static_cast<uint8_t>(extraCount), gSeason.extraFields};
    gSeason.built = true;
}

// The format before the extra section: the schedule item states lay where the member images
// are, and the words that are now the extra section's filled the head of the states' block.
constexpr uint32_t kFormatBeforeExtra = 241;

// Rearranges a loaded slot of the earlier format inside the scratch image. The order of the three
// steps matters, because each one overwrites what the step before it has read.
void MoveToTheirPlaces(SeasonState& state, SeasonStateExtra& extra) {
    static_assert(sizeof state.own.schedule_items <= sizeof state.edit_member * 2);
    static_assert(sizeof extra.words <= sizeof state.own.schedule_items);
    // Treats edit_member and edit_member_2 as one run of bytes, so the two members must stay next
    // to each other in the struct.
    auto* images = reinterpret_cast<uint8_t*>(&state.edit_member);
    // Saves the head of the schedule block before the next line replaces that block.
    std::memcpy(extra.words, state.own.schedule_items, sizeof extra.words);
    std::memcpy(state.own.schedule_items, images, sizeof state.own.schedule_items);
    // The images' place held schedule data in this format, so it is cleared rather than read as
    // member images.
    std::memset(images, 0, sizeof state.edit_member + sizeof state.edit_member_2);
}

// Byte offset of the save format word inside the season state.
constexpr uint32_t kFormatWordOffset = offsetof(SeasonState, spare_word);

SaveEmblemSource gEmblemSource = nullptr;
SystemSaveRecord gSystemRecord{};

// Allocates on the mode heap whatever heap is current, and returns null when that heap doesn't
// exist. The scope object covers just this allocation.
uint8_t* AllocModeBlock(uint32_t size) {
    CHeap* heap = MemRootHeap(kHeapMode);
    if (heap == nullptr) {
        return nullptr;
    }
    HeapScope scope(heap);
    return static_cast<uint8_t*>(MemAllocAligned(size, 64));
}

// Common start of the SaveBegin calls. It refuses a buffer that still has data, since overwriting
// the pointer would lose the block, and writes to the buffer only after the allocation has
// succeeded, so a failed call leaves it as it was.
bool BeginKind(SaveBuffer* buffer, int32_t kind, int32_t slot) {
    if (buffer == nullptr || buffer->data != nullptr) {
        return false;
    }
    if ((kind == kSaveKindMainSlot || kind == kSaveKindVersusSlot) && (slot < 0 || slot >= 16)) {
        return false;
    }
    // The marker has no record table and SaveFileSize gives 0 for it, so its 4 bytes are set here.
    // A 0 for any other kind means the kind is unknown and ends the call.
    const uint32_t capacity = kind == kSaveKindMarker ? 4u : SaveFileSize(kind, false);
    if (capacity == 0) {
        return false;
    }
    uint8_t* data = AllocModeBlock(capacity);
    if (data == nullptr) {
        return false;
    }
    std::memset(data, 0, capacity);
    *buffer = SaveBuffer{};
    buffer->kind = kind;
    // The slot is kept for the two slot kinds only. System and marker files get 0 and the
    // remaining kinds -1, whatever the caller passed.
    buffer->slot = (kind == kSaveKindMainSlot || kind == kSaveKindVersusSlot)
                       ? slot
                       : ((kind == kSaveKindSystem || kind == kSaveKindMarker) ? 0 : -1);
    buffer->data = data;
    buffer->capacity = capacity;
    return true;
}

// Packs `count` records of one table from `source` into the buffer as one stream.
void PackRecords(SaveBuffer* buffer, int32_t kind, const void* source, const SaveRecordDesc* desc,
                 uint32_t count) {
    // The kind must match because the capacity was chosen for that kind's table. On a mismatch the
    // buffer and its length stay unchanged.
    if (buffer == nullptr || buffer->data == nullptr || buffer->kind != kind || source == nullptr) {
        return;
    }
    // The stream can end before the capacity: 50 edit entries take 1,014,968 bytes while 20,480
    // are reserved for each. Clearing first leaves the rest as zeros instead of old heap contents.
    std::memset(buffer->data, 0, buffer->capacity);
    SaveBitBegin(buffer->data);
    uint32_t length = 0;
    const auto* base = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < count; ++i) {
        // Records are joined bit by bit: the second edit entry starts at bit 162,395, not on a
        // byte. The result of the last call is kept as the length of the whole stream.
        length = SavePackRecord(base + static_cast<size_t>(i) * desc->stride, desc);
    }
    SaveBitEnd();
    buffer->length = length;
}

bool UsableForRead(const SaveBuffer* buffer, int32_t kind) {
    return buffer != nullptr && buffer->data != nullptr && buffer->kind == kind;
}

void UnpackRecords(void* destination, const SaveBuffer* buffer, const SaveRecordDesc* desc,
                   uint32_t count) {
    // Bytes that no table lists, such as the gaps between fields, read as 0 after a load.
    std::memset(destination, 0, static_cast<size_t>(desc->stride) * count);
    SaveBitBegin(buffer->data);
    auto* base = static_cast<uint8_t*>(destination);
    for (uint32_t i = 0; i < count; ++i) {
        SaveUnpackRecord(base + static_cast<size_t>(i) * desc->stride, desc);
    }
    SaveBitEnd();
}

// The link word of an edit player record points at its own extension.
void RelinkEditRecord(uint8_t* record) {
    auto* r = reinterpret_cast<EditPlayerRecord*>(record);
    // The link is an offset from the record's own start, not an address, so it is the same for
    // every record and stays valid when a record is copied. The value from the file is replaced.
    r->extension_offset = static_cast<int32_t>(offsetof(EditPlayerRecord, extension));
}

// A loaded list entry: its squad member and master record made safe to index, linked again.
void CheckEntry(uint8_t* entry) {
    sim_member_validate(*reinterpret_cast<SquadMember*>(entry));
    RelinkEditRecord(entry + 440);
    sim_edit_record_validate(*reinterpret_cast<EditPlayerRecord*>(entry + 440));
}

void CopyUnits(uint16_t* to, const uint16_t* from, int units) {
    std::memcpy(to, from, static_cast<size_t>(units) * 2);
}

// Leaves the destination untouched when there is no source, no image, or an image of
// kSaveEmblemBytes or more. The header functions clear the header first, so the emblem is then all
// zeros.
void CopyEmblem(uint8_t* to) {
    if (gEmblemSource == nullptr) {
        return;
    }
    uint32_t size = 0;
    const uint8_t* image = gEmblemSource(&size);
    if (image != nullptr && size < kSaveEmblemBytes) {
        std::memcpy(to, image, size);
    }
}

// "standard.save_key" / "standard.install_key": 32 hexadecimal digits; the built values
// otherwise. A malformed value is reported by name only.
struct KeySetting {
    host::SettingKey key;
    uint8_t builtIn[16];
    uint8_t value[16];
    bool warned;
};
KeySetting gGameKey{host::SettingKey{"standard.save_key"},
                    {0x4B, 0x91, 0x2E, 0xD7, 0x30, 0x6C, 0xA5, 0x18, 0xF2, 0x5D, 0x87, 0x0B, 0xC4,
                     0x63, 0x9A, 0xE1},
                    {},
                    false};
KeySetting gInstallKey{host::SettingKey{"standard.install_key"},
                       {0x27, 0xB8, 0x54, 0x0F, 0xE9, 0x72, 0x1D, 0xC6, 0x8A, 0x33, 0x5E, 0xF4,
                        0x09, 0xA7, 0x6B, 0xD2},
                       {},
                       false};

// The product title of the save data and screenshots (UTF-8, at most 127 bytes).
const host::SettingKey kTitleKey{"standard.title"};

// Value of one hexadecimal digit in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the setting again on every call and returns a pointer to k.value, which the next call for
// the same key rewrites. An empty or malformed setting gives the built-in bytes.
const uint8_t* KeyOf(KeySetting& k) {
    std::memcpy(k.value, k.builtIn, 16);
    const std::string text = host::setting(k.key.key, "");
    if (text.empty()) {
        return k.value;
    }
    uint8_t parsed[16];
    // The length is tested first, so the loop doesn't run on a shorter text and can't index past
    // its end.
    bool ok = text.size() == 32;
    for (int i = 0; ok && i < 16; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        // Two digits make one byte: "1f" gives 1 x 16 + 15 = 31. One bad digit clears `ok` and
        // ends the loop, and the partly filled array is not used.
        parsed[i] = static_cast<uint8_t>(ok ? hi * 16 + lo : 0);
    }
    if (ok) {
        std::memcpy(k.value, parsed, 16);
    } else if (!k.warned) {
        // Set on the first report so that repeated calls don't fill the log.
        k.warned = true;
        std::fprintf(stderr,
                     "save: setting %s is not 32 hexadecimal digits; the built key is used\n",
                     k.key.key);
    }
    return k.value;
}

}  // namespace

const SaveRecordDesc* SaveSystemDesc() {
    return &kSystemDesc;
}
const SaveRecordDesc* SaveMainHeaderDesc() {
    return &kMainHeaderDesc;
}
const SaveRecordDesc* SaveVersusHeaderDesc() {
    return &kVersusHeaderDesc;
}
// Builds the tables on the first call. Callers that use gSeason directly call this for that effect
// and ignore the result.
const SaveRecordDesc* SaveSeasonDesc() {
    if (!gSeason.built) {
        BuildSeason();
    }
    return &gSeason.desc;
}
const SaveRecordDesc* SaveEditEntryDesc() {
    return &kEditEntryDesc;
}
const SaveRecordDesc* SaveVersusPlayerDesc() {
    return &kVersusPlayerDesc;
}
const SaveRecordDesc* SaveVersusTeamDesc() {
    return &kVersusTeamDesc;
}

// Returns static text, or null for a slot outside 0..15 of the two slot kinds. Kinds without a
// case of their own, the main index among them, get the main index's name.
const char* SaveFileName(int32_t kind, int32_t slot) {
    static const char* const kMain[16] = {"MAIN00.DAT", "MAIN01.DAT", "MAIN02.DAT", "MAIN03.DAT",
                                          "MAIN04.DAT", "MAIN05.DAT", "MAIN06.DAT", "MAIN07.DAT",
                                          "MAIN08.DAT", "MAIN09.DAT", "MAIN10.DAT", "MAIN11.DAT",
                                          "MAIN12.DAT", "MAIN13.DAT", "MAIN14.DAT", "MAIN15.DAT"};
    static const char* const kVersus[16] = {"VSTM00.DAT", "VSTM01.DAT", "VSTM02.DAT", "VSTM03.DAT",
                                            "VSTM04.DAT", "VSTM05.DAT", "VSTM06.DAT", "VSTM07.DAT",
                                            "VSTM08.DAT", "VSTM09.DAT", "VSTM10.DAT", "VSTM11.DAT",
                                            "VSTM12.DAT", "VSTM13.DAT", "VSTM14.DAT", "VSTM15.DAT"};
    switch (kind) {
        case kSaveKindSystem:
            return "SYSTEM.DAT";
        case kSaveKindVersusIndex:
            return "VSTMIDX.DAT";
        case kSaveKindMainSlot:
            return (slot >= 0 && slot < 16) ? kMain[slot] : nullptr;
        case kSaveKindEditPlayers:
            return "PLED.DAT";
        case kSaveKindVersusPlayers:
            return "VSPL.DAT";
        case kSaveKindVersusSlot:
            return (slot >= 0 && slot < 16) ? kVersus[slot] : nullptr;
        case kSaveKindMarker:
            return "00000000.DAT";
        default:
            return "MAINIDX.DAT";
    }
}

// Reserved file size of a kind, which is the capacity of its buffer and not the length of the
// packed stream. Returns 0 for the marker and for unknown kinds.
uint32_t SaveFileSize(int32_t kind, bool rounded) {
    uint32_t size = 0;
    switch (kind) {
        case kSaveKindSystem:
            size = SaveRecordSize(&kSystemDesc);
            break;
        case kSaveKindMainIndex:
            size = 16 * SaveRecordSize(&kMainHeaderDesc);
            break;
        case kSaveKindVersusIndex:
            size = 16 * SaveRecordSize(&kVersusHeaderDesc);
            break;
        case kSaveKindMainSlot:
            size = SaveRecordSize(SaveSeasonDesc());
            break;
        case kSaveKindEditPlayers:
            size = 50 * SaveRecordSize(&kEditEntryDesc);
            break;
        case kSaveKindVersusPlayers:
            size = 50 * SaveRecordSize(&kVersusPlayerDesc);
            break;
        case kSaveKindVersusSlot:
            size = SaveRecordSize(&kVersusTeamDesc);
            break;
        default:
            return 0;
    }
    // Goes to the next multiple of 32,768 above the size, and an exact multiple still gains a full
    // step: 92,160 and 65,536 both become 98,304.
    return rounded ? size - size % 32768 + 32768 : size;
}

// Bytes a caller needs for the unpacked records, as opposed to the packed file. For a main slot
// this is the season state alone, without the extra section.
uint32_t SaveImageSize(int32_t kind) {
    switch (kind) {
        case kSaveKindSystem:
            return sizeof(SystemSaveRecord);
        case kSaveKindMainIndex:
            return 16 * sizeof(MainSlotHeader);
        case kSaveKindVersusIndex:
            return 16 * sizeof(VersusSlotHeader);
        case kSaveKindMainSlot:
            return sizeof(SeasonState);
        case kSaveKindEditPlayers:
            return 50 * kSaveEditEntryStride;
        case kSaveKindVersusPlayers:
            return 50 * kSaveVersusPlayerEntryStride;
        case kSaveKindVersusSlot:
            return sizeof(VersusSideImage);
        default:
            return 0;
    }
}

bool SaveBegin(SaveBuffer* buffer, int32_t kind, int32_t slot) {
    return BeginKind(buffer, kind, slot);
}
bool SaveBeginSystem(SaveBuffer* buffer) {
    return BeginKind(buffer, kSaveKindSystem, 0);
}
bool SaveBeginMainIndex(SaveBuffer* buffer) {
    return BeginKind(buffer, kSaveKindMainIndex, -1);
}
bool SaveBeginVersusIndex(SaveBuffer* buffer) {
    return BeginKind(buffer, kSaveKindVersusIndex, -1);
}
bool SaveBeginMainSlot(SaveBuffer* buffer, int32_t slot) {
    return BeginKind(buffer, kSaveKindMainSlot, slot);
}
bool SaveBeginEditPlayers(SaveBuffer* buffer) {
    return BeginKind(buffer, kSaveKindEditPlayers, -1);
}
bool SaveBeginVersusPlayers(SaveBuffer* buffer) {
    return BeginKind(buffer, kSaveKindVersusPlayers, -1);
}
bool SaveBeginVersusSlot(SaveBuffer* buffer, int32_t slot) {
    return BeginKind(buffer, kSaveKindVersusSlot, slot);
}
bool SaveBeginMarker(SaveBuffer* buffer) {
    return BeginKind(buffer, kSaveKindMarker, 0);
}

void SavePackSystem(SaveBuffer* buffer, const SystemSaveRecord* source) {
    PackRecords(buffer, kSaveKindSystem, source, &kSystemDesc, 1);
}
void SavePackMainIndex(SaveBuffer* buffer, const MainSlotHeader* headers) {
    PackRecords(buffer, kSaveKindMainIndex, headers, &kMainHeaderDesc, 16);
}
void SavePackVersusIndex(SaveBuffer* buffer, const VersusSlotHeader* headers) {
    PackRecords(buffer, kSaveKindVersusIndex, headers, &kVersusHeaderDesc, 16);
}

// Returns the slot's state from before the call: 1 free, 2 in use, and 0 when nothing was done. On
// 1 or 2 the header has been rewritten and the stream packed, so the index file has to be saved as
// well.
int32_t SavePackMainSlot(SaveBuffer* buffer, MainSlotHeader* headers, SeasonState* state,
                         const SeasonStateExtra* extra) {
    if (buffer == nullptr || buffer->data == nullptr || state == nullptr ||
        buffer->kind != kSaveKindMainSlot) {
        return 0;
    }
    const int32_t r = SaveFillMainHeader(headers, buffer->slot, state);
    if (r == 1 || r == 2) {
        // Stamps the state itself, so the caller's object changes too. SaveUnpackMainSlot decides
        // by this word whether and how a slot loads.
        state->spare_word = kSaveFormatWord;
        // The live state has its streams stored before it is packed, the counterpart of
        // sim_state_load_streams after a load. Another state object is packed as it stands.
        if (state == &sim_state()) {
            sim_state_store_streams();
        }
        static const SeasonStateExtra kNoExtra{};
        if (extra == nullptr) {
            // The live extra section belongs to the live state only. Any other state without one
            // is saved with an all-zero section.
            extra = state == &sim_state() ? &sim_state_extra() : &kNoExtra;
        }
        // Makes sure the tables exist, since the next calls use gSeason's descriptions directly.
        SaveSeasonDesc();
        std::memset(buffer->data, 0, buffer->capacity);
        SaveBitBegin(buffer->data);
        // Both records go into one stream, state first and the extra section from the following
        // bit. Loading must use the same two tables in the same order.
        SavePackRecord(state, &gSeason.stateDesc);
        buffer->length = SavePackRecord(extra, &gSeason.extraDesc);
        SaveBitEnd();
    }
    return r;
}

void SavePackEditPlayers(SaveBuffer* buffer, const uint8_t* entries) {
    PackRecords(buffer, kSaveKindEditPlayers, entries, &kEditEntryDesc, 50);
}
void SavePackVersusPlayers(SaveBuffer* buffer, const uint8_t* entries) {
    PackRecords(buffer, kSaveKindVersusPlayers, entries, &kVersusPlayerDesc, 50);
}

// Works like the main slot's pack. A result of 3 means the image's club number was out of range;
// header and buffer are then unchanged.
int32_t SavePackVersusSlot(SaveBuffer* buffer, VersusSlotHeader* headers,
                           const VersusSideImage* image) {
    if (buffer == nullptr || buffer->data == nullptr || image == nullptr) {
        return 0;
    }
    const int32_t r = SaveFillVersusHeader(headers, buffer->slot, image);
    if (r == 1 || r == 2) {
        PackRecords(buffer, kSaveKindVersusSlot, image, &kVersusTeamDesc, 1);
    }
    return r;
}

void SavePackMarker(SaveBuffer* buffer) {
    if (buffer == nullptr || buffer->data == nullptr || buffer->kind != kSaveKindMarker) {
        return;
    }
    const uint32_t one = 1;
    // The marker is a raw 32-bit 1, written without the bit stream, so its length is simply the
    // capacity of 4 bytes.
    std::memcpy(buffer->data, &one, 4);
    buffer->length = buffer->capacity;
}

// Returns false without touching the destination when a pointer is null, the buffer is empty or it
// is of another kind. The index unpacks follow the same rule for their 16 headers.
bool SaveUnpackSystem(SystemSaveRecord* destination, const SaveBuffer* buffer) {
    if (destination == nullptr || !UsableForRead(buffer, kSaveKindSystem)) {
        return false;
    }
    UnpackRecords(destination, buffer, &kSystemDesc, 1);
    return true;
}

bool SaveUnpackMainIndex(MainSlotHeader* destination, const SaveBuffer* buffer) {
    if (destination == nullptr || !UsableForRead(buffer, kSaveKindMainIndex)) {
        return false;
    }
    UnpackRecords(destination, buffer, &kMainHeaderDesc, 16);
    return true;
}

bool SaveUnpackVersusIndex(VersusSlotHeader* destination, const SaveBuffer* buffer) {
    if (destination == nullptr || !UsableForRead(buffer, kSaveKindVersusIndex)) {
        return false;
    }
    UnpackRecords(destination, buffer, &kVersusHeaderDesc, 16);
    return true;
}

// Loads a slot in full or not at all: unpack to scratch, check the format, validate, then copy. It
// needs room on the mode heap for a second state and extra section, and returns false when that
// fails.
bool SaveUnpackMainSlot(SeasonState* destination, const SaveBuffer* buffer,
                        SeasonStateExtra* extra) {
    if (destination == nullptr || !UsableForRead(buffer, kSaveKindMainSlot)) {
        return false;
    }
    // Into a scratch image first: a slot of another format is damaged data and changes nothing.
    auto* scratch = reinterpret_cast<SeasonState*>(
        AllocModeBlock(sizeof(SeasonState) + sizeof(SeasonStateExtra)));
    if (scratch == nullptr) {
        return false;
    }
    // The extra section shares the scratch block and lies right behind the state, so one MemFree
    // releases both.
    auto* scratchExtra = reinterpret_cast<SeasonStateExtra*>(scratch + 1);
    SaveSeasonDesc();
    std::memset(scratch, 0, sizeof(SeasonState) + sizeof(SeasonStateExtra));
    SaveBitBegin(buffer->data);
    SaveUnpackRecord(scratch, &gSeason.stateDesc);
    SaveUnpackRecord(scratchExtra, &gSeason.extraDesc);
    SaveBitEnd();
    uint32_t format = 0;
    // The format word is read from the unpacked image, not from the raw stream, where fields have
    // no fixed byte position.
    std::memcpy(&format, reinterpret_cast<const uint8_t*>(scratch) + kFormatWordOffset, 4);
    if (format == kFormatBeforeExtra) {
        // Lossless: the older stream's pad reads as an empty section; the bytes are moved.
        std::fprintf(stderr,
                     "save: slot %d has format word %u; its schedule item states and season "
                     "words are moved to their places and it loads as format %u\n",
                     buffer->slot, format, kSaveFormatWord);
        MoveToTheirPlaces(*scratch, *scratchExtra);
        scratch->spare_word = kSaveFormatWord;
    } else if (format != kSaveFormatWord) {
        std::fprintf(stderr, "save: slot %d has format word %u, not %u; it is not loaded\n",
                     buffer->slot, format, kSaveFormatWord);
        MemFree(scratch);
        return false;
    }
    // Runs after any move between formats, so the values are checked in their final places, and
    // before the copy, so the destination receives only validated data.
    sim_state_validate(*scratch);
    sim_state_extra_validate(*scratchExtra);
    // Loading into the live state also loads its extra section by default. For another destination
    // the section is dropped unless the caller gives a place for it.
    if (extra == nullptr && destination == &sim_state()) {
        extra = &sim_state_extra();
    }
    std::memcpy(destination, scratch, sizeof(SeasonState));
    if (extra != nullptr) {
        std::memcpy(extra, scratchExtra, sizeof(SeasonStateExtra));
    }
    MemFree(scratch);
    // Comes last because the streams are taken from the live state, which holds the loaded data
    // only after the copy.
    if (destination == &sim_state()) {
        sim_state_load_streams();
    }
    return true;
}

// Unpacks straight into the destination, which must hold 50 entries, then checks each one. There
// is no scratch copy, so the previous contents are gone as soon as unpacking starts.
bool SaveUnpackEditPlayers(uint8_t* destination, const SaveBuffer* buffer) {
    if (destination == nullptr || !UsableForRead(buffer, kSaveKindEditPlayers)) {
        return false;
    }
    UnpackRecords(destination, buffer, &kEditEntryDesc, 50);
    for (uint32_t i = 0; i < 50; ++i) {
        CheckEntry(destination + i * kSaveEditEntryStride);
    }
    return true;
}

bool SaveUnpackVersusPlayers(uint8_t* destination, const SaveBuffer* buffer) {
    if (destination == nullptr || !UsableForRead(buffer, kSaveKindVersusPlayers)) {
        return false;
    }
    UnpackRecords(destination, buffer, &kVersusPlayerDesc, 50);
    for (uint32_t i = 0; i < 50; ++i) {
        CheckEntry(destination + i * kSaveVersusPlayerEntryStride);
    }
    return true;
}

bool SaveUnpackVersusSlot(VersusSideImage* destination, const SaveBuffer* buffer) {
    if (destination == nullptr || !UsableForRead(buffer, kSaveKindVersusSlot)) {
        return false;
    }
    UnpackRecords(destination, buffer, &kVersusTeamDesc, 1);
    // Both edit players of the image are linked before the image as a whole is validated.
    RelinkEditRecord(reinterpret_cast<uint8_t*>(&destination->edit_player));
    RelinkEditRecord(reinterpret_cast<uint8_t*>(&destination->edit_player_2));
    sim_versus_image_validate(*destination);
    return true;
}

// Frees the block and resets the buffer, so it can be begun again or released a second time
// without effect.
void SaveBufferRelease(SaveBuffer* buffer) {
    if (buffer == nullptr) {
        return;
    }
    if (buffer->data != nullptr) {
        MemFree(buffer->data);
    }
    *buffer = SaveBuffer{};
}

// 0 for no headers or a slot outside 0..15, 1 for a free slot, 2 for a used one.
int32_t SaveMainSlotState(const MainSlotHeader* headers, int32_t slot) {
    if (headers == nullptr || slot < 0 || slot >= 16) {
        return 0;
    }
    return headers[slot].used != 0 ? 2 : 1;
}

int32_t SaveVersusSlotState(const VersusSlotHeader* headers, int32_t slot) {
    if (headers == nullptr || slot < 0 || slot >= 16) {
        return 0;
    }
    return headers[slot].used != 0 ? 2 : 1;
}

// Writes the summary that the slot list shows and returns the state the slot had before, so the
// caller can tell a first save from an overwrite. With a null `state` it is a plain query and
// changes nothing.
int32_t SaveFillMainHeader(MainSlotHeader* headers, int32_t slot, const SeasonState* state) {
    const int32_t r = SaveMainSlotState(headers, slot);
    if ((r != 1 && r != 2) || state == nullptr) {
        return r;
    }
    MainSlotHeader& h = headers[slot];
    // Clears what the previous save left, including the emblem, which CopyEmblem may not write.
    std::memset(&h, 0, sizeof h);
    CopyUnits(h.title, state->own.club_name, 16);
    CopyUnits(h.second, state->own.placeholder_e_name, 16);
    h.dateWord = state->date.year_index;
    h.dateBytes[0] = state->date.month;
    h.dateBytes[1] = state->date.week;
    h.dateBytes[2] = state->date.half;
    CopyEmblem(h.emblem);
    h.summary = state->own.funds;
    h.kitColour1 = state->own.club_record.kit1_colours[0];
    h.kitColour2 = state->own.club_record.kit2_colours[0];
    h.used = 1;
    return r;
}

int32_t SaveFillVersusHeader(VersusSlotHeader* headers, int32_t slot,
                             const VersusSideImage* image) {
    const int32_t r = SaveVersusSlotState(headers, slot);
    if ((r != 1 && r != 2) || image == nullptr) {
        return r;
    }
    const int32_t club = image->club_record.club_id;
    // Club numbers 1 to 237 are accepted. The test comes before the header is cleared, so a
    // refused image keeps the slot's old entry.
    if (club <= 0 || club >= 238) {
        return 3;
    }
    VersusSlotHeader& h = headers[slot];
    std::memset(&h, 0, sizeof h);
    CopyUnits(h.title, image->club_name, 16);
    CopyUnits(h.second, image->placeholder_e_name, 16);
    CopyEmblem(h.emblem);
    h.clubValues[0] = image->club_record.kit1_colours[0];
    h.clubValues[1] = image->club_record.kit2_colours[0];
    // Reduced to 0 or 1 because the header table saves this flag in a single bit.
    h.flag = image->reserved18315 != 0 ? 1 : 0;
    h.values[0] = image->supporter_figure;
    h.values[1] = image->supporter_twentieth;
    h.year = image->year_index;
    h.dateBytes[0] = image->month;
    h.dateBytes[1] = image->week;
    h.dateBytes[2] = image->half;
    h.funds = image->funds;
    // The header keeps just the low 8 bits of this count.
    h.byteValue = static_cast<uint8_t>(image->foreign_players);
    h.lastValue = image->foreign_test;
    h.used = 1;
    return r;
}

const char* SaveGameName() {
    return "XKTS40217";
}
const char* SaveListFilter() {
    return "<>";
}
const uint8_t* SaveGameKey() {
    return KeyOf(gGameKey);
}
const char* SaveInstallName() {
    return "XKTS40217DAT";
}
const char* SaveInstallListFilter() {
    return "<>";
}
const uint8_t* SaveInstallKey() {
    return KeyOf(gInstallKey);
}

// The text lives in a static buffer that each call rewrites, so a caller that keeps it must copy
// it. Anything past 127 bytes is cut off, and the result always ends in a zero.
const char* SaveTitleText() {
    static char title[128];
    const std::string text = host::setting(kTitleKey.key, "Standard");
    std::snprintf(title, sizeof title, "%s", text.c_str());
    return title;
}

// The one shared system record, all zeros until it is filled. Callers get the record itself, so
// their changes are seen by everyone who uses it.
SystemSaveRecord* SaveSystemRecord() {
    return &gSystemRecord;
}

// The source is asked each time a slot header is filled. Null switches emblems off, and headers
// filled after that carry an empty one.
void SaveSetEmblemSource(SaveEmblemSource source) {
    gEmblemSource = source;
}
