// The match logic's commentary and statistics of restarts and stoppages: the codes the
// commentary line shows when a restart is taken or a stoppage applied (goals with the score
// situation, cards, period ends) and when a play is shown (who played the ball and how, refined
// by a running instruction), and the statistics records of stoppages and of every play
// (possession, and the records of its option class: who played the ball and who won it).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "standard/pkb/PkbKickBuilder.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPlaySchedulerOps.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/judge/PkbPlayTargets.h"
#include "standard/pkb/model/PkbPitch.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

// The copy is raw, so it relies on the record being exactly four 32-bit words in the order the
// commentary line expects. The assertion stops the build if a field is added, before the copy
// could run past out.
void ClockWords(int32_t out[4], const PkbPeriodRecord& clock) {
    static_assert(sizeof(PkbPeriodRecord) == 4 * sizeof(int32_t));
    std::memcpy(out, &clock, sizeof(PkbPeriodRecord));
}

PkbPeriodTime PeriodTime(const PkbPeriodRecord& c) {
    return {c.period, c.counterA, c.counterB, c.time};
}

// Periods 4 and 5 silence OnPlayCommentary and the kind 5 restart line; the statistics methods
// make the same test inline.
bool Shootout(const PkbPeriodRecord& c) {
    return c.period == 4 || c.period == 5;
}

// What a play's commentary and class records read of it.
struct PlayActors {
    PkbRoleRef s = kPkbNoRole;
    PkbRoleRef i = kPkbNoRole;
    bool S = false, I = false;
    PkbPair A{-1, -1};
    bool flag2 = false;
    bool sideChange = false;
    bool actor3First = false;
};

PlayActors ActorsOf(const PkbPlayRecord& play) {
    PlayActors a;
    if (const PkbPlan* plan = play.plans.current == 0 ? play.plans.At(0) : nullptr) {
        a.s = PkbActionSystem::GetPlanFirstParticipant(*plan);
        a.i = PkbActionSystem::GetPlanSecondParticipant(*plan);
        a.S = a.s.role < 8 && a.s.pair.IsPlayer();
        a.I = a.i.role < 8 && a.i.pair.IsPlayer();
    }
    a.A = play.ballContact.first;
    a.flag2 = play.ballContact.flags[1] != 0;
    // True when the first player on the ball belongs to the side that did not make the play.
    a.sideChange = a.A.IsPlayer() && a.A.side != play.side;
    // Holds only if the player in role 3 is himself the first contact. The flag is tested as well
    // because the role entry alone does not show that the role is in use.
    a.actor3First = play.choice.roleFlags[3] != 0 && play.choice.roles[3] == a.A &&
                    a.A.IsPlayer() && play.choice.tail.actionKind != 18;
    return a;
}

}  // namespace

// Translates a pitch side into a team index for the given period. An invalid side gives -1, and
// without a clock record the side itself is returned, so callers check for 0 or 1 before using the
// result as an index.
int32_t PkbMatchLogic::TeamOfSide(int32_t side, int32_t period) {
    if (side != 0 && side != 1)
        return -1;
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    PkbMatchClock* clock = core != nullptr ? core->GetClock() : nullptr;
    return (clock != nullptr && clock->GetRecord() != nullptr) ? clock->GetSideOfEnd(side, period)
                                                               : side;
}

// Codes of zero or below are dropped here, which lets ScoreSituation return 0 for "nothing to say"
// without its caller testing for it.
void PkbMatchLogic::Post(int32_t code, const PkbPeriodRecord& clock, int32_t team, int32_t member) {
    auto* hud = dynamic_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
    if (hud == nullptr || code <= 0)
        return;
    PkbCommentary line{code, -1, {}, team, member};
    ClockWords(line.clock, clock);
    hud->PostCommentary(line);
}

// Converts a side and slot into the team and squad member that the line names. If the team is
// missing or unbound, the line is still posted with member -1; only a pair that is no player
// suppresses it.
void PkbMatchLogic::PostFor(int32_t code, const PkbPeriodRecord& clock, const PkbPair& player) {
    if (!player.IsPlayer())
        return;
    const int32_t team = TeamOfSide(player.side, clock.period);
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    PkbTeam* t = core != nullptr && (team == 0 || team == 1) ? core->GetTeam(team) : nullptr;
    const int32_t member = t != nullptr && t->IsBound() ? t->GetMemberOfSlot(player.slot) : -1;
    Post(code, clock, team, member);
}

