// The set-up step events of the new game and of the versus club making, on the real menu task:
// the script each variant plays, its next step, the name choice and its set-up record fields,
// the starting funds, and the codes that only pause or let the script go on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/AppGameRecord.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/event/MenuCtrl_EventClibEditEnd.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"

namespace {

using stdfix::EventScriptDesc;

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

// The set-up record the hooks show (null `exists`: no record).
struct Record {
    bool exists = true;
    bool existing = false;
    bool seen = false;
    std::u16string a, b, full, chosen;
    std::vector<int32_t> setupFunds;
    std::vector<int32_t> missionFunds;
};
Record gRecord;

void InstallRecordHooks() {
    NewGameStepHooks h;
    h.setupExists = [] { return gRecord.exists; };
    h.existingClub = [] { return gRecord.existing; };
    h.setupMenuSeen = [] { return gRecord.seen; };
    h.namePart = [](int32_t part) -> const char16_t* {
        return !gRecord.exists ? nullptr : part == 0 ? gRecord.a.c_str() : gRecord.b.c_str();
    };
    h.setFullName = [](const char16_t* t) { gRecord.full = t; };
    h.setChosenText = [](const char16_t* t) { gRecord.chosen = t; };
    h.setSetupFunds = [](int32_t f) { gRecord.setupFunds.push_back(f); };
    h.setMissionFunds = [](int32_t f) { gRecord.missionFunds.push_back(f); };
    SetNewGameStepHooks(h);
}

// The steps that follow, recorded by class.
std::vector<std::string> gMade;
std::vector<int32_t> gBlock;
template <const char* Name>
void RecordStep() {
    RegisterMenuController(
        Name,
        [](TaskBase* owner, CHeap* heap) -> MenuCtrl* {
            gMade.push_back(Name);
            return new MenuCtrl(owner, heap);
        },
        [](MenuCtrl*, const void* block, uint32_t size) {
            gBlock.assign(static_cast<const int32_t*>(block),
                          static_cast<const int32_t*>(block) + size / 4);
        });
}
constexpr char kTeamSelect[] = "MenuCtrl_TeamSelect";
constexpr char kSettingSave[] = "MenuCtrl_SettingSave";

EventScriptDesc Script(uint32_t id, const std::vector<stdfix::EvStep>& steps) {
    return stdfix::assembledScript(id, steps);
}

// The set-up's last event, noting what it saw when it is destroyed.
int32_t gSteps = -1;
bool gListShown = false;
class NoneWatched : public MenuCtrl_EventClibEditEndToNone {
  public:
    using MenuCtrl_EventClibEditEndToNone::MenuCtrl_EventClibEditEndToNone;
    ~NoneWatched() override { gSteps = Steps(); }
    int32_t UpdateOwn() override {
        const int32_t r = MenuCtrl_EventClibEditEndToNone::UpdateOwn();
        gListShown = gListShown || !TestScreenFlags(ChoiceHandle(), 1);
        return r;
    }
};

class SetupSteps : public EventTest {
  protected:
    void SetUp() override {
        EventTest::SetUp();
        gRecord = Record{};
        gRecord.a = u"North";
        gRecord.b = u"Harbour";
        gMade.clear();
        gBlock.clear();
        InstallRecordHooks();
        RecordStep<kTeamSelect>();
        RecordStep<kSettingSave>();
    }
    void TearDown() override { SetNewGameStepHooks({}); }
    void ClubEditScripts(const std::vector<EventScriptDesc>& scripts) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 66, stdfix::eventScriptImage(scripts)));
    }
    template <class C>
    C* OpenStep(const char* className, const char* screenId = "EVENT_CLIB_EDIT_END") {
        return Open<C>(className, screenId, nullptr, 0);
    }
    // The top entry's parameter kind (11 for a controller), -1 without one.
    int32_t TopKind() const {
        if (Gone()) {
            return -1;
        }
        const MenuStackEntry* e = menu_->Entry(menu_->Top());
        return e != nullptr ? e->kind : -1;
    }
    bool Gone() const { return gTaskManager->GetTask(1) != menu_; }
};

