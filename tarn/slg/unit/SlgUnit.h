#pragma once
// The battle unit: one soldier or vehicle on the battle map. It joins the unit entity (state,
// queue, model, collision) with the army member it represents and the battle's bookkeeping;
// every rule that asks whether the unit may do something now, or whether it is down, goes
// through it. Concrete classes (soldier and vehicle units) give its link and names.
#include <cstdint>

#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/unit/SlgUnitAttachments.h"
#include "tarn/slg/unit/SlgUnitContact.h"

class BmAIUnitParam;
class BmMember;
class BmSlgPlayer;
class BmUnitLink;
class SlgForceManager;
class CSlgArmsInterface;
class SlgBehaviour;
class SlgUnitBehaviour;
class SvMotion;
class SlgUnitState;
struct BmInfluenceInfo;
struct BmWeaponEntry;
struct SlgCoverTarget;
struct SlgMapDataObject;

// Member status word bits.
constexpr uint32_t kSlgStatusActed = 0x1;
constexpr uint32_t kSlgStatusDefeated = 0x2;
constexpr uint32_t kSlgStatusCrouch = 0x8;
constexpr uint32_t kSlgStatusProne = 0x10;
constexpr uint32_t kSlgStatusHidden = 0x20;
constexpr uint32_t kSlgStatusNoSelect = 0x80;
constexpr uint32_t kSlgStatusAttacked = 0x100;
constexpr uint32_t kSlgStatusGuard = 0x400;
constexpr uint32_t kSlgStatusNoIntercept = 0x800;
constexpr uint32_t kSlgStatusNoEvade = 0x1000;
constexpr uint32_t kSlgStatusMoveLock = 0x2000;
constexpr uint32_t kSlgStatusDown = 0x8000;
constexpr uint32_t kSlgStatusDownPending = 0x10000;
constexpr uint32_t kSlgStatusCarried = 0x20000;
constexpr uint32_t kSlgStatusNoInterceptActing = 0x80000;
constexpr uint32_t kSlgStatusDamageDown = 0x100000;
constexpr uint32_t kSlgStatusServed = 0x4000000;
constexpr uint32_t kSlgStatusAlwaysVisible = 0x8000000;
constexpr uint32_t kSlgStatusNeverVisible = 0x10000000;
constexpr uint32_t kSlgStatusCover = 0x40000000;
constexpr uint32_t kSlgStatusOutOfBattle = 0x46;

struct SlgUnitRoutePoint {
    float x, y, z, w;
    int32_t value;
    SlgUnitRoutePoint* next;
};

class SvModelObject;

// The level clamped to the levels the model object's data gives, set on the object.
void SlgApplyDetailLevel(SvModelObject* object, int32_t level);

class SlgUnit : public SlgCollisionObject, public SlgDamageUnit {
  public:
    // `unitFlags` bits.
    static constexpr uint32_t kReinitialised = 0x1;
    static constexpr uint32_t kActed = 0x20;
    static constexpr uint32_t kRouteAdvanced = 0x40;
    static constexpr uint32_t kAreaFlag = 0x100;
    static constexpr uint32_t kNoInterceptActing = 0x200;
    static constexpr uint32_t kCulled = 0x800;
    static constexpr uint32_t kPumpForced = 0x1000;
    static constexpr uint32_t kPlacing = 0x2000;
    // `unitFlags2` bits.
    static constexpr uint32_t kLowDrawLevel = 0x2;
    static constexpr uint32_t kOtherArea = 0x20;
    static constexpr uint32_t kHeadFromEffect = 0x80;

    SlgUnit(Task* parent, BmMember* member);
    ~SlgUnit() override;