// The order of the tests decides the code. For a goal by team 0: 1-1 gives 41, 3-1 gives 44, 1-0
// with no earlier scorer gives 43, and 2-1 gives 42 if team 0 also scored last, else 40. A goal
// that leaves the team behind, such as 1-2, gives 0.
int32_t PkbMatchLogic::ScoreSituation(int32_t a, int32_t b, int32_t scoringTeam,
                                      int32_t lastScorer) {
    if (a == 0 && b == 0)
        return 0;
    if (a == b)
        return 41;
    const bool leads = scoringTeam == 0 ? a > b : b > a;
    // Tested before the last scorer, so a two-goal lead gives 44 even when the same team scored
    // the previous goal.
    if (std::abs(a - b) > 1)
        return leads ? 44 : 0;
    if (leads && lastScorer == scoringTeam)
        return 42;
    if (a + b == 1)
        return 43;
    return leads ? 40 : 0;
}

// The event code picks the first lines. The sanction byte is then read for every code, so the
// cases must break rather than return or the card lines would be lost.
void PkbMatchLogic::OnEventCommentary(const PkbDeadBallRecord& e, const PkbPeriodRecord& clock) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    switch (e.code) {
        case 1: {
            auto* scheduler = dynamic_cast<PkbPlayScheduler*>(GetComponent(PkbPlayScheduler::kId));
            // A test situation replaces the period-end line with 13. Otherwise periods 0 to 3 map
            // to codes 9 to 12, and later periods post nothing.
            if (scheduler != nullptr && scheduler->TestSituation()) {
                Post(13, clock, -1, -1);
            } else if (clock.period >= 0 && clock.period <= 3) {
                Post(9 + clock.period, clock, -1, -1);
            }
            break;
        }
        case 2:
        case 3: {
            const int32_t scoring = e.code == 2 ? 0 : 1;
            PkbSituation* situation = core != nullptr ? core->GetSituation() : nullptr;
            PostFor(14, clock, e.first);
            PostFor(48, clock, e.first);
            const int32_t a = situation != nullptr ? situation->GetShownScore(0) : 0;
            const int32_t b = situation != nullptr ? situation->GetShownScore(1) : 0;
            // Must be read before SetLastScorer below. If this goal were stored first, every
            // one-goal lead would look like a second goal in a row and give 42, even at 1-0.
            const int32_t last = situation != nullptr ? situation->GetLastScorer() : -1;
            Post(ScoreSituation(a, b, scoring, last), clock, -1, -1);
            PkbMatchStats* stats = core != nullptr ? core->GetStatistics() : nullptr;
            const int32_t ref[2] = {e.first.side, e.first.slot};
            // The count is compared for equality, so the line comes at exactly three goals and is
            // not repeated at the fourth.
            if (stats != nullptr && e.first.IsPlayer() &&
                stats->CountGoalsOfSlot(ref, PeriodTime(clock)) == 3)
                PostFor(45, clock, e.first);
            if (situation != nullptr)
                situation->SetLastScorer(scoring);
            break;
        }
        case 9:
            PostFor(16, clock, e.third);
            break;
        case 10:
            PostFor(17, clock, e.third);
            break;
        case 11:
            PostFor(22, clock, e.third);
            break;
        default:
            break;
    }
    // The disciplinary outcome: flags A-D of its byte.
    const int32_t byte = e.sanction & 0xff;
    static constexpr uint8_t kFlags[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 8, 9, 10};
    // The mask has already made the byte non-negative, so the upper bound is the only check the
    // index needs. Values past the table give no flags and no card line.
    const uint8_t flags = byte < 12 ? kFlags[byte] : 0;
    if ((flags & 1) != 0) {
        PostFor(49, clock, e.third);
        PkbMatchStats* stats = core != nullptr ? core->GetStatistics() : nullptr;
        const int32_t i = stats != nullptr ? stats->FindLastLogEntry(1) : -1;
        const PkbLogEntry* last = i >= 0 ? stats->GetLogEntry(i) : nullptr;
        const int32_t team = TeamOfSide(e.third.side, clock.period);
        PkbTeam* t = core != nullptr && (team == 0 || team == 1) ? core->GetTeam(team) : nullptr;
        // The log identifies players by squad member, not by slot, so the slot is converted here
        // before the comparison.
        const int32_t member = t != nullptr && t->IsBound() && e.third.IsPlayer()
                                   ? t->GetMemberOfSlot(e.third.slot)
                                   : -1;
        if (last != nullptr && last->member == member && last->side == team && last->value == 1)
            PostFor(50, clock, e.third);
    }
    if ((flags & 2) != 0)
        PostFor(50, clock, e.third);
    if ((flags & 4) != 0)
        PostFor(51, clock, e.first);
    else if ((flags & 8) != 0)
        PostFor(52, clock, e.first);
}

