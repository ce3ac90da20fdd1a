// Goal models from untrusted bytes: the net builds from whatever mesh they hold, or refuses
// it, and pushing and stepping the net writes nothing outside the image.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/GoalNet.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/StadiumFixtures.h"

// Each input is built into a net, pushed and stepped for a few frames and reset, with the image
// lying between two patterned guard areas that are compared at the end. The seeds are three goal
// models with differing parameters, so mutation starts from valid images.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {stdfix::modelImage(stdfix::goalModel()),
            stdfix::modelImage(stdfix::goalModel({2, 0, 10})),
            stdfix::modelImage(stdfix::goalModel({0, 3, 0}))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        host::resetPlatform();
        ready = true;
    }
    if (size > 0x10000) {
        return 0;
    }
    constexpr uint32_t kWindow = guest::kUserBase + 0x100000;
    constexpr uint32_t kGuard = 0x10000;
    uint8_t* window = guest::toHost<uint8_t>(kWindow);
    // Covers a guard, the largest accepted image and a second guard. It is refilled for every
    // input because the last one left its image behind.
    std::memset(window, 0xA5, 2 * kGuard + 0x10000);
    uint8_t* image = window + kGuard;
    if (size != 0) {
        std::memcpy(image, data, size);
    }
    static GoalNet net;
    net.Build(image, static_cast<uint32_t>(size));
    float before[3];
    float after[3];
    const float balls[3][3] = {
        {-530.0f, 8.0f, 3.0f}, {531.0f, 20.0f, -30.0f}, {-540.0f, 2.0f, 36.0f}};
    const float vel[3] = {-4.0f, 1.0f, 2.0f};
    // Six frames use each ball twice and pass 0, 1, 2, 3, 4, 0 as the last argument.
    for (int frame = 0; frame < 6; ++frame) {
        net.Push(before, after, balls[frame % 3], vel, frame % 5);
        net.Step();
    }
    net.Reset();
    // The upper guard starts at image + size, not at the 0x10000 limit, so even a write one byte
    // past a short image shows.
    for (size_t i = 0; i < kGuard; ++i) {
        if (window[i] != 0xA5 || image[size + i] != 0xA5) {
            std::fprintf(stderr, "GoalNetFuzz: a write outside the image\n");
            std::abort();
        }
    }
    return 0;
}
