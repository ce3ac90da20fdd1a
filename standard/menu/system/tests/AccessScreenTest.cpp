#include "standard/menu/system/AccessScreen.h"

#include <vector>

#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"

namespace {

class AccessScreenTest : public SystemScreenTest {
  protected:
    void SetUp() override {
        SystemScreenTest::SetUp();
        RegisterPack(stdfix::kAccessPack, stdfix::accessPack());
        RegisterPack(stdfix::kSavePack, stdfix::savePack());
    }
    // Statuses over n frames.
    std::vector<int32_t> Run(MenuScreen& s, int n) {
        std::vector<int32_t> out;
        for (int i = 0; i < n; ++i) {
            Frame(s);
            out.push_back(s.GetStatus());
        }
        return out;
    }
};

TEST_F(AccessScreenTest, TheWindowOpensRestsAndCloses) {
    auto* s = AddScreen<AccessScreen>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetStatus(), 0);  // waits for its pack
    Start(*s);
    ASSERT_NE(s->Window(), nullptr);
    EXPECT_EQ(s->GetStatus(), 2);
    EXPECT_EQ(s->Window()->GetAnimationId(), 0x10002);
    // The opening animation takes two frames, the rest one, then the window stays open.
    EXPECT_EQ(Run(*s, 4), (std::vector<int32_t>{2, 3, 4, 4}));
    EXPECT_EQ(s->Window()->GetAnimationId(), 0x10001);
    s->Close();
    EXPECT_EQ(s->Window()->GetAnimationId(), 0x10003);
    EXPECT_EQ(Run(*s, 3), (std::vector<int32_t>{5, 6, 6}));
    EXPECT_EQ(s->GetDecidedIndex(), 0);
    EXPECT_EQ(s->GetCursor(), 0);
}

// Opening a closing window starts the open animation again; closing one that is still
// opening plays the close at once, and status 6 follows its end.
TEST_F(AccessScreenTest, OpenAndCloseInterruptTheRunningAnimation) {
    auto* s = AddScreen<AccessScreen>();
    Start(*s);
    Frame(*s);
    s->Close();  // still opening
    EXPECT_EQ(s->GetStatus(), 5);
    EXPECT_EQ(s->Window()->GetAnimationId(), 0x10003);
    EXPECT_EQ(s->Window()->GetTime(), 0);
    Frame(*s);
    s->Open();  // closing
    EXPECT_EQ(s->GetStatus(), 2);
    EXPECT_EQ(s->Window()->GetAnimationId(), 0x10002);
    EXPECT_EQ(s->Window()->GetTime(), 0);
    EXPECT_EQ(Run(*s, 2), (std::vector<int32_t>{2, 3}));
    s->Close();
    EXPECT_EQ(Run(*s, 2), (std::vector<int32_t>{5, 6}));
    s->Open();  // closed
    EXPECT_EQ(s->GetStatus(), 2);
    s->Open();  // opening: nothing changes
    EXPECT_EQ(s->GetStatus(), 2);
}

// The indicator stays in status 2 the whole time it is shown, its open animation running on
// into the rest loop; each variant shows its own mark of "circle_parts".
TEST_F(AccessScreenTest, TheIndicatorReportsTwoWhileShown) {
    struct Case {
        AccessIndicatorScreen* screen;
        int32_t markRoot;  // 1000 + the variant's item
    };
    const Case cases[] = {{AddScreen<AccessIndicatorScreen::Write>(), 1000},
                          {AddScreen<AccessIndicatorScreen::Read>(), 1001},
                          {AddScreen<AccessIndicatorScreen::Erase>(), 1002}};
    for (const Case& c : cases) {
        AccessIndicatorScreen& s = *c.screen;
        Start(s);
        ASSERT_NE(s.Mark(), nullptr);
        EXPECT_NE(s.Mark()->FindPartById(c.markRoot), nullptr);
        EXPECT_EQ(Run(s, 12), std::vector<int32_t>(12, 2));
        EXPECT_EQ(s.Mark()->GetAnimationId(), 0x10001);  // the rest loop
        s.Close();
        EXPECT_EQ(Run(s, 3), (std::vector<int32_t>{5, 6, 6}));
        s.Open();
        EXPECT_EQ(s.GetStatus(), 2);
        EXPECT_EQ(s.Mark()->GetAnimationId(), 0x10002);
    }
}

TEST_F(AccessScreenTest, ReleasingTheScreensDropsTheirPackReferences) {
    auto* a = AddScreen<AccessScreen>();
    auto* b = AddScreen<AccessIndicatorScreen::Read>();
    EXPECT_EQ(owner_->FindResource(stdfix::kAccessPack, heap_)->count, 2);
    EXPECT_EQ(owner_->FindResource(stdfix::kSavePack, heap_)->count, 2);
    Start(*a);
    Start(*b);
    HeapScope scope(heap_);
    owner_->DestroyNodeObject(a);
    owner_->DestroyNodeObject(b);
    EXPECT_EQ(owner_->FindResource(stdfix::kAccessPack, heap_)->count, 1);
    EXPECT_EQ(owner_->FindResource(stdfix::kSavePack, heap_)->count, 1);
}

}  // namespace
