// The match core's scene playback around the scene controller: the presentation request queue
// with its waits, player cut-ins, the choice filters, the wipes that open and close a scene and
// the skip of a playing scene.
#include <algorithm>
#include <cstdio>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchHud.h"
#include "standard/pkb/core/PkbDrawCallbacks.h"
#include "standard/ui/ScreenFade.h"

namespace {

// Per request id: start action (0 none, 1 fade out, 2 scene control display), wait kind (0
// frames, 1 cut-in, 2 and 3 the scene control's waits, 4 fade back, 5 fade back with the
// scene control's cue), wait frames, priority.
constexpr int32_t kRequestRows = 24;
// Each row is copied into the queued request, so a wait counts down in the copy. Row 20, {1, 5, 4,
// 0}, reads as: fade out, then wait for the fade back with the cue, at priority 0. The wait frames
// are read by wait kind 0 alone, so the 4 has no effect there.
constexpr int32_t kRequestTable[kRequestRows][4] = {
    {0, 0, 0, 0},  {0, 0, 0, 0},  {0, 0, 45, 0}, {0, 0, 45, 0}, {0, 0, 60, 3}, {0, 0, 45, 3},
    {0, 0, 45, 3}, {0, 0, 30, 0}, {0, 0, 30, 1}, {0, 0, 30, 1}, {0, 0, 30, 1}, {0, 0, 30, 1},
    {0, 1, 0, 0},  {0, 1, 0, 0},  {0, 1, 0, 1},  {0, 1, 0, 2},  {0, 0, 35, 2}, {0, 3, 0, 2},
    {0, 0, 35, 0}, {0, 2, 0, 0},  {1, 5, 4, 0},  {1, 4, 4, 0},  {2, 0, 15, 0}, {0, 0, 60, 3},
};
// Positions in a request's words. kPhase is 1 while the start action is still to run and 2 once
// the request is waiting. kValue is -1 for a request tied to no cut-in, or else the cut-in counter
// it was posted for.
enum RequestWord { kRequestId, kPhase, kValue, kStart, kWaitKind, kWaitFrames, kPriority };

constexpr uint32_t kWhite = 0xffffffffu;

PkbSceneContext* Context(PkbMatchCore& core) {
    return core.GetSceneContext();
}

// Asks one controller hook and gives the caller's own default when the hook is not installed. The
// default decides how the flow goes on without a controller, so each call site picks the answer
// that suits it. The context pointer is used unchecked.
int32_t Ask(int32_t (*call)(PkbSceneContext&), PkbMatchCore& core, int32_t otherwise) {
    return call != nullptr ? call(*Context(core)) : otherwise;
}

void Tell(void (*call)(PkbSceneContext&), PkbMatchCore& core) {
    if (call != nullptr)
        call(*Context(core));
}

// The caller owns the flag, so each message has its own and prints once for as long as that flag
// stays set.
void SayOnce(bool* said, const char* text) {
    if (*said)
        return;
    *said = true;
    std::fprintf(stderr, "%s\n", text);
}

}  // namespace

// Keeps the queue sorted by falling priority, with equal priorities in posting order. With
// priorities 3, 1, 0 queued, a new request of priority 1 goes in at index 2. A full queue or an
// unknown id drops the request silently.
void PkbMatchCore::PostRequest(int32_t id, int32_t value) {
    if (requestCount >= kRequestSlots || id < 0 || id >= kRequestRows)
        return;
    const int32_t* row = kRequestTable[id];
    int32_t at = 0;
    while (at < requestCount && requests[at].words[kPriority] >= row[3])
        ++at;
    // Moves from the back so that no entry is overwritten. A head that is pushed back keeps its
    // phase and remaining frames, and goes on from there when it returns to the front.
    for (int32_t i = requestCount; i > at; --i)
        requests[i] = requests[i - 1];
    requests[at] = {{id, 1, value, row[0], row[1], row[2], row[3]}};
    ++requestCount;
}

bool PkbMatchCore::IsRequestQueued(int32_t id) const {
    for (int32_t i = 0; i < requestCount; ++i) {
        if (requests[i].words[kRequestId] == id)
            return true;
    }
    return false;
}

