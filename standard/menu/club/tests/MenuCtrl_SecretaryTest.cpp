/*
 * Plays the secretary menus on the sample world by pressing keys and running frames, then checks
 * the spoken lines, the pages and the stored secretary. A test sets the current secretary and the
 * candidates with Secretaries, opens a controller by class name in a menu slot, and passes its
 * spoken lines with Acknowledge before it chooses. The event that one mode opens first is replaced
 * by a stub that records the kind it got and closes at once. The line numbers mostly depend on who
 * is secretary when the menu opens, so the expected values follow from the set-up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/KitEditScreens.h"
#include "standard/menu/club/MenuCtrl_HishoSelect.h"
#include "standard/menu/club/MenuCtrl_HisyoHello.h"
#include "standard/menu/club/SecretaryProfileScreen.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The secretary event: keeps the kind it was opened with and closes at once.
int32_t gEventKind = 0;
// Counts across RunHeld calls; SetUp clears it once per test, so a test with several cases has to
// clear it itself.
int32_t gEventsOpened = 0;

// Stands in for the real event under its class name, so the tests see which kind was asked for
// without playing the event.
class EventStub : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Setup(const void* block, uint32_t size) {
        ++gEventsOpened;
        // Marks a block too short to hold a kind, which then matches none of the expected kinds.
        gEventKind = -1;
        if (size >= 4) {
            std::memcpy(&gEventKind, block, 4);
        }
    }
    void Start() override { PopAndCloseScreens(); }
    // Reports 1 on the first call and 3 from the second call on.
    int32_t Update() override { return started_++ == 0 ? 1 : 3; }

  private:
    int32_t started_ = 0;
};

class SecretaryTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        RegisterMenuController<EventStub>("MenuCtrl_EvOther");
        gEventKind = 0;
        gEventsOpened = 0;
        WriteWorldDisc(simtables::defaultWorld());
    }
    // The current secretary and the ones available.
    static void Secretaries(int32_t current, const std::vector<int32_t>& available) {
        sim_state().own.secretary_index = current;
        // Emptied before the additions, so that no earlier candidate stays available.
        sim_state().secretary_word = 0;
        for (int32_t s : available) {
            sim_secretary_add(s);
        }
    }
    // Creates the controller by name on the heap of its own menu slot, passes the mode as a
    // four-byte block, pushes it and commits the transition. The checks here are EXPECT because
    // the fatal gtest macros need a function returning void; callers must therefore assert that
    // the result is not null.
    template <class T>
    T* Open(const char* className, const char* screenId, int32_t mode) {
        const int32_t slot = menu_->OpenMenuSlot(screenId, 2097152, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        const int32_t block[1] = {mode};
        MenuCtrl* ctrl = CreateMenuCtrl(className, menu_, block, sizeof block, &s->heap);
        auto* c = dynamic_cast<T*>(ctrl);
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 2, 0, slot));
        menu_->CommitTransition();
        return c;
    }
    MenuCtrl_HishoSelect* Select(int32_t mode) {
        return Open<MenuCtrl_HishoSelect>("MenuCtrl_HishoSelect", "HISHO_SELECT", mode);
    }
    static int32_t Shown(const MenuCtrl* c) {
        MessageWindow* w = c->GetMessageWindow();
        // -1 stands for no window, so a wait for a line simply goes on until the window exists.
        return w != nullptr ? w->GetMessage().messageId : -1;
    }
    // Circle until the line is acknowledged and the next one (or the end) follows.
    void Acknowledge(MenuCtrl* c, int32_t line) {
        // Waits for the window to be open as well as for the number. A failure here leaves just
        // this helper, and the test carries on with its next step.
        ASSERT_TRUE(Until([&] { return Shown(c) == line && c->IsMessageWindowOpen(); }, 400))
            << "line " << line << ", shown " << Shown(c);
        // A condition that stays false turns Until into a plain wait of 30 frames.
        Until([] { return false; }, 30);
        // Progress shows as a different line or as the controller leaving the top. Two equal lines
        // in a row could not be told apart this way, so the lines a test acknowledges one after
        // the other have to differ.
        Press({"CIRCLE"}, [&] { return !OnTop(c) || Shown(c) != line; });
        Until([&] { return !OnTop(c) || Shown(c) != line; }, 30);
    }
    bool Choosing(MenuCtrl_HishoSelect* c) {
        return Until([&] {
            // The state alone is not enough: the tabs must also have reached status 3 before a key
            // is pressed. This holds for a single candidate too, whose tabs are there but not
            // drawn.
            return c->GetState() == MenuCtrl_HishoSelect::kChoosing &&
                   c->IsScreenStatus(c->TabsHandle(), 3);
        });
    }
    void AnswerPrompt(MenuCtrl_HishoSelect* c, bool yes) {
        Press({"CIRCLE"}, [&] { return c->GetState() == MenuCtrl_HishoSelect::kPrompt; });
        // The prompt opens with the cursor on yes, so Circle alone accepts and RIGHT first moves
        // to no. Keys have to wait until the prompt itself is at status 3.
        ASSERT_TRUE(Until([&] { return c->IsScreenStatus(c->PromptHandle(), 3); }));
        std::vector<std::string> keys;
        if (!yes) {
            keys.push_back("RIGHT");
        }
        keys.push_back("CIRCLE");
        Press(keys, [&] { return c->GetState() != MenuCtrl_HishoSelect::kPrompt; });
    }
    const SecretaryProfileScreen* Profile(const MenuCtrl_HishoSelect* c) const {
        return dynamic_cast<const SecretaryProfileScreen*>(c->GetScreen(c->ProfileHandle()));
    }
};

TEST_F(SecretaryTest, TheEventOpensWithKindThreeOnceFlag396IsSetAndTheChoiceFollowsOnFlag397) {
    struct Case {
        bool flag396, flag397;
        int32_t kind;
        bool chooses;
    };
    // Flag 396 picks the kind (2 without it, 3 with it) and flag 397 alone decides whether the
    // choice follows. All four pairs are run to show that the two do not influence each other.
    for (const Case& k : {Case{false, false, 2, false}, Case{true, false, 3, false},
                          Case{false, true, 2, true}, Case{true, true, 3, true}}) {
        SCOPED_TRACE(std::to_string(k.flag396) + "/" + std::to_string(k.flag397));
        gEventsOpened = 0;
        RunHeld([&] {
            Secretaries(0, {1, 2});
            // The flags are set before the controller is opened, so they are in place from its
            // first frame.
            if (k.flag396) {
                sim_event_flag_set(396);
            }
            if (k.flag397) {
                sim_event_flag_set(397);
            }
            MenuCtrl_HishoSelect* c = Select(1);
            ASSERT_NE(c, nullptr);
            if (k.chooses) {
                ASSERT_TRUE(Choosing(c));
                EXPECT_TRUE(OnTop(c));
                EXPECT_EQ(Shown(c), 700);
            } else {
                ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
            }
            // Mode 1 opens the event once in all four cases, even when the choice follows; mode 0
            // opens none.
            EXPECT_EQ(gEventsOpened, 1);
            EXPECT_EQ(gEventKind, k.kind);
        });
    }
}

TEST_F(SecretaryTest, WithoutCandidatesModeZeroSaysItsTwoLinesAndLeavesWithoutTabs) {
    RunHeld([&] {
        Secretaries(4, {});
        MenuCtrl_HishoSelect* c = Select(0);
        ASSERT_NE(c, nullptr);
        // Lines are a base plus the current secretary: 710 + 4 for the opening and 750 + 4 when
        // nobody is available.
        Acknowledge(c, 714);
        Acknowledge(c, 754);
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
        EXPECT_EQ(gEventsOpened, 0);
        EXPECT_EQ(sim_state().own.secretary_index, 4);
    });
}

TEST_F(SecretaryTest, PagesShowEachCandidateAndNoKeepsThePageWhileYesEngagesHer) {
    RunHeld([&] {
        Secretaries(2, {1, 3, 5});
        MenuCtrl_HishoSelect* c = Select(0);
        ASSERT_NE(c, nullptr);
        // Current secretary 2 gives 710 + 2 and then 720 + 2, the second line used when there are
        // candidates.
        Acknowledge(c, 712);
        Acknowledge(c, 722);
        ASSERT_TRUE(Choosing(c));
        EXPECT_EQ(c->CandidateCount(), 3);
        EXPECT_FALSE(c->TestScreenFlags(c->TabsHandle(), MenuScreen::kFlagNoDraw));
        // Shown gives the secretary's number and PageShown the page: candidates 1, 3, 5 sit on
        // pages 0, 1, 2.
        EXPECT_EQ(Profile(c)->Shown(), 1);
        Press({"RIGHT"}, [&] { return c->PageShown() == 1; });
        ASSERT_EQ(c->PageShown(), 1);
        EXPECT_EQ(Profile(c)->Shown(), 3);
        // No: back on the pages, the page kept.
        AnswerPrompt(c, false);
        ASSERT_TRUE(Choosing(c));
        EXPECT_EQ(c->PageShown(), 1);
        EXPECT_EQ(sim_state().own.secretary_index, 2);
        // Yes: secretary 3 is engaged and the one of set-up time says her line.
        AnswerPrompt(c, true);
        ASSERT_TRUE(Until([&] { return c->GetState() == MenuCtrl_HishoSelect::kAnswerLine; }));
        EXPECT_EQ(sim_state().own.secretary_index, 3);
        // Secretary 3 is already stored, yet the line is 730 + 2: the number is taken from the one
        // who was there when the menu opened.
        Acknowledge(c, 732);
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
    });
}

TEST_F(SecretaryTest, OneCandidateDrawsNoTabsButDecidesAndKeepingHerSaysLine740) {
    RunHeld([&] {
        Secretaries(1, {1});
        MenuCtrl_HishoSelect* c = Select(0);
        ASSERT_NE(c, nullptr);
        Acknowledge(c, 711);
        Acknowledge(c, 721);
        ASSERT_TRUE(Choosing(c));
        EXPECT_TRUE(c->TestScreenFlags(c->TabsHandle(), MenuScreen::kFlagNoDraw));
        AnswerPrompt(c, true);
        ASSERT_TRUE(Until([&] { return c->GetState() == MenuCtrl_HishoSelect::kAnswerLine; }));
        // Keeping the current secretary uses base 740 instead of 730, so secretary 1 says 741.
        EXPECT_EQ(c->LastLine(), 741);
        EXPECT_EQ(sim_state().own.secretary_index, 1);
        Acknowledge(c, 741);
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
    });
}

TEST_F(SecretaryTest, TheProfileShowsHerTableAndAnimations) {
    RunHeld([&] {
        Secretaries(0, {0, 1, 2, 3, 4, 5});
        MenuCtrl_HishoSelect* c = Select(0);
        ASSERT_NE(c, nullptr);
        Acknowledge(c, 710);
        Acknowledge(c, 720);
        ASSERT_TRUE(Choosing(c));
        // Maps a secretary to the table that holds her texts and pictures. Secretary 1 uses table
        // 5, so her pictures are 22 + 5 = 27, 29 + 5 = 34 and 36 + 5 = 41.
        constexpr int32_t kTables[6] = {0, 5, 3, 4, 2, 1};
        for (int32_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            if (k > 0) {
                // Leaves 30 frames between two page turns before the next key.
                Until([] { return false; }, 30);
                Press({"RIGHT"}, [&] { return c->PageShown() == k; });
            }
            const SecretaryProfileScreen* p = Profile(c);
            ASSERT_EQ(p->Shown(), k);
            const int32_t m = kTables[k];
            EXPECT_EQ(p->PictureAnimation(0), 22 + m);
            EXPECT_EQ(p->PictureAnimation(1), 29 + m);
            EXPECT_EQ(p->PictureAnimation(2), 36 + m);
            for (int32_t i : {0, 7}) {
                EXPECT_EQ(std::u16string(p->Text(i)), stdfix::u16(stdfix::messageLabel(429, m, i)));
            }
        }
    });
}

TEST_F(SecretaryTest, TheGreetingReportsTwoWhileLoadingSaysTwoLinesAndLeaves) {
    RunHeld([&] {
        Secretaries(3, {3});
        auto* c = Open<MenuCtrl_HisyoHello>("MenuCtrl_HisyoHello", "HISYO_HELLO", 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetState(), MenuCtrl_HisyoHello::kLoading);
        // Called directly, before any frame has run, because the controller is still loading at
        // this point; Acknowledge below runs the frames that take it further.
        EXPECT_EQ(c->Update(), 2);
        Acknowledge(c, 53);
        Acknowledge(c, 213);
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
    });
}

TEST_F(SecretaryTest, TheChoiceIsDrawnWithHerProfile) {
    RunHeld([&] {
        // The menus draw in the scenes of slots 0 and 6, as the menu missions make them.
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        Secretaries(0, {2, 4});
        MenuCtrl_HishoSelect* c = Select(0);
        ASSERT_NE(c, nullptr);
        Acknowledge(c, 710);
        Acknowledge(c, 720);
        ASSERT_TRUE(Choosing(c));
        // Twenty more frames after the tabs answer, before the picture is taken.
        Until([] { return false; }, 20);
        const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
        std::string error;
        EXPECT_TRUE(host::writePng((AppRoot() / "secretary_choice.png").string(), rgba.data(), 480,
                                   272, &error))
            << error;
        // The profile's plate and its first picture (the sample pack's colours, either order).
        auto count = [&](uint32_t argb) {
            // The alpha is dropped and the colour is also tried with red and blue swapped:
            // 0x283C58 matches as 0x583C28 too.
            const uint32_t rgb = argb & 0xFFFFFFu;
            const uint32_t bgr = (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | rgb >> 16;
            int32_t n = 0;
            for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
                const uint32_t px =
                    uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2];
                n += px == rgb || px == bgr ? 1 : 0;
            }
            return n;
        };
        // The frame has 480 * 272 = 130560 pixels. The limits ask for a clearly visible area
        // rather than an exact count, so small shifts in the layout do not matter.
        EXPECT_GT(count(0xFF283C58u), 10000);
        EXPECT_GT(count(0xFFE08080u), 1000);
    });
}

}  // namespace
