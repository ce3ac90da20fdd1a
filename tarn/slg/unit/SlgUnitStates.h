#pragma once
// The thirteen unit states. Each carries its id, tag and name; the standing states (STAY and
// MORIBUND) stay until a change, every other state completes at its first update and asks for
// STAY. The states' own phases (set-up, motions, attacks, damage) come with their own work.
#include "tarn/slg/unit/SlgStayTurn.h"
#include "tarn/slg/unit/SlgUnitState.h"

#include <memory>

#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/SlgUnitMotion.h"

class SlgShotEventList;
struct BmWeaponEntry;
class SlgVehicle;

class SlgUnitStateBasic : public SlgUnitState {
  public:
    SlgUnitStateBasic(SlgUnit* unit, int32_t id, KdMessageRecord* message, uint32_t tag,
                      const char* name, int standing);
    ~SlgUnitStateBasic() override;
    void Update() override;
    void End() override;

  private:
    int standing_;
};

// INIT: the unit's resource files are created and waited for; then its drawable parts, its
// behaviour and its arms are built from them, the weapon nodes and the starting posture set, and
// the state completes (whoever asked for INIT moves the unit on). A file that fails to load is
// reported once, by name; the state keeps waiting for it.
class SlgUnitStateInit : public SlgUnitState {
  public:
    SlgUnitStateInit(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateInit() override;
    void Update() override;
    void End() override;

    // 0..6; above 5 the update does nothing.
    int32_t phase = 0;
    // 1 crouch, 2 prone, others none.
    int32_t postureRequest = 0;
    int32_t spare[2] = {-1, -1};

  private:
    void createSoldierResources();
    void createVehicleParts(SlgVehicle* vehicle);
    // 0 when a reference could not be added.
    int referenceResources();
    int isReady();
    void build();
    // The soldier's appearance from its body container and model container.
    void bindModelParts();
    // The soldier's two palettes (an enemy's from its palette container) for its link.
    void bindPalettes();
    void setUpNodes();
    void applyPosture();
    // Logs a failed file once per state.
    void reportFailed(uint64_t id);
    uint64_t reported_[16] = {};
    int32_t reportedCount_ = 0;
};

// ATTACK: one attack of a unit: it turns to the target, aims, uses one round of its weapon, plays
// its fire motion and releases the attack object's shots at the motion's shot events (sweeping
// across an angle for the sweep weapons), plays its end-of-burst and return motions and stands
// again. Mode 0 the unit's own attack, 1 an intercept, 2 a co-operative attack; a manual attack
// releases each shot on a shot request.
class SlgUnitStateAttack : public SlgUnitState {
  public:
    static constexpr int32_t kMsgShotRequest = 1900;
    static constexpr int32_t kMsgAbort = 1901;
    static constexpr int32_t kMsgSetPause = 1902;
    // `flags` bits.
    static constexpr uint32_t kAi = 0x1;
    static constexpr uint32_t kBurstDone = 0x2;
    static constexpr uint32_t kShotDue = 0x4;
    static constexpr uint32_t kAborted = 0x8;
    static constexpr uint32_t kMotions = 0x10;
    static constexpr uint32_t kWrapped = 0x20;
    static constexpr uint32_t kManual = 0x40;
    static constexpr uint32_t kShotRequested = 0x80;
    static constexpr uint32_t kPaused = 0x100;
    static constexpr uint32_t kEndMotion = 0x200;
    static constexpr uint32_t kHasEndMotion = 0x400;
    static constexpr uint32_t kSweep = 0x800;
    static constexpr uint32_t kFixedTarget = 0x1000;
    static constexpr uint32_t kTargetValid = 0x2000;