// Works on the head request alone, once per call. Returns 0 while there is more to do and 1 when
// the queue is through; *out is 1 just when request 1 was reached and the scene should start.
// Finishing the last ordinary request still returns 0, and the next call finds the queue empty and
// returns 1.
int32_t PkbMatchCore::ProcessRequests(int32_t* out) {
    *out = 0;
    if (requestCount == 0)
        return 1;
    // Request 1 at the head starts the scene, whether it came alone or after the others.
    if (requests[0].words[kRequestId] == 1) {
        // Request 1 ends the sequence: whatever is still queued behind it is thrown away.
        ClearRequestQueue();
        *out = 1;
        return 1;
    }
    PresentationRequest& head = requests[0];
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    if (head.words[kPhase] == 1) {
        // With a scene start queued, a fade or display waits until the controller is ready, so the
        // screen is not covered for a scene that cannot start yet. The phase stays 1, and the next
        // call tries again.
        if (head.words[kStart] != 0 && IsRequestQueued(1) && Ask(gmsc.isReady, *this, 0) == 0)
            return 0;
        if (head.words[kStart] == 1 && screenFade != nullptr)
            screenFade->StartFadeOut(kWhite, 0.1f);
        else if (head.words[kStart] == 2) {
            if (PkbSceneControl* control = SceneControl())
                control->StartRequestDisplay(head.words[kRequestId]);
        }
        // From here on the start action is not repeated, however many calls the wait takes.
        head.words[kPhase] = 2;
    }
    bool done = true;
    switch (head.words[kWaitKind]) {
        case 0:
            // A higher level takes more off per call. The wait ends below zero, not at it: 45
            // frames take 46 calls at level 0 and 23 calls at level 1.
            head.words[kWaitFrames] -= GetLevel() + 1;
            done = head.words[kWaitFrames] < 0;
            break;
        case 1:
            done = WaitCutIn() != 0;
            break;
        case 2:
        case 3: {
            // Wait kinds 2 and 3 become the display numbers 0 and 1. Without a scene control there
            // is nothing to wait for.
            PkbSceneControl* control = SceneControl();
            done = control == nullptr || control->WaitDisplay(head.words[kWaitKind] - 2);
            break;
        }
        case 4:
        case 5:
            done = WaitFade(head.words[kWaitKind] == 5) != 0;
            break;
        default:
            break;
    }
    if (!done)
        return 0;
    // head refers to slot 0, so after this shift it names the next request, not the finished one.
    for (int32_t i = 1; i < requestCount; ++i)
        requests[i - 1] = requests[i];
    requests[--requestCount] = {{-1, 0, -1, 0, 0, 0, 0}};
    // Checks the new head at once, so that the scene starts in this call and not one call later.
    if (requestCount > 0 && requests[0].words[kRequestId] == 1) {
        ClearRequestQueue();
        *out = 1;
        return 1;
    }
    return 0;
}

// Returns 1 when the wait is over. It lets a running fade-out finish, starts the fade-in once the
// screen is covered, and ends on a later call that finds the screen neither fading out nor
// covered. Without a screen fade it is over at once.
int32_t PkbMatchCore::WaitFade(bool cue) {
    if (screenFade == nullptr)
        return 1;
    if (screenFade->GetState() == ScreenFade::kFadingOut)
        return 0;
    if (screenFade->IsCovered()) {
        screenFade->StartFadeIn(kWhite, 1.0f / 3.0f);
        if (cue) {
            if (PkbSceneControl* control = SceneControl())
                control->SetFirstFlag();
        }
        return 0;
    }
    return 1;
}

bool PkbMatchCore::IsCutInAllowed(const PkbCutInRecord& record) const {
    return scenesEnabled != 0 && record.kind >= 0 && record.kind < 5 && switches[5] != 0;
}

// Takes a cut-in if none is active or if it may replace the active one; returns 0 if declined. A
// lower priority loses. An equal one replaces the active cut-in when its team is the user's side
// or the match is versus. Callers that post requests for the cut-in must do so after this call,
// using the new cutInCounter.
int32_t PkbMatchCore::RequestCutIn(int32_t id, int32_t value, int32_t priority,
                                   const PkbCutInRecord& record) {
    if (!IsCutInAllowed(record))
        return 0;
    if (cutInState == 0) {
        cutInState = 1;
        cutInCounter = 0;
    } else {
        if (priority < cutInPriority)
            return 0;
        if (priority == cutInPriority && record.team != GetUserSide() && versus == 0)
            return 0;
        // The motion being replaced has to be cancelled before the state returns to 1, where the
        // new one is offered to the controller.
        Tell(PkbGmscHookTable().clearPlayerMotion, *this);
        cutInState = 1;
        // The new number makes requests of the replaced cut-in stale. If the first cut-in posted
        // requests with value 0, the counter is now 1 and DropStaleRequests removes them, while
        // those with value -1 stay.
        ++cutInCounter;
    }
    cutInRequest = id;
    cutInValue = value;
    cutInPriority = priority;
    cutInRecord[0] = record.team;
    cutInRecord[1] = record.member;
    cutInRecord[2] = record.slot;
    cutInRecord[3] = record.kind;
    DropStaleRequests();
    return 1;
}

// Compacts the queue in place, so the remaining requests keep their priority order.
void PkbMatchCore::DropStaleRequests() {
    int32_t kept = 0;
    for (int32_t i = 0; i < requestCount; ++i) {
        const int32_t value = requests[i].words[kValue];
        if (value == -1 || value == cutInCounter)
            requests[kept++] = requests[i];
    }
    for (int32_t i = kept; i < requestCount; ++i)
        requests[i] = {{-1, 0, -1, 0, 0, 0, 0}};
    requestCount = kept;
}

