/*
 * Carries out the system commands of the scripts: event boots, flag bits, text packs, message
 * windows, waits and debug output. Quick commands finish in one call. Those that wait return
 * without finishing and are called again, with step_ or elapsed_ keeping their place between
 * calls. Window commands talk to the window manager through messages and learn from its last value
 * when a window is done. Formatted text sits in a buffer of the instruction, which has to outlive
 * the call that shows it.
 */
#include "tarn/script/server/BmScriptSystemInstruction.h"

#include <cstdio>
#include <new>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/BmLoading.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/script/server/BmScriptServer.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/script/text/MtpaServer.h"
#include "tarn/script/vm/ScriptProcess.h"
#include "tarn/script/vm/ScriptSystem.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"

namespace {

constexpr int32_t kMsgOpen = 14;
constexpr int32_t kMsgClose = 24;
constexpr int32_t kMsgText = 115;
constexpr int32_t kMsgSubtitle = 116;
constexpr int32_t kKindTelop = 2;
constexpr int32_t kKindCaption = 3;
constexpr int32_t kKindSystem = 4;
constexpr int32_t kKindHelp = 6;
// As long as the window manager's last value is this one, telop and cmdTextSystem keep the script
// waiting.
constexpr int32_t kWindowBusy = 2;
// Two button bits; either one is enough to end a wait.
constexpr uint32_t kDecideOrCancel = 0x30;
constexpr int32_t kSubtitleOption = 8;

BmPad* gamePad() {
    return g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
}

uint32_t repeatButtons() {
    BmPad* pad = gamePad();
    return pad ? pad->GetRepeat() : 0;
}

// Keeps the fraction, unlike BmScriptMsToFrames: 20 ms is 1.2 frames here and 1 there.
float msToFrames(int32_t ms) {
    return float(ms) * 60.0f / 1000.0f;
}

}  // namespace

BmScriptSystemInstruction::BmScriptSystemInstruction() : server_(BmScriptServer::GetInstance()) {}

BmScriptSystemInstruction::~BmScriptSystemInstruction() {
    freeText();
}

// Puts the object back to its starting state for another command. The server is fetched again
// because a new one may have replaced it; the handlers that use it cope with null.
void BmScriptSystemInstruction::InitData() {
    step_ = 0;
    counter_ = 0;
    elapsed_ = 0.0f;
    freeText();
    server_ = BmScriptServer::GetInstance();
    if (!server_)
        YqPrintf("[%s]!failed! not created\n", "InitData");
}

int BmScriptSystemInstruction::StringFormat(char* out, int size, const char* text,
                                            const ScriptValue* values, int32_t count) {
    return BmTalkSystem::StringFormat(out, size, text, values, count);
}

// A string argument is used as it stands, and an integer is taken as a text id and looked up. A
// missing argument, an unknown id or another kind gives an empty string.
const char* BmScriptSystemInstruction::textArg(int i) const {
    if (i >= ArgCount())
        return "";
    const ScriptValue& v = Arg(i);
    if (v.Kind() == ScriptValue::kString)
        return v.GetText();
    if (v.Kind() == ScriptValue::kInt) {
        const char* text = MtpaServer::GetText(uint32_t(v.GetInt()));
        return text ? text : "";
    }
    return "";
}

// Fills the text with the arguments from index first on; with first = 2 and four arguments, two
// values go in. Without such arguments, or without memory for the buffer, the unformatted text is
// returned. The buffer is reused by the next call and is valid until freeText.
const char* BmScriptSystemInstruction::formattedText(int first) {
    const char* text = textArg(0);
    if (ArgCount() <= first)
        return text;
    if (!text_)
        text_ = new (std::nothrow) char[kTextBytes];
    if (!text_)
        return text;
    StringFormat(text_, kTextBytes, text, &args_[first], ArgCount() - first);
    return text_;
}

void BmScriptSystemInstruction::freeText() {
    delete[] text_;
    text_ = nullptr;
}

// An instruction without a process counts as not suspended.
bool BmScriptSystemInstruction::suspended() const {
    const ScriptProcess* p = Process();
    return p && p->Has(ScriptProcess::kSuspended);
}

IfManager* BmScriptSystemInstruction::windowManager() const {
    return IfGetRequestManager();
}

