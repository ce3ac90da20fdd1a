#pragma once
// The scouting server: for each side 0 and 1 of the battle, the enemy units that side has
// discovered and lost again, one scout per unit of the side, and the report lists the battle
// interface reads. Every change of what a unit sees travels as a category-4 packet through the
// network; offline the packet reaches the handlers inside the send. The units above this folder
// are reached through hooks the unit system installs.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/slg/ai/SlgScoutDirection.h"

struct SlgNetCmdHeader;
class SlgScoutServer;
class SlgScoutInfluence;
class SvTexture;

// One unit in a discovered, report or seen list.
struct SlgScoutEntry {
    int32_t kind = 0;  // always 0: a unit
    int32_t unitId = -1;
    int32_t discoverer = -1;
    int32_t sightings = 0;
    int8_t area = 0;
    int8_t unitSide = 0;
    int32_t hold = 0;
    int32_t flags = 0;  // bit 0: unread report
    float distance = 0.0f;
    SlgScoutEntry* next = nullptr;
};

// What the server asks of the units. Unset members answer as for a missing unit.
struct SlgScoutUnitHooks {
    int (*exists)(int32_t unitId) = nullptr;
    int32_t (*getSide)(int32_t unitId) = nullptr;  // 0, 1 or -1
    int32_t (*getArea)(int32_t unitId) = nullptr;
    int32_t (*getHp)(int32_t unitId) = nullptr;
    int (*isConcealed)(int32_t unitId) = nullptr;
    void (*clearConcealed)(int32_t unitId) = nullptr;
    // Scouting state: discovered (0x10 set, 0x4 clear), or lost (last-seen position = current,
    // 0x4 set, 0x8 and 0x10 clear).
    void (*setDiscovered)(int32_t unitId) = nullptr;
    void (*setLost)(int32_t unitId) = nullptr;
    // A discovered unit's visibility is recomputed when its refresh flag is set.
    void (*refreshVisibility)(int32_t unitId) = nullptr;
    int32_t (*sideRelation)(int32_t a, int32_t b) = nullptr;  // 1 = hostile
    void (*postMessage)(int32_t message, int32_t unitId) = nullptr;
    // Every unit of the battle, its position, and the operated unit (-1 none).
    void (*forEachUnit)(void (*fn)(int32_t unitId, void* user), void* user) = nullptr;
    void (*getPosition)(int32_t unitId, float out[3]) = nullptr;
    int32_t (*operatedUnit)() = nullptr;
};
void SlgScoutSetUnitHooks(const SlgScoutUnitHooks* hooks);

// What the sight check asks of the units and of the collision server. Unset members answer as
// for a missing unit, a range of 0 and a request that cannot be made.
struct SlgScoutSightHooks {
    // View range; `bonus` adds the sight-range potential of the unit's member.
    float (*range)(int32_t unitId, int bonus) = nullptr;
    void (*sightPoint)(int32_t unitId, float out[3]) = nullptr;
    int (*isStaying)(int32_t unitId) = nullptr;
    int32_t (*standingFrames)(int32_t unitId) = nullptr;
    // 1 with the distance when sight is limited in the unit's area.
    int (*limitedSight)(int32_t unitId, float* distance) = nullptr;
    int32_t (*cameraMode)() = nullptr;
    // Ray requests of the collision server: an id (-1 when none could be made), the result
    // (1 when ready, `visible` set), release.
    int32_t (*requestVisibility)(const float from[3], int32_t target) = nullptr;
    int (*getResult)(int32_t request, int* visible) = nullptr;
    void (*releaseRequest)(int32_t request) = nullptr;
    // Synchronous test on the area's grid.
    int (*isVisible)(int32_t area, const float from[3], int32_t target) = nullptr;
    // 1 in the local player's phase, or while the AI thinks on the match leader.
    int (*isMyTurn)() = nullptr;
    // 1 in the local player's own phase; the side of the active phase's influence (-1 none).
    int (*isOwnPhase)() = nullptr;
    int32_t (*activeSide)() = nullptr;
    // The eye point of a unit for the direction lines; 0 when it has none now.
    int (*eyePoint)(int32_t unitId, float out[3]) = nullptr;
    // The battle debug values: 0 the operated pair is always tested, 1 every test is the
    // grid's.
    int32_t (*debugValue)(int32_t which) = nullptr;
    // The camera system's camera number (8 while the discovery voice may play) and the voice
    // of a unit that finds an enemy.
    int32_t (*cameraNumber)() = nullptr;
    void (*discoveryVoice)(int32_t unitId) = nullptr;
};
void SlgScoutSetSightHooks(const SlgScoutSightHooks* hooks);