// cutInState runs 0 none, 1 wanted, 2 accepted, 3 showing, 4 stopped. This method makes the steps
// 1 to 2 and 4 to 0, and ShowCutIn makes 2 to 3 and 3 to 4. A declined cut-in goes from 1 straight
// back to none.
void PkbMatchCore::UpdateCutIn() {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    if (cutInState == 1) {
        // Without a running controller to show it, a cut-in is declined: its request would
        // otherwise wait for it while the player stays on the pitch.
        const bool running = IsSceneControllerReady();
        // A running controller that is busy leaves the state at 1, so the request is offered again
        // on the next call.
        if (running && Ask(gmsc.canAcceptPlayerMotion, *this, 1) == 0)
            return;
        // 0 means accepted. The -1 stands for a controller that is not running or has no request
        // hook, and takes the declined path below.
        const int32_t answer = running && gmsc.requestPlayerMotion != nullptr
                                   ? gmsc.requestPlayerMotion(*Context(*this), GetCutInRecord())
                                   : -1;
        if (answer != 0) {
            if (PkbSceneControl* control = SceneControl())
                control->DropCutInDisplay();
            ClearCutIn();
        } else {
            cutInState = 2;
        }
    } else if (cutInState == 4) {
        if (Ask(gmsc.isPlayerMotionDone, *this, 1) != 0) {
            Tell(gmsc.clearPlayerMotion, *this);
            ClearCutIn();
        }
    }
}

// Calls for an id other than the current cut-in's do nothing, so a replaced cut-in cannot drive
// the new one. Starting falls through to stepping, so the first steps run in the same call.
void PkbMatchCore::ShowCutIn(int32_t id) {
    if (id != cutInRequest)
        return;
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    if (cutInState == 2 && Ask(gmsc.playerMotionReady, *this, 0) != 0) {
        Tell(gmsc.startPlayerMotion, *this);
        // Indexed by the cut-in's kind: kind 2, which PrepareScenePlayback asks for, plays effect
        // 23.
        static constexpr int32_t kEffects[5] = {24, 22, 23, 25, 26};
        if (PkbMatchLogic* logic = Logic();
            logic != nullptr && cutInRecord[3] >= 0 && cutInRecord[3] < 5)
            logic->PlayEffect(2, kEffects[cutInRecord[3]]);
        cutInState = 3;
    }
    if (cutInState == 3) {
        const int32_t steps = GetStepsPerFrame();
        for (int32_t i = 0; i < steps; ++i)
            Tell(gmsc.stepPlayerMotion, *this);
        // Asked once after all of the call's steps. Without the hook the answer is 1, so the
        // motion stops after its first call.
        if (Ask(gmsc.isPlayerMotionDone, *this, 1) != 0) {
            Tell(gmsc.stopPlayerMotion, *this);
            cutInState = 4;
        }
    }
}

// Returns 1 when the queue may go on. It holds while the named player's match state is 2; once
// that ends, or the record names no bound player, the cut-in is dropped whatever state it had
// reached.
int32_t PkbMatchCore::WaitCutIn() {
    PkbSceneControl* control = SceneControl();
    if (cutInState == 0) {
        if (control != nullptr)
            control->DropCutInDisplay();
        return 1;
    }
    // The tests run in this order because each guards the next: the side before GetTeam, the team
    // before the member range, and the range before PlayerObject.
    PkbTeam* team = cutInRecord[0] == 0 || cutInRecord[0] == 1 ? GetTeam(cutInRecord[0]) : nullptr;
    const bool onPitch = team != nullptr && team->IsBound() && cutInRecord[1] >= 0 &&
                         cutInRecord[1] < PkbTeam::kMembers &&
                         team->PlayerObject(cutInRecord[1]).IsBound() &&
                         team->PlayerObject(cutInRecord[1]).GetMatchState() == 2;
    if (onPitch)
        return 0;
    if (control != nullptr)
        control->DropCutInDisplay();
    ClearCutIn();
    Tell(PkbGmscHookTable().clearPlayerMotion, *this);
    return 1;
}

// Switch 0 covers goals and switch 1 the rest; either is enough for kinds 0, 1, 2, 4 and 15.
// Switch 2 also admits kind 0 with details, and switch 3 admits kind 15. Kinds 5 to 14 depend on
// switch 4 alone, and kind 3 is refused.
bool PkbMatchCore::IsSceneAllowed(const PkbSceneChoice& record) const {
    if (scenesEnabled == 0)
        return false;
    const bool shown = switches[record.goal != 0 ? 0 : 1] != 0;
    switch (record.kind) {
        case 0:
            return (record.details != 0 && switches[2] != 0) || shown;
        case 1:
        case 2:
        case 4:
            return shown;
        case 15:
            return switches[3] != 0 || shown;
        default:
            return record.kind >= 5 && record.kind <= 14 && switches[4] != 0;
    }
}

// Gives the row, 0 to 6, for the seven-row tables of FilterSceneChoice and PrepareScenePlayback.
// Kind 15 is 0, scenes with details are 1 to 3 and those without are 4 to 6. A scene 26 with
// details and no goal is 3.
int32_t PkbMatchCore::SceneClass(const PkbSceneChoice& record) {
    if (record.kind == 15)
        return 0;
    if (record.details != 0)
        return record.goal != 0 ? 1 : (record.sceneId == 26 ? 3 : 2);
    return record.goal != 0 ? 4 : (record.sceneId == 26 ? 6 : 5);
}

