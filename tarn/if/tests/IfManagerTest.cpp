/*
 * Drives an interface manager through its numbered messages and through whole frames, then checks
 * what its products were told, what was logged and which flags the parts carry. The fixture builds
 * one manager; its helpers open a product with message 14 or hand another message straight to the
 * manager's handler. Time moves on through calls to frame(), so the tests count frames to reach
 * the end of an opening, a closing, a timer or a fade. GetRef() counts the transitions under way,
 * and while it is above zero the manager's root lacks the active flag.
 */
#include "tarn/if/IfFadePanel.h"
#include "tarn/if/tests/IfTestSupport.h"

using namespace iftest;

namespace {

class IfManagerTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        manager_ = new TestManager(top_, 0);
        manager_->GetRoot()->ClearFlag(kIfHidden);
    }
    // The transition is set first because the product is made while message 14 is being handled.
    // Use this with a known id that is not open yet: otherwise nothing is made, the failed
    // expectation does not stop the test, and the pointer returned is not that of a new product.
    RecordingProduct* open(int32_t id, int32_t transition) {
        manager_->openTransition = transition;
        IfMessage m(14);
        m.arg = id;
        EXPECT_EQ(manager_->OnMessage(nullptr, &m), 1);
        return manager_->made.back();
    }
    // Messages 22, 23, 25 and 26 concern the part that sends them, so their callers pass a sender;
    // 14, 16 and 160 name their product in arg.
    int send(int32_t id, int32_t arg, IfParts* sender = nullptr) {
        IfMessage m(id);
        m.arg = arg;
        return manager_->OnMessage(sender, &m);
    }
    bool managerActive() const { return manager_->GetRoot()->HasFlag(kIfActive); }
    TestManager* manager_ = nullptr;
};

TEST_F(IfManagerTest, ManagerIsActiveAgainOnlyWhenEveryProductOpened) {
    std::string log = capture([&] {
        open(100, 1);  // fades in over 20 frames
        for (int i = 0; i < 5; ++i)
            frame();
        open(101, 1);
    });
    // The log gives the count as it stood before the change: Ref:0 and Ref:1 here leave 2, and
    // Ref:1 on the activation below leaves 0.
    EXPECT_EQ(count(log, "IfManager: DEACTIVE. Product:10100, Ref:0"), 1);
    EXPECT_EQ(count(log, "IfManager: DEACTIVE. Product:10101, Ref:1"), 1);
    EXPECT_EQ(manager_->GetRef(), 2);
    EXPECT_FALSE(managerActive());
    int frames = 0;
    // Product 100 has a lead of five frames, so the count falls to 1 before it falls to 0. The
    // limit of 40 covers both loops together, as frames is not reset, and turns a stuck count into
    // a failure instead of an endless loop.
    while (manager_->GetRef() == 2 && frames < 40) {
        frame();
        ++frames;
    }
    EXPECT_EQ(manager_->GetRef(), 1);
    EXPECT_FALSE(managerActive());
    EXPECT_TRUE(manager_->FindChildById(100)->HasFlag(kIfActive));
    EXPECT_FALSE(manager_->FindChildById(101)->HasFlag(kIfActive));
    log = capture([&] {
        while (manager_->GetRef() == 1 && frames < 40) {
            frame();
            ++frames;
        }
    });
    EXPECT_EQ(count(log, "IfManager: ACTIVE. Product:101, Ref:1"), 1);
    EXPECT_EQ(manager_->GetRef(), 0);
    EXPECT_TRUE(managerActive());
    // An open product is not made twice; an unknown id makes nothing.
    EXPECT_EQ(send(14, 100), 0);
    // A refused request must leave the count alone, since no opening would follow to bring it down
    // again.
    EXPECT_EQ(send(14, 99), 0);
    EXPECT_EQ(manager_->GetRef(), 0);
}

TEST_F(IfManagerTest, CloseAtOnceSkipsTheExitRequestOfAnOpeningProduct) {
    struct Case {
        int32_t state;
        int sixteen;
    };
    // In states 1 and 2 (opening and closing) a close at once gives the owner 17 alone; in states
    // 0 and 4 the owner gets 16 as well.
    const Case cases[] = {{0, 1}, {1, 0}, {2, 0}, {4, 1}};
    for (const Case& c : cases) {
        auto* owner = new RecordingProduct(top_, nullptr, 0);
        auto* p = new RecordingProduct(top_, owner, 0, false);
        p->SetProductId(42);
        // Set by hand, so that the check after the close proves the flag was taken away.
        p->GetRoot()->SetFlag(kIfPlaying);
        p->GetRoot()->SetState(c.state);
        IfMessage close(24);
        close.value.i = 5;
        EXPECT_EQ(p->OnMessage(nullptr, &close), 1);
        SCOPED_TRACE(c.state);
        EXPECT_EQ(owner->count(16), c.sixteen);
        EXPECT_EQ(owner->count(17), 1);
        EXPECT_FALSE(p->GetRoot()->HasFlag(kIfPlaying));
        delete p;
        delete owner;
    }
}

