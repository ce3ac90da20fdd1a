/*
 * Runs the interface tree passes over small hand-built trees and checks what each pass leaves in
 * the parts or in itself. The tests attach parts under a top part, send a pass through Accept and
 * read the results back. Attached parts belong to their parent, so deleting the top part frees the
 * whole tree. Where parts are pinned to sprite nodes, a transform pass has to run before the draw
 * pass, because that is where the nodes are looked up.
 */
#include <vector>

#include "tarn/if/IfClonePass.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfFindPass.h"
#include "tarn/if/IfFlagPass.h"
#include "tarn/if/IfFocusPass.h"
#include "tarn/if/IfReapPass.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/sprite/SvSprite.h"

using namespace iftest;

namespace {

class IfVisitorsTest : public IfTest {};

// A part that notes the alpha each draw was given, and counts its deletion.
class DrawnPart : public IfParts {
  public:
    // The vector and the counter are borrowed, so they must outlive the part. Without a counter
    // the deletion goes uncounted.
    DrawnPart(int16_t id, std::vector<float>* alphas, int* deleted = nullptr,
              SvSprite* sprite = nullptr)
        : IfParts(id, nullptr, 13, sprite), alphas_(alphas), deleted_(deleted) {}
    ~DrawnPart() override {
        if (deleted_)
            ++*deleted_;
    }
    void Draw(const SvVector*, float alpha) override { alphas_->push_back(alpha); }

