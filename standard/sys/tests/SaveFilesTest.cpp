/*
 * Checks that save data packed into bit streams comes back unchanged and that sizes, slots,
 * headers, formats and keys follow their rules. A test begins a SaveBuffer for a kind or slot,
 * packs records through their field tables, unpacks into cleared memory and compares, then
 * releases the buffer. Samples are validated before packing, so that a load has nothing left to
 * correct. The season state, random streams and emblem source are shared, so tests clear or set
 * them first, and the fixture starts the memory manager anew for each.
 */
#include "standard/sys/SaveFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_month_finance.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sys/SaveRecordPacker.h"

namespace {

class SaveFilesTest : public ::testing::Test {
  protected:
    // The platform is reset before the memory manager starts, and the emblem source is cleared so
    // that a test sees only the one it sets.
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        SaveSetEmblemSource(nullptr);
    }
    void TearDown() override {
        SaveSetEmblemSource(nullptr);
        GetMemoryManager().Term();
    }
};

uint8_t gEmblem[4128];
const uint8_t* Emblem(uint32_t* size) {
    *size = 4128;
    return gEmblem;
}

// A record of the listed fields packed into a fresh stream; the bytes and the returned count.
uint32_t PackOne(const void* source, const SaveRecordDesc& desc, std::vector<uint8_t>& out) {
    out.assign(256, 0);
    SaveBitBegin(out.data());
    const uint32_t n = SavePackRecord(source, &desc);
    SaveBitEnd();
    return n;
}