// Announces a restart from the stoppage that caused it. The record names the player who caused the
// stoppage, so kinds 2, 4 and 5 use 1 minus his side to name the team taking the restart.
void PkbMatchLogic::OnRestartCommentary(int32_t kind, const PkbDeadBallRecord& last,
                                        const PkbPeriodRecord& clock) {
    const int32_t period = clock.period;
    switch (kind) {
        case 0:
            // Restricted to stoppage codes 0 and 1, so a kind 0 restart after a goal (codes 2 and
            // 3) stays silent. Periods 0 to 3 map to codes 1 to 4.
            if ((last.code == 0 || last.code == 1) && period >= 0 && period <= 3)
                Post(1 + period, clock, -1, -1);
            break;
        case 1:
            Post(5, clock, -1, -1);
            break;
        case 2:
            // When the record holds no player, -1 passes through TeamOfSide unchanged and the line
            // is posted without a team.
            Post(6, clock, TeamOfSide(last.first.IsPlayer() ? 1 - last.first.side : -1, period),
                 -1);
            break;
        case 4:
        case 5:
            if (kind == 5 && Shootout(clock))
                break;
            Post(kind == 4 ? 7 : 8, clock,
                 TeamOfSide(last.third.IsPlayer() ? 1 - last.third.side : -1, period), -1);
            break;
        default:
            break;
    }
}

// Turns one stoppage into at most one statistics event. Codes without a case return before
// RecordEvent, so nothing is stored for them.
void PkbMatchLogic::OnRestartStats(const PkbDeadBallRecord& e, const PkbPeriodRecord& clock) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    PkbMatchStats* stats = core != nullptr ? core->GetStatistics() : nullptr;
    if (stats == nullptr)
        return;
    PkbMatchStats::Event ev{};
    ev.time = PeriodTime(clock);
    ev.actor[0] = ev.second[0] = -1;
    // An absent player is written as side -1 with slot 0, so readers must test the side; the slot
    // alone looks valid.
    auto withPlayer = [](int32_t out[2], const PkbPair& p) {
        out[0] = p.IsPlayer() ? p.side : -1;
        out[1] = p.IsPlayer() ? p.slot : 0;
    };
    switch (e.code) {
        case 2:
        case 3: {
            ev.side = e.code == 2 ? 0 : 1;
            const PkbStatsSide* block = stats->GetSideBlock(ev.side);
            // Once this side's first count reaches 9, further goals are no longer recorded as
            // events.
            if (block == nullptr || block->totals.counts[0] >= 9)
                return;
            ev.kind = 0;
            withPlayer(ev.actor, e.first);
            withPlayer(ev.second, e.second);
            break;
        }
        case 9:
        case 10:
        case 11:
            // Unlike the goal codes, which name the team directly, this side is a pitch side and
            // has to be mapped for the period. If that fails, the event is booked under team 0.
            ev.side = TeamOfSide(e.third.side, clock.period);
            if (ev.side != 0 && ev.side != 1)
                ev.side = 0;
            ev.kind = e.code == 11 ? 7 : 6;
            withPlayer(ev.actor, e.third);
            if (e.code != 11) {
                withPlayer(ev.second, e.first);
                ev.sanction = static_cast<int8_t>(e.sanction & 0xff);
            }
            break;
        case 12:
        case 13:
            ev.kind = e.code == 12 ? 9 : 10;
            // The team comes from the period here, not from a player: period 5 belongs to team 1,
            // anything else to team 0.
            ev.side = clock.period == 5 ? 1 : 0;
            break;
        default:
            return;
    }
    stats->RecordEvent(ev);
}

