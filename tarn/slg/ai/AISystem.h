#pragma once
// The AI server of one battle ("ASYS"): it owns the AI grid, the common unit script and the
// force AIs, takes a phase from the battle core and gives it back, answers the AI queries of
// the battle, and carries the AI's change-area requests. What it needs of the battle system,
// the arms object, the battle interface and the network goes through hooks the battle
// installs (those folders lie above this one).
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class AIForce;
class AIUnit;
class FieldEval;
struct AIGridCell;
struct SvVector;

// A weapon slot of a unit as the unit AI weighs it.
struct AISystemWeapon {
    int32_t exists = 0;
    // Held count (-1 unlimited).
    int32_t count = 0;
    // The weapon's kind (its AI class by `AIWeaponTypeClass`; 31 is the repair tool) and type
    // number (1 and 2 burst where they land).
    int32_t kind = -1;
    int32_t type = 0;
    float properRange = 0.0f;
    float minDistance = 0.0f;
    float splashRadius = 0.0f;
    float powerVsPerson = 0.0f;
    float powerVsArmor = 0.0f;
};

// A battle unit as the AI system reads it.
struct AISystemUnit {
    int32_t influence = -1;
    int32_t side = -1;
    int32_t area = -1;
    int32_t hp = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t maxHp = 0;
    int32_t vehicle = 0;
    int32_t character = 0;
    int32_t fixedBattery = 0;
    // The vehicle model's armour kind (1 takes the second vehicle column of the weapon table).
    int32_t armourKind = 0;
    // Radius in world units (a vehicle's from its arms interface) and size in grid cells.
    float radius = 0.0f;
    int32_t sizeCells = 1;
    // The member's status flags (bits 3, 4 and 5 are read), its action counter and maximum.
    uint32_t memberStatus = 0;
    int32_t actionCounter = 0;
    int32_t actionCounterMax = 0;
    // Posture bits of the unit's state record (0x8 crouching, 0x10 creeping, 0x100 has
    // attacked) and its unit state number.
    uint32_t posture = 0;
    int32_t state = 0;
    int32_t durability = 0;
    // The action points left for moving.
    float actionPoints = 0.0f;
    // The unit's data bit 0x2000: damage does not cancel its moves.
    int32_t keepsMoveOnDamage = 0;
    // The owning player's number (-1 none).
    int32_t player = -1;
    // A character whose held object skips weapon slots 0 and 1.
    int32_t skipsFirstSlots = 0;
    // Still being set up (its status bit 31 set and bit 29 clear).
    int32_t settingUp = 0;
    float weaponPoint[3] = {};
    // Rotation angles (16-bit units) about x, y and z.
    int32_t rotation[3] = {};
    AISystemWeapon weapons[5];
    // The unit AI evaluation row (16 words, word 0 its id); null when the game data has none.
    const int32_t* evaluation = nullptr;
    // The unit's AI script image per force mode 0..3 (null none).
    uint8_t* scripts[4] = {};
    uint32_t scriptSizes[4] = {};
};

// A stronghold map object as the AI reads it.
struct AISystemStronghold {
    int32_t instanceId = 0;
    int32_t kind = 0;
    int32_t area = -1;
    int32_t ownerSide = -1;
    // The stronghold number of its battle-information entry.
    int32_t number = -1;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Rotation angles (16-bit units) about x, y and z.
    int32_t rotation[3] = {};
};