    SlgUnitStateAttack(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateAttack() override;
    void Update() override;
    void Restart() override;
    void End() override;
    int OnShotRequest(KdMessageRecord* message);
    int OnAbort(KdMessageRecord* message);
    int OnSetPause(KdMessageRecord* message);

    uint32_t flags = 0;
    int16_t phase = 1;
    int16_t savedPhase = 1;
    int16_t shotsToFire = 1;
    int16_t shotsFired = 0;
    int32_t targetId = -1;
    int32_t extraValue = 0;
    int32_t mode = 0;
    int32_t currentMotion = -1;
    int32_t previousMotion = -1;
    int32_t motionGroup = 0;
    int32_t fireMotion = -1;
    SvVector targetPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t turretYaw = 0;
    int32_t turretPitch = 0;
    int32_t startYaw = 0;
    int32_t weaponSlot = 0;
    const BmWeaponEntry* weapon = nullptr;
    int32_t weaponType = -1;
    SvVector aimDirection = {0.0f, 0.0f, 1.0f, 0.0f};
    int16_t attackId = -1;
    std::unique_ptr<SlgShotEventList> events;
    int32_t nextEvent = 0;
    float lastFrame = 0.0f;
    float sweepTime = 0.0f;
    float sweepRemaining = 0.0f;
    int32_t shotSound = -1;
    int32_t attackEffect = -1;
    int32_t returnSound = 0;
    int32_t returnMotion = -1;

  private:
    int soldier() const { return (flags & kMotions) != 0; }
    SlgVehicle* vehicleOf() const;
    int32_t motionStatus(int32_t motion) const;
    int32_t request(int32_t motion);
    int32_t standMotion() const;
    int32_t groupMotion(int32_t base) const;
    float sweepAngle() const;
    float frameStep() const;
    void chooseWeapon();
    void updateAim(int smooth);
    // The behaviour's upper body aims along the aim direction for `motion` (soldiers only).
    void aimUpperBody(int32_t motion);
    void startFireMotion();
    int32_t yawToTarget() const;
    void faceTarget();
    void interceptTurn();
    void startSweepTime();
    void turnTo(int32_t yaw);
    int shotTest();
    int burstLoop();
    int attackOver() const;
    void releaseShot();
    int effectConditions() const;
    void startShotSound();
    void stopShotSound();
};

// MOVE: the unit walks or drives. The local player's soldier follows the pad, an AI-driven unit
// its route list, another member's unit the latest move request; a vehicle drives by the pad or
// toward the request. Distance (and a vehicle's turning) is paid from the move gauge; the state
// ends itself once the gauge is spent or the move has arrived.
class SlgUnitStateMove : public SlgUnitState {
  public:
    SlgUnitStateMove(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateMove() override;
    void Update() override;
    void UpdatePhase2() override;
    void Hook9() override {}
    void Restart() override;
    void End() override;
    int OnRequestMove(KdMessageRecord* message);

    int32_t routePhase = 0;
    // 0 none, 1 arrived, 3 the move gauge is spent.
    int32_t endReason = 0;
    // The unit's footsteps or engine loop while it moves, stepped every update.
    std::unique_ptr<SlgUnitMoveSound> moveSound;
    float stepSpeed = 0.0f;
    SvVector motionVelocity = {0.0f, 0.0f, 0.0f, 0.0f};
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    int32_t turnStep = 5461;
    int32_t currentYaw = 0;
    SvVector framePosition = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector routeTarget = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector routeDirection = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t targetYaw = 0;
    float frameDistance = 0.0f;
    float vaultHeight = 0.0f;
    float moveCost = 1.0f;
    SvVector lastInput = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t cornerPending = 0;
    SvVector cornerPoint = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t tagCount = 0;
    int32_t routeTag = 0;
    int32_t lastRequest = 0;
    int32_t newRequest = 0;
    int32_t slowFlag = 0;
    int32_t vaultFlag = 0;
    uint32_t requestSerial = 0;
    float reportTimer = 0.0f;
    SvVector requestPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector requestDirection = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t requestRotation[3] = {};
    SlgObstacleProbe probe;
    // The obstacle pushed against (its entity; null none), for how long, and the hint for the
    // interface: 3 pushing, 4 a new kind-1 obstacle, 6 a vault started.
    const void* pushedObstacle = nullptr;
    int32_t pushedKind = 0;
    float pushTime = 0.0f;
    int32_t obstacleHint = 0;
    SvVector blendPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector previousBlendPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    float trackBlend = 0.0f;
    SlgVehicle* vehicle = nullptr;
    int32_t vehicleMoving = 0;
    int32_t vehicleTurning = 0;
    int32_t wasMoving = 0;
    float turnCost = 0.1f;
    int32_t pitch = 0;
    int32_t roll = 0;
    int32_t pitchSpeed = 0;
    int32_t rollSpeed = 0;
    SvVector sidePoints[2] = {};

    // Turns toward the target yaw by at most `step`: 1 still turning, else the part of the
    // step used (the step speed shrinks by what was left).
    float TurnTowardYaw(int32_t step);
    // The turn of this frame at the state's turn rate.
    float Turn();
    // 1 when a vault or climb starts.
    int CheckObstacle(const SvVector* step);

  private:
    void reconcileMotion();
    void operatedMove();
    void routeFollow();
    void setWalkRate(float rate);
    void routeWalk(float m, int soldier);
    void remoteMove();
    void vehicleMove(int operated);
    // The vehicle's move motion from this frame's driving (start, then loop).
    void driveMotion(int reverse);
    void groundTilt(const SvVector* savedPosition, const SvRot* savedRotation);
    void trackScroll();
    void forgetObstacle(int32_t kind);
    int reports() const;
    void sendReport(int32_t kind, int reliable);
    void progressReport();
    void placeAt(const SvVector* p);
    int32_t unitYaw() const;
    float frameTime() const;
    float debugFactor() const;
};

// Where a moving unit stands: the ground height at a point's x and z and the attributes there
// (bit 0 walkable by soldiers, bit 1 drivable by vehicles); 0 without ground.
struct SlgUnitGroundPoint {
    float height;
    uint32_t attributes;
};
using SlgUnitGroundPointQuery = int (*)(const SlgUnit* unit, const SvVector* point,
                                        SlgUnitGroundPoint* out);
// Null restores the default: the collision server's ground of the unit's battle area; without
// one the AI grid's height and cell (walkable: both bits); without a grid the point's own height
// and both bits.
void SlgSetUnitGroundPointQuery(SlgUnitGroundPointQuery query);
int SlgUnitGetGroundPoint(const SlgUnit* unit, const SvVector* point, SlgUnitGroundPoint* out);
// The obstacle probe the move state asks (null: `SlgUnitProbeObstacle`).
using SlgUnitObstacleProbeFn = int (*)(SlgUnit* unit, const SvVector* direction,
                                       SlgObstacleProbe* probe);
void SlgSetUnitObstacleProbe(SlgUnitObstacleProbeFn probe);
// The sum of the push-out vectors that move the unit's body at `position` clear of the other
// units' bodies in the unit table (ground plane); answers the number of bodies hit. Units in
// BLOWNAWAY are left out when `skipBlownAway` is set.
int SlgUnitBodyPushOut(SlgUnit* unit, const SvVector* position, SvVector* push, int skipBlownAway);

// STAY: the unit stands; it takes the turn requests of a standing unit (messages 1600-1603)
// and turns toward their target each update.
class SlgUnitStateStay : public SlgUnitStateBasic {
  public:
    SlgUnitStateStay(SlgUnit* unit, KdMessageRecord* message);
    void Update() override;
    int OnChangeState(KdMessageRecord* message);
    int OnRotateAngleY(KdMessageRecord* message) { return turn.OnRotateAngleY(message); }
    int OnStopRotateAngleY(KdMessageRecord* message) { return turn.OnStopRotateAngleY(message); }
    int OnRotateHeadAngleXY(KdMessageRecord* message) { return turn.OnRotateHeadAngleXY(message); }
    int IsTurnFinished() const { return turn.IsTurnFinished(); }
    int IsFacing() const { return turn.IsTurnFinished(); }
    void End() override;
    // The idle pose (0..6) the posture, the guard and the move gauge ask for.
    int32_t WantedIdlePose() const;

