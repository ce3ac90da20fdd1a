// moviemaker OUT.PMF [FRAMES] [--atrac3plus]: writes the sample PSMF movie (FRAMES pictures,
// 60 by default; its sound tones as LPCM, or silence as ATRAC3plus).
// moviemaker play --disc DIR [host options] [MOVIE]: plays a movie through the kit's movie
// playback, headless, showing each frame on the display, so that --shots writes PNG
// screenshots and --wav the sound; MOVIE is a device path, the sample disc's opening movie
// "disc0:/PSP_GAME/USRDIR/append/tarn/MV00.PMF" by default.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/display/Display.h"
#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/KitMovie.h"
#include "platform/mem/GuestMemory.h"
#include "platform/umd/Umd.h"
#include "tools/moviemaker/MovieMaker.h"

namespace {

constexpr uint32_t kFrameBuffer = guest::kVramBase;
constexpr uint32_t kWork = 0x08900000;

// Entry function of the module that main hands to host::programMain. It blocks until playback
// stops: the loop below takes frames from the kit, copies them to video memory and waits a
// vertical blank each time round.
int playMovie(SceSize args, void* argp) {
    // No owning locals: the thread ends inside sceKernelExitGame.
    const char* path = "disc0:/PSP_GAME/USRDIR/append/tarn/MV00.PMF";
    // The argument block counts as a path when it is not empty and its first byte is not zero;
    // otherwise the default movie stays. The path is not copied here, so argp must stay valid
    // until the final printf.
    if (args > 0 && static_cast<const char*>(argp)[0] != '\0')
        path = static_cast<const char*>(argp);
    sceUmdActivate(PSP_UMD_MODE_POWERON, "disc0:");
    sceUmdWaitDriveStat(PSP_UMD_READY);
    auto* vram = guest::toHost<uint32_t>(kFrameBuffer);
    // The buffer is 512 pixels a line, 272 lines, 4 bytes a pixel: 557056 bytes. Clearing it
    // before it is set as the frame buffer keeps old memory contents off the screen until the
    // first picture arrives.
    std::memset(vram, 0, 512 * 272 * 4);
    sceDisplaySetMode(0, 480, 272);
    sceDisplaySetFrameBuf(vram, 512, PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_SETBUF_NEXTFRAME);

    MvkInitRecord init{};
    init.frameInterval = 1;
    init.mode = 1;
    MvkCreateRecord rec{};
    rec.mode = 1;
    rec.maxBitRate = 2000000;
    rec.width = 480;
    rec.height = 272;
    rec.frameBuffers = 2;
    rec.sound = 1;
    rec.work = guest::GuestPtr<void>::fromAddress(kWork);
    // The size is asked for after the fields above are set, because the record itself is what the
    // calculation is given.
    rec.workSize = mvk_CalcWorkSize(&rec);
    MVK h = nullptr;
    // The three calls depend on each other in this order, and the short circuit stops at the first
    // that fails, so mvk_StartFname never gets a null handle.
    if (mvk_Init(&init) != MVK_OK || (h = mvk_Create(&rec)) == nullptr ||
        mvk_StartFname(h, path) != MVK_OK) {
        std::fprintf(stderr, "moviemaker: the movie kit did not start\n");
        sceKernelExitGame();
        return 1;
    }
    // Starting from MVK_STAT_PREP makes the loop run at least once. Any status other than
    // preparing or playing ends it, and only MVK_STAT_PLAYEND counts as success in the result.
    int32_t status = MVK_STAT_PREP;
    while (status == MVK_STAT_PREP || status == MVK_STAT_PLAYING) {
        MvkFrame frame;
        if (mvk_GetFrame(h, &frame)) {
            // Rows are copied one at a time because the two pitches may differ: a 480 pixel row
            // copies 1920 bytes, while the next screen row starts 2048 bytes on.
            for (int y = 0; y < frame.height; ++y)
                std::memcpy(vram + y * 512, frame.pixels + y * frame.pitch,
                            size_t(frame.width) * 4);
            // The frame goes back to the kit after its last row is copied, since frame.pixels is
            // read until then.
            mvk_ReleaseFrame(h, &frame);
        }
        status = mvk_GetStat(h);
        sceDisplayWaitVblankStart();
    }
    // The frame count needs the live handle, so it is read before mvk_Destroy.
    std::printf("moviemaker: %s: %d frames, status %d\n", path, mvk_GetFrameCount(h), status);
    mvk_Destroy(h);
    mvk_Finish();
    sceKernelExitGame();
    return status == MVK_STAT_PLAYEND ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0) {
        // Dropping one argument puts "play" in the place of the program name, so the host sees its
        // own options from index 1.
        const host::ModuleInfo module{"moviemaker", playMovie, 0x20, 0x10000, PSP_THREAD_ATTR_USER};
        return host::programMain(argc - 1, argv + 1, module);
    }
    moviemaker::MovieRecipe recipe;
    // A first argument that begins with '-' is taken for a misplaced option, so an output name
    // cannot start with a dash.
    bool usage = argc < 2 || argv[1][0] == '-';
    for (int i = 2; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--atrac3plus") == 0) {
            recipe.atrac3plus = true;
            recipe.channels = 2;
        } else if (i == 2 && argv[i][0] != '-') {
            // The count is accepted right after the output name and nowhere else. Text with no
            // leading number gives 0 from atoi and fails the range check.
            recipe.frames = std::atoi(argv[i]);
            if (recipe.frames < 1 || recipe.frames > 3000) {
                std::fprintf(stderr, "moviemaker: FRAMES must be 1..3000\n");
                return 64;
            }
        } else {
            usage = true;
        }
    }
    if (usage) {
        std::fprintf(stderr,
                     "usage: moviemaker OUT.PMF [FRAMES] [--atrac3plus]\n"
                     "       moviemaker play --disc DIR [host options] [MOVIE]\n");
        return 64;
    }
    std::string error;
    const kitbuild::Bytes movie = moviemaker::makeMovie(recipe, &error);
    if (movie.empty()) {
        std::fprintf(stderr, "moviemaker: %s\n", error.c_str());
        return 1;
    }
    // The output is opened after the movie exists, so a failed encoding leaves an earlier file of
    // that name untouched.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    if (!out) {
        std::fprintf(stderr, "moviemaker: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("moviemaker: %s: %zu bytes, %d frames\n", argv[1], movie.size(), recipe.frames);
    return 0;
}
