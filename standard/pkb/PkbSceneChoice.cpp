// The match core's scene selection: which stretch of simulated plays becomes a scene, armed and
// loaded ahead of the presentation, and dropped once the stretch has been shown.
#include <algorithm>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

constexpr int32_t kLookback = 5;
constexpr int32_t kMinuteFrames = 1800;

bool IsGoalCode(int32_t code) {
    return code == 2 || code == 3 || code == 12;
}

bool IsStoppage(const PkbPlayRecord& p) {
    return p.deadBall.code >= 0 && p.deadBall.code <= 13;
}

// The team whose attack the play is (-1 without an attacking side).
int32_t AttackingTeam(const PkbPlayRecord& p) {
    return p.side == 0 || p.side == 1 ? p.teamOfSide[p.side] : -1;
}

// The side that a team plays on in a play (-1 when neither).
int32_t SideOfTeam(const PkbPlayRecord& p, int32_t team) {
    if (team < 0)
        return -1;
    return p.teamOfSide[0] == team ? 0 : (p.teamOfSide[1] == team ? 1 : -1);
}

// The set-piece kind 5..9 of a restart code; -1 outside 1..11.
int32_t SetPieceKind(int32_t code) {
    if (code < 1 || code > 11)
        return -1;
    if (code <= 2)
        return code + 4;
    return 7 + (code - 3) % 3;
}

}  // namespace

PkbPlayTimeline* PkbMatchCore::Timeline() {
    return dynamic_cast<PkbPlayTimeline*>(GetComponent(PkbPlayTimeline::kId));
}

int32_t PkbMatchCore::SquadIndexOf(int32_t team, int32_t slot) {
    PkbTeam* t = team >= 0 ? GetTeam(team) : nullptr;
    if (t == nullptr || slot < 0 || slot > 10 || t->GetPlayerBySlot(slot) == nullptr)
        return -1;
    return t->GetMemberOfSlot(slot);
}

int32_t PkbMatchCore::SquadIndexOn(const PkbPlayRecord& p, PkbPair who, int32_t team) {
    return who.IsPlayer() && SideOfTeam(p, team) == who.side ? SquadIndexOf(team, who.slot) : -1;
}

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

void PkbMatchCore::BallCell(const PkbPlayRecord& p, int32_t team, int32_t* x, int32_t* z) {
    PitchCell(p.positions.ballNow.position, team != p.teamOfSide[0], x, z);
}

void PkbMatchCore::RecordPlayerCells(PkbSceneChoice* record, const PkbPlayRecord& start) {
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t team = k == 0 ? record->attackingTeam : 1 - record->attackingTeam;
        const int32_t side = SideOfTeam(start, team);
        PkbTeam* t = team >= 0 ? GetTeam(team) : nullptr;
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbSceneChoice::Cell& cell = record->cells[k][slot];
            cell = {};
            if (t == nullptr || side < 0 || !t->IsSlotOnPitch(slot))
                continue;
            cell.onPitch = 1;
            PitchCell(start.positions.players[side][slot].now.position, side == 1, &cell.x,
                      &cell.z);
        }
    }
}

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
        if (z > 12)
            result = s;
    }
    if (setPiece)
        return result;
    return shot > 0 && shot < result ? shot : result;
}

int32_t PkbMatchCore::FindOpenPlayScene(PkbSceneChoice* record, int32_t lookback) {
    PkbPlayTimeline* timeline = Timeline();
    PkbPlayScheduler* scheduler = Scheduler();
    if (timeline == nullptr || scheduler == nullptr)
        return 0;
    const int32_t newest = timeline->GetNewestSerial(0);
    const int32_t low =
        std::max({scheduler->GetCurrentSerial(), timeline->GetOldestSerial(0), newest - lookback});
    if (newest < low)
        return 0;
    for (int32_t s = newest; s >= low; --s) {
        const PkbPlayRecord* p = timeline->FindBySerial(s, 0);
        if (p == nullptr || !ClassifyScenePlay(record, *p))
            continue;
        record->kind = 0;
        record->shotSerial = -1;
        record->endSerial = newest;
        const int32_t team = record->attackingTeam;
        record->startSerial = FindSceneStart(newest, std::max(low, newest - lookback), team, -1, 0);
        // The goal's end play and the play before it name the scorer's team's contacts.
        const PkbPlayRecord* e = timeline->FindBySerial(newest, 0);
        const PkbPlayRecord* q = e != nullptr ? timeline->GetPrevious(e, 0) : nullptr;
        if (q != nullptr && record->sceneId == 19) {
            record->refs[1] = SquadIndexOn(*q, q->ballContact.first, team);
            record->refs[2] = SquadIndexOn(*q, q->ballContact.second, team);
        }
        if (CollectSceneDetails(record))
            return 1;
    }
    // Nothing accepted: no classification is left behind for the set-piece search.
    *record = PkbSceneChoice{};
    return 0;
}

