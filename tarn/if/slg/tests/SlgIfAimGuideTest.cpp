/*
 * Exercises the aiming display (screen 41) with messages numbered from 49 to 61 and checks its
 * plates, readouts, gauge, dials, marker and trajectory arc. The mode set by message 49 decides
 * which of these are shown, and some steps depend on earlier ones: the gauge needs its plate shown
 * first, and the marker takes a new starting pair only after message 59. Most tests use a small
 * generated layout; one fixture takes the sample layouts instead, and the last one supplies a
 * common model with a texture. Messages arrive through the manager or, in the link test, through
 * the functions the battle itself calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfPartsListRow.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/SlgIfAimGuide.h"
#include "tarn/if/slg/SlgIfRangeRing.h"
#include "tarn/if/slg/SlgIfRouteStrip.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/LayoutBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace slgiftest;

namespace {

// Layout 5 of the battle model: parts 0..19 (numbers 10 and 11, texts 12, 16 and 19, pictures
// of picture 0 otherwise).
std::string aimLayout() {
    std::string s = "main -1\n";
    for (int id = 0; id <= 19; ++id) {
        int kind = 3;
        if (id == 10 || id == 11)
            kind = 4;
        else if (id == 12 || id == 16 || id == 19)
            kind = 5;
        // Only kind 3 gets a picture: id 3 becomes "part kind=3 id=3 sprite=0", id 12 just "part
        // kind=5 id=12".
        s += "part kind=" + std::to_string(kind) + " id=" + std::to_string(id) +
             (kind == 3 ? " sprite=0" : "") + "\n";
    }
    return s;
}

class SlgIfAimGuideTest : public ScreenTest {
  protected:
    tarnfix::Bytes battleModel() override {
        std::vector<tarnfix::SpriteDesc> sprites(14, chipSpriteDesc(4, 12));
        // Sprite 9 (picture 0): a gauge motion of 40 frames.
        sprites[9].scenes[0].motions[0].end = 40.0f;
        return battleModelWithLayout(5, aimLayout(), sprites);
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function. Without this check
        // the code would go on and open a screen on a setup that failed.
        if (HasFatalFailure())
            return;
        guide_ = open<SlgIfAimGuide>(41);
        ASSERT_NE(guide_, nullptr);
    }
    // An aiming-display message with argument words from word 16, through the manager.
    void send(int32_t id, std::vector<float> f = {}, std::vector<int32_t> i = {}) {
        IfMessage m(id);
        for (size_t k = 0; k < f.size(); ++k)
            m.words[4 + k].f = f[k];
        // Both lists start at words[4], so an integer overwrites the float at the same place. A
        // message that mixes the two, like 53 with a duration and a direction, is therefore built
        // by hand.
        for (size_t k = 0; k < i.size(); ++k)
            m.words[4 + k].i = i[k];
        manager_->OnMessage(nullptr, &m);
    }
    void arc(const IfArcArgs& a) {
        IfMessage m(57);
        // The message carries only a pointer, so the arguments have to live until OnMessage
        // returns.
        m.arc = &a;
        manager_->OnMessage(nullptr, &m);
    }
    // The apex height is base plus apex offset and does not count from the shooter: offset 10 on a
    // base of 1 puts the top at 11, which is 8 above a muzzle at 3. The extension fields keep
    // their defaults, and a test that needs them sets them on the result.
    static IfArcArgs arcOf(float sx, float sy, float sz, float tx, float ty, float tz, float apex,
                           float base = 0.0f) {
        IfArcArgs a;
        a.apexOffset = apex;
        a.baseHeight = base;
        a.shooter[0] = sx, a.shooter[1] = sy, a.shooter[2] = sz, a.shooter[3] = 1.0f;
        a.target[0] = tx, a.target[1] = ty, a.target[2] = tz, a.target[3] = 1.0f;
        return a;
    }
    // Returns copies, so a set taken before a message can be compared with the one after it.
    std::vector<SvVector> points() const {
        std::vector<SvVector> out;
        for (int i = 0; i < SlgIfRouteStrip::kPoints; ++i)
            out.push_back(guide_->GetArc()->GetPoint(i));
        return out;
    }
    // Compares exactly, without a tolerance, and a NaN counts as different. The loop runs over the
    // size of `a`, so `b` must be at least as long; two results of points() always are.
    static bool same(const std::vector<SvVector>& a, const std::vector<SvVector>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z)
                return false;
        return true;
    }
    // A missing part counts as hidden, so only a false result proves that the part exists.
    bool hidden(int32_t id) const {
        IfParts* p = guide_->GetParts(id);
        return !p || p->HasFlag(kIfClosed);
    }
    // Set by SetUp from the opened screen; the fixture does not delete it.
    SlgIfAimGuide* guide_ = nullptr;
};

TEST_F(SlgIfAimGuideTest, ItStartsHiddenAndEachModeShowsItsPlatesDialsAndDrawing) {
    // The layout ends at 19, so 30, 31, 888 and 999 are not from it. An id that does not exist
    // would pass here too; that the dials 30 and 31 exist is proved by the modes that show them.
    for (int32_t id : {0, 1, 3, 5, 6, 7, 8, 14, 17, 30, 31, 888, 999})
        EXPECT_TRUE(hidden(id)) << id;
    EXPECT_NE(guide_->GetFlags() & Task::kSkipDraw, 0u);
    struct Case {
        // The draw step runs exactly in the modes that draw something of their own: the marker in
        // 0, the arc in 2 and 9. A new mode that draws needs both columns set.
        int32_t mode;
        bool plateA, plateB, dials, drawStep, arc, marker;
    } const cases[] = {
        {0, false, false, true, true, false, true},
        {1, false, false, true, false, false, false},
        {2, false, false, false, true, true, false},
        {9, false, false, false, true, true, false},
        {3, false, true, false, false, false, false},
        {6, false, true, false, false, false, false},
        {4, false, true, true, false, false, false},
        {8, true, false, true, false, false, false},
        {5, false, false, false, false, false, false},
        {-1, false, false, false, false, false, false},
    };
    // All modes run on one screen, so each must also take away what the one before it showed:
    // going from 4 to 8 closes plate B, opens plate A and keeps the dials.
    for (const Case& c : cases) {
        send(49, {}, {c.mode});
        EXPECT_EQ(guide_->GetMode(), c.mode);
        EXPECT_EQ(!hidden(0), c.plateA) << c.mode;
        EXPECT_EQ(!hidden(1), c.plateB) << c.mode;
        EXPECT_EQ(!hidden(30) && !hidden(31), c.dials) << c.mode;
        EXPECT_EQ((guide_->GetFlags() & Task::kSkipDraw) == 0, c.drawStep) << c.mode;
        EXPECT_EQ(guide_->IsArcDrawn() != 0, c.arc) << c.mode;
        EXPECT_EQ(guide_->IsMarkerDrawn() != 0, c.marker) << c.mode;
    }
}

TEST_F(SlgIfAimGuideTest, TheReadoutsTheirNumbersAndTheLookMark) {
    // One message drives several parts: the value goes to number 10, while parts 6 and 5 open and
    // close together, -1 closing both.
    send(50, {}, {12});
    EXPECT_FALSE(hidden(6));
    EXPECT_FALSE(hidden(5));
    EXPECT_EQ(guide_->GetParts(10)->GetUserValue(), 12);
    auto* n = dynamic_cast<IfPartsNumber*>(guide_->GetParts(10));
    EXPECT_EQ(n->GetFormat(2), 99);
    EXPECT_EQ(n->GetFormat(3), 64);
    send(50, {}, {-1});
    EXPECT_TRUE(hidden(6));
    EXPECT_TRUE(hidden(5));
    send(51, {}, {3});
    EXPECT_FALSE(hidden(7));
    EXPECT_EQ(guide_->GetParts(11)->GetUserValue(), 3);
    send(52, {}, {2});
    EXPECT_FALSE(hidden(8));
    // This readout has no number to show: the value picks a text by id, and a colour is set with
    // it.
    auto* text = dynamic_cast<IfPartsTextBase*>(guide_->GetParts(12));
    EXPECT_EQ(text->GetTextId(), 703090003u);
    EXPECT_EQ(text->GetColour(), 0xFFFFB039u);
    // Looks 1..3 set the state motions (3, 4, 5) and state 3; -1 takes the mark away.
    send(55, {}, {2});
    IfParts* look = guide_->GetParts(4);
    // The motion for state 3 is the look plus 2, so look 2 gives motion 4, and state 5 gets motion
    // 6.
    EXPECT_EQ(look->GetState(), 3);
    EXPECT_EQ(look->GetStateMotion(3), 4);
    EXPECT_EQ(look->GetStateMotion(5), 6);
    send(55, {}, {-1});
    // The mark goes by the no-draw flag and not by the closed flag, so hidden() would not notice
    // it.
    EXPECT_TRUE(look->HasFlag(kIfNoDraw));
    EXPECT_EQ(guide_->GetLook(), -1);
    send(61, {}, {1});
    EXPECT_FALSE(hidden(14));
    EXPECT_FALSE(hidden(17));
}

TEST_F(SlgIfAimGuideTest, TheGaugeRunsOnlyWithItsPlateAndADurationAboveHalfATick) {
    IfParts* gauge = guide_->GetParts(2);
    // The plate is hidden: nothing runs.
    send(53, {10.0f}, {});
    EXPECT_FALSE(gauge->HasFlag(kIfTimer));
    // Message 56 opens plate 3. The request before it was dropped because of the closed plate;
    // from here on the plate no longer stands in the way.
    send(56, {}, {1});
    ASSERT_FALSE(hidden(3));
    // With the plate open only the duration can refuse this one. Taken literally, 0.4 ticks would
    // mean 30 / 0.4 = 75 frames a tick; the speed stays 0 instead.
    send(53, {0.4f}, {});
    EXPECT_FALSE(gauge->HasFlag(kIfTimer));
    EXPECT_FLOAT_EQ(guide_->GetGaugeSpeed(), 0.0f);
    // Direction 1 over 10 ticks: 3 frames a tick from 0 up to 30, then it stops.
    IfMessage m(53);
    m.words[4].f = 10.0f;
    m.words[5].i = 1;
    manager_->OnMessage(nullptr, &m);
    EXPECT_FLOAT_EQ(guide_->GetGaugeSpeed(), 3.0f);
    std::vector<float> seen;
    // At 3 frames a tick the gauge needs 10 ticks for its 30 frames. The four extra ones show that
    // it stays at 30 and does not run on into the rest of the motion.
    for (int i = 0; i < 14; ++i) {
        frame();
        seen.push_back(gauge->GetAnimationFrame());
    }
    EXPECT_FLOAT_EQ(seen[0], 3.0f);
    EXPECT_FLOAT_EQ(seen[1], 6.0f);
    EXPECT_FLOAT_EQ(seen.back(), 30.0f);
    EXPECT_FALSE(gauge->HasFlag(kIfTimer));
    // Direction 0 runs down from 30.
    m.words[5].i = 0;
    // The same message with only the direction changed: the run starts at 30 again and the first
    // tick takes it to 30 - 3 = 27.
    manager_->OnMessage(nullptr, &m);
    frame();
    EXPECT_FLOAT_EQ(gauge->GetAnimationFrame(), 27.0f);
}

TEST_F(SlgIfAimGuideTest, DialsFollowMessage54AndModeFourTurnsDialOneNegative) {
    // The two values arrive crosswise: the first float (20) becomes dial value 1 and the second
    // (45) dial value 0.
    send(54, {20.0f, 45.0f}, {});
    EXPECT_EQ(guide_->GetDialValue(0), 45);
    EXPECT_EQ(guide_->GetDialValue(1), 20);
    // The mode change turns the stored value without a new message 54. Sending 45 again afterwards
    // must give -45 once more, so the sign is also applied to values that arrive during mode 4.
    send(49, {}, {4});
    EXPECT_EQ(guide_->GetDialValue(0), -45);
    send(54, {20.0f, 45.0f}, {});
    EXPECT_EQ(guide_->GetDialValue(0), -45);
    // Dial 1 is the range ring: a negative value draws the capsule of that radius.
    auto* ring = dynamic_cast<SlgIfRangeRing*>(guide_->GetParts(30));
    ASSERT_NE(ring, nullptr);
    // The sign only chooses the shape; the radius is the magnitude, 45 for a value of -45.
    EXPECT_FLOAT_EQ(ring->GetRadius(), 45.0f);
    EXPECT_EQ(ring->GetVertexCount(), 128 + 8);
}

TEST_F(SlgIfAimGuideTest, TheMarkerCapturesTheFirstPairAndFadesTowardsItsTarget) {
    // Mode 0 is the one that draws the marker and has the draw step switched on.
    send(49, {}, {0});
    send(59, {}, {1});
    EXPECT_FLOAT_EQ(guide_->GetFadeTarget(), 1.0f);
    // The first pair after message 59 is kept in vectors 2 and 3, and the latest pair always goes
    // to 0 and 1. The second message therefore leaves x = 1 in vector 2 and puts x = 7 in vector
    // 0.
    send(60, {1, 2, 3, 1, 4, 5, 6, 1});
    send(60, {7, 8, 9, 1, 10, 11, 12, 1});
    EXPECT_TRUE(guide_->IsCaptured());
    EXPECT_FLOAT_EQ(guide_->GetMarkerVector(2).x, 1.0f);
    EXPECT_FLOAT_EQ(guide_->GetMarkerVector(3).z, 6.0f);
    EXPECT_FLOAT_EQ(guide_->GetMarkerVector(0).x, 7.0f);
    EXPECT_FLOAT_EQ(guide_->GetMarkerVector(1).z, 12.0f);
    // The draw step moves the fade by 0.1 a tick up to its target, never past it.
    guide_->DrawBegin();
    EXPECT_FLOAT_EQ(guide_->GetFade(), 0.1f);
    // Calling DrawBegin directly makes each call one fade step. Without the stop at the target, 21
    // steps of 0.1 would reach 2.1.
    for (int i = 0; i < 20; ++i)
        guide_->DrawBegin();
    EXPECT_FLOAT_EQ(guide_->GetFade(), 1.0f);
    send(59, {}, {0});
    guide_->DrawBegin();
    EXPECT_FLOAT_EQ(guide_->GetFade(), 0.9f);
    // A new capture after 59 with 1.
    send(59, {}, {1});
    // Vector 2 still held x = 1 from the first capture; this first pair after the new message 59
    // replaces it with 20.
    send(60, {20, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_FLOAT_EQ(guide_->GetMarkerVector(2).x, 20.0f);
}

TEST_F(SlgIfAimGuideTest, TheArcRunsFromTheShooterOverTheApexToTheTarget) {
    // Shooter at the origin, target 100 away on x at the same height, apex 50 up.
    arc(arcOf(0, 0, 0, 100, 0, 0, 50.0f));
    const std::vector<SvVector> p = points();
    EXPECT_FLOAT_EQ(p[0].x, 0.0f);
    EXPECT_FLOAT_EQ(p[0].y, 0.0f);
    // y(s) = a s^2 + b s with a = -4 H / D^2 and b = 4 H / D here: the apex at s = 50.
    EXPECT_NEAR(p[26].x, 100.0f, 1e-3f);
    EXPECT_NEAR(p[26].y, 0.0f, 1e-3f);
    float top = 0.0f;
    for (const SvVector& v : p) {
        // With H = 50 and D = 100, a = -200 / 10000 = -0.02 and b = 200 / 100 = 2. At s = 50 that
        // gives -50 + 100 = 50, the apex.
        EXPECT_NEAR(v.y, -0.02f * v.x * v.x + 2.0f * v.x, 1e-2f);
        top = std::max(top, v.y);
    }
    EXPECT_NEAR(top, 50.0f, 0.1f);
    // Seven points one third apart around the apex (from p - 1 to p + 1).
    EXPECT_NEAR(p[10].x, 49.0f, 1e-3f);
    EXPECT_NEAR(p[16].x, 51.0f, 1e-3f);
    // The heading turns the strip a quarter past the direction to the target.
    EXPECT_NEAR(guide_->GetArc()->GetStripAngle(), 0x4000 / 10430.378f, 1e-4f);
}

TEST_F(SlgIfAimGuideTest, AnArcWithoutARealParabolaKeepsThePreviousPoints) {
    // A valid arc comes first, so that there are finite points for the refused ones to leave
    // alone.
    arc(arcOf(0, 0, 0, 100, 0, 0, 50.0f));
    const std::vector<SvVector> before = points();
    struct Case {
        const char* what;
        IfArcArgs args;
    } const cases[] = {
        {"shooter and target on one vertical", arcOf(5, 0, 5, 5, 40, 5, 50.0f)},
        {"apex at the shooter (H = 0)", arcOf(0, 0, 0, 100, 0, 0, 0.0f)},
        {"apex below the shooter", arcOf(0, 10, 0, 100, 0, 0, -20.0f, 0.0f)},
        {"apex below the target", arcOf(0, 0, 0, 100, 80, 0, 20.0f)},
        {"a target at infinity", arcOf(0, 0, 0, INFINITY, 0, 0, 50.0f)},
        {"a NaN height", arcOf(0, 0, 0, 100, NAN, 0, 50.0f)},
        {"an apex of infinite height", arcOf(0, 0, 0, 100, 0, 0, INFINITY)},
    };
    for (const Case& c : cases) {
        arc(c.args);
        // Compared with the points from before the loop, so a refused arc that changed anything
        // would also show up in the rows after it.
        const std::vector<SvVector> after = points();
        EXPECT_TRUE(same(before, after)) << c.what;
        for (const SvVector& v : after)
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.what;
    }
}

TEST_F(SlgIfAimGuideTest, TheSecondPointExtendsTheArcSmoothly) {
    IfArcArgs a = arcOf(0, 0, 0, 100, 0, 0, 50.0f);
    a.extend = 1;
    a.secondX = 100.0f;
    a.secondZ = 30.0f;
    arc(a);
    // 30 asked, 30 x 0.3 = 9 of it taken at once.
    EXPECT_FLOAT_EQ(guide_->GetSmoothedExtension(), 9.0f);
    // The second point lies 30 to the side in z, yet the arc grows in its own direction: only the
    // distance is used, and the end moves along x from 100 to 109.
    EXPECT_NEAR(guide_->GetArc()->GetPoint(26).x, 109.0f, 1e-3f);
    // With the flag off again the smoothed value still goes on towards 30: it takes 0.3 of the 21
    // that are left, 9 + 6.3 = 15.3.
    a.extend = 0;
    arc(a);
    EXPECT_FLOAT_EQ(guide_->GetSmoothedExtension(), 9.0f + 21.0f * 0.3f);
}

TEST_F(SlgIfAimGuideTest, TheAimControllersMessagesReachItThroughTheLink) {
    // Connects the battle's display functions to the interface. Everything below is sent from the
    // battle's side, and nothing directly to the manager.
    const ScopedSlgIfLink link;
    SlgAimDisplayMessage(49, 4);
    EXPECT_EQ(guide_->GetMode(), 4);
    // Mode 4 from the message before is still set, so 45 arrives as -45 while 30 keeps its sign.
    SlgAimDisplayMessage(54, 30, nullptr, nullptr, 45);
    EXPECT_EQ(guide_->GetDialValue(0), -45);
    EXPECT_EQ(guide_->GetDialValue(1), 30);
    const SvVector a{1, 2, 3, 1}, b{4, 5, 6, 1};
    SlgAimDisplayMessage(59, 1);
    SlgAimDisplayMessage(60, 0, &a, &b);
    EXPECT_FLOAT_EQ(guide_->GetMarkerVector(1).y, 5.0f);
    // The lob display: from a muzzle 2 above the unit (standing 1 high) over an apex of 10 to
    // a launch point 30 ahead, extended towards a hit 10 beyond it. The arc's top is 8 above
    // the muzzle (apex plus the unit's height, less the muzzle's), its end 30 + 0.3 x 10 out.
    SlgAimDisplayMessage(49, 2);
    // The heights of the points count from the muzzle and not from the ground: the apex at 1 + 10
    // = 11 reads as 8 because the muzzle is at 3.
    SlgAimDisplayArc({{0, 1, 0, 1}, 10.0f, {0, 3, 0, 1}, {30, 0, 0, 1}, {40, 0, 0, 1}, 1});
    float top = -1e9f;
    for (const SvVector& p : points())
        top = std::max(top, p.y);
    EXPECT_NEAR(top, 8.0f, 0.05f);
    // The points are samples and may just miss the top, hence the wide tolerance downwards; above
    // 8 only rounding is allowed.
    EXPECT_LE(top, 8.0f + 1e-4f);
    EXPECT_NEAR(points().back().x, 33.0f, 1e-3f);
    // These hooks are set through free functions and not through the fixture, so they are emptied
    // by hand before the test ends.
    SlgSetBootInterfaceHooks(nullptr);
    SlgSetAimDisplayHooks(nullptr);
    SlgSetEffectNoticeReceiver(nullptr);
    IfSetNetworkMatchQuery(nullptr);
    SlgSetBattleEventHook(nullptr);
    SlgSetInterfaceHooks(nullptr);
}

// The sample disc's battle model: its layout 5 gives the display its plates, gauge and look
// mark, which the modes show.
class SlgIfAimGuideSampleTest : public ScreenTest {
  protected:
    tarnfix::Bytes battleModel() override {
        std::string error;
        const std::vector<tarnfix::Chunk> layouts = tarnfix::battleHudLayouts(&error);
        // The screen takes its layout by index 5, so the set has to be complete; the builder's own
        // error text is printed if it is not.
        EXPECT_EQ(layouts.size(), 7u) << error;
        return tarnfix::battleSpriteMlx(layouts);
    }
};

TEST_F(SlgIfAimGuideSampleTest, TheSampleLayoutShowsTheLookMarkAndTheReadoutsAsText) {
    auto* guide = open<SlgIfAimGuide>(41);
    ASSERT_NE(guide, nullptr);
    // Addresses screen 41 directly and carries one integer. This fixture opens no screen in its
    // SetUp, so each test opens its own.
    const auto send = [&](int32_t id, int32_t value) {
        IfMessage m(id);
        m.words[4].i = value;
        manager_->SendToScreen(41, &m);
    };
    // The look mark sits where the aim line points and takes look 2's motions.
    IfParts* look = guide->GetParts(4);
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->GetPosition().x, 240.0f);
    EXPECT_FLOAT_EQ(look->GetPosition().y, 136.0f);
    send(55, 2);
    EXPECT_FALSE(look->HasFlag(kIfNoDraw));
    ASSERT_NE(look->GetSprite(), nullptr);
    // The same rule as with the generated layout, seen on the sprite itself: look 2 plays motion
    // 4.
    EXPECT_EQ(look->GetSprite()->motion, 4);
    // Readout 1 (the shots to destroy) and readout 2 (rounds) write their numbers as text.
    send(50, 2);
    send(51, 3);
    // Each row names a plate, the number on it and the digits expected from the values 2 and 3
    // just sent. Here the numbers are font parts with a text, and their parent must be the plate,
    // so that they come and go with it.
    for (auto [plate, number, text] : {std::tuple{6, 10, "2"}, std::tuple{7, 11, "3"}}) {
        EXPECT_FALSE(guide->GetParts(plate)->HasFlag(kIfClosed)) << plate;
        auto* n = dynamic_cast<IfPartsFontNumber*>(guide->GetParts(number));
        ASSERT_NE(n, nullptr) << number;
        EXPECT_EQ(n->GetParentParts(), guide->GetParts(plate));
        EXPECT_STREQ(n->GetText(), text);
    }
    EXPECT_FALSE(guide->GetParts(5)->HasFlag(kIfClosed));
    send(50, -1);
    EXPECT_TRUE(guide->GetParts(6)->HasFlag(kIfClosed));
    EXPECT_TRUE(guide->GetParts(5)->HasFlag(kIfClosed));
}

TEST_F(SlgIfAimGuideSampleTest, TheSampleLayoutsPlatesShowByMode) {
    auto* guide = open<SlgIfAimGuide>(41);
    ASSERT_NE(guide, nullptr);
    // `shown` below uses the parts without a null check, so they are asserted first.
    for (int32_t id = 0; id <= 4; ++id)
        ASSERT_NE(guide->GetParts(id), nullptr) << id;
    EXPECT_FLOAT_EQ(guide->GetParts(0)->GetWidth(), 160.0f);
    EXPECT_FLOAT_EQ(guide->GetParts(0)->GetHeight(), 40.0f);
    const auto shown = [&](int32_t id) { return !guide->GetParts(id)->HasFlag(kIfClosed); };
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(3));
    IfMessage m(49);
    m.words[4].i = 8;
    manager_->SendToScreen(41, &m);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    // The message is reused with another mode. Going from 8 to 3 swaps the plates, so both the
    // closing of 0 and the opening of 1 are checked.
    m.words[4].i = 3;
    manager_->SendToScreen(41, &m);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
}

}  // namespace

namespace {

// Picture 1 is the common model's texture object 1, drawn through a surface of its first entry.
class SlgIfAimGuidePictureTest : public ScreenTest {
  protected:
    tarnfix::Bytes battleModel() override {
        // Part 13 is the only one that asks for picture 1, the one that has to come from the
        // common model instead of this one.
        return battleModelWithLayout(5, "main -1\npart kind=3 id=0\npart kind=3 id=13 sprite=1\n",
                                     std::vector<tarnfix::SpriteDesc>(14, chipSpriteDesc(4, 12)));
    }
    void beforeManager(const std::filesystem::path& root) override {
        // A layout beside the textures, so the model keeps its objects by index.
        write(
            root / "data/resource/if/mlx/if_mlx_common.mlx",
            modelWithFiles({{0, layoutChunk("main -1\n")}, {1, tarnfix::solidTexture(0xFF00FFFFu)}},
                           {chipSpriteDesc(2, 2)}, "common"));
    }
};

TEST_F(SlgIfAimGuidePictureTest, PictureOneIsTheCommonModelsTextureObjectOne) {
    SlgIfAimGuide* g = open<SlgIfAimGuide>(41);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(SlgIfSlotModel(2), nullptr);
    // Slot 2 holds the common model written above. Its texture is fetched independently of the
    // screen, to compare with what the part draws.
    const SvTexture* texture = SlgIfSlotModel(2)->GetTexture(1);
    ASSERT_NE(texture, nullptr);
    auto* part = dynamic_cast<IfPartsTexSprite*>(g->GetParts(13));
    ASSERT_NE(part, nullptr);
    const SvObject* picture = part->GetTextureObject();
    ASSERT_NE(picture, nullptr) << "the texture object was not found";
    // The tag tells what the object really is and is compared over four characters, not as a
    // terminated string. It must match before the static_cast below may be used.
    ASSERT_EQ(std::string(picture->tag, 4), "HTSF");
    // Compares pointers: the part has to draw through the model's own first image, and an equal
    // copy would not do.
    EXPECT_EQ(static_cast<const SvTextureSurface*>(picture)->image, texture->images[0]);
}

}  // namespace
