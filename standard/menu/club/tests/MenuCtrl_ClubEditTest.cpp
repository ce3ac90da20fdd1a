#include "standard/menu/club/MenuCtrl_ClubEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionNewGame.h"
#include "standard/app/NewGameSetup.h"
#include "standard/app/TaskClubView.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/human3d/HumanModel.h"
#include "standard/menu/club/ClubEditBaseScreen.h"
#include "standard/menu/club/ClubEditLists.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/ClubNameEditScreen.h"
#include "standard/menu/club/JapanMapScreen.h"
#include "standard/menu/club/KitEditRules.h"
#include "standard/menu/club/MenuCtrl_ClubEditSub.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "tools/simtables/SimTables.h"

namespace {

using Ctrl = MenuCtrl_ClubEdit;

// What the scripted text input answers: the text it types and the keyboard's decision.
struct TextScript {
    std::u16string text;
    // 5 hands the typed text over, and 4 leaves the caller's buffer untouched. With 3 the text is
    // still written, yet the editor ends with an empty name part.
    int32_t result = 5;
    // Counted when an input is set up, so an unchanged count shows that a press opened no text
    // input.
    int32_t opened = 0;
    int32_t lastMaximum = -1;
};
// Shared by the tests and the input controller, which is created out of the tests' reach. SetUp
// resets it so that no script carries over into the next test.
TextScript gText;

// The text input of these tests: it types the script's text into the caller's buffer (bounded
// by the buffer's units as the keyboard is), answers the script's decision and pops itself.
class ScriptedTextInput : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started_ = true; }
    int32_t Update() override {
        if (!started_) {
            return 1;
        }
        // Text and answer are delivered once, even if Update runs again before the pop takes
        // effect.
        if (!done_) {
            done_ = true;
            if (gText.result != 4 && output_ != nullptr) {
                int32_t n = 0;
                // One unit is kept for the terminator: with `units_` 8 the loop fills indexes 0 to
                // 6 and the zero goes to index 7. Shorter text ends the loop early.
                for (; n + 1 < units_ && n < static_cast<int32_t>(gText.text.size()); ++n) {
                    output_[n] = gText.text[static_cast<size_t>(n)];
                }
                output_[n] = 0;
            }
            if (result_ != nullptr) {
                *result_ = gText.result;
            }
            // Popping comes last, so the buffer and the answer are already filled in when the
            // editor is on top again.
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->PopScreen();
            }
        }
        return 3;
    }
    static void Setup(MenuCtrl* ctrl, const void* block, uint32_t size) {
        // Zeroed first, and the copy is bounded by both sizes, so a block shorter than ten words
        // leaves the rest zero; a zero address then becomes a null pointer that Update skips.
        uint32_t w[10] = {};
        std::memcpy(w, block, size < sizeof w ? size : sizeof w);
        auto* self = static_cast<ScriptedTextInput*>(ctrl);
        // The block holds 32-bit guest addresses, which have to be turned into host pointers
        // before use: word 1 for the answer, word 2 for the text buffer. Word 3 is the buffer's
        // size in units and word 4 the length limit the tests check.
        self->result_ = w[1] != 0 ? static_cast<int32_t*>(guest::toHost(w[1])) : nullptr;
        self->output_ = w[2] != 0 ? static_cast<char16_t*>(guest::toHost(w[2])) : nullptr;
        self->units_ = static_cast<int32_t>(w[3]);
        gText.lastMaximum = static_cast<int32_t>(w[4]);
        ++gText.opened;
    }

  private:
    bool started_ = false;
    bool done_ = false;
    int32_t* result_ = nullptr;
    char16_t* output_ = nullptr;
    int32_t units_ = 0;
};

// The club set-up event that takes the editor's place on yes.
class EventStandIn : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started = true; }
    // It does not pop itself, so it stays on top of the menu where EventOnTop can find it.
    int32_t Update() override { return started ? 2 : 1; }
    bool started = false;
};

// The rival towns (master table 107): towns of prefectures 1 (1 and 48), 2 and 3 and more.
const int32_t kRivalTowns[19] = {1, 48, 2, 1, 48, 3, 1, 48, 4, 1, 48, 5, 1, 48, 6, 1, 48, 7, 8};

simtables::World ClubEditWorld() {
    simtables::World w = simtables::defaultWorld();
    // Rows are four bytes wide, one town number each, copied as raw bytes. The default world's
    // table 107 is replaced as a whole.
    simtables::RawTable rivals{4, {}};
    for (int32_t town : kRivalTowns) {
        std::vector<uint8_t> row(4);
        std::memcpy(row.data(), &town, 4);
        rivals.rows.push_back(row);
    }
    w.raw[107] = rivals;
    return w;
}