    // ---- Identity and member ----
    BmUnitLink* GetLink() const { return static_cast<BmUnitLink*>(link); }
    // A new unit of the same kind with the same resources (null without a creator).
    BmUnit* Copy();
    int IsCharacter() const override;
    int IsVehicle() const override;
    int IsUnit() override { return 1; }
    uint32_t GetStatusWord() const;
    void SetStatusBits(uint32_t bits);
    void ClearStatusBits(uint32_t bits);
    int HasStatusBits(uint32_t bits) const { return (GetStatusWord() & bits) != 0; }
    int IsOutOfBattle() const { return HasStatusBits(kSlgStatusOutOfBattle); }
    BmInfluenceInfo* GetInfluenceEntry() const { return influenceEntry; }
    int32_t GetBattlePhase() const;
    // The influence entry's record word (-1 without an entry; 1 marks an enemy).
    int32_t GetInfluenceRecord() const;
    int32_t GetSide() const override;
    int32_t GetMaxHp() const override;
    int32_t GetHp() const override;
    void SetHp(int32_t value) override;
    int32_t GetYaw() { return GetRotationRef()->y; }
    virtual int32_t GetClassNumber() const { return -1; }
    virtual const char* GetName(int32_t) const { return ""; }
    virtual int32_t GetBoardedUnitId() const { return -1; }
    virtual int IsBlownAwayBlocking() const { return IsVehicle() ? 0 : 1; }
    // 1 while the unit must not be blown away (none by default).
    virtual int IsBlowAwayLocked() const { return 0; }
    // Whether a vehicle blows away the units it drives into.
    virtual int CanRunOver() const { return IsVehicle(); }
    virtual SlgUnit* GetLinkedUnit() const { return nullptr; }
    virtual int CanHitTarget(SlgUnit*, int32_t, int32_t, const SvMatrix*, int32_t) { return 1; }
    int32_t GetUnitId() const override { return unitId; }
    // May the local player see and draw the unit (the collision object's test last).
    int IsDrawn() override;
    int IsDrawHidden();
    // A vehicle's two muzzle frames (matrix A, matrix B); null for other units.
    virtual const SvMatrix* GetMatrixA() const { return nullptr; }
    virtual const SvMatrix* GetMatrixB() const { return nullptr; }
    // The unit on whose landform and position the footsteps are read (null: none).
    virtual SlgUnit* GetFootingUnit() { return nullptr; }
    virtual int32_t GetLandform() const { return -1; }
    // Motion `number` of the unit's motion list (the unit resources fill it; null: none).
    SvMotion* GetUnitMotion(int32_t number) const {
        return number >= 0 && number < motionCount && motionList ? motionList[number] : nullptr;
    }
    void SetMotionList(SvMotion* const* list, int32_t count) {
        motionList = list;
        motionCount = count;
    }
    int IsKilledUnit() const { return unitKilled_ || (GetFlags() & kKilled) != 0; }
    void Show();
    void Hide();
    // Shown when the local side sees it (its own side's, fallen or discovered by that side),
    // else hidden; only while `visibilityRefresh` is set (the fog of war hid the unit).
    void RefreshVisibility();
    // Armour for a direction (0 front, 1 side, 2 rear): the link's plus the member's bonus.
    float GetArmour(int32_t direction) const;
    float GetPostureRate(int32_t weaponType) const;
    float GetStrongholdRate();
    float GetBaseRate() const;
    float GetKindRate() const;
    // The member's selected weapon, or that of slot 0..4 (bit 7 set: the selected slot).
    BmWeaponEntry* GetWeapon(int32_t slot) const;
    int32_t ResolveSlot(int32_t slot) const;
    // Relation to another unit's member: 1 hostile, 2 friendly (0 without both).
    int32_t GetRelation(const SlgUnit* other) const;
    int IsInCurrentBattleArea() const;

    // ---- Status queries ----
    int IsDown() const override;
    int IsStanding() const { return !HasStatusBits(kSlgStatusCrouch | kSlgStatusProne); }
    int IsCrouching() const { return HasStatusBits(kSlgStatusCrouch); }
    int IsProne() const { return HasStatusBits(kSlgStatusProne); }
    int32_t GetPostureKind() const;
    int IsStateCompleted() const;
    int IsBehaviourIdle() const;
    int HasPotentialFlag(int32_t i) const;

