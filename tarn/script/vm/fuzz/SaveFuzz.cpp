// Flag save images ("SPER" with "SFLG", "GCAR" and "SBAR") and message-mark chunks ("SMMK")
// of any content: loads must refuse what does not fit, and what they accept must save again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tarn/script/vm/fuzz/FuzzRig.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    fuzzScriptStartup();
    ScriptRig rig;
    ScriptParamManager& pm = *rig.params;
    pm.SetFlag(0, 1, ScriptValue::Int(4));
    pm.SetFlag(1, 2, ScriptValue::Float(2.5f));
    pm.SetFlag(2, 3, ScriptValue::String("metric"));
    pm.SetFlag(4, 4, ScriptValue::String("w"));
    std::vector<uint8_t> image(size_t(pm.GetSaveSize()));
    image.resize(size_t(pm.Save(image.data(), uint32_t(image.size()))));

    std::vector<uint8_t> work(640);
    pm.SetMessageMarkWork(work.data(), uint32_t(work.size()));
    rig.load("stamp 1\nmarks 30\nmodule main\nend\n", 1, "one");
    rig.load("stamp 2\nmarks 3\nmodule main\nend\n", 2, "two");
    std::vector<uint8_t> marks(size_t(pm.GetMessageMarkSaveSize()));
    pm.SaveMessageMarks(marks.data(), uint32_t(marks.size()));
    return {image, marks};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzScriptStartup();
    if (size > (1u << 16))
        return 0;
    std::vector<uint8_t> input(data, data + size);
    ScriptRig rig;
    ScriptParamManager& pm = *rig.params;
    if (pm.Load(input.data(), uint32_t(input.size()))) {
        std::vector<uint8_t> out(size_t(pm.GetSaveSize()));
        if (pm.Save(out.data(), uint32_t(out.size())) < 0)
            std::abort();  // an accepted image must save again
    }
    for (int32_t kind = 0; kind < 5; ++kind)
        for (int32_t i = 0; i < 4; ++i)
            pm.GetFlag(kind, i);

    // The same bytes as one protected group.
    CipherStore store;
    const CipherStore::Pair pairs[] = {{0, 256}, {1, 256}, {4, 64}, {2, 16}};
    store.Init(pairs, 4, 64);
    if (store.Load(input.data(), uint32_t(input.size())))
        for (int32_t i = 0; i < 16; ++i)
            store.GetCell(2, i).GetInt();

    // The same bytes as a marks chunk, then a binary recorded into what it left.
    std::vector<uint8_t> work(640);
    pm.SetMessageMarkWork(work.data(), uint32_t(work.size()));
    if (pm.LoadMessageMarks(input.data(), uint32_t(input.size()))) {
        rig.load("stamp 9\nmarks 100\nmodule main\nend\n", 3, "three");
        const int32_t n = pm.GetMessageMarkSaveSize();
        if (n < 0)
            std::abort();  // the records no longer chain
        std::vector<uint8_t> out(static_cast<size_t>(n));
        if (pm.SaveMessageMarks(out.data(), uint32_t(out.size())) != n)
            std::abort();
    }
    return 0;
}