// The scout of one unit: the units it sees.
class SlgScoutUnit {
  public:
    static constexpr uint32_t kBound = 0x2;
    static constexpr uint32_t kOneShot = 0x4;

    explicit SlgScoutUnit(SlgScoutInfluence* owner) : owner_(owner) {}
    virtual ~SlgScoutUnit();
    SlgScoutUnit(const SlgScoutUnit&) = delete;
    SlgScoutUnit& operator=(const SlgScoutUnit&) = delete;

    static constexpr uint32_t kLostRecheck = 0x20;
    static constexpr uint32_t kDiscoverRecheck = 0x40;
    static constexpr uint32_t kStarted = 0x20000000;

    void Bind(int32_t unitId, int8_t side, int32_t serial);
    // 0: lost recheck, 1: discover recheck; the next call of TryCheckSight checks.
    void MarkRecheck(int32_t discover);
    int HasRecheck() const { return (flags_ & (kLostRecheck | kDiscoverRecheck)) != 0; }
    // Once the unit has stood in its stay state, checks what it sees (at most every 5 frames).
    void TryCheckSight(int32_t area);
    // Every frame: the throttle runs down and ready ray results become packets.
    void ProcessResults();
    // Sends (after applying it here) the unsee of `unitId`; with `reverse`, that unit's scout
    // stops seeing this one.
    void SendUnsee(int32_t unitId, int32_t side, int32_t mutual, int reverse);
    int32_t GetArea() const;
    // The nearest living seen unit (the first of equals): 1 with its id and distance; else 0
    // with -1 and 0.
    int FindNearestSeen(int32_t* unitId, float* distance) const;
    // Loses each seen unit once and hands the pending ray requests back.
    void ReleaseRequests();
    // Every frame for the scout of the operated unit (camera mode 1: the focus unit): the lines
    // from its eye to every living seen unit.
    void UpdateDirection(int32_t cameraMode);
    int32_t CountPending() const;
    // Starts seeing the unit (its side record discovers it); 1 when it was not seen yet.
    int See(int32_t unitId, float distance, int checkOnly);
    // Stops seeing the unit (its side record loses one sighting); 1 when it was seen.
    int Unsee(int32_t unitId, int checkOnly);
    int IsSeeing(int32_t unitId) const;
    int32_t CountSeen() const;
    const SlgScoutEntry* GetSeen() const { return seen_; }
    // Loses one sighting of each seen unit and empties the seen list.
    void Release();

    int32_t GetUnitId() const { return unitId_; }
    int8_t GetSide() const { return side_; }
    int32_t GetSerial() const { return serial_; }
    uint32_t GetFlags() const { return flags_; }

  private:
    SlgScoutInfluence* owner_;
    int32_t unitId_ = -1;
    int8_t side_ = -1;
    int32_t serial_ = 0;
    uint32_t flags_ = 0;
    SlgScoutEntry* seen_ = nullptr;

