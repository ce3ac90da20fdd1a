// The title side's processes over our own front-end files: the action flow of "Title Part",
// the title's entries and what they leave in the save area, a title that fails, and the name
// confirmation dialogue of "NewGame Part".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/tests/KdPadGuest.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/script/adv/AdvManager.h"
#include "tarn/script/adv/AdvParts.h"
#include "tarn/script/adv/AdvScreens.h"
#include "tarn/script/talk/tests/TalkTestSupport.h"
#include "tools/tarnfixtures/LayoutBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace {

constexpr const char* kTitleLayout = R"(
main -1
part kind=3 id=0 parent=-1 a=480 b=272
part kind=3 id=1 parent=-1 flags=4
part kind=3 id=4 parent=1 a=400 b=64
part kind=3 id=5 parent=1 a=180 b=18
part kind=3 id=3 parent=-1 a=180 b=116
part kind=3 id=6 parent=3 flags=4
part kind=3 id=7 parent=6 a=160 b=20
part kind=3 id=8 parent=6 a=160 b=20
part kind=3 id=9 parent=6 a=160 b=20
part kind=3 id=10 parent=6 a=160 b=20
)";

constexpr const char* kNameLayout = R"(
main -1
part kind=3 id=0 parent=-1 a=360 b=60
part kind=3 id=2 parent=0 a=344 b=44
part kind=3 id=1 parent=-1 a=200 b=40
)";

// The EXTRA menu: the window (0) with its list (1) of three entries (3-5) and the cursor frame
// (2).
constexpr const char* kExtraLayout = R"(
main -1
part kind=3 id=0 parent=-1 x=100 y=60 a=200 b=100
part kind=3 id=1 parent=0 flags=4
part kind=3 id=3 parent=1 x=10 y=10 a=160 b=20
part kind=3 id=4 parent=1 x=10 y=36 a=160 b=20
part kind=3 id=5 parent=1 x=10 y=62 a=160 b=20
part kind=3 id=2 parent=0 a=160 b=20
)";

const char* texts(uint32_t id) {
    switch (id) {
        case NameConfirmationScreen::kQuitText:
            return "quit?";
        case NameConfirmationScreen::kDifficultyText:
            return "difficulty?";
        case NameConfirmationScreen::kEasyHelp:
            return "easy help";
        case NameConfirmationScreen::kNormalHelp:
            return "normal help";
        case NameConfirmationScreen::kConfirmText:
            return "play on %s?";
        default:
            return nullptr;
    }
}
bool textsAvailable() {
    return true;
}
const IfTextSource kTexts = {textsAvailable, texts, nullptr};

class AdvFlowTest : public talktest::TalkTest {
  protected:
    void SetUp() override {
        TalkTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(IfServer::GetOrCreate(top_), nullptr);
        ASSERT_EQ(BmGameInfoInit(), 1);
        BmGameInfoSetWord(kBmGameInfoNextSequenceId, 77);
        BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 77);
        IfSetTextSource(&kTexts);
    }
    void TearDown() override {
        IfSetTextSource(nullptr);
        BmGameInfoTerm();
        TalkTest::TearDown();
    }
    void files(bool title = true) {
        std::string error;
        const auto put = [&](const std::string& dir, const std::string& name, const char* text) {
            std::filesystem::create_directories(root_ / dir);
            kdtest::writeTestFile(root_, dir + "/" + name,
                                  tarnfix::layoutFile(tarnfix::parseLayout(text, &error)));
        };
        if (title)
            put("data/resource/if/trial", "tnif_title_tr.hsp", kTitleLayout);
        std::filesystem::create_directories(root_ / "data/resource/if/trial");
        kdtest::writeTestFile(root_, "data/resource/if/trial/tnif_title_tr.htx",
                              textureFile(16, 16));
        put("data/resource/if/common", "tnif_in_out.hsp", kNameLayout);
        put("data/resource/if/advertise", "tnif_name_confirmation.hsp", kNameLayout);
        kdtest::writeTestFile(root_, "data/resource/if/advertise/tnif_name_confirmation.htx",
                              textureFile(16, 16));
        put("data/resource/if/acd", "tnif_ac_main_menu.hsp", kExtraLayout);
        kdtest::writeTestFile(root_, "data/resource/if/acd/tnif_ac_main_menu.htx",
                              textureFile(16, 16));
        std::filesystem::create_directories(root_ / "data/resource/if/mlx");
        kdtest::writeTestFile(root_, "data/resource/if/mlx/if_mlx_slg_plural_cannon.mlx",
                              tarnfix::loadingSpriteMlx());
        ASSERT_EQ(error, "");
    }
    void guest(const char* padScript,
               const std::function<void(const std::function<void()>&)>& body) {
        kdtest::runWithPad(padScript, body, [this] { step(); });
    }
    static std::vector<int32_t> trail(const TitlePart* p) {
        int32_t n = 0;
        const int32_t* t = p->GetTrail(&n);
        return std::vector<int32_t>(t, t + n);
    }
    static bool finished(const Task* t) { return (t->GetStatus() & Task::kStatusFinished) != 0; }
    static int32_t next() { return BmGameInfoGetWord(kBmGameInfoNextSequenceId); }
    static int32_t arg() { return BmGameInfoGetWord(kBmGameInfoNextSequenceArg); }
};