  private:
    std::vector<float>* alphas_;
    int* deleted_;
};

// The walk starts at x 100, so a placed top lands at 100 + 10 = 110 and its child at 110 + 1 =
// 111. With no flags the top is walked but keeps its world x of 0, and the dirty child is placed
// against that, giving 1. A closed top that is neither dirty nor playing stops the walk, so both
// stay at 0.
TEST_F(IfVisitorsTest, ClosedPartIsPlacedOnlyWhenDirtyOrPlaying) {
    struct Case {
        uint32_t flags;
        float topX, childX;  // world x after the walk (0: not placed)
    };
    // The child is dirty from its attachment: it is placed whenever its subtree is walked.
    const Case cases[] = {{kIfClosed, 0, 0},
                          {kIfClosed | kIfDirty, 110, 111},
                          {kIfClosed | kIfPlaying, 110, 111},
                          {kIfDirty, 110, 111},
                          {0, 0, 1}};
    for (const Case& c : cases) {
        auto* top = new IfParts(0, nullptr, 13);
        auto* child = new IfParts(1, nullptr, 13);
        child->Attach(top, 0, 0);
        top->SetPosition(10, 20, 0);
        child->SetPosition(1, 2, 0);
        // Cleared after the setup so that the flags of the case alone decide whether the top part
        // counts as dirty.
        top->ClearFlag(kIfDirty);
        top->SetFlag(c.flags);
        IfTransformPass pass({100, 0, 0, 1}, 0);
        top->Accept(&pass);
        SCOPED_TRACE(c.flags);
        EXPECT_FLOAT_EQ(top->GetWorldPosition().x, c.topX);
        EXPECT_FLOAT_EQ(child->GetWorldPosition().x, c.childX);
        // Only a placed top passes its y on: 20 + 2 = 22.
        if (c.topX != 0) {
            EXPECT_FLOAT_EQ(child->GetWorldPosition().y, 22.0f);
            EXPECT_FLOAT_EQ(child->GetWorldPosition().z, 10.0f);  // a child layer is 10 deeper
        }
        EXPECT_FALSE(top->HasFlag(kIfSkipped));  // the mark is cleared on the way back
        EXPECT_FALSE(top->HasFlag(kIfDirty));
        delete top;
    }
}

// Angles run 65536 to the full turn, so 16384 takes the child's offset (10, 0) to (0, 10). The
// child has no angle of its own and ends with the parent's.
TEST_F(IfVisitorsTest, TransformTurnsChildrenByTheParentAngle) {
    auto* top = new IfParts(0, nullptr, 13);
    auto* child = new IfParts(1, nullptr, 13);
    auto* next = new IfParts(2, nullptr, 13);
    child->Attach(top, 0, 0);
    next->Attach(top, 0, 0);
    top->SetAngle(16384);  // a quarter turn
    child->SetPosition(10, 0, 0);
    next->SetPosition(10, 0, 0);
    IfTransformPass pass({0, 0, 0, 1}, 0);
    top->Accept(&pass);
    EXPECT_NEAR(child->GetWorldPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child->GetWorldPosition().y, 10.0f, 1e-4f);
    EXPECT_EQ(child->GetWorldAngle(), 16384);
    // Later siblings lie 0.01 in front.
    EXPECT_NEAR(next->GetWorldPosition().z - child->GetWorldPosition().z, 0.01f, 1e-5f);
    delete top;
}

TEST_F(IfVisitorsTest, NodeAlphaMultipliesDownAndIsRestored) {
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(2), 0);
    ASSERT_EQ(sprite.SetNode(0, 0, 1, -1, 0, 0, 0, 0, 0x80FFFFFFu), 1);  // alpha 128
    ASSERT_EQ(sprite.SetNode(0, 1, 2, -1, 0, 0, 0, 0, 0x00FFFFFFu), 1);  // alpha 0
    std::vector<float> alphas;
    auto* top = new DrawnPart(0, &alphas, nullptr, &sprite);
    auto* half = new DrawnPart(1, &alphas);
    auto* under = new DrawnPart(2, &alphas);
    auto* hidden = new DrawnPart(3, &alphas);
    auto* hiddenChild = new DrawnPart(4, &alphas);
    auto* after = new DrawnPart(5, &alphas);
    // The second argument is the node key: 1 picks the node with alpha 128 and 2 the one with
    // alpha 0. Key 0 matches neither node, so such a part takes its parent's alpha unchanged.
    half->Attach(top, 1, 0);
    under->Attach(half, 0, 0);
    hidden->Attach(top, 2, 0);
    hiddenChild->Attach(hidden, 0, 0);
    after->Attach(top, 0, 0);
    IfTransformPass place({0, 0, 0, 1}, 0);
    top->Accept(&place);  // looks the pinned nodes up
    IfDrawPass draw;
    top->Accept(&draw);
    const float a = 128.0f / 255.0f;
    ASSERT_EQ(alphas.size(), 4u);  // top, half, under, after: the alpha-0 subtree is skipped
    EXPECT_FLOAT_EQ(alphas[0], 1.0f);
    EXPECT_FLOAT_EQ(alphas[1], a);
    EXPECT_FLOAT_EQ(alphas[2], a);
    // The part drawn after the half-transparent subtree gets 1.0 again, which shows that the
    // factor is undone on the way back up.
    EXPECT_FLOAT_EQ(alphas[3], 1.0f);
    EXPECT_FLOAT_EQ(draw.GetAlpha(), 1.0f);
    // A hidden part and its subtree are not drawn; a closed one neither.
    alphas.clear();
    // Only the top part is left to draw: hiding the half-transparent part takes its child along,
    // the alpha-0 subtree is still skipped, and the last part is closed.
    half->SetFlag(kIfHidden);
    after->SetFlag(kIfClosed);
    IfDrawPass again;
    top->Accept(&again);
    EXPECT_EQ(alphas.size(), 1u);
    EXPECT_FLOAT_EQ(again.GetAlpha(), 1.0f);
    delete top;
}

TEST_F(IfVisitorsTest, FindKeepsTheFirstOfEqualIds) {
    auto* top = new IfParts(0, nullptr, 13);
    auto* first = new IfParts(5, nullptr, 13);
    auto* second = new IfParts(5, nullptr, 13);
    first->Attach(top, 0, 0);
    second->Attach(top, 0, 0);
    // Both parts carry id 5, and the one attached first wins. An id that no part has leaves the
    // result null.
    IfFindPass find{5};
    top->Accept(&find);
    EXPECT_EQ(find.GetFound(), first);
    IfFindPass none{9};
    top->Accept(&none);
    EXPECT_EQ(none.GetFound(), nullptr);
    delete top;
}