TEST_F(IfManagerTest, ExitWhileOpeningForcesAndWhileClosingIsIgnored) {
    open(100, 1);
    std::string log = capture([&] { EXPECT_EQ(send(16, 100), 1); });
    EXPECT_EQ(count(log, "IfManager: ForceExit: 100"), 1);
    IfParts* root = manager_->FindChildById(100);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetState(), 2);    // closing
    // The hold of the opening is given back before the closing takes its own, so the count goes 1,
    // 0, 1. Left at 2, it would not come back to zero when the closing ends.
    EXPECT_EQ(manager_->GetRef(), 1);  // 21, 20, 21
    // A second request during the closing still answers 1 but takes no further hold.
    log = capture([&] { EXPECT_EQ(send(16, 100), 1); });
    EXPECT_EQ(count(log, "IfManager: Ignore Exit Notify: 100"), 1);
    EXPECT_EQ(manager_->GetRef(), 1);
    EXPECT_EQ(send(16, 77), 0);  // no such product
    RecordingProduct* p = manager_->made.back();
    for (int i = 0; i < 20 && !root->HasFlag(kIfReleased); ++i)
        frame();
    EXPECT_TRUE(root->HasFlag(kIfReleased));  // 17 reached the manager
    EXPECT_EQ(manager_->GetRef(), 0);
    EXPECT_EQ(manager_->FindChildById(100), nullptr);
    // Until here the released root can still be read, although the manager no longer finds it by
    // id. The test does not touch root after this call.
    system_->RunPhase1();  // reaped: the product learns it (13) and ends
    EXPECT_EQ(p->count(13), 1);
    EXPECT_TRUE(p->IsKilled());
    frame();
}

TEST_F(IfManagerTest, ExclusiveProductHoldsTheInputUnlessItPassesItOn) {
    RecordingProduct* a = open(100, 0);
    RecordingProduct* b = open(101, 0);
    frame();
    ASSERT_TRUE(managerActive());
    const int a0 = a->updates(), b0 = b->updates();
    frame();
    EXPECT_EQ(a->updates(), a0 + 1);  // both take input, in order, while none answers
    EXPECT_EQ(b->updates(), b0 + 1);
    // Products are asked in the order they were opened, and an answer of 1 ends the walk before it
    // reaches b.
    a->updateAnswer = 1;
    frame();
    EXPECT_EQ(b->updates(), b0 + 1);  // a took it
    a->updateAnswer = 0;

    IfParts* ra = manager_->FindChildById(100);
    std::string log = capture([&] { send(25, 0, ra); });
    EXPECT_EQ(count(log, "IfManager: Get Exclusive Product: 100"), 1);
    EXPECT_EQ(manager_->GetExclusiveProducts().GetAt(0), ra);
    // Fresh baselines are needed, since both counts have moved on since a0 and b0.
    const int a1 = a->updates(), b1 = b->updates();
    frame();
    EXPECT_EQ(a->updates(), a1 + 1);
    EXPECT_EQ(b->updates(), b1);  // held off
    a->SetFallThroughId(101);
    frame();
    EXPECT_EQ(b->updates(), b1 + 1);  // passed on
    a->SetFallThroughId(100);         // a loop of fall-throughs ends too
    frame();
    log = capture([&] { send(26, 0, ra); });
    EXPECT_EQ(count(log, "IfManager: Release Exclusive Product: 100"), 1);
    EXPECT_EQ(manager_->GetExclusiveProducts().GetCount(), 0);
    // A suspended product takes no input.
    send(22, 0, manager_->FindChildById(101));
    // Message 22 came from 101, yet the flag lands on 100, the other open product; 23 from the
    // same sender lifts it.
    EXPECT_TRUE(ra->HasFlag(kIfSuspended));
    const int a2 = a->updates();
    frame();
    EXPECT_EQ(a->updates(), a2);
    send(23, 0, manager_->FindChildById(101));
    EXPECT_FALSE(ra->HasFlag(kIfSuspended));
}

