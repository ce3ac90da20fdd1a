// The match core's scene selection: which stretch of simulated plays becomes a scene, armed and
// loaded ahead of the presentation, and dropped once the stretch has been shown.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/judge/PkbPlayTargets.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

// Both searches look back by this many serials from the newest play: with the newest at 40,
// nothing before 35 is examined as a candidate.
constexpr int32_t kLookback = 5;
// Divides a play's period time into whole minutes; the division truncates, so 1799 is still minute
// 0 and 1800 is minute 1.
constexpr int32_t kMinuteFrames = 1800;

// Codes 2 and 3 also map to a set-piece kind below, while 12 does not, so a goal of code 12 can
// only be shown through the open-play search.
bool IsGoalCode(int32_t code) {
    return code == 2 || code == 3 || code == 12;
}

// This range is wider than the one SetPieceKind accepts: codes 0, 12 and 13 stop play but never
// give a set piece.
bool IsStoppage(const PkbPlayRecord& p) {
    return p.deadBall.code >= 0 && p.deadBall.code <= 13;
}

// The team whose attack the play is (-1 without an attacking side).
int32_t AttackingTeam(const PkbPlayRecord& p) {
    return p.side == 0 || p.side == 1 ? p.teamOfSide[p.side] : -1;
}

// The side that a team plays on in a play (-1 when neither).
int32_t SideOfTeam(const PkbPlayRecord& p, int32_t team) {
    // Without this test a team of -1 would match a side whose team entry is also -1 and be
    // reported as playing there.
    if (team < 0)
        return -1;
    return p.teamOfSide[0] == team ? 0 : (p.teamOfSide[1] == team ? 1 : -1);
}

// A shot: the chosen category carries the category table's flag.
bool IsShotPlay(const PkbPlayRecord& p) {
    // A category with no table row counts as no shot.
    const PkbPlayTimeline::CategoryRow* row =
        PkbPlayTimeline::GetCategory(p.choice.tail.actionKind);
    return row != nullptr && row->flag != 0;
}

class TimelinePlays final : public PkbMatchCore::ScenePlays {
  public:
    explicit TimelinePlays(PkbPlayTimeline* timeline) : timeline_(timeline) {}
    const PkbPlayRecord* Find(int32_t serial) const override {
        return timeline_->FindBySerial(serial, 0);
    }
    int32_t NewestSerial() const override { return timeline_->GetNewestSerial(0); }

  private:
    PkbPlayTimeline* timeline_;
};

// The set-piece kind 5..9 of a restart code; -1 outside 1..11.
int32_t SetPieceKind(int32_t code) {
    if (code < 1 || code > 11)
        return -1;
    // Codes 1 and 2 become kinds 5 and 6.
    if (code <= 2)
        return code + 4;
    // Codes 3 to 11 cycle through kinds 7, 8 and 9: 3 gives 7, 5 gives 9, 6 gives 7 again and 11
    // gives 9.
    return 7 + (code - 3) % 3;
}

}  // namespace

// Null when the component is absent or of another type, so the result has to be tested before use.
PkbPlayTimeline* PkbMatchCore::Timeline() {
    return dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
}

// Gives -1 for an unknown team, a slot outside 0 to 10 or a slot without a player. The refs of a
// scene record take this value directly, so -1 there means nobody.
int32_t PkbMatchCore::SquadIndexOf(int32_t team, int32_t slot) {
    PkbTeam* t = team >= 0 ? GetTeam(team) : nullptr;
    if (t == nullptr || slot < 0 || slot > 10 || t->GetPlayerBySlot(slot) == nullptr)
        return -1;
    return t->GetMemberOfSlot(slot);
}

// A pair holds a side and a slot but no team, so its side is checked against the side the team has
// in this very play. A contact by the other team therefore gives -1 instead of the wrong squad's
// player.
int32_t PkbMatchCore::SquadIndexOn(const PkbPlayRecord& p, PkbPair who, int32_t team) {
    return who.IsPlayer() && SideOfTeam(p, team) == who.side ? SquadIndexOf(team, who.slot) : -1;
}

// Maps a position to a grid of 18 by 26 cells counted from the positive edges. The centre spot
// gives 9 and 13; the far negative corner computes to 18 and 26 and is clamped to 17 and 25.
// Mirroring negates both axes, a half turn, and a pitch without size gives cell 0.
void PkbMatchCore::PitchCell(const float* position, bool mirrored, int32_t* x, int32_t* z) {
    const float width = pitch_.GetWidth();
    const float length = pitch_.GetLength();
    const float px = mirrored ? -position[0] : position[0];
    const float pz = mirrored ? -position[2] : position[2];
    const float cx = width > 0.0f ? (width / 2.0f - px) / width * 18.0f : 0.0f;
    const float cz = length > 0.0f ? (length / 2.0f - pz) / length * 26.0f : 0.0f;
    *x = std::clamp(static_cast<int32_t>(cx), 0, 17);
    *z = std::clamp(static_cast<int32_t>(cz), 0, 25);
}

// The team on side 0 is read as it stands and the other one turned, so rows mean the same for both
// teams.
void PkbMatchCore::BallCell(const PkbPlayRecord& p, int32_t team, int32_t* x, int32_t* z) {
    PitchCell(p.positions.ballNow.position, team != p.teamOfSide[0], x, z);
}

