// The tarn_psp program: the module as the console's loader would start it, on the host layer.
#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "tarn/TarnAllocator.h"
#include "tarn/TarnModules.h"
#include "tarn/framework/GameApplication.h"

int main(int argc, char** argv) {
    TarnInstallAllocator();
    TarnInstallModules();
    const host::ModuleInfo module{"tarn_psp", &TarnModuleStart, 32, 0x1000, PSP_THREAD_ATTR_USER};
    return host::programMain(argc, argv, module);
}
