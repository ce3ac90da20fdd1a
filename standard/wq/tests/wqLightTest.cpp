/*
 * Sets lights, ambient colour and fog through the library's setters and checks either the stored
 * light or the GE words that follow. Light setters change stored state, which wqUploadLights then
 * turns into commands, so the upload tests set everything up before capturing. Most word checks
 * use Last, since what counts is the final value a command register receives.
 */
#include "standard/wq/wqLight.h"

#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "standard/wq/tests/GeWords.h"

namespace {

using wqtest::GeFloatOf;
using wqtest::GeWords;
using wqtest::Last;
using wqtest::W;

class WqLightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        wqInitLights();
        // Clears the view matrix that another test may have set, so positions and directions start
        // out untransformed.
        wqSetLightViewMatrix(nullptr);
    }
};

TEST_F(WqLightTest, RangeSpotAndRotation) {
    struct Case {
        // The quadratic factor is 1 / range², limited to 1e12: a range of 2 gives 0.25, while 0
        // and 1e-13 both reach the limit instead of dividing by nearly nothing.
        float range, c, l, q;
    } cases[] = {{0.0f, 1, 0, 1e12f}, {2.0f, 1, 0, 0.25f}, {1e-13f, 1, 0, 1e12f}};
    for (const Case& c : cases) {
        wqSetLightRange(1, c.range);
        const WqLight* l = wqGetLight(1);
        EXPECT_EQ(l->attenuation[0], c.c);
        EXPECT_EQ(l->attenuation[1], c.l);
        EXPECT_FLOAT_EQ(l->attenuation[2], c.q) << c.range;
    }
    // Angles count 65536 to a full turn, so 16384 is a quarter turn and its cosine is 0.
    wqSetLightSpotAngle(2, 16384);
    EXPECT_NEAR(wqGetLight(2)->spotCutoff, 0.0f, 1e-6f);
    // With no rotation a light points along negative z.
    wqSetLightRotation(3, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(wqGetLight(3)->direction[2], -1.0f);
    EXPECT_FLOAT_EQ(wqGetLight(3)->direction[0], 0.0f);
    wqSetLightRange(4, 5.0f);  // past the four lights: ignored
    EXPECT_EQ(wqGetLight(4), nullptr);
}

TEST_F(WqLightTest, UploadOfADirectionalLight) {
    const float colour[4] = {1.5f, 0.5f, 1.0f, 1.0f};
    const float dir[3] = {0.0f, 0.0f, -2.0f};
    WqLightDesc d{};
    // Red is 1.5 * 0.5 = 0.75, and 0.75 * 255 is cut to 0xBF. Green becomes 0x3F and blue 0x7F,
    // with red in the low byte: 0x7F3FBF.
    wqMakeLightDesc(&d, colour, 0.5f, dir);
    wqSetLightFromDesc(0, &d, kWqLightDirectional);
    wqSetLightEnable(0, 1);
    wqSetAmbientColour(1.0f, 0.0f, 0.5f);
    std::vector<uint32_t> words = GeWords([] { wqUploadLights(); });
    // Intensity 0.5 halves each channel before it becomes a byte.
    EXPECT_EQ(words[0], W(0x5C, 0x7F00FF));
    EXPECT_EQ(words[1], W(0x5D, 0xFF));
    EXPECT_EQ(Last(words, 0x18), 1);
    EXPECT_EQ(Last(words, 0x19), 0);
    EXPECT_EQ(Last(words, 0x1B), 0);
    EXPECT_EQ(Last(words, 0x8F), 0);  // a description sets a black ambient
    EXPECT_EQ(Last(words, 0x90), 0x7F3FBF);
    EXPECT_EQ(Last(words, 0x91), 0x7F3FBF);
    EXPECT_EQ(Last(words, 0x5F), 1);  // directional, diffuse and specular
    // Direction normalised and negated into the position words.
    EXPECT_FLOAT_EQ(GeFloatOf(Last(words, 0x65)), 1.0f);
    EXPECT_EQ(GeFloatOf(Last(words, 0x63)), 0.0f);
    EXPECT_EQ(wqKeptAmbientColour(), W(0x5C, 0x7F00FF));

    // The light keeps its unscaled colour, so raising the intensity brings back the full 1.5
    // rather than the halved value.
    wqSetLightIntensity(0, 1.0f);  // a channel of 1.5 is sent as 255
    words = GeWords([] { wqUploadLights(); });
    EXPECT_EQ(Last(words, 0x90), 0xFF7FFF);
}

TEST_F(WqLightTest, PointAndSpotLightsUseTheViewMatrix) {
    WqMatrix view;
    // Moves z by -10, which takes the point light from z 3 to -7. The spot direction is only
    // rotated, so this translation leaves it alone.
    wqMatTranslation(&view, 0, 0, -10);
    wqSetLightViewMatrix(&view);
    wqSetLightType(1, kWqLightPoint);
    wqSetLightPosition(1, 1, 2, 3);
    wqSetLightRange(1, 2.0f);
    wqSetLightEnable(1, 1);
    wqSetLightType(2, kWqLightSpot);
    wqSetLightTarget(2, 0, -1, 0);
    // 8192 is an eighth of a turn, whose cosine 0.7071 is sent as the cutoff.
    wqSetLightSpotAngle(2, 8192);
    wqSetLightEnable(2, 1);
    std::vector<uint32_t> words = GeWords([] { wqUploadLights(); });
    EXPECT_EQ(Last(words, 0x60), 0x101u);
    EXPECT_FLOAT_EQ(GeFloatOf(Last(words, 0x68)), -7.0f);
    EXPECT_FLOAT_EQ(GeFloatOf(Last(words, 0x7E)), 1.0f);
    EXPECT_FLOAT_EQ(GeFloatOf(Last(words, 0x80)), 0.25f);
    EXPECT_EQ(Last(words, 0x61), 0x201u);
    // Spot direction: target - position negated, rotated by the view.
    EXPECT_FLOAT_EQ(GeFloatOf(Last(words, 0x76)), 1.0f);
    EXPECT_NEAR(GeFloatOf(Last(words, 0x8D)), 0.7071f, 1e-3f);
}

TEST_F(WqLightTest, FogCommands) {
    // Equal near and far values must give a factor of 0, not a division by zero. The range 0 to 4
    // further down gives 1 / 4 = 0.25.
    std::vector<uint32_t> words = GeWords([] { wqSetFogRange(10, 10); });
    EXPECT_EQ(Last(words, 0xCE), 0);
    words = GeWords([] {
        wqSetFogColour(1.0f, 0.0f, 0.0f);
        wqSetFogRange(0, 4);
        wqSetFogMode(1);
    });
    EXPECT_EQ(Last(words, 0xCF), 0xFF);
    EXPECT_FLOAT_EQ(GeFloatOf(Last(words, 0xCE)), 0.25f);
    EXPECT_FLOAT_EQ(GeFloatOf(Last(words, 0xCD)), 4.0f);
    EXPECT_EQ(Last(words, 0x1F), 1);
    // Mode 2 is stored without sending anything, unlike mode 1 above; wqApplyFog sends the word
    // explicitly.
    words = GeWords([] { wqSetFogMode(2); });
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(wqGetFogMode(), 2);
    words = GeWords([] { wqApplyFog(0); });
    EXPECT_EQ(words, std::vector<uint32_t>{W(0x1F, 0)});
}

}  // namespace