bool PkbMatchCore::ClassifyScenePlay(PkbSceneChoice* record, const PkbPlayRecord& p) {
    PkbPlayTimeline* timeline = Timeline();
    const PkbPlayRecord* t = timeline != nullptr ? timeline->GetNewest(0) : nullptr;
    if (t == nullptr || !IsStoppage(*t))
        return false;
    // A goal, or a stoppage of code 11, ends the attack of the stoppage's attacking team.
    const int32_t g = t->deadBall.code;
    if (IsGoalCode(p.deadBall.code) || g == 11) {
        record->sceneId = IsGoalCode(p.deadBall.code) ? 19 : 18;
        record->stoppageBased = 0;
        record->attackingTeam = AttackingTeam(*t);
        return record->attackingTeam >= 0;
    }
    return false;
}

bool PkbMatchCore::CollectSceneDetails(PkbSceneChoice* record) {
    for (PkbSceneChoice::Detail& d : record->detail)
        d = PkbSceneChoice::Detail{};
    record->details = 0;
    const int32_t id = record->sceneId;
    return (id >= 14 && id <= 17) || (id >= 19 && id <= 23) || id == 26;
}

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
    record->stoppageBased = 1;
    return 1;
}

int32_t PkbMatchCore::ChooseScene(PkbSceneChoice* record) {
    *record = PkbSceneChoice{};
    const int32_t open = FindOpenPlayScene(record, kLookback);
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
    PkbPlayTimeline* timeline = Timeline();
    const PkbPlayRecord* end = timeline->FindBySerial(record->endSerial, 0);
    const PkbPlayRecord* start = timeline->FindBySerial(record->startSerial, 0);
    record->goal = end != nullptr && IsGoalCode(end->deadBall.code) ? 1 : 0;
    if (end != nullptr)
        record->teamOfSide0 = end->teamOfSide[0];
    const int32_t team = record->attackingTeam;
    if (start == nullptr || team < 0) {
        record->valid = 0;
        return 0;
    }
    RecordPlayerCells(record, *start);
    BallCell(*start, team, &record->ballCell[0], &record->ballCell[1]);
    record->startPlay = start;
    record->endPlay = end;
    // The key player: the first present actor 1..3 of the start play on the attacking side.
    const int32_t side = SideOfTeam(*start, team);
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
    const int32_t minute =
        end != nullptr ? static_cast<int32_t>(end->period.time) / kMinuteFrames : -1;
    return FilterSceneChoice(record, minute, 255, sceneKindTable) ? 1 : 0;
}

int32_t PkbMatchCore::IsSceneEndPassed() {
    if (sceneChoice_.valid == 0 || sceneChoice_.stoppageBased != 0)
        return 0;
    return IsSceneStretchShown() ? 1 : 0;
}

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

int32_t PkbMatchCore::StepSceneChoice() {
    if (scenesEnabled == 0 || presentationOff != 0)
        return 0;
    // A started scene has been played once play runs again. A scene that cannot play (no
    // scene controller, or the switches do not allow it) keeps its stretch only: it is dropped
    // once the stretch has been shown, set pieces too.
    const bool unplayable = !IsSceneControllerReady() || !IsSceneAllowed(sceneChoice_);
    if (sceneFlags[1] != 0 &&
        (sceneStarted_ || IsSceneEndPassed() != 0 || (unplayable && IsSceneStretchShown()))) {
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

int32_t PkbMatchCore::UpdateSceneChoice() {
    auto* hud = dynamic_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
    if (sceneFlags[1] == 0) {
        sceneStartSerial = -1;
        // The serials start again with a fresh main line.
        PkbPlayTimeline* timeline = Timeline();
        if (timeline != nullptr && timeline->GetNewestSerial(0) < lastSceneEnd_)
            lastSceneEnd_ = -1;
        if (ChooseScene(&sceneChoice_) != 0) {
            sceneStartSerial = sceneChoice_.startSerial;
            sceneEndSerial = sceneChoice_.endSerial;
            if (hud != nullptr)
                hud->TakeSceneSerial(sceneStartSerial);
            sceneFlags[1] = 1;
            if (sceneChoice_.kind >= 5 && sceneChoice_.kind <= 9)
                restartScene = 1;
        }
    }
    if (sceneFlags[1] == 0) {
        sceneChoice_.valid = 0;
        return 0;
    }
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
            sceneSubmitted_ = true;
        }
    }
    if (hooks.isSceneLoaded == nullptr || hooks.isSceneLoaded(sceneContext_) == 0)
        return 0;
    // The presentation holds once it has reached the play before the scene's start, so the
    // scene starts from there (the current serial cannot pass the hold).
    if (current < sceneStartSerial - 1 || restartScene != 0)
        return 0;
    PrepareScenePlayback(sceneChoice_);
    command21 = 0;
    return 1;
}
