/*
 * Draws small meshes from records in guest memory and checks the number of vertices reported as
 * drawn, the colour left in the device and, in one test, the pixels shown. A mesh leads to
 * material entries, each entry to a material and its primitive lists, and those index into the one
 * vertex buffer described by source_. Drawing happens inside frame(), after the vertex format has
 * been set. Overrides and hooks are state shared by all draws, so the fixture clears them on both
 * sides of each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"

namespace {

// Guest-memory records of one mesh: its materials, list entries and primitive lists, and a
// vertex buffer of 36-byte lit vertices (uv, colour, normal, position).
struct Records {
    explicit Records(size_t bytes = 8192) : mem(bytes) {}
    // Hands out zeroed records one after another from the buffer, each starting on a 16-byte
    // boundary: after 36 bytes the next record starts at 48. Fields a test does not set are
    // therefore 0 or null. Nothing is given back, so the records live as long as this object, and
    // all that a test takes must fit in its bytes.
    template <class T>
    T* take(size_t n = 1) {
        used = (used + 15) & ~size_t(15);
        T* p = mem.as<T>(used);
        std::memset(static_cast<void*>(p), 0, n * sizeof(T));
        used += n * sizeof(T);
        return p;
    }
    // Tests that read the device's diffuse colour pass flags 1. An id of 0 keeps a material from
    // being treated as a repeat of the one before it.
    SvMaterial* material(uint32_t id, uint32_t flags, float r, float g, float b) {
        SvMaterial* m = take<SvMaterial>();
        m->id = id;
        m->flags = flags;
        m->blendSrc = 2;  // one
        m->blendDst = 1;  // zero: opaque
        const float a[4] = {r, g, b, 1.0f};
        std::memcpy(m->colourA, a, sizeof a);
        return m;
    }
    // Describes four consecutive vertices without indices. A test that wants an indexed list
    // clears vertexCount and fills in the index fields itself.
    SvPrimList* quad(uint32_t firstVertex) {
        SvPrimList* p = take<SvPrimList>();
        p->vertexCount = 4;
        p->firstVertex = firstVertex;
        return p;
    }
    SvMaterialEntry* entry(const SvMaterial* m, const SvPrimList* prims, int n = 1) {
        SvMaterialEntry* e = take<SvMaterialEntry>();
        // The entry stores references, not copies, so a material or primitive list changed later
        // is seen by the next draw. With n above 1, prims must point to that many adjacent
        // records.
        e->material = guest::GuestPtr<const SvMaterial>(m);
        e->prims = guest::GuestPtr<const SvPrimList>(prims);
        e->primCount = uint16_t(n);
        return e;
    }
    tarnfix::GuestBuffer mem;
    size_t used = 0;
};

class SvMaterialDrawTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        start();
        SvResetOverrides();
        SvSetDrawHooks(nullptr);
        // A square of half size 1 at z = -4 (in front of the default camera), four vertices.
        vertices_ = rec_.take<uint8_t>(36 * 8);
        const float xy[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int v = 0; v < 8; ++v) {
            // Nine floats make the 36 bytes: uv in 0-1, colour in 2, normal in 3-5, position in
            // 6-8. The colour is packed bytes, so float 2 is only a placeholder that the copy to
            // byte 8 overwrites. The four corners repeat, so vertices 4-7 are a second copy of the
            // square and a list may start at 0 or 4.
            float f[9] = {0, 0, 0, 0, 0, 1, xy[v % 4][0], xy[v % 4][1], -4.0f};
            std::memcpy(vertices_ + 36 * v, f, sizeof f);
            const uint32_t white = 0xFFFFFFFF;
            std::memcpy(vertices_ + 36 * v + 8, &white, 4);
        }
        source_.vertices = vertices_;
        source_.vertexCount = 8;
        source_.stride = 36;
        for (float& c : source_.globalColour)
            c = 1.0f;
    }
    void TearDown() override {
        SvSetDrawHooks(nullptr);
        SvResetOverrides();
        GraphicsFixture::TearDown();
    }
    Records rec_;
    uint8_t* vertices_ = nullptr;
    SvMaterialDrawSource source_{};
};

TEST_F(SvMaterialDrawTest, RepeatedMaterialIdsChangeTheStateOnce) {
    const SvPrimList* q = rec_.quad(0);
    const struct {
        uint32_t id;
        int repeats;
    } cases[] = {{7, 1}, {0, 0}};
    for (const auto& c : cases) {
        SvMaterial* m1 = rec_.material(c.id, 1, 0.25f, 0.5f, 1.0f);
        SvMaterial* m2 = rec_.material(c.id, 1, 0.75f, 0.75f, 0.75f);
        // The two entries are drawn as one array through list, so they must be taken back to back.
        // Taking any other record between them would put it where the second entry is expected.
        SvMaterialEntry* list = rec_.entry(m1, q);
        rec_.entry(m2, q);
        frame([&] {
            SvDeviceSetVertexFormat(device_, SvVertexFormatFind(0x81000100));
            // Without the reset, a material left by an earlier draw could count as the one before
            // this list's first entry and change the repeat count.
            SvResetMaterialCache();
            // Both quads are drawn, 4 + 4 vertices, even when the second material is a repeat: a
            // repeat skips the state change and not the primitives.
            EXPECT_EQ(SvDrawMaterialList(list, 2, &source_), 8);
            EXPECT_EQ(SvGetMaterialRepeatCount(), c.repeats) << c.id;
            // A repeat keeps the first material's colour; id 0 takes the second's.
            EXPECT_EQ(device_->diffuse[0], c.repeats ? 0.25f : 0.75f) << c.id;
        });
    }
}

// Colour 0 replaces the material's colour and colour 2 multiplies the result. With both on, the
// red 0.1 becomes 0.5 and then 0.5 * 2 = 1; with the first alone it stays 0.5; with neither the
// material's 0.1 comes through.
TEST_F(SvMaterialDrawTest, ColourOverridesReplaceThenMultiply) {
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f}, twice[4] = {2, 2, 2, 1};
    SvSetOverrideColour(0, 0, half);
    SvSetOverrideColour(2, 0, twice);
    SvMaterial* lit = rec_.material(0, 1, 0.1f, 0.2f, 0.3f);
    SvMaterialEntry* list = rec_.entry(lit, rec_.quad(0));
    const struct {
        uint32_t flags;
        float want[4];
    } cases[] = {
        {0x00110000, {1, 1, 1, 1}},
        {0x00010000, {0.5f, 0.5f, 0.5f, 1}},
        {0, {0.1f, 0.2f, 0.3f, 1}},
    };
    for (const auto& c : cases) {
        // The first argument keeps the low half of the flags and drops the high half, so the bits
        // of the previous case do not carry over. The cases rely on this, as each turns on fewer
        // bits than the one before.
        SvSetOverrideMask(0x0000FFFFu, c.flags);
        frame([&] {
            SvDeviceSetVertexFormat(device_, SvVertexFormatFind(0x81000100));
            SvDrawMaterialList(list, 1, &source_);
            for (int k = 0; k < 4; ++k)
                EXPECT_FLOAT_EQ(device_->diffuse[k], c.want[k]) << std::hex << c.flags << k;
        });
    }
}

struct HookLog {
    std::vector<std::string> calls;
    int answer = 1;
};
// The hook lambdas capture nothing, so they reach the running test's log through this pointer. It
// must be set before a draw with hooks installed and stay valid until the last such draw.
HookLog* g_log = nullptr;

TEST_F(SvMaterialDrawTest, HooksPassesAndTheForcedPass) {
    // One mesh with a quad in each of its three lists.
    SvMaterial* m = rec_.material(0, 0, 1, 1, 1);
    SvMeshRecord* mesh = rec_.take<SvMeshRecord>();
    for (int k = 0; k < 3; ++k) {
        // The three lists hold the same quad, so the returned count tells how many lists a pass
        // drew: 4 for one, 12 for all three.
        mesh->lists[k] = guest::GuestPtr<const SvMaterialEntry>(rec_.entry(m, rec_.quad(0)));
        mesh->listCount[k] = 1;
    }
    const uint16_t flags[1] = {0};
    SvMatrix node;
    SvMtxIdentity(&node);
    const SvMeshDraw model = {mesh, 1, flags, &node, nullptr};
    HookLog log;
    g_log = &log;
    SvDrawHooks hooks{};
    hooks.beforeModel = [](uint32_t, const uint16_t*, const SvMatrix*, const SvMatrix*) {
        g_log->calls.push_back("model");
        return g_log->answer;
    };
    hooks.beforeMesh = [](uint32_t, int) {
        g_log->calls.push_back("mesh");
        return 1;
    };
    hooks.afterModel = [](uint32_t) { g_log->calls.push_back("after"); };
    SvSetDrawHooks(&hooks);
    frame([&] {
        SvDeviceSetVertexFormat(device_, SvVertexFormatFind(0x81000100));
        EXPECT_EQ(SvModelDrawMeshes(&model, &source_, 1), 4);  // pass 1: list 1 only
        EXPECT_EQ(log.calls, (std::vector<std::string>{"model", "mesh", "after"}));
        log.calls.clear();
        // A 0 from the hook before the model refuses the whole model: no mesh hook runs, and
        // neither does the hook after it.
        log.answer = 0;
        EXPECT_EQ(SvModelDrawMeshes(&model, &source_, 0), 0);
        EXPECT_EQ(log.calls, std::vector<std::string>{"model"});
        // The hook must accept the model again, or the zeros expected below would come from the
        // refusal and not from the forced pass.
        log.answer = 1;
        // Forced pass 2: passes 0 and 1 draw nothing, pass 2 all three lists.
        SvSetOverrideA(2);
        SvSetOverrideMask(0xFFFFFFFFu, 0x1);
        EXPECT_EQ(SvModelDrawMeshes(&model, &source_, 0), 0);
        EXPECT_EQ(SvModelDrawMeshes(&model, &source_, 1), 0);
        EXPECT_EQ(SvModelDrawMeshes(&model, &source_, 2), 12);
        // Forcing has to be off before the hidden mesh is tried: with pass 2 still forced, pass 0
        // would draw nothing whatever the mesh's flags say.
        SvResetOverrides();
        // A hidden or culled mesh draws nothing.
        const uint16_t hidden[1] = {0x0100};
        const SvMeshDraw culled = {mesh, 1, hidden, &node, nullptr};
        EXPECT_EQ(SvModelDrawMeshes(&culled, &source_, 0), 0);
    });
    // The hooks stay installed until TearDown, so nothing may be drawn between here and there.
    g_log = nullptr;
}

TEST_F(SvMaterialDrawTest, PrimitivesOutsideTheVertexBufferAreNotDrawn) {
    SvMaterial* m = rec_.material(0, 0, 1, 1, 1);
    // Vertices 4-7 end exactly at the count of 8, the last range that fits. One vertex further and
    // the whole primitive is dropped, not shortened to the three vertices that remain.
    SvMaterialEntry* inside = rec_.entry(m, rec_.quad(4));
    SvMaterialEntry* past = rec_.entry(m, rec_.quad(5));  // vertices 5-8 of 8
    frame([&] {
        SvDeviceSetVertexFormat(device_, SvVertexFormatFind(0x81000100));
        EXPECT_EQ(SvDrawMaterialList(inside, 1, &source_), 4);
        EXPECT_EQ(SvDrawMaterialList(past, 1, &source_), 0);
    });
}

TEST_F(SvMaterialDrawTest, MeshesDrawAtTheirNodeMatricesFrameByFrame) {
    SvMaterial* m = rec_.material(0, 0, 1, 1, 1);
    SvMeshRecord* mesh = rec_.take<SvMeshRecord>();
    mesh->lists[0] = guest::GuestPtr<const SvMaterialEntry>(rec_.entry(m, rec_.quad(0)));
    mesh->listCount[0] = 1;
    const uint16_t flags[1] = {0};
    // Frame 0 at the centre (x 181-298), frame 1 moved 1.5 units right (x 269-386): the
    // square's silhouette follows its node matrix.
    for (int f = 0; f < 2; ++f) {
        SvMatrix node;
        SvMtxIdentity(&node);
        // One unit at this depth covers about 58.5 pixels, so 1.5 units shift the square by about
        // 88: its left edge goes from 181 to 269.
        node.m[3][0] = 1.5f * float(f);
        const SvMeshDraw model = {mesh, 1, flags, &node, nullptr};
        frame([&] {
            // The default perspective, the eye at the origin looking down -Z.
            SvSetScreenDefaults();
            SvApplyProjection();
            SvMatrix view;
            SvMtxIdentity(&view);
            SvDeviceSetViewMatrix(device_, view);
            SvDeviceSetVertexFormat(device_, SvVertexFormatFind(0x81000100));
            EXPECT_EQ(SvModelDrawMeshes(&model, &source_, 0), 4);
        });
        // Each sample lies inside the square in one frame and outside it in the other: 240 is
        // within 181-298 but left of 269, and 330 is within 269-386 but right of 298. The mask
        // drops the top byte, so only the colour is compared.
        const uint32_t centre = shown(240, 136) & 0xFFFFFF, right = shown(330, 136) & 0xFFFFFF;
        EXPECT_EQ(centre, f == 0 ? 0xFFFFFFu : 0u) << f;
        EXPECT_EQ(right, f == 0 ? 0u : 0xFFFFFFu) << f;
        EXPECT_EQ(shown(20, 20) & 0xFFFFFF, 0u);
        EXPECT_TRUE(saveShown("mesh_frame" + std::to_string(f)));
    }
}

TEST_F(SvMaterialDrawTest, OverrideListsDrawTheInstanceCopies) {
    SvMaterial* red = rec_.material(0, 1, 1, 0, 0);
    SvMaterial* blue = rec_.material(0, 1, 0, 0, 1);
    const SvPrimList* quad = rec_.quad(0);
    SvMeshRecord* mesh = rec_.take<SvMeshRecord>();
    mesh->lists[0] = guest::GuestPtr<const SvMaterialEntry>(rec_.entry(red, quad));
    mesh->listCount[0] = 1;
    // There is one replacement per mesh list, in the same order. Lists 1 and 2 are empty in this
    // mesh, so their places can be null.
    const SvMaterialEntry* copies[3] = {rec_.entry(blue, quad), nullptr, nullptr};
    const uint16_t flags[1] = {0};
    SvMatrix node;
    SvMtxIdentity(&node);
    // The model's own entry draws red; with override lists the copy's blue.
    for (int k = 0; k < 2; ++k) {
        SvMeshDraw model = {mesh, 1, flags, &node, nullptr};
        if (k == 1)
            model.overrideLists = copies;
        frame([&] {
            SvSetScreenDefaults();
            SvApplyProjection();
            SvMatrix view;
            SvMtxIdentity(&view);
            SvDeviceSetViewMatrix(device_, view);
            SvDeviceSetVertexFormat(device_, SvVertexFormatFind(0x81000100));
            EXPECT_EQ(SvModelDrawMeshes(&model, &source_, 0), 4);
            EXPECT_EQ(device_->diffuse[0], k == 0 ? 1.0f : 0.0f) << k;
            EXPECT_EQ(device_->diffuse[2], k == 0 ? 0.0f : 1.0f) << k;
        });
    }
}

// Mode 1 alone selects the full list routine. The others share the simple one and differ in
// whether a primitive routine is set: modes 0 and 5 have one, 6 and 2 have none. The test ends in
// mode 1.
TEST_F(SvMaterialDrawTest, DrawModesPickTheListRoutines) {
    const struct {
        int mode;
        SvMaterialListFn list;
        bool prims;
    } cases[] = {{1, SvDrawMaterialList, true},
                 {0, SvDrawMaterialListSimple, true},
                 {5, SvDrawMaterialListSimple, true},
                 {6, SvDrawMaterialListSimple, false},
                 {2, SvDrawMaterialListSimple, false}};
    for (const auto& c : cases) {
        SvSetDrawMode(c.mode);
        EXPECT_EQ(SvGetMaterialDrawFn(), c.list) << c.mode;
        EXPECT_EQ(SvGetPrimListDrawFn() != nullptr, c.prims) << c.mode;
    }
    SvSetDrawMode(1);
    EXPECT_EQ(SvGetPrimListDrawFn(), SvDrawPrimList);
}

TEST_F(SvMaterialDrawTest, ReducedPathDrawsIndexedStripsInsideTheBuffers) {
    // Eight vertices; strips of four indices from the list's first index and first vertex.
    uint16_t* indices = rec_.take<uint16_t>(8);
    const uint16_t values[8] = {0, 1, 2, 3, 0, 1, 2, 9};
    std::memcpy(indices, values, sizeof values);
    source_.indices = indices;
    source_.indexCount = 8;
    SvMaterial* m = rec_.material(0, 0, 1, 1, 1);
    // Both the index range and each index plus the first vertex must stay inside their buffers.
    // From vertex 4, index 3 reaches 4 + 3 = 7, the last vertex; from vertex 5 it reaches 8 and
    // the list is dropped. Starting at index 6, four indices would need positions 6-9 of only 8.
    const struct {
        uint32_t firstIndex, firstVertex;
        uint16_t count;
        int want;
    } cases[] = {
        {0, 0, 4, 4},  // indices 0-3
        {0, 4, 4, 4},  // vertices 4-7
        {0, 5, 4, 0},  // index 3 past the buffer from vertex 5
        {4, 0, 4, 0},  // index 9 past the eight vertices
        {6, 0, 4, 0},  // past the index data
    };
    for (const auto& c : cases) {
        SvPrimList* p = rec_.quad(c.firstVertex);
        // quad() has set a count of 4 for the unindexed form; clearing it leaves the list
        // described by its indices.
        p->vertexCount = 0;
        p->indexCount = c.count;
        p->firstIndex = c.firstIndex;
        SvMaterialEntry* e = rec_.entry(m, p);
        frame([&] {
            SvDeviceSetVertexFormat(device_, SvVertexFormatFind(0x81000100));
            EXPECT_EQ(SvDrawMaterialListSimple(e, 1, &source_), c.want)
                << c.firstIndex << " " << c.firstVertex;
        });
    }
}

}  // namespace
