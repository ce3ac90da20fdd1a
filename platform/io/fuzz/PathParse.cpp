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
    std::vector<std::vector<uint8_t>> seeds;
    for (const char* s : {"disc0:/PSP_GAME/USRDIR/a.bin", "ms0:PSP/GAME", "ms0:/a/../b",
                          "host0:\\x\\.\\y", "/etc/passwd"})
        seeds.emplace_back(s, s + std::string(s).size());
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::iopath::ParsedPath p;
    if (host::iopath::parse(text.c_str(), p) != 0)
        return 0;
    if (p.device.empty() || p.device.back() != ':')
        std::abort();
    for (const std::string& name : p.parts) {
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of("/\\:") != std::string::npos ||
            name.size() > host::iopath::kMaxNameLength)
            std::abort();
    }
    return 0;
}
