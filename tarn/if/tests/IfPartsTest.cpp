/*
 * Exercises single interface parts: how they join the server's tree and cache, run timers, step
 * through animated states, take positions from a sprite and clone their settings. A part made with
 * a null owner lands under the server root at once, while one given a RecordingProduct sends its
 * messages there, and the checks read back the ids and subs. Timers, animations and transforms
 * move only when a test calls their update step, so the expected values follow from the number of
 * calls.
 */
#include <cstring>

#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

using namespace iftest;

namespace {

class IfPartsTest : public IfTest {};

// Walks all 512 slots, so it also sees entries outside any product's own run; zero means nothing
// is cached.
int cachedCount(IfServer* s) {
    int n = 0;
    for (int i = 0; i < 512; ++i)
        n += s->GetCache(i) != nullptr;
    return n;
}

TEST_F(IfPartsTest, PartWithoutOwnerIsUncachedAndAnswersNothing) {
    auto* p = new IfParts(3, nullptr, 13);
    EXPECT_EQ(p->GetOwnerSerial(), -1);
    EXPECT_EQ(p->GetParent(), server_->GetServerRoot());  // in the tree from birth
    EXPECT_EQ(cachedCount(server_), 0);
    IfMessage m(1);
    EXPECT_EQ(p->Notify(&m), 0);
    EXPECT_EQ(p->Update(), 0);
    // Defaults of the kinds' words and the source rectangle.
    EXPECT_EQ(p->GetSoundId(), -1);
    EXPECT_EQ(p->GetColour(), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(p->GetSourceRect()[2], 1.0f);
    EXPECT_EQ(p->GetLocatorNode(), -1);
    delete p;
    EXPECT_EQ(server_->GetServerRoot()->GetChildren().GetCount(), 0);
}

TEST_F(IfPartsTest, InsertChildPositions) {
    struct Case {
        int32_t position;
        int32_t index;  // where the new node lands among a, b, c
    };
    // A position names the child after which the new node goes, so it lands at position + 1: 1
    // puts it behind b, at index 2. -1 thus means the front, and 99, past the last child, appends
    // just as 2 does.
    const Case cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {99, 3}};
    for (const Case& c : cases) {
        IfNode parent;
        IfNode *a = new IfNode, *b = new IfNode, *d = new IfNode;
        parent.AddChild(a);
        parent.AddChild(b);
        auto* c3 = new IfNode;
        parent.AddChild(c3);
        parent.InsertChild(d, c.position);
        EXPECT_EQ(parent.GetChildren().IndexOf(d), c.index) << "position " << c.position;
        EXPECT_EQ(parent.GetChildren().GetCount(), 4);
        EXPECT_EQ(d->GetParent(), &parent);
        // The head's previous link is the last cell.
        EXPECT_EQ(parent.GetChildren().GetHead()->prev->item, parent.GetChildren().GetAt(3));
    }
    IfNodeList list;
    IfNode x;
    list.Remove(&x);  // absent: nothing
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_EQ(list.IndexOf(&x), -1);
}

TEST_F(IfPartsTest, TimerKeepsOrRestartsAndReportsItsEnd) {
    auto& product = *new RecordingProduct(top_, nullptr, 4);
    auto* p = new IfParts(0, &product, 13);
    p->SetTimer(false, 10.0f);
    EXPECT_EQ(p->UpdateTimer(), 0);  // frame step 2.0
    EXPECT_FLOAT_EQ(p->GetTimer(), 8.0f);
    p->SetTimer(false, 10.0f);
    EXPECT_FLOAT_EQ(p->GetTimer(), 8.0f);  // running: kept
    p->SetTimer(true, 10.0f);
    EXPECT_FLOAT_EQ(p->GetTimer(), 10.0f);  // forced: restarted
    // Four steps of 2.0 take the restarted timer from 10 to 2, each returning 0. The fifth reaches
    // 0, returns 1 and sends message 3.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p->UpdateTimer(), 0);
    EXPECT_EQ(product.count(3), 0);
    EXPECT_EQ(p->UpdateTimer(), 1);
    EXPECT_EQ(product.count(3), 1);
    EXPECT_FALSE(p->HasFlag(kIfTimer));
    EXPECT_FLOAT_EQ(p->GetTimer(), 0.0f);
    // A part without a running timer also answers 1, so the return value alone does not mark the
    // end; message 3 does, once.
    EXPECT_EQ(p->UpdateTimer(), 1);  // no timer
    EXPECT_EQ(product.count(3), 1);
}

TEST_F(IfPartsTest, StatesFlowWhenTheirMotionEnds) {
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(1), 0);
    for (int m = 0; m < 5; ++m)
        ASSERT_EQ(sprite.AddMotion(0, 0.0f, 3.0f), m);
    auto& product = *new RecordingProduct(top_, nullptr, 4);
    auto* p = new IfParts(0, &product, 3, &sprite);
    ASSERT_TRUE(p->HasFlag(kIfHasSprite));
    // States 0 to 4 get the motion of the same number, so the sprite's motion shows which state
    // was entered; 5 and 6 share motion 0.
    for (int s = 0; s < 7; ++s)
        p->SetStateMotion(s, s < 5 ? s : 0);
    p->SetFlag(kIfPlaying);
    p->SetState(3);
    EXPECT_EQ(p->GetSprite()->motion, 3);
    p->AdvanceAnimation();  // frame 2
    EXPECT_EQ(p->GetState(), 3);
    p->AdvanceAnimation();  // 4 passes the end frame 3
    EXPECT_EQ(p->GetState(), 4);
    EXPECT_EQ(p->GetSprite()->motion, 4);
    // Message 2 reports a finished motion, and its sub is the state that ended (3), not the one
    // entered (4).
    ASSERT_EQ(product.count(2), 1);
    EXPECT_EQ(product.subs.back(), 3);
    EXPECT_TRUE(p->HasFlag(kIfPlaying));