    // ---- State changes ----
    BmUnitState* CreateState(int32_t stateId, KdMessageRecord* message) override;
    void OnMessage(KdMessageRecord* message) override;
    void Reinitialise(int32_t value);
    // Clears the status word's loading bit (31): the unit may be deployed.
    void EndLoading() { SetStatus(GetStatus() & ~0x80000000u); }
    int IsDownMessage(const KdMessageRecord* message) const;
    int IsDownPending() const;
    int IsStateOpenTo(int32_t state, int32_t first, int32_t forced) const;
    int CanAcceptStay(const KdMessageRecord* message) const;
    int CanAcceptBlownAway() const;
    int CanAcceptDamage(const KdMessageRecord* message) const;
    SlgUnitState* GetUnitState() const;

    // ---- Posture, status and operation ----
    void Crouch();
    void StandUp();
    void GoProne();
    void ClearPosture() { ClearStatusBits(kSlgStatusProne | kSlgStatusHidden); }
    // Guard on or off, told to the other members.
    void SetGuard();
    void ClearGuard();
    void ClearMoveLock() { ClearStatusBits(kSlgStatusMoveLock); }
    int ConsumeMove(float distance);
    void ActivateAtPlacement();
    void BeginOperation(int32_t player);
    void EndOperation();
    virtual void ResetPosture(int32_t, int32_t) {}

    // ---- Routes, effects, interface ----
    int AddRoutePoint(const SvVector* point, int32_t value);
    void PopRoutePoint();
    void ClearRoute();
    void SetUnitEffect(int32_t handle);
    void StopUnitEffect();
    void SetInterfaceMode(int32_t mode);
    void ReleaseScoutMarker();
    void SetBehaviourMode(int32_t mode);
    void Suspend();
    // The unit's number 1..9 in its battle area (255 none), from the number table of its
    // influence's unit list.
    void AcquireUnitNumber();
    void SetUnitNumber(int32_t n);
    void ReleaseUnitNumber();
    SlgForceManager* GetUnitList() const;
    // The member's potential counters are cleared and the held effect stops.
    void ClearMemberCounters(int32_t flag);
    // Sends a damage of the unit's full body value at itself (the debug switch "Enable Suicide").
    void DebugSuicide();

    // ---- Defeat and loss ----
    // Once, from MORIBUND: the member is defeated (with the members this unit carries when it
    // is the selected unit) and the sides' gauge points go out.
    void OnDefeated();
    // The member is lost for `reason`; answers the effective reason and asks for the kill.
    int32_t OnLost(int32_t reason);

    // ---- Battle entry and ownership ----
    int IsActingUnit() const override;
    int IsLocallyOperated() const;
    int32_t GetOwnerPlayerNo() const;
    int32_t GetOwnerMemberId() const;
    int32_t GetOperatorPlayerNo() const;
    int32_t GetOperatorMemberId() const;
    int IsOperatorArmyPlayer() const;
    void SetBattleArea(int32_t value);
    CSlgArmsInterface* CreateArmsInterface();
    // The arms' six weapon models (bit i: model i shown; model 0, the held weapon, at first).
    void ShowWeaponModel(int32_t model, float delay);
    void HideWeaponModel(int32_t model);
    void HideAllWeaponModels() { weaponModels = 0; }
    int IsWeaponModelShown(int32_t model) const {
        return model >= 0 && model < 6 && ((weaponModels >> model) & 1u) != 0;
    }
    void StartArmsAction();
    void StopArmsAction();
    // The arm of `slot` is drawn after `delay` frames.
    void SetWeaponNodeParam(int32_t slot, float delay);
    void EnterBattle();

