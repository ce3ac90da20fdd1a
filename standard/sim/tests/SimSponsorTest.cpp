// Sponsors: the offer draw, signing, the season-end countdown with the town series, the
// benefits of a running contract, partner clubs and the regional scouting level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

constexpr int kOwn = 226;

struct Notice {
    int type;
    int a;
    int b;
    int flag12;
    int flag13;
};
std::vector<Notice> gNotices;

void keepNotice(const uint8_t* record) {
    int32_t w[4];
    std::memcpy(w, record, sizeof w);
    gNotices.push_back({w[0], w[2], w[3], record[12], record[13]});
}
void noAge() {}

// Our own sponsors: 1..3 the series of region 37 (the own town's), 4 the series of region 5.
// 10: works discount 10 %, region 2 bonus 2, 20,000 in money, 2 seasons. 11: partner club 40,
// schedule items 5 and 6, 20 % off stadium facility 3 and clubhouse facility 4, 1 season. 12
// shares 11's group. 13 and 14 have groups of their own. All of category 1 but 14 (category 3).
simtables::World SponsorWorld() {
    simtables::World w = simtables::defaultWorld();
    w.sponsors = {{1, 37, 1, 1, 10, 1},
                  {2, 37, 2, 1, 10, 1},
                  {3, 37, 3, 1, 10, 1},
                  {4, 5, 4, 1, 10, 1},
                  {10, 0, 10, 1, 12, 2, {{2, 10}, {4, 0, 2}, {17, 0, 0, 20}}},
                  {11,
                   0,
                   11,
                   1,
                   12,
                   1,
                   {{19, 0, 0, 0, {0, 0, 0}, 40},
                    {18, 0, 0, 0, {5, 6, 0}},
                    {1, 20, 0, 0, {0, 0, 0}, 0, 3, 4}}},
                  {12, 0, 11, 1, 12, 1},
                  {13, 0, 13, 1, 12, 1},
                  {14, 0, 14, 3, 12, 1}};
    return w;
}

struct Platform {
    Platform() {
        host::resetPlatform();
        GetMemoryManager().Init();
    }
    ~Platform() { GetMemoryManager().Term(); }
};

struct Club {
    Platform platform;
    LoadedArchive archive{SponsorWorld()};
    Club() {
        gNotices.clear();
        sim_set_report_sink(keepNotice, noAge);
        sim_work_alloc();
        sim_set_archive_slot(5, &missionWord);
        sim_state().own.squad.club_id = kOwn;
        sim_state().own.club_record.town_id = 37;
        sim_state().own.supporter_figure = 5000;
        sim_relations_new_game_init();
        // Rows 5..9 are the table's fillers: kept out of the draws.
        for (int id = 5; id <= 9; ++id) {
            sim_sponsor_record().years_left[id] = -1;
        }
    }
    ~Club() {
        sim_set_archive_slot(5, nullptr);
        sim_work_free();
        sim_set_report_sink(flow_notice_add, flow_notice_age);
    }
    uint32_t missionWord = 0;
    static std::vector<int> Offers(int replaced) {
        int32_t out[8];
        const int n = sim_sponsor_offers(out, replaced);
        return std::vector<int>(out, out + n);
    }
};

bool Has(const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
}

