// File-system names from untrusted text, against the program's own device assignments: a device
// name parses to at most its 16 characters, the path length covers every path built, a built
// path fits the caller's buffer, and no path built on an assigned device holds a ".." name.
// Input: device text, a NUL byte, the path, a NUL byte, the capacity byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

// Prints the case and aborts, which the fuzzer records as a crash together with its input.
[[noreturn]] void fail(const char* what, const std::string& device, const std::string& path) {
    std::fprintf(stderr, "FsPathFuzz: %s: '%s' '%s'\n", what, device.c_str(), path.c_str());
    std::abort();
}

// The server with the game's disc devices and a host device, over a heap of its own.
bool ready() {
    // Runs once and keeps its result for later inputs. The default heap has to be set before the
    // file server is created.
    static const bool done = [] {
        host::resetPlatform();
        YqLogInit();
        YqLogSetOutputLevel(0);
        const SceUID block =
            sceKernelAllocPartitionMemory(kPartitionUser, "fuzz", PSP_SMEM_Low, 0x100000, nullptr);
        // Static, because it stays the default heap after this function has returned.
        static YqHeap heap(sceKernelGetBlockHeadAddr(block), 0x100000, 16);
        YqSetDefaultHeap(&heap);
        // The first step that fails ends the chain, and the target then aborts instead of testing
        // without devices.
        return YqFsCreateServer() == 1 &&
               YqFsAssign("root+", 2, "/PSP_GAME/USRDIR/append/tarn", 0x80000002u) == 1 &&
               YqFsAssign("bgm+", 2, "/PSP_GAME/USRDIR/append/tarn", 2) == 1 &&
               YqFsAssign("host+", 9, "host0:/files\\", 1) == 1;
    }();
    return done;
}

// Looks for a name that is exactly two dots between separators: a/../b matches, a..b and ... do
// not.
bool hasDotDotName(const char* text) {
    const char* seg = text;
    for (const char* p = text;; ++p) {
        // The end of the text closes a name too, so a trailing .. is tested before the loop
        // returns.
        if (*p == 0 || *p == '/' || *p == '\\' || *p == ':') {
            if (p - seg == 2 && seg[0] == '.' && seg[1] == '.')
                return true;
            if (*p == 0)
                return false;
            seg = p + 1;
        }
    }
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    // Pairs of device text and path: mixed case, doubled and backward slashes, steps upward, an
    // unassigned device and a direct disc path.
    const char* const cases[][2] = {
        {"root+", "data/x.bin"}, {"ROOT+sub", "./a//b.bin"}, {"host+in\\side", "f"},
        {"bgm+", "bgm01.adx"},   {"root+", "../secret"},     {"nowhere+", "x"},
        {"disc0:/a", "b"},       {"host+..", "x"},
    };
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& c : cases) {
        std::vector<uint8_t> s(c[0], c[0] + std::strlen(c[0]));
        s.push_back(0);
        s.insert(s.end(), c[1], c[1] + std::strlen(c[1]));
        s.push_back(0);
        s.push_back(64);
        seeds.push_back(s);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ready())
        fail("the devices could not be assigned", "", "");
    if (size > 1024)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find('\0');
    // Without a NUL the whole text is the device name and the path stays empty.
    const std::string device = text.substr(0, cut);
    std::string path, rest;
    if (cut != std::string::npos) {
        rest = text.substr(cut + 1);
        const size_t cut2 = rest.find('\0');
        path = rest.substr(0, cut2);
        rest = cut2 == std::string::npos ? std::string() : rest.substr(cut2 + 1);
    }
    // A given byte yields 0 to 255, so a capacity of 0 is tried as well; 256 comes only from input
    // that has no such byte.
    const int32_t capacity = rest.empty() ? 256 : static_cast<uint8_t>(rest[0]);

    // Room for 16 characters and a terminator, then 8 guard bytes. Index 17 is the first guard,
    // and a change from 0x5A there shows an overrun.
    char name[kYqFsMaxDeviceName + 1 + 8];
    std::memset(name, 0x5A, sizeof name);
    const int n = YqFsParseDeviceName(device.c_str(), name);
    if (n > kYqFsMaxDeviceName || name[kYqFsMaxDeviceName + 1] != 0x5A)
        fail("device name longer than its buffer", device, path);

    // Eight guard bytes follow the capacity the builder is told about.
    std::vector<char> out(static_cast<size_t>(capacity) + 8, 0x5A);
    const int32_t need = YqFsPathLength(device.c_str(), path.c_str());
    const int ok = YqFsBuildPath(out.data(), capacity, device.c_str(), path.c_str());
    // Tested before ok, so a build that fails must also have kept within the capacity.
    if (out[static_cast<size_t>(capacity)] != 0x5A)
        fail("wrote past the capacity", device, path);
    if (!ok)
        return 0;
    const size_t length = std::strlen(out.data());
    // The terminator counts: 63 characters just fit a capacity of 64.
    if (static_cast<int32_t>(length) + 1 > capacity)
        fail("built path longer than the capacity", device, path);
    // The predicted length must include the terminator too. It may be larger than needed, but not
    // smaller.
    if (static_cast<int32_t>(length) + 1 > need)
        fail("path length below the built path", device, path);
    // Applies only to device text that resolves to an assigned device; other paths are not held to
    // this rule.
    if (YqFsFindDevice(device.c_str()) != nullptr && hasDotDotName(out.data()))
        fail("built path steps out of its device", device, path);
    return 0;
}