// Row 0 holds the attacking team and row 1 the other. The other is found as 1 minus the attacking
// team, so the caller must have ruled out a negative team first.
void PkbMatchCore::RecordPlayerCells(PkbSceneChoice* record, const PkbPlayRecord& start) {
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t team = k == 0 ? record->attackingTeam : 1 - record->attackingTeam;
        const int32_t side = SideOfTeam(start, team);
        PkbTeam* t = team >= 0 ? GetTeam(team) : nullptr;
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbSceneChoice::Cell& cell = record->cells[k][slot];
            // Cleared before the test, so a slot that is skipped keeps no position from earlier
            // use of the record.
            cell = {};
            if (t == nullptr || side < 0 || !t->IsSlotOnPitch(slot))
                continue;
            cell.onPitch = 1;
            PitchCell(start.positions.players[side][slot].now.position, side == 1, &cell.x,
                      &cell.z);
        }
    }
}

// Walks back from the end while the team keeps attacking, then forward to the last play where it
// holds the ball in rows 13 to 25. An earlier shot pulls the start back. For end 40, attack since
// 37, ball last in those rows at 39 and a shot at 38: run is 37, result 39, and 38 is returned.
// The result never exceeds the end.
int32_t PkbMatchCore::FindSceneStart(int32_t end, int32_t low, int32_t team, int32_t shot,
                                     int32_t kind) {
    PkbPlayTimeline* timeline = Timeline();
    if (timeline == nullptr)
        return end;
    int32_t run = end;
    for (int32_t s = end; s >= low; --s) {
        const PkbPlayRecord* p = timeline->FindBySerial(s, 0);
        if (p == nullptr || AttackingTeam(*p) != team)
            break;
        run = s;
    }
    const bool setPiece = kind >= 5 && kind <= 9;
    // The shot can lie before the unbroken run when the other team attacked in between; the run is
    // then widened to include it. Set pieces ignore the shot, and a serial of -1 means there was
    // none.
    if (!setPiece && shot > 0 && shot < run)
        run = shot;
    int32_t result = run;
    for (int32_t s = run; s <= end; ++s) {
        const PkbPlayRecord* p = timeline->FindBySerial(s, 0);
        // The play's key player is the one in possession.
        if (p == nullptr || !p->holder.IsPlayer() || p->holder.side != SideOfTeam(*p, team))
            continue;
        int32_t x = 0, z = 0;
        BallCell(*p, team, &x, &z);
        // Later plays overwrite earlier ones, so the latest match wins; with no match the start of
        // the run stands.
        if (z > 12)
            result = s;
    }
    if (setPiece)
        return result;
    return shot > 0 && shot < result ? shot : result;
}

// On success the record is filled and 1 returned; on failure the record is back at its defaults,
// which the set-piece search relies on.
int32_t PkbMatchCore::FindOpenPlayScene(PkbSceneChoice* record, int32_t lookback) {
    PkbPlayTimeline* timeline = Timeline();
    PkbPlayScheduler* scheduler = Scheduler();
    if (timeline == nullptr || scheduler == nullptr)
        return 0;
    const TimelinePlays plays(timeline);
    const int32_t newest = timeline->GetNewestSerial(0);
    // The window begins at the latest of three bounds: the play now being presented, the oldest
    // play still stored and the lookback limit.
    const int32_t low =
        std::max({scheduler->GetCurrentSerial(), timeline->GetOldestSerial(0), newest - lookback});
    if (newest < low)
        return 0;
    // Runs from newest to oldest, so the latest play that can be classified and accepted decides
    // the scene. The record is reset for each candidate, because a rejected one may already have
    // changed it.
    for (int32_t s = newest; s >= low; --s) {
        const PkbPlayRecord* p = timeline->FindBySerial(s, 0);
        if (p == nullptr)
            continue;
        *record = PkbSceneChoice{};
        record->endSerial = newest;
        // Only the two newest plays may use the penalty box rule in the classification.
        if (!ClassifyScenePlay(record, plays, *p, s >= newest - 1))
            continue;
        record->kind = 0;
        record->shotSerial = -1;
        // The latest shot in the whole window is taken, which need not be the classified play. If
        // it lies after the end serial, FindSceneStart leaves it without effect, since it only
        // ever moves the start earlier.
        for (int32_t k = newest; k >= low; --k) {
            const PkbPlayRecord* shot = timeline->FindBySerial(k, 0);
            if (shot != nullptr && IsShotPlay(*shot)) {
                record->shotSerial = k;
                break;
            }
        }
        // BigChanceStyleOf reads this level later to pick among its styles.
        record->styles[7] = static_cast<uint8_t>(ScanActionLevel(plays, low, newest));
        const int32_t end = record->endSerial;
        const int32_t team = record->attackingTeam;
        record->startSerial =
            FindSceneStart(end, std::max(low, end - lookback), team, record->shotSerial, 0);
        const PkbPlayRecord* e = timeline->FindBySerial(end, 0);
        const PkbPlayRecord* q = e != nullptr ? timeline->GetPrevious(e, 0) : nullptr;
        if (e != nullptr)
            NameScenePlayers(record, *e, q);
        // A classified scene can still be refused here by its id, and the search then goes on with
        // the next older play.
        if (CollectSceneDetails(record))
            return 1;
    }
    // Nothing accepted: no classification is left behind for the set-piece search.
    *record = PkbSceneChoice{};
    return 0;
}