// Records restarts by kind: 2 becomes event 4, 4 becomes event 3, and 5 stays 5 outside the
// shootout. All others leave kind at -1 and are ignored. The setup already carries the side
// concerned, so it is not inverted as in the commentary.
void PkbMatchLogic::OnEventStats(const PkbRestartSetup& event) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    PkbMatchStats* stats = core != nullptr ? core->GetStatistics() : nullptr;
    const bool shootout = event.period == 4 || event.period == 5;
    const int32_t kind = event.kind == 2                ? 4
                         : event.kind == 4              ? 3
                         : event.kind == 5 && !shootout ? 5
                                                        : -1;
    if (stats == nullptr || kind < 0)
        return;
    PkbMatchStats::Event ev{};
    ev.time = {event.period, event.counterA, event.counterB, event.periodTime};
    ev.side = TeamOfSide(event.side, event.period);
    if (ev.side != 0 && ev.side != 1)
        ev.side = 0;
    ev.kind = kind;
    ev.actor[0] = ev.second[0] = -1;
    stats->RecordEvent(ev);
}

// An action kind without a category row counts as unflagged.
bool PkbMatchLogic::HasCategoryFlag(const PkbPlayRecord& play) {
    const PkbPlayTimeline::CategoryRow* row =
        PkbPlayTimeline::GetCategory(play.choice.tail.actionKind);
    return row != nullptr && row->flag != 0;
}

// Gives the group of the target the play chose, or -1 when there is no valid choice. The index is
// checked against both the array size and the filled count, since entries past the count are not
// in use.
int32_t PkbMatchLogic::OptionClass(const PkbPlayRecord& play) {
    const int32_t n = play.choice.candidate;
    if (n < 0 || n >= PkbPlayRecord::kCandidates || n >= play.candidateCount)
        return -1;
    const PkbTarget t = PkbFromWords<PkbTarget>(play.candidates[n].target);
    const PkbTargetCodeRow* row = PkbTargetCodeTable::Row(static_cast<int8_t>(t.code));
    // An unknown target code is treated as code 0. Row 0 must therefore exist, because its pointer
    // is used without a check.
    return (row != nullptr ? row : PkbTargetCodeTable::Row(0))->group;
}

// Books a play's records by option class. Several events may come from one play, and each goes
// through post, which drops pairs that are no player and sides that map to no team.
void PkbMatchLogic::OnClassStats(PkbMatchStats* stats, const PkbPlayRecord& play,
                                 const PkbPlayRecord* previous) {
    const int32_t period = play.period.period;
    auto post = [&](int32_t kind, const PkbPair& player) {
        if (!player.IsPlayer())
            return;
        PkbMatchStats::Event ev{};
        // The time is always this play's, even for the event that belongs to the previous play.
        ev.time = PeriodTime(play.period);
        ev.side = TeamOfSide(player.side, period);
        if (ev.side != 0 && ev.side != 1)
            return;
        ev.kind = kind;
        ev.actor[0] = player.side;
        ev.actor[1] = player.slot;
        ev.second[0] = -1;
        stats->RecordEvent(ev);
    };
    // The second contact of a flagged play before this one.
    if (previous != nullptr && HasCategoryFlag(*previous))
        post(1, previous->ballContact.second);
    const int32_t c = OptionClass(play);
    const PlayActors a = ActorsOf(play);
    if (!a.S || c < 0 || c > 6)
        return;
    const PkbRoleRef s = a.s;
    const PkbRoleRef i = a.i;
    const bool I = a.I;
    const PkbBallContact& k = play.ballContact;
    const PkbPair A = a.A;
    const bool flag1 = k.flags[0] != 0, flag2 = a.flag2;
    const bool sideChange = a.sideChange;
    const bool actor3First = a.actor3First;
    // The two outcomes exclude each other: with the first flag set and a previous player known,
    // only 14 is booked. Otherwise a side change gives the first participant 15, plus 16 if he was
    // himself first to the ball.
    auto opening = [&]() {
        if (flag1 && k.previous.IsPlayer()) {
            post(14, k.previous);
        } else if (sideChange) {
            post(15, s.pair);
            if (s.pair == A)
                post(16, s.pair);
        }
    };
    // Books the second participant: 15 for being involved, and 16 when it went his way. Classes 0
    // and 5 judge that by the second contact flag being clear, classes 1 to 3 by his being the
    // first contact.
    auto second = [&](bool unlessFlag2) {
        if (!I)
            return;
        // Role 3 is kept out of 15 and 16. He gets 17 if he was first to the ball and otherwise
        // nothing.
        if (i.role == 3) {
            if (actor3First)
                post(17, i.pair);
            return;
        }
        post(15, i.pair);
        if (unlessFlag2 ? !flag2 : i.pair == A)
            post(16, i.pair);
    };
    // Needs a second participant; without one not even the first gets a record. With flag2 set,
    // the first gets 11 and 12 and a second outside role 3 gets 15. With it clear, the first gets
    // 11 alone and the second 15 and 16.
    auto asClass0 = [&]() {
        if (!I)
            return;
        post(11, s.pair);
        if (flag2)
            post(12, s.pair);
        second(true);
    };
    switch (c) {
        case 0:
            asClass0();
            break;
        case 1:
        case 2:
            opening();
            post(13, s.pair);
            second(false);
            break;
        case 3:
            opening();
            second(false);
            break;
        case 4:
            if (actor3First)
                post(17, A);
            break;
        case 5:
            opening();
            asClass0();
            break;
        // Only class 6 arrives here, because the guard above has already returned for anything
        // outside 0 to 6.
        default:
            post(15, s.pair);
            if (s.pair == A)
                post(16, s.pair);
            break;
    }
}