    struct Request {
        int32_t id;
        int32_t target;
        float distance;
        int32_t reverseHidden;
        int32_t targetHidden;
        int8_t area;
        Request* next;
    };
    void releasePending();
    void checkSight(int32_t area);
    void checkTarget(int32_t target, bool forced, bool plain, bool limited, float limit,
                     float range, int32_t area, int32_t viewerArea);
    void sendSee(int32_t target, float distance, int32_t targetHidden, int32_t reverseHidden);
    float sight_[3] = {};
    float prevSight_[3] = {};
    int32_t recheckCount_ = 0;
    int32_t throttle_ = 0;
    int32_t lastConcealed_ = 0;
    int32_t cameraLatch_ = 0;
    Request* requests_ = nullptr;
};

// What one side knows.
class SlgScoutInfluence {
  public:
    struct Link {
        SlgScoutUnit* scout;
        int32_t serial;
        int32_t unitId;
        Link* next;
    };

    SlgScoutInfluence(SlgScoutServer* server, int8_t side);
    // Phase 1 while active: the check requests mark the scouts of their areas, the scouts check
    // their sight (on this member's turn the operated unit's; otherwise those with a recheck),
    // the scout of `shown` keeps the direction display, and all take their ray results; then
    // the requests are cleared and units gone or concealed again are lost.
    void Update(int myTurn, int32_t operated, int32_t area, int32_t cameraMode = 0,
                int32_t shown = -1);
    // 1 while a request word is set or a scout waits for a ray result.
    int IsBusy() const;
    ~SlgScoutInfluence();
    SlgScoutInfluence(const SlgScoutInfluence&) = delete;
    SlgScoutInfluence& operator=(const SlgScoutInfluence&) = delete;

    int Discover(int32_t unitId, int32_t discoverer, int32_t hold, int holdFlag, int force);
    void Lose(int32_t unitId, int force);
    void AdvanceHolds();
    // Releases the scout with that serial; without one, every scout stops seeing `unitId`.
    // Serial 0 is no scout.
    void RemoveScout(int32_t serial, int32_t unitId);
    // Every scout stops seeing the unit.
    void UnseeByAll(int32_t unitId);
    SlgScoutUnit* FindScout(int32_t unitId) const;
    SlgScoutUnit* FindOrCreateScout(int32_t unitId);
    // Registers a scout for the unit; its serial (an existing link's when there is one).
    int32_t EntryScout(int32_t unitId);
    const SlgScoutEntry* FindDiscovered(int32_t unitId) const;
    // Moves the new discoveries and losses to the ends of the report lists.
    void FlushReports();

    int8_t side;
    int32_t areaWords[5] = {1, 1, 1, 1, 1};
    int32_t immediateLoss = 1;
    int32_t lostCheckRequest = 0;
    int32_t discoverCheckRequest = 0;
    SlgScoutEntry* discovered = nullptr;
    Link* links = nullptr;
    SlgScoutEntry* newlyDiscovered = nullptr;
    int32_t newlyDiscoveredCount = 0;
    SlgScoutEntry* discoveredReports = nullptr;
    int32_t discoveredReportCount = 0;
    SlgScoutEntry* newlyLost = nullptr;
    int32_t newlyLostCount = 0;
    SlgScoutEntry* lostReports = nullptr;
    int32_t lostReportCount = 0;
    int32_t active = 0;

  private:
    SlgScoutServer* server_;
};

// A map-placed observer: reveals the hostile units of its area within 50 of it.
struct SlgScoutPoint {
    static constexpr int32_t kSlots = 7;
    float position[4];
    int32_t id;
    int32_t area;
    int32_t countdown;
    int8_t side;
    int32_t units[kSlots];
    SlgScoutPoint* next;
};

// The server task ("SSCO"): phase 1 updates the side records and the sight checks, phase 4
// the scout points and the reports.
class SlgScoutServer : public KdUnit {
  public:
    static constexpr uint32_t kEnabled = 0x20000000;

    // The instance under `parent` (replacing an existing one); a null parent makes one outside
    // the task walk.
    explicit SlgScoutServer(Task* parent);
    ~SlgScoutServer() override;

    void Phase1Begin() override { UpdateInfluences(); }
    void Phase4Begin() override { UpdateLate(); }
    void DrawBegin() override { Draw(); }