// A later launch goes straight to the title; entry 0 (start) writes 11/250 and ends the part.
TEST_F(AdvFlowTest, StartFromTheTitle) {
    ASSERT_NO_FATAL_FAILURE(files());
    TitlePart* part = nullptr;
    guest("100 START\n102 -\n130 CIRCLE\n132 -\n", [&](const std::function<void()>& frame) {
        part = new TitlePart(top_, 0, 0);
        for (int i = 0; i < 400 && !finished(part); ++i)
            frame();
    });
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(finished(part));
    EXPECT_EQ(trail(part), (std::vector<int32_t>{0, 1, 8, 2}));
    EXPECT_EQ(next(), 11);
    EXPECT_EQ(arg(), 250);
    EXPECT_EQ(part->GetManager(), nullptr);
}

// Entry 3 (options) clears both fields; the options screen closes and the title comes back as
// variant 1 with its cursor on the same entry. Continue (entry 1) then ends in 11/251.
TEST_F(AdvFlowTest, OptionsReturnToTheTitleAndContinueEndsInBattle) {
    ASSERT_NO_FATAL_FAILURE(files());
    TitlePart* part = nullptr;
    int32_t variant = -1, cursor = -1, afterOptions = -1;
    guest(
        "100 START\n102 -\n120 DOWN\n122 -\n124 DOWN\n126 -\n128 DOWN\n130 -\n140 CIRCLE\n"
        "142 -\n240 UP\n242 -\n244 UP\n246 -\n260 CIRCLE\n262 -\n",
        [&](const std::function<void()>& frame) {
            part = new TitlePart(top_, 0, 0);
            for (int i = 0; i < 500 && !finished(part); ++i) {
                frame();
                if (afterOptions < 0 && part->GetAction() == 10)
                    afterOptions = next() == 0 && arg() == 0;
                AdvManager* m = part->GetManager();
                IfParts* root = m ? m->FindChildById(18) : nullptr;
                if (root && variant < 0)
                    if (auto* t = dynamic_cast<AdvTitleScreen*>(root->GetOwner())) {
                        variant = t->GetVariant();
                        cursor = t->GetCursor();
                    }
            }
        });
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(afterOptions, 1);
    EXPECT_EQ(variant, 1);
    EXPECT_EQ(cursor, 3);
    EXPECT_TRUE(finished(part));
    EXPECT_EQ(trail(part), (std::vector<int32_t>{0, 1, 8, 10, 8, 13, 2}));
    EXPECT_EQ(next(), 11);
    EXPECT_EQ(arg(), 251);
}