// A null pointer reads as empty text, because building a std::u16string from null is undefined; a
// missing text then shows up as a failed comparison.
std::u16string Str(const char16_t* s) {
    return s != nullptr ? std::u16string(s) : std::u16string();
}

class ClubEditTest : public ClubMenuTest {
  protected:
    // The controllers are registered by name before a test opens the editor, since the editor's
    // text input and its final event are created through those names.
    void SetUp() override {
        RegisterClubMenuControllers();
        RegisterMenuController(
            "MenuCtrl_TextInput",
            [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
                return new ScriptedTextInput(owner, heap);
            },
            &ScriptedTextInput::Setup);
        RegisterMenuController<EventStandIn>("MenuCtrl_EventClibEditEndToRequest5");
        gText = TextScript();
        WriteWorldDisc(ClubEditWorld());
    }
    // `record_` dies with the fixture, so the global must not keep pointing at it.
    void TearDown() override { gNewGameSetup = nullptr; }
    void Run(const std::function<void()>& body) {
        RunHeld([&] {
            // The record is cleared and published before the body runs. A test that needs other
            // contents changes `record_` at the start of its body, before Open.
            record_.Clear();
            record_.clubId = 226;
            gNewGameSetup = &record_;
            body();
        });
    }
    Ctrl* Open(const char* cls = "MenuCtrl_ClubEdit") {
        const int32_t slot = menu_->OpenMenuSlot("CLUB_EDIT", 3456 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        // The controller is created on the heap of the slot it is pushed with, so the slot has to
        // be opened first.
        auto* c = dynamic_cast<Ctrl*>(CreateMenuCtrl(cls, menu_, nullptr, 0, &s->heap));
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreen(c, 2, 0, slot));
        // Applies the push at once, so the editor is already on the menu's stack when Open
        // returns.
        menu_->CommitTransition();
        return c;
    }
    // The kit designer on top with its top menu open.
    bool KitDesignerOpen() {
        return Until(
            [&] {
                // Looked up again on each poll, because the controller on top changes while the
                // designer is being opened. The last lookup stays in `kit_` for CancelKitDesigner.
                kit_ = menu_->Top() >= 0 ? dynamic_cast<MenuCtrl_ClubEditSub*>(
                                               menu_->Entry(menu_->Top())->controller)
                                         : nullptr;
                MenuScreen* top =
                    kit_ != nullptr ? kit_->GetScreen(kit_->Handle(MenuCtrl_ClubEditSub::kTopMenu))
                                    : nullptr;
                return top != nullptr && kit_->GetState() == 4 && top->GetStatus() == 3;
            },
            600);
    }
    // Cancel in its top menu, and yes once the question waits.
    bool CancelKitDesigner() {
        // Needs `kit_` from a successful KitDesignerOpen. The circle answers yes to the question;
        // the return value tells whether that question was really waiting before the press.
        Press({"CROSS"});
        const bool asked = Until(
            [&] {
                MenuScreen* p = kit_->GetScreen(kit_->Handle(MenuCtrl_ClubEditSub::kPrompt));
                return p != nullptr && p->TestFlags(MenuScreen::kFlagHidden) == 0 &&
                       p->GetStatus() == 3;
            },
            100);
        Press({"CIRCLE"});
        return asked;
    }
    static bool Waiting(Ctrl* c, int32_t screen) {
        MenuScreen* s = c->GetScreen(c->Handle(screen));
        // A screen counts as waiting when it exists, is not hidden and has status 3, so a closed
        // or still opening one gives false.
        return s != nullptr && s->TestFlags(MenuScreen::kFlagHidden) == 0 && s->GetStatus() == 3;
    }
    bool Reach(Ctrl* c, int32_t state, int32_t screen) {
        // Both conditions must hold in the same poll. The screen alone would not do: states 10
        // (candidates) and 11 (word list) both use `kNameEdit`.
        const bool ok = Until([&] { return c->GetState() == state && Waiting(c, screen); }, 600);
        if (!ok) {
            // Reports the state the editor got stuck in, which a plain false would not show.
            ADD_FAILURE() << "state " << c->GetState();
        }
        return ok;
    }
    template <class T>
    static T* Screen(Ctrl* c, int32_t screen) {
        // Gives null when the screen is not there or is of another type.
        return dynamic_cast<T*>(c->GetScreen(c->Handle(screen)));
    }
    // The club set-up event has taken the editor's place.
    bool EventOnTop() const {
        // The index is checked first because it is negative when nothing is on the menu.
        return menu_->Top() >= 0 &&
               dynamic_cast<EventStandIn*>(menu_->Entry(menu_->Top())->controller) != nullptr;
    }
    // Circle on the base menu's spot: the notice shows and the base menu stays.
    bool Refused(Ctrl* c, int32_t notice) {
        Press({"CIRCLE"});
        // Notice and waiting base menu are checked together, then the state: a refused press must
        // leave the editor in state 5, with no prompt or sub-screen opened.
        return Until([&] { return c->NoticeShown() == notice && Waiting(c, Ctrl::kBase); }, 100) &&
               c->GetState() == 5;
    }
    // From the base menu's name part 1: the text input types `text`.
    void TypeName(Ctrl* c, const std::u16string& text) {
        // The script is set before the press because the input reads it while running. A failed
        // ASSERT in this helper ends just the helper, not the calling test.
        gText.text = text;
        gText.result = 5;
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
    }
    // From the base menu's name part 1: region 0, its first prefecture, its first town.
    void ChooseFirstTown(Ctrl* c) {
        // Goes through states 6, 7 and 8 on the first row of each list, which gives town 1 of
        // prefecture 1, and leaves the cursor on the home town spot (3).
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kRegions));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kPrefectures));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 8, Ctrl::kTowns));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
    }

    NewGameSetup record_;
    // Set by KitDesignerOpen and valid while the designer stays on the menu.
    MenuCtrl_ClubEditSub* kit_ = nullptr;
};