void PkbMatchLogic::OnPlayStats(const PkbPlayRecord& play) {
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    PkbMatchStats* stats = core != nullptr ? core->GetStatistics() : nullptr;
    if (stats == nullptr || (play.side != 0 && play.side != 1))
        return;
    // Shootout plays add no class records, but their skill use, possession and state update below
    // still count.
    if (play.period.period != 4 && play.period.period != 5) {
        auto* timeline = dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
        OnClassStats(stats, play, timeline != nullptr ? timeline->GetPrevious(&play, 0) : nullptr);
    }
    // The play's first cue, its primary special skill, counts as a use of that style code by
    // the player of its role.
    const int32_t role = play.skillRoles[0];
    // The role is checked before it indexes the array; a bad one becomes a pair that is no player,
    // and the event is then skipped.
    const PkbPair user = role >= 0 && role < 8 ? play.choice.roles[role] : PkbPair{-1, -1};
    if (play.skills[0] >= 0 && user.IsPlayer()) {
        PkbMatchStats::Event ev{};
        ev.time = PeriodTime(play.period);
        ev.side = TeamOfSide(user.side, play.period.period);
        ev.kind = 18;
        ev.actor[0] = user.side;
        ev.actor[1] = user.slot;
        ev.second[0] = -1;
        ev.styleCode = play.skills[0];
        if (ev.side == 0 || ev.side == 1)
            stats->RecordEvent(ev);
    }
    const PkbPeriodTime time{play.period.period, play.period.counterA, play.period.counterB,
                             play.period.time};
    PkbStatsState possession{};
    possession.time = time;
    // Possession is booked by team, so it is mapped for the period. The play state further down
    // keeps the raw pitch side as its end.
    possession.side = TeamOfSide(play.side, play.period.period);
    if (possession.side == 0 || possession.side == 1)
        stats->AccumulatePossession(possession);
    PkbMatchStats::PlayState state{};
    state.time = time;
    state.end = play.side;
    stats->Update(state);
}

// Compares depths along the attacking axis of the given player's side. It is false at once unless
// the play has a second participant from the other side.
bool PkbMatchLogic::BallBeyondPlayers(const PkbPlayRecord& play, const PkbPair& player) {
    const PlayActors a = ActorsOf(play);
    if (!a.I || a.i.pair.side == player.side)
        return false;
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    const int32_t team = TeamOfSide(player.side, play.period.period);
    if (core == nullptr || (team != 0 && team != 1))
        return false;
    // The eleven of the player's team index, mirrored by his side.
    const float m = player.side == 1 ? -1.0f : 1.0f;
    const float ball = m * play.outcome.ball.position[2];
    const PkbTeamState* state = core->GetTeamState(team);
    // Without a team state this is -1, which equals no slot, so no goalkeeper is left out of the
    // comparison.
    const int32_t keeper = state != nullptr ? state->GetDefaultRoleSlot() : -1;
    for (int32_t slot = 0; slot < 11; ++slot) {
        if (slot == a.i.pair.slot || slot == keeper)
            continue;
        // Both depths carry the same sign factor, so one comparison serves both directions. For
        // side 1 with the ball at -40, a player at -35 passes (40 against 35) and one at -45 fails
        // (40 against 45). Equal depth passes.
        if (ball < m * play.positions.players[team][slot].now.position[2])
            return false;
    }
    return true;
}

