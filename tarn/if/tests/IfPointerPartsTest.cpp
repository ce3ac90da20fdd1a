/*
 * Drives a pointer navigator over a list of entries and checks where the pointer ends up, what
 * gets selected and which messages reach the owning product. The factory makes navigator, view
 * point and pointer, and Setup ties them to a list of three entries. Each frame feeds buttons and
 * stick to the navigator and then runs a transform pass. Tests that write the pointer's point by
 * hand call MoveTo and place first, so that input starts from settled positions.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsPointer.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfTestSupport.h"

using namespace iftest;

namespace {

// Records (message id, value) pairs besides the ids.
class ValueProduct : public RecordingProduct {
  public:
    using RecordingProduct::count;
    using RecordingProduct::RecordingProduct;
    // Stores the pair, then lets the base class record and answer as usual. value.i is read for
    // each message, so the number means something only for ids that carry an integer.
    int OnMessage(IfParts* sender, IfMessage* message) override {
        values.emplace_back(message->id, message->value.i);
        return RecordingProduct::OnMessage(sender, message);
    }
    // Counts exact pairs. Declaring this overload hides the base's count by id alone, which is why
    // the using declaration above brings it back.
    int count(int32_t id, int32_t value) const {
        int n = 0;
        for (const auto& v : values)
            n += v.first == id && v.second == value;
        return n;
    }
    std::vector<std::pair<int32_t, int32_t>> values;
};

class IfPointerPartsTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it must be asked for
        // here before the fixture's objects are used.
        if (HasFatalFailure())
            return;
        product_ = new ValueProduct(top_, nullptr, 8);
        IfResetSeCount();
        IfPartsFactory factory;
        IfPartsDesc d{1, product_, nullptr, nullptr, 0};
        // The factory's number is not the part's kind: 15 gives kind 17, 14 gives 16 and 13 gives
        // 3. The cast yields null for another class, which the asserts below catch.
        nav_ = dynamic_cast<IfPartsPointerNav*>(factory.Create(15, d));
        d.id = 2;
        auto* view = dynamic_cast<IfPartsViewPoint*>(factory.Create(14, d));
        d.id = 3;
        auto* pointer = dynamic_cast<IfPartsPointer*>(factory.Create(13, d));
        ASSERT_NE(nav_, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(nav_->GetKind(), 17);
        EXPECT_EQ(view->GetKind(), 16);
        EXPECT_EQ(pointer->GetKind(), 3);
        EXPECT_EQ(nav_->GetFlags() & 0x2008u, 0x2008u);
        list_ = new IfPartsGroup(4, nullptr, nullptr, nullptr);
        // Entries at x = 50 and x = 100 on the start row, one 60 below the start.
        const float at[][2] = {{50, 0}, {100, 0}, {0, 60}};
        for (int i = 0; i < 3; ++i) {
            auto* e = new IfParts(int16_t(10 + i), nullptr, 13);
            e->SetPosition(at[i][0], at[i][1], 0);
            list_->AddChild(e);
        }
        list_->SetVisibleRows(3);
        list_->Relayout();
        // Value-initialised, so what is not set stays zero: both bounds start at 0, and only their
        // far ends, x in [2] and y in [3], are filled in.
        IfPointerNavSetup s{};
        s.pointerBounds[2] = 200;
        s.pointerBounds[3] = 120;
        s.viewBounds[2] = 100;
        s.viewBounds[3] = 50;
        s.pointerSpeed = 4;
        s.viewSpeed = 3;
        s.snapRadius = 12;
        s.snapSpeed = 8;
        s.view = view;
        s.pointer = pointer;
        s.firstList = list_;
        nav_->Setup(s);
        place();
        // Drops what Setup and the first placement reported, so a test counts only its own
        // messages.
        product_->values.clear();
        product_->ids.clear();
    }
    void TearDown() override {
        delete nav_;
        IfTest::TearDown();
    }
    void place() {
        IfTransformPass pass({0, 0, 0, 1}, 0);
        nav_->Accept(&pass);
    }
    // One frame: input, then placement.
    int frame(uint32_t pressed, float sx, float sy) {
        const int r = nav_->HandleInput(pressed, sx, sy);
        place();
        return r;
    }
    // A reference, so tests can set the point as well as read it.
    SvVector& point() { return nav_->GetPointer()->Point(); }

    ValueProduct* product_ = nullptr;
    IfPartsPointerNav* nav_ = nullptr;
    IfPartsGroup* list_ = nullptr;
};

TEST_F(IfPointerPartsTest, PointerAndViewStayInsideTheirBounds) {
    const struct {
        const char* what;
        float sx, sy;
        float px, py, vx, vy;
    } cases[] = {
        {"down right", 1, -1, 200, 120, 100, 50},
        {"up left", -1, 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checking after each frame also catches an overshoot that is pulled back later. A stick y
        // of -1 moves down, where y grows. The second case starts in the corner the first one
        // reached and must return to 0.
        for (int i = 0; i < 200; ++i) {
            frame(0, c.sx, c.sy);
            const SvVector& v = nav_->GetView()->Point();
            ASSERT_GE(point().x, 0.0f);
            ASSERT_LE(point().x, 200.0f);
            ASSERT_GE(point().y, 0.0f);
            ASSERT_LE(point().y, 120.0f);
            ASSERT_GE(v.x, 0.0f);
            ASSERT_LE(v.x, 100.0f);
            ASSERT_GE(v.y, 0.0f);
            ASSERT_LE(v.y, 50.0f);
        }
        EXPECT_FLOAT_EQ(point().x, c.px);
        EXPECT_FLOAT_EQ(point().y, c.py);
        EXPECT_FLOAT_EQ(nav_->GetView()->Point().x, c.vx);
        EXPECT_FLOAT_EQ(nav_->GetView()->Point().y, c.vy);
        // The content scrolls against the view point.
        EXPECT_FLOAT_EQ(nav_->GetView()->GetPosition().x, -c.vx);
        EXPECT_EQ(nav_->GetPointer()->GetPosition().z, 100.0f);
    }
    EXPECT_GT(product_->count(12), 0);
    EXPECT_GT(product_->count(10), 0);
}

TEST_F(IfPointerPartsTest, RestingNearAnEntrySnapsOnTheSecondRestFrame) {
    point().x = 44;  // 6 from entry 0, inside the radius of 12
    nav_->GetPointer()->MoveTo();
    place();
    // The first frame without input only counts, the second glides the pointer onto the entry, and
    // the third finds it there and selects.
    frame(0, 0, 0);
    EXPECT_EQ(nav_->GetRestFrames(), 1);
    EXPECT_FLOAT_EQ(point().x, 44.0f);
    frame(0, 0, 0);
    EXPECT_EQ(nav_->GetRestFrames(), 2);
    EXPECT_FLOAT_EQ(point().x, 50.0f);  // glided (snap speed 8 x 2 covers the 6)
    EXPECT_EQ(list_->GetSelected(), -1);
    frame(0, 0, 0);
    EXPECT_EQ(list_->GetSelected(), 0);
    EXPECT_TRUE(nav_->IsSnapped());
    EXPECT_EQ(IfLastSe(), 3);
    EXPECT_EQ(product_->count(11, 6), 1);
    EXPECT_EQ(nav_->GetSelected(), 0);
}

TEST_F(IfPointerPartsTest, RestingFarFromEntriesStaysFree) {
    // From (20, 30) entry 0 is about 42 away and entry 2 about 36, both beyond the radius of 12,
    // so the rest count does not start.
    point().x = 20;
    point().y = 30;
    nav_->GetPointer()->MoveTo();
    place();
    for (int i = 0; i < 3; ++i)
        frame(0, 0, 0);
    EXPECT_EQ(nav_->GetRestFrames(), 0);
    EXPECT_FLOAT_EQ(point().x, 20.0f);
    EXPECT_EQ(list_->GetSelected(), -1);
    EXPECT_EQ(product_->count(11, 5), 3);
}

TEST_F(IfPointerPartsTest, DirectionButtonsJumpWithinFortyFiveDegrees) {
    const struct {
        const char* what;
        uint32_t pressed;
        float x, y;
    } cases[] = {
        {"left: nothing there", 0x4, 0, 0},
        {"up: nothing there", 0x1, 0, 0},
        {"up-right: entry 0 lies on the edge of the cone", 0x9, 0, 0},
        {"right: the nearer entry", 0x8, 50, 0},
        {"down: the entry below", 0x2, 0, 60},
        {"no direction", 0x3, 0, 0},
    };
    // pressed is a bit mask: 1 up, 2 down, 4 left, 8 right. Up and down together (3) cancel out
    // and return 0; a real direction returns 1 even if it finds no entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        point().x = 0;
        point().y = 0;
        nav_->GetPointer()->MoveTo();
        place();
        const int r = frame(c.pressed, 0, 0);
        EXPECT_EQ(r, c.pressed == 0x3 ? 0 : 1);
        EXPECT_FLOAT_EQ(point().x, c.x);
        EXPECT_FLOAT_EQ(point().y, c.y);
    }
}

TEST_F(IfPointerPartsTest, MovingTheStickWhileSelectedFreesThePointerOnce) {
    nav_->SelectEntry(0, 1);
    place();
    EXPECT_EQ(list_->GetSelected(), 1);
    // The selection pulled the pointer onto the entry.
    EXPECT_FLOAT_EQ(point().x, 100.0f);
    EXPECT_EQ(nav_->GetPointer()->GetState(), 4);
    product_->values.clear();
    // The first frame clears the selection and reports it; the other two move a pointer that is
    // already free and send no second 5.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(0, 0.5f, 0), 0);
    EXPECT_EQ(list_->GetSelected(), -1);
    EXPECT_EQ(product_->count(11, 5), 1);
    EXPECT_GT(point().x, 100.0f);
}

TEST_F(IfPointerPartsTest, SelectionsOutOfRangeAreCleared) {
    // The list has entries 0 to 2, so 7 becomes -1 before the owner is told, and the pointer is
    // not pulled anywhere.
    list_->SetSelected(7);
    EXPECT_EQ(list_->GetSelected(), -1);
    EXPECT_FLOAT_EQ(point().x, 0.0f);
    // Only the cleared selection reached the owner.
    EXPECT_EQ(product_->count(4, 7), 0);
    EXPECT_EQ(product_->count(4, -1), 1);
}

TEST_F(IfPointerPartsTest, AddedListsJoinTheSearchBelowThePointer) {
    auto* second = new IfPartsGroup(5, nullptr, nullptr, nullptr);
    auto* e = new IfParts(20, nullptr, 13);
    e->SetPosition(30, 20, 0);
    second->AddChild(e);
    second->SetVisibleRows(1);
    second->Relayout();
    nav_->AddList(second);
    EXPECT_EQ(nav_->GetListCount(), 2);
    IfPartsViewPoint* view = nav_->GetView();
    const int n = view->GetChildren().GetCount();
    // The first list, the added one and the pointer, which has to stay the last child.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(view->GetChildren().GetAt(n - 1), nav_->GetPointer());
    EXPECT_EQ(view->GetChildren().GetAt(n - 2), second);
    point().y = 20;
    nav_->GetPointer()->MoveTo();
    place();
    frame(0x8, 0, 0);  // (30, 20) is nearer than entry 0 at (50, 0), also inside the cone
    EXPECT_FLOAT_EQ(point().x, 30.0f);
    EXPECT_FLOAT_EQ(point().y, 20.0f);
    nav_->SelectEntry(1, 0);
    EXPECT_EQ(second->GetSelected(), 0);
    EXPECT_EQ(list_->GetSelected(), -1);
}

}  // namespace
