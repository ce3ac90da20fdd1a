#include <gtest/gtest.h>

#include <string>

#include "standard/matchui/MatchOptionMenuControl.h"
#include "standard/matchui/tests/MatchGridTestSupport.h"
#include "standard/sys/Font.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/TextFormat.h"

namespace {

int32_t Draws(const DrawObjectQlvBase* o) {
    return o != nullptr ? o->SubmitCount() : -1;
}

// The top of the last font drawn, -1 before one is.
int32_t gDrawnY = -1;

void RecordFont(const Font&, int32_t, int32_t y) {
    gDrawnY = y;
}

// The option menu panel of the sample option pack draws only while it runs in match state 13:
// the panel at the carrier's part 5 (140, 60), its three rows at the panel's parts 75-77 and
// the two values at 82 and 83, all on layer 1 over the panel's priority 69; the two level
// captions are common texts 242 and 243.
TEST(OptionMenuDraw, PanelRowsAndValuesWhileOpenInMatchState13) {
    RunWithLayoutsAndMatch([](AppSystem&, PkbMatchCore& core) {
        CHeap* heap = PkbResourceManager::Get().GetHeap(0);
        MatchOptionMenuControl menu(nullptr, 9, heap);
        menu.Create();
        menu.Tick();
        menu.Bind(&core, nullptr);
        menu.Step();
        ASSERT_NE(menu.Panel(), nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_NE(menu.Row(i), nullptr) << i;
        }
        ASSERT_NE(menu.Value(0), nullptr);
        ASSERT_NE(menu.Value(1), nullptr);
        for (int32_t j = 0; j < 2; ++j) {
            ASSERT_NE(menu.Caption(j), nullptr) << j;
            EXPECT_EQ(std::u16string(menu.Caption(j)->GetText()),
                      std::u16string(GetCommonText(242 + j)))
                << j;
        }
        EXPECT_EQ(menu.Caption(2), nullptr);
        menu.Activate();
        struct Case {
            int32_t state;
            int32_t drawn;
        };
        for (const Case& k : {Case{0, 0}, Case{13, 1}}) {
            SCOPED_TRACE(k.state);
            core.requestWord = k.state;
            MatchRequest request{};
            int32_t next = -1;
            EXPECT_EQ(menu.Poll(request, next), 0);
            const DrawObjectQlvBase* objects[6] = {menu.Panel(), menu.Row(0),   menu.Row(1),
                                                   menu.Row(2),  menu.Value(0), menu.Value(1)};
            int32_t before[6];
            for (int32_t i = 0; i < 6; ++i) {
                before[i] = Draws(objects[i]);
            }
            menu.Draw(6);
            for (int32_t i = 0; i < 6; ++i) {
                EXPECT_EQ(Draws(objects[i]) - before[i], k.drawn) << i;
            }
        }
        // The captions placed with the panel over its parts 78 and 80, one row apart.
        int32_t captionY[2] = {-1, -1};
        FontSetDrawObserver(&RecordFont);
        for (int32_t j = 0; j < 2; ++j) {
            gDrawnY = -1;
            menu.Caption(j)->Draw();
            captionY[j] = gDrawnY;
        }
        FontSetDrawObserver(nullptr);
        EXPECT_GE(captionY[0], 60 + 14);
        EXPECT_EQ(captionY[1] - captionY[0], 30);
        float x = 0, y = 0;
        menu.Panel()->Root()->GetPosition(&x, &y);
        EXPECT_FLOAT_EQ(x, 140);
        EXPECT_FLOAT_EQ(y, 60);
        for (int32_t i = 0; i < 3; ++i) {
            float rx = 0, ry = 0, px = 0, py = 0;
            menu.Row(i)->Root()->GetPosition(&rx, &ry);
            ASSERT_NE(menu.Panel()->FindPartById(75 + i), nullptr);
            menu.Panel()->FindPartById(75 + i)->GetPosition(&px, &py);
            EXPECT_FLOAT_EQ(rx, px) << i;
            EXPECT_FLOAT_EQ(ry, py) << i;
            EXPECT_FLOAT_EQ(ry, 60 + 10 + 30 * i) << i;
        }
        float vx = 0, vy = 0;
        menu.Value(1)->Root()->GetPosition(&vx, &vy);
        EXPECT_FLOAT_EQ(vx, 140 + 140);
        EXPECT_FLOAT_EQ(vy, 60 + 44);
        EXPECT_EQ(menu.Panel()->Root()->GetSortByte(3), 1);
        EXPECT_EQ(menu.Panel()->Root()->GetSortByte(2), 69);
        EXPECT_EQ(menu.Row(0)->Root()->GetSortByte(2), 70);
    });
}

}  // namespace
