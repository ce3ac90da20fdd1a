// The standard program: the module as the console's loader would start it, on the host layer.
#include "platform/host/ProgramMain.h"
#include "standard/StandardAllocator.h"
#include "standard/app/AppSystem.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/player/StepTabScreen.h"
#include "standard/menu/system/SystemMenuControllers.h"

int main(int argc, char** argv) {
    StandardInstallAllocator();
    RegisterSystemMenuControllers();
    RegisterClubMenuControllers();
    RegisterStepTabScreens();
    const host::ModuleInfo module{kModuleName, &module_start, 32, 0x1000, PSP_THREAD_ATTR_USER};
    return host::programMain(argc, argv, module);
}