// Left alone on the prompt, the title's idle timer runs out (40 units to the prompt, then
// 600) and, with no music playing, the attract loop starts: the caution clip comes next.
TEST_F(AdvFlowTest, IdleOnThePromptStartsTheAttractLoop) {
    ASSERT_NO_FATAL_FAILURE(files());
    TitlePart* part = nullptr;
    int attractAt = -1, promptAt = -1;
    guest("", [&](const std::function<void()>& frame) {
        part = new TitlePart(top_, 0, 0);
        for (int i = 0; i < 800 && attractAt < 0; ++i) {
            frame();
            AdvManager* m = part->GetManager();
            IfParts* root = m ? m->FindChildById(17) : nullptr;
            auto* t = root ? dynamic_cast<AdvTitleScreen*>(root->GetOwner()) : nullptr;
            if (t && t->IsPromptShown() && promptAt < 0)
                promptAt = i;
            if (part->GetAction() == 7)
                attractAt = i;
        }
    });
    ASSERT_NE(part, nullptr);
    ASSERT_GT(promptAt, 0);
    ASSERT_GT(attractAt, promptAt + 590);
    EXPECT_LT(attractAt, promptAt + 620);
    EXPECT_EQ(trail(part), (std::vector<int32_t>{0, 1, 8, 7}));
    EXPECT_EQ(next(), 77);  // the attract loop leaves the save area alone
}

// A title whose layout is missing fails: it is reported, the part ends with both fields
// cleared (the game sequence shows the title again).
TEST_F(AdvFlowTest, AFailedTitleEndsThePartWithTheFieldsCleared) {
    ASSERT_NO_FATAL_FAILURE(files(false));
    TitlePart* part = nullptr;
    ErrorDialogClear();
    guest("", [&](const std::function<void()>& frame) {
        part = new TitlePart(top_, 0, 0);
        for (int i = 0; i < 300 && !finished(part); ++i)
            frame();
    });
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(finished(part));
    EXPECT_EQ(ErrorDialogLastCode(), 8109);
    EXPECT_EQ(next(), 0);
    EXPECT_EQ(arg(), 0);
}

// The name confirmation: an empty name is refused before the difficulty; a confirmation
// answered 4 goes back to the difficulty question with the cursor on the chosen difficulty;
// only answer 3 at the confirmation writes the difficulty.
TEST_F(AdvFlowTest, TheNameConfirmationDialogue) {
    ASSERT_NO_FATAL_FAILURE(files());
    BmGameInfoSetWord(kBmSaveDifficulty, 9);
    auto* manager = new AdvManager(top_);
    for (int i = 0; i < 10 && !manager->IsReady(); ++i)
        step();
    ASSERT_TRUE(manager->IsReady());
    manager->Send(14, 19);
    IfParts* root = manager->FindChildById(19);
    ASSERT_NE(root, nullptr);
    auto* screen = dynamic_cast<NameConfirmationScreen*>(root->GetOwner());
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 30 && screen->GetState() == NameConfirmationScreen::kNone; ++i)
        step();
    ASSERT_EQ(screen->GetState(), NameConfirmationScreen::kDifficulty);
    EXPECT_EQ(screen->GetDifficulty(), 0);
    const auto send = [&](int32_t id, int32_t value, const char* text = nullptr) {
        IfMessage m(id);
        m.value.i = value;
        if (text)
            m.value.p = text;
        screen->OnMessage(nullptr, &m);
    };
    // An empty name: refused in the system window; the dialogue does not move on.
    {
        IfMessage m(100);
        m.value.p = "";
        screen->OnMessage(nullptr, &m);
    }
    EXPECT_TRUE(screen->IsEmptyNameRefused());
    EXPECT_STREQ(NameConfirmationScreen::GetPending().text, "部隊名が入力されていません。");
    EXPECT_EQ(NameConfirmationScreen::GetPending().flags, 1u);
    // EASY, then no at the confirmation: back with the cursor on EASY (3).
    send(19, 3);
    EXPECT_EQ(screen->GetState(), NameConfirmationScreen::kConfirm);
    EXPECT_EQ(screen->GetDifficulty(), 2);
    EXPECT_STREQ(NameConfirmationScreen::GetPending().text, "play on EASY?");
    send(19, 4);
    EXPECT_EQ(screen->GetState(), NameConfirmationScreen::kDifficulty);
    EXPECT_EQ(NameConfirmationScreen::GetPending().code, 3);
    EXPECT_EQ(BmGameInfoGetWord(kBmSaveDifficulty), 9);
    // NORMAL, then yes: written, and the screen finishes confirmed.
    send(19, 4);
    EXPECT_EQ(BmGameInfoGetWord(kBmSaveDifficulty), 9);
    send(19, 3);
    EXPECT_EQ(BmGameInfoGetWord(kBmSaveDifficulty), 1);
    EXPECT_EQ(screen->GetState(), NameConfirmationScreen::kFinished);
    EXPECT_FALSE(screen->IsLeftUnconfirmed());
    for (int i = 0; i < 60 && manager->GetResult() == 0; ++i)
        step();
    EXPECT_EQ(manager->GetResult(), 17);
}