// Changes the record in place and returns whether it is still valid. The order matters: the change
// to kind 15 comes before the gate, which depends on it, and the change to kind 3 comes before the
// checks that look at the kind.
bool PkbMatchCore::FilterSceneChoice(PkbSceneChoice* record, int32_t endMinute,
                                     int32_t bigChanceStyle, SceneKindTable table) {
    PkbSceneChoice& r = *record;
    const int32_t team = r.attackingTeam;
    // A style of 255 means no big chance is on offer. Each conversion raises the team's count, so
    // from 0 one scene is converted and the next keeps its kind until the count is back at 0 or
    // below.
    if ((r.kind == 0 || r.kind == 2) && bigChanceStyle != 255 && (team == 0 || team == 1) &&
        sceneBudget[team] <= 0) {
        r.kind = 15;
        r.bigChance = 1;
        r.styles[6] = static_cast<uint8_t>(bigChanceStyle);
        ++sceneBudget[team];
    }
    static constexpr int32_t kGate[7] = {9, 7, 5, 3, 0, 0, 0};
    // Lets through a fixed share of serials per class, the same way each time for the same serial.
    // Serial 47 leaves 7, which passes class 0 (7 < 9) but not class 1 (7 < 7 fails). Classes 4 to
    // 6 do not pass.
    r.gate = PkbFlooredMod(r.startSerial, 10) < kGate[SceneClass(r)] ? 1 : 0;
    const PkbSituationRecord* situation = situation_.GetRecord();
    // Overrides any kind, including a 15 set above, though bigChance and its style stay set. A
    // record of kind 3 skips the remaining checks.
    if (situation != nullptr &&
        (situation->periodTime.kind == 4 || situation->periodTime.kind == 5))
        r.kind = 3;
    const int32_t r1 = r.refs[0], r3 = r.refs[2];
    // Outside scenes 14, 19 and 26, a kind 2 scene needs two different players in R1 and R3; an
    // unset R3 of -1 is accepted.
    if (r.kind == 2 && r.sceneId != 14 && r.sceneId != 19 && r.sceneId != 26 && r3 != -1 &&
        r3 == r1)
        r.valid = 0;
    if (r.sceneId >= 0 && table != nullptr && (r.kind == 1 || r.kind == 2 || r.kind == 4) &&
        !table(r.sceneId, r.kind))
        r.valid = 0;
    if (r.valid != 0 && r.kind == 0 && r.goal == 0 && endMinute >= 10 && endMinute <= 80 &&
        (team == 0 || team == 1)) {
        // The decision is made once per team and end serial, then reused, so asking again about
        // the same stretch gives the same answer even with another start serial. Start serial 45
        // is allowed (45 % 5 is 0) and 46 is not; a negative serial is allowed.
        if (r.endSerial != repeatFilter.endSerial[team]) {
            repeatFilter.allow[team] = r.startSerial % 5 <= 0 ? 1 : 0;
            repeatFilter.endSerial[team] = r.endSerial;
            repeatFilter.minute[team] = endMinute;
        }
        if (repeatFilter.allow[team] == 0)
            r.valid = 0;
    }
    return r.valid != 0;
}