// Each variant plays its script (the second route's with an existing club) and hands over.
TEST_F(SetupSteps, VariantsPlayTheirScriptByRouteAndOpenTheirStep) {
    struct Case {
        const char* cls;
        bool existing;
        int32_t script;
    };
    const Case cases[] = {{"MenuCtrl_EventClibEditEndToRequest7", false, 1},
                          {"MenuCtrl_EventClibEditEndToRequest7", true, 8},
                          {"MenuCtrl_EventClibEditEndToStartRival", true, 11},
                          {"MenuCtrl_EventClibEditEndToTeamSelect", true, 7},
                          {"MenuCtrl_EventClibEditEndToRequest5", true, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.script));
        TearDown();
        SetUp();
        gRecord.existing = c.existing;
        // Only the expected script leaves by its next step; the others end at once.
        std::vector<EventScriptDesc> scripts;
        for (uint32_t id = 1; id <= 14; ++id) {
            scripts.push_back(id == static_cast<uint32_t>(c.script)
                                  ? Script(id, {{'C', 39}, {'E', 0}})
                                  : Script(id, {{'E', 0}}));
        }
        ClubEditScripts(scripts);
        Run([&](AppSystem&) {
            auto* ev = OpenStep<MenuCtrl_EventClibEditEnd>(c.cls);
            ASSERT_NE(ev, nullptr);
            ASSERT_TRUE(Until([&] { return Gone() || ev->Mode() == SetupStepEvent::kLeave; }));
            EXPECT_FALSE(Gone());
            ASSERT_TRUE(Until([&] { return Gone() || TopKind() != 11 || !gMade.empty(); }));
            if (std::string(c.cls) == "MenuCtrl_EventClibEditEndToTeamSelect") {
                EXPECT_EQ(gMade, std::vector<std::string>{kTeamSelect});
            }
        });
    }
}

// Without a set-up record: the plain script, no name jump, request 6 and the starting funds in
// the game record only.
TEST_F(SetupSteps, WithoutASetUpRecordThePlainScriptAndTheGameRecordsFunds) {
    gRecord.exists = false;
    gRecord.existing = true;  // ignored without a record
    gRecord.b.clear();
    // Script 2 (plain): a name jump that would skip the leave; script 9 (second route) ends.
    ClubEditScripts({Script(2, {{'J', 1, 2}, {'C', 39}, {'E', 0}}), Script(9, {{'E', 0}})});
    Run([&](AppSystem&) {
        std::memcpy(sim_state().own.club_name, u"Test Club", 20);
        auto* ev = OpenStep<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEndToRequest5");
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return AppGameRecord::Current().startingFunds != 0; }, 200));
        EXPECT_EQ(AppGameRecord::Current().startingFunds, 15000);
        EXPECT_EQ(Narrow(AppGameRecord::Current().clubName), "Test Club");
        EXPECT_TRUE(gRecord.setupFunds.empty());
        EXPECT_TRUE(gRecord.missionFunds.empty());
        EXPECT_TRUE(gRecord.chosen.empty());  // no jump taken
    });
}

// With a set-up record: a new club gets 15000 in the record, the mission and the top bar,
// which shows either way; a club taken over (the second route) gets none and goes to
// request 5.
TEST_F(SetupSteps, AfterTheClubEditorANewClubGetsItsStartingFunds) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        TearDown();
        SetUp();
        gRecord.existing = existing;
        ClubEditScripts({Script(2, {{'C', 39}, {'E', 0}}), Script(9, {{'C', 39}, {'E', 0}})});
        Run([&](AppSystem&) {
            static TopBar* shown;
            const int32_t id = people_->AddNode<TopBar>(MemRootHeap(kHeapInstance));
            shown = static_cast<TopBar*>(people_->FindNode(id));
            ASSERT_NE(shown, nullptr);
            shown->SetFlags(MenuScreen::kFlagHidden);
            MenuCtrlTaskHooks hooks = MenuCtrlGetTaskHooks();
            hooks.residentTopBar = [] { return shown; };
            MenuCtrlSetTaskHooks(hooks);
            ASSERT_NE(OpenStep<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEndToRequest5"),
                      nullptr);
            ASSERT_TRUE(Until([&] { return shown->TestFlags(MenuScreen::kFlagHidden) == 0; }, 200));
            const std::vector<int32_t> funds =
                existing ? std::vector<int32_t>{} : std::vector<int32_t>{15000};
            EXPECT_EQ(gRecord.setupFunds, funds);
            EXPECT_EQ(gRecord.missionFunds, funds);
            EXPECT_EQ(AppGameRecord::Current().startingFunds, existing ? 0 : 15000);
            if (!existing) {
                EXPECT_EQ(shown->GetTargetFunds(), 15000);
            }
            hooks.residentTopBar = nullptr;
            MenuCtrlSetTaskHooks(hooks);
        });
    }
}

