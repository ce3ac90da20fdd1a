// Interface layouts over arbitrary bytes: the reader must refuse layouts outside its tables or
// its length, and whatever it builds must walk, place, draw-free and reap without touching
// anything else. Inputs starting with "T" are the builder's text form instead.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/if/If.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/yq/YqHeap.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/LayoutBuilder.h"

using namespace tarnfix;

namespace {

class FuzzProduct : public IfController {
  public:
    FuzzProduct(Task* parent) : IfController(parent, nullptr, 64) {}
};

struct World {
    TaskSystem* system;
    Task* top;
    SvSprite* sprite;
};

// Built on the first input and then shared by the whole run, since starting the host and the
// servers for each input would be slow. Whatever one input leaves behind is therefore still there
// for the next, which is why the end of each run checks that nothing remains.
World& world() {
    static World w = [] {
        kdtest::startHost(0);
        SvObjectManager::Create(nullptr);  // the parts' sprite instances
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        World v{new TaskSystem(0), nullptr, new SvSprite};
        v.top = new Task(v.system);
        IfServer::GetOrCreate(v.top);
        v.sprite->AddScene(2);
        v.sprite->AddMotion(0, 0, 4);
        v.sprite->SetNode(0, 0, 7, -1, 1, 2, 0, 0, 0xFFFFFFFFu);
        // World holds plain pointers and has no destructor to run, so this handler can still read
        // them through world() at exit. The task system goes first, then the sprite, and the
        // object manager last.
        std::atexit([] {
            delete world().system;  // the server and its root with it
            delete world().sprite;
            SvObjectManager::Destroy();
        });
        return v;
    }();
    return w;
}

}  // namespace

// One layout in both input forms: the binary file as the reader takes it, and its text with a
// leading 'T' so that mutations can work on readable fields.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const std::string text =
        "main 2\n"
        "part kind=2 id=0 x=1\n"
        "part kind=3 id=1 parent=2 locator=7 sprite=0 a=3 b=4\n"
        "part kind=3 id=2 parent=-1 sprite=0\n"
        "part kind=4 id=3 parent=2 children=30 first=5\n"
        "part kind=5 id=4 parent=-1 text=\"abc\" textid=3\n"
        "part kind=6 id=5 parent=1 children=3 b=10\n"
        "part kind=14 id=6 parent=-1 children=4 b=20 barscene=1\n"
        "part kind=8 id=7 parent=6\n"
        "part kind=7 id=8 parent=-3\n";
    const Bytes binary = layoutFile(parseLayout(text));
    std::vector<uint8_t> asText(text.begin(), text.end());
    asText.insert(asText.begin(), 'T');
    return {binary, asText};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    Bytes bytes;
    if (size > 0 && data[0] == 'T') {
        std::string error;
        const Layout layout =
            parseLayout(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), &error);
        // The text form can name many parts in few bytes; the limit of 300 bounds the work of one
        // input.
        if (layout.parts.size() > 300)
            return 0;
        bytes = layoutFile(layout);
    } else {
        bytes.assign(data, data + size);
    }
    auto* product = new FuzzProduct(w.top);
    // Index 0 is a real sprite, index 1 a null one, and both textures are null, so layouts that
    // name a table entry without an object are tried too.
    SvSprite* sprites[2] = {w.sprite, nullptr};
    SvObject* textures[2] = {nullptr, nullptr};
    IfPartsFactoryEx factory;
    product->BuildFromLayout(&factory, bytes.data(), uint32_t(bytes.size()), sprites, textures, 2);
    if (IfParts* root = product->GetRoot()) {
        IfTransformPass place({0, 0, 0, 1}, 0);
        root->Accept(&place);
        // The ids run to 255, past the 64 given to FuzzProduct's constructor, so lookups outside
        // that range are tried as well.
        for (int id = 0; id < 256; ++id)
            product->GetParts(id);
        // The flag must be set before Phase1Begin below, whose reap pass looks for released parts.
        root->SetFlag(kIfReleased);
    }
    IfServer::GetInstance()->Phase1Begin();  // reaps the product's tree
    delete product;                          // and parts it left about
    SvObjectManager::Update();               // their released sprite instances
    // A trap ends the process, which the fuzzer records as a finding: a sprite instance still
    // pending here was never given back.
    if (SvObjectManager::GetPendingCount() != 0)
        __builtin_trap();
    if (IfServer::GetInstance()->GetServerRoot()->GetChildren().GetCount() != 0)
        __builtin_trap();
    return 0;
}