// The base menu's spots as the moves below use them: 0 and 1 are the name parts, 2 is decide, 3
// the home town and 4 the combined name.
TEST_F(ClubEditTest, NamePartsTakeTheirLengthsAndTheDecideRowChecksInOrder) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        EXPECT_EQ(c->GuideShown(), 2250);
        // Part 1 empty: part 2 takes at most 7; deciding names 2205 first.
        Press({"RIGHT"});
        gText.text = u"ABCDEFGHIJ";
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        EXPECT_EQ(gText.lastMaximum, 7);
        EXPECT_EQ(Str(c->NamePart2()), u"ABCDEFG");
        Press({"DOWN", "DOWN", "LEFT"});  // 1 -> 3 -> 4 -> 2 (decide)
        // Home town and nickname are missing as well at this point, so getting 2205 shows that
        // name part 1 is checked first.
        EXPECT_TRUE(Refused(c, 2205));
        EXPECT_EQ(c->GetState(), 5);
        // Part 2 emptied; part 1 then takes up to 8 and part 2 is refused with 2256.
        Press({"LEFT", "DOWN", "RIGHT"});  // 2 -> 4 -> 0 -> 1
        // The script still holds "ABCDEFGHIJ", so it is the answer 3, not the typed text, that
        // leaves part 2 empty.
        gText.result = 3;
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        EXPECT_EQ(Str(c->NamePart2()), u"");
        Press({"LEFT"});
        TypeName(c, u"ABCDEFGHIJ");
        EXPECT_EQ(gText.lastMaximum, 8);
        EXPECT_EQ(Str(c->NamePart1()), u"ABCDEFGH");
        EXPECT_EQ(Str(Screen<ClubEditBaseScreen>(c, Ctrl::kBase)->Text(0)), u"ABCDEFGH");
        // Kept to prove that the refusal of part 2 happens before any text input is opened.
        const int32_t opened = gText.opened;
        Press({"RIGHT"});
        EXPECT_TRUE(Refused(c, 2256));
        EXPECT_EQ(gText.opened, opened);
        // Then the home town (2207) and, with a town, the nickname (2208).
        Press({"DOWN", "DOWN", "LEFT"});
        // The nickname is still missing too, so 2207 here places the home town check before the
        // nickname check.
        EXPECT_TRUE(Refused(c, 2207));
        Press({"LEFT", "DOWN"});  // 2 -> 4 -> 0
        ChooseFirstTown(c);
        Press({"UP", "UP", "LEFT"});  // 3 -> 0 -> 4 -> 2
        EXPECT_TRUE(Refused(c, 2208));
        EXPECT_EQ(c->GetState(), 5);
        EXPECT_EQ(record_.textA[0], 0);  // nothing written before the final yes
    });
}