// The highest option class among 1 and 2 found in the range, or 0. Class 2 ends the scan because
// nothing can exceed it; stoppages and gaps in the serials are skipped.
int32_t PkbMatchCore::ScanActionLevel(const ScenePlays& plays, int32_t low, int32_t high) {
    int32_t level = 0;
    for (int32_t s = high; s >= low; --s) {
        const PkbPlayRecord* p = plays.Find(s);
        if (p == nullptr || IsStoppage(*p))
            continue;
        const int32_t c = PkbMatchLogic::OptionClass(*p);
        if (c == 2)
            return 2;
        if (c == 1)
            level = 1;
    }
    return level;
}

// Fills the refs from the end play E and the play before it, Q, which may be null. Refs that find
// nobody hold -1 or keep the value they had, so readers must allow for either.
void PkbMatchCore::NameScenePlayers(PkbSceneChoice* record, const PkbPlayRecord& e,
                                    const PkbPlayRecord* q) {
    const int32_t team = record->attackingTeam;
    const int32_t attack = SideOfTeam(e, team);
    if (attack < 0)
        return;
    const int32_t defence = 1 - attack;
    const int32_t other = e.teamOfSide[defence];
    int32_t* r = record->refs;
    // The contact before Q's second contact, unless he is E's attacking line-up slot.
    const auto before = [&]() {
        if (q != nullptr && q->ballContact.secondPrevious.slot != e.role6Slot[attack])
            r[3] = SquadIndexOn(*q, q->ballContact.secondPrevious, team);
    };
    // Scene 19 takes its contacts from Q instead of E. The defending side is looked up again in Q
    // because sides are kept per play.
    if (record->sceneId == 19) {
        if (q == nullptr)
            return;
        const int32_t qDefence = SideOfTeam(*q, other);
        r[5] = qDefence >= 0 ? SquadIndexOf(other, q->role6Slot[qDefence]) : -1;
        r[1] = SquadIndexOn(*q, q->ballContact.first, team);
        r[2] = SquadIndexOn(*q, q->ballContact.second, team);
        before();
        return;
    }
    r[2] = SquadIndexOn(e, e.ballContact.second, team);
    // When E's second contact is nobody of the attacking team, the first role of the choice stands
    // in, provided one of the first two role flags is set.
    if (r[2] < 0 && (e.choice.roleFlags[0] != 0 || e.choice.roleFlags[1] != 0))
        r[2] = SquadIndexOn(e, e.choice.roles[0], team);
    r[5] = SquadIndexOf(other, e.role6Slot[defence]);
    before();
    const PkbPair first = e.ballContact.first;
    const int32_t member = SquadIndexOn(e, first, other);
    // A first contact by the defending team goes to entry 8 when it is the player already named in
    // entry 5, otherwise to entry 6.
    if (member >= 0)
        r[first.slot == e.role6Slot[defence] ? 8 : 6] = member;
}

