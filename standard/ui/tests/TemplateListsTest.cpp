/*
 * Drives the menu list and the pick list of the template screens with pad presses and direct
 * calls, and checks the rows, arrows, footer place and decided value that result. Two small
 * subclasses supply the row counts and contents, while the fixture installs resource hooks and
 * loads files 159 and 161 before a list starts. A test makes a list, starts it, runs it to status
 * 3 where it takes input, and frees it at the end. A decision or a cancel takes the menu list on
 * to status 4, where its decided index can be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/sys/FileBase.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TemplateMenuList.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/PlayerEditFixtures.h"

namespace {

// Stands in for both acquire hooks by looking the id up among the files already loaded, so a file
// must be added in SetUp before a screen asks for it.
FileBase* TakeLoaded(TaskBase*, int32_t id, CHeap*, uint32_t) {
    return gFileManager->FindById(id);
}

// A menu of `rows` rows whose builder adds `texts` text rows then `swatches` swatch rows.
class SampleMenu : public TemplateMenuList {
  public:
    SampleMenu(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows, int32_t texts,
               int32_t swatches)
        : TemplateMenuList(owner, id, heap), rows_(rows), texts_(texts), swatches_(swatches) {}
    int32_t RowCount() const override { return rows_; }
    // Asks for texts_ + swatches_ rows without looking at rows_, so a case can ask for more rows
    // than RowCount allows and see the surplus refused.
    void BuildRows() override {
        SetTitle(u"Title");
        for (int32_t i = 0; i < texts_; ++i) {
            AddTextRow(u"Text");
        }
        for (int32_t i = 0; i < swatches_; ++i) {
            AddSwatchRow(u"Swatch");
        }
    }

  private:
    int32_t rows_, texts_, swatches_;
};

// A pick list of `rows` rows whose apply hook records the values shown.
class SamplePick : public TemplatePickList {
  public:
    SamplePick(TaskBase* owner, int32_t id, CHeap* heap, int32_t rows)
        : TemplatePickList(owner, id, heap), rows_(rows) {}
    int32_t GetRowCount() const override { return rows_; }
    // Left empty so that no stored value moves the cursor at the start; the paging test relies on
    // beginning at row 0.
    void LoadCommitted() override {}
    const char16_t* HeaderText() const override { return u"Header"; }
    const char16_t* RowText(int32_t) const override { return u"Name"; }
    void ApplyValue(int32_t value) override { applied.push_back(value); }
    // A new row count, the footer moved after its last row or kept.
    void Fill(int32_t rows, bool placeFooter) {
        rows_ = rows;
        Refill(placeFooter);
    }
    // Grows by one entry per ApplyValue call, in call order. A test that wants just the later
    // calls clears it first.
    std::vector<int32_t> applied;

  private:
    int32_t rows_;
};

class TemplateListsTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        ScreenResourceHooks hooks;
        hooks.acquirePack = TakeLoaded;
        hooks.acquireFile = TakeLoaded;
        // Releasing does nothing, because one test makes several lists in turn and files 159 and
        // 161 must still be found by the next one.
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        AddLoadedFile(159, stdfix::playerEditPack(159), true);
        AddLoadedFile(161, stdfix::playerEditPack(161), true);
    }
    void TearDown() override {
        ScreenResourcesSetHooks({});
        ResidentScreenTest::TearDown();
    }
};

TEST_F(TemplateListsTest, MenuListShowsItsRowsAndRefusesRowsPastItsCount) {
    const struct {
        int32_t rows, texts, swatches;
        int32_t made;  // rows the list holds
    } cases[] = {
        {4, 2, 2, 4},  // the base's two text and two swatch rows
        {3, 1, 2, 3},  // an overlay menu
        {5, 6, 0, 5},  // a sixth row past a count of 5 is refused
        {8, 4, 4, 8},  // every place taken
        {9, 9, 0, 8},  // a count past eight keeps eight places
        {2, 0, 3, 2},
    };
    for (const auto& c : cases) {
        SampleMenu* m = Make<SampleMenu>(c.rows, c.texts, c.swatches);
        Start(*m);
        ASSERT_TRUE(Until(*m, 3)) << c.rows;
        EXPECT_NE(m->control.Frame(), nullptr) << c.rows;
        EXPECT_EQ(m->ItemCount(), c.made) << c.rows;
        EXPECT_EQ(m->control.GetEntryCount(), c.made) << c.rows;
        EXPECT_EQ(m->control.GetEntryCapacity(), c.made) << c.rows;
        // The last row is reachable and decides its index.
        for (int32_t k = 0; k + 1 < c.made; ++k) {
            // The cursor starts on row 0, so made - 1 presses reach the last row: with 4 rows,
            // three presses end on index 3.
            Press(*m, {kPadDown});
        }
        Press(*m, {kPadCircle});
        ASSERT_TRUE(Until(*m, 4)) << c.rows;
        EXPECT_EQ(m->GetDecidedIndex(), c.made - 1) << c.rows;
        Free(m);
    }
}

// The answer 10000 lies far outside the eight row places, so a cancel can't be mistaken for a
// decided row.
TEST_F(TemplateListsTest, MenuListCancelAnswers10000) {
    SampleMenu* m = Make<SampleMenu>(4, 2, 2);
    Start(*m);
    ASSERT_TRUE(Until(*m, 3));
    Press(*m, {kPadCross});
    ASSERT_TRUE(Until(*m, 4));
    EXPECT_EQ(m->GetDecidedIndex(), 10000);
    Free(m);
}

TEST_F(TemplateListsTest, PickListScrollsOnlyPastNineRowsAndPutsItsFooterAfterTheLast) {
    const struct {
        int32_t rows;
        bool scrolls;
        int32_t footer;  // the list place after the last visible row
    } cases[] = {{6, false, 8}, {9, false, 11}, {10, true, 11}, {110, true, 11}, {1, false, 3}};
    for (const auto& c : cases) {
        SamplePick* p = Make<SamplePick>(c.rows);
        Start(*p);
        ASSERT_TRUE(Until(*p, 3)) << c.rows;
        EXPECT_EQ(p->control.GetEntryCount(), c.rows);
        EXPECT_EQ(p->control.UpArrow() != nullptr, c.scrolls) << c.rows;
        EXPECT_EQ(p->control.DownArrow() != nullptr, c.scrolls) << c.rows;
        EXPECT_EQ(p->FooterPlace(), c.footer) << c.rows;
        Free(p);
    }
}

TEST_F(TemplateListsTest, PickListRefillMovesTheFooterOnlyWhenAsked) {
    SamplePick* p = Make<SamplePick>(110);
    Start(*p);
    ASSERT_TRUE(Until(*p, 3));
    p->Fill(4, true);  // a region's few prefectures
    EXPECT_EQ(p->control.GetEntryCount(), 4);
    EXPECT_EQ(p->FooterPlace(), 6);
    EXPECT_NE(p->control.UpArrow(), nullptr);  // the start's scroll parts stay
    p->Fill(2, false);                         // a prefecture's towns
    EXPECT_EQ(p->control.GetEntryCount(), 2);
    // Two rows would put the footer at place 4. It stays at 6, where the refill with four rows
    // left it.
    EXPECT_EQ(p->FooterPlace(), 6);
    Free(p);
}

TEST_F(TemplateListsTest, PickListPagesByFiveAndCancelRestoresTheValueDecidedLast) {
    SamplePick* p = Make<SamplePick>(20);
    Start(*p);
    ASSERT_TRUE(Until(*p, 3));
    Press(*p, {kPadRight});
    EXPECT_EQ(p->GetCursor(), 5);
    EXPECT_EQ(p->applied.back(), 5);
    EXPECT_EQ(p->ConfirmDecision(5), 1);  // decided: remembered
    p->applied.clear();
    // Moving the cursor applies 12 at once without deciding it, so the cancel that follows has
    // something to undo and applies 5 again.
    p->OnCursorMoved(12);
    EXPECT_EQ(p->ConfirmDecision(10000), 1);  // cancelled: the remembered value again
    EXPECT_EQ(p->applied, (std::vector<int32_t>{12, 5}));
    Free(p);
}

}  // namespace

namespace {

TEST_F(TemplateListsTest, TheBaseListsHoldTheirSampleRows) {
    TemplateMenuList* m = Make<TemplateMenuList>();
    Start(*m);
    ASSERT_TRUE(Until(*m, 3));
    ASSERT_EQ(m->ItemCount(), 4);
    EXPECT_EQ(m->Title(), nullptr);
    // The spelling of the third label is the list's own, so the expected text has to keep it.
    const char16_t* labels[4] = {u"Test1", u"Test2", u"Tset3", u"Test4"};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(std::u16string(m->RowLabel(k)), labels[k]) << k;
        EXPECT_EQ(m->IsSwatchRow(k), k >= 2) << k;
    }
    Free(m);
    TemplatePickList* p = Make<TemplatePickList>();
    Start(*p);
    ASSERT_TRUE(Until(*p, 3));
    // Fifteen rows are more than the nine visible ones, hence the arrow and the footer at 9 + 2 =
    // 11.
    EXPECT_EQ(p->control.GetEntryCount(), 15);
    EXPECT_NE(p->control.UpArrow(), nullptr);
    EXPECT_EQ(p->FooterPlace(), 11);
    EXPECT_EQ(std::u16string(p->RowText(14)), u"Name");
    Free(p);
}

}  // namespace