TEST_F(IfVisitorsTest, FocusMovesByDirection) {
    struct Case {
        int from;  // index into parts: 0 top, 1-3 children, 4 grandchild of 1
        int32_t direction;
        int to;
    };
    // Directions -1 and 1 step through the siblings, 2 goes to a child and -2 to the parent.
    // Stepping back from the first sibling wraps to the last (1 to 3), but stepping on from the
    // last stays put (3 to 3). Without a target, as for 2 with no child or the top with no
    // siblings, the focus stays where it is.
    const Case cases[] = {{1, -1, 3}, {2, -1, 1}, {1, 1, 2},  {3, 1, 3},
                          {1, 2, 4},  {2, 2, 2},  {4, -2, 1}, {0, 1, 0}};
    for (const Case& c : cases) {
        IfParts* parts[5];
        parts[0] = new IfParts(0, nullptr, 13);
        for (int i = 1; i <= 3; ++i) {
            parts[i] = new IfParts(int16_t(i), nullptr, 13);
            parts[i]->Attach(parts[0], 0, 0);
        }
        parts[4] = new IfParts(4, nullptr, 13);
        parts[4]->Attach(parts[1], 0, 0);
        parts[c.from]->SetFlag(kIfFocus);
        IfFocusPass focus(c.direction);
        parts[0]->Accept(&focus);
        SCOPED_TRACE(testing::Message() << c.from << " " << c.direction);
        // The pass reports done even when the focus could not move.
        EXPECT_TRUE(focus.IsDone());
        EXPECT_EQ(focus.GetFocus(), parts[c.to]);
        // The flag must sit on the target alone, so the part that lost the focus has to be cleared
        // too.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(parts[i]->HasFlag(kIfFocus), i == c.to) << i;
        delete parts[0];
    }
}

TEST_F(IfVisitorsTest, ReapDeletesAReleasedSubtreeUnvisited) {
    std::vector<float> alphas;
    int deleted = 0;
    auto* top = new DrawnPart(0, &alphas, &deleted);
    auto* released = new DrawnPart(1, &alphas, &deleted);
    auto* inner = new DrawnPart(2, &alphas, &deleted);
    auto* kept = new DrawnPart(3, &alphas, &deleted);
    released->Attach(top, 0, 0);
    inner->Attach(released, 0, 0);
    kept->Attach(top, 0, 0);
    // Marks every part of the subtree with the list groups' pass (keep all, set 0x80).
    IfFlagPass mark(0xFFFFFFFFu, kIfReleased);
    released->Accept(&mark);
    EXPECT_TRUE(inner->HasFlag(kIfReleased));
    IfReapPass reap;
    top->Accept(&reap);
    // The released part and its inner child are gone, while the top and the kept part remain.
    // Deleting the top later brings the count to 4.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(top->GetChildren().GetCount(), 1);
    EXPECT_EQ(top->GetChildren().GetAt(0), kept);
    // The released part must not have been handed to the server root instead of being deleted.
    EXPECT_EQ(server_->GetServerRoot()->GetChildren().IndexOf(released), -1);
    delete top;
    EXPECT_EQ(deleted, 4);
}

TEST_F(IfVisitorsTest, CloneCopiesTheSubtreeShape) {
    auto* top = new IfParts(1, nullptr, 13);
    auto* a = new IfParts(2, nullptr, 13);
    auto* b = new IfParts(3, nullptr, 13);
    a->Attach(top, 0, 0);
    b->Attach(a, 7, 0);
    // The pass adds 100 to each id, so 1, 2 and 3 become 101, 102 and 103, while the locator key 7
    // is carried over as it is. The copy is a separate tree that the caller deletes.
    IfClonePass clone(100);
    top->Accept(&clone);
    IfParts* copy = clone.GetCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetId(), 101);
    ASSERT_EQ(copy->GetChildren().GetCount(), 1);
    IfParts* ca = copy->GetChildren().GetAt(0)->AsParts();
    EXPECT_EQ(ca->GetId(), 102);
    ASSERT_EQ(ca->GetChildren().GetCount(), 1);
    IfParts* cb = ca->GetChildren().GetAt(0)->AsParts();
    EXPECT_EQ(cb->GetId(), 103);
    EXPECT_EQ(cb->GetLocatorKey(), 7);
    delete copy;
    delete top;
}

}  // namespace