TEST_F(SaveFilesTest, PackerAndFileTables) {
    // The system record: 385 bits of fields and 65,487 pad bytes.
    SaveBuffer system;
    ASSERT_TRUE(SaveBeginSystem(&system));
    EXPECT_EQ(system.capacity, 65536u);
    EXPECT_EQ(system.slot, 0);
    // A buffer can be begun again only after SaveBufferRelease.
    EXPECT_FALSE(SaveBeginSystem(&system));  // already holds data
    SystemSaveRecord rec{};
    SavePackSystem(&system, &rec);
    // 385 bits and 65,487 bytes make 524,281 bits, or 65,535 bytes and one bit. The length counts
    // whole bytes, so it is one less than the capacity.
    EXPECT_EQ(system.length, 65535u);
    SaveBufferRelease(&system);
    EXPECT_EQ(system.data, nullptr);

    // Sixteen headers in one stream.
    std::vector<MainSlotHeader> mains(16);
    std::vector<VersusSlotHeader> versus(16);
    SaveBuffer index;
    ASSERT_TRUE(SaveBeginMainIndex(&index));
    // An index belongs to no single slot, which -1 marks.
    EXPECT_EQ(index.slot, -1);
    SavePackMainIndex(&index, mains.data());
    // 98,290 bytes are 786,320 bits, 49,145 for each of the sixteen headers. That is one bit more
    // than 6,143 bytes, so headers follow each other without being aligned to bytes.
    EXPECT_EQ(index.length, 98290u);
    SaveBufferRelease(&index);
    ASSERT_TRUE(SaveBeginVersusIndex(&index));
    SavePackVersusIndex(&index, versus.data());
    // Here a header takes 49,138 bits, two more than 6,142 bytes: 16 x 49,138 / 8 = 98,276.
    EXPECT_EQ(index.length, 98276u);
    SaveBufferRelease(&index);

    // A flag and a 16-bit value straddle bytes 0 to 2.
    struct {
        uint8_t flag;
        uint8_t pad;
        uint16_t value;
    } fv{1, 0, 0xABCD};
    const SaveFieldDesc fvFields[] = {{kSaveU8, 0, 1, 1, nullptr}, {kSaveU16, 2, 1, 16, nullptr}};
    const SaveRecordDesc fvDesc{4, 3, 0, 2, fvFields};
    std::vector<uint8_t> bytes;
    EXPECT_EQ(PackOne(&fv, fvDesc, bytes), 2u);  // 17 bits: the partial third byte not counted
    // The stream fills each byte from its top bit. The flag takes bit 7 of byte 0, the top seven
    // bits of 0xABCD (0x55) follow to give 0xD5, byte 1 gets the next eight (0xE6), and the last
    // bit, a 1, lands at the top of byte 2.
    EXPECT_EQ(bytes[0], 0x80 | (0xABCD >> 9));
    EXPECT_EQ(bytes[1], (0xABCD >> 1) & 0xFF);
    EXPECT_EQ(bytes[2], 0x80);

    // A signed 9-bit -1 reads back -1; the same bits unsigned read 511.
    const int32_t minusOne = -1;
    const SaveFieldDesc s9[] = {{kSaveS32, 0, 1, 9, nullptr}};
    const SaveRecordDesc s9Desc{4, 4, 0, 1, s9};
    PackOne(&minusOne, s9Desc, bytes);
    // Nine one-bits fill byte 0 and the top bit of byte 1. The field's type, not the stream,
    // decides whether they are read back as -1 or 511.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x80);
    int32_t back = 0;
    SaveBitBegin(bytes.data());
    SaveUnpackRecord(&back, &s9Desc);
    SaveBitEnd();
    EXPECT_EQ(back, -1);
    const SaveFieldDesc u9[] = {{kSaveU32, 0, 1, 9, nullptr}};
    const SaveRecordDesc u9Desc{4, 4, 0, 1, u9};
    SaveBitBegin(bytes.data());
    SaveUnpackRecord(&back, &u9Desc);
    SaveBitEnd();
    EXPECT_EQ(back, 511);

    // Count 0 or width 0 add nothing; width 0 reads back as 0.
    const uint32_t word = 0xFFFFFFFF;
    const SaveFieldDesc nothing[] = {{kSaveU32, 0, 0, 32, nullptr}, {kSaveU32, 0, 1, 0, nullptr}};
    const SaveRecordDesc nothingDesc{4, 4, 0, 2, nothing};
    EXPECT_EQ(PackOne(&word, nothingDesc, bytes), 0u);
    EXPECT_EQ(bytes[0], 0);
    // Starts with a value other than 0 to show that the field of width 0 writes a 0, while the
    // field of count 0 has nothing to write.
    uint32_t read = 0x12345678;
    SaveBitBegin(bytes.data());
    SaveUnpackRecord(&read, &nothingDesc);
    SaveBitEnd();
    EXPECT_EQ(read, 0u);

    // A byte element with a 32-bit width reads only its own byte, never its neighbours.
    const uint8_t four[4] = {0x5A, 0xFF, 0xFF, 0xFF};
    const SaveFieldDesc oneByte[] = {{kSaveU8, 0, 1, 32, nullptr}};
    const SaveRecordDesc oneByteDesc{1, 1, 0, 1, oneByte};
    // The 32 bits come out with the highest first, so the one byte lands in byte 3 behind three
    // zeros.
    EXPECT_EQ(PackOne(four, oneByteDesc, bytes), 4u);
    EXPECT_EQ(bytes[3], 0x5A);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);

    // File sizes and names.
    EXPECT_EQ(SaveFileSize(1, true), 98304u);
    EXPECT_EQ(SaveFileSize(1, false), 65536u);
    EXPECT_EQ(SaveFileSize(8, true), 0u);
    EXPECT_EQ(SaveFileSize(8, false), 0u);
    // The larger sizes are whole numbers of reserved entries: 98,304 = 16 x 6,144, 1,024,000 = 50
    // x 20,480 and 3,276,800 = 50 x 65,536. Kinds outside the table give 0.
    const struct {
        int32_t kind;
        uint32_t size;
    } sizes[] = {{2, 98304},   {3, 98304}, {4, 1228800}, {5, 1024000},
                 {6, 3276800}, {7, 92160}, {0, 0},       {9, 0}};
    for (const auto& c : sizes) {
        EXPECT_EQ(SaveFileSize(c.kind, false), c.size) << c.kind;
    }
    EXPECT_STREQ(SaveFileName(0, 0), "MAINIDX.DAT");
    // A kind outside the table falls back to the same name as kind 0, while a slot past 15 gives
    // null.
    EXPECT_STREQ(SaveFileName(9, 0), "MAINIDX.DAT");
    EXPECT_STREQ(SaveFileName(4, 15), "MAIN15.DAT");
    EXPECT_STREQ(SaveFileName(7, 3), "VSTM03.DAT");
    EXPECT_EQ(SaveFileName(4, 16), nullptr);
    EXPECT_STREQ(SaveFileName(8, 0), "00000000.DAT");
    SaveBuffer slot;
    // A slot outside 0 to 15 is refused before the buffer gets any memory.
    EXPECT_FALSE(SaveBeginMainSlot(&slot, 16));
    EXPECT_FALSE(SaveBeginVersusSlot(&slot, -1));
    EXPECT_EQ(slot.data, nullptr);

    // Headers: state 1 before, 2 after a fill; the emblem is 4,128 bytes and 992 zeros.
    std::memset(gEmblem, 0xE7, sizeof gEmblem);
    SaveSetEmblemSource(&Emblem);
    sim_state_clear();
    EXPECT_EQ(SaveMainSlotState(mains.data(), 3), 1);
    // State 0 stands for a slot number outside the sixteen headers.
    EXPECT_EQ(SaveMainSlotState(mains.data(), 16), 0);
    EXPECT_EQ(SaveFillMainHeader(mains.data(), 3, &sim_state()), 1);
    EXPECT_EQ(SaveMainSlotState(mains.data(), 3), 2);
    int image = 0;
    int zeros = 0;
    // Matches are counted apart for the 4,128 image bytes and the 5,120 - 4,128 = 992 bytes behind
    // them, so one wrong byte in either part lowers its own count.
    for (int i = 0; i < 5120; ++i) {
        (i < 4128 ? image : zeros) += mains[3].emblem[i] == (i < 4128 ? 0xE7 : 0) ? 1 : 0;
    }
    EXPECT_EQ(image, 4128);
    EXPECT_EQ(zeros, 992);

    // The marker: one word of 1, its capacity written.
    SaveBuffer marker;
    ASSERT_TRUE(SaveBeginMarker(&marker));
    SavePackMarker(&marker);
    EXPECT_EQ(marker.length, 4u);
    // The 1 is in the first byte, low byte first, unlike a 32-bit field of the bit stream, whose
    // low byte comes last.
    EXPECT_EQ(marker.data[0], 1);
    SaveBufferRelease(&marker);

    // An empty buffer packs and unpacks nothing.
    SaveBuffer empty;
    SavePackSystem(&empty, &rec);
    EXPECT_EQ(empty.length, 0u);
    // Set to 1 so that a refused unpack that still cleared the record would be seen.
    rec.flag = 1;
    EXPECT_FALSE(SaveUnpackSystem(&rec, &empty));
    EXPECT_EQ(rec.flag, 1);
}

