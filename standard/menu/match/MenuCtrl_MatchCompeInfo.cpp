/*
 * Shows one competition on two pages under a tab: its table, groups or bracket, and its fixtures.
 * CreateScreens lets BuildWork copy the season's data into a work record, derives a table record
 * and a fixtures record from it with FillTable and FillFixtures, and hands these to the page
 * screens. The records live in temporary buffers that are given back before CreateScreens returns.
 * Update then waits for the screens, opens them, lets the tab cursor choose the page and, after a
 * decision, waits for the closing before it calls OnExit. The menu variant adds a guide message
 * and pops its own entry from the menu task in OnExit.
 */
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/TaikaiInfoBracketScreen.h"
#include "standard/menu/match/TaikaiInfoFixturesScreens.h"
#include "standard/menu/match/TaikaiInfoTabScreen.h"
#include "standard/menu/match/TaikaiInfoTableScreens.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kTopBarInFront = 200;
constexpr int32_t kTopBarBehind = 56;
constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
// A page with these flags stays open but is neither drawn nor given input, so turning pages is a
// change of flags without opening or closing.
constexpr uint32_t kOutOfPlay = MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff;
// BuildWork gives this competition kind 1 whatever format its master record names.
constexpr int32_t kSuperCup = 6;

int32_t Clamp0(int32_t v) {
    return v < 0 ? 0 : v;
}

// Fixture slot of a knockout tie as the season lays its block out: per round the first legs,
// then (two-legged) the second legs; -1 outside the block's 62 fixtures.
int32_t KnockoutSlot(int32_t draw, int32_t legs, int32_t round, int32_t tie, int32_t secondLeg) {
    // Skips the earlier rounds with all their legs, then adds the tie and, for a second leg, the
    // ties of the round itself. If rounds 0 and 1 have 8 and 4 ties over two legs, the second leg
    // of tie 3 in round 1 is slot 16 + 3 + 4 = 23.
    int32_t base = 0;
    for (int32_t r = 0; r < round; ++r) {
        base += legs * sim_knockout_ties_in_round(draw, r);
    }
    const int32_t slot =
        base + tie + (secondLeg != 0 ? sim_knockout_ties_in_round(draw, round) : 0);
    return slot >= 0 && slot < 62 ? slot : -1;
}

const FixtureRecord* KnockoutFixture(const CompeInfoWork& w, int32_t round, int32_t tie,
                                     int32_t secondLeg) {
    // Null when the slot falls outside the block, so callers must test the result.
    const int32_t slot = KnockoutSlot(w.clubCount, w.homeAway != 0 ? 2 : 1, round, tie, secondLeg);
    return slot < 0 ? nullptr : &w.block.knockout.fixtures[slot];
}

int32_t KnockoutRounds(const CompeInfoWork& w) {
    // Rounded down: 16 clubs give 4 rounds, and so do 20.
    return sim_log2_floor(w.clubCount);
}

// A buffer of the shared scratch pair, or of the heap when both are taken.
struct Scratch {
    // The memory is cleared on both paths. data stays null when the heap has nothing either, so
    // users must test it. A shared buffer is not asked for a size, so size has to fit into one.
    explicit Scratch(size_t size) {
        data = GetMemoryManager().TakeScratchBuffer();
        shared = data != nullptr;
        if (!shared) {
            data = MemAlloc(size);
        }
        if (data != nullptr) {
            std::memset(data, 0, size);
        }
    }
    // shared remembers where the memory came from, since the two kinds are given back in different
    // ways.
    ~Scratch() {
        if (shared) {
            GetMemoryManager().ReturnScratchBuffer();
        } else {
            MemFree(data);
        }
    }
    // A copy would give the same buffer back twice.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    void* data = nullptr;
    bool shared = false;
};

}  // namespace

TaskMenu* MenuCtrl_MatchCompeInfo::MenuTask() {
    return gTaskManager != nullptr ? dynamic_cast<TaskMenu*>(gTaskManager->GetTask(1)) : nullptr;
}

// Creates the screens at once, so both values have to be stored before the call.
void MenuCtrl_MatchCompeInfo::SetParams(const CompeInfoParams& params) {
    mode_ = params.mode;
    competition_ = params.competition;
    CreateScreens();
}

// Copies no more than the record holds. A short block keeps the defaults in the fields that it
// does not reach, and a longer one is cut off.
void MenuCtrl_MatchCompeInfo::Setup(const void* block, uint32_t size) {
    CompeInfoParams params{0, 1, 0};
    std::memcpy(&params, block, size < sizeof params ? size : sizeof params);
    SetParams(params);
}

