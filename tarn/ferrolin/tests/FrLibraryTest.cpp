/*
 * Checks the library on data built in memory: loading and unloading by reference count, the node
 * class registry, heap and hook bindings, small math helpers, and nodes ticked through a time
 * window or aimed at a light. The fixture installs the heap and registry first and copies built
 * files into guest memory, and the tests hand those copies to FrLibrary. Libraries, textures and
 * lights made with new are given back inside the test, before the fixture shuts the heap down.
 * WindowNode appends to a file-wide call log, which the window test clears before each case.
 */
#include <cmath>
#include <vector>

#include "tarn/ferrolin/tests/FrRig.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

std::vector<float> cameraRecord() {
    std::vector<float> r(20, 0.0f);
    r[2] = 10.0f;  // eye z
    r[9] = 1.0f;   // up y
    return r;
}

Chunk unknownChunk() {
    Chunk c;
    c.tag = "ABCD";
    c.own = {1, 2, 3, 4};
    return c;
}

class FrLibraryTest : public FrRig {};

TEST_F(FrLibraryTest, LoadTwiceSharesObjectsUntilTheLastUnload) {
    FxEffect e;
    e.number = 3;
    const Bytes nativeBytes = buildNativeData({e});
    auto* lib = new FrLibrary(place(nativeBytes), uint32_t(nativeBytes.size()));
    ASSERT_NE(lib->GetNative(), nullptr);
    // Three entries cover three outcomes: id 10 has a camera chunk that becomes an object, id 11
    // has no chunk, and id 12 has a chunk whose tag the library does not know.
    const Bytes res = buildResourceData(
        {{10, build(hcam(cameraRecord()))}, {11, {}}, {12, build(unknownChunk())}});
    uint8_t* image = place(res);
    const int32_t first = lib->Load(image, uint32_t(res.size()), 0);
    EXPECT_EQ(first, 1);
    SvObject* camera = lib->GetResource(0);
    ASSERT_NE(camera, nullptr);
    // The kind is the four tag characters packed with the first in the lowest byte, so HCAM reads
    // as 0x4D414348.
    EXPECT_EQ(lib->GetKind(0), uint32_t('H' | 'C' << 8 | 'A' << 16 | 'M' << 24));
    // No chunk: the id is kept, nothing is made; an unknown tag makes nothing either.
    EXPECT_EQ(lib->GetResource(1), nullptr);
    EXPECT_EQ(lib->GetResourceId(1), 11);
    EXPECT_EQ(lib->GetLoadId(1), 0);
    EXPECT_EQ(lib->GetResource(2), nullptr);
    EXPECT_EQ(lib->GetKind(2), 0u);
    // Loading the same image again returns the first load's id and raises the count to 2. The
    // object is shared, not rebuilt, so the pointer stays the same.
    EXPECT_EQ(lib->Load(image, uint32_t(res.size()), 0), first);
    EXPECT_EQ(lib->GetRefCount(0), 2);
    EXPECT_EQ(lib->GetResource(0), camera);
    // Indexes past the loaded entries and -1 give null.
    EXPECT_EQ(lib->GetResource(-1), nullptr);
    EXPECT_EQ(lib->GetResource(3), nullptr);
    EXPECT_EQ(lib->GetResource(1000), nullptr);
    // Each Load needs its own Unload: the first takes the count from 2 to 1 and the camera stays,
    // the second drops it.
    lib->Unload(first, 0);
    EXPECT_EQ(lib->GetResource(0), camera);
    lib->Unload(first, 0);
    EXPECT_EQ(lib->GetResource(0), nullptr);
    delete lib;
}

TEST_F(FrLibraryTest, LargerLaterLoadGrowsTheTables) {
    const Bytes nativeBytes = buildNativeData({FxEffect{}});
    auto* lib = new FrLibrary(place(nativeBytes), uint32_t(nativeBytes.size()));
    const Bytes small = buildResourceData({{1, {}}});
    // Entries match by index across loads: index 0 is in both files and ends with a count of 2,
    // while index 2 is only in the larger one and has 1.
    const Bytes large = buildResourceData({{1, {}}, {2, {}}, {3, build(hcam(cameraRecord()))}});
    EXPECT_EQ(lib->Load(place(small), uint32_t(small.size()), 0), 1);
    EXPECT_EQ(lib->GetCount(), 1u);
    EXPECT_EQ(lib->Load(place(large), uint32_t(large.size()), 0), 2);
    EXPECT_EQ(lib->GetCount(), 3u);
    EXPECT_EQ(lib->GetRefCount(0), 2);
    EXPECT_EQ(lib->GetRefCount(2), 1);
    EXPECT_EQ(lib->GetResourceId(2), 3);
    EXPECT_NE(lib->GetResource(2), nullptr);
    // A failed load returns 0 and also blocks lookups, so index 2 gives null although its entry
    // was loaded just before.
    EXPECT_EQ(lib->Load(nullptr, 0, 0), 0);
    EXPECT_EQ(lib->GetStatus(), FrLibrary::kNoData);
    EXPECT_EQ(lib->GetResource(2), nullptr);  // broken until a later load
    delete lib;
}