// Judges candidate P in the light of the newest play T: a running play and a stoppage have
// separate rules. The caller has already set the end serial to the newest play; it is changed here
// only where the scene ends elsewhere. On false the record may be partly written.
bool PkbMatchCore::ClassifyScenePlay(PkbSceneChoice* record, const ScenePlays& plays,
                                     const PkbPlayRecord& p, bool first) {
    const PkbPlayRecord* t = plays.Find(plays.NewestSerial());
    if (t == nullptr)
        return false;
    record->stoppageBased = 0;
    record->attackingTeam = AttackingTeam(p);
    const int32_t side = p.side;
    const bool sided = side == 0 || side == 1;
    const int32_t other = sided ? 1 - side : -1;
    // A contact of a side's line-up slot (the keeper's) in a play.
    const auto keySlot = [](const PkbPlayRecord& r, PkbPair who, int32_t s) {
        return who.IsPlayer() && who.side == s && who.slot == r.role6Slot[s];
    };
    const auto touchedBy = [](const PkbPlayRecord* r, int32_t s) {
        return r != nullptr && r->ballContact.first.IsPlayer() && r->ballContact.first.side == s;
    };
    // A save: scene 15 when the serial ends in 0, else 14.
    const auto save = [](int32_t serial) { return serial % 10 == 0 ? 15 : 14; };
    if (!IsStoppage(*t)) {
        // The play still runs.
        const PkbPlayRecord* previous = plays.Find(p.serial - 1);
        // The side now in attack also made the first contact of the previous play, with the ball
        // in a box: the scene belongs to the team it was won from, so the attacking team is
        // swapped. A previous serial of 42 leaves 2 and gives scene 8, unless the keeper's slot
        // made the contact.
        if (first && sided && p.decision.record.attack.situation != 0 &&
            InPenaltyBox(p.positions.ballNow.position) && touchedBy(previous, side)) {
            static constexpr int32_t kByPrevious[4] = {0, 4, 8, 11};
            record->sceneId = keySlot(*previous, previous->ballContact.first, side)
                                  ? save(previous->serial)
                                  : kByPrevious[PkbFlooredMod(previous->serial, 4)];
            record->attackingTeam = p.teamOfSide[other];
            return record->attackingTeam >= 0;
        }
        const PkbPlayRecord* next = plays.Find(p.serial + 1);
        // A shot that the other side touches first in the next play ends on that play, even when
        // newer plays exist.
        if (sided && IsShotPlay(p) && touchedBy(next, other)) {
            record->sceneId =
                keySlot(*next, next->ballContact.first, other) ? save(next->serial) : 20;
            record->endSerial = next->serial;
            return record->attackingTeam >= 0;
        }
        return false;
    }
    // A goal, or a stoppage of code 11, ends the attack of the stoppage's attacking team.
    const int32_t g = t->deadBall.code;
    if (IsGoalCode(p.deadBall.code) || g == 11) {
        record->sceneId = IsGoalCode(p.deadBall.code) ? 19 : 18;
        record->attackingTeam = AttackingTeam(*t);
        return record->attackingTeam >= 0;
    }
    if (!sided || record->attackingTeam < 0)
        return false;
    if (g == 9 || g == 10) {
        // A foul against the stoppage's attacking team.
        if (record->attackingTeam != AttackingTeam(*t))
            return false;
        // Code 9 is refused when the first contact was by the other side's line-up slot; code 10
        // only changes its scene id for it.
        const bool keeper = keySlot(p, p.ballContact.first, other);
        if (g == 9 && keeper)
            return false;
        record->sceneId = g == 9 ? 25 : (keeper ? 24 : 27);
        return true;
    }
    if (!IsShotPlay(p))
        return false;
    // A shot that the other team won the ball back from ends on the play before that.
    for (int32_t s = p.serial + 1; s < t->serial; ++s) {
        const PkbPlayRecord* x = plays.Find(s);
        if (x != nullptr && AttackingTeam(*x) >= 0 && AttackingTeam(*x) != record->attackingTeam) {
            record->endSerial = s - 1;
            record->sceneId = x->choice.roleFlags[2] != 0 ? 14 : 20;
            return true;
        }
    }
    // No change of attack was found, so the first contact in the play before the stoppage decides,
    // and the end serial stays on the stoppage.
    const PkbPlayRecord* q = plays.Find(t->serial - 1);
    if (q == nullptr || !q->ballContact.first.IsPlayer())
        return false;
    if (q->ballContact.first.side != side) {
        record->sceneId = 26;
        return true;
    }
    const bool keeper = keySlot(*q, q->ballContact.first, side);
    switch (g) {
        case 4:
            record->sceneId = keeper ? 16 : 21;
            return true;
        case 5:
            record->sceneId = keeper ? 17 : 22;
            return true;
        case 8:
            record->sceneId = keeper ? save(q->serial) : 23;
            return true;
        default:
            return false;
    }
}

// Tests the point and its half turn, so the answer is the same for a ball at either end of the
// pitch.
bool PkbMatchCore::InPenaltyBox(const float* position) const {
    const PkbVec3 v{position[0], position[1], position[2]};
    const PkbVec3 mirrored{-position[0], position[1], -position[2]};
    return pitch_.IsInPenaltyBoxPos(v) || pitch_.IsInPenaltyBoxPos(mirrored);
}

bool PkbMatchCore::CollectSceneDetails(PkbSceneChoice* record) {
    for (PkbSceneChoice::Detail& d : record->detail)
        d = PkbSceneChoice::Detail{};
    record->details = 0;
    const int32_t id = record->sceneId;
    // No play carries key cues, so no detail entry fills.
    PkbPlayTimeline* timeline = Timeline();
    ChooseSceneStyles(record, timeline != nullptr ? timeline->GetOldestSerial(0) : 0);
    // The list that decides which classified scenes are used. Ids 0, 4, 8, 11, 18, 24, 25 and 27
    // are produced by the classification but refused here, so a new scene id has to be added to
    // this list to be shown.
    return (id >= 14 && id <= 17) || (id >= 19 && id <= 23) || id == 26;
}

// All styles follow from one serial, so the same timeline gives the same styles. For 23 the
// remainders are 3 by 4, 11 by 12 and 5 by 9, the last picking entry 6.
void PkbMatchCore::ChooseSceneStyles(PkbSceneChoice* record, int32_t o) {
    static constexpr uint8_t kDefendingD[9] = {1, 3, 4, 5, 2, 6, 7, 9, 10};
    const int32_t id = record->sceneId;
    const int32_t d = kDefendingD[PkbFlooredMod(o, 9)];
    record->styles[0] = static_cast<uint8_t>(PkbFlooredMod(o, 4));
    record->styles[1] = 0;
    record->styles[3] = static_cast<uint8_t>(PkbFlooredMod(o, 12));
    // Columns 25 to 34 of the scene's table row say whether that entry may be used; a zero there
    // falls back to 0. A record without a scene id skips the table.
    record->styles[4] = static_cast<uint8_t>(id < 0 || SceneTableByte(id, 24 + d) != 0 ? d : 0);
}