// Picks both wipes and posts the lead-in requests from the start serial, without randomness, so
// the same record gives the same presentation. An invalid record changes nothing.
void PkbMatchCore::PrepareScenePlayback(const PkbSceneChoice& record) {
    if (record.valid == 0)
        return;
    const int32_t s = SceneClass(record);
    const int32_t b = record.startSerial;
    // Rows are scene classes, columns are wipe kinds, and each row adds up to 10. For class 4 and
    // serial 47 the pick is 7; the running sums 2, 5, 8 pass it at kind 2, which has length 4.
    static constexpr int32_t kWeights[7][6] = {
        {0, 0, 0, 0, 0, 10}, {0, 0, 1, 2, 7, 0}, {0, 0, 2, 3, 5, 0}, {0, 0, 3, 3, 4, 0},
        {2, 3, 3, 2, 0, 0},  {4, 3, 2, 1, 0, 0}, {5, 4, 1, 0, 0, 0}};
    // Kinds 4 and 5 have no quads in WipeInQuads, so their length of 1 is just a short countdown.
    static constexpr int32_t kLengths[6] = {6, 6, 4, 28, 1, 1};
    int32_t total = 0;
    for (int32_t w : kWeights[s])
        total += w;
    const int32_t pick = PkbFlooredMod(b, total);
    int32_t kind = 5;
    for (int32_t i = 0, sum = 0; i < 6; ++i) {
        sum += kWeights[s][i];
        if (sum > pick) {
            kind = i;
            break;
        }
    }
    wipeInKind = kind;
    wipeInLength = kLengths[kind];
    wipeOutLength = 6;
    wipeOutKind = PkbFlooredMod(b, 3);
    wipeCounter = -1;
    // Separate from the record's gate and wider for classes 1 to 3: serial 28 leaves 8, which
    // passes class 1 here (8 < 9) but not in FilterSceneChoice (8 < 7 fails).
    static constexpr int32_t kCutInGate[7] = {9, 9, 7, 5, 0, 0, 0};
    if (PkbFlooredMod(b, 10) < kCutInGate[s]) {
        if (record.bigChance != 0) {
            PostRequest(20, -1);
            PostRequest(1, -1);
        } else if ((record.kind == 0 || (record.kind >= 10 && record.kind <= 14)) &&
                   record.details != 0) {
            // Detail B is preferred, and A is used when B is not valid.
            const PkbSceneChoice::Detail& d =
                record.detail[1].valid != 0 ? record.detail[1] : record.detail[0];
            if (d.valid != 0 && RequestCutIn(12, d.slot, 2, {d.team, d.member, d.slot, 2}) != 0) {
                if (PkbSceneControl* control = SceneControl())
                    control->AddNotice(7, d.team, d.side, d.slot, d.cueCode,
                                       PkbEffectService::CueClass(d.cueCode), 0);
                // All four have priority 0, so they run in this order: a 30-frame wait, the
                // cut-in, the display and the scene start. Request 12 alone carries the cut-in
                // counter, so replacing the cut-in removes it and leaves the others.
                PostRequest(7, -1);
                PostRequest(12, cutInCounter);
                PostRequest(22, -1);
                PostRequest(1, -1);
                if (PkbSceneControl* control = SceneControl()) {
                    const int32_t status[2] = {1, d.cueCode};
                    // Row 12 has no start action of its own, so its display is started here and
                    // not by ProcessRequests.
                    control->StartRequestDisplay(12);
                    control->SetCutInInfo(d.team, d.slot, status);
                }
            }
        }
    }
    // StartScene counts this down once the scene plays, and the wipe-in is drawn from it.
    wipeCounter = wipeInLength;
}

void PkbMatchCore::OnScriptEvents(int32_t n, const int32_t* events) {
    PkbMatchLogic* logic = Logic();
    if (logic == nullptr)
        return;
    const int32_t steps = GetStepsPerFrame();
    for (int32_t i = 0; i < n; ++i) {
        switch (events[i]) {
            case 1:
            case 2:
            case 3:
                logic->PlayEffect(2, 14);
                break;
            case 4:
                // While this flag is set, OnCrowdEvent ignores kinds 2 and 4, so the crowd is not
                // faded back in. Event 29 clears it again.
                sceneFlags[7] = 1;
                logic->StopAtEnd();
                logic->PlayEffect(2, 14);
                logic->PlayEffect(2, 16);
                break;
            case 5:
            case 6:
                logic->PlayEffect(2, 0);
                break;
            case 7:
                logic->PlayEffect(2, 1);
                break;
            case 8:
                logic->PlayEffect(2, 5);
                break;
            case 13:
                logic->PlayEffect(2, 3);
                break;
            case 14:
                logic->PlayEffect(2, 29);
                break;
            case 15:
                logic->PlayEffect(2, 10);
                break;
            case 16:
                logic->PlayEffect(2, 12);
                break;
            case 24:
                logic->PlayEffect(2, 9);
                break;
            case 29:
                logic->PlayEffect(2, 14);
                // The length is divided by the steps per frame, so the fade shortens as the scene
                // runs faster: 5 at 2 steps a frame, and 3 at 3 because of the integer division.
                for (int32_t c = 0; c < 3; ++c)
                    logic->ChannelFadeIn(c, 10 / steps, 64);
                sceneFlags[7] = 0;
                break;
            default:
                break;
        }
    }
}

void PkbMatchCore::OnCrowdEvent(int32_t kind, float seconds, int32_t volume) {
    PkbMatchLogic* logic = Logic();
    if (logic == nullptr)
        return;
    // Seconds count as 30 frames each and shrink with the match speed: 3 seconds at 2 steps a
    // frame gives 45.
    const int32_t frames = static_cast<int32_t>(seconds * 30.0f) / GetStepsPerFrame();
    // Indexed by event kind. The empty rows belong to kinds the switch handles without this table.
    static constexpr int32_t kSounds[11][3] = {{}, {},           {},           {6, 7, 8},
                                               {}, {9, 10, 11},  {16, 13, 11}, {12, 13, 14},
                                               {}, {16, 17, 18}, {3, 4, 5}};
    switch (kind) {
        case 1:
            logic->ChannelFadeOut(1, frames, volume);
            logic->ChannelFadeOut(2, frames, volume);
            break;
        case 8:
            logic->PlayAmbience(3, 18);
            break;
        case 3:
        case 5:
        case 6:
        case 7:
        case 9:
        case 10:
            for (int32_t sound : kSounds[kind])
                logic->PlayAmbience(3, sound);
            break;
        case 2:
        case 4:
            if (sceneFlags[7] == 0) {
                for (int32_t c = 0; c < 3; ++c)
                    logic->ChannelFadeIn(c, frames, volume);
            }
            break;
        default:
            break;
    }
}