    static SlgScoutServer* GetInstance();
    static SlgScoutServer* Create(Task* parent = nullptr);
    static void Destroy();

    void Enable() { flags |= kEnabled; }
    void Disable() { flags &= ~kEnabled; }
    int IsEnabled() const { return (flags & kEnabled) != 0; }
    void ActivateInfluence(int32_t side);
    void DeactivateInfluence(int32_t side);
    void SetImmediateLoss(int32_t side, int32_t value);

    int32_t NextSerial();
    int32_t EntryUnit(int32_t unitId);
    void RemoveUnit(int32_t serial, int32_t unitId);
    void ForgetUnitForHostiles(int32_t side, int32_t unitId);
    void EndPhase(int32_t side);
    void RevealUnit(int32_t side, int32_t unitId, int32_t unitSide, int32_t holdFlag,
                    int32_t pointId);
    int HandleSeePacket(const SlgNetCmdHeader* packet);
    int HandleUnseePacket(const SlgNetCmdHeader* packet, int skipOwn);

    SlgScoutInfluence* GetInfluence(int32_t side) const {
        return side == 0 || side == 1 ? influences_[side] : nullptr;
    }
    int HasScout(int32_t unitId) const;
    // 1 when a living hostile unit of the unit's area has it strictly within its range.
    int IsInEnemyRange(int32_t unitId) const;
    int IsSeeing(int32_t a, int32_t b) const;
    int32_t CountUnansweredSightings(int32_t unitId, int32_t mode) const;
    int32_t GetDiscoveredReportCount(int32_t side) const;
    int32_t GetLostReportCount(int32_t side) const;
    int GetDiscoveredReport(int32_t side, int32_t index, int32_t out[2]) const;
    int GetLostReport(int32_t side, int32_t index, int32_t out[2]) const;
    int MarkDiscoveredReportRead(int32_t side, int32_t unitId);
    int MarkLostReportRead(int32_t side, int32_t unitId);
    void ClearDiscoveredReports(int32_t side, int all);
    void ClearLostReports(int32_t side, int all);
    // Phase 1 while enabled: each side record's update (the shown battle area, the operated
    // unit and whether this member's turn it is).
    void UpdateInfluences();
    // Each scout takes its ray results and checks its sight in `area`, whatever its flags.
    void UpdateSight(int32_t area);
    // Phase 4 while enabled: the scout points scan and the new discoveries and losses join
    // the reports.
    void UpdateLate();

    // The direction displays: the owner (-1 none) with its start, the curved line of a target
    // (scene) and the straight one (map view); `owner` -1 removes the target from either.
    void SetDirectionOwner(int32_t owner, int32_t cameraMode, const float start[3]);
    void SetDirectionTarget(int32_t target, int32_t kind, const float position[3]);
    void SetLineTarget(int32_t target, int32_t kind, const float position[3]);
    void RemoveLines(int32_t target, int32_t owner);
    void EnableLines(int direction, int lineSet);
    void DisableLines(int direction, int lineSet);
    void Draw();
    void DrawLines();
    void ClearNearestSeen();
    void ClearNearestSeenIf(int32_t unitId);
    // Phase 4 outside the local player's phase: the nearest unit the acting unit sees.
    void UpdateNearestSeen();
    const SlgScoutDirection& GetDirection() const { return direction_; }
    const SlgScoutLineSet& GetLineSet() const { return lines_; }

    // Scout checks of side 0 (slot 0: battle start, slot 1: phase start), carried out by the
    // match leader; the other members wait for its check-done packet.
    void RequestDiscoverCheck(int32_t slot);
    void RequestLostCheck();
    // 1 once the check of the slot is done here (a member: once the leader's packet came).
    int WaitCheck(int32_t slot);
    void FinishCheck(int32_t slot);
    void SetCheckPending(int32_t slot);