int32_t type5() {
    return 5;
}
// Picked to collide with 5: 10021 is 0x2725, whose low five bits are 5. 37 is 0x25 and has the
// same low bits.
int32_t type10021() {
    return 10021;
}
int32_t type37() {
    return 37;
}

int g_destroyed = 0;
// Adds only the inherited constructors, which gives the create and destroy templates a concrete
// class to work on.
class ProbeNode : public FrNode {
  public:
    using FrNode::FrNode;
};
void destroyProbe(FrNode* n) {
    ++g_destroyed;
    FrNodeDestroy<ProbeNode>(n);
}

TEST_F(FrLibraryTest, RegistryBucketsByLowBitsAndRefusesDuplicates) {
    const uint32_t size = uint32_t(sizeof(ProbeNode));
    EXPECT_EQ(FrRegisterNodeClass(registry_, &FrNodeCreate<ProbeNode>, &destroyProbe, &type5, size),
              1);
    EXPECT_EQ(
        FrRegisterNodeClass(registry_, &FrNodeCreate<ProbeNode>, &destroyProbe, &type10021, size),
        1);
    // The type number alone makes a duplicate: 5 is refused even with another size.
    EXPECT_EQ(FrRegisterNodeClass(registry_, &FrNodeCreate<ProbeNode>, &destroyProbe, &type5, 8),
              0);
    // A class without a create function is refused, so 37 must not be found below.
    EXPECT_EQ(FrRegisterNodeClass(registry_, nullptr, &destroyProbe, &type37, size), 0);
    // 5 and 10021 share bucket 5, in registration order.
    ASSERT_NE(registry_->buckets[5], nullptr);
    EXPECT_EQ(registry_->buckets[5]->typeNumber, 5);
    ASSERT_NE(registry_->buckets[5]->next, nullptr);
    EXPECT_EQ(registry_->buckets[5]->next->typeNumber, 10021);
    EXPECT_EQ(FrFindNodeClass(registry_, 10021)->size, size);
    // 37 has the low bits of bucket 5, so the search has to compare whole type numbers to tell it
    // from the two entries there.
    EXPECT_EQ(FrFindNodeClass(registry_, 37), nullptr);
    // Removing the second entry of the chain must leave the first one reachable, and removing it
    // twice reports 0.
    EXPECT_EQ(FrUnregisterNodeClass(registry_, &type10021), 1);
    EXPECT_EQ(FrUnregisterNodeClass(registry_, &type10021), 0);
    EXPECT_NE(FrFindNodeClass(registry_, 5), nullptr);
    EXPECT_EQ(FrFindNodeClass(registry_, 10021), nullptr);
    // A second registry is not installed.
    FrNodeRegistry other;
    // SetUp has already installed registry_, and an installed registry is not replaced.
    EXPECT_EQ(FrSetRegistry(&other), 0);
    EXPECT_EQ(FrGetRegistry(), registry_);
}

TEST_F(FrLibraryTest, HeapBindingHooksAndLookupCache) {
    YqHeap* bound = FrGetHeap();
    // Binding a null heap keeps the one bound by the fixture.
    FrInitialize(nullptr);
    EXPECT_EQ(FrGetHeap(), bound);
    FrDelete(nullptr);
    EXPECT_EQ(FrGetTableValue(0), 1023);
    EXPECT_EQ(FrGetTableValue(2), 0);
    EXPECT_EQ(FrGetDrawFlagValue(), -1);
    // Without a lookup hook every key here gives -1.
    EXPECT_EQ(FrLookupCached(0), -1);
    EXPECT_EQ(FrLookupCached(42), -1);
    // Static, so that the lambda can count in it without a capture.
    static int calls = 0;
    FrSetLookupHook([](int32_t key) {
        ++calls;
        return key * 2;
    });
    // Seventeen different keys cost seventeen hook calls. The last one takes the place of key 1,
    // leaving 2 to 17 held.
    for (int32_t k = 1; k <= 17; ++k)
        EXPECT_EQ(FrLookupCached(k), 2 * k);
    EXPECT_EQ(calls, 17);
    FrLookupCached(17);  // a hit
    EXPECT_EQ(calls, 17);
    FrLookupCached(1);  // pushed out by 16 newer keys
    EXPECT_EQ(calls, 18);
    FrResetHooks();
    // 99 was never looked up before, so the -1 shows that the hook is gone and cannot come from a
    // cached value.
    EXPECT_EQ(FrLookupCached(99), -1);
}

