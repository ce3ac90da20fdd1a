/*
 * Plays pad scripts against the contents screen, product 22, and samples its page, row or holders
 * at chosen frames. ContentsManager builds the screen with opener value 21 and records the
 * argument of each message 150, so the cancel test can still see the result after the screen has
 * gone. Samples are taken after a frame has run, so they fall at least one frame behind the press
 * they check.
 */
#include <functional>
#include <string>

#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"

using namespace menutest;

namespace {

// The adventure manager's factory for the contents screen (opened from a part of value 21).
class ContentsManager : public iftest::TestManager {
  public:
    using TestManager::TestManager;
    IfController* CreateProduct(int32_t id, IfParts* sender) override {
        // While a screen is already open the request falls through to the base factory, so no
        // second one is made here.
        if (id == BmIfContents::kProductId && !FindChildById(id))
            return new BmIfContents(this, 21);
        return TestManager::CreateProduct(id, sender);
    }
    int OnMessage(IfParts* sender, IfMessage* message) override {
        if (message->id == 150)
            reports.push_back(message->arg);
        return TestManager::OnMessage(sender, message);
    }
    std::vector<int32_t> reports;
};

class BmIfContentsTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (HasFatalFailure())
            return;
        // The base fixture already put a manager in slot 0; it is deleted before the new one takes
        // the slot, and contents_ and manager_ then point to the same object.
        delete manager_;
        contents_ = new ContentsManager(top_, 0);
        manager_ = contents_;
    }
    BmIfContents* screen() { return product<BmIfContents>(22); }
    void run(const std::string& script, int frames, const std::function<void(int)>& each) {
        MenuTest::run(22, script, frames, each);
    }
    ContentsManager* contents_ = nullptr;
};

TEST_F(BmIfContentsTest, ThePageButtonsWrapBetweenStickersAndCharacters) {
    std::vector<int32_t> pages;
    run(press(60, "L") + press(80, "R") + press(100, "R"), 110, [&](int f) {
        if (f == 59 || f == 79 || f == 99 || f == 110)
            pages.push_back(screen() ? screen()->GetPage() : -9);
    });
    // Characters first; previous shows the stickers, next the characters again, then missions.
    EXPECT_EQ(pages, (std::vector<int32_t>{0, 2, 0, 1}));
}

TEST_F(BmIfContentsTest, APagePressWhileAHolderClosesBuildsTheNewPageAtOnce) {
    bool both = false, oldGone = false;
    // The first R goes from page 0 to 1 and the second, four frames later, to 2, before the holder
    // of page 0 has finished closing.
    run(press(60, "R") + press(64, "R"), 90, [&](int f) {
        BmIfContents* s = screen();
        if (!s)
            return;
        if (f == 65) {
            EXPECT_EQ(s->GetPage(), 2);
            // The stickers are built while the characters' holder still closes.
            both = s->GetHolder(2) && s->GetHolder(0) && s->GetHolder(0)->GetState() == 2;
        }
        if (f == 90)
            oldGone = !s->GetHolder(0) && !s->GetHolder(1) && s->GetHolder(2);
    });
    EXPECT_TRUE(both);
    EXPECT_TRUE(oldGone);
}

TEST_F(BmIfContentsTest, MovingDownSkipsAStickerRowWithoutTheCurrentColumn) {
    std::vector<int32_t> rows;
    run(press(60, "L") + press(80, "RIGHT") + press(84, "DOWN") + press(88, "DOWN"), 92,
        [&](int f) {
            BmIfContents* s = screen();
            if (!s)
                return;
            // Frame 82 lies after RIGHT and before the first DOWN. With two cells a row, cell 2 *
            // 2 + 1 = 5 is row 2, column 1, so the DOWN on 88 goes from row 1 to 3.
            if (f == 82) {
                EXPECT_EQ(s->GetColumn(), 1);
                // Row 2 lacks its second cell.
                BmIfReleaseTree(BmIfPart(s, BmIfContents::kFirstStickerCell + 2 * 2 + 1));
            }
            if (f == 86 || f == 90)
                rows.push_back(s->GetRow());
        });
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 3}));
}

TEST_F(BmIfContentsTest, CancelEndsWithTheOpenersValue) {
    run(press(60, "CROSS"), 120, [](int) {});
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(contents_->reports, (std::vector<int32_t>{21}));
}

}  // namespace
