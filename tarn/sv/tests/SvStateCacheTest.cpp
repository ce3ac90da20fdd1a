/*
 * Tests the cached GE state: light slots, overrides, the viewport with its scissor, and the
 * projection. Setters write records and mark their group invalid, and an apply call sends an
 * invalid group and marks it valid, so the tests count sends or capture the command words written
 * to the list. Lights are applied inside a frame because the commands need an open list. Some
 * tests shut the system down and start it again to see that records return to their defaults.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"

using namespace svtest;

namespace {

class SvStateCacheTest : public GraphicsFixture {};

// Builds a slot record with both colours white. Intensity and range stay 0 unless given, which
// suits the directional and positional kinds; the ranged cases pass both.
SvLightSlotRecord light(uint32_t kind, float x, float y, float z, float intensity = 0.0f,
                        float range = 0.0f) {
    SvLightSlotRecord l{};
    l.kind = kind;
    l.position[0] = x;
    l.position[1] = y;
    l.position[2] = z;
    l.intensity = intensity;
    l.range = range;
    for (int i = 0; i < 4; ++i)
        l.colourA[i] = l.colourB[i] = 1.0f;
    return l;
}

// Each hardware light goes to the GE as its own kind at its own vector: directional lights along
// their direction, positional lights as point lights at their position.
TEST_F(SvStateCacheTest, HardwareLightsTakeTheirOwnTypeAndVector) {
    start(3);
    frame([&] {
        SvClearLights();
        const SvLightSlotRecord directional = light(1, 0, -1, 0), positional = light(2, 1, 2, 3);
        // Scene slots begin at 3 and GE lights at 0, so slot 3 is expected as GE light 0 and slot
        // 4 as GE light 1.
        SvSetLight(3, &directional);
        SvEnableLight(3, 1);
        SvSetLight(4, &positional);
        SvEnableLight(4, 1);
        // The list pointer is read before and after the apply call, so the copied words are just
        // those the call wrote.
        const uint32_t* from = sceGuGetListPointer();
        SvApplyLights();
        const std::vector<uint32_t> words(from,
                                          static_cast<const uint32_t*>(sceGuGetListPointer()));
        struct Expect {
            int light;
            uint32_t type;
            float x, y, z;
        };
        // Record kind 1 is expected as GE type 0 (directional) and kind 2 as GE type 1 (point).
        const Expect expected[] = {{0, 0, 0.0f, -1.0f, 0.0f}, {1, 1, 1.0f, 2.0f, 3.0f}};
        for (const Expect& e : expected) {
            // The start values 0xFF and 9 match no expected result, so a light whose commands are
            // missing from the list fails the comparison.
            uint32_t type = 0xFF;
            float v[3] = {9.0f, 9.0f, 9.0f};
            for (uint32_t w : words) {
                const int cmd = int(w >> 24);
                // The light type sits in bits 8-9 of the command word. The scan does not stop at
                // the first match, so the last word written for a register counts, as it does on
                // the GE.
                if (cmd == ge::LIGHTTYPE0 + e.light)
                    type = (w >> 8) & 3;
                // The x, y and z registers of the lights follow one another, three to a light: the
                // x of light 1 is LX0 + 3.
                for (int k = 0; k < 3; ++k)
                    if (cmd == ge::LX0 + 3 * e.light + k)
                        v[k] = ge::argFloat(w & 0xFFFFFF);
            }
            EXPECT_EQ(type, e.type) << "light " << e.light;
            EXPECT_FLOAT_EQ(v[0], e.x) << "light " << e.light;
            EXPECT_FLOAT_EQ(v[1], e.y) << "light " << e.light;
            EXPECT_FLOAT_EQ(v[2], e.z) << "light " << e.light;
        }
    });
}

TEST_F(SvStateCacheTest, LightsAreSentOnceUnlessARangedLightIsInReach) {
    start(3);
    struct Case {
        SvLightSlotRecord record;
        float objectX;
        uint32_t sendsForTwoDraws;
        int firstSlot;
    };
    // The ranged light sits at the origin with range 10. An object at x = 5 is within reach, and
    // as reach depends on the object's position the lights go out again for the second draw: two
    // sends. At x = 10 the distance equals the range, which counts as out of reach, so one send is
    // enough and no slot is used.
    const Case cases[] = {
        {light(1, 0, -1, 0), 0.0f, 1, 3},           // directional
        {light(2, 1, 2, 3), 0.0f, 1, 3},            // positional
        {light(18, 0, 0, 0, 4, 10), 5.0f, 2, 3},    // ranged, in reach: sent for every draw
        {light(18, 0, 0, 0, 4, 10), 10.0f, 1, -1},  // exactly at its range: not used
    };
    for (const Case& c : cases) {
        frame([&] {
            SvClearLights();
            SvSetLight(3, &c.record);
            SvEnableLight(3, 1);
            SvSetLightObjectPosition(c.objectX, 0.0f, 0.0f);
            // The send counter runs on across cases, so only its growth is compared.
            const uint32_t before = SvGetLightSendCount();
            SvApplyLights();
            SvApplyLights();
            EXPECT_EQ(SvGetLightSendCount() - before, c.sendsForTwoDraws) << c.record.kind;
            // -1 stands for a GE light with no slot behind it.
            EXPECT_EQ(SvGetAppliedLightSlot(0), c.firstSlot) << c.record.kind;
            EXPECT_EQ(SvGetAppliedLightSlot(1), -1);
        });
    }
    // The frame's end invalidates every group: the next frame sends the lights again.
    frame([] {
        EXPECT_EQ(SvStateIsValid(kSvStateLights), 0);
        // The out-of-reach light of the last case is still stored. Applying it counts as one send,
        // just as in the fourth row above.
        const uint32_t before = SvGetLightSendCount();
        SvApplyLights();
        EXPECT_EQ(SvGetLightSendCount() - before, 1u);
    });
}

TEST_F(SvStateCacheTest, FourGeLightsInSlotOrderDirectionalFirst) {
    start(3);
    frame([] {
        SvClearLights();
        // Six lights compete for four GE lights. The positional one has the lowest slot, yet the
        // directional ones in slots 4 to 7 are taken first; slot 3 and slot 8 are left out.
        const SvLightSlotRecord point = light(2, 0, 0, 0);
        SvSetLight(3, &point);
        SvEnableLight(3, 1);
        for (int s = 4; s <= 8; ++s) {
            const SvLightSlotRecord d = light(1, 0, 0, -1);
            SvSetLight(s, &d);
            SvEnableLight(s, 1);
        }
        // Slots 0-2 are not scene lights.
        const SvLightSlotRecord ignored = light(1, 1, 0, 0);
        SvSetLight(0, &ignored);
        SvEnableLight(0, 1);
        SvApplyLights();
        const std::vector<int> used = {SvGetAppliedLightSlot(0), SvGetAppliedLightSlot(1),
                                       SvGetAppliedLightSlot(2), SvGetAppliedLightSlot(3)};
        EXPECT_EQ(used, (std::vector<int>{4, 5, 6, 7}));
        // Five directional lights from slot 3: the first four.
        SvClearLights();
        for (int slot = 3; slot <= 7; ++slot) {
            const SvLightSlotRecord d = light(1, 0, 1, 0);
            SvSetLight(slot, &d);
            SvEnableLight(slot, 1);
        }
        SvApplyLights();
        EXPECT_EQ(SvGetAppliedLightSlot(0), 3);
        EXPECT_EQ(SvGetAppliedLightSlot(3), 6);
    });
}

TEST_F(SvStateCacheTest, LightObjectsAndTheApplierShareTheSlots) {
    start(3);
    frame([] {
        SvClearLights();
        // A light object's directional light in slot 4 is a slot the applier sends.
        const SvGeLightData sun{{1, 0.5f, 0.25f, 1}, {0, 0, 0, 1}, {0, 0, -1, 0}};
        SvGeLightLoad(4, &sun);
        SvGeLightEnable(4, 1);
        // The group is invalidated by hand, so the apply call below cannot skip the slot as
        // already sent.
        SvStateInvalidate(kSvStateLights);
        SvApplyLights();
        EXPECT_EQ(SvGetAppliedLightSlot(0), 4);
        EXPECT_EQ(SvGetAppliedLightSlot(1), -1);
        // A record the state cache sets reads back through the light objects' view.
        const SvLightSlotRecord point = light(2, 3, 4, 5);
        SvSetLight(6, &point);
        SvEnableLight(6, 1);
        EXPECT_EQ(SvGeLightIsEnabled(6), 1);
        // The light object's view returns the record's position as its direction: x = 3 at index 0
        // and z = 5 at index 2. The fourth component is carried over too.
        const SvGeLightData seen = SvGeGetLight(6);
        EXPECT_FLOAT_EQ(seen.direction[0], 3.0f);
        EXPECT_FLOAT_EQ(seen.direction[2], 5.0f);
        EXPECT_FLOAT_EQ(seen.direction[3], point.position[3]);
        SvClearLights();
        EXPECT_EQ(SvGeLightIsEnabled(4), 0);
    });
}

TEST_F(SvStateCacheTest, OverridesResetToDAndH) {
    start(3);
    SvSetOverrideB(1, 9);
    SvSetOverrideA(5);
    SvSetOverrideD(0, 7);
    // With this override switched off, the getter hands back the value it was given. After the
    // reset below, the same call returns 2.
    EXPECT_EQ(SvGetOverrideD(-3), -3);
    SvSetOverrideJ(2, 1, 0.5f);
    // No call so far has touched bit 0x80, so it was set before the test began. Bit 0x8 is gone
    // because the D override was switched off.
    EXPECT_EQ(SvGetOverrides().flags, 0x1u | 0x2u | 0x80u | 0x40000000u);
    SvLockOverrideH(1, 6);
    SvSetOverrideH(0, 1);  // forced on with the locked value
    EXPECT_EQ(SvGetOverrides().h, 6);
    EXPECT_NE(SvGetOverrides().flags & 0x80u, 0u);
    // The first argument selects the bits to keep and the second the bits to add: 0x40000083 &
    // 0xFFFF is 0x83, and with 0x30000 added it is 0x30083.
    SvSetOverrideMask(0xFFFF, 0x30000);
    EXPECT_EQ(SvGetOverrides().flags, 0x30083u);
    // Marked valid first, so the check after the reset proves that the reset itself invalidates
    // the group.
    SvStateMarkValid(kSvStateOverrides);
    SvResetOverrides();
    EXPECT_EQ(SvStateIsValid(kSvStateOverrides), 0);
    EXPECT_EQ(SvGetOverrides().flags, 0x88u);
    EXPECT_EQ(SvGetOverrideD(-3), 2);
    EXPECT_EQ(SvGetOverrides().h, 0);
    EXPECT_EQ(SvGetOverrides().a, 0x7FFFFFFF);
    EXPECT_EQ(SvGetOverrides().lockH, 0);
}

TEST_F(SvStateCacheTest, StartUpSwitchesEveryLightOff) {
    start(3);
    frame([] {
        const SvLightSlotRecord d = light(1, 0, 0, -1);
        SvSetLight(3, &d);
        SvEnableLight(3, 1);
        SvApplyLights();
    });
    // Shows that the GE light really was on before the restart; without this the zeros below would
    // prove nothing.
    EXPECT_EQ(device_->lightType[0], 3);
    SvSystemTerm();
    // The pointer belongs to the system just shut down, so it is dropped before start(3) brings up
    // a new device.
    device_ = nullptr;
    start(3);
    for (int hw = 0; hw < 4; ++hw)
        EXPECT_EQ(device_->lightType[hw], 0) << hw;
    frame([] {
        SvApplyLights();
        EXPECT_EQ(SvGetAppliedLightSlot(0), -1);  // the slots were cleared too
    });
}

// The scissor rectangle is the viewport rect scaled and offset: corners = scale x rect + offset.
TEST_F(SvStateCacheTest, ScissorTakesTheViewportScaleAndOffset) {
    start(3);
    struct Case {
        // The rect holds start and end corners, not a size. The end is exclusive, while the GE's
        // scissor corners are inclusive. In the second case x runs from 10 * 2 + 5 = 25 to 110 * 2
        // + 5 = 225, giving 25 and 224, and y from 20 * 0.5 + 5 = 15 to 120 * 0.5 + 5 = 65, giving
        // 15 and 64.
        float rect[4], scale[2], offset[2];
        uint32_t x0, y0, x1, y1;  // inclusive GE corners
    };
    const Case cases[] = {
        {{10, 20, 110, 120}, {1, 1}, {0, 0}, 10, 20, 109, 119},
        {{10, 20, 110, 120}, {2, 0.5f}, {5, 5}, 25, 15, 224, 64},
        {{0, 0, 480, 272}, {0.5f, 0.5f}, {0, 0}, 0, 0, 239, 135},
    };
    for (const Case& c : cases) {
        frame([&] {
            // Works on a copy, so the stored viewport changes only when SvSetScreenViewport takes
            // it over.
            SvViewport v = SvGeGetViewport();
            SvViewport::SetRect(&v, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
            SvViewport::SetScale(&v, c.scale[0], c.scale[1]);
            SvViewport::SetOffset(&v, c.offset[0], c.offset[1]);
            SvSetScreenViewport(&v);
            sceGuEnable(GU_SCISSOR_TEST);
            const uint32_t* from = sceGuGetListPointer();
            SvApplyViewport();
            const std::vector<uint32_t> words(from,
                                              static_cast<const uint32_t*>(sceGuGetListPointer()));
            uint32_t s1 = 0, s2 = 0;
            for (uint32_t w : words) {
                if (int(w >> 24) == ge::SCISSOR1)
                    s1 = w & 0xFFFFFF;
                if (int(w >> 24) == ge::SCISSOR2)
                    s2 = w & 0xFFFFFF;
            }
            // Each scissor word packs y into the bits from 10 up and x into the low 10 bits.
            EXPECT_EQ(s1, c.y0 << 10 | c.x0) << c.scale[0];
            EXPECT_EQ(s2, c.y1 << 10 | c.x1) << c.scale[0];
            // Puts the defaults back, so the next case does not start from this one's scale and
            // offset.
            SvResetScreenState();
        });
    }
}

TEST_F(SvStateCacheTest, ScreenDefaultsAndTheViewportAppliedOncePerChange) {
    start(3);
    const SvProjection& p = SvGeGetProjection();
    // 1.0471976 is pi / 3, a 60 degree field of view. The centre is half of the 480 x 272 screen.
    EXPECT_FLOAT_EQ(p.fov, 1.0471976f);
    EXPECT_EQ(p.nearClip, -1.0f);
    EXPECT_EQ(p.farClip, -65535.0f);
    EXPECT_EQ(p.centerX, 240.0f);
    EXPECT_EQ(p.centerY, 136.0f);
    EXPECT_EQ(p.type, 0u);
    const SvViewport& v = SvGeGetViewport();
    EXPECT_EQ(v.endX, 480.0f);
    EXPECT_EQ(v.endY, 272.0f);
    EXPECT_EQ(SvGeGetScreen2D().aspectX, 1.0f);
    frame([] {
        SvProjection changed = SvGeGetProjection();
        changed.fov = 0.5f;
        SvSetScreenProjection(&changed);
        EXPECT_EQ(SvStateIsValid(kSvStateViewport | kSvStateProjection), 0);
        const int before = SvGetViewportRefreshCount();
        // The first call refreshes the invalid viewport and marks it valid, so the direct call
        // after it finds nothing to do and the count grows by one.
        SvStateApplyAll();
        SvApplyViewport();
        EXPECT_EQ(SvGetViewportRefreshCount() - before, 1);
        EXPECT_EQ(SvStateIsValid(kSvStateViewport), 1);
        EXPECT_EQ(SvGeGetProjection().fov, 0.5f);
    });
    SvSystemTerm();
    device_ = nullptr;
    start(3);
    EXPECT_FLOAT_EQ(SvGeGetProjection().fov, 1.0471976f);  // shut-down resets the records
}

}  // namespace