TEST_F(FrLibraryTest, NodeHelpers) {
    EXPECT_EQ(FrRandomByte(0), 0x06);
    EXPECT_EQ(FrRandomByte(256 + 255), 0x20);
    EXPECT_FLOAT_EQ(FrNextRandomUnit(), 0.5f);
    for (int i = 1; i < 256; ++i)
        FrNextRandomUnit();
    EXPECT_FLOAT_EQ(FrNextRandomUnit(), 0.5f);  // 256 draws later, the same sequence
    struct Limit {
        int32_t mode;
        float v, want;
    };
    // Mode 2 wraps into the range (-0.25 becomes 0.75, 1.25 becomes 0.25), mode 1 clamps to its
    // ends, and mode 0 leaves the value alone.
    for (const Limit& c : {Limit{2, -0.25f, 0.75f}, Limit{2, 1.25f, 0.25f}, Limit{1, 5.0f, 1.0f},
                           Limit{1, -2.0f, 0.0f}, Limit{0, 5.0f, 5.0f}})
        EXPECT_FLOAT_EQ(FrLimitValue(c.mode, c.v, 0.0f, 1.0f), c.want) << c.mode << " " << c.v;
    // 8192 of 65536 units is an eighth of a turn, so the expected value is the sine of 45 degrees,
    // about 0.707.
    EXPECT_FLOAT_EQ(FrEase(1, 0, 0.5f, 1.0f, 2.0f), std::sin(8192.0f * 6.2831855f / 65536.0f));
    EXPECT_FLOAT_EQ(FrEase(0, 0, 0.5f, 2.0f, 1.0f), 0.25f);
    // With exponent 2 the halfway point gives 0.5 x 0.5 = 0.25 in one direction and 1 - 0.25 =
    // 0.75 in the other.
    EXPECT_FLOAT_EQ(FrEase(2, 1, 0.5f, 1.0f, 2.0f), 0.25f);
    EXPECT_FLOAT_EQ(FrEase(2, 0, 0.5f, 1.0f, 2.0f), 0.75f);
    // NaN compares false with every number, so its result depends on how the clamp is written; it
    // has to end at the upper bound.
    float c[4] = {1.5f, -0.5f, NAN, 0.25f};
    FrClampColor(c);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    EXPECT_FLOAT_EQ(c[2], 1.0f);
    EXPECT_FLOAT_EQ(c[3], 0.25f);
    int32_t angles[3];
    FrDirectionToAngles(angles, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(angles[1], 16384);  // a quarter turn
    EXPECT_EQ(angles[0], 0);
}

TEST_F(FrLibraryTest, TexelsToScreenUnits) {
    // A texture whose first image is 64 x 32, on a screen of 2D aspect (2, 0.5).
    SvTexImage image{};
    image.flags = kSvTexCreated;
    image.desc.levels[0].width = 64;
    image.desc.levels[0].height = 32;
    const SvTexImage* images[1] = {&image};
    SvTextureSurface* none[1] = {nullptr};
    auto* texture = new SvTexture(1, none);
    // The texture's own array and count are kept, because the test lends it an array on the stack.
    const SvTexImage** own = texture->images;
    const int32_t ownCount = texture->count;
    texture->images = images;
    texture->count = 1;
    auto* screen = new SvScreen();
    SvScreen2D::SetAspect(&screen->screen2D, 2.0f, 0.5f);
    float x = -1, y = -1;
    FrTexelsToScreen(screen, texture, &x, &y, 16, 8);
    // 16 of 64 texels is a quarter of the width, times aspect 2 gives 0.5; in height 8 of 32 times
    // 0.5 gives 0.125.
    EXPECT_FLOAT_EQ(x, 16.0f / 64.0f * 2.0f);
    EXPECT_FLOAT_EQ(y, 8.0f / 32.0f * 0.5f);
    // x and y still hold 0.5 and 0.125 here, so the zeros prove that the call writes them even
    // without an image.
    texture->count = 0;  // no image: 0
    FrTexelsToScreen(screen, texture, &x, &y, 16, 8);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // Must come before Release, so that the texture does not let go of stack memory as if it were
    // its own array.
    texture->images = own;
    texture->count = ownCount;
    texture->Release();
    screen->Release();
}

// A node that records which of its operations ran at which time.
struct Call {
    // s is start, u update, f finish, a update after the end and c the common step; the expected
    // strings below use the same letters.
    char op;
    float time;
};
std::vector<Call> g_calls;
class WindowNode : public FrNode {
  public:
    using FrNode::FrNode;
    int32_t OnStart(SvMatrix*, float) override { return log('s'); }
    int32_t OnUpdate(SvMatrix*, float) override { return log('u'); }
    int32_t OnFinish(SvMatrix*, float) override { return log('f'); }
    int32_t OnUpdateAfterEnd(SvMatrix*, float) override { return log('a'); }
    int32_t OnUpdateCommon(SvMatrix*, float) override { return log('c'); }

  private:
    int32_t log(char op) {
        // The time stored is the node's own member, which the test sets before each tick, not the
        // float passed to the operation.
        g_calls.push_back({op, time});
        return 0;
    }
};

TEST_F(FrLibraryTest, NodeWindowRunsStartUpdateAndFinishOnce) {
    struct Case {
        uint32_t flags;
        float start, end;
        const char* ops;  // per step of 0.5 from 0.5 to 3.0
    };
    // Six steps make six fields between five bars, and an empty field means that nothing ran. An
    // end of -1 leaves the window open, so the last case starts on the first step and never
    // finishes, whereas an end of 1 below a start of 2 never starts.
    const Case cases[] = {
        // Window 1-2: start and update at 1.0, updates at 1.5 and 2.0, finish at 2.5.
        {0, 1.0f, 2.0f, "|s u c|u c|u c|f|"},
        {FrNode::kKeepAfterEnd, 1.0f, 2.0f, "c|s u c|u c|u c|f a c|a c"},
        // An end below the start never starts; with keep-after-end only the common step runs.
        {FrNode::kKeepAfterEnd, 2.0f, 1.0f, "c|c|c|c|c|c"},
        {0, 0.0f, -1.0f, "s u c|u c|u c|u c|u c|u c"},
    };
    for (const Case& c : cases) {
        FrNodeDef def{c.flags, 1, 0, c.start, c.end, 0, 0};
        FrEffectContext context{};
        // A fresh node for each case, since having started or finished must not carry over.
        WindowNode n(&context, nullptr, nullptr, &def);
        g_calls.clear();
        std::string got;
        SvMatrix m{};
        for (int i = 1; i <= 6; ++i) {
            n.time = 0.5f * float(i);
            // Whatever is logged past this index belongs to the coming tick.
            const size_t before = g_calls.size();
            FrNodeTick(&n, &m, 0.5f);
            for (size_t k = before; k < g_calls.size(); ++k) {
                if (!got.empty() && got.back() != '|')
                    got += ' ';
                got += g_calls[k].op;
            }
            if (i < 6)
                got += '|';
        }
        // Compare without the separators' spacing differences.
        std::string want = c.ops;
        // Only spaces are dropped; the bars stay, so an operation in the wrong step still fails
        // the comparison.
        auto squeeze = [](std::string s) {
            std::string out;
            for (char ch : s)
                if (ch != ' ')
                    out += ch;
            return out;
        };
        EXPECT_EQ(squeeze(got), squeeze(want)) << c.start << "-" << c.end << " flags " << c.flags;
    }
    // The nodes lived on the stack of the loop body, so the count must be back at zero after the
    // last case.
    EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0);
}

}  // namespace

