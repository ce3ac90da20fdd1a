/*
 * Checks that a talk item part, once the talk side is linked in, loads a picture by resource id
 * and draws it where its interface tree puts it. SetUp links the hooks, the test loads a pack into
 * the part, and the vertices the draw hands over are caught and compared. TearDown takes the hooks
 * out again, as they are set on the class and would outlive the fixture.
 */
#include <gtest/gtest.h>

#include "tarn/if/IfManager.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/script/talk/BmTalkNcRaw.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"
#include "tarn/script/text/TalkPartsLink.h"
#include "tools/tarnfixtures/NcpaBuilder.h"

namespace {

class TalkPartsLinkTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(managers());
        TalkPartsLink();
        IfManager::SetSlgActive(0);
    }
    void TearDown() override {
        IfPartsTalkItem::SetHooks(nullptr);
        TalkTest::TearDown();
    }
};

TEST_F(TalkPartsLinkTest, ATalkItemPartShowsATalkPicture) {
    tarnfix::NcpaDesc d;
    d.poses.push_back(tarnfix::ncpaPose({0, 0, 64, 32}, {2, 2, 8, 4}, {4, 10, 12, 6}));
    const uint64_t id = load("face.ncp", tarnfix::ncpaFile(d));

    IfParts top(0, nullptr, 13);
    top.ClearFlag(kIfHidden);
    auto* part = new IfPartsTalkItem(1, nullptr, nullptr, nullptr);
    ASSERT_NE(part->GetItem(), nullptr);
    // Taken before any load and read after it, so LoadItem has to fill this item in place.
    const auto* raw = static_cast<const BmTalkNcRaw*>(part->GetItem());
    // A resource the talk side does not have is refused; the pack's first pose at its size.
    ErrorDialogClear();
    EXPECT_EQ(part->LoadItem(id + 1000), 0);
    ASSERT_EQ(part->LoadItem(id), 1);
    EXPECT_EQ(raw->GetWidth(), 64.0f);
    EXPECT_EQ(raw->GetHeight(), 32.0f);

    part->SetColour(0x00204080u);
    part->SetPosition(100, 50, 0);
    part->SetScaleVector({0.5f, 0.5f, 1.0f, 1.0f});
    part->Attach(&top, 0, 0);
    // The pass has to run before Draw, as it carries the part's position and scale into the world
    // matrix.
    IfTransformPass place({0, 0, 0, 1}, 0);
    top.Accept(&place);
    const std::vector<talktest::Handed> handed = drawn([&] { part->Draw(nullptr, 0.5f); });
    // With nothing handed over, the loop below would check nothing and still pass.
    ASSERT_FALSE(handed.empty());
    for (const talktest::Handed& h : handed) {
        EXPECT_EQ(h.world.m[0][0], 0.5f);
        EXPECT_EQ(h.world.m[3][0], 100.0f);
        EXPECT_EQ(h.world.m[3][1], 50.0f);
        for (const SvTexturedVertex& v : h.vertices)
            EXPECT_EQ(v.colour, 0x7F204080u);
    }
}

}  // namespace