int32_t MenuCtrl_MatchCompeInfo::CurrentRound() {
    return sim_state().date.step;
}

int32_t MenuCtrl_MatchCompeInfo::CreateTabScreen() {
    return Owner() != nullptr ? Owner()->AddNode<TaikaiInfoTabScreen>(Heap()) : -1;
}

// Index of the smallest bracket that holds the clubs: 10 clubs need the bracket of 16, class 2,
// and 32 need class 3. More than 32 fall back to class 0, the bracket of four, which CreateScreens
// reports.
int32_t MenuCtrl_MatchCompeInfo::BracketClass(int32_t clubs) {
    static constexpr int32_t kSizes[4] = {4, 8, 16, 32};
    for (int32_t i = 0; i < 4; ++i) {
        if (kSizes[i] >= clubs) {
            return i;
        }
    }
    return 0;
}

// Takes the season's blocks by value, so the changes made below for display touch the copy and
// leave the season as it is. Mode 1 has the tables worked out through the sim calls; other modes
// take the ones stored in the block.
void MenuCtrl_MatchCompeInfo::BuildWork(CompeInfoWork& w, int32_t mode, int32_t competition) {
    // Fields not set below rely on this: matchDay stays 0 without a current match, and the group
    // rows of the first draw have zero figures.
    std::memset(&w, 0, sizeof w);
    const CompetitionMaster* master = sim_competition_master(competition);
    w.kind = competition == kSuperCup ? 1 : master->format;
    if (const OwnMatchEntry* e = sim_own_match_current()) {
        w.matchDay[0] = e->competition;
        w.matchDay[1] = e->round;
        w.matchDay[3] = e->deciding;
        w.matchDay[4] = e->first_leg_home;
        w.matchDay[5] = e->first_leg_away;
    }
    w.homeAway = sim_competition_rule_byte(competition, 3);
    w.groupCount = master->reserved25[0];
    w.clubCount = master->club_count;
    switch (w.kind) {
        case kSimFormatLeague:
            w.block.league = *sim_league_block(competition);
            if (mode == 1) {
                sim_league_table_of(&w.snapshot.league, competition);
            } else {
                w.snapshot.league = w.block.league.table;
            }
            break;
        case kSimFormatCupGroups:
            w.block.group = *sim_cup_group_block(competition);
            if (mode == 1) {
                sim_group_tables_of(&w.snapshot.group, competition);
            } else if (w.block.group.match_days == 1) {
                // Before the first round's table: the draw with no figures.
                w.snapshot.group.competition = w.block.group.competition;
                // Copies just the club into each row, so a table exists before any match day has
                // been counted.
                for (int32_t g = 0; g < 4; ++g) {
                    for (int32_t k = 0; k < 4; ++k) {
                        w.snapshot.group.rows[g][k].club = w.block.group.clubs[g][k];
                    }
                }
            } else {
                w.snapshot.group = w.block.group.tables;
            }
            break;
        case kSimFormatKnockout: {
            w.block.knockout = *sim_knockout_block(competition);
            if (mode == 1) {
                sim_knockout_places_of(&w.snapshot.knockout, competition);
            } else {
                w.snapshot.knockout = w.block.knockout.places;
            }
            // One leg back from the next leg to play.
            KnockoutBlock& k = w.block.knockout;
            // Round 2 with leg_state 0 becomes round 1 with leg_state 1, and round 2 with
            // leg_state 1 becomes round 2 with leg_state 0. At the very start, round 0 with
            // leg_state 0, the clamp keeps round 0.
            int32_t round = k.round;
            if (k.leg_state == 0) {
                round = Clamp0(round - 1);
                k.leg_state = 1;
            } else {
                k.leg_state = 0;
            }
            // Keeps the round inside the bracket: with 16 clubs the rounds are 0 to 3, so 4
            // becomes 3.
            if (round >= KnockoutRounds(w)) {
                round = Clamp0(round - 1);
            }
            k.round = static_cast<uint8_t>(round);
            break;
        }
        default:
            break;
    }
}