// The name choice: part B empty jumps over it and takes part A; otherwise the list offers the
// full name, part A and part B, the full name cut to its 16 units.
TEST_F(SetupSteps, TheNameChoiceWritesTheFullNameAndTheChosenText) {
    // Script 1: jump to the end when part B is empty, else the choice (command 50).
    ClubEditScripts({Script(1, {{'J', 1, 3}, {'C', 50}, {'E', 0}, {'E', 0}})});
    gRecord.b.clear();
    Run([&](AppSystem&) {
        auto* ev = OpenStep<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEndToRequest7");
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 300));
        EXPECT_EQ(Narrow(gRecord.chosen.c_str()), "North");
        EXPECT_TRUE(gRecord.full.empty());
    });
    TearDown();
    SetUp();
    gRecord.a = u"Northern Light";  // 14 units
    gRecord.b = u"Harbour";
    ClubEditScripts({Script(1, {{'J', 1, 3}, {'C', 50}, {'E', 0}, {'E', 0}})});
    Run([&](AppSystem&) {
        auto* ev = OpenStep<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEndToRequest7");
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] {
            return ev->Choice() != nullptr && !ev->TestScreenFlags(ev->ChoiceHandle(), 1) &&
                   ev->IsScreenStatus(ev->ChoiceHandle(), 3);
        }));
        EXPECT_EQ(Narrow(ev->Choice()->RowText(0)), "Northern LightH");
        EXPECT_EQ(Narrow(ev->Choice()->RowText(2)), "Harbour");
        Press({"DOWN"});
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Gone(); }, 300));
        // "%s%s" cut to the 16-unit field, terminated: 15 units; row 1 is part A.
        EXPECT_EQ(Narrow(gRecord.full.c_str()), "Northern LightH");
        EXPECT_EQ(Narrow(gRecord.chosen.c_str()), "Northern Light");
        EXPECT_EQ(Narrow(MessageArgSlots::Get(30)), "Northern Light");
    });
}

// The name choice as drawn: each row on its own colour (the sample's rows are 0x505060 on a
// 0x303030 list) with its text in white over it; the full name (row 0) is the longest text,
// part A (row 1) the shortest.
void ExpectChoiceRowsWithTheirTexts() {
    const std::vector<uint8_t> rgba = host::frameToRgba(host::displayedFrame());
    // Rows at (8, 24 + 28 r), 220 x 24; their texts from x 32.
    int white[3] = {};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        int own = 0;
        int all = 0;
        for (int y = 26 + 28 * r; y < 46 + 28 * r; ++y) {
            for (int x = 32; x < 220; ++x) {
                const uint8_t* q = &rgba[static_cast<size_t>(4 * (480 * y + x))];
                ++all;
                own += q[0] == 0x50 && q[1] == 0x50 && q[2] == 0x60;
                white[r] += q[0] > 200 && q[1] > 200 && q[2] > 200;
            }
        }
        EXPECT_GT(own, all / 2);
        EXPECT_GT(white[r], 20);
    }
    EXPECT_GT(white[0], white[2]);
    EXPECT_GT(white[2], white[1]);
}

