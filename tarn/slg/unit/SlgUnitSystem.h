#pragma once
// The units of one battle. A created unit waits in the pending list while it loads; once
// deployed it sits in a 32-bucket hash by unit id, in an array of at most 44 kept in unit order
// (ascending member order key, the newer first on equal keys) and in its influence's unit list.
// `SlgFindUnit` walks one bucket chain and then the pending list. Every free call is
// null-tolerant: without a unit system units are found nowhere.
#include <cstdint>

class BmMember;
struct BmSortieRecord;
class SlgControlService;
class SlgForceManager;
class SlgItemService;
class SlgUnit;
class SlgUnitLodManager;
class Task;
struct SvRot;
struct SvVector;

class SlgUnitSystem {
  public:
    static constexpr int32_t kMaxUnits = 44;
    static constexpr int32_t kBuckets = 32;
    // Status bits of the unit system.
    static constexpr uint32_t kCreationPassDone = 1u << 28;
    static constexpr uint32_t kStarted = 1u << 29;
    // Unit status bits the deployment reads.
    static constexpr uint32_t kUnitLoading = 0x80000000u;

    static SlgUnitSystem* GetInstance();
    // `parent` is the task the created units hang under (given to a system made without one).
    static SlgUnitSystem* Create(Task* parent = nullptr);
    static void Destroy();

    // ---- Creation ----
    // A soldier ("SECH") or vehicle ("SEVE") unit of the member, pending, in its INIT state;
    // `id` below 0 generates one. Null for another member kind.
    SlgUnit* CreateUnit(BmMember* member, int32_t id, int32_t area, const SvVector* position,
                        const SvRot* rotation, int32_t start);
    // The next generated id of the member: the serial byte advances first.
    int32_t GenerateUnitId(const BmMember* member);
    // Puts a unit made elsewhere at the head of the pending list.
    void AddPending(SlgUnit* unit);
    uint8_t GetSerial() const { return serial_; }
    void SetSerial(uint8_t serial) { serial_ = serial; }
    int CanCreateUnit(BmMember* member, int report) const;
    SlgUnit* CreateUnitFromPlacement(BmMember* member, int32_t record);
    // Units of every enabled placement record; 0 when the battle has none.
    int CreateBootUnits();
    SlgUnit* CreateUnitFromSortie(BmMember* member, BmSortieRecord* record);
    // Units of the sortie records of the influences that take their units from them; `quiet`
    // reports nothing.
    int CreateSortieUnits(int quiet);

    // ---- Attaching and finding ----
    int AttachUnit(SlgUnit* unit);
    int DetachUnit(int32_t id);
    // Removes the unit wherever it is held (its destructor and kill call it).
    void DetachUnit(SlgUnit* unit);
    void UnlinkPending(int32_t id);
    SlgUnit* FindUnit(int32_t unitId) const;
    SlgUnit* FindPendingUnit(int32_t playerNo, int32_t memberId) const;
    SlgUnit* FindPlayerUnit(int32_t playerNo, int32_t memberId) const;
    SlgUnit* GetPendingHead() const { return pending_; }
    int32_t GetCount() const { return count_; }
    SlgUnit* GetUnit(int32_t i) const { return i >= 0 && i < count_ ? units_[i] : nullptr; }
    SlgForceManager* GetInfluenceList(int32_t influence) const;
    // The n-th (from 0) deployed character unit, in unit order, of the character; null when
    // there are fewer.
    SlgUnit* FindCharacterUnit(int32_t characterId, int32_t n) const;

    // ---- Deployment and frame ----
    void DeployRequestedUnits();
    int DeployAllPending();
    void DestroyAllUnits();
    // Influences 0 and 1 whose entry names side 0 or 1 start (or stop) scouting that side.
    void StartScouting();
    void Terminate();
    // The per-frame work while the battle runs: deployment, contact pruning, services, levels.
    void Update();
    // While "Enable Suicide" is on: the acting unit sends its own full damage when the pad holds
    // 0x400 and newly presses 0x800.
    void DebugStep();
    // Every deployed unit of the influence takes its number in its battle area.
    void NumberInfluenceUnits(int32_t influence);
    uint32_t GetStatus() const { return status_; }
    void SetStatusBits(uint32_t bits, int on) { status_ = on ? status_ | bits : status_ & ~bits; }