    // ---- Contacts, collision and muzzle ----
    int AddContact(int32_t list, int32_t id, const void* shape, const KdCollisionShape* source,
                   const SvVector* point);
    // Another actor's entity touched: a unit into the unit list, a map entity into the
    // map-object list (with `shape`, the shape touched, when known).
    void OnContactWith(KdEntity* other, const SvVector* point, KdCollisionShape* shape = nullptr);
    void OnContact(int32_t, int32_t, KdCollisionHit* hit) override;
    // The unit's body touched an area shape (stronghold areas, capture points and the like).
    void OnTouch(int32_t attribute, KdCollisionHit* hit) override;
    void PruneContacts(int32_t list);
    void ClearContacts(int32_t list);
    // The collision server's placement query of the unit's actor where it stands (bodies mask
    // 72, results kept): what it touches reaches the contact callbacks. The hit count.
    int32_t QueryContacts();
    const SlgUnitContact* GetContacts(int32_t list) const { return contacts[list & 1]; }
    SlgMapDataObject* FindStrongholdAt(SlgMapDataObject* object);
    int IsInOwnStronghold(SlgMapDataObject* object);
    int32_t CheckStrongholdCapture(SlgMapDataObject* object);
    SlgUnit* FindFrontContactUnit();
    int32_t GetHitDirection(const SvVector* point) override;
    void UpdateWorldMatrix() override;
    void UpdateMuzzle(SlgUnit* target);
    int IsInWeaponRange(int32_t slot, int useProperRange, int lowPosture, SlgUnit* target,
                        const SvMatrix* matrix);
    KdCollisionShape* FindBodyShape() const;
    // A character's weapon attach node (id 0x01320101) in model space and in the world; the
    // identity for other units. A missing node prints an error line, and the world form gives
    // the unit's world matrix.
    void GetWeaponAttachLocalMatrix(SvMatrix* out);
    void GetWeaponAttachWorldMatrix(SvMatrix* out);
    virtual int SetupCollision();
    void SetupCollisionSize();
    // The point other units aim at (the position raised by half the height).
    void GetAimPosition(SvVector* out) const;

    // ---- Action checks ----
    int CanSelect(int32_t player, int ignoreCost) const;
    // Command points the unit costs to take into action.
    int32_t GetCommandCost() const;
    int CanMove() const;
    int CanAttackNow() const;
    int CanAttackTarget(SlgUnit* target, int32_t slot, int32_t b, const SvMatrix* p, int32_t c);
    int HasLineOfFire(SlgUnit* target, int32_t slot, uint32_t flags, const SvMatrix* matrix);
    int IsRearOf(const SvVector* position, SlgUnit* unit);
    virtual int IsUnawareOf(SlgUnit* target);
    virtual int RollEvasion(SlgUnit* attacker);
    int CanInterceptActingUnit(SlgUnit* target, int32_t* out);
    int CanCounterAttack(SlgUnit* attacker) const;
    int CanHeal(SlgUnit* unit) const;
    int CanRepair(SlgUnit* unit) const;
    int CanAidNeighbour(SlgUnit* unit) const;
    // A soldier near enough (the cooperation range between the two bodies) to the battle's
    // selected unit of its side and area, and in its sight, may ride with it.
    int CanRideWithSelected();
    // The same with `vehicle` for the battle system's selected unit.
    int CanRideWith(SlgUnit* vehicle);
    // Whether crouching is allowed here. Only a unit that is not crouching (or any unit with
    // `force`) in the current battle area under the area guard is limited: a soldier whose
    // record lacks flag 4 then needs a mission-area contact (attribute 100) with a map object
    // (`object`, or any of contact list 0) whose flag bit 15 is clear.
    int IsInMarkedArea(const SlgMapDataObject* object, int force) const;
    int IsInHideArea(int force) const;
    // A motion event of the unit's motions ("UNEP", "UNFR", "UNGP", "UNTG", "UNVP" make
    // attachment items); 1 when handled here. Codes that are not the unit's go to its link.
    int32_t OnMotionEvent(uint32_t code, const SlgMotionEvent& event);
    // The unit's own attachment points, placed once its model and collision are set up, and
    // the refresh of those that follow its posture (none in the unit base).
    virtual void PlaceAttachmentPoints() {}
    virtual void UpdateOverheadPoint() {}
    int CanHide(int force) const;
    int IsBehaviourReady() const;
    // Map-object checks; without an object each walks the objects of contact list 0.
    int IsOnKind12Object(const SlgMapDataObject* object) const;
    int32_t CheckObjectAction(const SlgMapDataObject* object) const;
    // The action code of a gimmick contact (-1 none): 7/9 climb or warp from a free spot, 6/8
    // shown only, 11 destroy; `progress` (the offer walk's rank) is raised where one applies.
    int32_t CheckGimmickAction(const SlgUnitContact* contact, int32_t* progress);
    // A vehicle of a custom build of model kind 4 on an object with flag 0x40 (800 or 810).
    int CanUseVehicleGimmick(const SlgMapDataObject* object, int32_t attribute) const;
    // -1, 15 (a running cover attack aims at this unit, or it already covers) or 16 (the
    // nearest partner whose target lies within the cover weapon's arc; `value` its character
    // id); `out` gets the partner's target.
    int32_t FindCoverPartner(SlgCoverTarget* out, int32_t* value);
    // The chance (0 .. 100 x the convert-table rate) `RollEvasion` rolls against.
    float GetEvasionChance(SlgUnit* attacker);

