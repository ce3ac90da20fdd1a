/*
 * Drives lists, bars, gauges and buttons directly, without a layout, and checks how selection,
 * window and messages move together. A test builds a part, gives it keys or values and then reads
 * its state, the sound counter and the message ids that the owning product recorded. A list shows
 * a window of its entries that starts at its top, and a scroll list ties such a window to a bar.
 * The sound counter and the recorded ids outlast a single part, so they have to be cleared before
 * the step whose effects are counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/tests/IfTestSupport.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

using namespace iftest;

namespace {

// Supplies the product that owns the parts and records their messages: 4 from a list's selection,
// 7 from a button and 8 from a scroll bar's position.
class IfListPartsTest : public IfTest {
  protected:
    void SetUp() override {
        IfTest::SetUp();
        // A failed ASSERT in the base set-up returns only from that function, so it has to be
        // asked for here before top_ is used.
        if (HasFatalFailure())
            return;
        product_ = new RecordingProduct(top_, nullptr, 8);
        IfResetSeCount();
    }
    // A list of n plain entries with `visible` rows, entry `selected` selected, top `top`.
    IfPartsGroup* list(int n, int visible, int selected, int top, int wrap) {
        // The entries go in first, then the window is set and laid out, and the selection comes
        // last. The recorded ids are cleared at the very end, so a test counts just the messages
        // of its own steps.
        auto* l = new IfPartsRowList(1, product_, nullptr, nullptr);
        for (int i = 0; i < n; ++i)
            l->AddChild(new IfParts(int16_t(10 + i), nullptr, 13));
        l->SetVisibleRows(visible);
        l->SetWrap(wrap);
        l->SetTop(top);
        l->Relayout();
        l->SetSelected(selected);
        product_->ids.clear();
        return l;
    }
    // The entries shown (not flagged 0x400), in order.
    static std::vector<IfParts*> shown(IfPartsGroup* l) {
        std::vector<IfParts*> out;
        for (int i = 0; i < l->GetEntryCount(); ++i)
            if (!l->GetEntryPart(i)->HasFlag(kIfClosed))
                out.push_back(l->GetEntryPart(i));
        return out;
    }
    RecordingProduct* product_ = nullptr;
};

// With five entries and three rows the last top is 5 - 3 = 2. A key at an end is still taken,
// returning 1, even when nothing moves.
TEST_F(IfListPartsTest, NavigationAtTheEnds) {
    struct Case {
        const char* what;
        int selected, top, wrap;
        uint32_t key;
        int newSelected, newTop, sounds;
    };
    // The window moves no further than it must. In "next scrolls" the selection goes from 2 to 3
    // while rows 0 to 2 are shown, so the top becomes 3 - 3 + 1 = 1. Wrapping forward returns to
    // top 0, and wrapping back goes to the last top, 2.
    const Case cases[] = {
        {"next at the end", 4, 2, 0, kIfPadDown, 4, 2, 0},
        {"next at the end, wrapping", 4, 2, 1, kIfPadDown, 0, 0, 1},
        {"previous at the start, wrapping", 0, 0, 1, kIfPadUp, 4, 2, 1},
        {"previous at the start", 0, 0, 0, kIfPadUp, 0, 0, 0},
        {"next scrolls", 2, 0, 0, kIfPadDown, 3, 1, 1},
        {"previous scrolls", 2, 2, 0, kIfPadUp, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IfResetSeCount();
        IfPartsGroup* l = list(5, 3, c.selected, c.top, c.wrap);
        EXPECT_EQ(l->HandleKeys(0, c.key), 1);
        EXPECT_EQ(l->GetSelected(), c.newSelected);
        EXPECT_EQ(l->GetTop(), c.newTop);
        EXPECT_EQ(IfSePlayCount(), c.sounds);
        if (c.sounds) {
            EXPECT_EQ(IfLastSe(), 3);
        }
        // The owner gets one message in the blocked cases too, where no sound is played.
        EXPECT_EQ(product_->count(4), 1);
        ASSERT_EQ(shown(l).size(), 3u);
        EXPECT_EQ(shown(l)[0], l->GetEntryPart(c.newTop));
        EXPECT_EQ(l->GetEntryPart(c.newSelected)->GetState(), 3);
        delete l;
    }
}

// A page is as long as the window. Forward from entry 0 selects entry 3, and the top becomes 1,
// just enough to show it in the last row.
TEST_F(IfListPartsTest, HorizontalListsAndPaging) {
    IfPartsGroup* l = list(10, 3, 0, 0, 0);
    EXPECT_EQ(l->HandleKeys(0, kIfPadPageForward), 0);  // paging off: the base answer
    l->SetPaging(1);
    EXPECT_EQ(l->HandleKeys(0, kIfPadPageForward), 1);
    EXPECT_EQ(l->GetSelected(), 3);
    EXPECT_EQ(l->GetTop(), 1);
    EXPECT_EQ(l->HandleKeys(0, kIfPadPageBack), 1);
    EXPECT_EQ(l->GetSelected(), 0);
    EXPECT_EQ(l->GetTop(), 0);
    // The orientation decides which pair of direction keys the list takes; the other pair returns
    // 0.
    l->SetOrientation(1);
    EXPECT_EQ(l->HandleKeys(0, kIfPadDown), 0);  // a vertical key does nothing
    EXPECT_EQ(l->HandleKeys(0, kIfPadRight), 1);
    EXPECT_EQ(l->GetSelected(), 1);
    delete l;
}

// Rows 2 to 4 are shown at the start. Changes above them must shift the top along, so that the
// same parts stay on view.
TEST_F(IfListPartsTest, SelectionNoneAndRemovalAboveTheWindow) {
    IfPartsGroup* l = list(5, 3, 3, 2, 0);
    IfParts* old = l->GetEntryPart(3);
    l->SetSelected(-1);
    EXPECT_EQ(l->GetSelected(), -1);
    EXPECT_EQ(old->GetState(), 5);
    EXPECT_EQ(product_->count(4), 1);
    const std::vector<IfParts*> before = shown(l);
    IfParts* first = l->GetEntryPart(0);
    // Removing does not delete the part: it is flagged as released and handed to the server's
    // root, so reading it afterwards is valid.
    l->RemoveChild(first);
    EXPECT_TRUE(first->HasFlag(kIfReleased));
    EXPECT_EQ(first->GetParent(), server_->GetServerRoot());
    // The removed entry stood above the window, so the top drops from 2 to 1 and the same three
    // parts are shown.
    EXPECT_EQ(l->GetTop(), 1);
    EXPECT_EQ(shown(l), before);
    // Inserting above the selection keeps the same entry selected.
    l->SetSelected(2);
    IfParts* selected = l->GetEntryPart(2);
    // -1 inserts before the first entry. The selected index has to go from 2 to 3 and the top from
    // 1 to 2 for the same parts to stay selected and shown.
    l->InsertChild(new IfParts(30, nullptr, 13), -1);
    EXPECT_EQ(l->GetEntryPart(l->GetSelected()), selected);
    EXPECT_EQ(shown(l), before);
    l->RemoveAllChildren();
    EXPECT_EQ(l->GetEntryCount(), 0);
    EXPECT_EQ(l->GetSelected(), -1);
    delete l;
}

// The counterpart of inserting above a scrolled window: at top 0 the window does not shift to keep
// its old rows.
TEST_F(IfListPartsTest, InsertingFirstIntoAListAtItsStartShowsTheNewEntry) {
    // Empty, and with rows to spare, and full: the window stays at the start.
    for (int n : {0, 2, 3}) {
        IfPartsGroup* l = list(n, 3, -1, 0, 0);
        auto* first = new IfParts(30, nullptr, 13);
        l->InsertChild(first, -1);
        EXPECT_EQ(l->GetTop(), 0) << n;
        EXPECT_EQ(l->GetEntryPart(0), first) << n;
        EXPECT_FALSE(first->HasFlag(kIfClosed)) << n;
        // At most three entries fit. With n = 2 the new one takes the spare row; with n = 3 the
        // former third entry is pushed out of view.
        EXPECT_EQ(shown(l).size(), size_t(n + 1 < 3 ? n + 1 : 3)) << n;
        delete l;
    }
}

// The table holds 32 keys, 0 to 31. A write past it is dropped, and a read on either side of it
// gives 0.
TEST_F(IfListPartsTest, RowKeysPastTheTableAreZero) {
    auto* l = new IfPartsRowList(1, product_, nullptr, nullptr);
    l->SetRowKey(31, 77);
    l->SetRowKey(32, 88);
    EXPECT_EQ(l->GetRowKey(31), 77);
    EXPECT_EQ(l->GetRowKey(32), 0);
    EXPECT_EQ(l->GetRowKey(40), 0);
    EXPECT_EQ(l->GetRowKey(-1), 0);
    delete l;
}

// A row part that keeps the row it is handed.
class RowPart : public IfParts {
  public:
    explicit RowPart(int16_t id) : IfParts(id, nullptr, 13) {}
    // Keeps the pointer alone, so the row's storage must live as long as it is read.
    void SetRowData(const void* row) override { row_ = static_cast<const int32_t*>(row); }
    const int32_t* row_ = nullptr;
};

// In a data list the entries are rows of data, and the child parts are a fixed set of places that
// the rows are bound to. Scrolling binds other rows to the same parts.
TEST_F(IfListPartsTest, DataListBindsRowsAndHidesTheRest) {
    auto* l = new IfPartsDataList(1, product_, nullptr, nullptr);
    std::vector<RowPart*> parts;
    for (int i = 0; i < 4; ++i) {
        parts.push_back(new RowPart(int16_t(10 + i)));
        parts.back()->Attach(l, 0, 0);
        // The key belongs to the place, and the layout below passes it on to the part there as its
        // locator key.
        l->SetRowKey(i, 0x100 + i);
    }
    l->SetVisibleRows(4);
    // Room for three rows of four bytes, the size of one int32_t. The rows must be copied in, as
    // the loop variable they come from is gone when the parts read them.
    ASSERT_EQ(l->AllocRows(3, 4), 1);
    for (int32_t v : {7, 8, 9, 10})
        l->AppendRow(&v);  // the fourth does not fit
    // Counts the rows that were taken, not the four child parts.
    EXPECT_EQ(l->GetEntryCount(), 3);
    l->Relayout();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(parts[size_t(i)]->row_, nullptr);
        EXPECT_EQ(*parts[size_t(i)]->row_, 7 + i);
        EXPECT_FALSE(parts[size_t(i)]->HasFlag(kIfClosed));
        EXPECT_EQ(parts[size_t(i)]->GetLocatorKey(), 0x100 + i);
    }
    EXPECT_TRUE(parts[3]->HasFlag(kIfClosed));
    // Scrolled by one: rows 1 and 2 in the first two parts.
    l->SetTop(1);
    l->Relayout();
    EXPECT_EQ(*parts[0]->row_, 8);
    // Three rows from top 1 leave two, so the third part has nothing to show.
    EXPECT_TRUE(parts[2]->HasFlag(kIfClosed));
    // The index is a row number, not a child number: row 1 now sits in the first part, and row 0,
    // scrolled away, has none.
    EXPECT_EQ(l->GetEntryPart(1), parts[0]);
    EXPECT_EQ(l->GetEntryPart(0), nullptr);
    delete l;
}

// The value is used as the width directly: 37 gives 37 although the maximum is 1, so it is neither
// scaled nor limited by the maximum.
TEST_F(IfListPartsTest, GaugeBarIsAsWideAsTheValue) {
    auto* g = new IfPartsGauge(1, product_, nullptr, nullptr);
    g->SetHeight(6);
    g->SetColour(0xFF00FF00u);
    g->SetUserValue(37);
    EXPECT_EQ(g->GetUserValue(), 37);
    EXPECT_EQ(g->GetMaximum(), 1);
    g->Draw(nullptr, 1.0f);
    // The vertices are read after Draw. Vertex 3 is the corner that carries both the width and the
    // height.
    EXPECT_FLOAT_EQ(g->GetVertices()[3].x, 37.0f);
    EXPECT_FLOAT_EQ(g->GetVertices()[3].y, 6.0f);
    EXPECT_EQ(g->GetVertices()[0].colour, 0xFF00FF00u);
    delete g;
}

// The two kinds of silence differ. A silent decide keeps the sound and the change to state 6 but
// sends no message; the flag 0x80000 drops the sound and the state change but still sends it.
TEST_F(IfListPartsTest, ButtonsDecide) {
    struct Case {
        const char* what;
        int silentDecide;
        uint32_t flags;
        int sounds, state, messages;
    };
    const Case cases[] = {
        {"plain", 0, 0, 1, 6, 1},
        {"silent decide", 1, 0, 1, 6, 0},
        {"silent button", 0, 0x80000, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IfResetSeCount();
        product_->ids.clear();
        auto* b = new IfPartsButton(2, product_, nullptr, nullptr);
        auto* child = new IfParts(3, nullptr, 13);
        child->Attach(b, 0, 0);
        b->SetUserValue(42);
        b->SetSilentDecide(c.silentDecide);
        b->SetFlag(c.flags);
        EXPECT_EQ(b->HandleKeys(0x20), 1);
        EXPECT_EQ(IfSePlayCount(), c.sounds);
        EXPECT_EQ(b->GetState(), c.state);
        // The button's state is passed down to its children.
        EXPECT_EQ(child->GetState(), c.state);
        EXPECT_EQ(product_->count(7), c.messages);
        delete b;
    }
}

TEST_F(IfListPartsTest, ScrollBarPositions) {
    struct Case {
        int total, visible, minimum, set, expected;
    };
    // The position is held between the minimum and total - visible. For 10 and 4 the upper end is
    // 6, so 8 becomes 6; with minimum 2 a 1 becomes 2. When fewer entries exist than fit, 3
    // against 4, the result is 0 and not -1.
    const Case cases[] = {{10, 4, 0, 8, 6}, {10, 4, 0, -3, 0}, {10, 4, 0, 5, 5},
                          {3, 4, 0, 2, 0},  {3, 4, 0, 0, 0},   {10, 4, 2, 1, 2}};
    for (const Case& c : cases) {
        auto* bar = new IfPartsScrollBar(1, product_, nullptr, nullptr);
        bar->SetTotal(c.total);
        bar->SetVisible(c.visible);
        bar->SetMinimum(c.minimum);
        // Cleared after the range is set up, so the count below covers SetScrollPosition alone. It
        // reports once, also when the value was clamped.
        product_->ids.clear();
        bar->SetScrollPosition(c.set);
        EXPECT_EQ(bar->GetScrollPosition(), c.expected) << c.total << " " << c.set;
        EXPECT_EQ(product_->count(8), 1);
        delete bar;
    }
}

TEST_F(IfListPartsTest, QuadBarThumbFollowsThePosition) {
    auto* bar = new IfPartsQuadScrollBar(1, product_, nullptr, nullptr);
    bar->SetTrackSize(6, 100);
    bar->SetTotal(10);
    bar->SetVisible(4);
    bar->SetScrollPosition(3);
    const SvVector origin{0, 0, 0, 1};
    // The thumb is worked out here from the values set before. Its length is the visible share of
    // the track: 100 x 4 / 10 = 40.
    bar->UpdateTransform(&origin, 0);
    EXPECT_EQ(bar->GetUpdateRequest(), 0);
    EXPECT_FLOAT_EQ(bar->GetThumbLength(), 40.0f);
    EXPECT_FLOAT_EQ(bar->GetThumbOffset(), 30.0f);  // (100 - 40) / 6 x 3
    bar->SetVisible(10);                            // everything visible: the thumb fills the track
    bar->UpdateTransform(&origin, 0);
    EXPECT_FLOAT_EQ(bar->GetThumbLength(), 100.0f);
    EXPECT_FLOAT_EQ(bar->GetThumbOffset(), 0.0f);
    delete bar;
}

// The bar's total and position follow the list, and the list's window follows the bar.
TEST_F(IfListPartsTest, ScrollListKeepsListAndBarInStep) {
    IfPartsFactory factory;
    auto* s = new IfPartsScrollList(1, product_, nullptr, nullptr);
    // The list and the bar do not exist until this call, so it comes before the getters.
    ASSERT_EQ(s->CreateParts(&factory), 1);
    IfPartsRowList* l = s->GetList();
    IfPartsScrollBar* bar = s->GetScrollBar();
    // The list is the active one of the two; the bar is not.
    EXPECT_TRUE(l->HasFlag(kIfActive));
    EXPECT_FALSE(bar->HasFlag(kIfActive));
    for (int i = 0; i < 10; ++i)
        s->AddEntry(new IfParts(int16_t(10 + i), nullptr, 13));
    EXPECT_EQ(bar->GetTotal(), 10);
    // The window size is set on the list and on the bar, and the two must agree for their
    // positions to match.
    l->SetVisibleRows(3);
    bar->SetVisible(3);
    l->SetPaging(1);
    l->SetSelected(0);
    ASSERT_EQ(l->HandleKeys(0, kIfPadPageForward), 1);
    EXPECT_EQ(l->GetTop(), 1);
    EXPECT_EQ(bar->GetScrollPosition(), 1);
    ASSERT_EQ(l->HandleKeys(0, kIfPadPageForward), 1);
    // The second page moves the selection from 3 to 6, so the top becomes 6 - 3 + 1 = 4, and the
    // bar takes the same value.
    EXPECT_EQ(l->GetTop(), 4);
    EXPECT_EQ(bar->GetScrollPosition(), 4);
    // Dragging the bar moves the window, not the selection.
    const int32_t selected = l->GetSelected();
    bar->SetScrollPosition(6);
    EXPECT_EQ(l->GetTop(), 6);
    EXPECT_EQ(l->GetSelected(), selected);
    EXPECT_FALSE(l->GetEntryPart(6)->HasFlag(kIfClosed));
    EXPECT_TRUE(l->GetEntryPart(5)->HasFlag(kIfClosed));
    // The owner hears of both.
    EXPECT_GE(product_->count(4), 2);
    // These are lower bounds, since the earlier steps report to the same owner as well.
    EXPECT_GE(product_->count(8), 1);
    delete s;
}

TEST_F(IfListPartsTest, AnimatedBarMeasuresItsTrackAndSizesTheThumb) {
    SvSprite sprite;  // scene 0: the track with nodes at y 10 and 110; scene 1: the thumb
    ASSERT_EQ(sprite.AddScene(2), 0);
    ASSERT_EQ(sprite.AddMotion(0, 0.0f, 10.0f), 0);
    ASSERT_EQ(sprite.SetNode(0, 0, 1, -1, 4, 10, 8, 8, 0xFFFFFFFFu), 1);
    ASSERT_EQ(sprite.SetNode(0, 1, 2, -1, 4, 110, 8, 8, 0xFFFFFFFFu), 1);
    ASSERT_EQ(sprite.AddScene(1), 1);
    ASSERT_EQ(sprite.AddMotion(1, 0.0f, 60.0f), 0);
    ASSERT_EQ(sprite.SetNode(1, 0, 3, -1, 0, 0, 8, 8, 0xFFFFFFFFu), 1);
    // Declared after the sprite it points to, so it is destroyed first.
    IfPartsAnimScrollBar bar(1, product_, &sprite, nullptr);
    ASSERT_NE(bar.GetThumb(), nullptr);
    bar.SetThumbScene(1);
    EXPECT_EQ(bar.GetThumb()->scene, 1);
    // The track is measured between the two nodes: 110 - 10 = 100, starting at y 10.
    bar.SetTrackNodes(0, 1);
    EXPECT_FLOAT_EQ(bar.GetTrackLength(), 100.0f);
    EXPECT_FLOAT_EQ(bar.GetTrackOrigin().y, 10.0f);
    bar.SetPosition(190, 0, 2);
    bar.SetTotal(10);
    bar.SetVisible(4);
    bar.SetScrollPosition(3);
    const SvVector origin{0, 0, 0, 1};
    bar.UpdateTransform(&origin, 0);
    EXPECT_FALSE(bar.HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(bar.GetPosition().x, 0.0f);  // the thumb update places the bar at its parent
    EXPECT_FLOAT_EQ(bar.GetThumbPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(bar.GetThumbPosition().y, 40.0f);  // 10 + (100 - 40) / 6 x 3
    EXPECT_FLOAT_EQ(bar.GetThumbPosition().z, 0.125f);
    EXPECT_FLOAT_EQ(bar.GetThumb()->frame, 24.0f);  // 40 / 100 of frame 60
    // Everything visible, or no track: the bar is not drawn and the thumb fills the track.
    bar.SetVisible(10);
    bar.UpdateTransform(&origin, 0);
    EXPECT_TRUE(bar.HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(bar.GetThumbPosition().y, 10.0f);
    EXPECT_FLOAT_EQ(bar.GetThumb()->frame, 60.0f);
    bar.SetVisible(4);
    bar.SetTrackLength(0);
    bar.UpdateTransform(&origin, 0);
    EXPECT_TRUE(bar.HasFlag(kIfNoDraw));
    // Horizontal: the nodes lie on one x, so the track has no length.
    bar.SetOrientation(1);
    // Both nodes have x 4, so the distance along the horizontal axis is 0.
    bar.SetTrackNodes(0, 1);
    EXPECT_FLOAT_EQ(bar.GetTrackLength(), 0.0f);
}

// Both factories answer to the same kind numbers, and the parts report the same kind too, so only
// the cast tells the classes apart.
TEST_F(IfListPartsTest, ExtendedFactoryMakesTheBarGaugeAndTheSizedScrollList) {
    IfPartsFactoryEx ex;
    IfPartsFactory basic;
    const IfPartsDesc desc{-1, product_, nullptr, nullptr, 0};
    std::unique_ptr<IfParts> sized(ex.Create(12, desc));
    std::unique_ptr<IfParts> plain(basic.Create(12, desc));
    EXPECT_NE(dynamic_cast<IfPartsSizedScrollList*>(sized.get()), nullptr);
    EXPECT_EQ(dynamic_cast<IfPartsSizedScrollList*>(plain.get()), nullptr);
    // Asked for as 12, the part calls itself 14.
    EXPECT_EQ(plain->GetKind(), 14);
    EXPECT_EQ(sized->GetKind(), 14);
    // The basic value part draws nothing; the extended one is the bar.
    std::unique_ptr<IfParts> bar(ex.Create(7, desc));
    std::unique_ptr<IfParts> value(basic.Create(7, desc));
    EXPECT_NE(dynamic_cast<IfPartsGauge*>(bar.get()), nullptr);
    EXPECT_EQ(dynamic_cast<IfPartsGauge*>(value.get()), nullptr);
    EXPECT_EQ(bar->GetKind(), 7);
    EXPECT_EQ(value->GetKind(), 7);
}

TEST_F(IfListPartsTest, SizedScrollListPlacesItsBarAtTheListEdge) {
    // Replaces just the bar, so the scroll list builds one whose track size can be read back.
    struct QuadBars : IfPartsFactory {
        IfParts* CreateScrollBar(const IfPartsDesc& d) override {
            return new IfPartsQuadScrollBar(d.id, d.owner, d.sprite, d.texture);
        }
    } factory;
    IfPartsSizedScrollList s(1, product_, nullptr, nullptr);
    s.SetListWidth(50);  // no bar yet: only kept
    EXPECT_FLOAT_EQ(s.GetListWidth(), 50.0f);
    ASSERT_EQ(s.CreateParts(&factory), 1);
    auto* bar = dynamic_cast<IfPartsQuadScrollBar*>(s.GetScrollBar());
    ASSERT_NE(bar, nullptr);
    bar->SetPosition(3, 7, 2);
    // The list's width becomes the bar's x, while y 7 and z 2 stay as they were set. The list's
    // height becomes the track's height.
    s.SetListWidth(120);
    s.SetListHeight(80);
    EXPECT_FLOAT_EQ(s.GetListHeight(), 80.0f);
    EXPECT_FLOAT_EQ(bar->GetTrackWidth(), 10.0f);
    EXPECT_FLOAT_EQ(bar->GetTrackHeight(), 80.0f);
    EXPECT_FLOAT_EQ(bar->GetPosition().x, 120.0f);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(bar->GetPosition().z, 2.0f);
    EXPECT_EQ(bar->GetUpdateRequest(), 1);
}

}  // namespace

namespace {

TEST_F(IfListPartsTest, AnimatedGaugeFramesFollowTheValue) {
    SvSprite sprite;
    ASSERT_EQ(sprite.AddScene(1), 0);
    ASSERT_EQ(sprite.AddMotion(0, 0.0f, 60.0f), 0);
    ASSERT_EQ(sprite.SetNode(0, 0, 1, -1, 0, 0, 8, 8, 0xFFFFFFFFu), 1);
    const struct {
        int32_t value, maximum;
        // The frame is value / maximum of the motion's 60 frames: 5 of 10 gives 30. A maximum of 0
        // gives frame 0 and must not lead to a division.
        float frame;
    } cases[] = {{0, 10, 0.0f}, {5, 10, 30.0f}, {10, 10, 60.0f}, {3, 0, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        IfPartsAnimGauge g(1, nullptr, &sprite, nullptr);
        g.SetAnimation(0);
        // The maximum is set before the value, so the frame is worked out with both known.
        g.SetMaximum(c.maximum);
        g.SetUserValue(c.value);
        EXPECT_EQ(g.GetUserValue(), c.value);
        EXPECT_FLOAT_EQ(g.GetAnimationFrame(), c.frame);
    }
    // Without a sprite only the value is kept.
    IfPartsAnimGauge bare(2, nullptr, nullptr, nullptr);
    bare.SetUserValue(4);
    EXPECT_EQ(bare.GetUserValue(), 4);
}

// Takes the decide key with the same outcome as a plain button: one message 7 and state 6, and the
// sound is number 1.
TEST_F(IfListPartsTest, HiddenButtonDecidesLikeAButton) {
    IfResetSeCount();
    IfPartsHiddenButton b(3, product_, nullptr, nullptr);
    b.SetUserValue(42);
    EXPECT_EQ(b.HandleKeys(kIfPadDecide), 1);
    EXPECT_EQ(IfLastSe(), 1);
    EXPECT_EQ(b.GetState(), 6);
    ASSERT_EQ(product_->count(7), 1);
}

}  // namespace