TEST_F(ClubEditTest, HomeTownGoesThroughRegionPrefectureAndTownAndCancelStepsBack) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kRegions));
        EXPECT_EQ(c->GuideShown(), 2258);
        JapanMapScreen* map = Screen<JapanMapScreen>(c, Ctrl::kMap);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Area(), 0);
        // The map follows the list's cursor without a decision: moving to the second row lights
        // area 1.
        Press({"DOWN"});
        EXPECT_EQ(map->Area(), 1);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        // Cancel left the cursor on the home town spot, so circle alone opens the regions again.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kRegions));
        Press({"DOWN", "CIRCLE"});  // region 2: prefectures 8..14
        ASSERT_TRUE(Reach(c, 7, Ctrl::kPrefectures));
        ClubPlacePickList* prefectures = Screen<ClubPlacePickList>(c, Ctrl::kPrefectures);
        ASSERT_EQ(prefectures->GetRowCount(), 7);
        EXPECT_EQ(prefectures->IdAt(0), 8);
        EXPECT_EQ(prefectures->IdAt(6), 14);
        EXPECT_EQ(map->GetCursor(), 7);  // prefecture p on cell p - 1
        Press({"DOWN"});
        EXPECT_EQ(map->GetCursor(), 8);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kRegions));
        // The region list kept its second row, but the prefecture list starts again at prefecture
        // 8, which is why the next step needs DOWN to get to 9.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kPrefectures));
        Press({"DOWN", "CIRCLE"});  // prefecture 9: towns 9 and 56
        ASSERT_TRUE(Reach(c, 8, Ctrl::kTowns));
        ClubPlacePickList* towns = Screen<ClubPlacePickList>(c, Ctrl::kTowns);
        ASSERT_EQ(towns->GetRowCount(), 2);
        EXPECT_EQ(towns->IdAt(0), 9);
        EXPECT_EQ(towns->IdAt(1), 56);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kPrefectures));
        // Cancelling the towns, by contrast, keeps prefecture 9 selected, so circle alone returns
        // to its two towns.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 8, Ctrl::kTowns));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        EXPECT_EQ(c->HomeTown(), 56);
        EXPECT_EQ(c->Prefecture(), 9);
        // The base menu is expected to show the same full name that TownFullName builds for the
        // town.
        char16_t name[32] = {};
        TownFullName(name, 32, 56);
        EXPECT_EQ(Str(Screen<ClubEditBaseScreen>(c, Ctrl::kBase)->Text(2)), Str(name));
    });
}

TEST_F(ClubEditTest, TheRandomRowPicksANicknameAndACandidateAndCancelRestoresTheNickname) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        ChooseFirstTown(c);         // town 1 of prefecture 1
        Press({"DOWN", "CIRCLE"});  // 3 -> 4 (combined name)
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        EXPECT_EQ(c->GuideShown(), 2300);
        // The test draws the two numbers itself, a word out of 140 and then a candidate out of
        // six, and seeds stream 5 again so that the editor draws the same pair. This holds as long
        // as nothing else draws from stream 5 in between.
        RandomStreams::Seed(5, 41);
        const uint32_t word = RandomStreams::Next(5) % 140;
        const uint32_t pick = RandomStreams::Next(5) % 6 % 6;
        RandomStreams::Seed(5, 41);
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        ClubNameEditScreen* names = Screen<ClubNameEditScreen>(c, Ctrl::kNameEdit);
        // Word w of file 417's table 7: "Stars" .. "Titans", a digit from word 20 on (words 1
        // and 2 are "FC" and "Athletic").
        static const char16_t* const kWords[20] = {
            u"Stars",  u"Kings",  u"Waves",  u"Storm",   u"Falcons", u"Wolves", u"Tigers",
            u"Comets", u"Rivers", u"Giants", u"Eagles",  u"Lions",   u"Hawks",  u"Sharks",
            u"Bears",  u"Flames", u"Arrows", u"Knights", u"Dragons", u"Titans"};
        // For example, word 36 gives 36 % 20 = 16, "Arrows", and 36 / 20 = 1, so "Arrows1". Words
        // 1 and 2 are exceptions, but word 21 follows the rule again and is "Kings1".
        std::u16string expected = word == 1 ? u"FC" : word == 2 ? u"Athletic" : kWords[word % 20];
        if (word >= 20) {
            expected += static_cast<char16_t>(u'0' + word / 20);
        }
        EXPECT_EQ(Str(c->Nickname()), expected);
        EXPECT_EQ(names->Description(), static_cast<int32_t>(word));
        // Town 1: forms "North" and "United", prefecture "T22-1": six candidates.
        EXPECT_EQ(names->CandidateCount(), 6);
        EXPECT_EQ(c->CandidateIndex(), static_cast<int32_t>(pick));
        // Candidates come in pairs, the form before the nickname and then after it: 0 and 1 use
        // the prefecture, 2 and 3 "North", 4 and 5 "United".
        const std::u16string candidates[6] = {u"T22-1" + expected,  expected + u"T22-1",
                                              u"North" + expected,  expected + u"North",
                                              u"United" + expected, expected + u"United"};
        EXPECT_EQ(Str(names->Candidate(c->CandidateIndex())), candidates[pick]);
        EXPECT_EQ(Str(Screen<ClubEditBaseScreen>(c, Ctrl::kBase)->Text(3)), candidates[pick]);
        EXPECT_EQ(Str(names->Footer()), candidates[pick]);
        // The word list: another word, then cancel in the candidates restores the nickname.
        Press({"UP", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 11, Ctrl::kNameEdit));
        EXPECT_EQ(c->GuideShown(), 2262);
        Press({"R", "CIRCLE"});  // group 1's first word, 36
        ASSERT_TRUE(Reach(c, 10, Ctrl::kNameEdit));
        EXPECT_EQ(Str(c->Nickname()), u"Arrows1");
        // The picked word had already replaced the nickname, so cancelling the candidates has to
        // bring back the one from before the word list.
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        EXPECT_EQ(Str(c->Nickname()), expected);
        Press({"DOWN", "DOWN", "DOWN", "CIRCLE"});  // row 4: done
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
    });
}

