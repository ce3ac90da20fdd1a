#pragma once
// The gimmick-state server ("MGSS"): makes the gimmick state of a map data object's kind,
// starts its reaction through the state's gimmick interface, keeps the running states in a list
// (in order of creation, counted in all and per battle area 0..4) and steps them once a frame
// from the map scene's phase-1 update. It builds and sends the gimmick command packets
// (category 6) and receives them: a sent command reaches the local handlers first, so the
// local reaction begins inside the send call.
#include <cstdint>

#include "tarn/framework/KdUnit.h"

class SlgGimmickState;
struct SlgNetCmdHeader;

class SlgGimmickStateServer : public KdUnit {
  public:
    static constexpr int32_t kAreas = 5;

    // A second server logs "[WRR] multi create SlgGimmickStateServer" and replaces the first.
    explicit SlgGimmickStateServer(Task* parent);
    ~SlgGimmickStateServer() override;
    static SlgGimmickStateServer* GetInstance();

    // The state of the kind of the id's enabled data object (2 sandbag, 4 stronghold, 6/24/25
    // breakable, 8/9 build object, 52 mine); null for another kind or no object.
    SlgGimmickState* CreateGimmickState(int32_t instanceId);
    void AddState(SlgGimmickState* state);
    // Unlinks a listed state; one that is not in the list changes nothing.
    void RemoveState(SlgGimmickState* state);
    // Runs the messages of every state that is not done, in list order, and kills the done.
    void Update();

    // By instance id: 1 when there is no state for it.
    int StartGimmickRepair(int32_t instanceId);
    int StartGimmickConstruct(int32_t instanceId);
    int StartGimmickClimb(int32_t instanceId);
    // By received packet (instance id at offset 8; the word at 12 for contact and toggle, at
    // 44 for occupy). 0 when the packet is too short or no state can be made.
    int StartGimmickBreak(const SlgNetCmdHeader* packet);
    int StartGimmickExplode(const SlgNetCmdHeader* packet);
    int StartGimmickOnContactUnit(const SlgNetCmdHeader* packet);
    int StartGimmickToggle(const SlgNetCmdHeader* packet);
    int StartGimmickOccupy(const SlgNetCmdHeader* packet);
    // The frame sync (6/2) and search-light reaction (6/4): nothing to do.
    int SyncFrame(const SlgNetCmdHeader*) { return 1; }
    int ReactSearchLight(const SlgNetCmdHeader*) { return 1; }

    // Build the command, hand it to the local handlers, then to the other members; false for
    // instance id 0.
    bool SendGimmickBreak(int32_t instanceId);
    bool SendGimmickExplode(int32_t instanceId);
    bool SendGimmickContact(int32_t instanceId, int32_t value);
    bool SendGimmickToggle(int32_t instanceId, int32_t value);
    // Builds packet 13 and hands it to nobody.
    bool SendGimmickCommand13(int32_t instanceId, int32_t value);

    SlgGimmickState* GetHead() const { return head_; }
    int32_t GetCount() const { return count_; }
    int32_t GetAreaCount(int32_t area) const {
        return area >= 0 && area < kAreas ? areaCounts_[area] : 0;
    }

  private:
    using Start = int (*)(SlgGimmickState* state, int32_t argument);
    int startByPacket(const SlgNetCmdHeader* packet, uint32_t argumentOffset, Start start);
    int startById(int32_t instanceId, Start start);
    int run(SlgGimmickState* state, int32_t argument, Start start);

    SlgGimmickState* head_ = nullptr;
    int32_t count_ = 0;
    int32_t areaCounts_[kAreas] = {};
};

// The receive handler of the gimmick commands (6/2, 6/4, 6/11-6/15) that the server installs
// in the battle's tables; a packet that fails its kind's check is logged once and dropped.
void SlgGimmickReceivePacket(SlgNetCmdHeader* packet);
