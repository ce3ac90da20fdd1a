// The balloon text expansion over arbitrary texts and values: the output stays inside its
// buffer, is always terminated, and a text without "%" comes out unchanged (cut at the end).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/vm/ScriptValue.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const auto seed = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    return {seed("\x03\x10%d of %d left"), seed("\x02\x40[%s] %x%%"), seed("\x05\x08%f%X%5d"),
            seed("\x00\x00plain text")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        YqLogInit();
        YqLogSetOutputLevel(0);
        return true;
    }();
    (void)quiet;
    if (size < 2)
        return 0;
    // Byte 0: the number of values (kinds cycling int, float, string); byte 1: the output size.
    const int32_t count = data[0] % 9;
    const int outSize = 1 + data[1] * 4;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<ScriptValue> values;
    for (int32_t i = 0; i < count; ++i)
        values.push_back(i % 3 == 0   ? ScriptValue::Int(int32_t(size) * (i + 1) - 500)
                         : i % 3 == 1 ? ScriptValue::Float(float(i) * 1.5e6f)
                                      : ScriptValue::String(text.c_str()));
    std::vector<char> out(size_t(outSize) + 16, '\x7f');
    BmTalkSystem::StringFormat(out.data(), outSize, text.c_str(), values.data(), count);
    const size_t len = std::strlen(out.data());
    if (len >= size_t(outSize))
        std::abort();
    for (size_t i = size_t(outSize); i < out.size(); ++i)
        if (out[i] != '\x7f')
            std::abort();
    const std::string c(text.c_str());
    if (c.find('%') == std::string::npos && c.substr(0, size_t(outSize) - 1) != out.data())
        std::abort();
    return 0;
}
