#pragma once
// MOVE: the state in which the acting unit acts. It keeps at most one action request of the AI
// and the other states (occupy, drop out, end of action), sends it from its main loop, takes
// the unit back when the stored state restores it, and ends the unit's action.
#include <cstdint>

#include "tarn/slg/core/SlgSysState.h"

class SlgSysRequest;
class YqPadClient;

// What MOVE asks of the unit folder (installed by it): whether the acting unit exists and
// lives. Without it there is no acting unit and the action ends.
struct SlgMoveUnitHooks {
    int (*actingUnitLives)();
};
void SlgSetMoveUnitHooks(const SlgMoveUnitHooks* hooks);

class SysStateMove : public SlgSysStateSimple {
  public:
    static constexpr int32_t kRequestOccupy = 10;
    static constexpr int32_t kRequestDropOut = 13;
    static constexpr int32_t kRequestEndAction = 6;
    static constexpr uint32_t kPadStart = 0x1000;

    SysStateMove(Task* parent, KdMessageRecord* message);
    ~SysStateMove() override;
    void Phase1Begin() override;
    void Kill() override;
    void Resume() override;

    static SysStateMove* GetInstance();
    // The prepared message of the request, which the caller fills and the main loop sends;
    // null when another request runs or no MOVE state runs.
    static SlgSysRequest* RequestOccupy();
    static SlgSysRequest* RequestDropOut();
    static SlgSysRequest* RequestEndAction();

    // The player's pad bits of this frame: 1 when taken.
    int HandleInput(uint32_t pressed);
    void Run();

    int32_t GetRequestId() const { return requestId_; }
    int IsRequestStarted() const { return requestStarted_; }

  private:
    SlgSysRequest* request(int32_t id);
    void dropRequest();

    SlgSysRequest* request_ = nullptr;
    int32_t requestId_ = 0;
    int32_t requestStarted_ = 0;
    int32_t command_ = 0;
    int32_t ready_ = 0;
    YqPadClient* pad_ = nullptr;
};