// Passes the text pointer on without copying it, which is why callers with formatted text free the
// buffer in a later step. Returns 0 without a manager.
int BmScriptSystemInstruction::sendWindow(int32_t id, int32_t kind, const char* text, int32_t word,
                                          float time) {
    IfManager* manager = windowManager();
    if (!manager)
        return 0;
    IfMessage m(id);
    m.arg = kind;
    m.At(48).p = text;
    m.At(56).f = time;
    m.At(60).i = word;
    return manager->OnMessage(nullptr, &m);
}

// ---- boot parameters and events ----

void BmScriptSystemInstruction::cmdGetBootTiming() {
    // The count is tested first because GetCurrentBootParam reports an error on an empty queue;
    // here that case simply gives 0.
    const BootParam* p =
        server_ && server_->GetQueueCount() > 0 ? server_->GetCurrentBootParam() : nullptr;
    FinishInt(p ? p->timing : 0);
}

void BmScriptSystemInstruction::cmdGetBootParam() {
    const BootParam* p = server_ ? server_->GetCurrentBootParam() : nullptr;
    if (p)
        SetResult(p->GetParam(ArgInt(0)));
    else
        SetResultInt(0);
    Finish();
}

void BmScriptSystemInstruction::cmdBootEvent() {
    if (server_) {
        server_->BootEvent(textArg(0), ArgInt(1, 0));
        // Script arguments 2 to 9 become parameters 0 to 7 of the current queue entry, and further
        // ones are ignored. The event script starts in a later frame, so it finds them there
        // through cmdGetBootParam.
        for (int i = 2; i < ArgCount() && i < 2 + BootParam::kParams; ++i)
            server_->SetCurrentBootParam(i - 2, Arg(i));
    }
    FinishInt(1);
}

void BmScriptSystemInstruction::cmdIsOnEvent() {
    FinishInt(server_ ? server_->IsOnEvent() : 0);
}

void BmScriptSystemInstruction::cmdSetEnableSkip() {
    if (server_)
        server_->SetBits(BmScriptServer::kSkipEnabled);
    FinishInt(1);
}

void BmScriptSystemInstruction::cmdSetBit() {
    if (server_)
        server_->SetBit(ArgInt(0), ArgInt(1, 1));
    FinishInt(1);
}

void BmScriptSystemInstruction::cmdResetBit() {
    if (server_)
        server_->ResetBit(ArgInt(0));
    FinishInt(1);
}

void BmScriptSystemInstruction::cmdCheckBit() {
    FinishInt(server_ ? server_->CheckBit(ArgInt(0)) : 0);
}

// ---- text packs ----

void BmScriptSystemInstruction::cmdLoadMtpa() {
    MtpaServer* mtpa = MtpaServer::GetInstance();
    if (!mtpa) {
        FinishInt(0);
        return;
    }
    // Step 0 makes the request once, and step 1 checks it on each call until the type is enabled.
    // The fall-through lets a pack that is already there finish without a wait.
    switch (step_) {
        case 0:
            mtpa->EnableType(ArgInt(0), ArgInt(1));
            step_ = 1;
            [[fallthrough]];
        case 1:
            if (!mtpa->IsTypeEnabled(ArgInt(0)))
                return;
            step_ = 2;
            FinishInt(1);
            return;
        case 2:
            FinishInt(1);
            return;
        default:
            FinishInt(0);
            return;
    }
}

void BmScriptSystemInstruction::cmdDeleteMtpa() {
    MtpaServer* mtpa = MtpaServer::GetInstance();
    if (mtpa)
        mtpa->DisableType(ArgInt(0));
    FinishInt(mtpa ? 1 : 0);
}

// ---- windows ----