// Builds on the record left by the open-play search, or starts from a default one. It needs the
// newest play to be a stoppage with a set-piece kind and the presentation at most the lookback
// behind: newest 48 with current 42 is six apart and refused.
int32_t PkbMatchCore::FindSetPieceScene(PkbSceneChoice* record, int32_t lookback, bool openFound) {
    PkbPlayTimeline* timeline = Timeline();
    PkbPlayScheduler* scheduler = Scheduler();
    const PkbPlayRecord* n = timeline != nullptr ? timeline->GetNewest(0) : nullptr;
    if (n == nullptr || scheduler == nullptr || !IsStoppage(*n) ||
        lookback < n->serial - scheduler->GetCurrentSerial())
        return 0;
    int32_t kind = SetPieceKind(n->deadBall.code);
    if (kind < 0)
        return 0;
    const int32_t team = AttackingTeam(*n);
    // A set piece won by the team of the open-play scene moves to kinds 10 to 14, so code 5 gives
    // 9 alone and 14 here. For a different team the kind stays and the record changes to that
    // team.
    if (openFound && record->attackingTeam == team)
        kind += 5;
    else
        record->attackingTeam = team;
    record->kind = static_cast<int8_t>(kind);
    record->startSerial =
        openFound ? FindSceneStart(n->serial,
                                   std::max(timeline->GetOldestSerial(0), n->serial - lookback),
                                   record->attackingTeam, -1, kind)
                  : n->serial;
    record->endSerial = n->serial;
    record->refs[1] = SquadIndexOn(*n, n->deadBall.first, record->attackingTeam);
    const int32_t defending = SideOfTeam(*n, record->attackingTeam) >= 0
                                  ? n->teamOfSide[1 - SideOfTeam(*n, record->attackingTeam)]
                                  : -1;
    record->refs[6] = SquadIndexOn(*n, n->deadBall.second, defending);
    // Exempts the scene from the rule in IsSceneEndPassed.
    record->stoppageBased = 1;
    // A second booking of the restart's second player (the statistics' last card) shows as a
    // sending-off's set piece.
    if (record->refs[6] >= 0 && IsSecondBooking(defending, record->refs[6])) {
        // Indexed by the kind, at most 14 here. Kinds 5, 8, 10 and 13 move up by one; a zero entry
        // leaves the kind as it is.
        static constexpr int8_t kSent[15] = {0, 0, 0, 0, 0, 6, 0, 0, 9, 0, 11, 0, 0, 14, 0};
        if (kSent[record->kind] != 0)
            record->kind = kSent[record->kind];
    }
    return 1;
}

// Missing data permits: without the hook, the row or a column within 0 to 37 the answer is 1,
// which callers read as allowed.
int32_t PkbMatchCore::SceneTableByte(int32_t sceneId, int32_t column) {
    const PkbGmscHooks& hooks = PkbGmscHookTable();
    const int8_t* row = hooks.sceneTableRow != nullptr ? hooks.sceneTableRow(sceneId) : nullptr;
    return row != nullptr && column >= 0 && column < 38 ? row[column] : 1;
}

// Kinds 1 and 2 have columns 35 and 36 of their own; every other kind shares 37.
bool PkbMatchCore::SceneAllowsOpening(int32_t sceneId, int32_t kind) {
    return SceneTableByte(sceneId, kind == 1 ? 35 : (kind == 2 ? 36 : 37)) != 0;
}

// Sets the opening from the play before the start and may move the start serial back or change the
// kind. It returns 0 only when that play belongs to the other side, which the recursive call uses
// to undo its step. The default d serves wherever the play gives no direction.
int32_t PkbMatchCore::ChooseOpening(PkbSceneChoice* record, const ScenePlays& plays,
                                    const PkbPlayRecord& start, int32_t d) {
    const PkbPlayRecord* p = plays.Find(start.serial - 1);
    if (p == nullptr) {
        // The first play after a restart: an attack opens with the restart it begins with (a
        // set piece keeps its kind, so the set-piece switch alone decides whether it shows).
        record->opening = 0;
        const int32_t event = start.restart.kind;
        if (record->kind != 0)
            return 1;
        if (event == 2)
            record->kind = 1;
        else if (event == 4 && (start.decision.record.attack.situation == 16 ||
                                start.decision.record.attack.situation == 17))
            record->kind = 2;
        else if (event == 5)
            record->kind = 4;
        return 1;
    }
    if (p->side != start.side) {
        record->opening = d;
        return 0;
    }
    record->opening = d;
    if (IsStoppage(*p))
        return 1;
    const int32_t cls = PkbMatchLogic::OptionClass(*p);
    // With the start at 50 and play 49 of class 5, the start moves to 49 and the choice is
    // repeated. If 48 belongs to the other side, the inner call returns 0 and the start goes back
    // to 50; if 48 is a stoppage of the same side, 49 stands.
    if (cls == 5) {
        // The play before it opens the attack: chosen again from there.
        const int32_t serial = record->startSerial;
        record->startSerial = p->serial;
        if (ChooseOpening(record, plays, *p, d) == 0) {
            record->opening = d;
            record->startSerial = serial;
        }
        return 1;
    }
    if (cls != 0 && cls != 1 && cls != 2)
        return 1;
    // From the start play's ball to the target of the play before it, seen from the attacking
    // side.
    const int32_t n = p->choice.candidate;
    // The candidate index is checked against both the array size and the number filled, because
    // entries beyond the count hold no choice of this play.
    const PkbTarget target = n >= 0 && n < PkbPlayRecord::kCandidates && n < p->candidateCount
                                 ? PkbFromWords<PkbTarget>(p->candidates[n].target)
                                 : kPkbNoTarget;
    // Side 1 is turned by half a turn, so the signs of dx and dz mean the same for either attack.
    const float sign = start.side == 1 ? -1.0f : 1.0f;
    const float dx = sign * (target.position[0] - start.positions.ballNow.position[0]);
    const float dz = sign * (target.position[2] - start.positions.ballNow.position[2]);
    // Class 1 gives openings 1 to 3 and class 2 gives 4 to 6. With dx -8 and dz 3 in class 2 the
    // result is 5 + 1 = 6; equal distances count as sideways.
    if (cls == 0)
        record->opening = 0;
    else if (std::fabs(dz) > std::fabs(dx))
        record->opening = cls == 1 ? 1 : 4;
    else
        record->opening = (cls == 1 ? 2 : 5) + (dx > 0.0f ? 0 : 1);
    return 1;
}

