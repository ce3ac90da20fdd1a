#include "platform/host/PlatformReset.h"

#include "platform/audio/AudioMixer.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/font/Font.h"
#include "platform/ge/Ge.h"
#include "platform/host/ProgramMain.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/module/Module.h"
#include "platform/net/Net.h"
#include "platform/sdk/CRand.h"
#include "platform/umd/Umd.h"
#include "platform/utility/SystemParam.h"
#include "platform/utility/UtilityCommon.h"

namespace host {

void resetPlatform() {
    // The network first: its group, sockets and threads go before the kernel they serve.
    resetNet();
    guest::clearArena();
    resetMemoryBlocks();
    resetKernel();
    // Devices after the kernel: their pending requests and timers went with it.
    resetIo();
    resetUmd();
    resetCtrl();
    resetSystemParams();
    resetModules();
    resetUtilities();
    resetFonts();
    resetGe();
    resetAudio();
    sdk::resetCRand();
    runPlatformResets();
}

}  // namespace host
