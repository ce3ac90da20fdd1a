/*
 * Checks how master data is loaded, validated and looked up. The tests pack a generated world into
 * a container, compress it, load it into an archive slot and compare the lookups with addresses
 * worked out by hand from the layout. A container must pass its check before it can become the
 * current archive, and releasing it makes the readers fall back to another copy or to zeros. The
 * current archive and the slots are global state, so tests clear or release what they set before
 * their local buffers disappear.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

int32_t word(const uint8_t* p) {
    int32_t v;
    // Copied byte by byte because a table address need not suit a 32-bit read.
    std::memcpy(&v, p, 4);
    return v;
}

// Table n of a container as the format lays it out, found without the reader.
const uint8_t* entryStart(const uint8_t* container, int entry) {
    // The container starts with a 16-byte head whose first word is the entry count. One 4-byte
    // offset per entry follows, and then the data they are relative to. With 111 entries the data
    // starts at 16 + 4 * 111 = 460.
    const uint32_t count = static_cast<uint32_t>(word(container));
    const uint32_t data = 16 + 4 * count;
    return container + data + static_cast<uint32_t>(word(container + 16 + 4 * entry));
}

TEST(SimMaster, TableLookupsClampAndFollowTheEntryMap) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk) << sim_archive_last_error();
    ASSERT_TRUE(sim_master_archive_ready());
    const uint8_t* block = static_cast<const uint8_t*>(loaded.block.data());
    const struct {
        // Table numbers and entry numbers differ, for instance table 1 is entry 17. Out-of-range
        // tables are cut to the ends: -1 answers like table 0 and 500 like table 111.
        int table, entry;
    } cases[] = {{-1, 21}, {0, 21},    {1, 17},    {8, 8},   {64, 59}, {65, 55},
                 {68, 66}, {111, 110}, {500, 110}, {21, 19}, {11, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(sim_master_entry_of_table(c.table), c.entry) << c.table;
        EXPECT_EQ(sim_master_table(c.table), entryStart(block, c.entry)) << c.table;
    }
    // The builder's own map agrees: table 1 holds the player rows.
    EXPECT_EQ(sim_master_count(1), 14320);
    EXPECT_EQ(sim_master_count(0), 238);
}

TEST(SimMaster, PlayerAndClubRecordsClampAndRouteLiveCopies) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk) << sim_archive_last_error();
    const uint8_t* players = sim_master_table(1);
    const struct {
        // Ids past the last row give row 14319 and negative ones row 0. The ids 0xfffc and 55531
        // lie just below the special ids tested next and must still count as ordinary. A row
        // starts after the 4-byte count, at 60 bytes per row.
        int id, row;
    } rows[] = {{14320, 14319}, {-5, 0}, {1, 1}, {0xfffc, 14319}, {55531, 14319}};
    for (const auto& c : rows) {
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(sim_player_master(c.id)),
                  players + 4 + 60 * c.row)
            << c.id;
    }
    SeasonState& s = sim_state();
    const uint8_t* own = reinterpret_cast<const uint8_t*>(&s.own.edit_player);
    // These ids lead to the editable players in the live state instead of the table. The aliases
    // 0xffff and 55532 share the first edit record, and 55535 has the second.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sim_player_master(0xffff)), own);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sim_player_master(55532)), own);
    EXPECT_EQ(sim_player_master(55535),
              reinterpret_cast<const PlayerMaster*>(&s.own.edit_player_2));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sim_player_master(0xfffd)), own);  // no block

    const PlayerMaster* p = sim_player_master(1);
    EXPECT_EQ(p->player_id, 1);
    const PlayerExtension* ext = sim_player_extension(p);
    EXPECT_NE(reinterpret_cast<const uint8_t*>(ext), sim_zero_row());
    EXPECT_GT(ext->base_params[0], 0);
    // An edit record reads the extension at its +60, whatever its offset word holds; a row
    // without an extension reads the zero extension.
    s.own.edit_player.extension_offset = 12345;
    EXPECT_EQ(sim_player_extension(sim_player_master(0xffff)), &s.own.edit_player.extension);
    EXPECT_EQ(sim_player_extension(sim_player_master(55535)), &s.own.edit_player_2.extension);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sim_player_extension(sim_player_master(0))),
              sim_zero_row());

    // The live record claims club 5, so id 5 now leads to it as well as the alias 226. Other ids,
    // such as club 1 below, still read the master table.
    s.own.club_record.club_id = 5;
    EXPECT_EQ(sim_club_record(226), &s.own.club_record);
    EXPECT_EQ(sim_club_record(5), &s.own.club_record);
    EXPECT_EQ(sim_club_record(231), &s.own.club_record);  // no versus block
    EXPECT_EQ(sim_club_extra_record(231), s.own.club_data);
    // Ids outside 0..237 are clamped, not read past the tables.
    const uint8_t* clubs = sim_master_table(0);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sim_club_record(-3)), clubs + 4);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(sim_club_record(9999)), clubs + 4 + 96 * 237);
    // Id 238 is one past the end and gets the last row, 237, at 320 bytes per row.
    EXPECT_EQ(sim_club_extra_record(238), sim_master_table(41) + 4 + 320 * 237);
    EXPECT_EQ(sim_club_record(1)->club_id, 1);
    EXPECT_EQ(sim_club_record(1)->country_id, 1);
}

TEST(SimMaster, FamiliesSchedulesAndCountedRows) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk) << sim_archive_last_error();
    // The builder marks byte 0 of row 0 with its table number.
    EXPECT_EQ(sim_growth_curve(0, 7)[0], 104);
    EXPECT_EQ(sim_growth_curve(-2, 1)[0], 105);
    EXPECT_EQ(sim_age_curve_b(0, 2)[0], 100);
    // Curve index 9 is cut to row 7, which lies 4 + 46 * 7 = 326 bytes into the table.
    EXPECT_EQ(sim_age_curve_a(9, 0), sim_master_table(95) + 4 + 46 * 7);

    EXPECT_EQ(sim_schedule_table(6, 1), 52);
    EXPECT_EQ(sim_schedule_table(4, 1), 43);
    EXPECT_EQ(sim_schedule_table(25, 0), 52);  // 25 clamps to 20
    EXPECT_EQ(sim_schedule_pair(6, 1, 3), sim_master_table(52) + 4 + 2 * 3);
    // A double round of an unlisted size reads the single table of twenty: kept in its rows.
    EXPECT_EQ(sim_schedule_pair(19, 1, 300), sim_master_table(52) + 4 + 2 * 189);
    // A double round of twenty has 20 * 19 = 380 pairs, which makes 379 the last one. Its two
    // bytes must differ, as nobody plays himself.
    const uint8_t* pair = sim_schedule_pair(20, 1, 379);
    EXPECT_EQ(pair, sim_master_table(53) + 4 + 2 * 379);
    EXPECT_NE(pair[0], pair[1]);

    // The limits differ from table to table: countries end at 125 and towns at 1350, and a
    // negative event type reads type 0.
    EXPECT_EQ(sim_country_master(500), sim_country_master(125));
    EXPECT_EQ(sim_event_type_master(613)->type_id, 613);
    EXPECT_EQ(sim_event_type_master(-1)->type_id, 0);
    EXPECT_EQ(sim_town_master(5000), sim_town_master(1350));
    EXPECT_EQ(sim_exp_grade_value(3), 3000);
    // Index 200 reads as 99, giving 99 * 655 = 64845.
    EXPECT_EQ(sim_param_table63(200), 99 * 655);
    EXPECT_EQ(word(sim_club_start_record(226)), 226);
    // Club 77 gets the first row of the table.
    EXPECT_EQ(sim_club_start_record(77), sim_master_table(17) + 4);

    // Ids over the master data.
    EXPECT_TRUE(sim_player_is_domestic(1, 1));
    EXPECT_EQ(sim_club_country_group(1), 1);
    EXPECT_TRUE(sim_is_default_division_town(sim_club_record(1)->town_id));
    EXPECT_EQ(sim_town_distance_class(1, 1), 0);
    EXPECT_EQ(sim_town_distance_class(1, 1000), 2);  // town 1000 is not on the map
}

TEST(SimMaster, CopiesSwitchAndReleasedCopiesAreNotRead) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk) << sim_archive_last_error();
    const void* resident = loaded.block.data();
    EXPECT_EQ(sim_current_master_archive(), resident);
    // Null does not unset the current archive; it selects the resident copy again.
    sim_set_master_archive(nullptr);
    EXPECT_EQ(sim_current_master_archive(), resident);

    ArchiveBlock mission;
    const std::vector<uint8_t>& gz = DefaultArchive();
    ASSERT_EQ(sim_archive_load(kSimMissionSlot, mission.data(), kSimArchiveCapacity, gz.data(),
                               static_cast<uint32_t>(gz.size())),
              kSimArchiveOk);
    // Loading the mission slot makes that copy current at once, and slot 1 follows whichever copy
    // is current.
    EXPECT_EQ(sim_current_master_archive(), mission.data());
    EXPECT_EQ(sim_archive_slot(1), mission.data());
    sim_archive_release(kSimMissionSlot);
    EXPECT_EQ(sim_current_master_archive(), resident);
    EXPECT_EQ(sim_archive_slot(5), nullptr);

    // A block that was never checked is refused; the current copy stays.
    std::vector<uint32_t> unchecked(1024, 0);
    sim_set_master_archive(unchecked.data());
    EXPECT_EQ(sim_current_master_archive(), resident);
    EXPECT_NE(std::string(sim_archive_last_error()).find("checked"), std::string::npos);

    // Releasing the resident copy leaves no dangling current archive: readers get zeros.
    sim_archive_release(kSimResidentSlot);
    EXPECT_FALSE(sim_master_archive_ready());
    EXPECT_EQ(sim_archive_slot(1), nullptr);
    EXPECT_EQ(sim_master_count(1), 0);
    EXPECT_EQ(sim_player_master(5)->player_id, 0);
    // Even a pair deep inside a schedule reads as zero, so readers get a valid address when no
    // archive is present.
    EXPECT_EQ(sim_schedule_pair(20, 0, 3)[0], 0);
}

TEST(SimMaster, StateResetKeepsTheResidentCopyCurrent) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk);
    ArchiveBlock mission;
    const std::vector<uint8_t>& gz = DefaultArchive();
    ASSERT_EQ(sim_archive_load(kSimMissionSlot, mission.data(), kSimArchiveCapacity, gz.data(),
                               static_cast<uint32_t>(gz.size())),
              kSimArchiveOk);
    // A reset drops the mission copy but keeps the resident one, so master data need not be loaded
    // again afterwards.
    sim_state_reset();
    EXPECT_EQ(sim_archive_slot(5), nullptr);
    EXPECT_EQ(sim_current_master_archive(), loaded.block.data());
}

// Mutations of a good container; each must be refused with a reason.
TEST(SimMaster, CorruptOrTruncatedArchivesAreRefused) {
    // The uncompressed container, so single fields can be damaged without breaking a gzip stream
    // first.
    const std::vector<uint8_t> good =
        simtables::packContainer(simtables::buildTables(simtables::defaultWorld()));
    auto set32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    const uint32_t data = 16 + 4 * 111;
    // Finds the count word of a table through the offset list, which lets the second half of the
    // test forge row counts.
    auto tableAt = [&](const std::vector<uint8_t>& b, int table) {
        uint32_t off;
        std::memcpy(&off, &b[16 + 4 * simtables::entryOfTable(table)], 4);
        return data + off;
    };
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture anything; that is why they copy
        // their own words instead of using set32.
        void (*mutate)(std::vector<uint8_t>&);
        const char* reason;
    } cases[] = {
        {"zeroed copy", [](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0); },
         "entries"},
        {"head only", [](std::vector<uint8_t>& b) { b.resize(8); }, "head"},
        {"110 entries",
         [](std::vector<uint8_t>& b) {
             uint32_t v = 110;
             std::memcpy(&b[0], &v, 4);
         },
         "entries"},
        {"huge entry count",
         [](std::vector<uint8_t>& b) {
             // Four times this count is exactly 2^32, which wraps to 0 in 32 bits. A check that
             // multiplied first would see a tiny offset list and accept it.
             uint32_t v = 0x40000000;
             std::memcpy(&b[0], &v, 4);
         },
         "entries"},
        {"separate offsets", [](std::vector<uint8_t>& b) { b[12] = 0; }, "inline"},
        {"data area too long",
         [](std::vector<uint8_t>& b) {
             // Added to the 460 bytes before the data this wraps round to 444 in 32 bits, which
             // would look like it fits.
             uint32_t v = 0xfffffff0;
             std::memcpy(&b[4], &v, 4);
         },
         "data area"},
        {"truncated block", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "data area"},
        {"offset outside",
         [](std::vector<uint8_t>& b) {
             // Entry 30 now points far beyond the data area while the rest of the container stays
             // intact.
             uint32_t v = 0x7fffffff;
             std::memcpy(&b[16 + 4 * 30], &v, 4);
         },
         "outside"},
    };
    for (const auto& c : cases) {
        // Each mutation starts from a fresh copy, so one damage cannot hide another.
        std::vector<uint8_t> bad = good;
        c.mutate(bad);
        char message[160] = "";
        EXPECT_EQ(sim_archive_check(bad.data(), static_cast<uint32_t>(bad.size()), message,
                                    sizeof message),
                  kSimArchiveBadContainer)
            << c.name;
        EXPECT_NE(std::string(message).find(c.reason), std::string::npos)
            << c.name << ": " << message;
    }
    // Tables whose count word lies: empty, or more rows than the entry holds.
    const struct {
        int table;
        uint32_t rows;
        const char* reason;
    } counts[] = {{22, 0, "empty"},
                  {4, 0xffffffff, "empty"},
                  {4, 100000, "overrun"},
                  {1, 14319, "14320 needed"},
                  {101, 0, "empty"}};
    for (const auto& c : counts) {
        std::vector<uint8_t> bad = good;
        set32(bad, tableAt(bad, c.table), c.rows);
        char message[160] = "";
        EXPECT_EQ(sim_archive_check(bad.data(), static_cast<uint32_t>(bad.size()), message,
                                    sizeof message),
                  kSimArchiveBadContainer)
            << c.table;
        EXPECT_NE(std::string(message).find(c.reason), std::string::npos) << message;
    }
    char message[160] = "";
    // The undamaged container must pass, which shows that the refusals above come from the
    // mutations.
    EXPECT_EQ(
        sim_archive_check(good.data(), static_cast<uint32_t>(good.size()), message, sizeof message),
        kSimArchiveOk)
        << message;
}

TEST(SimMaster, BadGzipStreamsAreRefusedAndLeaveTheSlotEmpty) {
    // Starts with no archive at all, so an empty slot after a failed load is not hidden by a copy
    // from an earlier test.
    sim_state_clear();
    const std::vector<uint8_t>& gz = DefaultArchive();
    ArchiveBlock block;
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        uint32_t capacity;
        int status;
    } cases[] = {
        {"truncated stream", std::vector<uint8_t>(gz.begin(), gz.begin() + gz.size() / 2),
         kSimArchiveCapacity, kSimArchiveInflateFailed},
        {"no trailer", std::vector<uint8_t>(gz.begin(), gz.end() - 8), kSimArchiveCapacity,
         kSimArchiveInflateFailed},
        {"bad CRC",
         [&] {
             std::vector<uint8_t> b = gz;
             // A gzip stream ends with a 4-byte CRC and a 4-byte length. The sixth byte from the
             // end lies in the CRC, so the data inflates but the sum no longer matches.
             b[b.size() - 6] ^= 0x40;
             return b;
         }(),
         kSimArchiveCapacity, kSimArchiveInflateFailed},
        {"not gzip", std::vector<uint8_t>(64, 0x5a), kSimArchiveCapacity, kSimArchiveInflateFailed},
        {"too large", gz, 4096, kSimArchiveTooLarge},
        {"empty source", {}, kSimArchiveCapacity, kSimArchiveBadArgument},
    };
    for (const auto& c : cases) {
        // The empty case passes a null pointer with size 0, which is refused as a bad argument
        // before inflating.
        const int status = sim_archive_load(kSimResidentSlot, block.data(), c.capacity,
                                            c.data.empty() ? nullptr : c.data.data(),
                                            static_cast<uint32_t>(c.data.size()));
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(sim_archive_slot(kSimResidentSlot), nullptr) << c.name;
        EXPECT_FALSE(sim_master_archive_ready()) << c.name;
        EXPECT_STRNE(sim_archive_last_error(), "") << c.name;
    }
    // A gzip'd container that inflates fine but lacks tables is refused too.
    const std::vector<uint8_t> small = simtables::gzip(std::vector<uint8_t>(64, 0));
    EXPECT_EQ(sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, small.data(),
                               static_cast<uint32_t>(small.size())),
              kSimArchiveBadContainer);
    // Relies on no source hook being set, which is why the test that installs one removes it
    // again.
    EXPECT_EQ(sim_archive_load_file(kSimResidentSlot, block.data(), kSimArchiveCapacity),
              kSimArchiveNoSource);
}

TEST(SimMaster, FileSourceHookFeedsTheLoad) {
    sim_state_clear();
    // Static, because the hook is a lambda without captures and could not reach an ordinary local.
    static int askedFor = -1;
    sim_set_archive_source([](int id, const void** data, uint32_t* size) {
        askedFor = id;
        *data = DefaultArchive().data();
        *size = static_cast<uint32_t>(DefaultArchive().size());
        return true;
    });
    ArchiveBlock block;
    EXPECT_EQ(sim_archive_load_file(kSimResidentSlot, block.data(), kSimArchiveCapacity),
              kSimArchiveOk);
    sim_set_archive_source(nullptr);
    // Loading the resident slot from file asks the hook for file id 298.
    EXPECT_EQ(askedFor, 298);
    EXPECT_EQ(sim_current_master_archive(), block.data());
    // The block is a local, so it is released before it goes out of scope and the current archive
    // cannot point at freed memory.
    sim_archive_release(kSimResidentSlot);
}

TEST(SimMaster, TemporaryIdListsFromTheArchive) {
    LoadedArchive loaded;
    ASSERT_EQ(loaded.status, kSimArchiveOk);
    uint32_t missionStandIn = 0;
    // Words rather than bytes keep the three buffers aligned for 32-bit ids. They take slots 7, 8
    // and 9.
    std::vector<uint32_t> buffers(3 * kSimWorkBufferSize / 4);
    for (int i = 0; i < 3; ++i)
        sim_set_archive_slot(7 + i, &buffers[i * kSimWorkBufferSize / 4]);
    sim_set_archive_slot(5, &missionStandIn);  // temporary blocks come from the work buffers

    sim_club_list_begin();
    int count = 0;
    int32_t* list = nullptr;
    sim_club_list_of_country_group(&count, &list, 1);
    // Asserted because the list is read directly below.
    ASSERT_NE(list, nullptr);
    // 78 domestic clubs in the world, without the own-club alias 226 and the set-up club 228.
    EXPECT_EQ(count, 76);
    EXPECT_EQ(list[0], 1);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(list[i], 226);
        EXPECT_NE(list[i], 228);
    }
    // The flag lets one more club into the list, so 76 becomes 77.
    sim_state().extra_club_flag = 1;
    sim_club_list_of_country_group(&count, &list, 1);
    EXPECT_EQ(count, 77);
    sim_club_list_end();
    // The end call must hand back what begin took, leaving no work memory in use and slot 2 empty.
    EXPECT_EQ(sim_work_taken(), 0);
    EXPECT_EQ(sim_archive_slot(2), nullptr);

    sim_country_list_begin();
    sim_country_list_of_group(&count, &list, 3);
    EXPECT_EQ(count, 21);  // countries 2, 8, ..., 122
    EXPECT_EQ(list[0], 2);
    sim_country_list_end();
    sim_town_list_begin();
    sim_town_list_of_region(&count, &list, 1);
    EXPECT_EQ(count, 2);  // towns 1 and 48
    EXPECT_EQ(list[1], 48);
    sim_town_list_end();
    // These slots point at locals of this test and must be emptied before it returns.
    sim_set_archive_slot(5, nullptr);
    for (int i = 0; i < 3; ++i)
        sim_set_archive_slot(7 + i, nullptr);
}

TEST(SimMaster, DefaultWorldFitsTheBlockAndFillsFullSquads) {
    const std::vector<uint8_t> container =
        simtables::packContainer(simtables::buildTables(simtables::defaultWorld()));
    EXPECT_LE(container.size(), kSimArchiveCapacity);
    const simtables::World w = simtables::defaultWorld();
    int club1 = 0;
    // Adds 1 for each player whose club is 1.
    for (const auto& p : w.players)
        club1 += p.club == 1;
    EXPECT_GE(club1, 16);

    // The file the sample disc gets is the same archive.
    const std::string dir = TEST_TMP_ROOT;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/SIM_ROM_DATA_ARCH.gz";
    ASSERT_TRUE(simtables::writeArchive(path, w));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // The bytes are compared in compressed form, so packing the same world twice must give
    // identical output.
    EXPECT_EQ(bytes, DefaultArchive());
}

}  // namespace