    // ---- Damage (what the damage calculation and the damage manager ask) ----
    BmMember* GetDamageMember() const override { return member; }
    void GetDamagePosition(SvVector* out) const override;
    float GetInterceptionCoeff() override { return GetKindRate(); }
    float GetArmorValue(const SlgDamageCalc* calc, int32_t direction) override {
        return FilterAttack(calc, direction);
    }
    // The armour an attack meets from `direction` (0 front, 1 side, 2 rear).
    virtual float FilterAttack(const SlgDamageCalc* attack, int32_t direction);
    float GetPostureCoeff(const SlgDamageCalc* calc) override;
    float GetStrongholdCoeff() override { return GetStrongholdRate(); }
    float GetAvoidanceCoeff() override { return GetBaseRate(); }
    float GetVsRangeAttackCoeff() override;
    float GetCriticalCoeff() override;
    float GetFlameCoeff() override;
    int32_t GetMinDamage() const override;
    int IsInBlockingCondition() override { return HasCondition(0); }
    int HasCondition(int32_t state) override;
    void AddCondition(int32_t state, int32_t value) override;
    int32_t GetLandformCode() const override { return GetLandform(); }
    uint32_t GetUnitFlagsWord() const override { return unitFlags; }
    uint8_t GetInfluenceSide() const override;
    int32_t GetHandicapLevel() const override;
    void RememberAttacker(uint8_t influence, int32_t interception) override;
    int NotifyDamage(const SlgDamageMessage& message, int down) override;

    // ---- Frame ----
    void Phase1Begin() override;
    void Phase2Begin() override;
    void Phase2End() override;
    void Phase4Begin() override;
    void Draw() override;
    void Kill() override;
    // A BmUnitMotionPlayer: the motion's end and wrap become unit flags 0x1 and 0x2.
    KdMotionPlayer* NewMotionPlayer() override;
    void DebugDrawBegin() override { DrawParameters(); }
    void DrawParameters();

