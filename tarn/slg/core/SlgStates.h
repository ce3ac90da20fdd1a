#pragma once
// The battle system's states by number. BOOT, END_UNIT_ACTION, END_PHASE and END_BATTLE are
// whole; the others do the least their callers rely on until their own code exists: a change
// state goes on to the state that follows it, a stored state gives the control back at once.
#include <cstdint>

#include "tarn/slg/core/SlgSysState.h"

class YqPadClient;
struct SvMatrix;

// BOOT: builds the battle and hands over to START_PHASE.
class SlgSysStateBoot : public SlgSysStateSimple {
  public:
    SlgSysStateBoot(Task* parent, KdMessageRecord* message);
    void Kill() override;

    void Driver();
    void MatchBarrier();
    void Pause();
    void DebugSetup();
    void MissionData();
    void CameraAndEvents();
    void PlayersAndArmies();
    void Interface();
    void Servers();
    void EffectResources();
    void AreaSwitch();
    void FirstView();
    void Opening();
    void GridAndUnits();
    void StartScreen();
    void HandOver();

    int8_t GetStartArea() const { return startArea_; }
    // The debug set-up's words: skip the briefing, the three area-switcher words, no AI grid
    // file; 0 outside the debug set-up.
    int32_t GetDebugWord(int i) const { return i >= 0 && i < 5 ? debugWords_[i] : 0; }
    Task* GetDebugScreen() const { return debugScreen_; }

  private:
    int barrier(uint32_t bits, bool resend);
    void killDebugScreen();

    int32_t missionPackage_ = -1;
    int32_t testPackage_ = -1;
    float waitTimer_ = 0.0f;
    int8_t startArea_ = -1;
    int32_t frames_ = 0;
    int32_t debugWords_[5] = {};
    int32_t serverChosen_ = 0;
    Task* debugScreen_ = nullptr;
};

// What START_PHASE asks of the unit folder: the command points the influence's units bring (of
// members not defeated, with a vehicle's parts), and the units' start of the phase (potential
// counts of the influence cleared, every move gauge refilled, the timed effects of every member
// in play counted down, the unit effects stopped).
struct SlgPhaseUnitHooks {
    int32_t (*commandPointSum)(int32_t influence);
    void (*startOfPhase)(int32_t influence);
    // The opening camera's focus: the position of the influence's living unit in `area` with
    // the highest priority (on ties the later unit); 0 when it has none there.
    int (*openingFocus)(int32_t influence, int32_t area, float* x, float* y, float* z);
    // A phase change: 1 when the unit system takes `influence` (-1: between phases) as the
    // phase owner, having shown and hidden the units as the local side has discovered them.
    int (*acceptPhase)(int32_t influence);
    // Every unit's operation ends.
    void (*endAllOperations)();
};
// The opening camera's battle event 67: {area, x, y, z}, the position as float bit patterns.
constexpr int32_t kSlgOpeningCameraEvent = 67;
// The interface's target cursor command, {target}: -1 clears the cursor.
constexpr int32_t kSlgTargetCursorEvent = 37;
// The battle script events the states raise: the phase start (-1, -1), a unit's action start
// (unit, -1), an occupied stronghold's event (its record's event, -1) and a unit out of move
// (unit, -1).
constexpr int32_t kSlgScriptEventPhaseStart = 2;
constexpr int32_t kSlgScriptEventUnitAction = 11;
constexpr int32_t kSlgScriptEventOccupied = 14;
constexpr int32_t kSlgScriptEventNoMoveLeft = 16;
void SlgSetPhaseUnitHooks(const SlgPhaseUnitHooks* hooks);
const SlgPhaseUnitHooks& SlgGetPhaseUnitHooks();
// What START_PHASE and START_UNIT_ACTION ask of the map (installed with the units' hooks;
// without it nothing is sent, refreshed or waited for): whether the map scene still runs
// messages, its turn-begin message (10013, with the turn number) and phase-begin message (10015,
// with the phase's side), and the battle areas' part effects made again for the new turn; the
// order manager's phase reset (its used orders and selection); and the map scene's message of a
// unit's action start (10017).
struct SlgPhaseMapHooks {
    int (*busy)();
    void (*turnBegin)(int32_t turn);
    void (*phaseBegin)(int32_t side);
    void (*refreshAreaPartEffects)();
    void (*resetOrders)();
    void (*actionBegin)();
};
void SlgSetPhaseMapHooks(const SlgPhaseMapHooks* hooks);
const SlgPhaseMapHooks& SlgGetPhaseMapHooks();
// Every player of the influence gains the rounded-up share of `sum`, holding 0..20 points.
void SlgDistributeCommandPoints(int32_t influence, int32_t sum);