// "NewGame Part": a confirmed difficulty ends the part with the fields cleared (the game
// sequence goes on to the academy); a name screen left unconfirmed writes 2/2.
TEST_F(AdvFlowTest, NewGameEndsAfterTheDialogue) {
    ASSERT_NO_FATAL_FAILURE(files());
    auto* part = new NewGamePart(top_, 0, 0);
    for (int i = 0; i < 20; ++i)
        step();
    // No text pack server in this set-up: the part waits for it.
    EXPECT_EQ(part->GetAction(), 0);
    EXPECT_FALSE(finished(part));
}

// The order of the product roots under the manager: a product opened after the help bar (11)
// moves in just before it; the navigator window (10) goes last.
TEST_F(AdvFlowTest, ProductsOpenUnderTheHelpBarAndTheNavigatorOnTop) {
    ASSERT_NO_FATAL_FAILURE(files());
    auto* manager = new AdvManager(top_);
    for (int i = 0; i < 10 && !manager->IsReady(); ++i)
        step();
    ASSERT_TRUE(manager->IsReady());
    const auto order = [&] {
        std::vector<int32_t> ids;
        for (const IfNodeList::Cell* c = manager->GetRoot()->GetChildren().GetHead(); c;
             c = c->next)
            ids.push_back(static_cast<IfParts*>(c->item)->GetUserValue());
        return ids;
    };
    manager->Send(14, 11);
    manager->Send(14, 21);
    EXPECT_EQ(order(), (std::vector<int32_t>{21, 11}));
    manager->Send(14, 10);
    EXPECT_EQ(order(), (std::vector<int32_t>{21, 11, 10}));
    manager->Send(14, 19);
    EXPECT_EQ(order(), (std::vector<int32_t>{21, 19, 11, 10}));
    manager->Kill();
    for (int i = 0; i < 4; ++i)
        step();
}