void MenuCtrl_MatchCompeInfo::FillTable(CompeInfoTable& t, const CompeInfoWork& w, int32_t mode,
                                        int32_t competition) {
    std::memset(&t, 0, sizeof t);
    t.competition = competition;
    t.kind = w.kind;
    t.groupCount = w.groupCount;
    t.clubCount = w.clubCount;
    const int32_t legs = w.homeAway != 0 ? 2 : 1;
    switch (w.kind) {
        case kSimFormatLeague:
            // Mode 0 shows one match day less than the block counts, so a count of 1, before any
            // table, gives round 0. Other modes show the count itself.
            t.round = w.block.league.match_days - (mode == 0 ? 1 : 0);
            // Each club meets every other once per leg: 20 clubs over two legs give 38.
            t.roundCount = (w.clubCount - 1) * legs;
            // The size is that of the target, so the rows on both sides must have the same layout.
            // In mode 0 both copies come from the same stored table and are equal; in mode 1 they
            // can differ.
            std::memcpy(t.league.current, w.snapshot.league.rows, sizeof t.league.current);
            std::memcpy(t.league.previous, w.block.league.table.rows, sizeof t.league.previous);
            break;
        case kSimFormatCupGroups:
            t.round = w.block.group.match_days - (mode == 0 ? 1 : 0);
            // Without the test, a competition with no clubs would get a negative number of rounds.
            t.roundCount = w.clubCount > 0 ? (w.clubCount - 1) * legs : 0;
            std::memcpy(t.group.current, w.snapshot.group.rows, sizeof t.group.current);
            std::memcpy(t.group.previous, w.block.group.tables.rows, sizeof t.group.previous);
            break;
        case kSimFormatKnockout: {
            const int32_t rounds = KnockoutRounds(w);
            // The block holds a round index, while shown is a count, so one is added. The cap
            // keeps the loop below inside the rounds array.
            int32_t shown = w.block.knockout.round + 1;
            if (shown > CompeInfoTable::kRounds) {
                shown = CompeInfoTable::kRounds;
            }
            t.round = shown;
            t.roundCount = rounds;
            int32_t n = 0;
            // The list of clubs comes from the first legs of round 0, home before away for each
            // tie. Invalid clubs are left out without a gap, and the second test of n guards the
            // array when a tie's home club takes the last place.
            const int32_t firstTies = sim_knockout_ties_in_round(w.clubCount, 0);
            for (int32_t tie = 0; tie < firstTies && n < 32; ++tie) {
                const FixtureRecord* f = KnockoutFixture(w, 0, tie, 0);
                if (f == nullptr) {
                    break;
                }
                for (int32_t club : {f->home, f->away}) {
                    if (CompeInfoValidClub(club) && n < 32) {
                        t.knockout.clubs[n++] = club;
                    }
                }
            }
            for (int32_t j = 0; j < shown; ++j) {
                int32_t ties = sim_knockout_ties_in_round(w.clubCount, j);
                if (ties > CompeInfoTable::kTies) {
                    ties = CompeInfoTable::kTies;
                }
                auto& round = t.knockout.rounds[j];
                round.ties = ties;
                // In a two-legged competition the second leg decides a tie. The last round is
                // played once, so its only leg is read.
                const int32_t second = w.homeAway != 0 && j != rounds - 1 ? 1 : 0;
                for (int32_t tie = 0; tie < ties; ++tie) {
                    int32_t* out = round.tie[tie];
                    // The first value names the winner as 0 or 1, an index into the two clubs
                    // stored after it; 2 means undecided and also stays for a tie without a
                    // fixture.
                    out[0] = 2;
                    const FixtureRecord* f = KnockoutFixture(w, j, tie, second);
                    if (f == nullptr) {
                        continue;
                    }
                    // A second leg is read with its clubs back in first-leg order.
                    out[1] = second != 0 ? f->away : f->home;
                    out[2] = second != 0 ? f->home : f->away;
                    // Outcome 2 picks the fixture's home club and 3 its away club. In a second leg
                    // the clubs were stored the other way round, so the index flips too: a home
                    // win there gives 1.
                    if (f->outcome == 2) {
                        out[0] = second != 0 ? 1 : 0;
                    } else if (f->outcome == 3) {
                        out[0] = second != 0 ? 0 : 1;
                    }
                    // In mode 0 the latest round shown is left undecided, even where its fixture
                    // already has an outcome.
                    if (mode == 0 && j == shown - 1) {
                        out[0] = 2;
                    }
                }
            }
            break;
        }
        default:
            break;
    }
}

