#pragma once
// The AI server of one battle ("ASYS"): it owns the AI grid, the common unit script and the
// force AIs, takes a phase from the battle core and gives it back, answers the AI queries of
// the battle, and carries the AI's change-area requests. What it needs of the battle system,
// the arms object, the battle interface and the network goes through hooks the battle
// installs (those folders lie above this one).
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class AIForce;
class FieldEval;
struct AIGridCell;
struct SvVector;

// A battle unit as the AI system reads it.
struct AISystemUnit {
    int32_t influence = -1;
    int32_t side = -1;
    int32_t area = -1;
    int32_t hp = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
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
};
void AISystemSetUnitHooks(const AISystemUnitHooks* hooks);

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
    // The landform code (1..12) of the AI grid cell under a position; -1 without a grid,
    // outside it, or for a cell without a code.
    static int32_t GetLandformCodeAt(const SvVector* position);

    void Phase2Begin() override { Update(); }
    void Update();

    void CreateGrid();
    void StartGridBuild();
    int IsGridLayerBuilt() const;
    void CreateForces();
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
    void DeleteUnit(int32_t unitId);
    AIForce* GetForce(int32_t influence) const;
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
    int32_t currentTarget = -1;
    int32_t GetThinkStep() const { return thinkStep_; }
    int32_t GetCurrentArea() const { return area_; }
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
};
