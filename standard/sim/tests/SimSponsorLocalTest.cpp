/*
 * Checks how a club's local sponsor is picked from its main sponsor, further sponsors and series
 * index, and how event handlers act on that pick. A test builds a `Club`, which loads the sample
 * tables and fills in the global state, then adds sponsors, a date, a match or a season verdict.
 * `Handle` runs one event type against that state and `Types` reads back what was queued. Most
 * tests run the same steps with a local and a non-local sponsor, so the sponsor alone makes the
 * difference. State carries over between the calls made on one `Club`, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_sponsor_local.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

// The sample tables: sponsors 1, 2, 3 stand at indices 0, 1, 2 of region 37's series, 4 and 5
// at 0 and 1 of region 5's; sponsor 6 has no series. Town 37 lies in region 37, town 5 in 5.
namespace {

constexpr int kOwn = 226;

// The archive is declared first, so it is loaded before `Setup` writes to the global state. The
// object must outlive the handler calls that follow `Match`, because the match list keeps a
// pointer to its `fixture`.
struct Club {
    LoadedArchive archive;
    FixtureRecord fixture{};
    Club() { Setup(); }
    explicit Club(const simtables::World& world) : archive(world) { Setup(); }
    // Town 37 makes sponsors 1 to 3 the local candidates unless a test changes the town. The three
    // members give the squad someone whose mood can be checked.
    void Setup() {
        sim_state().own.squad.club_id = kOwn;
        sim_state().own.club_record.town_id = 37;
        for (int s = 0; s < 3; ++s) {
            sim_state().own.squad.members[s].player_id = 101 + s;
        }
    }
    // Deselects the current match, since its list entry points at the `fixture` that ends with
    // this object.
    ~Club() { sim_own_match_set_current(-1); }
    // The main sponsor, the further ones and the series index.
    void Sponsors(int main, std::vector<int> subs, int step) {
        // Writes just the slots given: a later call with a shorter list leaves the remaining
        // further sponsors in place, and `series_seasons` is not touched.
        SponsorRecord& r = sim_sponsor_record();
        r.main = main;
        for (size_t i = 0; i < subs.size(); ++i) {
            r.subs[i] = subs[i];
        }
        r.series_step = step;
    }
    // A match of the competition in the step with the own club on the side.
    void Match(int competition, int own_side) {
        // Club 40 is the opponent, so `Match(1, 1)` gives 40 at home and 226 away. The fixture's
        // step is 20 whatever the date says. The result block is filled to agree with the fixture,
        // home club on side 0.
        sim_state().own_club_plays = 1;
        fixture.step = 20;
        fixture.home = own_side == 0 ? kOwn : 40;
        fixture.away = own_side == 0 ? 40 : kOwn;
        OwnMatchEntry& e = sim_own_match_list()[0];
        e.competition = competition;
        e.fixture = &fixture;
        sim_own_match_set_current(0);
        MatchResultBlock& r = *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
        r.competition = competition;
        r.sides[0].clubId = fixture.home;
        r.sides[1].clubId = fixture.away;
    }
    // The match on the second division's schedule.
    void OnLeagueSchedule() {
        // Takes a copy of the fixture, so it must come after `Match`; a later `Match` does not
        // change the copy.
        LeagueBlock* b = sim_league_block(2);
        b->competition = 2;
        b->fixtures[0] = fixture;
    }
};

// The step is derived here so that it agrees with the other date fields: eight steps a month, two
// a week. Month 11, week 3, half 1 gives 88 + 6 + 1 = 95.
void SetDate(int year, int month, int week, int half) {
    SeasonDate& d = sim_state().date;
    d.year_index = static_cast<uint16_t>(year);
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
    d.step = static_cast<uint8_t>(month * 8 + week * 2 + half);
}

// Keeps the queue's order and drops the subjects, so a comparison checks both which events were
// posted and in what order.
std::vector<int> Types() {
    std::vector<int> out;
    for (const auto& [type, subject] : Queued()) {
        out.push_back(type);
    }
    return out;
}

// The season verdict of the level-0 class in division 2 from its place: 15 gives 2, 3 gives 1,
// 11 gives 0. The record is the current one from month 7, else last season's.
void Verdict(int verdict) {
    // Reads the month, so `SetDate` has to run first: in month 5 the place goes into the record
    // one season back, in month 11 into the current one. A failed assertion here leaves this
    // helper but not the calling test.
    const bool live = sim_state().date.month >= 7;
    SeasonHistoryRecord* h = sim_history_record_ago(live ? 0 : 1);
    h->division = 2;
    h->results[2][0] = static_cast<uint8_t>(verdict == 2 ? 15 : verdict == 1 ? 3 : 11);
    sim_state().own.squad.club_level = 0;
    ASSERT_EQ(sim_season_verdict(), verdict);
}

}  // namespace

// Kind 1 means the main sponsor matched and kind 2 a further one. In the second case index 2 of
// region 37 is sponsor 3; main sponsor 2 stands at index 1, so the search passes the empty slot
// and sponsor 6 and stops at 3.
TEST(SimSponsorLocal, MainFirstThenTheFirstLocalFurtherSponsor) {
    struct Case {
        int town, main;
        std::vector<int> subs;
        int step, sponsor, kind;
    };
    const Case cases[] = {
        {37, 1, {2}, 0, 1, 1},           // main at the index
        {37, 2, {0, 6, 3, 1}, 2, 3, 2},  // main off the index; the first further one at it
        {37, 0, {0, 2}, 1, 2, 2},        // no main
        {37, 1, {2, 3}, 1, 2, 2},
        {37, 4, {5, 6}, 0, 0, 0},  // another region's series
        {5, 4, {}, 0, 4, 1},       // ... which is local to a town of that region
        {37, 6, {}, 0, 0, 0},      // no series
        {37, 1, {}, 3, 0, 0},      // an index past the series row
        {37, 1, {}, -1, 0, 0},
        {37, 0, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.town << "/" << c.main << "/" << c.step);
        Club club;
        sim_state().own.club_record.town_id = c.town;
        club.Sponsors(c.main, c.subs, c.step);
        // Starts at a value no case expects, so a kind of 0 proves that the call wrote it even
        // when no sponsor was found.
        int kind = -1;
        EXPECT_EQ(sim_local_sponsor(&kind), c.sponsor);
        EXPECT_EQ(kind, c.kind);
    }
}

// Pins the byte offsets of the raw record: the main sponsor at 0, six further ones from 4, one
// signed byte per sponsor id from 28, the series index at 28 + 292 = 320 and the seasons at 324.
// Moving or resizing a field breaks this test.
TEST(SimSponsorLocal, RecordLayout) {
    Club club;
    club.Sponsors(7, {8, 0, 0, 0, 0, 9}, 2);
    sim_sponsor_record().years_left[291] = -1;
    sim_sponsor_record().series_seasons = 4;
    const uint8_t* raw = sim_state().own.sponsor_record;
    int32_t v = 0;
    std::memcpy(&v, raw + 0, 4);
    EXPECT_EQ(v, 7);
    std::memcpy(&v, raw + 4, 4);
    EXPECT_EQ(v, 8);
    std::memcpy(&v, raw + 24, 4);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(raw[28 + 291], 0xff);
    std::memcpy(&v, raw + 320, 4);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(raw[324], 4);
}

TEST(SimSponsorEvents, TitleFanPostsTheSponsorsEventOnlyWithALocalSponsor) {
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local);
        Club club;
        // Sponsor 4 also stands at index 0, but of region 5's series, so it is not local to town
        // 37.
        club.Sponsors(local ? 1 : 4, {}, 0);
        // The secretaries, the manager and the two squad bits are set up so that the full list of
        // nine follow-ups is posted; the fresh club below, without them, gets two.
        for (int i = 0; i < 6; ++i) {
            sim_secretary_add(i);
        }
        sim_state().own.secretary_index = 2;
        sim_state().own.squad.manager.staff_id = 5;
        sim_squad_event_bit_set(15);
        sim_squad_event_bit_set(7);
        sim_post_title_followups(99);
        std::vector<int> expected = {272, 292, 297, 282, 277, 262, 302, 307, 267};
        if (!local) {
            // Index 6 is 302, the sponsor's own event; the others keep their order without it.
            expected.erase(expected.begin() + 6);
        }
        EXPECT_EQ(Types(), expected);
    }
    // Without squad bit 15 the sponsor stays silent.
    Club club;
    club.Sponsors(1, {}, 0);
    sim_post_title_followups(85);
    EXPECT_EQ(Types(), (std::vector<int>{261, 306}));
}

// The handler answers 0 even when it posts, so the queue has to be checked as well. A verdict of 2
// posts the type itself and a verdict of 1 the next one up: 258 becomes 259.
TEST(SimSponsorEvents, SponsorVerdictsPostByTheVerdictAndAnswerZero) {
    struct Case {
        int type, month, verdict;
        bool local;
        int posted;  // 0 none
        int mood;    // the mood step's value, 0 none
    };
    const Case cases[] = {
        {256, 5, 2, true, 256, 0}, {256, 5, 1, true, 257, 0},  {256, 5, 0, true, 0, 0},
        {256, 5, 2, false, 0, 0},  {258, 11, 2, true, 258, 2}, {258, 11, 1, true, 259, 3},
        {258, 11, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.verdict << "/" << c.local);
        Club club;
        // Both sponsors stand at index 1, 2 in region 37's series and 5 in region 5's, so the
        // index fits in both cases and the region decides.
        club.Sponsors(c.local ? 2 : 5, {}, 1);
        SetDate(1, c.month, 3, 1);
        Verdict(c.verdict);
        EXPECT_EQ(Handle(c.type), 0);
        EXPECT_EQ(Types(), c.posted == 0 ? std::vector<int>{} : std::vector<int>{c.posted});
        EXPECT_EQ(sim_state().own.squad.members[0].mood, c.mood);
        if (c.mood != 0) {
            EXPECT_EQ(sim_state().own.squad.members[0].mood_weeks, 4);
        }
    }
    // Another date: nothing.
    Club club;
    club.Sponsors(2, {}, 1);
    SetDate(1, 11, 3, 0);
    Verdict(2);
    EXPECT_EQ(Handle(258), 0);
    EXPECT_TRUE(Types().empty());
}

// Runs 447 to 450 on one club, each handler relying on state left by the earlier ones. Before each
// success, one condition at a time is left unmet to show that it is needed.
TEST(SimSponsorEvents, SecretaryLineThreeFollowsTheLocalSponsor) {
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local);
        // Schedule item 9 of kind 1.
        simtables::World world = simtables::defaultWorld();
        simtables::RawTable items{56, {}};
        for (int r = 0; r < 65; ++r) {
            std::vector<uint8_t> row(56, 0);
            row[0] = static_cast<uint8_t>(r);
            row[4] = r == 9 ? 1 : 0;
            items.rows.push_back(row);
        }
        // The table has to be replaced before the `Club` is built, because its constructor loads
        // the archive from this world.
        world.raw[38] = items;
        Club club(world);
        club.Sponsors(local ? 3 : 6, {}, 2);
        sim_event_flag_set(484);
        SetDate(0, 5, 1, 0);  // 0 x 12 + 5 is not above 5
        club.Match(1, 0);
        EXPECT_EQ(Handle(447), 0);
        SetDate(0, 6, 1, 0);
        club.Match(1, 1);  // away
        EXPECT_EQ(Handle(447), 0);
        club.Match(3, 0);  // not a league
        EXPECT_EQ(Handle(447), 0);
        club.Match(2, 0);
        // A value other than 0 shows that firing 447 resets the counter, and that it stays at 5
        // when there is no local sponsor.
        sim_event_state().wait_counters[8].months = 5;
        EXPECT_EQ(Handle(447), local ? 1 : 0);
        EXPECT_EQ(sim_squad_event_bit(5) != 0, local);
        EXPECT_EQ(sim_event_state().wait_counters[8].months, local ? 0 : 5);
        if (!local) {
            continue;
        }
        EXPECT_EQ(Handle(447), 0);  // once a game
        EXPECT_EQ(Handle(448), 0);  // the counter waits for a month start
        // Set by hand in place of a month start.
        sim_event_state().wait_counters[8].months = 1;
        EXPECT_EQ(Handle(448), 1);
        // 449: a schedule entry with outcome 2 whose item is of kind 1.
        EXPECT_EQ(Handle(449), 0);
        // The date still stands at month 6, week 1, half 0, so this is step 50. The first entry
        // has the outcome but the wrong kind, the second the kind but the wrong outcome: both must
        // hold in the same entry.
        CalendarStep& s = *sim_calendar_step_at(sim_state().date.step);
        s.schedule[0] = {8, 2, 0};  // kind 0
        s.schedule[1] = {9, 1, 0};
        EXPECT_EQ(Handle(449), 0);
        s.schedule[1].outcome = 2;
        EXPECT_EQ(Handle(449), 1);
        // 450: a home league match and a series index above 0.
        EXPECT_EQ(Handle(450), 0);
        club.OnLeagueSchedule();
        sim_sponsor_record().series_step = 0;
        // Sponsor 1 is local at index 0, so it is the index that keeps 450 from firing here.
        club.Sponsors(1, {}, 0);
        EXPECT_EQ(Handle(450), 0);
        club.Sponsors(3, {}, 2);
        EXPECT_FALSE(sim_secretary_known(3));
        EXPECT_EQ(Handle(450), 1);
        // Firing 450 also makes secretary 3 known.
        EXPECT_TRUE(sim_secretary_known(3));
        // The queue is not emptied in between, so it also shows that the calls answering 0 posted
        // nothing.
        EXPECT_EQ(Types(), (std::vector<int>{447, 448, 449, 450}));
    }
}

TEST(SimSponsorEvents, SponsorMilestonesNeedALocalSponsor) {
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local);
        Club club;
        club.Sponsors(local ? 1 : 4, {}, 0);
        // Right week, wrong half: 484 waits for half 0.
        SetDate(0, 2, 0, 1);
        EXPECT_EQ(Handle(484), 0);
        SetDate(0, 2, 0, 0);
        EXPECT_EQ(Handle(484), local ? 1 : 0);
        // Bit 15 is the one the title follow-ups need before the sponsor's event is posted.
        EXPECT_EQ(sim_squad_event_bit(15) != 0, local);
        EXPECT_EQ(Handle(484), 0);
        // 485: stage 0 and seasons + 1 at least 3.
        sim_sponsor_record().series_seasons = 1;
        EXPECT_EQ(Handle(485), 0);
        sim_sponsor_record().series_seasons = 2;
        EXPECT_EQ(Handle(485), local ? 1 : 0);
        if (!local) {
            continue;
        }
        // 486: at 11/3/0, the league won or the cup's final reached.
        SetDate(0, 11, 3, 0);
        SeasonHistoryRecord* h = sim_history_record_ago(0);
        // Lower numbers are better results: 3 falls short of the final, 2 reaches it.
        h->results[10][0] = 3;
        EXPECT_EQ(Handle(486), 0);
        h->results[10][0] = 2;
        EXPECT_EQ(Handle(486), 1);
        // 487: the series' next sponsor at stage 1 after five seasons.
        club.Sponsors(2, {}, 1);
        sim_sponsor_record().series_seasons = 4;
        EXPECT_EQ(Handle(487), 0);
        sim_sponsor_record().series_seasons = 5;
        EXPECT_EQ(Handle(487), 1);
        h->results[7][0] = 2;
        EXPECT_EQ(Handle(488), 1);
        EXPECT_EQ(Types(), (std::vector<int>{484, 485, 486, 487, 488}));
    }
}

TEST(SimSponsorEvents, SponsorAidOnceASeasonBelowTheMoneyLimit) {
    struct Case {
        int type, stage, funds;
        bool fires;
        int amount;
    };
    // The limits are exclusive: at stage 0, funds of 9,999 bring 5,000 and end at 14,999, while
    // 10,000 bring nothing. 489 belongs to stage 0, 490 and 491 to stage 1.
    const Case cases[] = {
        {489, 0, 9999, true, 5000},   {489, 0, 10000, false, 0}, {489, 1, 100, false, 0},
        {490, 1, 49999, true, 10000}, {490, 1, 50000, false, 0}, {491, 1, 99999, true, 30000},
        {491, 0, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.stage << "/" << c.funds);
        Club club;
        // The main sponsor is chosen to match the stage, so it is local in each case and a refusal
        // comes from the stage or the funds.
        club.Sponsors(c.stage == 0 ? 1 : 2, {}, c.stage);
        sim_event_flag_set(484);
        SetDate(1, 8, 2, 0);
        sim_state().own.funds = c.funds;
        EXPECT_EQ(Handle(c.type), c.fires ? 1 : 0);
        EXPECT_EQ(sim_state().own.funds, c.funds + c.amount);
        EXPECT_EQ(sim_history_flag_test(0x40000), c.fires);
        if (c.fires) {
            SimEvent e = sim_event_state().queue[0];
            EXPECT_EQ(e.type, c.type);
            // Word 2 of the event carries the sponsor and word 3 the amount paid.
            EXPECT_EQ(sim_event_word(e, 2), c.stage == 0 ? 1 : 2);
            EXPECT_EQ(sim_event_word(e, 3), c.amount);
            // The season's bit keeps the others quiet; the own flag is never tested.
            EXPECT_EQ(Handle(489), 0);
            EXPECT_EQ(Handle(490), 0);
            EXPECT_EQ(Handle(491), 0);
        }
    }
    // Without 484, with secretary 3, or off the date: nothing.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Club club;
        club.Sponsors(1, {}, 0);
        if (variant != 0) {
            sim_event_flag_set(484);
        }
        sim_state().own.secretary_index = variant == 1 ? 3 : 0;
        SetDate(1, 8, 2, variant == 2 ? 1 : 0);
        sim_state().own.funds = 0;
        EXPECT_EQ(Handle(489), 0);
        EXPECT_EQ(sim_state().own.funds, 0);
    }
}