void BmScriptSystemInstruction::telop(int32_t kind, int32_t showId, bool anyStep) {
    if (!windowManager()) {
        FinishInt(0);
        return;
    }
    const bool subtitle = kind == kKindCaption;
    // A suspended script does not wait for its window: the window is closed and the command ends
    // with -1. Telops send the close only after step 0 has opened something, captions in any step.
    if (suspended()) {
        if (anyStep || step_ > 0)
            sendWindow(kMsgClose, kind, nullptr, 0);
        FinishInt(-1);
        return;
    }
    const char* text = textArg(0);
    // For captions the integer 0 means no text at all, so it is sent as null and not looked up as
    // a text id.
    if (subtitle && ArgCount() > 0 && Arg(0).Kind() == ScriptValue::kInt && Arg(0).GetInt() == 0)
        text = nullptr;
    switch (step_) {
        case 0:
            sendWindow(kMsgOpen, kind, nullptr, 1);
            sendWindow(showId, kind, text, 1);
            // Goes straight to the waiting step, but returns first: the busy value is read on the
            // next call, after the messages have gone out.
            step_ = 2;
            return;
        case 1:
            sendWindow(showId, kind, text, 1);
            step_ = 2;
            return;
        case 2:
            if (windowManager()->GetLastValue() == kWindowBusy)
                return;
            step_ = 3;
            FinishInt(1);
            return;
        case 3:
            FinishInt(1);
            return;
        default:
            FinishInt(0);
            return;
    }
}

void BmScriptSystemInstruction::cmdTextTelop() {
    telop(kKindTelop, kMsgText, false);
}

void BmScriptSystemInstruction::cmdTextSubtitle() {
    // A nonzero option ends the command before telop runs, so no window is opened and the script
    // goes on as if the caption had been shown.
    if (BmGameOptionsGetWord(kSubtitleOption)) {
        FinishInt(1);
        return;
    }
    telop(kKindCaption, kMsgSubtitle, true);
}

// Step 1 shows the window, step 2 waits until the manager is no longer busy, and the manager's
// last value becomes the script's result.
void BmScriptSystemInstruction::cmdTextSystem() {
    IfManager* manager = windowManager();
    if (!manager) {
        FinishInt(0);
        return;
    }
    if (suspended()) {
        // The window is shown in step 1, which moves on to 2, so in a lower step there is nothing
        // to close.
        if (step_ > 1)
            sendWindow(kMsgClose, kKindSystem, nullptr, 0);
        freeText();
        FinishInt(-1);
        return;
    }
    switch (step_) {
        case 0:
            step_ = 1;
            return;
        case 1: {
            uint32_t mode = uint32_t(ArgInt(1, 0));
            const int32_t ms = ArgInt(2, 0);
            float frames = 0.0f;
            // A positive time sets bit 0x10 of the mode and is passed in frames: 1500 ms gives 90.
            // With 0 or less the script's mode is left as it is and the time is 0.
            if (ms > 0) {
                mode |= 0x10u;
                frames = msToFrames(ms);
            }
            // Arguments 1 to 7 are window settings, so the values for the text start at 8.
            const char* text = formattedText(8);
            // The casts cut the arguments to 16 bits: -1 arrives as 65535 where uint16_t is used,
            // but stays -1 for argument 4.
            IfShowMessageWindow(text, mode, ArgInt(3, 0), int16_t(ArgInt(4, 0)),
                                int32_t(uint16_t(ArgInt(5, 0))), 0,
                                ArgCount() > 6 ? int32_t(uint16_t(ArgInt(6))) : 0,
                                ArgCount() > 7 ? int32_t(uint16_t(ArgInt(7))) : 0, frames);
            step_ = 2;
            return;
        }
        case 2:
        case 3:
            if (step_ == 2 && manager->GetLastValue() == kWindowBusy)
                return;
            step_ = 3;
            freeText();
            FinishInt(manager->GetLastValue());
            return;
        default:
            freeText();
            FinishInt(0);
            return;
    }
}

void BmScriptSystemInstruction::cmdTextHelp() {
    if (!windowManager()) {
        FinishInt(0);
        return;
    }
    switch (step_) {
        // Does not wait for the window to close. The text is sent in the first call and its buffer
        // freed in the second, which also finishes the command.
        case 0:
            sendWindow(kMsgOpen, kKindHelp, nullptr, 1);
            step_ = 1;
            [[fallthrough]];
        case 1: {
            const char* text = formattedText(2);
            sendWindow(kMsgText, kKindHelp, text, 16, msToFrames(ArgInt(1, 0)));
            step_ = 2;
            return;
        }
        case 2:
            freeText();
            FinishInt(1);
            return;
        default:
            freeText();
            FinishInt(0);
            return;
    }
}

// ---- values, waits, the game ----