// Repeatable filler: the same seed gives the same bytes in each run. The byte comes from bits 16
// to 23 because the lowest bits of such a generator repeat after a few steps.
void FillBytes(void* p, size_t n, uint32_t seed) {
    auto* b = static_cast<uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = static_cast<uint8_t>(seed >> 16);
    }
}

// Starts from the defaults, with a member that is thrown away, and then sets fields that vary with
// n, so entries stored in the wrong order do not match. Up to n = 49 the height is 209, which
// still fits its byte.
void SampleEditRecord(EditPlayerRecord& r, int n) {
    SquadMember member{};
    sim_edit_player_defaults(member, r);
    r.player_id = 0xfff0 - n;
    r.age = static_cast<uint8_t>(18 + n % 20);
    r.height_cm = static_cast<uint8_t>(160 + n);
    r.domestic_flag = static_cast<uint8_t>(n & 1);
    r.extension.home_byte = static_cast<uint8_t>(n % 3);
    r.name[0] = static_cast<uint16_t>(0x3042 + n);
}

// What a damaged or empty sample looks like after its own validation: the round trip must give
// exactly the sample back.
TEST_F(SaveFilesTest, RoundTripsAtEachWrittenSize) {
    // System record.
    {
        SystemSaveRecord rec{};
        rec.flag = 1;
        rec.text[0] = 0x30A2;
        // A negative value and the largest positive one show that sign and full width are kept.
        rec.values[0] = -7;
        rec.values[3] = 0x7FFFFFFF;
        SaveBuffer b;
        ASSERT_TRUE(SaveBeginSystem(&b));
        SavePackSystem(&b, &rec);
        EXPECT_EQ(b.length, 65535u);
        SystemSaveRecord back{};
        ASSERT_TRUE(SaveUnpackSystem(&back, &b));
        EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);
        SaveBufferRelease(&b);
    }
    // Main slot and its index.
    {
        sim_state_clear();
        // Moves the seven random streams off their starting points, so a load that merely
        // restarted them would be noticed.
        for (int k = 0; k < 40; ++k) {
            RandomStreams::Next(k % 7);
        }
        SeasonState& s = sim_state();
        s.date.year_index = 3;
        s.date.month = 7;
        s.date.week = 2;
        s.date.half = 1;
        s.date.step = 61;
        s.date.match_day_condition = 2;
        s.own.club_name[0] = 0x30C6;
        s.own.club_name[1] = 0x30B9;
        s.own.funds = -123456;
        s.options[4] = 9;
        // Filler reaches every byte of these arrays, and sim_state_validate below then puts the
        // state into the form a load leaves.
        FillBytes(s.edit_face, sizeof s.edit_face, 5);
        FillBytes(s.calendar, sizeof s.calendar, 6);
        sim_state_validate(s);
        std::vector<MainSlotHeader> headers(16);
        SaveBuffer b;
        ASSERT_TRUE(SaveBeginMainSlot(&b, 4));
        EXPECT_EQ(SavePackMainSlot(&b, headers.data(), &s), 1);
        EXPECT_EQ(b.length, 1213086u);
        EXPECT_EQ(headers[4].summary, -123456);
        // Copied after the packing, because filling the slot also sets the format word in the
        // state itself.
        std::vector<uint8_t> saved(sizeof(SeasonState));
        std::memcpy(saved.data(), &s, saved.size());
        std::vector<uint32_t> after;
        // These draws move the streams on after the save. The load must set them back, so that the
        // same eight numbers come again.
        for (int k = 0; k < 8; ++k) {
            after.push_back(RandomStreams::Next(k % 7));
        }
        sim_state_clear();
        ASSERT_TRUE(SaveUnpackMainSlot(&sim_state(), &b));
        EXPECT_EQ(std::memcmp(saved.data(), &sim_state(), saved.size()), 0);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(RandomStreams::Next(k % 7), after[k]) << k;
        }
        SaveBufferRelease(&b);

        SaveBuffer idx;
        ASSERT_TRUE(SaveBeginMainIndex(&idx));
        SavePackMainIndex(&idx, headers.data());
        EXPECT_EQ(idx.length, 98290u);
        std::vector<MainSlotHeader> back(16);
        ASSERT_TRUE(SaveUnpackMainIndex(back.data(), &idx));
        EXPECT_EQ(std::memcmp(back.data(), headers.data(), 16 * sizeof(MainSlotHeader)), 0);
        // The header that was filled reads as used from the unpacked index too.
        EXPECT_EQ(SaveMainSlotState(back.data(), 4), 2);
        SaveBufferRelease(&idx);
    }
    // Edit players and versus players: 50 entries in one stream each.
    for (const int32_t kind : {kSaveKindEditPlayers, kSaveKindVersusPlayers}) {
        // An entry holds the member at 0, the edit record at 440 and 17,408 bytes from 704, which
        // ends at 18,112. A versus entry adds 46,080 bytes after that, 64,192 in all.
        const uint32_t stride = kind == kSaveKindEditPlayers ? 18112u : 64192u;
        std::vector<uint8_t> entries(50 * stride);
        for (int n = 0; n < 50; ++n) {
            uint8_t* e = entries.data() + n * stride;
            auto& member = *reinterpret_cast<SquadMember*>(e);
            auto& rec = *reinterpret_cast<EditPlayerRecord*>(e + 440);
            SampleEditRecord(rec, n);
            sim_edit_player_defaults(member, rec);
            // The defaults call takes the record as well as the member, so the sample's own values
            // are put into the record again after it.
            SampleEditRecord(rec, n);
            FillBytes(e + 704, 17408, n);
            if (kind == kSaveKindVersusPlayers) {
                FillBytes(e + 18112, 46080, 100 + n);
            }
        }
        SaveBuffer b;
        ASSERT_TRUE(SaveBegin(&b, kind, -1));
        if (kind == kSaveKindEditPlayers) {
            SavePackEditPlayers(&b, entries.data());
            // 50 entries of 162,395 bits make 8,119,750 bits, or 1,014,968.75 bytes; the length
            // leaves out the part byte.
            EXPECT_EQ(b.length, 1014968u);
        } else {
            SavePackVersusPlayers(&b, entries.data());
            // 50 entries of 522,843 bits end in a part byte as well: 3,267,768.75 bytes.
            EXPECT_EQ(b.length, 3267768u);
        }
        // Filled with 0xCC and not with zeros, so bytes the unpacking leaves out show up in the
        // comparison.
        std::vector<uint8_t> back(entries.size(), 0xCC);
        ASSERT_TRUE(kind == kSaveKindEditPlayers ? SaveUnpackEditPlayers(back.data(), &b)
                                                 : SaveUnpackVersusPlayers(back.data(), &b));
        for (int n = 0; n < 50; ++n) {
            const uint8_t* want = entries.data() + n * stride;
            const uint8_t* got = back.data() + n * stride;
            // Bytes 700 to 703, between the edit record and the filler, are left out of the
            // comparison.
            EXPECT_EQ(std::memcmp(want, got, 700), 0) << kind << " entry " << n;
            EXPECT_EQ(std::memcmp(want + 704, got + 704, stride - 704), 0) << kind << " " << n;
        }
        SaveBufferRelease(&b);
    }
    // A versus team and its index.
    {
        std::vector<uint8_t> raw(sizeof(VersusSideImage));
        // A view of the bytes in `raw`, so everything set through it can be compared as plain
        // bytes at the end.
        auto& image = *reinterpret_cast<VersusSideImage*>(raw.data());
        image.club_name[0] = 0x30AF;
        image.club_record.club_id = 17;
        image.club_record.kit1_colours[0] = 4;
        image.club_record.kit2_colours[0] = 9;
        image.funds = 5000;
        image.month = 3;
        image.foreign_test = -2;
        SampleEditRecord(image.edit_player, 1);
        SampleEditRecord(image.edit_player_2, 2);
        FillBytes(image.edit_face, sizeof image.edit_face, 77);
        // Must come before the packing: `back` is compared with all of `raw`, so the sample has to
        // be in its validated form already.
        sim_versus_image_validate(image);
        std::vector<VersusSlotHeader> headers(16);
        SaveBuffer b;
        ASSERT_TRUE(SaveBeginVersusSlot(&b, 15));
        EXPECT_EQ(SavePackVersusSlot(&b, headers.data(), &image), 1);
        EXPECT_EQ(b.length, 91578u);
        EXPECT_EQ(headers[15].funds, 5000);
        std::vector<uint8_t> back(sizeof(VersusSideImage));
        ASSERT_TRUE(SaveUnpackVersusSlot(reinterpret_cast<VersusSideImage*>(back.data()), &b));
        EXPECT_EQ(back, raw);
        SaveBufferRelease(&b);

        image.club_record.club_id = 238;  // not a club of the league
        ASSERT_TRUE(SaveBeginVersusSlot(&b, 14));
        // The pack reports 3 for such a club and leaves the header unused, so the slot does not
        // look filled in the index.
        EXPECT_EQ(SavePackVersusSlot(&b, headers.data(), &image), 3);
        EXPECT_EQ(headers[14].used, 0);
        SaveBufferRelease(&b);

        SaveBuffer idx;
        ASSERT_TRUE(SaveBeginVersusIndex(&idx));
        SavePackVersusIndex(&idx, headers.data());
        EXPECT_EQ(idx.length, 98276u);
        std::vector<VersusSlotHeader> hb(16);
        ASSERT_TRUE(SaveUnpackVersusIndex(hb.data(), &idx));
        EXPECT_EQ(std::memcmp(hb.data(), headers.data(), 16 * sizeof(VersusSlotHeader)), 0);
        SaveBufferRelease(&idx);
    }
}