struct AISystemHooks {
    // The battle system's current state number (-1 without one).
    int32_t (*battleState)() = nullptr;
    // The arms object is busy or has an area change under way.
    int (*armsBusy)() = nullptr;
    // Asks the arms object to show an area.
    void (*armsSelectArea)(int32_t area) = nullptr;
    // The battle area the battle shows (-1 none).
    int32_t (*shownArea)() = nullptr;
    // Posts a message with two words to the battle interface manager.
    void (*postInterface)(int32_t message, int32_t unitId, int32_t value) = nullptr;
    // This machine leads the match (always so without one; null: leader).
    int (*isLeader)() = nullptr;
    // The change-area packet to the other machines.
    void (*sendChangeArea)(int32_t area, int32_t unitId, int32_t value) = nullptr;
    // The battle's selected unit (-1 none); asks the battle system for START_UNIT_ACTION of a
    // unit (and sends its packet when leading); the unit system has a moving unit; stops the
    // MOVE state's work and the moving unit; the battle interface's screen 25 is busy.
    int32_t (*selectedUnit)() = nullptr;
    void (*startUnitAction)(int32_t unitId, int leader) = nullptr;
    int (*hasMovingUnit)() = nullptr;
    void (*cancelMove)() = nullptr;
    int (*interfaceBusy)(int32_t screen) = nullptr;
    // CHANGE_STATE to a state with two arguments; a state pushed with two integer parameters
    // (ATTACK 9, KATYUSHA 24); the MOVE request (8).
    void (*changeState)(int32_t state, int32_t a, int32_t b) = nullptr;
    void (*pushState)(int32_t state, int32_t p0, int32_t p1) = nullptr;
    void (*requestMove)() = nullptr;
    // The MOVE state: run the prepared move; its end bit; the current state's end bit.
    void (*runMove)() = nullptr;
    int (*moveEnded)() = nullptr;
    int (*stateEnded)() = nullptr;
    // Action requests to the MOVE state (1 granted, with the parameters set); whether a MOVE
    // state exists and holds a pending request.
    int (*requestOccupy)(int32_t instanceId, int32_t influence, int32_t value) = nullptr;
    int (*requestRetreat)(int32_t a, int32_t b, int32_t unitId) = nullptr;
    int (*movePending)() = nullptr;
    // The network unit-state command (unit, state, owner player).
    void (*sendUnitState)(int32_t unitId, int32_t state, int32_t player) = nullptr;
    // Posts interface message 30 with five values.
    void (*postInterface5)(int32_t message, const int32_t values[5]) = nullptr;
};
void AISystemSetHooks(const AISystemHooks* hooks);