// The two parts add up to between -10 and 5. Cohesion 65 gives 1 and a mean of 72 gives 3, so the
// score is 4; a value equal to a threshold still belongs to that row.
int32_t PkbMatchCore::BigChanceScoreOf(int32_t cohesion, int32_t mean) {
    // The first row whose threshold is at least the value.
    const auto row = [](int32_t value, int32_t last) {
        static constexpr int32_t kThresholds[4] = {40, 50, 60, 70};
        static constexpr int32_t kScores[4] = {-5, -2, 0, 1};
        for (int32_t i = 0; i < 4; ++i)
            if (value <= kThresholds[i])
                return kScores[i];
        return last;
    };
    return row(cohesion, 2) + row(mean, 3);
}

// Returns 255 for no style. The choice draws on the serials instead of a random number, so the
// same scene always gets the same answer. With score 4, start 40 and end 45: 1800 leaves 0 and
// passes, 2025 leaves 25, and 45 divides by 3, so the style is 0.
int32_t PkbMatchCore::BigChanceStyleOf(const PkbSceneChoice& record, int32_t score,
                                       int32_t cohesion) {
    const int32_t start = record.startSerial;
    const int32_t end = record.endSerial;
    // The team's score above the draw qualifies a scene that ends in a goal. (The stretch's
    // key players add nothing: no play carries the cues that name them.)
    if (PkbFlooredMod(end * start, 100) >= score || record.goal == 0)
        return 255;
    // For kind 2 the style needs the key player to be the one who made the second contact as well.
    if (record.kind == 2) {
        const bool own = record.refs[2] != -1 && record.refs[2] == record.refs[0];
        return own ? (record.openingDetail == 0 ? 9 : 8) : 255;
    }
    if (record.kind != 0)
        return 255;
    int32_t style = 0;
    if (PkbFlooredMod(end * end, 100) > 39) {
        // Level 1 gives style 6 and level 2 gives 7. Level 0 gives 3 for an even start serial and
        // 4 for an odd one.
        const int32_t level = record.styles[7];
        style = level == 1 ? 6 : (level == 2 ? 7 : (level == 0 && start % 2 == 0 ? 3 : 4));
    } else {
        static constexpr int32_t kByEnd[3] = {0, 1, 5};
        style = kByEnd[PkbFlooredMod(end, 3)];
    }
    // Overrides the style just picked, for a cohesion of 70 or more only.
    if (cohesion > 69 && PkbFlooredMod(start + end * start, 100) < 10)
        style = 10;
    return style;
}

int32_t PkbMatchCore::ChooseBigChanceStyle(const PkbSceneChoice& record) {
    PkbTeam* t = record.attackingTeam == 0 || record.attackingTeam == 1
                     ? GetTeam(record.attackingTeam)
                     : nullptr;
    if (t == nullptr)
        return 255;
    const int32_t cohesion = t->GetCohesion();
    return BigChanceStyleOf(record, BigChanceScoreOf(cohesion, t->GetMeanRating()), cohesion);
}

// Only the most recent card in the log is looked at, so a booking followed by another player's
// card no longer matches.
bool PkbMatchCore::IsSecondBooking(int32_t team, int32_t member) {
    const int32_t i = stats_.FindLastLogEntry(1);
    const PkbLogEntry* card = i >= 0 ? stats_.GetLogEntry(i) : nullptr;
    return card != nullptr && card->side == team && card->member == member && card->value == 1;
}