TEST_F(ClubEditTest, YesCommitsTheClubAndMakesRivalsOutsideThePlayersPrefecture) {
    Run([&] {
        // Home kit colours 5, 5, 9, 5 (slot 3 equals slot 0: slot 1 is equal too, slot 2 is
        // taken); away 7, 1, 1, 2.
        const int32_t home[4] = {5, 5, 9, 5};
        const int32_t away[4] = {7, 1, 1, 2};
        for (int32_t side = 0; side < 2; ++side) {
            for (int32_t s = 0; s < 4; ++s) {
                const int32_t w = KitColourWord(s);
                // The two kits lie 156 bytes apart, the first at byte 8 of the block.
                // KitColourWord turns a colour slot into its word within the kit, and memcpy is
                // used because the block is plain bytes.
                std::memcpy(record_.block + 8 + 156 * side + 4 * w, side == 0 ? &home[s] : &away[s],
                            4);
            }
        }
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        TypeName(c, u"Sample");
        ChooseFirstTown(c);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        // A typed nickname of the nine units it may take.
        gText.text = u"Longnames12";
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 10, Ctrl::kNameEdit));
        EXPECT_EQ(gText.lastMaximum, 9);
        Press({"CIRCLE"});  // candidate 0: "T22-1Longnames"
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        Press({"DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        Press({"LEFT", "CIRCLE"});  // 4 -> 2 (decide)
        ASSERT_TRUE(Reach(c, 13, Ctrl::kPrompt));
        // The prompt is open but unanswered, so the record must still be empty.
        EXPECT_EQ(record_.textA[0], 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return EventOnTop(); }));
        EXPECT_EQ(Str(record_.textA), u"Sample");
        EXPECT_EQ(Str(record_.clubName), u"Sample");
        EXPECT_EQ(Str(record_.nickname), u"Longnames");
        EXPECT_EQ(Str(record_.combinedName), u"T22-1Longnames");
        // The name takes 5 + 9 = 14 units with its terminator at index 14; index 15 must be zero
        // as well.
        EXPECT_EQ(record_.combinedName[15], 0);
        EXPECT_EQ(record_.homeTown, 1);
        EXPECT_EQ(record_.prefecture, 1);
        EXPECT_EQ(record_.candidate, 0);
        // Words 0 and 1 are slot 0 of the home and away kits. Words 2 and 3 are the second
        // colours: home slots 3 and 1 equal its 5, so slot 2 gives 9, while away slot 3 is 2,
        // differs from 7 and is taken at once.
        EXPECT_EQ(record_.words600[0], 5);
        EXPECT_EQ(record_.words600[1], 7);
        EXPECT_EQ(record_.words600[2], 9);
        EXPECT_EQ(record_.words600[3], 2);
        // Rivals: never in prefecture 1 (towns 1 and 48), rival 2 never in rival 1's town.
        const SeasonState& s = sim_state();
        EXPECT_NE(s.club228_town, 1);
        EXPECT_NE(s.club228_town, 48);
        EXPECT_NE(s.club229_town, 1);
        EXPECT_NE(s.club229_town, 48);
        EXPECT_NE(s.club229_town, s.club228_town);
    });
}