// What the AI reads of the units, installed by the unit system.
struct AISystemUnitHooks {
    // Calls `fn` for every unit of every influence with its id and position.
    void (*forEachUnit)(void (*fn)(int32_t unitId, const SvVector* position, void* user),
                        void* user) = nullptr;
    int (*unitInfo)(int32_t unitId, AISystemUnit* out) = nullptr;
    // The relation of two influences (1 hostile).
    int32_t (*relation)(int32_t influenceA, int32_t influenceB) = nullptr;
    // What the unit AI and its action nodes ask and change of a unit.
    int (*canSelect)(int32_t unitId, int32_t influence) = nullptr;
    int (*canAttack)(int32_t unitId, int32_t targetId, int32_t slot, int32_t mode) = nullptr;
    // A posture test or change (`AIPosture`); 1 when it can or did.
    int (*posture)(int32_t unitId, int32_t op) = nullptr;
    int (*canOccupy)(int32_t unitId, int32_t instanceId) = nullptr;
    int (*canRepair)(int32_t unitId, int32_t targetId) = nullptr;
    // The unit's defence value against a power.
    float (*defence)(int32_t unitId, float power) = nullptr;
    // The stronghold the unit stands on (instance id, -1 none) and whether it is its side's.
    int32_t (*strongholdAt)(int32_t unitId) = nullptr;
    int (*isInOwnStronghold)(int32_t unitId) = nullptr;
    int (*addMovePoint)(int32_t unitId, const SvVector* position, int32_t value) = nullptr;
    void (*clearMovePoints)(int32_t unitId) = nullptr;
    // The unit starts walking its move points (its MOVE state); it has left that state again.
    void (*startMove)(int32_t unitId) = nullptr;
    int (*moveDone)(int32_t unitId) = nullptr;
    void (*selectWeapon)(int32_t unitId, int32_t slot) = nullptr;
    // Posts the unit's state a heading (16-bit angle units); whether its turn is complete.
    void (*postHeading)(int32_t unitId, int32_t heading) = nullptr;
    int (*turnComplete)(int32_t unitId) = nullptr;
    // The map's strongholds (kind 4) in map order, and one by instance id.
    void (*forEachStronghold)(void (*fn)(const AISystemStronghold* s, void* user),
                              void* user) = nullptr;
    int (*findStronghold)(int32_t instanceId, AISystemStronghold* out) = nullptr;
    // Deployment at an object for a player influence is allowed.
    int (*canDeploy)(int32_t influence, int32_t instanceId) = nullptr;
    // Reinforcements: the unit serial raised by one (8-bit); a reserve member of a player (kind
    // 0 character, 1 vehicle; its type id); a new unit in an area; its appearance at a point;
    // the appearance done; the unit put into play; the unit system's pending work.
    int32_t (*nextSerial)() = nullptr;
    // The reinforcement a stronghold entry (by number) sends next: 0 a character, 1 a vehicle,
    // -1 none, with the reserve index.
    int32_t (*nextReinforcement)(int32_t number, int32_t* character, int32_t* vehicle) = nullptr;
    int (*reserveMember)(int32_t player, int32_t kind, int32_t index, int32_t* typeId) = nullptr;
    int (*createUnit)(int32_t unitId, int32_t area, int32_t player, int32_t kind,
                      int32_t index) = nullptr;
    void (*startAppearance)(int32_t unitId, const SvVector* position, int32_t yaw) = nullptr;
    int (*appearanceDone)(int32_t unitId) = nullptr;
    void (*putIntoPlay)(int32_t unitId) = nullptr;
    int32_t (*pendingCount)() = nullptr;
};

// Posture operations of the `posture` hook.
enum AIPosture : int32_t {
    kAIPostureCanCrouch = 0,
    kAIPostureCrouch = 1,
    kAIPostureCanStopCrouch = 2,
    kAIPostureStopCrouch = 3,
    kAIPostureCreep = 4,
    kAIPostureCanStopCreep = 5,
    kAIPostureStopCreep = 6,
    // The movement interface allows a change of posture for a shot.
    kAIPostureMayChange = 7,
};
// The unit hooks installed now (never null).
const AISystemUnitHooks& AISystemGetUnitHooks();
const AISystemHooks& AISystemGetHooks();
// The unit's view, 0 when it does not exist.
int AISystemGetUnit(int32_t unitId, AISystemUnit* out);
void AISystemSetUnitHooks(const AISystemUnitHooks* hooks);

// The landform code of a position (the grid's cells hold none of their own).
using AISystemLandformQuery = int32_t (*)(const SvVector* position);
void AISystemSetLandformQuery(AISystemLandformQuery query);

class AISystem : public KdUnit {
  public:
    static constexpr uint32_t kThinking = 0x1;
    static constexpr uint32_t kActingDiscovered = 0x2;
    static constexpr uint32_t kAreaRequest = 0x4;
    static constexpr int32_t kAreaMessage = 66;

    explicit AISystem(Task* parent);
    ~AISystem() override;

    static AISystem* GetInstance();
    // The battle's helpers: a system under the parent, and the end of the instance.
    static AISystem* Create(Task* parent = nullptr);
    static void Destroy();
    static int IsActive();
    // The battle system's current state number through the hook (-1 without one).
    static int32_t GetBattleState();
    // The landform code (1..12) at a position on the AI grid, from the installed landform
    // query; -1 without a grid, outside it, without a query or for a cell without a code.
    static int32_t GetLandformCodeAt(const SvVector* position);

    void Phase2Begin() override { Update(); }
    void Update();

