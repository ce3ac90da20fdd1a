// Feeds arbitrary bytes to the season records the competition information, the match result and
// the magazine's article pages read: a live league, group or knockout block (then its work copy,
// table, fixtures, rows and bracket views, also with any draw size), a match result block (its
// score and event rows), and the cup groups of competition 10, the national side, the lower
// leagues and an own member (the competition report and profile pages).
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/menu/match/GameAfterRows.h"
#include "standard/menu/match/InfoCompetitionScreen.h"
#include "standard/menu/match/InfoProfileScreen.h"
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"
#include "standard/menu/match/TaikaiInfoRows.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/simtables/SimTables.h"

namespace {

// Allocated as 32-bit words, so the archive starts on a 4-byte boundary; the capacity is in bytes,
// hence the division.
std::vector<uint32_t> gArchive(kSimArchiveCapacity / 4);
// Results are stored here because a volatile write cannot be optimised away, which keeps the calls
// that produce them.
volatile int gSink;

// Runs once per process, so the simulation state carries over from one input to the next.
void setUp() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    sim_state_clear();
    const std::vector<uint8_t> gz = simtables::buildArchive(simtables::defaultWorld());
    sim_archive_load(kSimResidentSlot, gArchive.data(), kSimArchiveCapacity, gz.data(),
                     static_cast<uint32_t>(gz.size()));
}

CompeInfoWork gWork;
CompeInfoTable gTable;
CompeInfoFixtures gFixtures;
MatchResultBlock gResult;