// Runs the searches, completes the record from its start and end plays and lets the filters decide
// last. Returns 1 only for a scene that may be armed; on 0 the record can still be partly filled.
int32_t PkbMatchCore::ChooseScene(PkbSceneChoice* record) {
    *record = PkbSceneChoice{};
    const int32_t open = FindOpenPlayScene(record, kLookback);
    // The open-play search must come first, since the set-piece search reads its team. The
    // set-piece call stands left of the or so that it runs even when an open-play scene was found.
    const int32_t found = FindSetPieceScene(record, kLookback, open != 0) != 0 || open != 0;
    if (!found)
        return 0;
    // A stretch is chosen once: one that was played or dropped is not chosen again (nor
    // counted again by the filters below).
    if (record->endSerial <= lastSceneEnd_) {
        *record = PkbSceneChoice{};
        return 0;
    }
    record->valid = 1;
    // Needs no null test: both searches return 0 without a timeline, so this point is not reached
    // then.
    PkbPlayTimeline* timeline = Timeline();
    const PkbPlayRecord* end = timeline->FindBySerial(record->endSerial, 0);
    const PkbPlayRecord* start = timeline->FindBySerial(record->startSerial, 0);
    record->goal = end != nullptr && IsGoalCode(end->deadBall.code) ? 1 : 0;
    if (start != nullptr) {
        ChooseOpening(record, TimelinePlays(timeline), *start,
                      PkbFlooredMod(record->startSerial, 7));
        // Fetched again because ChooseOpening may have moved the start serial to an earlier play.
        start = timeline->FindBySerial(record->startSerial, 0);
    }
    if (end != nullptr)
        record->teamOfSide0 = end->teamOfSide[0];
    const int32_t team = record->attackingTeam;
    // Everything below relies on a start play and a known team, so the record is refused before
    // cells and counts are taken.
    if (start == nullptr || team < 0) {
        record->valid = 0;
        return 0;
    }
    RecordPlayerCells(record, *start);
    // These flags are ordered by side of the start play, while playersAhead is ordered by team;
    // the counts are put back into team order after the call.
    uint8_t onPitch[2][11] = {};
    for (int32_t s = 0; s < 2; ++s) {
        PkbTeam* t = start->teamOfSide[s] >= 0 ? GetTeam(start->teamOfSide[s]) : nullptr;
        for (int32_t slot = 0; slot < 11 && t != nullptr; ++slot)
            onPitch[s][slot] = t->IsSlotOnPitch(slot) ? 1 : 0;
    }
    const int32_t attackSide = SideOfTeam(*start, team);
    const int32_t otherTeam = attackSide >= 0 ? start->teamOfSide[1 - attackSide] : -1;
    int32_t ahead[2] = {0, 0};
    PkbPlayTimeline::CountPlayersAhead(*start, attackSide, pitch_.GetLength(), pitch_.Value(6),
                                       onPitch, &ahead[0], &ahead[1]);
    if (team <= 1)
        record->playersAhead[team] = ahead[0];
    if (otherTeam == 0 || otherTeam == 1)
        record->playersAhead[otherTeam] = ahead[1];
    BallCell(*start, team, &record->ballCell[0], &record->ballCell[1]);
    // These point at the timeline's own plays, not at copies. The end play may be null here, the
    // start play may not.
    record->startPlay = start;
    record->endPlay = end;
    // The key player: the first present actor 1..3 of the start play on the attacking side.
    const int32_t side = SideOfTeam(*start, team);
    // The first role whose flag is set settles the matter: the loop stops there even when that
    // player is on the other side or not accepted.
    for (int32_t k = 1; k <= 3; ++k) {
        if (start->choice.roleFlags[k] == 0)
            continue;
        const PkbPair who = start->choice.roles[k];
        if (who.IsPlayer() && who.side == side) {
            PkbTeamState* state = GetTeamState(team);
            const bool own = start->holder == who;
            bool role = false;
            const auto roleOf = [&](int32_t r) {
                return state != nullptr && state->GetRoleSlot(r) == who.slot;
            };
            // The ball holder himself is named only if he fills one of the team's role slots for
            // this kind of restart. In open play no slot applies, so a holder is never named.
            if (record->kind == 1)
                role = roleOf(2) || roleOf(3);
            else if (record->kind == 2)
                role = roleOf(4) || roleOf(5);
            else if (record->kind == 4)
                role = roleOf(1);
            if (!own || role)
                record->refs[0] = SquadIndexOf(team, who.slot);
        }
        break;
    }
    // Without an end play the minute is -1.
    const int32_t minute =
        end != nullptr ? static_cast<int32_t>(end->period.time) / kMinuteFrames : -1;
    const int32_t style =
        record->kind == 0 || record->kind == 2 ? ChooseBigChanceStyle(*record) : 255;
    return FilterSceneChoice(record, minute, style, &PkbMatchCore::SceneAllowsOpening) ? 1 : 0;
}

// Open-play scenes only; a set piece stays armed after its stretch has been shown, until it is
// started or found unplayable.
int32_t PkbMatchCore::IsSceneEndPassed() {
    if (sceneChoice_.valid == 0 || sceneChoice_.stoppageBased != 0)
        return 0;
    return IsSceneStretchShown() ? 1 : 0;
}

// Looks for the end play among the scheduler's entries in use and asks whether it has finished. No
// scheduler, or no such entry, counts as shown, so a choice cannot stay armed for lack of one.
bool PkbMatchCore::IsSceneStretchShown() {
    PkbPlayScheduler* scheduler = Scheduler();
    if (scheduler == nullptr)
        return 1;
    for (int32_t i = 0; i < scheduler->GetEntryCount(); ++i) {
        const PkbPresentationEntry* e = scheduler->GetEntry(i);
        if (e->state != 0 && e->serial == sceneChoice_.endSerial)
            return e->finished != 0;
    }
    return true;
}

// Drops a finished choice before looking for a new one, so both can happen in one call. Returns 1
// in the call in which a scene is to start; the next call then finds sceneStarted_ set and drops
// that scene.
int32_t PkbMatchCore::StepSceneChoice() {
    if (scenesEnabled == 0 || presentationOff != 0)
        return 0;
    // A started scene has been played once play runs again. A scene that cannot play (no
    // scene controller, or the switches do not allow it) keeps its stretch only: it is dropped
    // once the stretch has been shown, set pieces too.
    const bool unplayable = !IsSceneControllerReady() || !IsSceneAllowed(sceneChoice_);
    if (sceneFlags[1] != 0 &&
        (sceneStarted_ || IsSceneEndPassed() != 0 || (unplayable && IsSceneStretchShown()))) {
        // The maximum keeps the mark from moving back, which would let a stretch be chosen twice.
        lastSceneEnd_ = std::max(lastSceneEnd_, sceneChoice_.endSerial);
        DisarmScene();
        // A request the controller holds but does not play goes with the choice, so the next
        // choice finds the controller free.
        const PkbGmscHooks& gmsc = PkbGmscHookTable();
        if (gmsc.isPlaying != nullptr && gmsc.isPlaying(sceneContext_) == 0 &&
            gmsc.stopScenes != nullptr)
            gmsc.stopScenes(sceneContext_);
    }
    sceneStarted_ = UpdateSceneChoice() != 0;
    return sceneStarted_ ? 1 : 0;
}