// The sample disc's script after the club editor: with name part 2 the choice opens and its row
// becomes the chosen name before the step leaves (request 6, the starting funds), its rows drawn
// with their texts; without it part 1 is taken and no list opens.
TEST_F(SetupSteps, TheSampleScriptAfterTheEditorChoosesTheClubsName) {
    for (const bool partB : {true, false}) {
        SCOPED_TRACE(partB);
        TearDown();
        SetUp();
        gRecord.b = partB ? u"Harbour" : u"";
        for (const auto& [id, image] : stdfix::sampleEventFiles()) {
            if (id == 66) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 66, image));
            }
        }
        Run([&](AppSystem&) {
            auto* ev = OpenStep<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEndToRequest5");
            ASSERT_NE(ev, nullptr);
            bool listShown = false;
            ASSERT_TRUE(Until([&] {
                if (!gRecord.setupFunds.empty() || Gone()) {
                    return true;  // left: the event is gone
                }
                listShown = ev->Choice() != nullptr &&
                            !ev->TestScreenFlags(ev->ChoiceHandle(), 1) &&
                            ev->IsScreenStatus(ev->ChoiceHandle(), 3);
                return listShown;
            }));
            EXPECT_EQ(listShown, partB);
            if (partB) {
                Until([] { return false; }, 20);  // the open animation and the cursor settle
                ExpectChoiceRowsWithTheirTexts();
                Press({"DOWN"});
                Press({"DOWN"});
                Press({"CIRCLE"});
            }
            ASSERT_TRUE(Until([&] { return !gRecord.setupFunds.empty(); }, 300));
            EXPECT_EQ(Narrow(gRecord.chosen.c_str()), partB ? "Harbour" : "North");
            EXPECT_EQ(Narrow(gRecord.full.c_str()), partB ? "NorthHarbour" : "");
        });
    }
}

// Command '6' only pauses; "...ToNone" ends with its script (step count 1); its leave code
// opens nothing and lets the script go on; a versus step's other codes go on too.
TEST_F(SetupSteps, PausesAndCodesWithoutAWayOutLetTheScriptGoOn) {
    ClubEditScripts({Script(5, {{'C', '6'}, {'C', 39}, {'E', 0}})});
    RegisterMenuController<NoneWatched>("NoneWatched");
    gSteps = -1;
    gListShown = false;
    Run([&](AppSystem&) {
        ASSERT_NE(OpenStep<MenuCtrl_EventClibEditEnd>("NoneWatched"), nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 300));
        EXPECT_EQ(gSteps, 1);
        EXPECT_FALSE(gListShown);
    });
    TearDown();
    SetUp();
    ClubEditScripts({Script(16, {{'C', 'x'}, {'C', 39}, {'E', 0}})});
    Run([&](AppSystem&) {
        auto* ev =
            OpenStep<MenuCtrl_EvVsclubMaking>("MenuCtrl_EvVsclubMakingToSetSave6", "SETSAVE");
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return !gMade.empty(); }, 300));
        EXPECT_EQ(gMade, std::vector<std::string>{kSettingSave});
        EXPECT_EQ(gBlock, (std::vector<int32_t>{0, 6, 0, 0, 0}));
    });
}

}  // namespace

namespace {

// Outside the season hub the event makes the event-people task for its lifetime; one that
// already exists is left alone.
TEST_F(SetupSteps, ThePeopleTaskLivesAsLongAsTheEvent) {
    ClubEditScripts({Script(5, {{'E', 0}})});
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        gSceneManager->CreateScene(0);
        gSceneManager->CreateScene(6);
        ASSERT_EQ(gTaskManager->GetTask(4), nullptr);
        ASSERT_NE(OpenStep<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEndToNone"), nullptr);
        EXPECT_NE(gTaskManager->GetTask(4), nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 300));
        EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(4) == nullptr; }, 5));
    });
    TearDown();
    SetUp();
    ClubEditScripts({Script(5, {{'E', 0}})});
    Run([&](AppSystem&) {
        ASSERT_NE(OpenStep<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEndToNone"), nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 300));
        for (int32_t f = 0; f < 5; ++f) {
            app_->Frame();
        }
        EXPECT_EQ(gTaskManager->GetTask(4), people_);
    });
}

}  // namespace