// A slot of another format word is damaged data: nothing of it reaches the destination.
TEST_F(SaveFilesTest, ASlotWithAnotherFormatWordIsNotUnpacked) {
    // The season state and the buffer are prepared as for a normal save; only the format word is
    // then made wrong, so that it alone can cause the refusal.
    sim_state_clear();
    std::vector<MainSlotHeader> headers(16);
    SaveBuffer b;
    ASSERT_TRUE(SaveBeginMainSlot(&b, 0));
    sim_state().own.funds = 777;
    SavePackMainSlot(&b, headers.data(), &sim_state());
    // Repack with the format word changed after the fill set it.
    sim_state().spare_word = 240;
    // Clears the first stream, so none of its bits stay behind the second one.
    std::memset(b.data, 0, b.capacity);
    SaveBitBegin(b.data);
    // Packs through the field table directly, since SavePackMainSlot would set the format word
    // again.
    SavePackRecord(&sim_state(), SaveSeasonDesc());
    SaveBitEnd();
    // Differs from the packed 777, so a load that wrote the state before checking the format would
    // be seen.
    sim_state().own.funds = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveUnpackMainSlot(&sim_state(), &b));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("format word 240"), std::string::npos);
    EXPECT_EQ(sim_state().own.funds, 1);
    SaveBufferRelease(&b);
}