void MenuCtrl_MatchCompeInfo::FillFixtures(CompeInfoFixtures& x, const CompeInfoWork& w,
                                           int32_t mode, int32_t competition, int32_t week) {
    std::memset(&x, 0, sizeof x);
    x.mode = mode;
    x.competition = competition;
    x.kind = w.kind;
    x.groupCount = w.groupCount;
    const int32_t legs = w.homeAway != 0 ? 2 : 1;
    // A fixture is listed when it is played in the given step and both its clubs are valid; slots
    // without a draw drop out here.
    auto shows = [week](const FixtureRecord& f) {
        return f.step == week && CompeInfoValidClub(f.home) && CompeInfoValidClub(f.away);
    };
    switch (w.kind) {
        case kSimFormatLeague: {
            x.round = w.block.league.match_days;
            x.ties = 10;
            x.roundCount = (w.clubCount - 1) * legs;
            int32_t n = 0;
            for (const FixtureRecord& f : w.block.league.fixtures) {
                if (n < 10 && shows(f)) {
                    // The shown fixtures start at index kShown. The part before it is for the
                    // first legs of knockout ties and stays zero in a league.
                    x.fixtures[CompeInfoFixtures::kShown + n++] = f;
                }
            }
            break;
        }
        case kSimFormatCupGroups:
            x.round = w.block.group.match_days;
            x.ties = 2;
            x.roundCount = w.clubCount > 0 ? (w.clubCount - 1) * legs : 0;
            for (int32_t g = 0; g < 4; ++g) {
                int32_t n = 0;
                for (const FixtureRecord& f : w.block.group.fixtures[g]) {
                    if (n < 2 && shows(f)) {
                        // Each group has two fixed places: the second fixture of group 2 goes to
                        // kShown + 5. A group with fewer fixtures leaves its place zero, and the
                        // other groups do not move up.
                        x.fixtures[CompeInfoFixtures::kShown + g * 2 + n++] = f;
                    }
                }
            }
            break;
        case kSimFormatKnockout: {
            const int32_t rounds = KnockoutRounds(w);
            // Takes the round and the leg that BuildWork has already stepped back, not the week,
            // which serves the league and the groups.
            int32_t round = w.block.knockout.round;
            x.round = round;
            x.roundCount = rounds;
            int32_t ties = sim_knockout_ties_in_round(w.clubCount, round);
            if (ties == 0) {
                // Past the final: its one tie.
                round = Clamp0(round - 1);
                ties = 1;
            }
            if (ties > CompeInfoFixtures::kShown) {
                ties = CompeInfoFixtures::kShown;
            }
            x.ties = ties;
            // The last round has one leg, so both leg values are forced to 0 there, whatever the
            // competition's rule or the block says.
            const bool last = round >= rounds - 1;
            x.twoLeg = last ? 0 : w.homeAway;
            x.secondLeg = last ? 0 : w.block.knockout.leg_state;
            for (int32_t t = 0; t < ties; ++t) {
                if (const FixtureRecord* f = KnockoutFixture(w, round, t, x.secondLeg)) {
                    x.fixtures[CompeInfoFixtures::kShown + t] = *f;
                }
                // For a second leg, the first leg of the same tie goes kShown places lower, so a
                // screen can find the pair from one index.
                if (x.secondLeg != 0) {
                    if (const FixtureRecord* f = KnockoutFixture(w, round, t, 0)) {
                        x.fixtures[t] = *f;
                    }
                }
            }
            break;
        }
        default:
            break;
    }
}

