/*
 * Runs the debug system as a task and connects it to the error reporting. The constructor
 * publishes the instance and installs two free functions as callbacks, which forward to that
 * instance or answer 0 without one. The destructor takes the callbacks down again.
 */
#include "tarn/vok/DebugSystem.h"

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/vok/BmParamEditor.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

DebugSystem* g_instance = nullptr;

int frameHeldByInstance() {
    return g_instance ? g_instance->IsFrameHeld() : 0;
}

int reportThroughInstance(int32_t code, const char* message, uint32_t pc) {
    return g_instance ? g_instance->ErrorDialog(code, message, pc) : 0;
}

KdProcessEntry g_entry("DebugSystem", &DebugSystemCreate);

}  // namespace

DebugSystem::DebugSystem(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("SDBG"));
    g_instance = this;
    ErrorDialogSetSink(&reportThroughInstance);
    ErrorDialogSetFrameHoldQuery(&frameHeldByInstance);
    reportId_ = 0;
    new BmParamEditor(this);
    ClearFlags(kSkipPhase1 | kSkipDraw | kSkipDerivedA);
    SetStatus(GetStatus() | kStatusReady);
}

DebugSystem::~DebugSystem() {
    // If a newer instance has replaced this one, the callbacks now serve that one and must stay
    // installed.
    if (g_instance == this) {
        g_instance = nullptr;
        ErrorDialogSetSink(nullptr);
        ErrorDialogSetFrameHoldQuery(nullptr);
    }
}

DebugSystem* DebugSystem::GetInstance() {
    return g_instance;
}

int DebugSystem::ErrorDialog(int32_t code, const char* message, uint32_t pc) {
    // The id is taken before the increment, so the first report prints ID 0 and reportId_ then
    // holds 1.
    const int32_t id = reportId_++;
    YqPrintError("**** ErrorDialog: ID=%d, CODE=%d, PC=%x, %s ****\n", static_cast<int>(id),
                 static_cast<int>(code), static_cast<unsigned>(pc), message ? message : "");
    return 1;
}

Task* DebugSystemCreate(Task* parent, const char*, int32_t first, int32_t second) {
    return new DebugSystem(parent, first, second);
}

void DebugSystemLink() {
    (void)&g_entry;
}