// The member images travel at their places (393592, 394032), the schedule item states at
// 83608 (65 x 12 bytes) and the words no place is given for in the section after the state's
// fields; a slot of format 241, which kept the states where the images now lie and those words
// where the states now lie, loads with both moved and a line that says so.
TEST_F(SaveFilesTest, MemberImagesScheduleStatesAndExtraWordsRoundTripAndOlderSlotsMoveThem) {
    sim_state_clear();
    SeasonState& s = sim_state();
    s.edit_member.player_id = 0xffff;
    s.edit_member.age = 30;
    s.edit_member.params[3] = 66;
    s.edit_member.flags = 0x800;
    s.edit_member_2.player_id = 55535;
    s.edit_member_2.salary = 4321;
    // Items 12 and 64 are checked; 64 is the last of the 65.
    sim_schedule_item_state(12) = {1, 0, 1, 0, 101, 4, {}};
    sim_schedule_item_state(64).stock = 9;
    // The sold player and the last joined player are kept in the extra section, outside the
    // state's own fields.
    sim_sold_player_note(102, 5);
    sim_year_record().last_joined = 103;
    sim_state_validate(s);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&s);
    int32_t word = 0;
    // Item 12 starts 12 x 12 = 144 bytes into the states, and its player id follows four single
    // bytes. These fixed places are part of the save format, so moving a field breaks existing
    // slots.
    std::memcpy(&word, bytes + 83608 + 12 * 12 + 4, 4);
    EXPECT_EQ(word, 101);
    std::memcpy(&word, bytes + 393592, 4);
    EXPECT_EQ(word, 0xffff);
    std::memcpy(&word, bytes + 394032, 4);
    EXPECT_EQ(word, 55535);
    // A copy, not a reference, since the live section is cleared before the comparison.
    const SeasonStateExtra extra = sim_state_extra();
    std::vector<MainSlotHeader> headers(16);
    SaveBuffer b;
    ASSERT_TRUE(SaveBeginMainSlot(&b, 1));
    ASSERT_EQ(SavePackMainSlot(&b, headers.data(), &s), 1);
    // The same length as the other main slot test expects: it comes from the field tables and not
    // from the contents.
    EXPECT_EQ(b.length, 1213086u);
    // `bytes` points into the live state, so the image has to be copied before the clear below.
    const std::vector<uint8_t> image(bytes, bytes + sizeof(SeasonState));

    sim_state_clear();
    ASSERT_TRUE(SaveUnpackMainSlot(&sim_state(), &b));
    EXPECT_EQ(std::memcmp(&sim_state(), image.data(), image.size()), 0);
    EXPECT_EQ(std::memcmp(&sim_state_extra(), &extra, sizeof extra), 0);
    EXPECT_EQ(sim_sold_players()[0].player_id, 102);
    EXPECT_EQ(sim_year_record().last_joined, 103);
    // Into another image, the section goes where it is asked to, the live one stays.
    auto other = std::make_unique<SeasonState>();
    SeasonStateExtra otherExtra{};
    // Set to a value other than the saved 103, to show that a load with its own extra section
    // leaves the live one alone.
    sim_year_record().last_joined = 104;
    ASSERT_TRUE(SaveUnpackMainSlot(other.get(), &b, &otherExtra));
    EXPECT_EQ(std::memcmp(&otherExtra, &extra, sizeof extra), 0);
    EXPECT_EQ(std::memcmp(other.get(), image.data(), image.size()), 0);
    EXPECT_EQ(sim_year_record().last_joined, 104);
    SaveBufferRelease(&b);

    // The older slot: the states at the images' place, the words at the states' place.
    sim_state_clear();
    SeasonState& old = sim_state();
    // 780 bytes are more than the 394032 - 393592 = 440 of the first member image, so the copy
    // runs on into edit_member_2. The two images together cover the old place of the states.
    std::memcpy(&old.edit_member, image.data() + 83608, 780);
    std::memcpy(old.own.schedule_items, extra.words, sizeof extra.words);
    old.spare_word = 241;
    ASSERT_TRUE(SaveBeginMainSlot(&b, 1));
    // Packed by hand for the same reason as a foreign format: the normal path would write the
    // current format word over 241.
    SaveBitBegin(b.data);
    SavePackRecord(&old, SaveSeasonDesc());
    SaveBitEnd();
    sim_state_clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(SaveUnpackMainSlot(&sim_state(), &b));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("format word 241"), std::string::npos);
    EXPECT_EQ(std::memcmp(&sim_state_extra(), &extra, sizeof extra), 0);
    EXPECT_EQ(std::memcmp(sim_state().own.schedule_items, image.data() + 83608, 780), 0);
    // Format 241 had no member images, so both come out empty instead of holding the schedule
    // states that lay there.
    EXPECT_EQ(sim_state().edit_member.player_id, 0);
    EXPECT_EQ(sim_state().edit_member_2.player_id, 0);
    // The loaded state carries the current format word, 242, so the next save writes the new
    // layout.
    EXPECT_EQ(sim_state().spare_word, 242u);
    SaveBufferRelease(&b);
}

