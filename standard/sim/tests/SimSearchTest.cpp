// The player search over the other clubs' rosters of the default world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_search.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

struct Eligible {
    int player;
    int club;
    int age;
};

class SimSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int club = 1; club < 238; ++club) {
            FillRosterFromMaster(club);
        }
        sim_state().extra_club_flag = 0;
        sim_search_set_name_source(nullptr);
        // The temporary blocks of a running mission.
        sim_set_archive_slot(5, &missionWord);
    }
    void TearDown() override {
        sim_search_set_name_source(nullptr);
        EXPECT_EQ(sim_work_taken(), 0);
        sim_set_archive_slot(5, nullptr);
    }
    // Every roster player outside clubs 2 and 3 listed (flag 0x80): at most 46 candidates.
    static void OnlyTwoClubs() {
        for (int club = 1; club < 238; ++club) {
            for (RosterEntry& e : sim_state().rosters[club].entries) {
                if (club != 2 && club != 3) {
                    e.flags |= 0x80;
                }
            }
        }
    }
    // The roster players a search without conditions takes, in club and roster order: clubs
    // 1..237 but 226, 227, 228 (its flag is off) and 230..237, no flag of 0x3ff80, under 43.
    static std::vector<Eligible> All() {
        std::vector<Eligible> out;
        for (int club = 1; club < 238; ++club) {
            if (club == 226 || club == 227 || club == 228 || club >= 230 || sim_is_own_club(club)) {
                continue;
            }
            for (const RosterEntry& e : sim_state().rosters[club].entries) {
                if (sim_is_valid_player_id(e.player_id) && (e.flags & 0x3ff80u) == 0 &&
                    e.age < 43) {
                    out.push_back({e.player_id, club, e.age});
                }
            }
        }
        return out;
    }
    SeasonWorld world;
    uint32_t missionWord = 0;
};

// Without a condition every eligible player is a hit: 50 or more refuse the search and give
// only the count; fewer are listed in club and roster order, offer state 3.
TEST_F(SimSearch, WithoutConditionsEveryEligiblePlayerIsAHit) {
    ASSERT_GE(All().size(), 50u);
    SearchConditions c{};
    PlayerSearchResults out{};
    out.count = 9;
    out.results[0].player_id = 7;
    EXPECT_FALSE(sim_search_players(&out, c));
    EXPECT_EQ(out.count, static_cast<int32_t>(All().size()));
    EXPECT_EQ(out.results[0].player_id, 0u);
    // A listed player and one aged 43 are not taken.
    OnlyTwoClubs();
    const int listed = sim_state().rosters[2].entries[0].player_id;
    const int old = sim_state().rosters[3].entries[1].player_id;
    sim_state().rosters[2].entries[0].flags |= 0x20000;
    sim_state().rosters[3].entries[1].age = 43;
    const std::vector<Eligible> want = All();
    ASSERT_GE(want.size(), 20u);
    ASSERT_LT(want.size(), 50u);
    ASSERT_TRUE(sim_search_players(&out, c));
    ASSERT_EQ(out.count, static_cast<int32_t>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const PlayerSearchResult& r = out.results[i];
        EXPECT_EQ(r.player_id, static_cast<uint32_t>(want[i].player)) << i;
        EXPECT_EQ(r.club_id, want[i].club) << i;
        EXPECT_EQ(r.kind, 16);
        EXPECT_EQ(r.age, want[i].age);
        EXPECT_EQ(r.offer_state, 3);
        EXPECT_EQ(r.reserved, 0);
        EXPECT_NE(r.player_id, static_cast<uint32_t>(listed));
        EXPECT_NE(r.player_id, static_cast<uint32_t>(old));
    }
    EXPECT_GT(out.results[0].value, 0);
}

// The name is a prefix of the full name, unit by unit; an empty name filters nothing; the age
// class keeps its ages; conditions add up.
TEST_F(SimSearch, NameAndAgeClassNarrowTheHits) {
    sim_search_set_name_source([](int player) -> const char16_t* {
        return player % 3 == 0 ? u"Alder" : player % 3 == 1 ? u"Alba" : u"Brook";
    });
    OnlyTwoClubs();
    const std::vector<Eligible> all = All();
    ASSERT_GE(all.size(), 20u);
    const struct {
        std::u16string name;
        int ageClass;  // -1 none
        bool (*keep)(int player, int age);
    } cases[] = {
        {u"Al", -1, [](int p, int) { return p % 3 != 2; }},
        {u"Ald", -1, [](int p, int) { return p % 3 == 0; }},
        {u"Alderman", -1, [](int, int) { return false; }},
        {u"", -1, [](int, int) { return true; }},
        {u"", 0, [](int, int age) { return age < 22; }},
        {u"Br", 1, [](int p, int age) { return p % 3 == 2 && age >= 22 && age <= 31; }},
    };
    for (const auto& k : cases) {
        SearchConditions c{};
        c.flags = 0x01 | (k.ageClass >= 0 ? 0x04 : 0);
        c.ageClass = k.ageClass;
        for (size_t i = 0; i < k.name.size(); ++i) {
            c.name[i] = k.name[i];
        }
        std::vector<int> want;
        for (const Eligible& e : all) {
            if (k.keep(e.player, e.age)) {
                want.push_back(e.player);
            }
        }
        PlayerSearchResults out{};
        ASSERT_TRUE(sim_search_players(&out, c));
        std::vector<int> got;
        for (int i = 0; i < out.count; ++i) {
            got.push_back(static_cast<int>(out.results[i].player_id));
        }
        EXPECT_EQ(got, want) << std::string(k.name.begin(), k.name.end()) << " " << k.ageClass;
    }
}

}  // namespace
