#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/CardHintScreen.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/QlvManager.h"

namespace {

class CardScreens : public AppMenuTest {
  protected:
    void SetUp() override { playertest::WritePlayerMenuDisc(); }

    template <class S>
    void Run(const std::function<void(S&)>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            TaskBase* task = gTaskManager->CreateTask(0, 0, nullptr);
            ASSERT_NE(task, nullptr);
            const int32_t id = task->AddNode<S>(nullptr);
            auto* screen = static_cast<S*>(task->FindNode(id));
            ASSERT_NE(screen, nullptr);
            PadState* pad = gInputManager->CreatePadState(MemRootHeap(kHeapInstance));
            screen->Input()->Attach(pad);
            screen->RefreshInput();
            EXPECT_EQ(screen->GetStatus(), 0);
            for (int f = 0; f < 120 && screen->state != MenuScreen::kReady; ++f) {
                app.Frame();
            }
            ASSERT_EQ(screen->state, MenuScreen::kReady);
            EXPECT_EQ(screen->GetStatus(), 1);
            screen->Start();
            body(*screen);
            task->DestroyNode(id);
            gTaskManager->DeleteTask(0, 0);
            app.Frame();
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
};

// Each offer accepts its buttons once the bar has opened: 0 START alone, 1 SELECT or START,
// -1 nothing (and draws nothing); an open after a decision waits again, close runs to 6.
TEST_F(CardScreens, TheHintBarAcceptsTheButtonsOfItsOffer) {
    const struct {
        int32_t offer;
        const char* button;
        int32_t decision;
        int32_t drawn;
    } cases[] = {{0, "START", 0, 0},  {0, "SELECT", -1, 0},  {1, "SELECT", 1, 1},
                 {1, "START", 0, 1},  {-1, "START", -1, -1}, {-1, "SELECT", -1, -1},
                 {5, "START", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " offer " + std::to_string(c.offer));
        Run<CardHintScreen>([&](CardHintScreen& h) {
            h.SetOffer(c.offer);
            EXPECT_EQ(h.GetStatus(), 2);  // opening
            Frames(30);
            EXPECT_EQ(h.GetStatus(), 3);
            EXPECT_EQ(h.DrawnHint(), c.drawn);
            Press({c.button});
            Frames(2);
            EXPECT_EQ(h.GetDecidedIndex(), c.decision);
            EXPECT_EQ(h.GetStatus(), c.decision >= 0 ? 4 : 3);
            h.Open();
            EXPECT_EQ(h.GetStatus(), 3);
            EXPECT_EQ(h.GetDecidedIndex(), -1);
            h.Close();
            EXPECT_EQ(h.GetStatus(), 5);
            Frames(30);
            EXPECT_EQ(h.GetStatus(), 6);
            h.Open();  // a closed bar opens again
            EXPECT_EQ(h.GetStatus(), 2);
        });
        SetUp();
    }
}

}  // namespace
