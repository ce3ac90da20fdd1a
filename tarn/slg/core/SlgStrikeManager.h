#pragma once
// Support strike requests: shots of a support weapon at a point of a battle area, requested at
// the start and end of a phase, announced on the interface, carried out one per frame by the
// attack server and mirrored to the other players of a match.
#include <cstdint>

#include "tarn/framework/Task.h"

struct SlgStrikeRequest {
    float position[4];
    int32_t id;
    int32_t kind;
    uint8_t ready;
    int8_t influence;
    int16_t weapon;
    int8_t area;
    SlgStrikeRequest* next;
};

// What the strikes need of the servers above the core; each answers "none" while unset.
struct SlgStrikeHooks {
    // Interface markers and announcements.
    void (*addMarker)(int32_t id);
    void (*removeMarker)(int32_t id);
    void (*showRunning)(int32_t id);
    int (*isShown)(int32_t id);
    int (*isRunning)(int32_t id);
    void (*announce)(int32_t type, int32_t sender, int32_t area);
    void (*centre)(int32_t area, const float position[4]);
    // The area's strike mode (1 every turn, 2 even, 3 odd turns) and whether an influence
    // has a unit standing in an area.
    int32_t (*areaStrikeMode)(int32_t area);
    int (*hasUnitInArea)(int32_t influence, int32_t area);
    // Hands a strike to the attack server.
    void (*fire)(const SlgStrikeRequest& request);
};
void SlgStrikeSetHooks(const SlgStrikeHooks* hooks);
// The hooks installed so far, for a link that adds its own to them.
const SlgStrikeHooks& SlgStrikeGetHooks();

class SlgStrikeManager : public Task {
  public:
    static constexpr int32_t kMaxId = 999999;

    explicit SlgStrikeManager(Task* parent);
    ~SlgStrikeManager() override;
    void Phase2Begin() override;

    int32_t NextId();
    int32_t Request(int32_t kind, int32_t influence, int32_t area, const float* position,
                    int32_t weapon);
    void Add(SlgStrikeRequest* request, int32_t sender, int32_t area);
    void Receive(int32_t id, int32_t kind, int32_t influence, int32_t area, int32_t weapon,
                 const float position[4], int32_t sender);
    void Remove(int32_t id, int32_t area);
    void Execute(SlgStrikeRequest* request, int32_t area);
    int IsInterfaceBusy() const;
    void StartPhase(int32_t turn, int32_t influence);
    int IsStartPhaseDone() const;
    int EndPhase(int32_t influence);
    int IsEndPhaseDone() const;
    void ResetPhase(int start);
    int MarkReady(int32_t id);
    void SetDoneNotice(int start);
    SlgStrikeRequest* FindRequest(int32_t id) const;
    SlgStrikeRequest* GetRequestAt(int32_t area, int32_t n) const;
    int32_t GetRequestCount(int32_t area) const;
    void Clear();

    int32_t GetShownId() const { return shownId_; }
    int32_t GetRunningId() const { return runningId_; }
    void SetLastId(int32_t id) { lastId_ = id; }

  private:
    SlgStrikeRequest* lists_[5] = {};
    int32_t lastId_ = 0;
    int32_t endDone_ = 0;
    int32_t startDone_ = 0;
    int8_t scanArea_ = 0;
    int32_t shownId_ = 0;
    int32_t runningId_ = 0;
};

extern SlgStrikeManager* g_pSlgStrikeManager;
