#include "tarn/yq/YqSystem.h"

#include "tarn/sv/SvSystem.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTimer.h"

YqFsServer* g_pYqFsServer = nullptr;
YqPadServer* g_pYqPadServer = nullptr;
YqMouseServer* g_pYqMouseServer = nullptr;
YqKeyboardServer* g_pYqKeyboardServer = nullptr;
YqVibrateServer* g_pYqVibrateServer = nullptr;

int YqSystemInit(const uint32_t* configuration, uint32_t argument) {
    // The graphics start-up clears the print function, so it runs before the log hands it one.
    SvSystemStart(configuration, argument);
    SvSetErrorTrap(YqErrorTrap);
    YqLogInit();
    YqHeapSystemInit();
    g_pYqFsServer = nullptr;
    g_pYqPadServer = nullptr;
    g_pYqMouseServer = nullptr;
    g_pYqKeyboardServer = nullptr;
    g_pYqVibrateServer = nullptr;
    YqTimerStart(1);
    YqTimerStart(0);
    return 1;
}

void YqSystemTerm() {
    g_pYqVibrateServer = nullptr;
    YqHeapSystemTerm();
    YqLogTerm();
    SvSystemStop();
}
