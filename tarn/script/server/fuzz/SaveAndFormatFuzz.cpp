// Bytes of any content as the script server's save stream ("SSEV" holding the machine's
// "SPER" image) and as the system set's format text with its values: a load must refuse what
// does not fit and keep a working server, and a formatted text stays inside its 512 bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/script/server/BmScriptServer.h"
#include "tarn/script/server/BmScriptSystemInstruction.h"
#include "tarn/script/vm/fuzz/FuzzRig.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

struct Server {
    TaskSystem* tasks = new TaskSystem(0);
    Task* top = new Task(tasks);
    BmScriptServer* server = new BmScriptServer(top);
    ~Server() { delete tasks; }
};

constexpr uint32_t kStreamBytes = 8192;

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    fuzzScriptStartup();
    std::vector<std::vector<uint8_t>> seeds;
    {
        Server s;
        SetScriptFlag(0, 3, ScriptValue::Int(77));
        SetScriptFlag(1, 224, ScriptValue::Int(0x100));
        SetScriptFlag(0, 9, ScriptValue::String("text"));
        std::vector<uint8_t> buffer(kStreamBytes);
        BmSaveStream stream;
        BmSaveStreamInit(&stream, buffer.data(), kStreamBytes);
        g_pBmSaveStream = &stream;
        s.server->Save();
        g_pBmSaveStream = nullptr;
        buffer.resize(stream.used);
        seeds.push_back(buffer);
    }
    for (const char* text : {"a%db%s%x%X%f%%d", "%d%d%d%d%d%d%d%d", "100%%d", "%5d", "%s%s"}) {
        std::vector<uint8_t> b(text, text + std::strlen(text) + 1);
        for (int i = 0; i < 12; ++i)
            b.push_back(uint8_t(i * 37));
        seeds.push_back(b);
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzScriptStartup();
    const std::vector<uint8_t> input(data, data + size);
    {
        Server s;
        // The bytes as a save stream, read at a 16-aligned start.
        std::vector<uint8_t> buffer(input.size() + 16);
        uint8_t* start = buffer.data();
        while (reinterpret_cast<uintptr_t>(start) & 15)
            ++start;
        if (!input.empty())
            std::memcpy(start, input.data(), input.size());
        BmSaveStream stream;
        BmSaveStreamInit(&stream, start, uint32_t(input.size()));
        stream.used = uint32_t(input.size());
        g_pBmSaveStream = &stream;
        s.server->Load();
        g_pBmSaveStream = nullptr;
        // Whatever it took, the server still saves and answers.
        std::vector<uint8_t> out(65536);
        BmSaveStreamInit(&stream, out.data(), uint32_t(out.size()));
        g_pBmSaveStream = &stream;
        if (!s.server->Save())
            std::abort();
        g_pBmSaveStream = nullptr;
        s.server->CheckBit(10000 + int32_t(size % 1024));
    }
    // The bytes as a format text (up to the first 0) and values made of the rest.
    const size_t textEnd = std::find(input.begin(), input.end(), uint8_t(0)) - input.begin();
    const std::string text(input.begin(), input.begin() + ptrdiff_t(textEnd));
    std::vector<ScriptValue> values;
    for (size_t i = textEnd + 1; i < input.size(); ++i) {
        const uint8_t b = input[i];
        if (b % 3 == 0)
            values.push_back(ScriptValue::Int(int32_t(b) * 1000003));
        else if (b % 3 == 1)
            values.push_back(ScriptValue::Float(float(b) * 1.0e30f));
        else
            values.push_back(ScriptValue::String(std::string(b, 'x').c_str()));
    }
    char out[BmScriptSystemInstruction::kTextBytes + 16];
    std::memset(out, 0x55, sizeof(out));
    BmScriptSystemInstruction::StringFormat(out, BmScriptSystemInstruction::kTextBytes,
                                            text.c_str(), values.data(), int32_t(values.size()));
    if (std::memchr(out, 0, BmScriptSystemInstruction::kTextBytes) == nullptr)
        std::abort();  // not terminated inside its buffer
    for (size_t i = BmScriptSystemInstruction::kTextBytes; i < sizeof(out); ++i)
        if (uint8_t(out[i]) != 0x55)
            std::abort();  // written past its buffer
    return 0;
}