// Gives the final code for a player's line, or 0 for silence. An instruction may first replace the
// code; the filters at the end then drop plain codes that are not worth a line.
int32_t PkbMatchLogic::RefineCode(const PkbPlayRecord& play, const PkbPair& player, int32_t code) {
    if (!player.IsPlayer())
        return 0;
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    const int32_t team = TeamOfSide(player.side, play.period.period);
    PkbTeam* t = core != nullptr && (team == 0 || team == 1) ? core->GetTeam(team) : nullptr;
    const PkbTeamRecord* record = t != nullptr && t->IsBound() ? t->GetRecord() : nullptr;
    const PkbPitch* pitch = core != nullptr ? core->GetPitch() : nullptr;
    const float m = player.side == 1 ? -1.0f : 1.0f;
    const float bx = m * play.outcome.ball.position[0];
    const float bz = m * play.outcome.ball.position[2];
    // The first running individual instruction of his line-up slot may turn the code into its
    // kind's skill code.
    for (int32_t k = 0; record != nullptr && k < record->listCount && k < 3; ++k) {
        const int32_t* w = record->lists[0][k].words;
        if (w[1] != 4 || w[5] != player.slot)
            continue;
        const PkbInstructionEntry& entry = instruction_entry(w[2]);
        // Indexed by trigger classes 0 to 8, each of which reacts to one plain code. For example
        // class 4 reacts to 29, and the result is then the instruction's kind plus 105.
        constexpr int32_t kTriggered[9] = {23, 25, 26, 27, 29, 30, 38, 39, 37};
        const int32_t tc = entry.triggerClass;
        bool match = tc < 9 && code == kTriggered[tc];
        // These three classes all refine code 29 and differ in the extra condition: ball depth,
        // target code, or ball width. For the last, a pitch 68 wide needs the ball more than 17
        // from the centre line.
        if (tc >= 9 && tc <= 11 && code == 29) {
            const PkbTarget target =
                play.choice.candidate >= 0 && play.choice.candidate < play.candidateCount
                    ? PkbFromWords<PkbTarget>(play.candidates[play.choice.candidate].target)
                    : kPkbNoTarget;
            match = tc == 9    ? BallBeyondPlayers(play, player)
                    : tc == 10 ? (target.code == 0 || target.code == 4)
                               : (pitch != nullptr && std::fabs(bx) > pitch->GetWidth() * 0.25f);
        }
        if (match)
            code = entry.kind + 105;
        // The search ends at the first running instruction for this slot, whether or not it
        // matched, so a later entry cannot take effect.
        break;
    }
    // These codes exist only as triggers. If no instruction has turned them into a skill code by
    // now, they produce no line.
    if (code == 25 || code == 26 || code == 27)
        code = 0;
    // Must follow the replacement above, so that a skill code escapes the filter. The depth is
    // mirrored for side 1, so zones 0 and 1 are counted in the player's own direction. Without a
    // pitch the filter is skipped.
    if ((code == 29 || code == 30 || code == 35 || code == 36) && pitch != nullptr &&
        PkbDepthZone(bz, pitch->GetLength()) <= 1)
        code = 0;
    return (code >= 0 && code <= 128) ? code : 0;
}