bool PkbMatchCore::IsSceneControllerReady() {
    const PkbGmscHooks& hooks = PkbGmscHookTable();
    return hooks.isReady != nullptr && hooks.isReady(sceneContext_) != 0;
}

// Takes an armed choice through its stages, each call going as far as it can: choose, submit, wait
// for the load, start. It returns 0 until the last stage, and sceneFlags[1] keeps the choice armed
// between calls.
int32_t PkbMatchCore::UpdateSceneChoice() {
    auto* hud = dynamic_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
    if (sceneFlags[1] == 0) {
        sceneStartSerial = -1;
        // The serials start again with a fresh main line.
        PkbPlayTimeline* timeline = Timeline();
        // Without this reset an old mark of, say, 310 would make ChooseScene refuse every scene of
        // the new line until its serials passed 310.
        if (timeline != nullptr && timeline->GetNewestSerial(0) < lastSceneEnd_)
            lastSceneEnd_ = -1;
        if (ChooseScene(&sceneChoice_) != 0) {
            sceneStartSerial = sceneChoice_.startSerial;
            sceneEndSerial = sceneChoice_.endSerial;
            if (hud != nullptr)
                hud->TakeSceneSerial(sceneStartSerial);
            sceneFlags[1] = 1;
            // Kinds 10 to 14, set pieces joined to an open-play scene, do not raise this flag.
            // While it is set, the start below is held back.
            if (sceneChoice_.kind >= 5 && sceneChoice_.kind <= 9)
                restartScene = 1;
        }
    }
    if (sceneFlags[1] == 0) {
        // ChooseScene marks the record valid before the filters run, so a choice they refused has
        // to be cleared here.
        sceneChoice_.valid = 0;
        return 0;
    }
    // The choice stays armed although it cannot play; StepSceneChoice drops it once its stretch
    // has been shown, which also keeps the stretch from being chosen again.
    if (!IsSceneAllowed(sceneChoice_)) {
        if (hud != nullptr)
            hud->ForgetScene();
        return 0;
    }
    if (!IsSceneControllerReady())
        return 0;
    const PkbGmscHooks& hooks = PkbGmscHookTable();
    PkbPlayScheduler* scheduler = Scheduler();
    const int32_t current = scheduler != nullptr ? scheduler->GetCurrentSerial() : -1;
    // A choice whose start the presentation has already passed can no longer be loaded: the
    // presentation would wait at a start it has left for ever, so the choice is dropped.
    if (!sceneSubmitted_ && current > sceneStartSerial) {
        if (!saidScenePassed_) {
            saidScenePassed_ = true;
            std::fprintf(stderr,
                         "match scenes: a chosen scene starts on a play already shown; "
                         "it is not played\n");
        }
        lastSceneEnd_ = std::max(lastSceneEnd_, sceneChoice_.endSerial);
        DisarmScene();
        return 0;
    }
    // Before a submission a free controller means a request can be built; after one it means the
    // request was let go. The build in the condition below also fills the two request buffers that
    // are submitted further down, so it has to run first.
    if (hooks.canAcceptScene != nullptr && hooks.canAcceptScene(sceneContext_) != 0) {
        // A choice the controller finds no scene for, or whose request it let go unloaded,
        // is dropped: the presentation must not wait at its start for ever.
        const bool none = !sceneSubmitted_ && current <= sceneStartSerial &&
                          hooks.buildSceneRequest != nullptr &&
                          hooks.buildSceneRequest(sceneContext_, sceneRequest_, sceneDetailRequest_,
                                                  sceneChoice_) == 0;
        if (sceneSubmitted_ || none) {
            lastSceneEnd_ = std::max(lastSceneEnd_, sceneChoice_.endSerial);
            DisarmScene();
            return 0;
        }
        if (current <= sceneStartSerial && hooks.buildSceneRequest != nullptr &&
            hooks.submitSceneRequest != nullptr) {
            hooks.submitSceneRequest(sceneContext_, sceneRequest_, sceneDetailRequest_);
            // Stops later calls from building the request again and exempts the choice from the
            // check for a start already passed.
            sceneSubmitted_ = true;
        }
    }
    // Loading is polled: the choice stays armed and the test is repeated in each call until the
    // controller reports the scene loaded.
    if (hooks.isSceneLoaded == nullptr || hooks.isSceneLoaded(sceneContext_) == 0)
        return 0;
    // The presentation holds once it has reached the play before the scene's start, so the
    // scene starts from there (the current serial cannot pass the hold).
    if (current < sceneStartSerial - 1 || restartScene != 0)
        return 0;
    // Reached with the scene loaded and the presentation at the play before the start or later:
    // for a start at 40, from serial 39 on.
    PrepareScenePlayback(sceneChoice_);
    command21 = 0;
    return 1;
}
