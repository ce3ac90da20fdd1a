#pragma once
// The debug matching of a networked debug battle: the room matching through the network
// process ("Matching ( %s/%s )": server or client), the game start, and the exchange of every
// player's army before the battle. Kept in four army slots; the armies arrive through the
// army packet's receive side, which checks them before they are stored here. Reads the debug
// pad whatever the pad focus and sets its finished bit once every army is in.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/vok/DebugMenu.h"

class NetworkProcess;

class SlgDebugMatching : public Task {
  public:
    static constexpr int kSlots = 4;
    ~SlgDebugMatching() override;

    static SlgDebugMatching* GetInstance();
    // Copies a received army save slice into slot 0..3 and marks it received; other slots are
    // ignored.
    void StoreClassData(int32_t slot, const uint8_t* slice);
    int IsClassDataReceived(int32_t slot) const;
    BmArmyInfo* GetArmy(int32_t slot);
    // Every army is in: slots 0..k-1, with k the members whose state is 6.
    bool AllClassDataArrived() const;

    void Kill() override;
    void DebugUpdateBegin() override;
    void DebugDrawBegin() override;
    // One frame over the pad words in Pad().
    void Step();
    DebugPadState& Pad() { return pad_; }
    DebugMenu* GetRoot() const { return root_; }
    int32_t GetStep() const { return step_; }
    int IsDone() const { return (GetStatus() & kStatusFinished) != 0; }
    int IsServer() const { return server_; }

    // The debug set-up words that travel with the game start, and its acknowledgement.
    int32_t params[4] = {};
    int32_t startAcknowledged = 0;

  protected:
    SlgDebugMatching(Task* parent, int server);
    void clear();
    void addInert(const char* label);
    void sendClassData();

  private:
    void stepServer(NetworkProcess& net);
    void stepClient(NetworkProcess& net);
    void refreshRooms();

    int server_;
    int32_t step_ = 0;
    DebugMenu* root_ = nullptr;
    DebugPadState pad_;
    alignas(16) uint8_t slices_[kSlots][kBmArmySaveSize] = {};
    BmArmyInfo armies_[kSlots];
    int32_t received_[kSlots] = {};
    int32_t roomShown_[16] = {};
    bool noStartPacketTold_ = false;
};

class SlgDebugMatchingServer : public SlgDebugMatching {
  public:
    explicit SlgDebugMatchingServer(Task* parent);
};

class SlgDebugMatchingClient : public SlgDebugMatching {
  public:
    explicit SlgDebugMatchingClient(Task* parent);
};