// Fills the table and fixtures from gWork, then passes them to every row builder whatever their
// kind, so the kind tests run as well. The output arrays have exactly the sizes the builders
// declare.
void readViews(int32_t mode, int32_t competition, int32_t week) {
    int sum = 0;
    MenuCtrl_MatchCompeInfo::FillTable(gTable, gWork, mode, competition);
    MenuCtrl_MatchCompeInfo::FillFixtures(gFixtures, gWork, mode, competition, week);
    static CompeInfoTableRow rows[20];
    static CompeInfoTableRow groups[4][4];
    static CompeInfoFixtureRow fixtures[16];
    static CompeInfoFixtureRow groupFixtures[4][2];
    static CompeInfoBracketSlot slots[16];
    int32_t counts[4];
    sum += CompeInfoLeagueRows(gTable, rows);
    CompeInfoGroupRows(gTable, groups, counts);
    // counts[0] is read before the group fixtures call below overwrites the array.
    sum += counts[0] + CompeInfoLeagueFixtureRows(gFixtures, fixtures);
    sum += CompeInfoGroupFixtureRows(gFixtures, groupFixtures, counts);
    sum += CompeInfoKnockoutFixtureRows(gFixtures, fixtures);
    // Tries all 4 x 3 = 12 views on the same table, including classes that do not fit the draw
    // size.
    for (int32_t c = 0; c < 4; ++c) {
        for (int32_t half = 0; half < 3; ++half) {
            sum += CompeInfoBracketSlots(gTable, c, half, slots);
        }
    }
    gSink = sum;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t kind = 0; kind < 4; ++kind) {
        // Bytes 0 to 7 are the header with kind, mode, week, draw size and flags; the body starts
        // at byte 8. The seeds ask for mode 1 and week 8.
        std::vector<uint8_t> s(7000, 0);
        s[0] = kind;
        s[1] = 1;
        s[2] = 8;
        // A competition id, some clubs and a fixture.
        s[8] = kind == 0 ? 1 : kind == 1 ? 3 : 4;
        for (size_t i = 0; i < 16; ++i) {
            // Sets the low byte of sixteen consecutive 32-bit values to 1..16, starting 12 bytes
            // into the body.
            s[20 + 4 * i] = static_cast<uint8_t>(1 + i);
        }
        seeds.push_back(s);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    // The eight header bytes are read without further tests, so shorter inputs end here.
    if (size < 8) {
        return 0;
    }
    const int32_t kind = data[0] % 4;
    const int32_t mode = data[1] & 1;
    const int32_t week = data[2];
    const int32_t draw = data[3];
    const uint8_t* body = data + 8;
    const size_t n = size - 8;
    // Competitions of the sample world: 1 league, 3 cup groups, 4 and 5 knockouts.
    static constexpr int32_t kIds[4] = {1, 3, 4, 5};
    const int32_t id = kIds[kind];
    // Short bodies leave the rest of the block zero and long ones are cut. The id is written last,
    // over the first four bytes, so the block always names the competition that is looked up
    // afterwards.
    auto fill = [&](void* block, size_t bytes) {
        std::memset(block, 0, bytes);
        std::memcpy(block, body, n < bytes ? n : bytes);
        std::memcpy(block, &id, sizeof id);
    };
    if (kind == 0) {
        fill(sim_league_block_at(0), sizeof(LeagueBlock));
    } else if (kind == 1) {
        fill(sim_cup_group_block_at(0), sizeof(CupGroupBlock));
    } else {
        fill(sim_knockout_block_at(0), sizeof(KnockoutBlock));
    }
    MenuCtrl_MatchCompeInfo::BuildWork(gWork, mode, id);
    readViews(mode, id, week);
    // Any draw size and flags the block bytes could give.
    gWork.clubCount = draw;
    gWork.homeAway = data[4] & 1;
    // The signed cast lets the group count go negative: byte 200 becomes -56.
    gWork.groupCount = static_cast<int8_t>(data[5]);
    gWork.block.knockout.round = data[6];
    gWork.block.knockout.leg_state = data[7] & 1;
    // The second pass reads the changed work copy without building it again, as BuildWork would
    // replace these values.
    readViews(mode, id, week);
    // The same bytes as a match result block.
    std::memset(&gResult, 0, sizeof gResult);
    std::memcpy(&gResult, body, n < sizeof gResult ? n : sizeof gResult);
    static MatchResultEvent events[64];
    static ScoreSheetRow rows[128];
    int32_t lines[2][23];
    for (int32_t s = 0; s < 2; ++s) {
        for (int32_t k = 0; k < 23; ++k) {
            // The mask limits the line number to 0..3 for any byte.
            lines[s][k] = gResult.sides[s].players[k].mainPosition & 3;
        }
    }
    const int32_t count = ScoreSheetEvents(gResult, events);
    int sum = ScoreSheetRows(events, count, lines, rows);
    const ScoreSheetScore score =
        ScoreSheetScoreOf(gResult, data[4] & 1, data[5] % 3, data[6], data[7]);
    sum += score.digitCount;
    static RatingRow ratings[23];
    int32_t flat[23];
    for (int32_t k = 0; k < 23; ++k) {
        flat[k] = lines[0][k];
    }
    sum += RatingRows(gResult.sides[0].players, flat, ratings);
    // The same bytes as the article pages' records.
    SeasonState& state = sim_state();
    auto copy = [&](void* to, size_t bytes, size_t from) {
        std::memset(to, 0, bytes);
        // An offset at or past the end leaves the record zero; the test also keeps the unsigned n
        // - from from wrapping.
        if (from < n) {
            std::memcpy(to, body + from, n - from < bytes ? n - from : bytes);
        }
    };
    // Picks one of four cup group blocks, and an odd byte 5 makes it competition 10.
    CupGroupBlock& cup = *sim_cup_group_block_at(data[4] & 3);
    copy(&cup, sizeof cup, 0);
    cup.competition = (data[5] & 1) != 0 ? 10 : cup.competition;
    // The records take the same body from different offsets, so their bytes may overlap.
    copy(&state.national_team, sizeof state.national_team, 64);
    copy(&state.own.squad.members[0], sizeof(SquadMember), 128);
    copy(state.regional_a, sizeof state.regional_a, 256);
    copy(state.regional_b, sizeof state.regional_b, 320);
    copy(state.regional_c, sizeof state.regional_c, 384);
    state.rival_club_id = data[7];
    state.date.month = data[6];
    MagazineArticle a{};
    InfoCompetitionScreen::Page page;
    for (int32_t feature : {2, 10, 12, 15}) {
        a.featureType = feature;
        InfoCompetitionScreen::PageOf(a, &page);
        sum += page.count;
    }
    InfoProfileScreen::Page profile;
    for (int32_t kind = 0; kind < 4; ++kind) {
        a.profile = kind;
        // The subject is the member just filled from the input, so the lookup has a matching id in
        // the squad.
        a.subject = state.own.squad.members[0].player_id;
        a.club = kind == 0 ? 0 : 226;
        InfoProfileScreen::PageOf(a, &profile);
        sum += profile.count;
    }
    // Clears the member and the national side, which would otherwise remain in the state when the
    // next input starts.
    std::memset(state.own.squad.members, 0, sizeof(SquadMember));
    std::memset(&state.national_team, 0, sizeof state.national_team);
    gSink = sum;
    return 0;
}
