/*
 * Runs the window back end without a screen or sound card: once built directly, to check
 * recording, state and key mapping, and once through the global choice, to check that linking it
 * registers it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/Backend.h"
#include "platform/backend_sdl/SdlBackend.h"
#include "platform/base/HostOptions.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const char* name) {
    const fs::path dir = fs::path(TEST_TMP_ROOT) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

namespace {

// The window back end on SDL's dummy drivers: no display needed.
TEST(SdlBackend, PresentsAndMapsKeysOnTheDummyDriver) {
    // Set before the back end is built, since SDL reads these variables when its constructor calls
    // SDL_Init().
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = scratch("sdl");
    host::HostOptions o;
    o.window = true;
    o.frameHashesFile = (dir / "hashes.txt").string();
    {
        host::SdlBackend b(o);
        uint32_t pixels[512 * 272] = {};
        b.presentFrame(1, host::FrameView{pixels, 480, 272, 512, 3});
        // Two silent frames, 8 bytes. With nothing queued, 0 >= 8 is false, so if the device
        // opened they still go to SDL.
        const int16_t samples[4] = {};
        b.queueAudio(samples, 2);
        EXPECT_TRUE(b.running());
        EXPECT_EQ(b.pollButtons(), 0u);
        b.flush();
    }
    EXPECT_EQ(readFile(dir / "hashes.txt").substr(0, 2), "1 ");
    // SDL's key codes for printable keys are their ASCII characters.
    EXPECT_EQ(host::padBitsOfKey('z'), host::kPadCross);
    EXPECT_EQ(host::padBitsOfKey('m'), 0u);
}

// Linking the SDL back end is what makes --window choose it.
TEST(SdlBackend, IsTheWindowBackEndOnceLinked) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::HostOptions o;
    o.window = true;
    host::setOptions(o);
    host::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<host::SdlBackend*>(&host::backend()), nullptr);
    // Leaves neither this back end nor the window option to a later test.
    host::setBackend(nullptr);
    host::setOptions(host::HostOptions{});
}

}  // namespace