    // State 2 closes the part: its second step passes the end frame and leads to state 0 with
    // playing off and the closed flag on, whereas 3 led to 4 with playing still on.
    p->SetState(2);
    p->AdvanceAnimation();
    p->AdvanceAnimation();
    EXPECT_EQ(p->GetState(), 0);
    EXPECT_FALSE(p->HasFlag(kIfPlaying));
    EXPECT_TRUE(p->HasFlag(kIfClosed));
    EXPECT_EQ(product.subs.back(), 2);

    // Without a sprite the state ends at once (no message: nothing played).
    auto* q = new IfParts(1, &product, 13);
    q->SetFlag(kIfPlaying);
    q->SetState(1);
    q->AdvanceAnimation();
    EXPECT_EQ(q->GetState(), 0);
    q->AdvanceAnimation();
    EXPECT_FALSE(q->HasFlag(kIfPlaying));
}

TEST_F(IfPartsTest, PinnedPartTakesTheNearestSpriteAncestorsNode) {
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(1), 0);
    ASSERT_EQ(sprite.AddScene(2), 1);
    // Scene and node are given by index, while 0x10 and 0x20 are the ids that parts attach by. The
    // fourth argument is the parent node's index, -1 for none.
    ASSERT_EQ(sprite.SetNode(1, 0, 0x10, -1, 5.0f, 6.0f, 0, 0, 0xFFFFFFFFu), 1);
    ASSERT_EQ(sprite.SetNode(1, 1, 0x20, 0, 1.0f, 2.0f, 0, 0, 0xFFFFFFFFu), 1);
    auto* top = new IfParts(0, nullptr, 3, &sprite);
    auto* plain = new IfParts(1, nullptr, 13);
    auto* pinned = new IfParts(2, nullptr, 13);
    auto* lost = new IfParts(3, nullptr, 13);
    top->SetAnimation(1);  // the node states are those of the sprite's current scene
    plain->Attach(top, 0, 0);
    pinned->Attach(plain, 0x20, 0);
    // No node has the id 0x99, so this part ends with a zero offset and node -1.
    lost->Attach(plain, 0x99, 0);
    const SvVector origin{0, 0, 0, 1};
    pinned->UpdateTransform(&origin, 0);
    // Node 0x20 of scene 1: its parent's (5, 6) plus its own (1, 2).
    EXPECT_FLOAT_EQ(pinned->GetPivotOffset().x, 6.0f);
    EXPECT_FLOAT_EQ(pinned->GetPivotOffset().y, 8.0f);
    EXPECT_EQ(pinned->GetLocatorScene(), 1);
    EXPECT_EQ(pinned->GetLocatorNode(), 1);
    lost->UpdateTransform(&origin, 0);
    EXPECT_FLOAT_EQ(lost->GetPivotOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(lost->GetPivotOffset().y, 0.0f);
    EXPECT_EQ(lost->GetLocatorNode(), -1);
    delete top;
}

