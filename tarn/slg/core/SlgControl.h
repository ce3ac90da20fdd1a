#pragma once
// Per-player control flags: one word per match member. A barrier is a flag sent once, then
// consumed for everybody once every playing member has it; offline the own word decides.
#include <cstdint>

class SlgControl {
  public:
    SlgControl();
    virtual ~SlgControl();
    SlgControl(const SlgControl&) = delete;
    SlgControl& operator=(const SlgControl&) = delete;

    void SetFlags(int32_t member, uint32_t bits);
    void ClearFlags(int32_t member, uint32_t bits);
    int TestFlags(int32_t member, uint32_t bits) const;
    uint32_t GetWord(int32_t member) const {
        return member >= 0 && member < 4 ? words_[member] : 0;
    }

  private:
    uint32_t tag_;
    uint32_t words_[4] = {};
};

extern SlgControl* g_pSlgControl;

// The match as the control flags see it; without a network process the battle is offline.
struct SlgMatchHooks {
    int (*isConnected)();
    int (*memberState)(int32_t member);  // 8 = playing
    int32_t (*ownMemberId)();
    void (*sendToOthers)(int set, uint32_t bits);
};
void SlgControlSetMatchHooks(const SlgMatchHooks* hooks);

int32_t SlgControlSendFlags(uint32_t bits);
void SlgControlSendClear(uint32_t bits);
int SlgControlConsumeAll(uint32_t bits);
int SlgControlAllHave(uint32_t bits);
int SlgControlOthersHave(uint32_t bits);
void SlgControlClearAll(uint32_t bits);
// Whether this handheld decides for the match (always offline).
int SlgIsLeader();