    SlgStayTurn turn;
    // The pose last applied (-1: none yet) and whether the operated unit has no move left.
    int32_t idlePose = -1;
    int32_t outOfMove = 0;

  private:
    void refreshIdlePose();
    int validateIdlePose();
    bool mayChangePosture() const;
    int32_t workOutOfMove() const;
};

// AIMING: the unit aims while the player (or the AI) turns the aim: a soldier raises its
// weapon's aim motion, the aim rotation turns a soldier's body or a vehicle's turret, and the
// acting unit tells the other members of its aim every 4 time units. CANCEL ends it in STAY.
class SlgUnitStateAiming : public SlgUnitState {
  public:
    static constexpr int32_t kMsgChangeAimRot = 1800;
    static constexpr int32_t kMsgCancel = 1801;
    static constexpr int32_t kMsgChangeEquip = 1802;

    SlgUnitStateAiming(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateAiming() override;
    void Update() override;
    void End() override;
    int OnChangeAimRot(KdMessageRecord* message);
    int OnCancel(KdMessageRecord* message);
    int OnChangeEquip(KdMessageRecord* message);

    int32_t phase = 0;
    int32_t subPhase = 0;
    int32_t cancelled = 0;
    int32_t elevation = 0;
    int32_t yaw = 0;
    uint32_t rotSerial = 0;
    float sendTimer = 4.0f;
    int32_t weaponSlot = -1;
    int32_t weaponType = -1;
    int32_t aimMotion = -1;

  private:
    // The aim start of a soldier; 1 when it is over.
    int aimStart();
    void sendRotation();
    void takeWeapon();
};

// ACTIVE_START: a soldier that begins its action where another unit stands is blown out of the
// place; any other unit goes on to STAY.
class SlgUnitStateActiveStart : public SlgUnitState {
  public:
    SlgUnitStateActiveStart(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateActiveStart() override;
    void Update() override;
    void End() override;

    int32_t phase = 0;
};

// ACTIVE_END: a soldier of the local player's country plays its end-of-action motion and its
// end sound, every soldier returns to the standing motion, the unit hides while the AI thinks,
// a soldier ending where another soldier stands waits three updates; then STAY.
class SlgUnitStateActiveEnd : public SlgUnitState {
  public:
    SlgUnitStateActiveEnd(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateActiveEnd() override;
    void Update() override;
    void End() override;

    int32_t phase = 0;
    int32_t soundDone = 0;
    float soundTimer = 0.0f;
    int32_t ownCountry = 0;
    int32_t soundCount = 0;

  private:
    void endSound();
    int twoSounds() const;
};

// MORIBUND: a soldier falls and lies; a vehicle plays its wreck sequence and is then marked for
// removal. It stays until another change.
class SlgUnitStateMoribund : public SlgUnitState {
  public:
    SlgUnitStateMoribund(SlgUnit* unit, KdMessageRecord* message);
    ~SlgUnitStateMoribund() override;
    void Update() override;
    void Restart() override;
    void End() override;