// START_PHASE: opens the phase of an influence. The AI takes a computer influence, a phase of
// the first influence counts a turn (up to 99), the units start the phase, every member passes
// the phase barrier, then the banner, the turn's strikes and the command points, and SELECT_UNIT.
class SlgSysStateStartPhase : public SlgSysStateSimple {
  public:
    SlgSysStateStartPhase(Task* parent, KdMessageRecord* message);
    void Run();
    void Banner();
    void CommandPoints();
    void Strikes();

  private:
    void begin();
    void openingCamera();
    void handOverLead();

    int8_t influence_;
};

// SELECT_UNIT: the camera returns and the display shows whose phase it is; a computer phase has
// no unit to act yet and ends at once; a human phase waits for the player's unit or the
// end-of-phase request of every playing member.
class SlgSysStateSelectUnit : public SlgSysStateSimple {
  public:
    SlgSysStateSelectUnit(Task* parent, KdMessageRecord* message);
    void Run();
};

// What START_UNIT_ACTION asks of the unit folder (installed by it; without it every unit is
// missing): the unit check (bit 0 missing, bit 1 no hit points, bit 4 its member stands in
// another battle area than the current one), the unit into ACTIVE_START, whether the unit is
// still starting (ACTIVE_START or BLOWNAWAY), its side (-1 none), whether it is hidden from the
// local player, whether it belongs to the local influence, and its world matrix (0 without the
// unit), and the battle area its member stands in (-1 without the unit).
struct SlgActionUnitHooks {
    int32_t (*check)(int32_t unitId);
    void (*activeStart)(int32_t unitId);
    int (*starting)(int32_t unitId);
    int32_t (*side)(int32_t unitId);
    int (*hidden)(int32_t unitId);
    int (*localInfluence)(int32_t unitId);
    int (*matrix)(int32_t unitId, SvMatrix* out);
    int32_t (*area)(int32_t unitId);
};
// Whether the battle-area switch runs or holds a request (0 without the map).
int SlgBattleAreaBusy();
void SlgSetActionUnitHooks(const SlgActionUnitHooks* hooks);

// START_UNIT_ACTION: the leader's permission for the unit, its announcement to the others and
// the interface, the camera on it, its script event and start, then MOVE with the potentials of
// the hand-over; any refusal ends the action at once.
class SlgSysStateStartUnitAction : public SlgSysStateSimple {
  public:
    static constexpr uint32_t kMissing = 0x1;
    static constexpr uint32_t kDead = 0x2;
    static constexpr uint32_t kGranted = 0x4;
    static constexpr uint32_t kDenied = 0x8;
    static constexpr uint32_t kOtherArea = 0x10;
    static constexpr uint32_t kAbortMask = 0x1b;

    SlgSysStateStartUnitAction(Task* parent, KdMessageRecord* message);
    void Phase1Begin() override;
    int OnReply(KdMessageRecord* message);
    void Run();
    void Permission();
    void Announcement();
    void HandOver();
    void Abort();

    uint32_t GetStatusWord() const { return status_; }
    int32_t GetUnitId() const { return unitId_; }

  private:
    bool unitFails() const { return (status_ & (kMissing | kDead)) != 0; }

    uint32_t status_ = 0;
    int32_t unitId_;
    int32_t selectMode_;
    int32_t followed_ = 0;

    static const KdMessageMapEntry kMessageMap[];
};

class SlgSysStateEndUnitAction : public SlgSysStateSimple {
  public:
    SlgSysStateEndUnitAction(Task* parent, KdMessageRecord* message);
    void Run();