    void CreateGrid();
    void StartGridBuild();
    int IsGridLayerBuilt() const;
    void CreateForces();
    int HasCreatedForces() const { return forcesCreated_; }
    void SetActiveForce(int32_t influence);
    void StartThink();
    void StopThink();
    void DeleteForces();
    void OnCommChangeArea(int32_t unitId, int32_t value, int32_t area);

    int32_t GetPlannedAction(const SvVector* position);
    AIGridCell* GetCell(const SvVector* position);
    int GetCellIndex(const SvVector* position, int32_t* outX, int32_t* outY);
    AIGridCell* GetCellAt(int32_t x, int32_t y);
    int CanStandAt(int32_t unitId, const AIGridCell* cell, int32_t flag);
    void GetCellPosition(const AIGridCell* cell, SvVector* out);
    void SetGridArea(int32_t area);
    int TestLine(int32_t area, int32_t kind, const SvVector* a, const SvVector* b);
    void RefreshOccupancy(int32_t skipUnitId, int32_t mode);
    void ResetGrid(int32_t unitId, int keep, int32_t mode);
    void MarkUnit(int32_t unitId, const SvVector* position, int32_t mode);
    void MarkThreats(int32_t skipUnitId);
    void EntryUnit(int32_t unitId);
    void DeleteUnit(int32_t unitId);
    AIForce* GetForce(int32_t influence) const;
    AIUnit* FindUnitAI(int32_t unitId) const;
    int32_t CountUnitsInArea(int32_t influence, int32_t area, int32_t which);
    int32_t CountHostilesInRange(int32_t unitId, float distance);
    // The id of the nearest discovered hostile unit, -1 none.
    int32_t FindNearestHostile(int32_t unitId);
    void StartUnitAction(int32_t unitId);
    int RequestAreaOfUnit(int32_t unitId);
    int IsReadyForAction();
    int IsMoveRunning();
    void CancelMove();
    int32_t GetParam(int32_t index, int32_t unitId);
    int RequestChangeArea(int32_t area, int32_t unitId, int32_t value);
    // The prepared image of "default.nad" (null until loaded, or when it was refused).
    uint8_t* GetCommonScript() const { return commonScript_; }
    uint32_t GetCommonScriptSize() const { return commonSize_; }
    int PrepareScriptImage(uint8_t* image, uint32_t size);
    int16_t GetLoadStep() const { return loadStep_; }

    FieldEval* GetGrid() const { return grid_; }
    uint32_t GetStatus() const { return status_; }
    void SetStatusBits(uint32_t bits) { status_ |= bits; }
    void ClearStatusBits(uint32_t bits) { status_ &= ~bits; }
    int32_t GetCurrentForce() const { return force_; }
    int32_t GetCurrentUnit() const { return unit_; }
    void SetCurrentUnit(int32_t unitId) { unit_ = unitId; }
    int32_t currentTarget = -1;
    int32_t GetThinkStep() const { return thinkStep_; }
    int32_t GetCurrentArea() const { return area_; }
    // The battle shows area 0..4 now (other values are ignored).
    void SetCurrentArea(int32_t area) {
        if (area >= 0 && area <= 4)
            area_ = area;
    }
    int32_t GetRequestedArea() const { return requestArea_; }

  private:
    uint32_t status_ = 0;
    int16_t loadStep_ = 0;
    int16_t thinkStep_ = 0;
    int32_t force_ = -1;
    int32_t unit_ = -1;
    AIForce* forces_[2] = {};
    FieldEval* grid_ = nullptr;
    uint64_t scriptId_ = 0;
    uint8_t* commonScript_ = nullptr;
    uint32_t commonSize_ = 0;
    int32_t area_ = -1;
    int32_t requestArea_ = -1;
    int32_t requestUnit_ = -1;
    int32_t requestValue_ = 0;
    int32_t noForceLogged_ = 0;
    int32_t forcesCreated_ = 0;
    int32_t areaChangeLogged_ = 0;
};
