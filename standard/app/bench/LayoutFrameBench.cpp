// One frame of layout drawing: 40 instances of a 50-part item advance their clocks, update
// their part trees (tracks evaluated, sprite nodes written), link their sprite nodes into a
// sorted layer, and the sorted layer is drawn through the sprite batch into a GE list.
// "quads_per_batch" shows how well equal quads share batches; "x_30fps" is how many such
// frames fit in one 30 Hz frame. The layer sort alone is also timed at 1,000 and 10,000
// objects.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/app/SceneManager.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqLibrary.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

constexpr int kInstances = 40;
constexpr int kParts = 50;
constexpr uint32_t kListSize = 0x200000;

IntrusiveList gLayer;

// Root, then 49 pictured parts under it: the first half alpha-blended, the rest additive,
// each moving along x and fading over 60 frames.
stdfix::QlvItemDesc BenchItem() {
    stdfix::QlvItemDesc item;
    item.name = "bench";
    item.parts.push_back({1, 0, 0xFFFF, 0, 0, 0});
    for (int p = 1; p < kParts; ++p) {
        stdfix::QlvPartDesc d{0,
                              static_cast<uint16_t>(p + 1 < kParts ? p + 1 : 0),
                              0,
                              p,
                              static_cast<float>(p % 10) * 40.0f,
                              static_cast<float>(p / 10) * 40.0f};
        d.quadFlags = p < kParts / 2 ? 0 : 1;
        item.parts.push_back(d);
    }
    stdfix::QlvPictureDesc picture;
    picture.width = 32;
    picture.height = 24;
    picture.patterns = {{0, 0, 0, 0, 1, 1}};
    item.pictureList = {picture};
    stdfix::QlvAnimDesc anim{{}, "loop", 0x10001, 60};
    for (int p = 1; p < kParts; ++p) {
        stdfix::QlvChannelDesc x{
            0, 0, {{1, 0, stdfix::floatBits(0)}, {1, 60, stdfix::floatBits(30)}}};
        stdfix::QlvChannelDesc colour{5, 2, {{1, 0, 0xFFFFFFFFu}, {1, 60, 0x80FF8040u}}};
        anim.tracks.push_back({static_cast<int16_t>(p), {x, colour}});
    }
    item.anims = {anim};
    return item;
}

// Set up on a fresh platform for one run of the benchmark and taken down after it, so the
// benchmarks after it in this process find no heaps, draw objects or scene link of its own.
struct Frame {
    Frame();
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    CHeap* heap = nullptr;
    uint8_t* image = nullptr;
    void* list = nullptr;
    std::vector<DrawObjectQlvBase*> instances;
    GuGeSink sink;
};

Frame::Frame() {
    host::resetPlatform();
    GetMemoryManager().Init();
    heap = MemRootHeap(kHeapMode);
    HeapScope scope(heap);
    const stdfix::Bytes bytes = stdfix::qlvLayout({BenchItem()}, {});
    image = static_cast<uint8_t*>(MemAllocAligned(bytes.size(), 16));
    std::memcpy(image, bytes.data(), bytes.size());
    const uint32_t base = guest::toGuest(image);
    QlvLayoutCheck(image, static_cast<uint32_t>(bytes.size()), base);
    QlvLayoutRelocate(image, static_cast<uint32_t>(bytes.size()), base);
    uint32_t items;
    std::memcpy(&items, image + kQlvHeadSize, 4);
    const auto* item = static_cast<const uint8_t*>(guest::toHost(items));
    for (int i = 0; i < kInstances; ++i) {
        DrawObjectQlvBase* o = QlvManager::CreateDrawObject(item, nullptr, heap);
        o->SelectAnimationById(0x10001);
        o->SetTime(i);
        o->SetPartsSortPriority(static_cast<uint8_t>(i));
        instances.push_back(o);
    }
    list = MemAllocAligned(kListSize, 16);
    sceGuInit();
    const int size[2] = {480, 272};
    wqInitScreen(size);
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        for (ListLink* l = objects.first; l != nullptr;) {
            SceneObject* o = l->Get<SceneObject>();
            l = l->next;
            gLayer.Append(&o->link, o);
        }
    });
}

Frame::~Frame() {
    ScreenSceneLinkSetSource(nullptr);
    gLayer.Clear();
    {
        HeapScope scope(heap);
        for (DrawObjectQlvBase* o : instances) {
            DrawObjectQlvBase::Destroy(o);
        }
        MemFree(list);
        MemFree(image);
    }
    GetMemoryManager().Term();
}

void DrawFrame(Frame& f) {
    wqSetGeSink(&f.sink);
    sceGuStart(GU_SEND, f.list, static_cast<int>(kListSize));
    WqMatrix p;
    wqMatPerspective(&p, 8192, 480.0f / 272.0f, 1.0f, 10000.0f);
    wqSetProjection(&p, 0);
    ScreenDraw2D().ResetTransform();
    for (DrawObjectQlvBase* o : f.instances) {
        if (o->Advance() != 0) {
            o->SetTime(0);
        }
        o->Update();
        o->LinkToScene();
    }
    SceneBase::SortLayer(gLayer);
    SpriteBatch& batch = SharedSpriteBatch();
    batch.Reset();
    for (ListLink* l = gLayer.first; l != nullptr; l = l->next) {
        SceneObject* s = l->Get<SceneObject>();
        if (s->IsEnabled()) {
            s->Draw();
        }
    }
    batch.Suspend();
    gLayer.Clear();
    sceGuFinish();
    wqSetGeSink(nullptr);
}

void BM_LayoutFrame(benchmark::State& state) {
    Frame frame;
    Frame* f = &frame;
    SpriteBatch& batch = SharedSpriteBatch();
    batch.ClearCounters();
    for (auto _ : state) {
        DrawFrame(*f);
        benchmark::ClobberMemory();
    }
    state.counters["quads_per_batch"] =
        batch.Batches() != 0 ? static_cast<double>(batch.Quads()) / batch.Batches() : 0.0;
    state.counters["quads"] = static_cast<double>(batch.Quads()) / state.iterations();
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutFrame)->UseRealTime();

class KeyedObject : public SceneObject {
  public:
    explicit KeyedObject(uint32_t key) : SceneObject(13), key_(key) {}
    uint32_t GetSortKey() const override { return key_; }

  private:
    uint32_t key_;
};

void BM_LayerSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<KeyedObject*> objects;
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        objects.push_back(new KeyedObject(seed));
    }
    IntrusiveList layer;
    for (auto _ : state) {
        state.PauseTiming();
        for (KeyedObject* o : objects) {
            layer.Append(&o->link, o);
        }
        state.ResumeTiming();
        SceneBase::SortLayer(layer);
        benchmark::ClobberMemory();
    }
    layer.Clear();
    for (KeyedObject* o : objects) {
        delete o;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LayerSort)->Arg(1000)->Arg(10000);

}  // namespace