    int16_t phase = 0;
    int32_t motion = -1;
};

// The common script of the states in which a unit acts on another one.
class SlgUnitStateSupport : public SlgUnitState {
  public:
    SlgUnitStateSupport(SlgUnit* unit, int32_t id, KdMessageRecord* message, uint32_t tagWord);
    ~SlgUnitStateSupport() override;
    void Restart() override;
    void End() override;

    int16_t phase = 0;
    int16_t step = 0;
    int32_t motion = -1;
    std::unique_ptr<SlgShotEventList> events;

  protected:
    // The motion's status (3 without a behaviour: nothing to wait for).
    int32_t motionStatus(int32_t m) const;
    void request(int32_t m);
    int32_t current() const;
    // 1 once the first event entry with shots reaches the behaviour's frame (it is marked).
    int eventReached();
};

// MEDICAL: a soldier treats a target with the item of its selected slot.
class SlgUnitStateMedical : public SlgUnitStateSupport {
  public:
    SlgUnitStateMedical(SlgUnit* unit, KdMessageRecord* message);
    void Update() override;

    int32_t targetId = -1;
    float soundTimer = 40.0f;

  private:
    int startUse();
    int applyUse();
};

// REPAIR: a soldier of class 3 or 4 repairs a unit or a map object.
class SlgUnitStateRepair : public SlgUnitStateSupport {
  public:
    SlgUnitStateRepair(SlgUnit* unit, KdMessageRecord* message);
    void Update() override;

