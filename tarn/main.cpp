// The tarn_psp program: the module as the console's loader would start it, on the host layer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/MediaLibs.h"
#include "tarn/TarnAllocator.h"
#include "tarn/TarnModules.h"
#include "tarn/framework/GameApplication.h"

namespace {

// The title's opening movie starts in frame 303, just past five seconds.
constexpr uint64_t kFramesBeforeTitleMovie = 300;

// Without a start argument the game boots to its title, whose opening movie starts about five
// seconds in: the decoders' libraries load meanwhile, beside the boot, rather than when the
// movie starts. The programs a start argument names play none, nor does a run stopped before
// the movie (loading them beside the boot slows it, and exit, by about a third).
void loadTitleMovieLibraries(const std::vector<std::string>& startArgs) {
    const std::optional<uint64_t>& frames = host::options().frames;
    if (frames && *frames <= kFramesBeforeTitleMovie)
        return;
    if (startArgs.empty() || startArgs.front().empty())
        kit::preloadMediaLibs();
}

}  // namespace

int main(int argc, char** argv) {
    TarnInstallAllocator();
    TarnInstallModules();
    host::ModuleInfo module{"tarn_psp", &TarnModuleStart, 32, 0x1000, PSP_THREAD_ATTR_USER};
    module.preStart = &loadTitleMovieLibraries;
    host::endProgram(host::programMain(argc, argv, module));
}
