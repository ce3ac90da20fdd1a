/*
 * Opens a unit status panel as screens 16, 17 and 18 and checks its placement, body gauge, marks
 * and answers to messages. The fixture supplies a generated battle model whose layout 4 describes
 * the panel's parts, so the expected part ids and the layout text must agree. Most tests change
 * unit or member data directly, run some frames and then read part flags, motions and values back,
 * because the panel picks up such changes while frames run. Messages sent through the manager are
 * checked at once, without a frame between. A derived fixture replaces sprites with texture
 * objects to check which surface a part draws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/slg/SlgIfSimpleStatus.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/LayoutBuilder.h"

using namespace slgiftest;

namespace {

// Layout 4 of the battle model: the panel's parts by index (1 the gauge; numbers 7, 8, 26-29;
// texts 5, 22-24; pictures of picture 1 otherwise).
std::string statusLayout() {
    std::string s = "main -1\n";
    for (int id = 0; id <= 30; ++id) {
        int kind = 3;
        if (id == 1)
            kind = 7;
        else if (id == 7 || id == 8 || (id >= 26 && id <= 29))
            kind = 4;
        else if (id == 5 || (id >= 22 && id <= 24))
            kind = 5;
        // Part 0 is the only one without a parent, so the rest hang below it; for example id 7
        // gives "part kind=4 id=7 parent=0". Only kind 3 names a sprite.
        s += "part kind=" + std::to_string(kind) + " id=" + std::to_string(id) +
             (id == 0 ? "" : " parent=0") + (kind == 3 ? " sprite=1" : "") + "\n";
    }
    return s;
}

class SlgIfSimpleStatusTest : public ScreenTest {
  protected:
    // Every picture a sprite of a few scenes with enough motions for the panel's marks.
    tarnfix::Bytes battleModel() override {
        return battleModelWithLayout(4, statusLayout(),
                                     std::vector<tarnfix::SpriteDesc>(14, chipSpriteDesc(4, 21)));
    }
    SlgIfSimpleStatus* open(int32_t id) { return ScreenTest::open<SlgIfSimpleStatus>(id); }
    // A null unit stores -1, meaning that no unit is acting. Screen 16 is expected to show the
    // unit set here.
    void act(SlgUnit* u) { slg_->GetSlice()->actingUnitId = u ? u->GetUnitId() : -1; }
    // Returns -1 both for a missing part and for a part without a sprite, which keeps those cases
    // apart from motion 0.
    static int32_t motionOf(IfParts* p) {
        return p && p->GetSprite() ? p->GetSprite()->motion : -1;
    }
    // Looks at the part's own no-draw flag only, not at kIfClosed or at its parents. A missing
    // part counts as not drawn, so a negative check also passes when the part does not exist.
    static bool drawn(IfParts* p) { return p && !p->HasFlag(kIfNoDraw); }
};

TEST_F(SlgIfSimpleStatusTest, EachVariantPlacesItsRootAndSetsUpItsParts) {
    // The variant is the screen id less 16, so screen 17 is variant 1. The two lists stand for
    // different flags: notDrawn for kIfNoDraw, hidden for kIfClosed.
    struct Case {
        int32_t screen;
        float x, y;
        bool rootHidden;
        std::vector<int32_t> notDrawn, hidden;
    } const cases[] = {
        {16, 346.0f, 204.0f, false, {30, 12, 13, 20}, {21}},
        {17, 0.0f, 0.0f, false, {12, 13, 20}, {18, 21}},
        {18, 346.0f, 216.0f, true, {30, 20}, {18}},
    };
    for (const Case& c : cases) {
        SlgIfSimpleStatus* s = open(c.screen);
        ASSERT_NE(s, nullptr) << c.screen;
        IfParts* root = s->GetRoot();
        EXPECT_STREQ(root->GetName(), "simple_status");
        EXPECT_FLOAT_EQ(root->GetPosition().x, c.x) << c.screen;
        EXPECT_FLOAT_EQ(root->GetPosition().y, c.y) << c.screen;
        EXPECT_FLOAT_EQ(root->GetPosition().z, -200.0f) << c.screen;
        EXPECT_EQ(root->HasFlag(kIfClosed), c.rootHidden) << c.screen;
        for (int32_t id : c.notDrawn)
            EXPECT_TRUE(s->GetParts(id)->HasFlag(kIfNoDraw)) << c.screen << " part " << id;
        for (int32_t id : c.hidden)
            EXPECT_TRUE(s->GetParts(id)->HasFlag(kIfClosed)) << c.screen << " part " << id;
        // The number tag sits under the class mark; the ammunition counts one digit to 9.
        IfParts* tag = s->GetParts(35);
        // The layout's ids end at 30, so part 35 can only exist if the screen adds it itself.
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->GetParentParts(), s->GetParts(10));
        EXPECT_FLOAT_EQ(tag->GetPosition().x, -12.0f);
        auto* ammo = dynamic_cast<IfPartsNumber*>(s->GetParts(26));
        ASSERT_NE(ammo, nullptr);
        EXPECT_EQ(ammo->GetFormat(0), 1);
        EXPECT_EQ(ammo->GetFormat(2), 9);
        EXPECT_EQ(ammo->GetFormat(3), 20);
        // Each variant is closed and given three frames to disappear before the next opens.
        // Screens 17 and 18 are opened afresh further down, which relies on this.
        manager_->CloseScreen(c.screen);
        frames(3);
        EXPECT_EQ(manager_->FindChildById(c.screen), nullptr);
    }
    // Variant 1 follows no unit here: its plate closes and part 0 hides. Variant 2 moves the
    // object picture back to the screen origin.
    SlgIfSimpleStatus* follow = open(17);
    EXPECT_FLOAT_EQ(follow->GetParts(0)->GetPosition().x, 30.0f);
    frames(2);
    EXPECT_EQ(follow->GetParts(30)->GetState(), 5);
    EXPECT_TRUE(follow->GetParts(0)->HasFlag(kIfClosed));
    SlgIfSimpleStatus* objects = open(18);
    // The root of screen 18 stands at 346, 216, so an offset of -346, -216 brings the sum back to
    // 0, 0.
    EXPECT_FLOAT_EQ(objects->GetParts(21)->GetPosition().x, -346.0f);
    EXPECT_FLOAT_EQ(objects->GetParts(21)->GetPosition().y, -216.0f);
}

TEST_F(SlgIfSimpleStatusTest, ABodyChangeSlidesOverTwelveTicksAndASecondOneRestartsFromTheShown) {
    SlgUnit* u = unitAt(0, 0, 100);
    act(u);
    SlgIfSimpleStatus* s = open(16);
    ASSERT_NE(s, nullptr);
    frames(2);
    ASSERT_EQ(s->GetShownUnit(), u->GetUnitId());
    EXPECT_EQ(s->GetGaugeValue(), 100);
    EXPECT_EQ(s->IsSliding(), 0);
    frames(3);
    u->member->SetHp(40);
    // Each refresh moves (40 - 100) / 12 = -5 a tick, one tick apart, and lands on 40.
    std::vector<int32_t> shown{s->GetGaugeValue()};
    // Twelve steps are needed and 14 frames allowed. Only changed values are recorded, so a frame
    // without a step does not spoil the list, which should hold the starting 100 and twelve steps.
    for (int i = 0; i < 14 && (shown.empty() || shown.back() != 40); ++i) {
        frame();
        if (shown.empty() || shown.back() != s->GetGaugeValue())
            shown.push_back(s->GetGaugeValue());
    }
    EXPECT_EQ(shown, (std::vector<int32_t>{100, 95, 90, 85, 80, 75, 70, 65, 60, 55, 50, 45, 40}));
    EXPECT_EQ(s->IsSliding(), 0);
    auto* value = dynamic_cast<IfPartsNumber*>(s->GetParts(7));
    EXPECT_EQ(value->GetValue(), 40);
    // A change in the middle of a slide starts again from the value shown then.
    u->member->SetHp(100);
    // Climbing from 40 to 100 moves (100 - 40) / 12 = 5 a tick, so this stops at 70, halfway
    // through the slide.
    while (s->GetGaugeValue() < 70)
        frame();
    const int32_t from = s->GetGaugeValue();
    u->member->SetHp(10);
    std::vector<int32_t> second;
    // The list starts empty, so the value after the very first frame is recorded even if it has
    // not changed. The check of second[0] therefore demands that the new slide takes its first
    // step in that frame.
    for (int i = 0; i < 14 && (second.empty() || second.back() != 10); ++i) {
        frame();
        if (second.empty() || second.back() != s->GetGaugeValue())
            second.push_back(s->GetGaugeValue());
    }
    ASSERT_GE(second.size(), 3u);
    // With 70 shown, the step is (10 - 70) / 12 = -5 and the values run 65, 60 and so on. Starting
    // from the old target of 100 would give 92 first, so this tells the two apart. Each value is
    // worked out from the start and then truncated, so rounding does not add up.
    const float step = float(10 - from) / 12.0f;
    EXPECT_EQ(second[0], int32_t(float(from) + step * 1.0f));
    EXPECT_EQ(second[1], int32_t(float(from) + step * 2.0f));
    EXPECT_EQ(second.back(), 10);
}

TEST_F(SlgIfSimpleStatusTest, OnlyAWeaponWithoutRoundsShowsTheEmptyMark) {
    SlgUnit* u = unitAt(0, 0, 100);
    act(u);
    SlgIfSimpleStatus* s = open(16);
    ASSERT_NE(s, nullptr);
    BmMember* m = u->member;
    struct Case {
        const char* what;
        int32_t slot, weapon, spend;
        bool mark;
    } const cases[] = {
        {"no weapon in any slot", -1, -1, 0, false},
        {"six rounds left", 2, 45, 0, false},
        {"rounds spent", 2, 45, 6, true},
        {"an unlimited weapon", 0, 44, 0, false},
    };
    // The same member serves all cases, so every slot is emptied first; otherwise a weapon from an
    // earlier case could decide the mark.
    for (const Case& c : cases) {
        for (int32_t slot = 0; slot < 5; ++slot)
            m->ClearWeapon(slot);
        if (c.weapon >= 0) {
            m->PutWeapon(c.slot, c.weapon);
            m->RefillWeaponCount(c.slot);
            // Spending is passed as a negative amount. It must follow the refill: six rounds less
            // six leaves none, which is the one case that expects the mark.
            m->ConsumeWeaponCount(c.slot, -c.spend);
        }
        frames(4);
        EXPECT_EQ(drawn(s->GetParts(13)), c.mark) << c.what;
    }
}

TEST_F(SlgIfSimpleStatusTest, TwoStatusBitsTakeTurnsOnceASecond) {
    SlgUnit* u = unitAt(0, 0, 100);
    u->member->SetStatus(3, true);
    u->member->SetStatus(4, true);
    act(u);
    SlgIfSimpleStatus* s = open(16);
    ASSERT_NE(s, nullptr);
    frames(2);
    IfParts* group = s->GetParts(15);
    IfParts* cell = s->GetParts(16);
    // Bit 3 (odd): group motion 1, cell 1; bit 4 (even): group 0, cell 2; turn about each 60.
    struct Seen {
        int32_t group, cell;
    };
    std::vector<Seen> seen;
    // Turns of 60 frames put the switches near frames 60 and 120, so 200 frames are enough to see
    // three states.
    for (int i = 0; i < 200; ++i) {
        frame();
        // Checked in every frame, so the marks may not blink out while they change over.
        ASSERT_TRUE(drawn(group) && drawn(cell));
        EXPECT_FALSE(drawn(s->GetParts(14)));
        // A change of either motion adds an entry. If group and cell switched in different frames,
        // the mixed state would be recorded and break the order checked below.
        if (seen.empty() || seen.back().group != motionOf(group) ||
            seen.back().cell != motionOf(cell))
            seen.push_back({motionOf(group), motionOf(cell)});
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].group, 1);
    EXPECT_EQ(seen[0].cell, 1);
    EXPECT_EQ(seen[1].group, 0);
    EXPECT_EQ(seen[1].cell, 2);
    EXPECT_EQ(seen[2].group, 1);
    EXPECT_EQ(seen[2].cell, 1);
}

TEST_F(SlgIfSimpleStatusTest, MessagesSixtyThreeAndSeventyOnePickAndForgetWhatItShows) {
    SlgUnit* u = unitAt(0, 0, 100);
    u->unitNumber = 3;
    SlgIfSimpleStatus* s = open(18);
    ASSERT_NE(s, nullptr);
    IfParts* root = s->GetRoot();
    EXPECT_TRUE(root->HasFlag(kIfClosed));
    // Only words 0, 1 and 4 are filled in. No unit is -1 and no object is 0.
    auto send = [&](int32_t id, int32_t unitId, int32_t object, int32_t member) {
        IfMessage m(id);
        m.words[0].i = unitId;
        m.words[1].i = object;
        m.words[4].i = member;
        manager_->OnMessage(nullptr, &m);
    };
    // Through the manager: 63 with a unit shows the panel and the unit, its number tag cut
    // from the third cell.
    send(63, u->GetUnitId(), 0, 0);
    // No frame has run since the message, so the handler itself must have opened the panel and
    // filled it.
    EXPECT_FALSE(root->HasFlag(kIfClosed));
    EXPECT_FALSE(s->GetParts(0)->HasFlag(kIfClosed));
    EXPECT_TRUE(s->GetParts(21)->HasFlag(kIfClosed));
    EXPECT_EQ(s->GetShownUnit(), u->GetUnitId());
    IfParts* tag = s->GetParts(35);
    EXPECT_TRUE(drawn(tag));
    // Cells are 12 wide: unit number 3 gives a left edge of (3 - 1) * 12 = 24 and a right edge of
    // 36.
    EXPECT_FLOAT_EQ(tag->GetSourceRect()[0], 24.0f);
    EXPECT_FLOAT_EQ(tag->GetSourceRect()[2], 36.0f);
    EXPECT_EQ(tag->GetColour(), 0xFFFFC800u);
    // The screen keeps refreshing the unit it was given.
    u->member->SetHp(0);
    // Long enough for the whole twelve-tick slide from 100 down to 0.
    frames(20);
    EXPECT_EQ(s->GetGaugeValue(), 0);
    EXPECT_EQ(s->GetParts(11)->GetAnimation(), 2);
    // 71 with no unit, object or member hides and forgets the unit.
    send(71, -1, 0, -1);
    EXPECT_TRUE(root->HasFlag(kIfClosed));
    EXPECT_EQ(s->GetShownUnit(), -1);
    EXPECT_EQ(s->GetShownObject(), 0);
    // 63 with nothing only hides.
    send(63, u->GetUnitId(), 0, 0);
    // Confirms the panel is open again, so that the following message has something to hide.
    EXPECT_FALSE(root->HasFlag(kIfClosed));
    send(63, -1, 0, 0);
    EXPECT_TRUE(root->HasFlag(kIfClosed));
    // An object without a record hides the panel and is remembered for 83.
    send(63, -1, 77, 0);
    // The root was already closed by the message before, so this checks that an unknown object
    // does not open it.
    EXPECT_TRUE(root->HasFlag(kIfClosed));
    EXPECT_EQ(s->GetShownObject(), 77);
}

// The panel's pictures 4, 5 and 7 are texture objects: 4 the battle model's fifth (the number
// tag's digits), 5 its first and 7 the common model's first, each drawn through a surface of its
// first entry.
class SlgIfSimpleStatusPicturesTest : public SlgIfSimpleStatusTest {
  protected:
    tarnfix::Bytes battleModel() override {
        // The layout keeps index 4 but lists few parts: 3 and 25 are tested, and 10 is there as
        // the parent of the number tag, part 35.
        return modelWithFiles(
            {{0, tarnfix::solidTexture(0xFF0000FFu)},
             {4, layoutChunk("main -1\npart kind=3 id=0\npart kind=3 id=10 parent=0\n"
                             "part kind=3 id=3 parent=0 sprite=5\n"
                             "part kind=3 id=25 parent=0 sprite=7\n")},
             {5, tarnfix::solidTexture(0xFF00FF00u)}},
            std::vector<tarnfix::SpriteDesc>(14, chipSpriteDesc(4, 21)), "if_mlx_slg");
    }
    void beforeManager(const std::filesystem::path& root) override {
        // A layout beside the texture, so the model keeps its objects by index.
        write(
            root / "data/resource/if/mlx/if_mlx_common.mlx",
            modelWithFiles({{0, tarnfix::solidTexture(0xFFFF0000u)}, {1, layoutChunk("main -1\n")}},
                           {chipSpriteDesc(2, 2)}, "common"));
    }
};

TEST_F(SlgIfSimpleStatusPicturesTest, TheModelsTextureObjectsAreDrawnByTheirFirstEntries) {
    SlgIfSimpleStatus* s = open(16);
    ASSERT_NE(s, nullptr);
    // Must come before the table, whose last row already calls through this pointer.
    ASSERT_NE(SlgIfSlotModel(2), nullptr);
    struct Case {
        int32_t part;
        const SvTexture* texture;
    } const cases[] = {
        {35, SlgIfBattleModel()->GetTexture(5)},
        {3, SlgIfBattleModel()->GetTexture(0)},
        {25, SlgIfSlotModel(2)->GetTexture(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_NE(c.texture, nullptr);
        auto* part = dynamic_cast<IfPartsTexSprite*>(s->GetParts(c.part));
        ASSERT_NE(part, nullptr);
        const SvObject* picture = part->GetTextureObject();
        ASSERT_NE(picture, nullptr) << "the texture object was not found";
        // The tag is read as exactly four characters. It has to be checked before the static_cast
        // below, which does not verify the object's type itself.
        ASSERT_EQ(std::string(picture->tag, 4), "HTSF");
        // Compares pointers, so the surface must refer to the texture's own first image; an equal
        // copy would fail.
        EXPECT_EQ(static_cast<const SvTextureSurface*>(picture)->image, c.texture->images[0]);
    }
}

}  // namespace