    // Fields (the order of the unit's record).
    uint32_t words[9] = {};
    int32_t attackParams[12] = {0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0};
    SvMatrix invWorld;
    SvMatrix muzzleMatrix[5];
    SvVector muzzlePos[5];
    SvVector muzzleDir[5];
    SvMatrix lowMuzzleMatrix[5];
    SvVector lowMuzzlePos[5];
    SvVector lowMuzzleDir[5];
    SvVector shotPos = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector shotDir = {0.0f, 0.0f, 1.0f, 1.0f};
    SvVector headMarker = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector anchor = {0.0f, 15.0f, 0.0f, 1.0f};
    SvVector lastPos = {0.0f, 0.0f, 0.0f, 1.0f};
    BmMember* member;
    BmInfluenceInfo* influenceEntry = nullptr;
    SlgUnit* hashNext = nullptr;
    BmSlgPlayer* listData = nullptr;
    BmSlgPlayer* operatorPlayer = nullptr;
    SlgUnitRoutePoint* routeHead = nullptr;
    SlgBehaviour* behaviour = nullptr;
    // The behaviour object the unit made from its behaviour file (deleted with the unit).
    SlgUnitBehaviour* ownBehaviour = nullptr;
    SvMotion* const* motionList = nullptr;
    int32_t motionCount = 0;
    KdCollisionShape* bodyShape = nullptr;
    SlgUnitContact* contacts[2] = {};
    // Attachment lists: 0 voice, 1 frame, 2 body, 3 target and 4 effect items.
    SlgAttachmentList attachments[5];
    CSlgArmsInterface* arms = nullptr;
    uint32_t weaponModels = 0x1;
    uint32_t unitFlags = 0;
    uint32_t unitFlags2 = 0;
    int8_t lastHitSide = -1;
    int32_t lastHitKind = 0;
    int32_t unitId = -1;
    int32_t serial;
    int32_t spareWord = -1;
    float radius = 5.0f;
    float height = 10.0f;
    int32_t sizeClass = 1;
    int32_t interfaceMode = -1;
    // The serial of the unit's scout in the scouting server (0 none).
    int32_t scoutSerial = 0;
    // Scouting state: 0x10 discovered, 0x4 lost (0x8 is cleared with 0x10); the position where
    // the unit was last seen.
    uint32_t scoutState = 0;
    // Set while the fog of war hides the unit: a discovery shows it at once.
    int32_t visibilityRefresh = 0;
    SvVector lastSeenPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t invWorldDirty = 1;
    int32_t spareWord2 = -1;
    int32_t stillFrames = 0;
    uint8_t unitNumber = 255;
    // Draw level 0 (full detail) .. 3, given by the draw-level manager.
    int32_t drawLevel = 0;
    // The draw-level manager's level on the unit's models: here the unit's model object; the
    // classes with display sets switch their own models too.
    virtual void SetDetailLevel(int32_t level, float a, float b);
    int32_t effect = -1;
    SvVector startPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    // A computer unit's AI unit parameters, from the placement it was created at (null for the
    // others): its four AI scripts, one per force mode.
    const BmAIUnitParam* aiParams = nullptr;
    // The shared low-detail soldier model INIT enabled (0 none); released with the unit.
    uint64_t lowModelId = 0;

  private:
    // The flag of the unit's body shapes, which the contact tests use.
    static constexpr uint32_t kBodyShapeFlag = 0x8;
    // A touched static or area shape: into the map-object list by its object's id.
    void onContactShape(KdCollisionHit* hit);
    // Whether a body shape of the unit still touches a shape of the other unit's actor.
    bool stillTouches(SlgUnit* other) const;
    // Whether a map-object contact's shape is still held by the object's actor and touched by
    // the unit's body (or cannot be tested because an actor is disabled).
    bool stillTouchesMapShape(const SlgUnitContact* contact) const;
    const SvMatrix* findWeaponAttachNode();
    // Whether this console tells the others of the unit's posture.
    bool sendsPosture() const;
    void sendGuard(int32_t on);
    bool anyQueued(bool (*test)(const SlgUnit*, const KdMessageRecord*, int32_t),
                   int32_t arg) const;
    bool unitKilled_ = false;
};

// Float i of the parameter convert table (0 without it).
float SlgGetConvertRate(int32_t i);
// Potential-define value `index` of the game information (0 for none).
int32_t SlgGetPotentialDefine(int32_t index);

// The unit frame hook's per-unit step: every unit's frame step (its current state's frame
// begin).
void SlgUnitFrameStep(SlgUnit* unit);