namespace {

TEST_F(FrLibraryTest, LightAimPlacesAtTheChosenLight) {
    auto* point = new SvLight();
    point->data.kind = 2;  // a point light
    const SvVector at{0, 0, 10, 1};
    point->SetPosition(&at);
    SvLightSet set{};
    // Slot 3 is the only one filled: index -1 has to get past empty slots to reach the light, and
    // index 2 names an empty one.
    set.lights[3] = point;
    FrEffectContext context{};
    FrNodeDef def{0, 1, 0, 0.0f, -1.0f, 0, 0};
    ProbeNode n(&context, nullptr, nullptr, &def);
    const SvVector up{0, 2, 0, 0};
    struct Case {
        int32_t mode;
        int32_t index;
        bool withLights;
        float x, y, z;
    };
    const Case cases[] = {
        {6, -1, true, 0, 2, 10},  // the light's position plus the turned vector
        {6, 3, true, 0, 2, 10},   // by index
        {6, 2, true, 0, 0, 0},    // an empty slot: unchanged
        {5, -1, true, 0, 2, 0},   // added to the translation
        {6, -1, false, 0, 0, 0},  // no light set
        {4, -1, true, 0, 0, 0},   // not a light mode
    };
    for (const Case& c : cases) {
        // The node was built on the address of context, so changing the light set here reaches it
        // without a new node.
        context.lights = c.withLights ? &set : nullptr;
        // At the origin: the light lies straight ahead along +z, so the turn keeps y.
        SvMatrix m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        n.ApplyLightAim(&m, c.mode, &up, c.index);
        // The translation is in row 3 of the matrix.
        EXPECT_NEAR(m.m[3][0], c.x, 1e-4f) << c.mode << " " << c.index;
        EXPECT_NEAR(m.m[3][1], c.y, 1e-4f) << c.mode << " " << c.index;
        EXPECT_NEAR(m.m[3][2], c.z, 1e-4f) << c.mode << " " << c.index;
    }
    point->Release();
}

}  // namespace