    // ---- Acting unit, counts and flags ----
    // The unit whose id is the battle slice's acting-unit id.
    SlgUnit* GetActingUnit() const;
    // The unit acting now, else the battle's selected unit; null when none.
    SlgUnit* GetOperatedUnit() const;
    int32_t GetFocusUnitId() const { return focusUnitId_; }
    void SetFocusUnitId(int32_t id) { focusUnitId_ = id; }
    int32_t CountSideUnits(int32_t side) const;
    int32_t CountPlayerUnits(int32_t playerNo) const;
    int32_t CountSideUnitsInArea(int32_t side, int32_t area) const;
    void SetMemberFlags(uint32_t keep, uint32_t set);
    void SetInfluenceMemberFlags(int32_t influence, uint32_t keep, uint32_t set);
    void SetInfluenceUnitFlags(int32_t influence, uint32_t keep, uint32_t set);
    // Ends the operation of a unit (its operator's current unit is cleared).
    void EndOperation(SlgUnit* unit);

    // ---- Actions and phases ----
    // Takes the unit into action for the player on every member: 1 done, 0 no player or unit.
    int SelectUnit(int32_t playerNo, int32_t id);
    // Ends the action of the unit (the acting unit for a negative id).
    void EndUnitOperation(int32_t id);
    void EndAllOperations();
    int BeginInfluencePhase(int32_t influence);
    // Shows the units of the influence's side, those without hit points and those its side has
    // discovered; hides the others.
    void ApplyFogOfWar(int32_t influence);
    // Registers the units of an area (bit 7: every area) for drawing: mode 1 all but the never
    // visible, mode 0 only the always visible.
    void ShowAreaUnits(int32_t area, int32_t mode);
    // Battle area `area` became current: its units join it (out-of-area flag cleared, collision
    // actor on and its cells refreshed), every other unit leaves it (flag set, actor off).
    void FollowCurrentArea(int32_t area);
    // The influence of the first list among the other influence and then this one; -1 none.
    int32_t GetNextInfluence(int32_t influence) const;
    void ClearActedFlags();
    // On the leader: a unit-state command (value 4) for each of the first eight units whose
    // route advanced.
    void SendFlaggedUnitStates();
    SlgUnitLodManager* GetLodManager() const { return lod_; }

  private:
    SlgUnitSystem(Task* parent);
    ~SlgUnitSystem();
    void insertOrdered(SlgUnit* unit);
    bool unlinkPendingUnit(SlgUnit* unit);
    // Takes the unit out of the lists, the buckets given and the array (true when it was in
    // the array).
    bool removeDeployed(SlgUnit* unit, uint32_t firstBucket, uint32_t lastBucket);

    Task* parent_;
    class CBmBhvManager* bhvManager_ = nullptr;
    bool ownsConditions_ = false;
    SlgItemService* items_ = nullptr;
    SlgControlService* control_ = nullptr;
    SlgUnitLodManager* lod_ = nullptr;
    SlgUnit* acting_ = nullptr;
    SlgUnit* pending_ = nullptr;
    SlgUnit* units_[kMaxUnits] = {};
    int32_t count_ = 0;
    SlgUnit* buckets_[kBuckets] = {};
    SlgForceManager* lists_[2] = {};
    int32_t listCount_ = 0;
    int32_t focusUnitId_ = -1;
    uint8_t serial_ = 0;
    uint32_t status_ = 0;
};

SlgUnit* SlgFindUnit(int32_t unitId);
// 1 when `side` sees the unit: its own side's, fallen, or discovered by that side.
int SlgIsSeenBySide(SlgUnit* unit, int32_t side);
// Installs what the damage asks of the units (tarn/slg/battle's damage hooks).
void SlgInstallUnitDamageHooks();
SlgUnit* SlgCreateUnit(BmMember* member, int32_t id, int32_t area, const SvVector* position,
                       const SvRot* rotation, int32_t start);
// The unit id of a member of the owner player `player`, of `influence` and `serial`.
int32_t SlgMakeUnitId(int32_t player, int32_t influence, int32_t serial, int32_t memberId);
// Units of an influence's list (-1: the influence of the active battle phase).
int32_t SlgGetInfluenceUnitCount(int32_t influence);
// The battle's per-frame unit step: every unit's frame step (its current state's frame begin).
void SlgUnitSystemFrameStep();
// Installs the per-frame unit step into the battle's frame, and the units' hooks of the layers
// below (the cameras' unit queries, the sound listener's placement).
void SlgUnitLink();
// Installs the battle cameras' unit queries (part of `SlgUnitLink`).
void SlgUnitCameraLink();
// Installs the units' share of a phase start (part of `SlgUnitLink`).
void SlgUnitPhaseLink();
// Installs the units' share of a reinforcement and its packets (part of `SlgUnitLink`).
void SlgUnitReinforceLink();
// Installs the handlers of the units' copies on the other members (part of `SlgUnitLink`).
void SlgUnitSyncLink();
// Installs the buddy effects' unit queries and packet (part of `SlgUnitLink`).
void SlgUnitBuddyLink();
// Installs the potentials' unit queries and packets (part of `SlgUnitLink`).
void SlgUnitPotentialLink();