TEST(SimSponsorTest, OfferDrawByCase) {
    struct Case {
        const char* what;
        void (*setup)();
        int replaced;
        void (*check)(const std::vector<int>& offers);
    };
    const Case cases[] = {
        // Outside the first division two offers are made; the series sponsors are not offered
        // at series step 0, and 11 and 12 (one group) never stand together.
        {"second division", [] {}, 0,
         [](const std::vector<int>& got) {
             ASSERT_EQ(got.size(), 2u);
             for (int id : got) {
                 EXPECT_TRUE(id >= 10 && id <= 14) << id;
             }
             EXPECT_FALSE(Has(got, 11) && Has(got, 12));
         }},
        // Every sponsor is under contract or resting: the passes end with no offer.
        {"none free",
         [] {
             for (int id : {1, 2, 3, 4, 10, 11, 12, 13, 14}) {
                 sim_sponsor_record().years_left[id] = -1;
             }
         },
         0, [](const std::vector<int>& got) { EXPECT_TRUE(got.empty()); }},
        // Only 11 and 12 free, one group: the second can never join and the bounded passes end.
        {"one group left",
         [] {
             for (int id : {1, 2, 3, 4, 10, 13, 14}) {
                 sim_sponsor_record().years_left[id] = -1;
             }
         },
         0,
         [](const std::vector<int>& got) {
             ASSERT_EQ(got.size(), 1u);
             EXPECT_TRUE(Has(got, 11) || Has(got, 12));
         }},
        // A replacement draw without a series sponsor for the town reserves the first offer
        // (0); the replaced sponsor is not offered.
        {"replacement reserves 0",
         [] {
             sim_sponsor_record().series_step = 2;
             sim_sponsor_record().years_left[3] = -1;
         },
         13,
         [](const std::vector<int>& got) {
             // The reserved offer counts as one of the two wanted, but category 1's quota of
             // two still fills in the pass.
             ASSERT_EQ(got.size(), 3u);
             EXPECT_EQ(got[0], 0);
             EXPECT_FALSE(Has(got, 13));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Club club;
        c.setup();
        c.check(Club::Offers(c.replaced));
    }
}

TEST(SimSponsorTest, FirstDivisionWantsFourAndTheTownSponsorLeads) {
    Club club;
    sim_state().div1[0] = kOwn;
    sim_sponsor_record().series_step = 1;
    EXPECT_EQ(sim_sponsor_offer_count(), 4);
    const std::vector<int> got = Club::Offers(0);
    // Series step 1 puts the series' second sponsor first; five other free sponsors remain
    // but 11 and 12 share a group, so four of them can follow and the draw stops at four.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], 2);
    for (size_t i = 1; i < got.size(); ++i) {
        EXPECT_TRUE(got[i] >= 10 && got[i] <= 14) << got[i];
    }
    // The draw repeats within the step.
    EXPECT_EQ(Club::Offers(0), got);
}

TEST(SimSponsorTest, SigningMainAndSubs) {
    Club club;
    sim_sponsor_sign_main(10);
    EXPECT_EQ(sim_sponsor_record().main, 10);
    EXPECT_EQ(sim_sponsor_record().years_left[10], 2);
    EXPECT_TRUE(sim_sponsor_signed_test(10));
    sim_sponsor_sign_main(13);  // the main slot is taken
    EXPECT_EQ(sim_sponsor_record().main, 10);
    sim_sponsor_sign_main(0);
    EXPECT_EQ(sim_sponsor_record().main, 10);

    // Four slots hold running contracts: of six new ones the first two are taken.
    SponsorRecord& r = sim_sponsor_record();
    for (int i = 0; i < 4; ++i) {
        r.subs[i] = 1 + i;
        r.years_left[1 + i] = 1;
    }
    const int32_t six[6] = {11, 12, 13, 14, 0, 0};
    sim_sponsor_sign_subs(six);
    EXPECT_EQ(r.subs[4], 11);
    EXPECT_EQ(r.subs[5], 12);
    EXPECT_EQ(r.years_left[13], 0);
    EXPECT_EQ(r.years_left[14], 0);
    EXPECT_EQ(sim_sponsor_yearly_money(10), 12 * 400);
}

TEST(SimSponsorTest, BenefitsStartAndEndWithTheContract) {
    Club club;
    sim_funds_clear_month();
    sim_sponsor_sign_main(10);
    const int32_t subs[6] = {11, 0, 0, 0, 0, 0};
    sim_sponsor_sign_subs(subs);
    sim_sponsor_benefits_start();
    EXPECT_EQ(sim_works_discount_percent(), 10);
    EXPECT_EQ(sim_region_scouting_bonuses()[1], 2);
    EXPECT_EQ(sim_funds_category_total(13), 20000);
    EXPECT_EQ(sim_stadium_facility_discounts()[3], 20);
    EXPECT_EQ(sim_clubhouse_facility_discounts()[4], 20);
    EXPECT_EQ(sim_schedule_item_state(5).available, 1);
    EXPECT_EQ(sim_schedule_item_state(6).available, 1);
    EXPECT_TRUE(sim_partner_bit_test(40));
    EXPECT_TRUE(sim_is_partner_club(40));  // relation 64 is class 1
    ASSERT_EQ(gNotices.size(), 2u);
    EXPECT_EQ(gNotices[0].type, 15);  // region 2, value 2
    EXPECT_EQ(gNotices[0].a, 2);
    EXPECT_EQ(gNotices[0].b, 2);
    EXPECT_EQ(gNotices[1].type, 13);
    EXPECT_EQ(gNotices[1].a, 40);
    EXPECT_EQ(gNotices[1].flag12, 1);
    EXPECT_EQ(gNotices[1].flag13, 0);
    // Applied once: a second start in the same season changes nothing (the contract no longer
    // begins after its first season end).
    gNotices.clear();

    // Season end: 11's single season ends (benefits removed, a season of rest), 10 runs on.
    sim_club_relation_add(40, 255);  // class 3: still a partner without the bit
    sim_sponsor_year_end();
    SponsorRecord& r = sim_sponsor_record();
    EXPECT_EQ(r.main, 10);
    EXPECT_EQ(r.years_left[10], 1);
    EXPECT_EQ(r.subs[0], 0);
    EXPECT_EQ(r.years_left[11], -1);
    EXPECT_EQ(sim_stadium_facility_discounts()[3], 0);
    EXPECT_EQ(sim_schedule_item_state(5).available, 0);
    EXPECT_FALSE(sim_partner_bit_test(40));
    ASSERT_EQ(gNotices.size(), 1u);
    EXPECT_EQ(gNotices[0].type, 14);
    EXPECT_EQ(sim_works_discount_percent(), 10);
    // The season record keeps the season-end figures.
    const SponsorSeasonFigures f = sim_sponsor_season_figures(0);
    EXPECT_EQ(f.supporters, 5000);
    EXPECT_EQ(f.main, 10);
    EXPECT_EQ(f.subs[0], 11);
    // 11 rests for a season: not offered now, offered again after the next season end.
    auto offered = [](int id) {
        for (int replaced : {0, 10}) {
            int32_t out[8];
            const int n = sim_sponsor_offers(out, replaced);
            if (std::find(out, out + n, id) != out + n) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(offered(11));
    sim_sponsor_year_end();
    EXPECT_EQ(r.years_left[11], 0);
    EXPECT_EQ(r.main, 0);  // 10's second season ended
    EXPECT_EQ(sim_works_discount_percent(), 0);
    EXPECT_EQ(sim_region_scouting_bonuses()[1], 0);
    EXPECT_EQ(gNotices.back().type, 16);
    bool seen = false;
    for (int step = 0; step < 20 && !seen; ++step) {
        sim_state().step_seed = static_cast<uint32_t>(step * 7919);
        seen = offered(11);
    }
    EXPECT_TRUE(seen);
}

TEST(SimSponsorTest, TownSeriesMovesOnAfterItsSeasons) {
    Club club;
    SponsorRecord& r = sim_sponsor_record();
    r.main = 1;
    r.years_left[1] = 5;
    for (int season = 1; season <= 3; ++season) {
        sim_sponsor_year_end();
    }
    // Three seasons with the series at step 0 move it to step 1; the series sponsor keeps the
    // slot while its contract runs.
    EXPECT_EQ(r.series_step, 1);
    EXPECT_EQ(r.series_seasons, 3);
    EXPECT_EQ(r.main, 1);
    EXPECT_EQ(r.years_left[1], 2);
    sim_sponsor_year_end();
    sim_sponsor_year_end();
    // Its contract ends: a town-series sponsor goes back to 0, not to a season of rest.
    EXPECT_EQ(r.main, 0);
    EXPECT_EQ(r.years_left[1], 0);
    EXPECT_TRUE(sim_is_local_sponsor(2));
}

TEST(SimSponsorTest, RelationsScoutingAndDiscountsStayInRange) {
    Club club;
    sim_club_relation_add(40, 300);
    EXPECT_EQ(sim_club_relation_state(40), 3);
    sim_club_relation_add(40, -1000);
    EXPECT_EQ(sim_state().own.club_bytes[40], 0);
    EXPECT_FALSE(sim_is_partner_club(40));
    sim_partner_bit_set(40);
    EXPECT_FALSE(sim_is_partner_club(40));  // class 0 even with the bit
    // Region 2: knowledge class 1 (64) plus a bonus of 1 gives 2; a bonus of 5 stops at 3.
    sim_region_scouting_bonuses()[1] = 1;
    EXPECT_EQ(sim_region_scouting_level(2), 2);
    sim_region_scouting_bonuses()[1] = 5;
    EXPECT_EQ(sim_region_scouting_level(2), 3);
    sim_works_discount_percent() = 101;
    EXPECT_EQ(sim_works_discount(150000), 150000);
    sim_works_discount_percent() = 16;
    EXPECT_EQ(sim_works_discount(150000), 125999);
}

TEST(SimSponsorTest, ValidateClampsSponsorIds) {
    Club club;
    sim_state_validate(sim_state());  // the rest of the state settled first
    SponsorRecord& r = sim_sponsor_record();
    r.main = 400;
    r.subs[2] = -3;
    r.series_step = 9;
    EXPECT_EQ(sim_state_validate(sim_state()), 3);
    EXPECT_EQ(r.main, 291);
    EXPECT_EQ(r.subs[2], 0);
    EXPECT_EQ(r.series_step, 2);
}

}  // namespace