  private:
    int32_t quiet_;
};

class SlgSysStateEndPhase : public SlgSysStateSimple {
  public:
    SlgSysStateEndPhase(Task* parent, KdMessageRecord* message);
    void Kill() override;

    int OnReinforceResult(KdMessageRecord* message);
    int OnGameOverResult(KdMessageRecord* message);

    void Driver();
    void Strikes();
    void CleanUp();
    void Reinforcements();

    int8_t GetNextInfluence() const { return next_; }
    int32_t GetResult() const { return result_; }
    int32_t IsResultReceived() const { return received_; }

  private:
    void checkGameOver();

    int8_t ending_;
    int8_t next_;
    int32_t short_;
    int32_t spawnedTotal_ = 0;
    int32_t reinforceDone_ = 0;
    int32_t received_ = 0;
    int32_t result_ = -1;
    int32_t reason_ = -1;
    int8_t side_ = -1;
    int32_t checked_ = 0;

    static const KdMessageMapEntry kMessageMap[];
};

class SlgSysStateEndBattle : public SlgSysStateSimple {
  public:
    SlgSysStateEndBattle(Task* parent, KdMessageRecord* message);
    void Kill() override;

    void Driver();
    void Defeat();
    void Victory();
    void PlainFinish();
    void BackToTitle();
    void StatusCleanUp();

    int32_t GetKind() const { return kind_; }
    int32_t GetVictoryCode() const { return victoryCode_; }
    int32_t GetDefeatCode() const { return defeatCode_; }

  private:
    void finishing();

    int32_t kind_;
    int32_t victoryCode_ = -1;
    int32_t defeatCode_ = -1;
    int32_t reason_;
    float waitTimer_ = 0.0f;
};

// Event code of an END_BATTLE reason: victory (kind 1) and defeat (kind 0) columns.
int32_t SlgEndBattleVictoryCode(int32_t reason);
int32_t SlgEndBattleDefeatCode(int32_t reason);

// A state that hands its turn on at once: a change state asks for `next` (0: none), a stored
// state restores the one it interrupted.
class SlgSysStatePassing : public SlgSysStateSimple {
  public:
    SlgSysStatePassing(Task* parent, int32_t number, const char* name, int32_t next);
    void Run();

  private:
    int32_t next_;
};

// Whether a map object is a stronghold (map-object kind 4); the unit folder installs the query
// (without it no object is one).
void SlgSetStrongholdQuery(int (*isStronghold)(int32_t instanceId));

// What OCCUPY asks of the units and the map (the unit folder installs it): a stronghold's
// record words 0 (its kind) and 1 (its event argument) and its position (0 when it is missing
// or no stronghold); the capture told to the gimmick states; and the acting unit: its id (-1
// none), whether it is down, its side, its character id, whether it is a character of the local
// player, its transform for the capture packet, and showing or concealing it.
struct SlgOccupyHooks {
    int (*stronghold)(int32_t instanceId, int32_t* kind, int32_t* eventArg, float position[3]);
    void (*captured)(int32_t instanceId, int32_t side);
    int32_t (*actingUnitId)();
    int (*actingDown)();
    int32_t (*actingSide)();
    int (*actingLocalCharacter)();
    void (*actingTransform)(int32_t* unitId, float position[3], int32_t rotation[3]);
    void (*showActing)(int on);
};
void SlgSetOccupyHooks(const SlgOccupyHooks* hooks);

// OCCUPY: stored over MOVE, the acting unit takes a stronghold: the camera turns to it, the
// capture goes to the leader with the gauge points and the result count, the gimmick states
// hear of it, then the action camera, the jingle and the message (none for a stronghold of kind
// 1) and the stronghold's script event; MOVE comes back. A remote OCCUPY (another member's
// capture) sends and counts nothing. An object that is missing or no stronghold is reported and
// MOVE restored in the same frame.
class SlgSysStateOccupy : public SlgSysStateSimple {
  public:
    SlgSysStateOccupy(Task* parent, KdMessageRecord* message);
    void Kill() override;
    void Run();

    int32_t GetStep() const { return step_; }
    int32_t GetStrongholdKind() const { return strongholdKind_; }

