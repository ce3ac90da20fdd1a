#include <gtest/gtest.h>

#include <vector>

#include "standard/sys/FileBase.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TemplateMenuList.h"
#include "standard/ui/tests/ResidentScreenTestSupport.h"
#include "tools/stdfixtures/PlayerEditFixtures.h"

namespace {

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

class TemplateListsTest : public ResidentScreenTest {
  protected:
    void SetUp() override {
        ResidentScreenTest::SetUp();
        ScreenResourceHooks hooks;
        hooks.acquirePack = TakeLoaded;
        hooks.acquireFile = TakeLoaded;
        hooks.release = [](TaskBase*, FileBase*) {};
        ScreenResourcesSetHooks(hooks);
        AddLoadedFile(159, stdfix::playerEditPack(159), true);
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
            Press(*m, {kPadDown});
        }
        Press(*m, {kPadCircle});
        ASSERT_TRUE(Until(*m, 4)) << c.rows;
        EXPECT_EQ(m->GetDecidedIndex(), c.made - 1) << c.rows;
        Free(m);
    }
}

TEST_F(TemplateListsTest, MenuListCancelAnswers10000) {
    SampleMenu* m = Make<SampleMenu>(4, 2, 2);
    Start(*m);
    ASSERT_TRUE(Until(*m, 3));
    Press(*m, {kPadCross});
    ASSERT_TRUE(Until(*m, 4));
    EXPECT_EQ(m->GetDecidedIndex(), 10000);
    Free(m);
}

}  // namespace