    int32_t objectId = 0;
    int32_t targetId = -1;
    float soundTimer = 0.0f;
    int32_t soundCount = 0;

  private:
    int startRepair();
    int applyRepair();
    void repairSound();
    int32_t repairMotion(int32_t m);
};

// RESCUE: a unit takes a fallen comrade from the field.
class SlgUnitStateRescue : public SlgUnitStateSupport {
  public:
    SlgUnitStateRescue(SlgUnit* unit, KdMessageRecord* message);
    void Update() override;

    int32_t targetId = -1;
    float waitTimer = 0.0f;

  private:
    int startRescue();
    int applyRescue();
    void speakLine(SlgUnit* target);
    void sendRescue(SlgUnit* target);
};

// The hit-point change of a treatment or repair: a + trunc(a x bonus), or the target's full
// hit points for a medic with status bit 7; sent by the acting unit.
void SlgSendTreatment(SlgUnit* unit, SlgUnit* target, int full, int sound);

// The flight of a thrown soldier: each update the unit moves by its motion's root displacement
// while the ground and the other units allow it; a refused step blocks the rest of the flight.
class SlgUnitStateThrown : public SlgUnitState {
  public:
    SlgUnitStateThrown(SlgUnit* unit, int32_t id, KdMessageRecord* message, uint32_t tagWord);
    ~SlgUnitStateThrown() override;
    void Restart() override;

    uint32_t flags = 0;
    int16_t phase = 0;
    int32_t motion = -1;
    int32_t landingSound = 0;
    SvVector landing = {0.0f, 0.0f, 0.0f, 1.0f};
    // The unit whose body does not stop the flight (-1: none).
    int32_t passUnitId = -1;

  protected:
    // One step of the flight; `blockedFlag` marks a refused step.
    void fly(uint32_t blockedFlag);
    // The landing once the motion ended: 1 a corrected point was taken, 2 the unit gets up,
    // 3 it falls (MORIBUND requested).
    int32_t land(int gotUpFlag);
    void sendPlacement();
    int32_t motionStatus(int32_t m) const;
    // Knock-down or blow motion by the yaw of `v` against the unit's yaw (32 or 34).
    int32_t throwMotion(const SvVector* v);
    void faceAgainst(const SvVector* v);
    void throwStart();
};

// DAMAGE: a soldier flinches, is knocked down and thrown back, or falls; a vehicle voices the
// hit and, destroyed, passes on to MORIBUND.
class SlgUnitStateDamage : public SlgUnitStateThrown {
  public:
    SlgUnitStateDamage(SlgUnit* unit, KdMessageRecord* message);
    void Update() override;
    void End() override;

    SvVector hitDirection = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t voiceKind = -1;
    int32_t reaction = -1;
    int32_t params[4] = {};

  private:
    void knockDown(int fallen);
    void flinch(int withVoice);
};

// BLOWNAWAY: a soldier caught by a blast is thrown aside, lands, and gets up or falls.
class SlgUnitStateBlownAway : public SlgUnitStateThrown {
  public:
    SlgUnitStateBlownAway(SlgUnit* unit, KdMessageRecord* message);
    void Update() override;
    void End() override;

    SvVector blast = {0.0f, 0.0f, 0.0f, 0.0f};
    SvVector direction = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t gotUp = 0;
};

// The variant of the last DAMAGE voice (shared by all units).
int32_t SlgGetLastDamageVoiceVariant();
// Where a thrown unit stands at a point: the ground height below it (from 20 above); the
// default reads the AI grid, a test installs flat ground.
using SlgUnitGroundQuery = int (*)(const SlgUnit* unit, const SvVector* point, float* height);
void SlgSetUnitGroundQuery(SlgUnitGroundQuery query);
