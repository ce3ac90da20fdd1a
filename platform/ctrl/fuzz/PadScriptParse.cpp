// Pad scripts from untrusted text: parsing never fails silently and a parsed script answers
// every frame.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ctrl/PadScript.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

// Both seeds parse without error, and together they reach ranges, stick values, escapes, a quoted
// # and an empty text.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const std::string s = "30 CROSS\n32 -\n40-100 RIGHT+UP # x\n120 LX=0 LY=128\n";
    const std::string t = "10 TEXT \"A#b \\\"c\\\\\" # typed\n12 CROSS\n20 TEXT \"\"\n";
    return {std::vector<uint8_t>(s.begin(), s.end()), std::vector<uint8_t>(t.begin(), t.end())};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    host::PadScript script;
    std::string error;
    // A rejected script must name a line and keep nothing.
    if (!script.parse(text, error)) {
        if (error.rfind("line ", 0) != 0 || !script.empty())
            std::abort();
        return 0;
    }
    // The last frame, 2^41, lies beyond the latest event a script can hold, the release at 2^40 +
    // 1.
    for (uint64_t frame : {0ull, 1ull, 31ull, 1000ull, 1ull << 41}) {
        (void)script.at(frame);
        if (const auto* t = script.lastTextIn(0, frame); t != nullptr && t->frame > frame)
            std::abort();
    }
    return 0;
}