// The new-game mission, without its set-up steps: the editor's copies of the manager name.
class QuietNewGame : public MissionNewGame {
  public:
    // Emptied so that the mission exists with its name field but runs no set-up of its own while
    // the editor is being driven.
    void Init() override {}
    void Update() override {}
};

TEST_F(ClubEditTest, TheYesCopiesTheSaveStatesManagerNameIntoTheMission) {
    Run([&] {
        MissionManager::BindKind(3, &CreateMission<QuietNewGame>);
        MissionManager* saved = gMissionManager;
        {
            // The manager is allocated from the instance heap, and it is deleted below under the
            // same heap scope.
            HeapScope scope(MemRootHeap(kHeapInstance));
            gMissionManager = new MissionManager;
        }
        // Request on its own is not relied on to start the mission; the Update after it makes it
        // current.
        gMissionManager->Request(3);
        gMissionManager->Update();
        auto* mission = dynamic_cast<MissionNewGame*>(gMissionManager->GetCurrent());
        ASSERT_NE(mission, nullptr);
        // Set again once the mission is up, so that the editor works on the record this test
        // holds.
        gNewGameSetup = &record_;
        const char16_t name[] = u"Sato Ken";
        uint16_t* own = sim_state().own.placeholder_e_name;
        // The size is taken from the field itself, since `sizeof own` would be that of a pointer.
        // Clearing it also supplies the terminator, which the copy loop leaves out.
        std::memset(own, 0, sizeof sim_state().own.placeholder_e_name);
        for (size_t i = 0; name[i] != 0; ++i) {
            own[i] = name[i];
        }
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        TypeName(c, u"Sample");
        ChooseFirstTown(c);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        gText.text = u"Bears";
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 10, Ctrl::kNameEdit));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        Press({"DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        Press({"LEFT", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 13, Ctrl::kPrompt));
        EXPECT_NE(Str(mission->managerName), u"Sato Ken");  // nothing copied before the yes
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return EventOnTop(); }));
        EXPECT_EQ(Str(mission->managerName), u"Sato Ken");
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            delete gMissionManager;
        }
        // The previous manager comes back and kind 3 is unbound, so later tests do not meet the
        // quiet mission.
        gMissionManager = saved;
        MissionManager::BindKind(3, nullptr);
    });
}

TEST_F(ClubEditTest, ReEditingKeepsTheNamePartsAndTheDecideSpotOnly) {
    Run([&] {
        // A club taken over: its town and name form stand as home town and nickname.
        record_.existingClub = 1;
        record_.clubId = 1;
        Ctrl* c = Open("MenuCtrl_ClubReEdit");
        ASSERT_TRUE(c->ReEdit());
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        EXPECT_FALSE(Screen<ClubEditBaseScreen>(c, Ctrl::kBase)->FullLayout());
        // Up and down from a name part lead to decide, left and right between the parts.
        const struct {
            const char* press;
            int32_t cursor;
        } moves[] = {{"DOWN", 2}, {"UP", 0},   {"RIGHT", 1}, {"DOWN", 2},
                     {"UP", 0},   {"LEFT", 2}, {"UP", 0}};
        for (const auto& m : moves) {
            Press({m.press});
            EXPECT_EQ(c->GetScreenCursor(c->Handle(Ctrl::kBase)), m.cursor) << m.press;
        }
        TypeName(c, u"Renamed");
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 13, Ctrl::kPrompt));
        // Remembered before the yes, because re-editing a club must not draw new rivals.
        const int32_t town228 = sim_state().club228_town;
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return EventOnTop(); }));
        EXPECT_EQ(Str(record_.textA), u"Renamed");
        // Home town and nickname stay zero in the record: the yes of a re-edit writes the name
        // without them.
        EXPECT_EQ(record_.homeTown, 0);
        EXPECT_EQ(record_.nickname[0], 0);
        EXPECT_EQ(sim_state().club228_town, town228);
    });
}

