/*
 * Checks where points land on the screen and which lines of debug text a unit gets. The fixture
 * sets up one camera whose results can be worked out by hand, and the first test compares the
 * projection with those. The other two tests fill one buffer of lines again and again, changing
 * the switches, the acting unit, the weapon or the landform query between calls. These are shared
 * state that outlives a call, so the order of the steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvScreen.h"

using namespace unittest;

class SlgUnitViewTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        SvSetDisplaySize(480.0f, 272.0f);
        // A field of view whose half is a quarter turn's half: tan = 1, f = 272 / 2.
        screen_.projection.fov = 1.5707964f;
        screen_.projection.nearClip = -1.0f;
        screen_.projection.centerX = 240.0f;
        screen_.projection.centerY = 136.0f;
        screen_.projection.aspectX = 1.0f;
        screen_.projection.aspectY = 1.0f;
        // With an identity view the test points are already in eye space, where a negative z lies
        // in front of the eye.
        SvMtxIdentity(&view_);
    }
    SvScreen screen_;
    SvMatrix view_;
};

TEST_F(SlgUnitViewTest, ProjectionScalesDividesOrClampsBehindTheEye) {
    const float f = SvProjection::GetFocalLength(&screen_.projection);
    ASSERT_NEAR(f, 136.0f, 0.05f);
    // The expected values follow one rule, x = 240 - px * f / d and y = 136 + py * f / d, where d
    // is z in front, 1 in the eye's plane and -1.01 behind. For the second point this gives 240 +
    // 68 = 308 and 136 + 34 = 170. They use the measured f, so its own tolerance does not add to
    // the error.
    const struct {
        const char* what;
        SvVector point;
        float x, y;
    } cases[] = {
        {"in the eye's plane: scaled, no division", {2, 1, 0, 1}, 240 - 2 * f, 1 * f + 136},
        {"in front", {10, -5, -20, 1}, 240 + 10 * f / 20, 5 * f / 20 + 136},
        {"behind: 0.01 beyond the near plane",
         {3, 2, 50, 1},
         240 + 3 * f / 1.01f,
         -2 * f / 1.01f + 136},
    };
    for (const auto& c : cases) {
        SvVector out{};
        SvProjectToScreen(&out, &screen_, &view_, &c.point);
        EXPECT_NEAR(out.x, c.x, 0.01f) << c.what;
        EXPECT_NEAR(out.y, c.y, 0.01f) << c.what;
        EXPECT_EQ(out.z, 0.0f) << c.what;
    }
    // A point behind the eye lands far from the centre on the side of its offset.
    SvVector right{3, 0, 50, 1}, left{-3, 0, 50, 1}, rOut{}, lOut{};
    SvProjectToScreen(&rOut, &screen_, &view_, &right);
    SvProjectToScreen(&lOut, &screen_, &view_, &left);
    // The offset of 3 becomes 3 * 136 / 1.01, about 404 pixels, so a limit of 300 leaves room.
    // Dividing by the raw z of 50 would give about 8 pixels, mirrored to the other side.
    EXPECT_GT(rOut.x, 240.0f + 300.0f);
    EXPECT_LT(lOut.x, 240.0f - 300.0f);
    // No point: `out` itself is projected.
    SvVector inPlace{10, -5, -20, 1};
    SvProjectToScreen(&inPlace, &screen_, &view_, nullptr);
    EXPECT_NEAR(inPlace.x, 240 + 10 * f / 20, 0.01f);
    EXPECT_NEAR(inPlace.y, 5 * f / 20 + 136, 0.01f);
}

TEST_F(SlgUnitViewTest, ParameterLinesFollowTheSwitches) {
    Soldier* u = unit();
    SlgUnitParamLine lines[64];
    // Not the acting unit: nothing.
    switchesOn() = {"Base Param", "Ability", "Landform Type", "Selected Weapon Param",
                    "Plus Param"};
    // All five sections are switched on here, so the zero comes from the acting unit check alone.
    EXPECT_EQ(SlgUnitBuildParamLines(u, lines, 64), 0);
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = u->GetUnitId();
    switchesOn().clear();
    EXPECT_EQ(SlgUnitBuildParamLines(u, lines, 64), 0);

    switchesOn() = {"Ability"};
    ASSERT_EQ(SlgUnitBuildParamLines(u, lines, 64), 8);
    EXPECT_EQ(lines[0].y, 48.0f);
    EXPECT_EQ(lines[0].x, 40.0f);
    // Searching back from position 0 is a starts-with test, so the number after the label is left
    // open.
    EXPECT_EQ(std::string(lines[0].text).rfind("  Shooting : ", 0), 0u);
    // Rows are 8 apart: eight lines from y = 48, which is row 6, end on row 13 at y = 104.
    EXPECT_EQ(lines[7].y, 8.0f * 13);
    // The soldier's job record gives the distance at which it finds hidden units.
    EXPECT_STREQ(lines[4].text, "Detect Hidden Dist : 0.0");
    const float detect = 120.5f;
    // The float goes to byte 12 of the job's own record, so the next build must read it from
    // there.
    std::memcpy(const_cast<uint8_t*>(BmGetJob(0, 0)->record) + 12, &detect, 4);
    SlgUnitBuildParamLines(u, lines, 64);
    EXPECT_STREQ(lines[4].text, "Detect Hidden Dist : 120.5");

    switchesOn() = {"Base Param", "Landform Type"};
    ASSERT_EQ(SlgUnitBuildParamLines(u, lines, 64), 9);
    EXPECT_STREQ(lines[0].text, "[Base Param]");
    EXPECT_STREQ(lines[1].text, "   Name : Soldier");
    EXPECT_EQ(lines[7].y, 8.0f * 14);
    EXPECT_STREQ(lines[7].text, "[Landform Type]");
    EXPECT_STREQ(lines[8].text, "        Land Attribute : Error");  // no map: no attribute
    SlgMapSetLandformQuery([](int32_t, float, float) { return 3; });
    SlgUnitBuildParamLines(u, lines, 64);
    EXPECT_STREQ(lines[8].text, "        Land Attribute : Wood");
    // Value 10 still has a name, as checked below, while 11 must fall back to Error.
    SlgMapSetLandformQuery([](int32_t, float, float) { return 11; });
    SlgUnitBuildParamLines(u, lines, 64);
    EXPECT_STREQ(lines[8].text, "        Land Attribute : Error");
    // The query stays set until it is replaced, so it is cleared before other tests run without a
    // map.
    SlgMapSetLandformQuery(nullptr);
    EXPECT_STREQ(SlgLandformName(10), "NonAtribute");
    EXPECT_STREQ(SlgLandformName(-1), "Error");

    // Rates print with a percent sign; the plus section stands at x = 5.
    switchesOn() = {"Plus Param"};
    ASSERT_EQ(SlgUnitBuildParamLines(u, lines, 64), 7);
    EXPECT_EQ(lines[0].x, 5.0f);
    EXPECT_EQ(lines[0].y, 48.0f);
    char expected[96];
    // The rates are read from the member itself, so the test fixes the format and not the numbers.
    std::snprintf(expected, sizeof expected, "[LEG_ABNORMAL] : %d%% , [ABNORMAL] : %d%%",
                  u->member->GetLegAbnormal(-1), u->member->GetAbnormal(-1));
    EXPECT_STREQ(lines[4].text, expected);
    EXPECT_NE(std::string(lines[4].text).find("% , [ABNORMAL]"), std::string::npos);
}

TEST_F(SlgUnitViewTest, WeaponSectionLinesMoveWithTheHitRangeType) {
    // Three weapons that differ in the word at 24, the hit range type: 1 is a sphere, -1 none and
    // 5 radiation. The half word at 82 is the number by which PutWeapon picks them.
    load({R("BmQzWeaponInfo", 128)
              .i32(16, 0)
              .i32(24, 1)
              .f32(28, 7.0f)  // the message word's place, not the radius
              .f32(32, 12.5f)
              .i16(82, 46)
              .i16(84, 0x18)
              .i8(121, 6)
              .i8(122, 0x7F),
          R("BmQzWeaponInfo", 128).i32(16, 0).i32(24, -1).i16(82, 47).i8(121, 6).i8(122, 0x7F),
          R("BmQzWeaponInfo", 128)
              .i32(16, 0)
              .i32(24, 5)
              .f32(32, 3.0f)
              .f32(36, 4.0f)
              .f32(40, 30.0f)
              .i16(82, 48)
              .i8(121, 6)
              .i8(122, 0x7F)});
    Soldier* u = unit();
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = u->GetUnitId();
    switchesOn() = {"Selected Weapon Param"};
    SlgUnitParamLine lines[64];
    u->member->PutWeapon(0, 46);
    u->member->SelectWeapon(0);
    ASSERT_EQ(SlgUnitBuildParamLines(u, lines, 64), 12);
    EXPECT_STREQ(lines[0].text, "[Selected Weapon Param]");
    EXPECT_STREQ(lines[3].text, "       Critical : Valid");
    EXPECT_STREQ(lines[4].text, "      Blow Away : Valid");
    EXPECT_STREQ(lines[5].text, "     Min Damage : Invalid");
    EXPECT_STREQ(lines[6].text, " Hit Range Type : Sphere");
    EXPECT_EQ(lines[6].y, 8.0f * 13);
    EXPECT_STREQ(lines[7].text, "   Range Radius : 12.5");
    EXPECT_EQ(lines[8].y, 8.0f * 15);  // the limit coefficient after the type lines
    // Slot 0 stays selected, so replacing its weapon is enough to change the section. Without a
    // type its two lines go, 12 becomes 10, and the coefficient moves up from row 15 to row 13.
    u->member->PutWeapon(0, 47);
    ASSERT_EQ(SlgUnitBuildParamLines(u, lines, 64), 10);
    EXPECT_EQ(std::string(lines[6].text).rfind("Hit Range Limit Coeff : ", 0), 0u);
    EXPECT_EQ(lines[6].y, 8.0f * 13);
    // The radiation angles the radiation attack reads (after the radius).
    u->member->PutWeapon(0, 48);
    ASSERT_EQ(SlgUnitBuildParamLines(u, lines, 64), 12);
    EXPECT_STREQ(lines[6].text, " Hit Range Type : Radiation");
    // Radiation also takes a single value line, with the floats at 36 and 40 joined in it, so the
    // count is 12 again.
    EXPECT_STREQ(lines[7].text, "Range Radiation Angle X/Y : 4.0/30.0");
}
