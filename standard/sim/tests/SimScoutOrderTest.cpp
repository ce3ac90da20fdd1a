// The scout order types over candidates of a world of their own: every type's kept and cleared
// players, the own club's rating floor, and the order bits of a scout report.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_scout_order.h"
#include "standard/sim/sim_scouting.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

constexpr int kClub = 40;  // a foreign club without a squad of the default world
constexpr int kFirst = 14001;

struct TestPlayer {
    int position = 10;
    std::vector<int> playable = {};  // aptitudes of 70; every other position 10
    int style = 0;
    int value = 70;
    int age = 24;
    int curve = 0;
    std::vector<int> traits = {};
    std::map<int, int> params = {};
};

enum Id {
    kAtt2 = kFirst,  // playable 10, 11 (group 7 twice)
    kAtt1,           // playable 10 only
    kDef2,           // playable 1, 3 (groups 2, 1)
    kBoth4,          // playable 1, 2, 3, 10
    kDef4,           // playable 1, 2, 3, 6: no attacking group
    kTwo,            // playable 3, 10
    kTrait6,
    kStrong910,  // parameters 9 and 10 of 90
    kWeak10,     // parameter 9 of 90, 10 of 10
    kWing1,      // position 10, style 1
    kWing3,      // position 10, style 3
    kBack1,      // position 4, style 1
    kMid8,       // position 7, style 8
    kHold8,      // position 6, style 8
    kMid4,       // position 4, style 4
    kPlay4,      // position 9, style 4
    kKeeper12,   // position 0, style 12
    kMid12,      // position 7, style 12
    kPoorWing1,  // as kWing1 with parameters near 5
    kYoung3,     // position 3, age 18 (before his peak)
    kPrime3,     // position 3, age 25 (at his peak)
    kYoung5,     // position 5, age 18
    kOwnA,       // own starter: position 3, age 31, curve 0 (growth value 6), weak
    kOwnB,       // own starter: position 5, age 31, curve 1 (growth value 7), strong
    kLast
};

std::map<int, TestPlayer> TestPlayers() {
    return {
        {kAtt2, {.playable = {10, 11}}},
        {kAtt1, {.playable = {10}}},
        {kDef2, {.position = 3, .playable = {1, 3}}},
        {kBoth4, {.playable = {1, 2, 3, 10}}},
        {kDef4, {.position = 1, .playable = {1, 2, 3, 6}}},
        {kTwo, {.playable = {3, 10}}},
        {kTrait6, {.traits = {2, 6}}},
        {kStrong910, {.params = {{9, 90}, {10, 90}}}},
        {kWeak10, {.params = {{9, 90}, {10, 10}}}},
        {kWing1, {.position = 10, .style = 1}},
        {kWing3, {.position = 10, .style = 3}},
        {kBack1, {.position = 4, .style = 1}},
        {kMid8, {.position = 7, .style = 8}},
        {kHold8, {.position = 6, .style = 8}},
        {kMid4, {.position = 4, .style = 4}},
        {kPlay4, {.position = 9, .style = 4}},
        {kKeeper12, {.position = 0, .style = 12}},
        {kMid12, {.position = 7, .style = 12}},
        {kPoorWing1, {.position = 10, .style = 1, .value = 5}},
        {kYoung3, {.position = 3, .age = 18}},
        {kPrime3, {.position = 3, .age = 25}},
        {kYoung5, {.position = 5, .age = 18}},
        {kOwnA, {.position = 3, .value = 45, .age = 31}},
        {kOwnB, {.position = 5, .value = 90, .age = 31, .curve = 1}},
    };
}

simtables::World OrderWorld() {
    simtables::World w = simtables::defaultWorld();
    for (const auto& [id, tp] : TestPlayers()) {
        simtables::Player p{id, 2, kClub,    tp.age,   tp.position, 1,
                            5,  0, tp.curve, tp.style, tp.value,    false};
        p.traits = tp.traits;
        p.params = tp.params;
        for (int k = 0; k < 13; ++k) {
            p.params[28 + k] = 10;
        }
        for (int k : tp.playable) {
            p.params[28 + k] = 70;
        }
        w.players.push_back(p);
    }
    // Growth values by age: 5 before 20 (before the peak), 10 from 20, then 6 (curve 0) or 7
    // (curve 1) from 30 (past the peak).
    simtables::RawTable growth{46, {}};
    for (int curve = 0; curve < 8; ++curve) {
        std::vector<uint8_t> row(46);
        for (int age = 0; age < 46; ++age) {
            row[age] = static_cast<uint8_t>(age < 20 ? 5 : age < 30 ? 10 : 6 + curve);
        }
        growth.rows.push_back(row);
    }
    w.raw[25] = growth;
    return w;
}

class SimScoutOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>(OrderWorld());
        ASSERT_EQ(archive->status, kSimArchiveOk);
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        sim_work_alloc();
        sim_set_archive_slot(5, &missionWord);
        SquadRecord& squad = sim_state().own.squad;
        squad.club_level = 0;
        for (LineupSet& set : squad.lineups) {
            std::memset(set.starters, 0xff, sizeof set.starters);
        }
    }
    void TearDown() override {
        EXPECT_EQ(sim_work_taken(), 0);
        sim_set_archive_slot(5, nullptr);
        sim_work_free();
        archive.reset();
        GetMemoryManager().Term();
    }
    // The own starters at starter positions 0, 1, ...
    static void Starters(std::initializer_list<int> ids) {
        SquadRecord& squad = sim_state().own.squad;
        int slot = 0;
        for (int id : ids) {
            sim_build_member(squad.members[slot], sim_player_master(id), TestPlayers()[id].age);
            for (LineupSet& set : squad.lineups) {
                set.starters[slot] = slot;
            }
            ++slot;
        }
    }
    // The ids that order type t keeps of all test players.
    static std::vector<int> Kept(int type) {
        std::vector<PersonnelCandidate> c;
        for (const auto& [id, tp] : TestPlayers()) {
            c.push_back({id, kClub, kSourceRoster, static_cast<uint8_t>(tp.age)});
        }
        const int n = sim_scout_order_filter(c.data(), static_cast<int>(c.size()), type);
        std::vector<int> kept;
        for (const PersonnelCandidate& k : c) {
            if (k.player_id != 0) {
                kept.push_back(k.player_id);
            }
        }
        EXPECT_EQ(n, static_cast<int>(kept.size()));
        return kept;
    }
    static bool Keeps(const std::vector<int>& kept, int id) {
        return std::find(kept.begin(), kept.end(), id) != kept.end();
    }
    std::unique_ptr<LoadedArchive> archive;
    uint32_t missionWord = 0;
};

}  // namespace

TEST_F(SimScoutOrder, EachTypeKeepsWhatItAsksFor) {
    Starters({kOwnA, kOwnB});
    struct Row {
        int type;
        int player;
        bool kept;
    };
    const Row rows[] = {
        {1, kAtt2, true},      {1, kAtt1, false},      {1, kDef2, false},     {2, kDef2, true},
        {2, kAtt2, false},     {3, kBoth4, true},      {3, kDef4, false},     {3, kTwo, false},
        {4, kYoung3, true},    {4, kPrime3, false},    {4, kYoung5, false},   {5, kYoung3, true},
        {5, kPrime3, true},    {5, kYoung5, false},    {6, kTrait6, true},    {6, kAtt2, false},
        {7, kStrong910, true}, {7, kWeak10, false},    {8, kWing1, true},     {8, kWing3, false},
        {8, kBack1, false},    {8, kPoorWing1, false}, {9, kMid8, true},      {9, kHold8, false},
        {10, kMid4, true},     {10, kPlay4, false},    {11, kKeeper12, true}, {11, kMid12, false},
    };
    std::map<int, std::vector<int>> kept;
    for (const Row& r : rows) {
        if (kept.count(r.type) == 0) {
            kept[r.type] = Kept(r.type);
        }
        EXPECT_EQ(Keeps(kept[r.type], r.player), r.kept)
            << "type " << r.type << " player " << r.player;
    }
    // Outside 1..11 nothing is cleared.
    for (int type : {0, 12, -1}) {
        EXPECT_EQ(Kept(type).size(), TestPlayers().size()) << type;
    }
}

TEST_F(SimScoutOrder, StarterTypesWithoutTheirStarterKeepNobody) {
    // No own starter: types 4 and 5 have no position to look for.
    EXPECT_TRUE(Kept(4).empty());
    EXPECT_TRUE(Kept(5).empty());
    // Starters at their peak: nobody is past it.
    Starters({kPrime3});
    EXPECT_TRUE(Kept(4).empty());
    EXPECT_TRUE(Keeps(Kept(5), kYoung3));
}

TEST_F(SimScoutOrder, EveryTypeAsksTheOwnLevelsRating) {
    // Level 0 asks a mean rating of 40: the able winger passes, the poor one fails (row above).
    EXPECT_TRUE(Keeps(Kept(8), kWing1));
    // Level 31 asks 80, more than the test players reach.
    sim_state().own.squad.club_level = 31;
    EXPECT_FALSE(Keeps(Kept(8), kWing1));
    EXPECT_TRUE(Kept(1).empty());
}

TEST_F(SimScoutOrder, ForeignReportKeepsToTheOrder) {
    FillRosterFromMaster(kClub);
    sim_make_scout_entry(sim_state().own.scout_staff, 1);
    auto listed = [](const ScoutOrder& order) {
        sim_scout_order_set(order, 1);
        std::vector<int> ids;
        for (uint32_t word : {1u, 2u, 3u, 4u, 5u, 6u}) {
            sim_state().step_seed = word;
            int best = 0;
            const int n = sim_scout_report(&best, false);
            int slots = 0;
            const ScoutListEntry* list = sim_scout_list(1, &slots);
            for (int i = 0; i < n; ++i) {
                ids.push_back(list[i].player_id);
            }
        }
        return ids;
    };
    ASSERT_FALSE(listed(ScoutOrder{}).empty());
    // Order type 8: only the able winger of play style 1.
    const std::vector<int> wingers = listed(ScoutOrder{0x10, 0, 0, 0, 0, 8});
    EXPECT_FALSE(wingers.empty());
    for (int id : wingers) {
        EXPECT_EQ(id, kWing1);
    }
    // Position mask: registered at 10, or an aptitude there of at least half his best (the
    // players with two to four playable positions elsewhere fail).
    for (int id : listed(ScoutOrder{2, 0, 1 << 10, 0, 0, 0})) {
        EXPECT_TRUE(id != kDef2 && id != kDef4) << id;
    }
    // Style group: the group of the players' home cell 0 (table 5).
    const int group = sim_player_style_group(sim_player_master(kWing1));
    for (int id : listed(ScoutOrder{4, 0, 0, group + 1, 0, 0})) {
        ADD_FAILURE() << "style group " << group + 1 << " listed " << id;
    }
}