  private:
    void capture();
    void actionCamera();

    int32_t step_ = 0;
    int32_t stronghold_;
    int32_t characterId_;
    int32_t remote_;
    int32_t unitId_ = -1;
    int32_t shown_ = 1;
    int32_t cameraManual_ = 0;
    int32_t eventArg_ = -1;
    int32_t strongholdKind_ = 0;
    float position_[3] = {};
    int32_t cameraKept_ = 0;
    float waitTimer_ = 0.0f;
};

// The pressed bits of the game pad this frame; before the pad manager exists, of pad 0 through
// `pad`, made once the pad server exists (0 before).
uint32_t SlgPollPad(YqPadClient*& pad);

// The battle interface's display flags, as LIVE_CAMERA sets them: flags = (flags & keep) | set.
// The interface installs it; without it the display is left alone.
void SlgSetDisplayFlagsHook(void (*maskDisplayFlags)(uint32_t keep, uint32_t set));
void SlgMaskDisplayFlags(uint32_t keep, uint32_t set);
inline void SlgSetDisplayFlags(uint32_t flags) {
    SlgMaskDisplayFlags(0, flags);
}

// LIVE_CAMERA: stored over the running state, the camera follows the unit another player acts
// with until that player's current unit is -1 or the local player skips with start, then
// returns to the acting unit, restores the display flags to 0x14039c3 and the stored state.
class SlgSysStateLiveCamera : public SlgSysStateSimple {
  public:
    static constexpr uint32_t kPadSkip = 0x1000;
    SlgSysStateLiveCamera(Task* parent, KdMessageRecord* message);
    ~SlgSysStateLiveCamera() override;
    void Kill() override;
    void Phase1Begin() override;
    // The player's pad bits of this frame: 1 when taken.
    int HandleInput(uint32_t pressed);
    void Run();

    int32_t GetShownUnit() const { return shownUnit_; }

  private:
    int8_t player_;
    int32_t shownUnit_ = -1;
    int32_t skip_ = 0;
    YqPadClient* pad_ = nullptr;
};

// What KATYUSHA asks of the unit folder (installed by it; without it no salvo fires): start the
// salvo of a unit that is a rocket-launcher vehicle (0 when it is none or has no vehicle link),
// and whether that salvo still runs.
struct SlgSalvoUnitHooks {
    int (*startSalvo)(int32_t unitId);
    int (*salvoRunning)(int32_t unitId);
};
void SlgSetSalvoUnitHooks(const SlgSalvoUnitHooks* hooks);

// KATYUSHA: stored over MOVE by the AI, it frames a rocket-launcher vehicle with the action
// camera from one of four corners, lets it fire its salvo after 30 frame steps, fades to black
// and changes to SELECT_UNIT.
class SlgSysStateKatyusha : public SlgSysStateSimple {
  public:
    SlgSysStateKatyusha(Task* parent, KdMessageRecord* message);
    void Kill() override;
    int HandleInput(uint32_t) { return 0; }
    void Run();
    void Salvo();

    float GetSalvoTimer() const { return salvoTimer_; }

  private:
    void frame();

    int32_t unitId_;
    float salvoTimer_ = 0.0f;
};

// RIDE_ON_VEHICLE: stored over MOVE, it asks the leader whether the unit may board (2/41) and
// waits for the answer (1 granted, 2 no room; the granted boarding itself travels as a unit
// loss), then restores MOVE.
class SlgSysStateRideOnVehicle : public SlgSysStateSimple {
  public:
    SlgSysStateRideOnVehicle(Task* parent, KdMessageRecord* message);
    int OnReply(KdMessageRecord* message);
    void Run();
    void Request();
    void Pause();

    int32_t GetReply() const { return reply_; }

  private:
    int32_t unitId_;
    int32_t reply_ = 0;

    static const KdMessageMapEntry kMessageMap[];
};