void MenuCtrl_MatchCompeInfo::CreateScreens() {
    SelectCompetition();
    // Room for the two pages, the second bracket half, the tab and whatever ExtraHandles asks for.
    AllocScreenHandles(4 + ExtraHandles());
    TaskBase* task = Owner();
    Scratch workBuffer(sizeof(CompeInfoWork));
    // Without an owner or a buffer no screen is created, and the state stays at 0.
    if (task == nullptr || workBuffer.data == nullptr) {
        state_ = 0;
        return;
    }
    auto& work = *static_cast<CompeInfoWork*>(workBuffer.data);
    BuildWork(work, mode_, competition_);
    kind_ = work.kind;
    CHeap* heap = Heap();
    twoHalves_ = 0;
    switch (work.kind) {
        case kSimFormatCupGroups:
            first_ = task->AddNode<TaikaiInfoGroupScreen>(heap);
            second_ = task->AddNode<TaikaiInfoGroupFixturesScreen>(heap);
            break;
        case kSimFormatKnockout: {
            const int32_t c = BracketClass(work.clubCount);
            if (work.clubCount > 32) {
                std::fprintf(stderr,
                             "competition info: competition %d draws %d clubs, the bracket shows "
                             "the first %d\n",
                             static_cast<int>(competition_), static_cast<int>(work.clubCount), 4);
            }
            // Class 3, from 17 to 32 clubs, does not go on one screen: the bracket is split in
            // two, with part 1 on first_ and part 2 on third_. Smaller brackets get one screen
            // with part 0.
            if (c == 3) {
                first_ = task->AddNode<TaikaiInfoBracketScreen>(heap);
                third_ = task->AddNode<TaikaiInfoBracketScreen>(heap);
                twoHalves_ = 1;
            } else {
                first_ = task->AddNode<TaikaiInfoBracketScreen>(heap);
            }
            if (auto* b = dynamic_cast<TaikaiInfoBracketScreen*>(GetScreen(first_))) {
                b->SetParams(competition_, c, c == 3 ? 1 : 0);
            }
            if (auto* b = dynamic_cast<TaikaiInfoBracketScreen*>(GetScreen(third_))) {
                b->SetParams(competition_, c, 2);
            }
            second_ = task->AddNode<TaikaiInfoKnockoutFixturesScreen>(heap);
            break;
        }
        // The league pages also serve any kind that is neither groups nor knockout.
        default:
            first_ = task->AddNode<TaikaiInfoLeagueScreen>(heap);
            second_ = task->AddNode<TaikaiInfoLeagueFixturesScreen>(heap);
            break;
    }
    AddScreenHandle(first_);
    AddScreenHandle(second_);
    if (twoHalves_ != 0) {
        AddScreenHandle(third_);
    }
    tab_ = CreateTabScreen();
    AddScreenHandle(tab_);
    {
        // The block ends before the fixtures buffer is taken, so with the work buffer no more than
        // two are held at once, which is what the shared pair offers. The screens must have taken
        // over the data when SetData returns.
        Scratch tableBuffer(sizeof(CompeInfoTable));
        if (tableBuffer.data != nullptr) {
            auto& table = *static_cast<CompeInfoTable*>(tableBuffer.data);
            FillTable(table, work, mode_, competition_);
            if (auto* s = dynamic_cast<TaikaiInfoTableSink*>(GetScreen(first_))) {
                s->SetData(table);
            }
            if (auto* s = dynamic_cast<TaikaiInfoTableSink*>(GetScreen(third_))) {
                s->SetData(table);
            }
        }
    }
    {
        Scratch fixturesBuffer(sizeof(CompeInfoFixtures));
        if (fixturesBuffer.data != nullptr) {
            auto& fixtures = *static_cast<CompeInfoFixtures*>(fixturesBuffer.data);
            FillFixtures(fixtures, work, mode_, competition_, CurrentRound());
            if (auto* s = dynamic_cast<TaikaiInfoFixturesSink*>(GetScreen(second_))) {
                s->SetData(fixtures);
            }
        }
    }
    state_ = 0;
}

// Puts every screen one layer above the tab, then moves the tab back to the layer itself; the
// other order would lose the tab's value.
void MenuCtrl_MatchCompeInfo::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer + 1);
    SetScreenLayer(tab_, layer);
}

// From the closing and closed states the controller goes back to state 1, where Update opens the
// screens again. States 0 to 2 are left as they are.
void MenuCtrl_MatchCompeInfo::Open() {
    if (state_ == 3 || state_ == 4 || state_ == 5) {
        state_ = 1;
    }
}

void MenuCtrl_MatchCompeInfo::ReleaseScreens() {
    ReleaseScreenHandles();
    // Forgets the released handles, so that no later call uses one from the last set of screens.
    first_ = second_ = third_ = tab_ = -1;
    twoHalves_ = 0;
}

void MenuCtrl_MatchCompeInfo::Start() {
    for (int32_t h : {first_, second_, tab_}) {
        SetScreenInput(h, GetPadState());
    }
    if (twoHalves_ != 0) {
        SetScreenInput(third_, GetPadState());
    }
    StartScreens();
    // Everything starts hidden until state 1 opens it. The pages also start out of play, because
    // state 2 picks the visible one from the tab cursor.
    SetScreensFlags(kHidden);
    for (int32_t h : {first_, second_, third_}) {
        SetScreenFlags(h, kOutOfPlay);
    }
    state_ = 1;
}

