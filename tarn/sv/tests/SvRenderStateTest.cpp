/*
 * Checks the render state module against a running graphics device from the fixture. Format and
 * preset lookups are compared with expected tables, setters are read back through the stored state
 * and its valid flag, and render modes are read from the GE's command registers after a frame has
 * run. State passes from a setter into the stored record, which marks its group invalid, and an
 * apply call then turns an invalid group into GE commands.
 */
#include <gtest/gtest.h>

#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"

using namespace svtest;

namespace {

// A GE command word has its opcode in the top 8 bits, so the mask leaves the 24-bit argument
// alone.
uint32_t arg(int cmd) {
    return sceGeGetCmd(cmd) & 0xFFFFFF;
}

class SvRenderStateTest : public GraphicsFixture {
  protected:
    // Applies the render state for a render mode inside a frame list and runs it.
    void applyFor(uint32_t mode) {
        // The mode is stored before the invalidate, and the apply comes last. A group still marked
        // valid could be skipped, and the registers would then show the mode of the previous call.
        SvBeginFrame();
        device_->renderMode = mode;
        SvRenderStateInvalidate();
        SvRenderStateApply();
        SvEndFrame();
        SvFrameFlip();
    }
};

TEST_F(SvRenderStateTest, VertexFormatTableHoldsTheBuiltInFormats) {
    start();
    EXPECT_EQ(SvVertexFormatsCount(), 180);
    struct Case {
        uint32_t id, type;
        int skinning, normals;
    };
    // The rows mix skinned and unskinned formats, with and without normals, so a lookup that
    // returns a neighbouring entry fails in at least one column.
    for (const Case& c :
         {Case{0x81000002, 0x47FF, 1, 1}, Case{0x81000058, 0x1C5C2, 1, 1},
          Case{0x81000150, 0x1C2, 0, 1}, Case{0x81000210, 0x19E, 0, 0},
          Case{0x91000018, 0x1C5A2, 1, 1}, Case{0x81001000, 0x180, 0, 0},
          Case{0x81080100, 0x1C01FF, 0, 1}, Case{0x91030001, 0x1C3A2 + 0x80000, 1, 1},
          Case{0x80001003, 0x1FC, 0, 1}, Case{0x80001005, 0x19F, 0, 0}}) {
        SCOPED_TRACE(c.id);
        const SvVertexFormat* f = SvVertexFormatFind(c.id);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->vertexType, c.type);
        EXPECT_EQ(f->skinning, c.skinning);
        EXPECT_EQ(f->hasNormals, c.normals);
    }
    EXPECT_EQ(SvVertexFormatFind(0x81000009), nullptr);
    EXPECT_EQ(SvVertexFormatFind(0x80001006), nullptr);
}

TEST_F(SvRenderStateTest, SettersStoreAndInvalidate) {
    start();
    SvRenderStateInit();
    SvValidateStateGroup(kSvStateRender);
    // A negative near value is stored as its magnitude, so -10 becomes 10. That equals the far
    // value, which is moved up to 10.001 to keep the range from being empty. With -3 and 7 the
    // stored near is 3 and far stays 7.
    SvSetFogRange(-10.0f, 10.0f);
    EXPECT_EQ(SvGetRenderState().fogNear, 10.0f);
    EXPECT_EQ(SvGetRenderState().fogFar, 10.001f);
    EXPECT_FALSE(SvIsStateGroupValid(kSvStateRender));
    SvSetFogRange(-3.0f, 7.0f);
    EXPECT_EQ(SvGetRenderState().fogNear, 3.0f);
    EXPECT_EQ(SvGetRenderState().fogFar, 7.0f);
    // Enabling fog twice invalidates once.
    SvSetFogEnable();
    // Marked valid by hand, so that a second enable that wrongly invalidated the group would show.
    SvValidateStateGroup(kSvStateRender);
    SvSetFogEnable();
    EXPECT_TRUE(SvIsStateGroupValid(kSvStateRender));
    SvSetFogDisable();
    EXPECT_FALSE(SvIsStateGroupValid(kSvStateRender));
}

TEST_F(SvRenderStateTest, RenderModesProgramBlendingDepthWritesAndAlphaTest) {
    start();
    SvRenderStateInit();
    applyFor(2);
    EXPECT_EQ(arg(ge::BLEND) & 1, 1u);
    EXPECT_EQ(arg(ge::ZWRITEDISABLE) & 1, 1u);  // no depth writes
    // The alpha test argument holds the function in bits 0-7, the reference in bits 8-15 and the
    // mask in bits 16-23. In 0xFF7F07 the reference is therefore 0x7F.
    EXPECT_EQ((arg(ge::ALPHATESTFUNC) >> 8) & 0xFF, 0u);
    applyFor(1);
    EXPECT_EQ(arg(ge::BLEND) & 1, 0u);
    EXPECT_EQ(arg(ge::ZWRITEDISABLE) & 1, 0u);
    EXPECT_EQ(arg(ge::ALPHATESTFUNC), 0xFF7F07u);  // greater or equal 127, mask 0xFF
    applyFor(0);
    EXPECT_EQ(arg(ge::BLEND) & 1, 0u);
    EXPECT_EQ((arg(ge::ALPHATESTFUNC) >> 8) & 0xFF, 0u);
    EXPECT_EQ(arg(ge::DEPTHTEST) & 1, 1u);
}

TEST_F(SvRenderStateTest, PresetsAndTextureList) {
    start();
    struct Blend {
        int preset, op, src, dst;
        uint32_t srcFix, dstFix;
    };
    // GU_FIX takes its factor from the matching fixed colour: preset 2 multiplies the source by
    // white and the destination by black, which replaces the destination.
    for (const Blend& b : {Blend{2, GU_ADD, GU_FIX, GU_FIX, 0xFFFFFFFF, 0},
                           Blend{3, GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0},
                           Blend{5, GU_REVERSE_SUBTRACT, GU_SRC_ALPHA, GU_FIX, 0, 0xFFFFFFFF}}) {
        const SvBlendPreset* p = SvGetBlendPreset(b.preset);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->op, b.op);
        EXPECT_EQ(p->src, b.src);
        EXPECT_EQ(p->dst, b.dst);
        EXPECT_EQ(p->srcFix, b.srcFix);
        EXPECT_EQ(p->dstFix, b.dstFix);
    }
    EXPECT_EQ(SvGetBlendPreset(8), nullptr);
    uint16_t mag, min, u, v;
    SvTexFilterFromPreset(1, &mag, &min);
    EXPECT_EQ(mag, GU_LINEAR);
    EXPECT_EQ(min, GU_LINEAR_MIPMAP_NEAREST);
    SvTexWrapFromIndex(2, &u, &v);
    EXPECT_EQ(u, GU_CLAMP);
    EXPECT_EQ(v, GU_REPEAT);
    EXPECT_EQ(SvTextureListCount(), 1);  // the debug print's font
    SvTextureListClear();
    EXPECT_EQ(SvTextureListGetImage(0), nullptr);
}

}  // namespace