TEST_F(IfManagerTest, MessagesReachTheirProducts) {
    RecordingProduct* a = open(100, 0);
    RecordingProduct* b = open(101, 0);
    IfMessage m(119);
    m.arg = 100;
    m.value2.i = 101;
    EXPECT_EQ(manager_->OnMessage(nullptr, &m), 0);  // found by value2, answers 0
    EXPECT_EQ(b->count(119), 1);
    EXPECT_EQ(a->count(119), 0);
    EXPECT_EQ(send(160, 100), 1);
    EXPECT_EQ(a->count(160), 1);
    // For message 160 the answer does not tell whether a product got it: 55 is not open and still
    // gives 1.
    EXPECT_EQ(send(160, 55), 1);  // dropped
    EXPECT_EQ(send(0, 100), 0);
    IfMessage value(19);
    value.value.i = 8;
    manager_->OnMessage(nullptr, &value);
    EXPECT_EQ(manager_->GetLastValue(), 8);
    EXPECT_EQ(manager_->SendToProduct(100, &value), 1);
    EXPECT_EQ(a->GetLastValue(), 8);
    EXPECT_EQ(manager_->SendToProduct(55, &value), 0);
    send(27, 0);
    EXPECT_TRUE(manager_->GetRoot()->HasFlag(kIfClosed));
    EXPECT_NE(manager_->GetFlags() & Task::kNoDescendDraw, 0u);
    send(28, 0);
    EXPECT_EQ(manager_->GetFlags() & Task::kNoDescendDraw, 0u);
}

TEST_F(IfManagerTest, TimersCountDownEachFrameUnlessFrozen) {
    RecordingProduct* p = open(100, 0);
    auto* part = new IfParts(0, p, 13);
    part->Attach(p->GetRoot(), 0, 0);
    part->SetTimer(false, 4.0f);  // two frames of 2.0
    // Three frames would take 6.0 off a timer of 4.0, so an unchanged value proves the freeze.
    // Once thawed it goes 4, 2, 0, and message 3 is sent on reaching zero.
    manager_->SetTimersFrozen(1);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FLOAT_EQ(part->GetTimer(), 4.0f);
    manager_->SetTimersFrozen(0);
    frame();
    EXPECT_EQ(p->count(3), 0);
    frame();
    EXPECT_EQ(p->count(3), 1);
    EXPECT_FALSE(part->HasFlag(kIfTimer));
    // A paused manager neither updates nor walks its children's phase 2.
    manager_->SetUpdatePaused(1);
    // This timer would run out in the single frame below if the manager still updated.
    part->SetTimer(false, 2.0f);
    frame();
    EXPECT_TRUE(part->HasFlag(kIfTimer));
    EXPECT_NE(manager_->GetFlags() & Task::kNoDescendPhase2, 0u);
}

TEST_F(IfManagerTest, FadePanelRunsItsColourPerByte) {
    send(14, 7);
    IfParts* root = manager_->FindChildById(7);
    ASSERT_NE(root, nullptr);
    IfProduct* owner = root->GetOwner();
    auto* panel = static_cast<IfFadePanel*>(owner->GetController());
    IfParts* part = panel->GetParts(0);
    ASSERT_NE(part, nullptr);
    EXPECT_FLOAT_EQ(part->GetWidth(), 480.0f);
    EXPECT_FLOAT_EQ(part->GetHeight(), 272.0f);
    EXPECT_FLOAT_EQ(root->GetPosition().z, -30.0f);
    EXPECT_FALSE(root->HasFlag(kIfHidden));
    panel->Start(8.0f, 0xFF000000u, 0x00FF8040u);
    frame();                                    // elapsed 2 of 8
    // Each byte adds its cut share of the difference to its start: alpha 255 - 63 = 192 (C0), red
    // 0 + 63 (3F), green 128 / 4 = 32 (20), blue 64 / 4 = 16 (10). Rounding the finished sum down
    // instead would give alpha BF.
    EXPECT_EQ(part->GetColour(), 0xC03F2010u);  // 255 - 63.75 cut toward zero
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(part->GetColour(), 0x00FF8040u);
    EXPECT_FALSE(panel->IsRunning());
    // When a run ends, its target becomes the new start colour.
    EXPECT_EQ(panel->GetFromColour(), 0x00FF8040u);
    panel->Start(0.0f, 0x11111111u, 0x22222222u);  // duration 0: at once
    frame();
    EXPECT_EQ(part->GetColour(), 0x22222222u);
    EXPECT_FALSE(panel->IsRunning());
}

// One product has settled and the other is still opening when the manager goes, so the emptied
// cache slots and server root cover both conditions.
TEST_F(IfManagerTest, DestroyingTheManagerTakesItsProductsTrees) {
    open(100, 0);
    open(101, 1);
    frame();
    delete manager_;  // its product tasks go with it
    EXPECT_EQ(server_->GetManager(0), nullptr);
    for (int slot = 0; slot < 512; ++slot)
        EXPECT_EQ(server_->GetCache(slot), nullptr);
    EXPECT_EQ(server_->GetServerRoot()->GetChildren().GetCount(), 0);
}

}  // namespace