// Runs on each update with the table tab chosen, after state 2 has put all pages out of play, so
// the focused half has to be brought back each time. A decision on it opens the other half and
// moves focus_ between 1, first_, and 2, third_.
void MenuCtrl_MatchCompeInfo::SwitchBracketHalf() {
    const int32_t shown = focus_ == 1 ? first_ : third_;
    const int32_t other = focus_ == 1 ? third_ : first_;
    ClearScreenFlags(shown, kOutOfPlay);
    if (GetScreenDecision(shown) >= 0) {
        SetScreenFlags(shown, kOutOfPlay);
        ClearScreenFlags(other, kOutOfPlay);
        OpenScreen(other);
        focus_ = focus_ == 1 ? 2 : 1;
    }
}

int32_t MenuCtrl_MatchCompeInfo::Update() {
    switch (state_) {
        case 0:
            // In state 0 the result 1 means ready and 2 means still waiting; later 2 means running
            // and 3 finished.
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            if (TaskMenu* menu = MenuTask()) {
                menu->SetBackdropAlpha(layer_ - 1);
            }
            if (TaskMenuResident* resident = GetMenuResidentTask()) {
                // The top bar stays in front while the pages are up; state 3 puts it behind again.
                resident->SetTopBarPriority(kTopBarInFront);
            }
            ClearScreensFlags(kHidden);
            OpenScreens();
            state_ = 2;
            return 2;
        case 2: {
            const int32_t decision = GetScreenDecision(tab_);
            const int32_t cursor = GetScreenCursor(tab_);
            // All pages go out of play first and one is brought back after, so at most one is
            // drawn and takes input. A cursor other than 0 or 1 shows none.
            for (int32_t h : {first_, second_, third_}) {
                SetScreenFlags(h, kOutOfPlay);
            }
            if (cursor == 1) {
                ClearScreenFlags(second_, kOutOfPlay);
            } else if (cursor == 0) {
                if (twoHalves_ != 0) {
                    SwitchBracketHalf();
                } else {
                    ClearScreenFlags(first_, kOutOfPlay);
                }
            }
            if (decision >= 0) {
                SetScreensFlags(kHidden);
                state_ = 3;
            }
            return 2;
        }
        case 3:
            if (AreScreensStatus(6)) {
                if (TaskMenu* menu = MenuTask()) {
                    menu->SetBackdropAlpha(0);
                }
                if (TaskMenuResident* resident = GetMenuResidentTask()) {
                    resident->SetTopBarPriority(kTopBarBehind);
                }
                // Runs once per closing, as state 5 follows at once. The result 3 comes with the
                // next update.
                OnExit();
                state_ = 5;
            }
            return 2;
        case 4:
        case 5:
            return 3;
        default:
            return 2;
    }
}

MenuCtrl_MatchCompeInfoMenu::MenuCtrl_MatchCompeInfoMenu(TaskBase* owner, CHeap* heap)
    : MenuCtrl_MatchCompeInfo(owner, heap) {
    musicId = 8;
}

// The base call sets the layer of every listed screen, so the message window comes after it; at
// layer + 10 it lies above the pages at layer + 1.
void MenuCtrl_MatchCompeInfoMenu::SetLayer(int32_t layer) {
    MenuCtrl_MatchCompeInfo::SetLayer(layer);
    SetScreenLayer(messageWindowHandle_, layer + 10);
}

void MenuCtrl_MatchCompeInfoMenu::CreateScreens() {
    MenuCtrl_MatchCompeInfo::CreateScreens();
    text_.Acquire(*this, kTextFile);
    CreateMessageWindow(Heap());
    // Raises the bar already at creation, before state 1 does so. ReleaseScreens lowers it again,
    // which also covers a release that did not pass through state 3.
    if (TaskMenuResident* resident = GetMenuResidentTask()) {
        resident->SetTopBarPriority(kTopBarInFront);
    }
}

void MenuCtrl_MatchCompeInfoMenu::ReleaseScreens() {
    MenuCtrl_MatchCompeInfo::ReleaseScreens();
    text_.Release(*this);
    if (TaskMenuResident* resident = GetMenuResidentTask()) {
        resident->SetTopBarPriority(kTopBarBehind);
    }
}

void MenuCtrl_MatchCompeInfoMenu::Start() {
    MenuCtrl_MatchCompeInfo::Start();
    ResetGuide();
    // The text may not be available; then the guide stays empty, but the message window opens all
    // the same.
    if (const MessageWindow::Message* m = text_.Message()) {
        SetGuide(1, m, kGuidePage);
    }
    OpenMessageWindow(0);
}

// This variant has an entry of its own in the menu task, so it removes it when its screens have
// closed.
void MenuCtrl_MatchCompeInfoMenu::OnExit() {
    if (TaskMenu* menu = MenuTask()) {
        menu->PopScreen();
    }
}
