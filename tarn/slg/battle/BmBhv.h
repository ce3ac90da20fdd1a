#pragma once
// The behaviour system: a manager of up to 64 behaviour units, each a state machine read from a
// "BBHV" image (states with their transition entries, motion sets, transition graphs, tracks
// and conditions), whose current state selects the motion set the owning battle unit plays.
// The image is converted in place and used in place for the unit's life: nodes point into it.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

class KdMotionPlayer;
class SvMotion;
class CBmBhvUnit;
class CBmBhvMotUnit;

// ---- Image ----
constexpr uint32_t kBhvFlagConverted = 0x100u;
constexpr uint32_t kBhvFlagOtherOrder = 0x08000000u;
constexpr size_t kBhvChunkHeaderSize = 24;

// Converts a "BBHV" image of `length` bytes in place (once: flag 0x100 is ORed into the flags)
// and answers its data, or null for a chunk without data or one whose records do not fit the
// chunk (a refused image is left as it was). Another tag, or a converted image, is untouched.
uint8_t* FixupBhvChunk(uint8_t* chunk, size_t length);
// Builds the unit's states, graphs, motion sets and condition binding: 1, or 0 (and no
// behaviour) for an image whose records do not fit, that is not converted, or that has
// auxiliary records.
int ReadBhvData(CBmBhvMotUnit* unit, uint8_t* chunk, size_t length);

// Readers of converted record fields (records start on any even offset).
int16_t BhvS16(const uint8_t* p);
int32_t BhvS32(const uint8_t* p);
float BhvF32(const uint8_t* p);
void BhvSetS16(uint8_t* p, int16_t v);

// A track of a graph or motion set: its record in the image and the keys it reads (the keys of
// a later record of the same track id replace its own).
struct CBmBhvTrackNode {
    CBmBhvTrackNode* next;
    uint8_t* record;
    const uint8_t* keys;
    int32_t keyCount;

    int16_t Id() const { return BhvS16(record); }
    int16_t Target() const { return BhvS16(record + 4); }
    int16_t Repeat() const { return BhvS16(record + 6); }
    float Start() const { return BhvF32(record + 8); }
    float Speed() const { return BhvF32(record + 12); }
    float LeadIn() const { return BhvF32(record + 16); }
    float Tail() const { return BhvF32(record + 20); }
    uint8_t Kind() const { return record[24]; }
    uint8_t Enabled() const { return record[25]; }
    float KeyTime(int32_t i) const { return BhvF32(keys + 8 * i); }
    float KeyValue(int32_t i) const { return BhvF32(keys + 8 * i + 4); }
    // The weight curve at time t (relative to the start time).
    float CurveValue(float t) const;
    float LastKeyTime() const { return keyCount > 0 ? KeyTime(keyCount - 1) : 0.0f; }
};

struct CBmBhvTrackList {
    CBmBhvTrackNode* first = nullptr;
    CBmBhvTrackNode* last = nullptr;
    int32_t count = 0;
    void Append(CBmBhvTrackNode* node);
    CBmBhvTrackNode* Find(int16_t id) const;
    CBmBhvTrackNode* At(int32_t i) const;
};

struct CBmBhvGraph {
    CBmBhvGraph* next = nullptr;
    int16_t fromKind = -1, fromId = 0, toKind = 0, toId = 0;
    uint8_t flags = 0;
    int16_t length = 0;
    int16_t synch = -1;
    CBmBhvTrackList tracks;
};

struct CBmBhvMotionSet {
    CBmBhvMotionSet* next = nullptr;
    int16_t id = 0;
    int16_t mode = 0;  // 0 loops, 1 once and holds its end
    CBmBhvTrackList tracks;
};

struct CBmBhvTransitionList {
    CBmBhvUnit* owner = nullptr;
    int16_t count = 0;
    int16_t one = 1;
    uint8_t* entries = nullptr;  // 8 bytes each: number, condition id, target kind, target id
    int32_t hasConditions = 0;
};

class CBmBhvState {
  public:
    virtual ~CBmBhvState() = default;
    virtual void Enter() { counter = 0; }
    virtual void Idle() {}
    virtual void Leave() {}
    // The target id of the first entry whose condition holds, or -1.
    int32_t EvaluateTransitions();

    CBmBhvState* next = nullptr;
    CBmBhvUnit* owner = nullptr;
    int32_t id = 0;
    CBmBhvTransitionList transitions;
    int16_t counter = 0;
    int16_t refCount = 0;
    uint8_t* refs = nullptr;
};

// ---- Conditions ----
class CBmBhvConditionList;

class CBmBhvConditionGroup {
  public:
    CBmBhvConditionList* list = nullptr;
    CBmBhvConditionGroup* next = nullptr;
    int16_t id = 0;
    int32_t count = 0;
    uint8_t* records = nullptr;  // 8 bytes each: id, kind, threshold
    int32_t one = 1;
    CBmBhvUnit* unit = nullptr;
};