// Posts lines for one play when it is shown. It can look at up to three later plays on the same
// timeline line, so the result depends on how far that line has been filled.
void PkbMatchLogic::OnPlayCommentary(const PkbPeriodRecord& clock, const PkbPlayRecord& play,
                                     int32_t line) {
    if (Shootout(clock) || play.side < 0 || play.side > 1)
        return;
    auto* timeline = dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
    const PlayActors a = ActorsOf(play);
    const int32_t c = OptionClass(play);
    // A run of the attacking side's play after a dribble or a pass.
    if (timeline != nullptr && (c == 1 || c == 2) && a.S) {
        int32_t f = -1;
        const int32_t top = std::min(play.serial + 3, timeline->GetNewestSerial(line));
        // Walks backwards from the newest. From serial 10 it reads 13, 12, 11: a flagged play of
        // this side at 13 sets f, and 12 and 11 keep it unless one is class 1 or 2, which clears
        // it. Only the last class 1 or 2 play before the flagged one therefore gets the line.
        for (int32_t serial = top; serial > play.serial; --serial) {
            const PkbPlayRecord* r = timeline->FindBySerial(serial, line);
            if (r == nullptr)
                continue;
            if (HasCategoryFlag(*r))
                f = r->side;
            const int32_t rc = OptionClass(*r);
            if (f != play.side || rc == 1 || rc == 2)
                f = -1;
        }
        // Posted directly, so instructions and the depth filter do not affect 38 and 39.
        if (f == play.side)
            PostFor(c == 1 ? 38 : 39, clock, a.s.pair);
    }
    // Play lines that an instruction may refine go through here; a refined code of 0 means no
    // line.
    auto post = [&](const PkbPair& player, int32_t code) {
        const int32_t refined = RefineCode(play, player, code);
        if (refined != 0)
            PostFor(refined, clock, player);
    };
    if (HasCategoryFlag(play) && play.ballContact.second.IsPlayer()) {
        const PkbPlan* plan = play.plans.current == 0 ? play.plans.At(0) : nullptr;
        const bool penalty = plan != nullptr && (plan->first.play == 47 || plan->first.play == 48);
        // Takes the slot from the second contact but the side from the play, so the line is
        // credited to the side that made the play.
        const PkbPair C{play.side, play.ballContact.second.slot};
        if (penalty)
            PostFor(24, clock, C);
        else
            post(C, 23);
    }
    if (!a.S || c < 0 || c > 6)
        return;
    const bool sIsA = a.s.pair == a.A;
    const bool iIsA = a.I && a.i.pair == a.A;
    const bool iWins = a.I && a.i.role == 3 && a.actor3First;
    switch (c) {
        case 0:
            if (!a.I)
                break;
            if (a.flag2) {
                // Only even serials speak, so 12 gives a line and 13 does not, which thins out a
                // very frequent message. Class 5 posts the same code without this limit.
                if (play.serial % 2 == 0)
                    post(a.s.pair, 29);
            } else {
                post(a.i.pair, a.i.role == 3 && a.actor3First ? 33 : 30);
            }
            break;
        case 3:
            // After a side change only the first participant can get a line, and only if he was
            // first to the ball; the second is considered only without one.
            if (a.sideChange) {
                if (sIsA)
                    post(a.s.pair, a.s.role == 3 ? 32 : 28);
            } else if (iWins) {
                post(a.i.pair, 32);
            } else if (iIsA) {
                post(a.i.pair, 28);
            }
            break;
        case 4:
            if (a.actor3First)
                post(a.A, 31);
            break;
        case 5:
            // RefineCode drops 27 unless a matching instruction replaces it, so this usually adds
            // no line of its own. Codes 25 and 26 for classes 1 and 2 work the same way.
            post(a.s.pair, 27);
            if (a.sideChange) {
                if (sIsA)
                    post(a.s.pair, a.s.role == 3 ? 33 : 36);
            } else if (a.I) {
                if (a.flag2)
                    post(a.s.pair, 29);
                else if (a.i.role != 3)
                    post(a.i.pair, 36);
                else if (a.actor3First)
                    post(a.i.pair, 33);
            }
            break;
        case 6:
            if (sIsA)
                post(a.s.pair, 37);
            break;
        default:  // 1 and 2: a dribble's code, then who has the ball after it
            post(a.s.pair, c == 1 ? 25 : 26);
            if (a.sideChange) {
                if (sIsA)
                    post(a.s.pair, a.s.role == 3 ? 34 : 35);
            } else if (iWins) {
                post(a.i.pair, 34);
            } else if (iIsA) {
                post(a.i.pair, 35);
            }
            break;
    }
}