TEST_F(ClubEditTest, TheMapPansTheLitRegionToTheMiddleOfTheScreenInTenSteps) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kRegions));
        JapanMapScreen* map = Screen<JapanMapScreen>(c, Ctrl::kMap);
        ASSERT_NE(map, nullptr);
        // The focus part of region r (56 + r) ends at (240, 134.3) on the screen.
        auto focusAt = [&](int32_t r, float* x, float* y) {
            const QlvPart* focus = map->control.Main()->FindPartById(56 + r);
            ASSERT_NE(focus, nullptr);
            focus->GetPosition(x, y);
        };
        ASSERT_TRUE(Until([&] { return map->Pan().t >= 1; }));
        // One more frame after the pan has ended, so that the parts have been moved to the final
        // position before they are measured.
        app_->Frame();
        float x = 0;
        float y = 0;
        focusAt(0, &x, &y);
        EXPECT_NEAR(x, 240.0f, 0.01f);
        EXPECT_NEAR(y, 134.3f, 0.01f);
        // The next region: t grows by 0.1 a frame and ends at 1, exactly on the target.
        c->SetScreenCursor(c->Handle(Ctrl::kRegions), 1);
        ASSERT_TRUE(Until([&] { return map->Area() == 1; }, 5));
        std::vector<float> steps = {map->Pan().t};
        // The limit of 14 frames ends the loop even if the pan does not finish.
        for (int32_t n = 0; n < 14 && map->Pan().t < 1; ++n) {
            app_->Frame();
            steps.push_back(map->Pan().t);
        }
        // The count depends on how far the pan was at the first sample: 0, 0.1 and so on to 1
        // makes 11 samples, starting at 0.1 makes 10.
        ASSERT_GE(steps.size(), 10u);
        ASSERT_LE(steps.size(), 12u);
        // The last difference is left out, because the final step is cut off at 1 and can differ
        // from 0.1 through float rounding.
        for (size_t k = 1; k + 1 < steps.size(); ++k) {
            EXPECT_NEAR(steps[k] - steps[k - 1], 0.1f, 1e-4f) << k;
        }
        EXPECT_EQ(map->Pan().t, 1.0f);
        EXPECT_EQ(map->Pan().x, map->Pan().targetX);
        EXPECT_EQ(map->Pan().y, map->Pan().targetY);
        app_->Frame();
        focusAt(1, &x, &y);
        EXPECT_NEAR(x, 240.0f, 0.01f);
        EXPECT_NEAR(y, 134.3f, 0.01f);
        // The current region again changes nothing, not even the pan.
        const MapPanAttachment before = map->Pan();
        map->SetArea(1);
        EXPECT_EQ(map->Pan().t, before.t);
        EXPECT_EQ(map->Pan().targetX, before.targetX);
        EXPECT_EQ(map->Pan().startX, before.startX);
    });
}

TEST_F(ClubEditTest, LAndRChangeTheWordGroupWithinItsFiveGroups) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        // No home town has been chosen here; the name menu opens without one.
        Press({"DOWN", "DOWN", "CIRCLE"});  // 0 -> 3 -> 4
        ASSERT_TRUE(Reach(c, 9, Ctrl::kNameMenu));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 11, Ctrl::kNameEdit));
        ClubNameEditScreen* names = Screen<ClubNameEditScreen>(c, Ctrl::kNameEdit);
        // Groups of 36, 24, 36, 28 and 16 words from 0, 36, 60, 96 and 124.
        const struct {
            const char* press;
            int32_t group, rows, description;
        } steps[] = {{"L", 0, 36, 0},   {"R", 1, 24, 36},  {"R", 2, 36, 60}, {"R", 3, 28, 96},
                     {"R", 4, 16, 124}, {"R", 4, 16, 124}, {"L", 3, 28, 96}};
        EXPECT_EQ(names->Group(), 0);
        EXPECT_EQ(names->Rows(), 36);
        for (const auto& st : steps) {
            Press({st.press});
            EXPECT_EQ(names->Group(), st.group) << st.press;
            EXPECT_EQ(names->Rows(), st.rows) << st.press;
            EXPECT_EQ(names->Description(), st.description) << st.press;
        }
        Press({"CIRCLE"});  // group 3's first word, 96
        ASSERT_TRUE(Reach(c, 10, Ctrl::kNameEdit));
        // Word 96 is 96 % 20 = 16, "Arrows", with the digit 96 / 20 = 4.
        EXPECT_EQ(Str(c->Nickname()), u"Arrows4");
        // In candidate mode L and R change nothing.
        const int32_t rows = names->Rows();
        Press({"R"});
        EXPECT_EQ(names->Rows(), rows);
        EXPECT_EQ(Str(names->RowText(0)), Str(names->Candidate(0)));
    });
}

}  // namespace