class CBmBhvConditionList {
  public:
    static constexpr int32_t kGroups = 64;
    virtual ~CBmBhvConditionList();
    virtual int Zero() { return 0; }
    virtual int RemoveGroup(int32_t id);
    virtual int ClearGroups();
    // The id of a new group for the unit (1..64); 0 after the capacity stop.
    int32_t AddGroup(CBmBhvUnit* unit);
    CBmBhvConditionGroup* GetGroup(int32_t id) const;

    int16_t count = 0;
    int16_t one = 1;
    CBmBhvConditionGroup* first = nullptr;
    CBmBhvConditionGroup* last = nullptr;
    CBmBhvConditionGroup* groups[kGroups + 1] = {};
};

// Whether condition `id` of the group holds for the manager's unit being evaluated.
int BhvEvaluateCondition(CBmBhvConditionGroup* group, int32_t id);

// ---- Units ----
// What a behaviour unit asks of the battle unit that owns it.
class CBmBhvOwner {
  public:
    virtual ~CBmBhvOwner() = default;
    virtual KdMotionPlayer* GetBhvController() = 0;
    // Motion `number` of the owner's motion list (null when there is none).
    virtual SvMotion* GetBhvMotion(int32_t number) = 0;
    // The owner's entity plays a motion.
    virtual int IsPlayingMotion() = 0;
    // The member id of the owner's member record, -1 without one.
    virtual int32_t GetBhvMemberId() { return -1; }
    // Where the movement magnitude comes from: -1 no acting unit, 0 the movement rate, 1 the
    // pad (`sideCheck` is the behaviour's side-check flag).
    virtual int32_t GetBhvMoveSource(int32_t sideCheck) {
        (void)sideCheck;
        return 0;
    }
    // The frame step of the system settings.
    virtual float GetBhvFrameStep() { return 1.0f; }
    // The owner's body model and its node matrices brought up to date (null: none).
    virtual const class SvModel* GetBhvModel() { return nullptr; }
    virtual SvMatrix* GetBhvNodeMatrix(int32_t index) {
        (void)index;
        return nullptr;
    }
};

class CBmBhvUnit {
  public:
    static constexpr uint32_t kBusy = 0x00400000u;
    static constexpr uint32_t kNoUpdate = 0x00800000u;
    static constexpr uint32_t kNoConditions = 0x01000000u;
    static constexpr uint32_t kNoLeave = 0x02000000u;
    static constexpr uint32_t kNoMotionUpdate = 0x04000000u;
    static constexpr uint32_t kNoEnter = 0x08000000u;
    static constexpr uint32_t kReady = 0x10000000u;

    explicit CBmBhvUnit(int32_t id);
    virtual ~CBmBhvUnit();
    virtual void Update();
    virtual void ApplyTwist() {}
    virtual int32_t RequestBehavior(int32_t id);
    virtual void RenameId(int32_t kind, int32_t oldId, int32_t newId);
    virtual void PrintAccepted(int32_t id) = 0;
    virtual int32_t GetMemberId() = 0;
    virtual void StartTransition() {}
    virtual void UpdateMotion() {}
    virtual void SettleBlend() {}

    CBmBhvState* FindState(int32_t id) const;
    int32_t GetCurrentStateId() const { return current ? current->id : -1; }
    int IsReady() const { return (flags & kReady) != 0; }

    class CBmBhvManager* manager;
    int32_t stateCount = 0;
    CBmBhvState* states = nullptr;
    int32_t nextSerial = 1;
    CBmBhvState* current = nullptr;
    int32_t previousId = -1;
    int32_t initialId = -1;
    int32_t conditionGroup = 0;
    int32_t pending = 0;
    int32_t pendingId = -1;
    int32_t unitId;
    uint32_t tag;
    uint32_t flags = kReady;
    int16_t fromKind = -1, fromId = 0, toKind = 0, toId = 0;

  protected:
    void queueRequest(int32_t id);
};

class CBmBhvUnitTable {
  public:
    static constexpr int32_t kUnits = 64;
    virtual ~CBmBhvUnitTable();
    virtual int32_t CreateUnit(uint8_t* data, size_t length) = 0;
    virtual int RemoveUnit(int32_t id);
    virtual int ClearUnits();

    int32_t count = 0;
    int32_t one = 1;
    int32_t evaluating = -1;
    CBmBhvUnit* lastCreated = nullptr;
    CBmBhvUnit* units[kUnits + 1] = {};
    CBmBhvConditionList conditions;
};

class CBmBhvManager : public CBmBhvUnitTable {
  public:
    CBmBhvManager();
    ~CBmBhvManager() override;
    // Converts the image, gives the unit the first free id of 1..64 and reads the image into
    // it; 0 after the capacity stop.
    int32_t CreateUnit(uint8_t* data, size_t length) override;
    CBmBhvUnit* GetUnit(int32_t id) const;
    CBmBhvMotUnit* GetMotUnit(int32_t id) const;
};

CBmBhvManager* GetBhvManager();