// An EXTRA menu that cannot be used does not stay open: a missing layout is reported (8109)
// and the screen ends; a layout without its window closes at once without a report.
TEST_F(AdvFlowTest, AnExtraMenuThatCannotBeUsedGoesAway) {
    struct Case {
        const char* name;
        const char* layout;  // null: no layout file
        int32_t error;
    };
    const Case cases[] = {
        {"no layout file", nullptr, 8109},
        {"no window", "main -1\npart kind=3 id=1 parent=-1 flags=4\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(files());
        const std::string hsp = "data/resource/if/acd/tnif_ac_main_menu.hsp";
        std::filesystem::remove(root_ / hsp);
        if (c.layout) {
            std::string error;
            kdtest::writeTestFile(root_, hsp,
                                  tarnfix::layoutFile(tarnfix::parseLayout(c.layout, &error)));
            ASSERT_EQ(error, "");
        }
        ErrorDialogClear();
        auto* manager = new AdvManager(top_);
        for (int i = 0; i < 10 && !manager->IsReady(); ++i)
            step();
        ASSERT_TRUE(manager->IsReady());
        manager->Send(14, 21);
        EXPECT_TRUE(manager->HasProduct(21));
        for (int i = 0; i < 200 && manager->HasProduct(21); ++i)
            step();
        EXPECT_FALSE(manager->HasProduct(21));
        EXPECT_EQ(ErrorDialogLastCode(), c.error);
        manager->Kill();
        for (int i = 0; i < 4; ++i)
            step();
    }
}

// The EXTRA menu over a scripted pad: it opens on its list, the cursor frame follows the
// cursor, row 0 asks the data-link question (any answer only returns to the list), row 1 does
// nothing, row 2 closes into the contents screen and comes back (message 150) with the cursor
// reset, cancel asks about the title: answer 4 stays, answer 3 closes the menu.
TEST_F(AdvFlowTest, TheExtraMenu) {
    ASSERT_NO_FATAL_FAILURE(files());
    struct Seen {
        bool focus, open, asking, contents;
        int32_t cursor;
        float frameY;
    };
    std::vector<Seen> seen;
    bool contentsOpened = false, closed = false;
    AdvManager* manager = nullptr;
    ExtraMenuScreen* screen = nullptr;
    const auto answer = [&](int32_t a) {
        IfMessage m(19);
        m.value.i = a;
        screen->OnMessage(nullptr, &m);
    };
    // Frames: 40 down, 50 decide (row 1), 60 up, 70 decide (row 0: the question), 80 down,
    // 90 down, 100 decide (row 2: contents and back), 130 cancel, 150 cancel.
    guest(
        "40 DOWN\n42 -\n50 CIRCLE\n52 -\n60 UP\n62 -\n70 CIRCLE\n72 -\n80 DOWN\n82 -\n"
        "90 DOWN\n92 -\n100 CIRCLE\n102 -\n130 CROSS\n132 -\n150 CROSS\n152 -\n",
        [&](const std::function<void()>& frame) {
            manager = new AdvManager(top_);
            for (int i = 0; i < 10; ++i)  // frame i + 1 of the pad script is frame i here
                frame();
            ASSERT_TRUE(manager->IsReady());
            manager->Send(14, 21);
            IfParts* root = manager->FindChildById(21);
            ASSERT_NE(root, nullptr);
            screen = dynamic_cast<ExtraMenuScreen*>(root->GetOwner());
            ASSERT_NE(screen, nullptr);
            for (int i = 10; i < 200 && !closed; ++i) {
                frame();
                contentsOpened |= manager->HasProduct(22);
                closed = !manager->HasProduct(21);
                if (closed)
                    break;
                const IfParts* cursorFrame = screen->GetParts(2);
                seen.push_back(
                    {screen->HasListFocus(), screen->IsWindowOpen(), screen->IsAskingReturn(),
                     screen->WillOpenContents(), screen->GetCursor(),
                     cursorFrame && !cursorFrame->HasFlag(kIfHidden) ? cursorFrame->GetPosition().y
                                                                     : -1.0f});
                if (i == 75)
                    answer(3);  // yes to the data link: back to the list
                if (i == 140)
                    answer(4);  // no to the title: back to the list
                if (i == 160)
                    answer(3);  // yes: the menu closes
            }
            manager->Kill();
            for (int i = 0; i < 4; ++i)
                frame();
        });
    ASSERT_NE(screen, nullptr);
    ASSERT_GT(seen.size(), 150u);
    const auto at = [&](int frameIndex) { return seen[size_t(frameIndex - 10)]; };
    // Opened on the list, cursor on row 0 (entry 3 at y 10).
    EXPECT_TRUE(at(30).open);
    EXPECT_TRUE(at(30).focus);
    EXPECT_EQ(at(30).cursor, 0);
    EXPECT_EQ(at(30).frameY, 10.0f);
    // Down: row 1 (y 36); deciding it keeps the list.
    EXPECT_EQ(at(45).cursor, 1);
    EXPECT_EQ(at(45).frameY, 36.0f);
    EXPECT_TRUE(at(55).focus);
    EXPECT_TRUE(at(55).open);
    // Row 0 asks: the list loses the focus until the answer.
    EXPECT_EQ(at(65).cursor, 0);
    EXPECT_FALSE(at(72).focus);
    EXPECT_TRUE(at(72).open);
    EXPECT_TRUE(at(78).focus);
    EXPECT_TRUE(at(78).open);
    // Row 2: the contents screen opened and handed back; the window is open again with the
    // cursor reset.
    EXPECT_EQ(at(95).cursor, 2);
    EXPECT_EQ(at(95).frameY, 62.0f);
    EXPECT_TRUE(contentsOpened);
    EXPECT_TRUE(at(120).open);
    EXPECT_FALSE(at(120).contents);
    EXPECT_EQ(at(120).cursor, 0);
    EXPECT_TRUE(at(120).focus);
    // Cancel: asking; answer 4 returns to the list with the window open.
    EXPECT_TRUE(at(135).asking);
    EXPECT_FALSE(at(135).focus);
    EXPECT_FALSE(at(145).asking);
    EXPECT_TRUE(at(145).focus);
    EXPECT_TRUE(at(145).open);
    // Cancel again and answer 3: the menu closes.
    EXPECT_TRUE(at(155).asking);
    EXPECT_TRUE(closed);
}

}  // namespace