bool PkbMatchCore::PlaysScenes() {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    return presentationOff == 0 && gmsc.startScene != nullptr &&
           sceneContext_.GetState() == PkbSceneContext::kCreated;
}

// Called repeatedly until it returns 1. The first successful call starts the scene and shows its
// first picture; later calls count the wipe down. With length 6, six calls count down and the one
// after returns 1. It also returns 1 when the scene cannot be played, with wipeCounter at -1 so
// that no wipe is drawn.
int32_t PkbMatchCore::StartScene() {
    if (sceneContext_.GetState() != PkbSceneContext::kCreated)
        return 0;
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    if (Ask(gmsc.isPlaying, *this, 0) != 0) {
        if (wipeCounter > 0) {
            --wipeCounter;
            return 0;
        }
        wipeCounter = -1;
        sceneFlags[3] = 1;
        return 1;
    }
    if (Ask(gmsc.isReady, *this, 0) == 0 || Ask(gmsc.isSceneLoaded, *this, 0) == 0) {
        // The loaded scene went (the controller let it go or lost it): nothing plays, and the
        // playing state ends it at once.
        if (Ask(gmsc.isSceneLoaded, *this, 0) == 0) {
            SayOnce(&saidSceneGone_,
                    "match scenes: the chosen scene is no longer loaded; it is not played");
            wipeCounter = -1;
            return 1;
        }
        return 0;
    }
    wipeStarted = 1;
    for (int32_t& mark : scriptMarks)
        mark = -1;
    sceneElement_ = -1;
    if (gmsc.startScene == nullptr || gmsc.startScene(sceneContext_) == 0) {
        SayOnce(&saidSceneGone_, "match scenes: the chosen scene does not start; it is not played");
        wipeCounter = -1;
        return 1;
    }
    // The scene's first picture: it holds under the wipe-in.
    TakeSceneStep(true);
    Tell(gmsc.frameStep, *this);
    return 0;
}

// Takes one script step and returns 0 if there was none. Without sounds the marks are still kept
// up to date, but the step's event codes are passed over and its crowd event is not recorded, so
// that event can still sound at a later step that reports it.
int32_t PkbMatchCore::TakeSceneStep(bool sounds) {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    PkbSceneStep step;
    if (gmsc.scriptStep == nullptr || gmsc.scriptStep(sceneContext_, &step) == 0)
        return 0;
    if (step.elementStep == 0)
        sceneFlags[3] = 1;
    // A new element starts with fresh marks and no crowd event passed, so its captions and a crowd
    // event equal to the previous element's are played again.
    if (step.element != sceneElement_) {
        sceneElement_ = step.element;
        for (int32_t& mark : scriptMarks)
            mark = -1;
        crowdPassed_[0] = 0;
    }
    if (!sounds)
        return 1;
    if (step.eventCount > 0)
        OnScriptEvents(std::min(step.eventCount, 4), step.events);
    // The element's crowd event sounds once, however many steps report it.
    if (step.crowdKind != 0 &&
        (step.crowdKind != crowdPassed_[0] || step.crowdVolume != crowdPassed_[1] ||
         step.crowdSeconds != crowdPassedSeconds_)) {
        crowdPassed_[0] = step.crowdKind;
        crowdPassed_[1] = step.crowdVolume;
        crowdPassedSeconds_ = step.crowdSeconds;
        OnCrowdEvent(step.crowdKind, step.crowdSeconds, step.crowdVolume);
    }
    return 1;
}

// Advances by one silent step per call, whatever the match speed.
void PkbMatchCore::StepPausedScene() {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    if (!PlaysScenes() || Ask(gmsc.isPlaying, *this, 0) == 0 || Ask(gmsc.isFinished, *this, 1) != 0)
        return;
    TakeSceneStep(false);
    Tell(gmsc.frameStep, *this);
}

// Returns 1 when playback is over, which is one call after the controller agreed to stop. In a
// versus match command21 is cleared first, so it cannot skip the scene.
int32_t PkbMatchCore::PlayScene() {
    if (versus != 0)
        command21 = 0;
    if (sceneContext_.GetState() != PkbSceneContext::kCreated)
        return 0;
    if (wipeOutRunning != 0) {
        wipeOutRunning = 0;
        wipeStarted = 0;
        return 1;
    }
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    // A scene that no longer plays has finished too.
    if (command21 != 0 || Ask(gmsc.isFinished, *this, 1) != 0 ||
        Ask(gmsc.isPlaying, *this, 1) == 0) {
        // If the controller cannot stop yet, command21 is kept and the next call asks again.
        // Otherwise the wipe-out is set up here and EndScene counts it down.
        if (Ask(gmsc.stopScenes, *this, 1) != 0) {
            wipeCounter = wipeOutLength;
            wipeStarted = 1;
            wipeOutRunning = 1;
            command21 = 0;
        }
        OnCrowdEvent(1, 3.0f, 0);
        return 0;
    }
    sceneFlags[3] = 0;
    // The script at the match speed: n steps a frame, each with its frame step, unless the
    // scene control holds the script.
    PkbSceneControl* control = SceneControl();
    const int32_t steps = GetStepsPerFrame();
    // The finish is asked before each step, so a script that ends partway through the frame takes
    // no further steps. In mode 2 the script stands still, but the frame step still runs.
    for (int32_t i = 0; i < steps && Ask(gmsc.isFinished, *this, 1) == 0; ++i) {
        if (control == nullptr || control->GetMode() != 2)
            TakeSceneStep(true);
        Tell(gmsc.frameStep, *this);
    }
    ShowSceneCaptions();
    return 0;
}