    // Scout points: a new one at the head, or the side (its units released when it changes),
    // area and position of an existing one; position may be null.
    void SetScoutPoint(int32_t id, int32_t side, int32_t area, const float position[4]);
    // Releases the point's units and removes it (0: every point).
    void RemoveScoutPoint(int32_t id);
    const SlgScoutPoint* FindScoutPoint(int32_t id) const;
    int32_t GetScoutPointCount() const { return pointCount_; }
    int IsKnownPoint(int32_t pointId) const { return FindScoutPoint(pointId) != nullptr; }
    // Frees the slots of the unit (-1: all); unless quiet, the leader unsees them for the point.
    void ScoutPointRelease(SlgScoutPoint* point, int32_t unitId, int quiet);
    void ScoutPointAddUnit(int32_t pointId, int32_t unitId, int32_t side, int quiet);
    void ScoutPointForget(int32_t pointId, int32_t unitId);
    // Leader only, phase 4: the points scan in turn and the watching point follows.
    void UpdateScoutPoints();

    // Discovery by side 0 or 1: on = a reveal held until the side's next phase end, off = lost.
    void SetDiscovered(int32_t unitId, int32_t side, int on);
    int IsDiscovered(int32_t unitId, int32_t side) const;
    // The side switches (the active words of the side records).
    void StartSide(int32_t side) { ActivateInfluence(side); }
    void StopSide(int32_t side) { DeactivateInfluence(side); }
    int IsSideActive(int32_t side) const;

    uint32_t flags = 0x1 | kEnabled;
    int32_t serialCounter = 0;
    // Check slots done by the leader (bit 0, bit 1); the check leader (-1 not yet known) and
    // the remembered check (0 none, 1 discover, 2 lost).
    uint32_t pendingChecks = 0;
    int32_t checkLeader = -1;
    int32_t checkMode = 0;
    // The current target the camera follows: a unit (-1 none), a map object (0 none) and a
    // third unit (-1 none), with the time it has been held.
    int32_t targetUnit = -1;
    int32_t targetObject = 0;
    int32_t thirdUnit = -1;
    float targetTime = 0.0f;
    int32_t watchingPoint = 0;  // the scout point watching the operated unit (0 none)
    int32_t focusUnit = -1;
    int32_t directionTarget = -1;
    int32_t nearestSeen = -1;
    float nearestDistance = 0.0f;
    int32_t resourceStep = 0;
    void ClearTarget() {
        targetUnit = -1;
        targetTime = 0.0f;
    }

  private:
    void fillCheckLeader();

    SlgScoutInfluence* influences_[2] = {nullptr, nullptr};
    SlgScoutPoint* points_ = nullptr;
    int32_t pointCount_ = 0;
    SlgScoutLineSet lines_;
    SlgScoutDirection direction_;
    uint64_t textureIds_[2] = {0, 0};
    // The textures made from the loaded files; a file that makes none is not retried.
    SvTexture* textures_[2] = {nullptr, nullptr};
    bool textureFailed_[2] = {false, false};
    const SvTexImage* images_[2] = {nullptr, nullptr};
    const SvClutImage* cluts_[2] = {nullptr, nullptr};
    void updateTextures();
    void takeTexture(int i);
};

// Whether the unit is discovered by that side; with side -1, by a side hostile to it (with the
// unit hooks: the unit must exist; without them, the side other than `unitSide`).
int SlgScoutIsUnitDiscovered(int32_t unitId, int32_t side, int32_t unitSide = -1);
// Every scout of the sides hostile to `side` stops seeing the unit; nothing without a server.
void SlgScoutForgetUnit(int32_t side, int32_t unitId);
// A stronghold as a scout point of `side`, or its side and position updated; nothing without a
// scouting server.
void SlgScoutSetStronghold(int32_t instanceId, int32_t side, int32_t area, float x, float y,
                           float z, float w);
// Removes that scouting point (0 removes all); nothing without a scout server.
void SlgScoutRemoveStronghold(int32_t instanceId);