void BmScriptSystemInstruction::cmdGetType() {
    FinishInt(ArgCount() > 0 ? Arg(0).Kind() : ScriptValue::kInt);
}

// A negative time can be cut short by a button: -500 waits up to 500 ms. The comparison includes
// equality, so even 0 waits for one call. If frames took 33 ms, a wait of 100 would add up 33, 66,
// 99 and 132 and finish on the fifth call.
void BmScriptSystemInstruction::cmdWaitScript() {
    int32_t t = ArgInt(0);
    if (t < 0) {
        if (repeatButtons() & kDecideOrCancel) {
            FinishInt(1);
            return;
        }
        t = -t;
    }
    if (elapsed_ <= float(t)) {
        elapsed_ += BmTalkFrameStepMs();
        return;
    }
    FinishInt(1);
}

void BmScriptSystemInstruction::cmdWaitScriptOnButton() {
    // One matching button is enough. A mask of 0 matches nothing and keeps the script waiting.
    if (repeatButtons() & uint32_t(ArgInt(0)))
        FinishInt(1);
}

void BmScriptSystemInstruction::cmdGetFrameMilliSec() {
    SetResultFloat(BmTalkFrameStepMs());
    Finish();
}

void BmScriptSystemInstruction::cmdGetSequence() {
    // Before the game info exists the script gets 0.
    FinishInt(BmGameInfoIsCreated() ? BmGameInfoGetWord(kBmGameInfoSequenceId) : 0);
}

void BmScriptSystemInstruction::cmdSetNextSequence() {
    if (BmGameInfoIsCreated()) {
        BmGameInfoSetWord(kBmGameInfoNextSequenceId, ArgInt(0));
        BmGameInfoSetWord(kBmGameInfoNextSequenceArg, ArgInt(1));
    }
    FinishInt(1);
}

void BmScriptSystemInstruction::cmdSetLoading() {
    if (ArgInt(0))
        BmLoadingStart();
    else
        BmLoadingEnd();
    FinishInt(1);
}

void BmScriptSystemInstruction::cmdCheckGameClear() {
    FinishInt(BmGameInfoIsCreated() ? BmGameInfoGetWord(kBmSaveClear) : 0);
}

void BmScriptSystemInstruction::cmdCheckButtonBehavior() {
    FinishInt(YqPadGetSwap());
}

// ---- debug ----

void BmScriptSystemInstruction::cmdDebugPrint() {
    char out[kTextBytes];
    // The address of argument 1 is taken only if there is one; otherwise null goes in with a count
    // of 0.
    StringFormat(out, kTextBytes, textArg(0), ArgCount() > 1 ? &args_[1] : nullptr,
                 ArgCount() > 1 ? ArgCount() - 1 : 0);
    YqPrintf("%s", out);
    FinishInt(1);
}

// Takes seven calls: the first prints nothing, the next five print one line each as step_ goes
// from 1 to 6, and the last finishes.
void BmScriptSystemInstruction::cmdDebugPrintPerformance() {
    if (step_ == 0) {
        step_ = 1;
        return;
    }
    if (step_ >= 1 && step_ <= 5) {
        const SvFrameStatistics& s = SvGetFrameStatistics();
        YqPrintf("\n[%s], cpu=%7.3f, gpu=%7.3f ; ", "SysDebugPrintPerformance",
                 double(s.cpuTime) * 0.001, double(s.geTime) * 0.001);
        ++step_;
        return;
    }
    if (step_ != 6)
        YqPrintf("[%s]!failed! switch is error\n", "SysDebugPrintPerformance");
    FinishInt(1);
}

// Spread over three calls: a suspended process is resumed first, the dialog is raised on the next
// call, and the command finishes on the one after.
void BmScriptSystemInstruction::cmdDebugPause() {
    switch (step_) {
        case 0:
            if (suspended())
                if (ScriptSystem* system = GetScriptSystem())
                    system->ResumeProcess(Process());
            step_ = 1;
            return;
        case 1:
            ErrorDialogPrintf(8106, "Script error.");
            step_ = 2;
            return;
        case 2:
            FinishInt(1);
            return;
        default:
            YqPrintf("[%s]!failed! switch is error\n", "SysDebugPause");
            FinishInt(1);
            return;
    }
}