void PkbMatchCore::ShowSceneCaptions() {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    const PkbSceneChoice& r = sceneChoice_;
    auto* hud = dynamic_cast<PkbMatchHud*>(GetComponent(PkbMatchHud::kId));
    if (r.valid == 0 || hud == nullptr || gmsc.sceneTime == nullptr || gmsc.sceneCut == nullptr)
        return;
    const float t = gmsc.sceneTime(sceneContext_);
    // Each mark shows its caption once: the caption mark keeps the newest mark shown.
    const int32_t captions[3] = {r.goal != 0 ? (r.bigChance != 0 ? 15 : 14) : 0,
                                 r.sceneId == 25 ? 16 : 17, 22};
    static constexpr int32_t kMarks[3] = {5, 7, 11};
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t mark = gmsc.sceneCut(sceneContext_, kMarks[i]);
        if (captions[i] == 0 || mark < 0 || t < static_cast<float>(mark) || scriptMarks[3] >= mark)
            continue;
        hud->ShowCaption(captions[i]);
        scriptMarks[3] = mark;
    }
}

void PkbMatchCore::UpdateSceneController() {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    if (presentationOff != 0 || gmsc.update == nullptr ||
        sceneContext_.GetState() != PkbSceneContext::kCreated)
        return;
    gmsc.update(sceneContext_);
    PkbSceneControl* control = SceneControl();
    if (control == nullptr)
        return;
    // A playing scene leaves mode 2, which would hold its script in PlayScene. The hold is applied
    // just while nothing plays.
    if (Ask(gmsc.isPlaying, *this, 0) != 0)
        control->LeaveMode(2);
    else if (sceneHold != 0 && control->GetMode() != 2)
        control->SetMode(2);
}

bool PkbMatchCore::IsSceneLoading() {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    return presentationOff == 0 && gmsc.isLoading != nullptr &&
           sceneContext_.GetState() == PkbSceneContext::kCreated &&
           gmsc.isLoading(sceneContext_) != 0;
}

void PkbMatchCore::StepSceneControl() {
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    if (presentationOff == 0 && gmsc.draw != nullptr &&
        sceneContext_.GetState() == PkbSceneContext::kCreated && IsSceneShown())
        gmsc.draw(sceneContext_);
}

// Counts the wipe-out down and returns 1 when it is over. The count waits until the controller has
// stopped playing.
int32_t PkbMatchCore::EndScene() {
    if (sceneContext_.GetState() != PkbSceneContext::kCreated)
        return 0;
    if (wipeCounter <= 0) {
        wipeCounter = -1;
        return 1;
    }
    if (Ask(PkbGmscHookTable().isPlaying, *this, 0) == 0)
        --wipeCounter;
    return 0;
}

// Fills out and returns the number of quads, 0 for an unknown kind or a counter outside 0 to
// length. c counts down, so the picture is at its smallest or faintest at c = length and at its
// fullest at 0. Positions span 480x272, texture rectangles 240x136.
int32_t PkbMatchCore::WipeInQuads(int32_t kind, int32_t length, int32_t c, WipeQuad out[8]) {
    if (length <= 0 || c < 0 || c > length)
        return 0;
    const uint32_t white = kWhite;
    auto image = [&](float x0, float y0, float x1, float y1) {
        out[0] = {x0, y0, x1, y1, 0.0f, 0.0f, 240.0f, 136.0f, {white, white, white, white}};
        return 1;
    };
    switch (kind) {
        case 0: {
            // A fade with corners that lag each other. At length 6, k is 85; at c = 2 the corner
            // alphas are 149, 213, 85 and 149, and at 0 all are 255. The max keeps a length of 1
            // from dividing by zero.
            const int32_t k = 256 / std::max(length / 2, 1);
            static constexpr int32_t kCorner[4] = {64, 128, 0, 64};
            image(0.0f, 0.0f, 480.0f, 272.0f);
            for (int32_t i = 0; i < 4; ++i) {
                const uint32_t alpha =
                    static_cast<uint32_t>(std::clamp(255 - c * k + kCorner[i], 0, 255));
                out[0].colours[i] = (alpha << 24) | 0x00ffffffu;
            }
            return 1;
        }
        case 1: {
            const float hx = 240.0f / static_cast<float>(length) * static_cast<float>(length - c);
            const float hy = 136.0f / static_cast<float>(length) * static_cast<float>(length - c);
            return image(240.0f - hx, 136.0f - hy, 240.0f + hx, 136.0f + hy);
        }
        case 2:
        case 3: {
            for (int32_t i = 0; i < 8; ++i) {
                float half;
                if (kind == 2) {
                    // Integer division: length 4 opens each strip by 4 per count. A length above
                    // 17 would give 0 and the strips would not open.
                    half = static_cast<float>(17 / length * (length - c));
                } else {
                    // Each strip starts 3 counts after the one above and takes 6 to reach its half
                    // height of 17. The last one is full after 27 counts, which the length of 28
                    // allows for.
                    const int32_t e = std::clamp(length - c - 3 * i, 0, 6);
                    half = 2.8333333f * static_cast<float>(e);
                }
                const float y = static_cast<float>(34 * i + 17);
                out[i] = {0.0f,
                          y - half,
                          480.0f,
                          y + half,
                          0.0f,
                          static_cast<float>(i * 17),
                          240.0f,
                          static_cast<float>((i + 1) * 17),
                          {white, white, white, white}};
            }
            return 8;
        }
        default:
            return 0;
    }
}