TEST_F(ClubEditTest, TheKitSpotOpensTheKitDesignerAndItsEndReturnsToTheSpot) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        Press({"LEFT"});  // name part 1 -> kit
        EXPECT_EQ(c->GetScreenCursor(c->Handle(Ctrl::kBase)), ClubEditBaseScreen::kKit);
        Press({"CIRCLE"});
        ASSERT_TRUE(KitDesignerOpen());
        EXPECT_NE(gUniformEditView, nullptr);
        // Cancel and yes: nothing written, the editor back on the kit spot.
        ASSERT_TRUE(CancelKitDesigner());
        // The designer must have left the menu before the editor's own state means anything.
        ASSERT_TRUE(Until([&] { return OnTop(c); }, 600));
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        // Polled, because the cursor may return to the kit spot some frames after the base menu is
        // ready.
        EXPECT_TRUE(Until(
            [&] { return c->GetScreenCursor(c->Handle(Ctrl::kBase)) == ClubEditBaseScreen::kKit; },
            30));
        EXPECT_EQ(gUniformEditView, nullptr);
        // Run cleared the record, so any byte written by the cancelled designer would show up
        // here.
        const uint8_t zero[sizeof record_.block] = {};
        EXPECT_EQ(std::memcmp(record_.block, zero, sizeof zero), 0);
    });
}

TEST(ClubEditBaseScreenRules, TheEditPreviewShowsWithinTheScreenWhileTheBaseIsOpen) {
    // The fractions are cut, not rounded: (404.7, 20.2) becomes (404, 20). Half of the 70 by 142
    // size is then added, so x and y are the centre: 404 + 35 = 439 and 20 + 71 = 91.
    const UniformEditView v = ClubEditBaseScreen::PreviewRectangle(404.7f, 20.2f);
    EXPECT_EQ(v.x, 439);
    EXPECT_EQ(v.y, 91);
    EXPECT_EQ(v.w, 70);
    EXPECT_EQ(v.h, 142);
    struct Case {
        int32_t right, phase;
        uint32_t flags;
        bool shown;
    };
    // A right edge of 480 still counts as on the screen and 481 does not. Phases 1 and 3 show the
    // preview and phase 4 hides it; flag bits 1 and 2 hide it, bit 4 does not.
    const Case cases[] = {
        {474, 1, 0, true}, {480, 1, 0, true},  {481, 1, 0, false}, {474, 4, 0, false},
        {474, 3, 0, true}, {474, 1, 1, false}, {474, 1, 2, false}, {474, 1, 4, true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ClubEditBaseScreen::PreviewShown(k.right, k.phase, k.flags), k.shown)
            << k.right << " " << k.phase << " " << k.flags;
    }
}

TEST_F(ClubEditTest, TheEditPreviewSitsBesidePart10UntilADesignerOpens) {
    Run([&] {
        // The record in game memory, as the mission holds it, with written kits.
        void* place = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            place = MemAlloc(sizeof(NewGameSetup));
        }
        ASSERT_NE(place, nullptr);
        auto* record = new (place) NewGameSetup(record_);
        TeamAppearance kits{};
        // A recognisable value in the home kit, looked for further down in the preview's model to
        // prove that the model was built from this record.
        kits.kits[0].style1 = 9;
        std::memcpy(record->block, &kits, sizeof record->block);
        gNewGameSetup = record;
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        // Task 12 is fetched anew each time, because it is removed when a designer opens and
        // created again later; a kept pointer would go stale.
        auto preview = [] { return dynamic_cast<TaskEditTop3D*>(gTaskManager->GetTask(12)); };
        ASSERT_NE(preview(), nullptr);
        ASSERT_EQ(gEditTopView, &preview()->view);
        // The sample base's part 10 at (404, 20): the rectangle to (474, 162).
        EXPECT_EQ(gEditTopView->ViewX(), 439);
        EXPECT_EQ(gEditTopView->ViewY(), 91);
        EXPECT_EQ(preview()->enabled, 1);
        ASSERT_NE(gEditTopView->Human(), nullptr);
        EXPECT_EQ(gEditTopView->Human()->Appearance(0).kits[0].style1, 9);
        // A designer takes its place, and it comes back with the base menu.
        Press({"LEFT", "CIRCLE"});
        // As soon as the editor is no longer on top, the preview task and its global pointer must
        // both be gone, before the designer has finished opening.
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 100));
        EXPECT_EQ(gTaskManager->GetTask(12), nullptr);
        EXPECT_EQ(gEditTopView, nullptr);
        ASSERT_TRUE(KitDesignerOpen());
        ASSERT_TRUE(CancelKitDesigner());
        ASSERT_TRUE(Until([&] { return OnTop(c); }, 600));
        ASSERT_TRUE(Reach(c, 5, Ctrl::kBase));
        ASSERT_NE(preview(), nullptr);
        EXPECT_EQ(gEditTopView, &preview()->view);
        // The global goes back to `record_` before the memory is freed, so it does not point at
        // released memory.
        gNewGameSetup = &record_;
        MemFree(place);
    });
}