// What REPAIR and RESCUE ask of the unit folder (installed by it): the acting unit into unit
// state `state` (10013 REPAIR on map object `target` at the object's position, 10012 RESCUE of
// unit `target`), 0 without an acting unit; whether it is in unit state `state`; whether unit
// `unitId` exists with no hit points.
struct SlgCareUnitHooks {
    int (*start)(int32_t state, int32_t target);
    int (*inState)(int32_t state);
    int (*downTarget)(int32_t unitId);
};
void SlgSetCareUnitHooks(const SlgCareUnitHooks* hooks);

// REPAIR: stored over MOVE, the acting unit repairs a map object (the others see its unit
// state), then the repair goes to everybody and MOVE comes back. Without an acting unit MOVE
// comes back at once.
class SlgSysStateRepair : public SlgSysStateSimple {
  public:
    SlgSysStateRepair(Task* parent, KdMessageRecord* message);
    void Run();
    void Repair();

  private:
    int32_t object_;
};

// RESCUE: stored over MOVE, the acting unit rescues a downed unit, bringing its side the
// mission's gauge points and itself a rescue count; it waits while the target lies with no hit
// points, then MOVE comes back. A lost or dead acting unit restores MOVE at once.
class SlgSysStateRescue : public SlgSysStateSimple {
  public:
    SlgSysStateRescue(Task* parent, KdMessageRecord* message);
    void Phase1Begin() override;
    void Run();
    void Rescue();

    int32_t IsAborted() const { return abort_; }

  private:
    int32_t targetUnit_;
    int32_t abort_ = 0;
};

// Where a reinforcement arrives and what it deploys with. `source` fills the first block;
// the deployment keeps its progress in the last.
struct SlgReinforceDeploy {
    int8_t player = -1;
    int32_t memberId = -1;
    int32_t placementObject = 0;
    int carried = 0;
    int8_t area = -1;
    float position[3] = {};
    int32_t rotation[3] = {};
    uint8_t serial = 0;
    int8_t unitNumber = -1;
    int32_t step = 0;
    int32_t unitId = -1;
    Task* placeTask = nullptr;
};

// What REINFORCE asks of the unit folder (installed by it): the member of the player (0
// without it), whether it arrives with a carrier, and where it arrives: at the placement object,
// else on the carrier (the battle system's current unit; 0 when a carried member has no living
// carrier). `deploy` runs one step a frame: the unit made (retried until it exists), walked in
// by a placement task under `state` from 1.5 radii before the arrival point, then deployed and
// announced to the others; 1 once done.
struct SlgReinforceUnitHooks {
    int (*source)(SlgReinforceDeploy* d);
    int (*deploy)(Task* state, SlgReinforceDeploy* d);
};
void SlgSetReinforceUnitHooks(const SlgReinforceUnitHooks* hooks);

// REINFORCE: a reserve member of a player comes onto the map: the leader grants it and gives
// its serial, the unit is made and walked to a free spot by its arrival point, the others hear
// of it, and it acts at once (START_UNIT_ACTION). No member, no carrier or a refusal ends the
// action instead.
class SlgSysStateReinforce : public SlgSysStateSimple {
  public:
    SlgSysStateReinforce(Task* parent, KdMessageRecord* message);
    int OnReply(KdMessageRecord* message);
    void Run();
    void Request();
    void Deployment();

    const SlgReinforceDeploy& GetDeploy() const { return deploy_; }
    int32_t GetReply() const { return reply_; }

  private:
    SlgReinforceDeploy deploy_;
    int found_ = 0;
    int32_t reply_ = 0;

    static const KdMessageMapEntry kMessageMap[];
};

#define SLG_PASSING_STATE(Name)                       \
    class Name : public SlgSysStatePassing {          \
      public:                                         \
        Name(Task* parent, KdMessageRecord* message); \
    }
SLG_PASSING_STATE(SlgSysStateAttackPassing);
SLG_PASSING_STATE(SlgSysStateClimbLadderPassing);
SLG_PASSING_STATE(SlgSysStateDropOutPassing);
SLG_PASSING_STATE(SlgSysStateDestroyMapObjectPassing);
SLG_PASSING_STATE(SlgSysStateRepairObjectPassing);
SLG_PASSING_STATE(SlgSysStateInterceptCameraPassing);
#undef SLG_PASSING_STATE
