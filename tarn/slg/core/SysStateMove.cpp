#include "tarn/slg/core/SysStateMove.h"

#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"

namespace {

SysStateMove* g_instance = nullptr;
SlgMoveUnitHooks g_units = {};

constexpr int32_t kCommandEnd = 1;
constexpr int32_t kCommandRequest = 14;

enum Step : int32_t { kPrepare = 0, kMainLoop = 1, kEnd = 90, kIdle = 91 };

const KdActionRow kMoveActions[] = {
    {nullptr, 0, KD_ACTION_HANDLER(SysStateMove, Run)},
    {nullptr, -1, nullptr},
};

bool unitLives() {
    return g_units.actingUnitLives && g_units.actingUnitLives();
}

}  // namespace

void SlgSetMoveUnitHooks(const SlgMoveUnitHooks* hooks) {
    g_units = hooks ? *hooks : SlgMoveUnitHooks{};
}

SysStateMove::SysStateMove(Task* parent, KdMessageRecord*)
    : SlgSysStateSimple(parent, kSlgStateMove) {
    SetTag(YqMakeTag("SSMV"));
    g_instance = this;
    SetActionTable(kMoveActions);
    ChangeAction(0);
    ClearFlags(kSkipPhase1 | kSkipPhase4);
    LogStart("MOVE");
}

SysStateMove::~SysStateMove() {
    dropRequest();
    delete pad_;
    if (g_instance == this)
        g_instance = nullptr;
}

SysStateMove* SysStateMove::GetInstance() {
    return g_instance;
}

void SysStateMove::Kill() {
    if (GetFlags() & kKilled)
        return;
    dropRequest();
    if (g_instance == this)
        g_instance = nullptr;
    SlgSysStateSimple::Kill();
}

void SysStateMove::dropRequest() {
    delete request_;
    request_ = nullptr;
}

SlgSysRequest* SysStateMove::request(int32_t id) {
    if (requestStarted_) {
        YqPrintWarning("[SysStateMove] Deny action request:%d", static_cast<int>(id));
        return nullptr;
    }
    SlgSysRequest* message = nullptr;
    if (id == kRequestOccupy) {
        auto* occupy = new SlgSysStoreStateOccupy();
        occupy->SetInt(0, 0);
        occupy->SetInt(1, -1);
        occupy->SetInt(2, 0);
        occupy->SetInt(3, 0);
        message = occupy;
    } else if (id == kRequestDropOut) {
        message = new SlgSysStoreStateDropOut();
    } else {
        message = new SlgSysChangeStateEndUnitAction();
    }
    YqPrintWarning("[SysStateMove] Accept action request:%d", static_cast<int>(id));
    dropRequest();
    request_ = message;
    requestId_ = id;
    return message;
}

// The requests of the AI and the other states need a running MOVE: without one they answer
// none.
SlgSysRequest* SysStateMove::RequestOccupy() {
    return g_instance ? g_instance->request(kRequestOccupy) : nullptr;
}

SlgSysRequest* SysStateMove::RequestDropOut() {
    return g_instance ? g_instance->request(kRequestDropOut) : nullptr;
}

SlgSysRequest* SysStateMove::RequestEndAction() {
    return g_instance ? g_instance->request(kRequestEndAction) : nullptr;
}

void SysStateMove::Resume() {
    if (requestStarted_) {
        YqPrintWarning("[SysStateMove] End action request:%d", static_cast<int>(requestId_));
        requestId_ = 0;
        dropRequest();
        requestStarted_ = 0;
    }
    SlgSysStateSimple::Resume();
}

void SysStateMove::Phase1Begin() {
    ProcessMessages();
    if (SlgIsEventScriptActive())
        return;
    HandleInput(SlgPollPad(pad_));
    Update();
}

int SysStateMove::HandleInput(uint32_t pressed) {
    if (Step() != kMainLoop || !ready_ || !unitLives() || command_)
        return 0;
    if (requestId_ != 0)
        return 1;
    if (pressed & kPadStart) {
        command_ = kCommandEnd;
        return 1;
    }
    return 0;
}

void SysStateMove::Run() {
    int32_t& step = Step();
    switch (step) {
        case kPrepare:
            if (!unitLives()) {
                step = kEnd;
                break;
            }
            ready_ = 1;
            step = kMainLoop;
            break;
        case kMainLoop:
            if (!unitLives() || command_ == kCommandEnd) {
                step = kEnd;
                break;
            }
            if (requestId_ != 0 && !requestStarted_)
                command_ = kCommandRequest;
            if (command_ == kCommandRequest) {
                command_ = 0;
                // The end of the action leaves the loop; the root sends that very message.
                if (requestId_ == kRequestEndAction) {
                    step = kEnd;
                    break;
                }
                YqPrintWarning("[SysStateMove] Start action request:%d",
                               static_cast<int>(requestId_));
                requestStarted_ = 1;
                SlgSysRequest* message = request_;
                request_ = nullptr;
                message->Send();
                delete message;
            }
            break;
        case kEnd:
            if (request_ && requestId_ == kRequestEndAction) {
                request_->Send();
                dropRequest();
            } else {
                SlgSysChangeStateEndUnitAction end;
                end.SetInt(0, 0);
                end.Send();
            }
            MarkFinished();
            EndAction();
            step = kIdle;
            break;
        default:
            break;
    }
}