// Every table fits its reserved size, and the type-8 link word is 32 bits, never a pointer.
TEST_F(SaveFilesTest, TablesFitTheirReservedSizes) {
    // Reserved sizes are bytes for one entry, as used in the file sizes. A field added to a table
    // may use up its padding but must not pass this limit.
    const struct {
        const SaveRecordDesc* desc;
        uint32_t reserved;
    } tables[] = {{SaveSystemDesc(), 65536},      {SaveMainHeaderDesc(), 6144},
                  {SaveVersusHeaderDesc(), 6144}, {SaveSeasonDesc(), 1228800},
                  {SaveEditEntryDesc(), 20480},   {SaveVersusPlayerDesc(), 65536},
                  {SaveVersusTeamDesc(), 92160}};
    for (const auto& t : tables) {
        EXPECT_EQ(SaveRecordSize(t.desc), t.reserved);
        EXPECT_LE(SaveRecordStreamBits(t.desc), 8ull * t.reserved);
    }
}

// The keys are settings: 32 hexadecimal digits replace the built value; anything else keeps it,
// and the message names the setting, never its value.
TEST_F(SaveFilesTest, KeysAreSettingsNeverLogged) {
    const uint8_t built[16] = {0x4B, 0x91, 0x2E, 0xD7, 0x30, 0x6C, 0xA5, 0x18,
                               0xF2, 0x5D, 0x87, 0x0B, 0xC4, 0x63, 0x9A, 0xE1};
    // Asked before any option is set, and once more after. The second answer differs, so the
    // setting is looked up again and the first result is not kept for good.
    EXPECT_EQ(std::memcmp(SaveGameKey(), built, 16), 0);
    host::HostOptions options;
    // Two hexadecimal digits make a byte, so 32 digits fill the 16 bytes. The second setting is
    // not hexadecimal, so its key must fall back to the built one and cause a message.
    options.settings = {"standard.save_key=00112233445566778899aabbccddeeff",
                        "standard.install_key=secret-not-hex"};
    host::setOptions(options);
    const uint8_t set[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                             0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(std::memcmp(SaveGameKey(), set, 16), 0);
    // The capture encloses just this call, so the text searched below comes from the refused
    // setting.
    testing::internal::CaptureStderr();
    const uint8_t* install = SaveInstallKey();
    const std::string log = testing::internal::GetCapturedStderr();
    // Put back before the checks, so no setting reaches a later test even when one of them fails.
    host::setOptions(host::HostOptions{});
    EXPECT_NE(log.find("standard.install_key"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);
    const uint8_t installBuilt[16] = {0x27, 0xB8, 0x54, 0x0F, 0xE9, 0x72, 0x1D, 0xC6,
                                      0x8A, 0x33, 0x5E, 0xF4, 0x09, 0xA7, 0x6B, 0xD2};
    EXPECT_EQ(std::memcmp(install, installBuilt, 16), 0);
}

// A season saved in month 6 and loaded into a fresh state: the annual report's totals cover all
// twelve months, and the match runs and supporter counters come back with the save.
TEST_F(SaveFilesTest, SeasonTotalsAndClubCountersSurviveALoad) {
    sim_state_clear();
    // A month whose figures differ by month: income is 1000 + m + 7 and expenses are -300 - 2m.
    // Groups and categories hold the same amounts at different places, so a mixed-up index gives a
    // wrong sum.
    const auto month = [](int m) {
        MonthFinanceBlock b{};
        b.detail.categories[0] = 1000 + m;  // income
        b.detail.categories[8] = 7;
        b.detail.categories[9] = -300;  // expenses
        b.detail.categories[21] = -2 * m;
        b.detail.groups[0] = 1000 + m;
        b.detail.groups[4] = 7;
        b.detail.groups[5] = -300;
        b.detail.groups[7] = -2 * m;
        b.income = 1007 + m;
        b.expenses = -300 - 2 * m;
        return b;
    };
    // The date is set before each month is added, because the totals depend on it: month 0 starts
    // them again.
    const auto play = [&](int from, int to) {
        for (int m = from; m < to; ++m) {
            sim_state().date.month = static_cast<uint8_t>(m);
            sim_season_totals_add(month(m));
        }
    };
    play(0, 6);
    uint8_t* runs = sim_own_match_run_counters();
    for (int k = 0; k < 40; ++k) {
        // Forty different values, at most 3 x 39 + 1 = 118, so swapped counters are noticed and
        // each fits its byte.
        runs[k] = static_cast<uint8_t>(3 * k + 1);
    }
    sim_supporters_add(-25);
    SupporterChangeRecord lost{};
    lost.change = -4;
    const MatchIncomeRecord income{};
    // Two matches in a row that lose supporters, which makes the loss run 2.
    sim_match_income_record(40, lost, income);
    sim_match_income_record(42, lost, income);
    ASSERT_EQ(sim_supporter_loss_run(), 2);
    // The record sits at state offset 100460: the eight group totals first.
    int32_t group0 = 0;
    std::memcpy(&group0, reinterpret_cast<const uint8_t*>(&sim_state()) + 100460, 4);
    // Months 0 to 5 give 6 x 1000 and 0 + 1 + 2 + 3 + 4 + 5 = 15.
    EXPECT_EQ(group0, 6 * 1000 + 15);
    sim_state_validate(sim_state());

    std::vector<MainSlotHeader> headers(16);
    SaveBuffer b;
    ASSERT_TRUE(SaveBeginMainSlot(&b, 2));
    ASSERT_EQ(SavePackMainSlot(&b, headers.data(), &sim_state()), 1);
    sim_state_clear();
    // The totals must be empty here; otherwise the sums below could come from memory and not from
    // the save.
    ASSERT_EQ(sim_season_totals().income, 0);
    ASSERT_TRUE(SaveUnpackMainSlot(&sim_state(), &b));
    SaveBufferRelease(&b);

    // The second half of the year is added to what the load brought back.
    play(6, 12);
    const SeasonTotals& t = sim_season_totals();
    // Months 0..11: 12 x 1007 + 66 income, 12 x -300 - 132 expenses.
    EXPECT_EQ(t.income, 12 * 1007 + 66);
    // -3,600 from the fixed part and -2 x 66 = -132 from the part that grows with the month.
    EXPECT_EQ(t.expenses, -12 * 300 - 132);
    EXPECT_EQ(t.detail.categories[0], 12 * 1000 + 66);
    EXPECT_EQ(t.detail.categories[8], 84);
    EXPECT_EQ(t.detail.categories[9], -3600);
    EXPECT_EQ(t.detail.categories[21], -132);
    EXPECT_EQ(t.detail.groups[0], 12 * 1000 + 66);
    EXPECT_EQ(t.detail.groups[7], -132);
    for (int k = 0; k < 40; ++k) {
        EXPECT_EQ(sim_own_match_run_counters()[k], 3 * k + 1) << k;
    }
    EXPECT_EQ(sim_supporters_last_change(), -25);
    EXPECT_EQ(sim_supporter_loss_run(), 2);

    // A new season's first month starts the totals again.
    play(0, 1);
    // Month 0 alone: 1000 + 0 + 7, with nothing left of the year before.
    EXPECT_EQ(sim_season_totals().income, 1007);
    EXPECT_EQ(sim_season_totals().detail.categories[21], 0);
}

}  // namespace
