/*
 * Plays opening and closing transitions on a product's root part by calling AdvanceAnimation frame
 * by frame, with no task walk in between. Each test registers a transition through play, then
 * checks position or sprite alpha, the state and flags, and message 2, which tells the product
 * that a transition has ended. The last test covers how the root hands its update to the main
 * part.
 */
#include "tarn/if/IfPartsRoot.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

using namespace iftest;

namespace {

class IfTransitionsTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        product_ = new RecordingProduct(top_, nullptr, 0);
        root_ = product_->GetRoot();
        ASSERT_NE(root_, nullptr);
    }
    void play(int32_t state, int32_t transition) {
        // The transition is registered for the state before the state is entered, so the first
        // step already finds it.
        root_->SetStateMotion(state, transition);
        root_->SetFlag(kIfPlaying);
        root_->SetState(state);
    }
    RecordingProduct* product_ = nullptr;
    IfParts* root_ = nullptr;
};

TEST_F(IfTransitionsTest, SlidesMoveOneScreenIn40FrameUnits) {
    struct Case {
        int32_t transition;
        int32_t state;
        float startX, startY;  // after the first step's initial move, before its step
        float endX, endY;
    };
    const Case cases[] = {
        {3, 1, -480, 0, 0, 0}, {4, 1, 480, 0, 0, 0}, {5, 1, 0, -272, 0, 0}, {6, 1, 0, 272, 0, 0},
        {7, 2, 0, 0, -480, 0}, {8, 2, 0, 0, 480, 0}, {9, 2, 0, 0, 0, -272}, {10, 2, 0, 0, 0, 272},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transition);
        // Closing slides end off screen, so each case starts from the origin again.
        root_->SetPosition(0, 0, 0);
        product_->ids.clear();
        play(c.state, c.transition);
        root_->AdvanceAnimation();  // frame 1: a 20th of the way
        EXPECT_FLOAT_EQ(root_->GetPosition().x, c.startX + (c.endX - c.startX) / 20.0f);
        EXPECT_FLOAT_EQ(root_->GetPosition().y, c.startY + (c.endY - c.startY) / 20.0f);
        EXPECT_TRUE(root_->HasFlag(kIfDirty));
        // Runs frames 2 to 19, 38 of the 40 units, so the end message must not have come yet.
        for (int f = 2; f < 20; ++f)
            root_->AdvanceAnimation();
        EXPECT_EQ(product_->count(2), 0);
        root_->AdvanceAnimation();  // frame 20: 40 frame units
        EXPECT_FLOAT_EQ(root_->GetPosition().x, c.endX);
        EXPECT_FLOAT_EQ(root_->GetPosition().y, c.endY);
        EXPECT_EQ(product_->count(2), 1);
        EXPECT_EQ(product_->subs.back(), c.state);
        EXPECT_EQ(root_->GetState(), 0);
        EXPECT_FALSE(root_->HasFlag(kIfPlaying));
    }
}

TEST_F(IfTransitionsTest, TransitionZeroEndsInTheSameFrame) {
    for (int32_t state : {1, 2, 3}) {
        product_->ids.clear();
        play(state, 0);
        root_->AdvanceAnimation();
        ASSERT_EQ(product_->count(2), 1) << state;
        EXPECT_EQ(product_->subs.back(), state);
        // Opening and closing end in state 0; other states keep playing and stay.
        EXPECT_EQ(root_->GetState(), state == 3 ? 3 : 0);
        EXPECT_EQ(root_->HasFlag(kIfPlaying), state == 3);
    }
    // A number outside the table does nothing.
    product_->ids.clear();
    // The slides above go up to 10, so 11 is the first number past them. No end message comes and
    // the state stays at 1.
    play(1, 11);
    root_->AdvanceAnimation();
    EXPECT_EQ(product_->count(2), 0);
    EXPECT_EQ(root_->GetState(), 1);
}

TEST_F(IfTransitionsTest, FadeReachesPartsAddedDuringIt) {
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(1), 0);
    auto* first = new IfParts(0, product_, 3, &sprite);
    first->Attach(root_, 0, 0);
    play(1, 1);
    // Six frames of 2.0 make 12 of 40 units, so alpha is 0.3.
    for (int f = 0; f < 6; ++f)
        root_->AdvanceAnimation();
    EXPECT_NEAR(first->GetSprite()->alpha, 0.3f, 1e-5f);
    auto* late = new IfParts(1, product_, 3, &sprite);
    late->Attach(first, 0, 0);
    EXPECT_FLOAT_EQ(late->GetSprite()->alpha, 1.0f);
    // The step writes alpha through the whole tree below the root, so the newcomer jumps from 1 to
    // the shared 14 / 40 = 0.35.
    root_->AdvanceAnimation();
    EXPECT_NEAR(late->GetSprite()->alpha, 0.35f, 1e-5f);
    EXPECT_NEAR(first->GetSprite()->alpha, 0.35f, 1e-5f);
    // Frames 8 to 20, the remaining 13.
    for (int f = 7; f < 20; ++f)
        root_->AdvanceAnimation();
    // A finished fade-in leaves everything fully shown.
    EXPECT_FLOAT_EQ(late->GetSprite()->alpha, 1.0f);
    EXPECT_EQ(product_->count(2), 1);
    play(2, 2);
    for (int f = 0; f < 20; ++f)
        root_->AdvanceAnimation();
    EXPECT_FLOAT_EQ(first->GetSprite()->alpha, 0.0f);
}

TEST_F(IfTransitionsTest, RootPassesInputToTheMainPart) {
    EXPECT_EQ(root_->Update(), 0);  // no main part
    // The root as its own main part handles the update itself instead of passing it on.
    product_->SetMain(root_);
    product_->updateAnswer = 7;
    EXPECT_EQ(root_->Update(), 7);  // the base: message 1 to the product
    auto* main = new IfParts(0, product_, 13);
    main->Attach(root_, 0, 0);
    product_->SetMain(main);
    product_->updateAnswer = 4;
    const int before = product_->updates();
    EXPECT_EQ(root_->Update(), 4);
    // One message more, sent by the main part: the root does not add one of its own.
    EXPECT_EQ(product_->updates(), before + 1);
    EXPECT_EQ(product_->senders.back(), main);
}

}  // namespace