// The reverse of the wipe-in: full screen at c = length, nothing left at 0. Kind 0 shrinks the
// whole picture towards the centre. Kind 1 uses the same rectangle but crops the picture, which
// stays in place. Kind 2 moves the right edge to the left. At length 6 and c = 3, kinds 0 and 1
// cover 120 to 360 across.
int32_t PkbMatchCore::WipeOutQuads(int32_t kind, int32_t length, int32_t c, WipeQuad out[8]) {
    if (length <= 0 || c < 0 || c > length)
        return 0;
    const float l = static_cast<float>(length);
    const float x = 240.0f / l * static_cast<float>(length - c);
    const float y = 136.0f / l * static_cast<float>(length - c);
    const uint32_t w = kWhite;
    switch (kind) {
        case 0:
            out[0] = {x, y, 480.0f - x, 272.0f - y, 0.0f, 0.0f, 240.0f, 136.0f, {w, w, w, w}};
            return 1;
        case 1:
            out[0] = {x,
                      y,
                      480.0f - x,
                      272.0f - y,
                      x / 2.0f + 0.5f,
                      y / 2.0f + 0.5f,
                      (480.0f - x) / 2.0f + 0.5f,
                      (272.0f - y) / 2.0f + 0.5f,
                      {w, w, w, w}};
            return 1;
        case 2: {
            const float f = static_cast<float>(c) / l;
            out[0] = {0.0f, 0.0f, 480.0f * f, 272.0f, 0.0f, 0.0f, 240.0f * f, 136.0f, {w, w, w, w}};
            return 1;
        }
        default:
            return 0;
    }
}

void PkbMatchCore::DrawWipeQuads(const WipeQuad* quads, int32_t n) {
    if (n <= 0 || !PlaysScenes())
        return;
    const PkbGmscHooks& gmsc = PkbGmscHookTable();
    const WqTextureTable* set = nullptr;
    int32_t index = -1;
    if (gmsc.sceneImage == nullptr || gmsc.sceneImage(sceneContext_, &set, &index) == 0 ||
        set == nullptr || index < 0) {
        SayOnce(&saidNoSceneImage_,
                "match scenes: the scene controller gives no scene image; the wipes are not drawn");
        return;
    }
    const PkbDrawServices& draw = PkbGetDrawServices();
    if (draw.selectTexture == nullptr || draw.drawTexturedQuadCorners == nullptr)
        return;
    // The wipes' texture rectangles are in texels of the scene image; the quads take coordinates
    // over the texture's stored size.
    int32_t width = 0;
    int32_t height = 0;
    if (draw.textureSize == nullptr || draw.textureSize(set, index, &width, &height) == 0 ||
        width <= 0 || height <= 0) {
        SayOnce(&saidNoImageSize_,
                "match scenes: the scene image has no size; the wipes are not drawn");
        return;
    }
    // Turns texels into fractions of the stored size, which may exceed the picture: in a texture
    // 256 wide, texel 240 becomes 0.9375.
    const float su = 1.0f / static_cast<float>(width);
    const float sv = 1.0f / static_cast<float>(height);
    draw.selectTexture(set, index);
    const float depth = draw.drawDepth != nullptr ? draw.drawDepth() : 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        const WipeQuad& q = quads[i];
        draw.drawTexturedQuadCorners(q.colours, q.x0, q.y0, q.x1, q.y1, q.u0 * su, q.v0 * sv,
                                     q.u1 * su, q.v1 * sv, depth);
    }
}

void PkbMatchCore::DrawWipeIn() {
    if (wipeStarted == 0)
        return;
    WipeQuad quads[8];
    // The quads are filled while the arguments are evaluated, before DrawWipeQuads reads them. The
    // array needs 8 places for the strip wipes, and a counter of -1 yields no quads.
    DrawWipeQuads(quads, WipeInQuads(wipeInKind, wipeInLength, wipeCounter, quads));
}

void PkbMatchCore::DrawWipeOut() {
    WipeQuad quads[8];
    DrawWipeQuads(quads, WipeOutQuads(wipeOutKind, wipeOutLength, wipeCounter, quads));
}