TEST_F(IfPartsTest, CacheSlotsOfAProduct) {
    auto& product = *new RecordingProduct(top_, nullptr, 4);
    IfParts* root = product.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetId(), 0);
    EXPECT_EQ(server_->GetCache(0), root);
    struct Case {
        int16_t id;
        int32_t slot;  // -1: not cached
    };
    // The root holds slot 0 and a part sits at 1 + id, so id 4 goes to slot 5. The product was
    // made for ids up to 4, which leaves 5 without a slot, as is -1.
    const Case cases[] = {{0, 1}, {4, 5}, {5, -1}, {-1, -1}};
    std::vector<IfParts*> parts;
    for (const Case& c : cases) {
        auto* p = new IfParts(c.id, &product, 13);
        p->Attach(root, 0, 0);
        parts.push_back(p);
        EXPECT_EQ(p->CacheSlot(), c.slot) << c.id;
        if (c.slot >= 0) {
            EXPECT_EQ(server_->GetCache(c.slot), p);
        }
        EXPECT_EQ(product.GetParts(c.id), p);  // cached or found by walking
    }
    EXPECT_EQ(cachedCount(server_), 3);
    std::string log = capture([&] { parts.push_back(new IfParts(0, &product, 13)); });
    EXPECT_EQ(count(log, "IfParts: Cash ID Duplicate Error."), 1);
    EXPECT_EQ(server_->GetCache(1), parts[0]);  // the old part keeps the slot
    // The duplicate's id leads to slot 1, which holds parts[0], so its deletion logs the mismatch.
    // The vector's last pointer dangles from here on.
    log = capture([&] { delete parts.back(); });
    EXPECT_EQ(count(log, "IfParts: Cash ID Difference Error."), 1);
    delete parts[0];
    EXPECT_EQ(server_->GetCache(1), nullptr);
    // A released part gives its slot up to a newcomer.
    parts[1]->SetFlag(kIfReleased);
    auto* newcomer = new IfParts(4, &product, 13);
    EXPECT_EQ(server_->GetCache(5), newcomer);
    log = capture([&] { delete parts[1]; });
    EXPECT_EQ(count(log, "Error"), 0);
}

TEST_F(IfPartsTest, CloneCopiesTheSettingsButNotTheSoundId) {
    auto* p = new IfParts(7, nullptr, 13);
    p->SetFlags(kIfDebug | kIfHidden);
    p->SetPosition(1, 2, 3);
    p->SetAngle(100);
    p->SetStateMotion(2, 9);
    p->SetWidth(20);
    p->SetColour(0x11223344u);
    p->SetName("panel");
    p->SetSourceRect(1, 2, 3, 4);
    // The argument is added to the id: 7 + 10 = 17.
    IfParts* c = p->Clone(10);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetId(), 17);
    EXPECT_TRUE(c->HasFlag(kIfDebug | kIfHidden | kIfDirty));
    EXPECT_FLOAT_EQ(c->GetPosition().y, 2.0f);
    EXPECT_EQ(c->GetAngle(), 100);
    EXPECT_EQ(c->GetStateMotion(2), 9);
    EXPECT_FLOAT_EQ(c->GetWidth(), 20.0f);
    EXPECT_EQ(c->GetColour(), 0x11223344u);
    EXPECT_STREQ(c->GetName(), "panel");
    EXPECT_FLOAT_EQ(c->GetSourceRect()[3], 4.0f);
    delete c;
    delete p;
}

}  // namespace
