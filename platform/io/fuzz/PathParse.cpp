// Console paths from untrusted text: a parsed path never holds a name that could step out of
// its device or split into further names.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/io/Io.h"
#include "platform/io/IoPath.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::string> paths = {"disc0:/PSP_GAME/USRDIR/a.bin",
                                      "ms0:PSP/GAME",
                                      "ms0:/a/../b",
                                      "host0:\\x\\.\\y",
                                      "/etc/passwd",
                                      "fatms0:",
                                      "umd0:/././/x",
                                      "ms0:/a:b",
                                      "x/y:z",
                                      "../up.bin",
                                      "sub/../../../x"};
    // Names and paths at and just past their limits.
    for (size_t n : {host::iopath::kMaxNameLength, host::iopath::kMaxNameLength + 1})
        paths.push_back("ms0:/" + std::string(n, 'n') + "/f");
    for (size_t n : {host::iopath::kMaxPathLength, host::iopath::kMaxPathLength + 1}) {
        std::string p = "ms0:";
        while (p.size() < n)
            p += "/d";
        p.resize(n, 'e');
        paths.push_back(p);
    }
    std::vector<std::vector<uint8_t>> seeds;
    for (const std::string& p : paths)
        seeds.emplace_back(p.begin(), p.end());
    return seeds;
}

namespace {

void checkNames(const host::iopath::ParsedPath& p) {
    if (p.device.empty() || p.device.back() != ':')
        std::abort();
    for (const host::HostString& name : p.parts) {
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of("/\\:") != std::string::npos ||
            name.size() > host::iopath::kMaxNameLength)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::iopath::ParsedPath p;
    if (host::iopath::parse(text.c_str(), p) == 0)
        checkNames(p);
    // The same text as a path without a device below a current folder: ".." steps stay
    // inside the device, so the result keeps to names and never climbs above the root.
    host::iopath::ParsedPath folder;
    folder.device = "ms0:";
    folder.parts = {"PSP", "SAVEDATA"};
    host::iopath::ParsedPath q;
    if (host::iopath::parseFrom(folder, text.c_str(), q) == 0) {
        checkNames(q);
        if (q.device != folder.device)
            std::abort();
    }
    return 0;
}
