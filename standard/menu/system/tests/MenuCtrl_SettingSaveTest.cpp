// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/tests/QuickDialogTestSupport.h"
#include "standard/menu/system/MenuCtrl_SettingSave.h"
#include "standard/sim/sim_vsmatch.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionVersusEdit.h"
#include "standard/app/SaveDataDialogScreen.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/menu/system/MenuCtrl_SaveLoad.h"
#include "standard/menu/system/SaveSlotListScreen.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"
#include "standard/sim/sim_work.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

class SettingSaveTest : public MenuTaskTestOf<MenuCtrl_SettingSave> {
  protected:
    void SetUp() override {
        MenuTaskTestOf::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        stick_ = std::filesystem::path(TEST_TMP_ROOT) / (std::string("Stick.") + info->name());
        std::filesystem::remove_all(stick_);
        std::filesystem::create_directories(stick_);
        host::mapDevice("ms0:", stick_.string());
        QuickDialogs().opened = 0;
        TaskManager::SetMsgDialogApi(QuickDialog());
        TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
        FileSetStickWatch(1);
        frameMicros_ = 33333;
        scenes_ = new TestScenes;
    }
    void TearDown() override {
        delete scenes_;
        scenes_ = nullptr;
        MenuTaskTestOf::TearDown();
        TaskManager::BindRow(9, nullptr);
        TaskManager::SetMsgDialogApi(MsgDialogApi{});
    }

    // The menu task with the save menu of the request type pushed on it; null on failure.
    MenuCtrl_SettingSave* Open(int32_t type, uint32_t iconBytes = 1024, int32_t word3 = 0,
                               int32_t word4 = 0) {
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        if (menu_ == nullptr) {
            return nullptr;
        }
        const int32_t slot = menu_->OpenMenuSlot("SETSAVE", 1572864, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        if (s == nullptr) {
            return nullptr;
        }
        CHeap* heap = &s->heap;
        Enter<QlvPack>(heap, stdfix::kAccessPack, stdfix::accessPack());
        Enter<QlvPack>(heap, stdfix::kSavePack, stdfix::savePack());
        Enter<QlvPack>(heap, 260, stdfix::trialMenuPack(260));
        Enter<FileBase>(heap, 341, stdfix::menuMessageFile());
        Enter<FileBase>(heap, 88, stdfix::saveIconFile(iconBytes));
        Enter<FileBase>(heap, 92, stdfix::saveIconFile(4096));
        MenuCtrl_SettingSave* ctrl = nullptr;
        {
            HeapScope scope(heap);
            ctrl = new MenuCtrl_SettingSave(menu_, heap);
            ctrl->Bind(nullptr, nullptr, 0);
            ctrl->Init();
            MenuCtrl_SettingSave::Request request{{0, type, 0, word3, word4}};
            ctrl->Setup(&request, sizeof request);
        }
        ctrl->musicId = -1;  // no music to wait for
        menu_->PushScreen(ctrl, 40, 0, slot);
        menu_->CommitTransition();
        ctrl_ = ctrl;
        return ctrl;
    }
    // True once the menu has left: its task gone or its stack empty (the controller with it).
    bool Gone() override {
        if (menu_ == nullptr || gTaskManager->GetTask(1) != menu_ || menu_->Top() < 0) {
            ctrl_ = nullptr;
            menu_ = nullptr;
            return true;
        }
        if (ctrl_ == nullptr || menu_->Current() == nullptr ||
            menu_->Current()->controller != ctrl_) {
            ctrl_ = nullptr;  // replaced by the next screen
            return true;
        }
        return false;
    }
    // Frames until the menu reaches the state (-1: until it has left), pressing the buttons
    // every other frame; false after 900 frames or when it left first.
    bool UntilState(int32_t state, uint32_t pressEvery = 0) {
        for (int n = 0; n < 900; ++n) {
            if (Gone()) {
                return state < 0;
            }
            if (ctrl_->GetState() == state) {
                return true;
            }
            const int32_t before = ctrl_->GetState();
            Frame((pressEvery != 0 && n % 2 == 0) ? pressEvery : 0);
            if (getenv("TRACE") != nullptr && !Gone() && ctrl_->GetState() != before) {
                fprintf(stderr, "state %d -> %d\n", before, ctrl_->GetState());
            }
        }
        return false;
    }
    static void RunGuest(const std::function<void()>& body) {
        host::startGuestThread("settingsave", [body] {
            body();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    // A main save of the current season state written straight through the save-load task.
    void SaveDirect(int32_t slot) {
        auto* task = static_cast<TaskSaveLoad*>(gTaskManager->CreateTask(9, 0, nullptr));
        ASSERT_NE(task, nullptr);
        Frame();
        task->Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeMain, &sim_state(), true);
        for (int n = 0; n < 600 && !task->IsWaitingForChoice(); ++n) {
            Frame();
        }
        task->ChooseSlot(slot);
        for (int n = 0; n < 600 && !task->IsFinished(); ++n) {
            Frame();
        }
        ASSERT_FALSE(task->HasFailed());
        gTaskManager->DeleteTask(9, 0);
        Frame();
    }
    // A versus team of club 5 written straight into a versus slot.
    void SaveTeamDirect(int32_t slot) {
        VersusSideImage* image = nullptr;
        {
            HeapScope scope(heap_);
            image = static_cast<VersusSideImage*>(MemAllocAligned(sizeof(VersusSideImage), 16));
        }
        std::memset(image, 0, sizeof *image);
        const int32_t club = 5;
        image->squad.club_id = club;
        image->club_record.club_id = club;
        auto* task = static_cast<TaskSaveLoad*>(gTaskManager->CreateTask(9, 0, nullptr));
        ASSERT_NE(task, nullptr);
        Frame();
        task->Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeVersusTeams, image, true);
        for (int n = 0; n < 600 && !task->IsWaitingForChoice(); ++n) {
            Frame();
        }
        task->ChooseSlot(slot);
        for (int n = 0; n < 600 && !task->IsFinished(); ++n) {
            Frame();
        }
        EXPECT_FALSE(task->HasFailed());
        gTaskManager->DeleteTask(9, 0);
        Frame();
        HeapScope scope(heap_);
        MemFree(image);
    }
    SaveSlotListScreen* Slots() const {
        return static_cast<SaveSlotListScreen*>(ctrl_->GetScreen(ctrl_->SlotListHandle()));
    }

    std::filesystem::path stick_;
    TestScenes* scenes_ = nullptr;
};

constexpr uint32_t kEnter = 1u << kPadEnter;

TEST_F(SettingSaveTest, TypeOneSavesIntoAnEmptySlotAndListsItInUse) {
    RunGuest([&] {
        ASSERT_NE(Open(1), nullptr);
        ASSERT_TRUE(UntilState(16));  // the save/load choice
        Frame();
        EXPECT_EQ(ctrl_->GetGuide(), 100);
        ASSERT_TRUE(UntilState(19, kEnter));  // save, then the slot list
        EXPECT_EQ(ctrl_->GetMode(), 0);
        ASSERT_TRUE(UntilState(31, kEnter));  // slot 0
        EXPECT_EQ(ctrl_->GetLastPrompt(), 14);
        ASSERT_TRUE(UntilState(37, kEnter));  // yes, then the write
        EXPECT_EQ(ctrl_->GetGuide(), 7001);
        EXPECT_EQ(ctrl_->IsSaved(), 1);
        ASSERT_TRUE(UntilState(19, kEnter));
        EXPECT_TRUE(Slots()->RowInUse(0));
        EXPECT_TRUE(std::filesystem::exists(stick_ / "PSP/SAVEDATA/XKTS40217/MAIN00.DAT"));
    });
}

// Load with every slot empty: notice 9001 when the list shows, 9000 on a pick; the list stays.
TEST_F(SettingSaveTest, LoadingFromAnEmptyStickRefusesEveryPick) {
    RunGuest([&] {
        ASSERT_NE(Open(1), nullptr);
        ASSERT_TRUE(UntilState(16));
        UntilOpen(ctrl_->ChoiceHandle());
        Press(1u << kPadDown);  // the cursor to load
        ASSERT_TRUE(UntilState(19, kEnter));
        EXPECT_EQ(ctrl_->GetMode(), 1);
        EXPECT_EQ(ctrl_->GetLastNotice(), 9001);
        Frame(kEnter);  // slot 0, empty
        for (int i = 0; i < 4; ++i) {
            Frame();
        }
        EXPECT_EQ(ctrl_->GetLastNotice(), 9000);
        EXPECT_EQ(ctrl_->GetState(), 19);
        EXPECT_EQ(ctrl_->IsLoaded(), 0);
    });
}

// A good load: the loaded funds, date and topic board are back in the season state (the old
// season's topics are gone), the result page is 7000, and "AFTER_LOAD" replaces the menu in its own
// slot.
TEST_F(SettingSaveTest, AGoodLoadOpensTheScreenAfterLoading) {
    RunGuest([&] {
        sim_state().own.funds = 4321;
        sim_state().date.month = 5;
        TopicClear();
        TopicRecord topic{};
        topic.type = 7;
        TopicPost(topic);  // saved with the season
        SaveDirect(2);
        sim_state().own.funds = 1;
        sim_state().date.month = 0;
        TopicClear();
        topic.type = 3;
        TopicPost(topic);  // a topic of the season left behind
        // The resident top bar the menus reach through their hooks.
        TopBar* bar = nullptr;
        {
            const int32_t id = owner_->AddNode<TopBar>(heap_);
            bar = static_cast<TopBar*>(owner_->FindNode(id));
            bar->Tick();
            HeapScope scope(heap_);
            bar->Start();
        }
        static TopBar* shown;
        shown = bar;
        MenuCtrlTaskHooks hooks = MenuCtrlGetTaskHooks();
        hooks.residentTopBar = [] { return shown; };
        MenuCtrlSetTaskHooks(hooks);
        ASSERT_NE(Open(1), nullptr);
        ASSERT_TRUE(UntilState(16));
        UntilOpen(ctrl_->ChoiceHandle());
        Press(1u << kPadDown);
        ASSERT_TRUE(UntilState(19, kEnter));
        UntilOpen(ctrl_->SlotListHandle());
        Press(1u << kPadDown);  // two columns: the slot below slot 0 is slot 2
        ASSERT_TRUE(UntilState(31, kEnter));
        EXPECT_EQ(ctrl_->GetLastPrompt(), 15);
        ASSERT_TRUE(UntilState(9, kEnter));
        EXPECT_EQ(ctrl_->IsLoaded(), 1);
        EXPECT_EQ(ctrl_->GetGuide(), 7000);
        EXPECT_EQ(sim_state().own.funds, 4321);
        EXPECT_EQ(sim_state().date.month, 5);
        EXPECT_EQ(bar->GetTargetFunds(), 4321);  // the top bar shows the loaded season
        EXPECT_EQ(bar->GetMonthAnimation(), 30 + 5);
        TopicRecord topics[kTopicSlots];
        ASSERT_EQ(TopicSnapshot(topics), 1);  // the saved board
        EXPECT_EQ(topics[0].type, 7);
        TaskMenu* menu = menu_;
        MenuCtrl_SettingSave* self = ctrl_;
        for (int n = 0; n < 300 && !Gone(); ++n) {
            Frame(n % 2 == 0 ? kEnter : 0);
        }
        ASSERT_EQ(gTaskManager->GetTask(1), menu);
        ASSERT_EQ(menu_, menu);  // the menu task goes on with the next screen
        ASSERT_NE(menu->Current(), nullptr);
        EXPECT_NE(menu->Current()->controller, static_cast<MenuCtrl*>(self));
        EXPECT_STREQ(menu->GetMenuSlot(menu->Current()->slot)->name, "AFTER_LOAD");
        MenuCtrlTaskHooks restored = MenuCtrlGetTaskHooks();
        restored.residentTopBar = nullptr;
        MenuCtrlSetTaskHooks(restored);
    });
}

// A versus team loaded by request type 7 becomes the club being made of the running versus
// edit mission, and the talk screen of versus club making takes the menu's place.
TEST_F(SettingSaveTest, ALoadedVersusTeamBecomesTheClubBeingMade) {
    struct Mission : MissionVersusEdit {
        void Init() override {}
        void Term() override {}
        void Update() override {}
        int32_t OpenFirstMenu() override { return 75; }
    };
    RunGuest([&] {
        SaveTeamDirect(2);
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gMissionManager = new MissionManager;
        }
        MissionManager::BindKind(20, &CreateMission<Mission>);
        gMissionManager->Request(20);
        gMissionManager->Update();
        auto* mission = dynamic_cast<MissionVersusEdit*>(gMissionManager->GetCurrent());
        ASSERT_NE(mission, nullptr);
        ASSERT_NE(Open(7), nullptr);
        UntilOpen(ctrl_->SlotListHandle());
        Press(1u << kPadDown);  // two columns: the slot below slot 0 is slot 2
        TaskMenu* menu = menu_;
        for (int n = 0; n < 600 && !Gone(); ++n) {
            Frame(n % 2 == 0 ? kEnter : 0);
        }
        EXPECT_EQ(mission->GetSideImage()->squad.club_id, 5);
        ASSERT_NE(menu->Current(), nullptr);
        // The slot keeps the first 15 characters of its name.
        EXPECT_STREQ(menu->GetMenuSlot(menu->Current()->slot)->name, "EV_VSCLUB_MAKIN");
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gMissionManager->EndCurrent();
            delete gMissionManager;
            gMissionManager = nullptr;
        }
        MissionManager::BindKind(20, nullptr);
    });
}

// Writing over a slot that holds a save always asks prompt 18.
TEST_F(SettingSaveTest, WritingOverAUsedSlotAsksPromptEighteen) {
    RunGuest([&] {
        SaveDirect(0);
        ASSERT_NE(Open(1), nullptr);
        ASSERT_TRUE(UntilState(16));
        ASSERT_TRUE(UntilState(19, kEnter));
        EXPECT_TRUE(Slots()->RowInUse(0));
        ASSERT_TRUE(UntilState(31, kEnter));
        EXPECT_EQ(ctrl_->GetLastPrompt(), 18);
    });
}

// A slot list that cannot be read is an error: the menu pops and never opens "AFTER_LOAD";
// for type 0 the load mission hears of the failure.
TEST_F(SettingSaveTest, AListReadErrorPopsWithoutTheScreenAfterLoading) {
    static int failed, loaded;
    failed = loaded = -1;
    MenuCtrlStandIn::ResetReports();
    MenuCtrl_SettingSave::Exits exits;
    exits.loadResult = [](int32_t f, int32_t l) {
        failed = f;
        loaded = l;
    };
    MenuCtrl_SettingSave::SetExits(exits);
    for (int32_t type : {1, 0}) {
        SCOPED_TRACE(type);
        RunGuest([&] {
            SaveDirect(0);
            host::removeMemoryStick();  // the list cannot be read
            ASSERT_NE(Open(type), nullptr);
            ASSERT_TRUE(UntilState(-1, kEnter));
        });
        // Popped: nothing was opened in its place.
        EXPECT_FALSE(MenuCtrlStandIn::WasReported("MenuCtrl_AfterLoad"));
        if (type == 0) {
            EXPECT_EQ(failed, 1);
            EXPECT_EQ(loaded, 0);
        }
        host::insertMemoryStick();
    }
    MenuCtrl_SettingSave::SetExits({});
}

constexpr uint32_t kCancel = 1u << kPadCancel;

// Type 2 (save the edited player) cancelled and the leave confirmed with yes to prompt 19:
// the result flag is written 0 and the menu pops.
TEST_F(SettingSaveTest, TypeTwoCancelledAndConfirmedPopsWithTheFlagClear) {
    RunGuest([&] {
        int32_t* flag = nullptr;
        {
            HeapScope scope(heap_);
            flag = static_cast<int32_t*>(MemAllocAligned(4, 4));
        }
        *flag = 7;
        ASSERT_NE(Open(2, 1024, 0, static_cast<int32_t>(guest::toGuest(flag))), nullptr);
        EXPECT_EQ(ctrl_->GetKind(), 3);
        ASSERT_TRUE(UntilState(19));
        UntilOpen(ctrl_->SlotListHandle());
        ASSERT_TRUE(UntilState(31, kCancel));
        EXPECT_EQ(ctrl_->GetLastPrompt(), 19);
        ASSERT_TRUE(UntilState(-1, kEnter));  // yes
        EXPECT_EQ(*flag, 0);
        HeapScope scope(heap_);
        MemFree(flag);
    });
}

// Type 8 (store the versus team made): down from the last row pair reaches the finish
// button, up returns; choosing it before any store asks prompt 19.
TEST_F(SettingSaveTest, TypeEightReachesItsFinishButtonFromTheLastRowPair) {
    RunGuest([&] {
        ASSERT_NE(Open(8), nullptr);
        ASSERT_TRUE(UntilState(19));
        UntilOpen(ctrl_->SlotListHandle());
        Press(1u << kPadDown);  // from slot 0: not the last pair, the list moves
        EXPECT_EQ(ctrl_->GetState(), 19);
        for (int i = 0; i < 10 && ctrl_->GetState() == 19; ++i) {
            Press(1u << kPadDown);
        }
        EXPECT_EQ(ctrl_->GetState(), 22);
        UntilOpen(ctrl_->FinishHandle());
        ASSERT_TRUE(UntilState(31, kEnter));
        EXPECT_EQ(ctrl_->GetLastPrompt(), 19);
    });
}

// Type 9 (the team for a versus match) with a team index that cannot be read: prompt 21;
// no reads the list again.
TEST_F(SettingSaveTest, TypeNineWithoutAReadableListAsksAndReadsAgain) {
    RunGuest([&] {
        SaveTeamDirect(0);
        const auto index = stick_ / "PSP/SAVEDATA/XKTS40217/VSTMIDX.DAT";
        ASSERT_TRUE(std::filesystem::exists(index));
        {
            std::fstream f(index, std::ios::in | std::ios::out | std::ios::binary);
            const char junk[16] = {'x', 'y'};
            f.write(junk, sizeof junk);
        }
        ASSERT_NE(Open(9), nullptr);
        ASSERT_TRUE(UntilState(13));
        EXPECT_EQ(ctrl_->GetLastPrompt(), 21);
        UntilOpen(ctrl_->PromptHandle());
        ASSERT_TRUE(UntilState(6, kCancel));  // cancel answers no
        EXPECT_GT(QuickDialogs().opened, 0);
    });
}

// The versus team chosen for a versus match is read into the own side's image of the versus
// block, the one the match mission checks and sends; the other side's image is left alone.
TEST_F(SettingSaveTest, TypeNineReadsTheTeamIntoTheOwnSide) {
    RunGuest([&] {
        SaveTeamDirect(2);
        sim_vsmatch_create();
        VersusBlock* block = sim_vsmatch_block();
        ASSERT_NE(block, nullptr);
        block->own_side = 1;
        block->other_side = 0;
        ASSERT_NE(Open(9), nullptr);
        UntilOpen(ctrl_->SlotListHandle());
        Press(1u << kPadDown);  // two columns: the slot below slot 0 is slot 2
        for (int n = 0; n < 600 && !Gone(); ++n) {
            Frame(n % 2 == 0 ? kEnter : 0);
        }
        EXPECT_EQ(block->sides[1].club_record.club_id, 5);
        EXPECT_EQ(block->sides[1].squad.club_id, 5);
        EXPECT_EQ(block->sides[0].club_record.club_id, 0);
        sim_vsmatch_destroy();
    });
}

// A season saved in slot 3 and loaded back through the save menu's sub-controller is the
// same, byte for byte, over all 442,928 bytes.
TEST_F(SettingSaveTest, ASeasonSavedInSlotThreeLoadsBackByteForByte) {
    ASSERT_EQ(sizeof(SeasonState), 442928u);
    RunGuest([&] {
        SeasonState& s = sim_state();
        auto* bytes = reinterpret_cast<uint8_t*>(&s);
        sim_state_clear();
        s.own.funds = 98765;
        s.own.club_name[0] = 0x30A2;
        s.date.year_index = 3;
        s.date.month = 7;
        s.music_volume = 5;
        sim_state_validate(s);  // a state as the game keeps it
        auto run = [&](int32_t mode) {
            MenuCtrl_SaveLoad* ctrl = nullptr;
            {
                HeapScope scope(heap_);
                ctrl = new MenuCtrl_SaveLoad(nullptr, heap_);
            }
            ctrl->SetRequest({1, 2, &s});
            ASSERT_TRUE(ctrl->StartTask());
            for (int n = 0; n < 600 && !ctrl->IsListReady(); ++n) {
                Frame();
            }
            ctrl->SetMode(mode);
            ctrl->SelectSlot(3);
            Frame();
            for (int n = 0; n < 900 && !ctrl->IsWaiting(); ++n) {
                Frame();
            }
            EXPECT_FALSE(ctrl->HasError());
            HeapScope scope(heap_);
            MenuCtrl::Destroy(ctrl);
        };
        run(0);
        // As saved (the save stamps its format word into the state).
        const std::vector<uint8_t> saved(bytes, bytes + sizeof s);
        std::memset(bytes, 0, sizeof s);
        run(1);
        size_t first = 0;
        while (first < saved.size() && bytes[first] == saved[first]) {
            ++first;
        }
        EXPECT_EQ(first, saved.size()) << "first difference at byte " << first;
    });
}

// The icon file is copied at most into its 32,768-byte buffer.
TEST_F(SettingSaveTest, AnOversizeIconIsCutToItsBuffer) {
    RunGuest([&] {
        ASSERT_NE(Open(1, 40000), nullptr);
        ASSERT_TRUE(UntilState(4));
        EXPECT_EQ(ctrl_->GetIconSize(), 32768u);
        EXPECT_EQ(ctrl_->GetPictureSize(), 4096u);
    });
}

// The player directory's controller as the factory makes it: it notes which menu slots were
// still in use when it was made.
int32_t gSaveSlotsAtDirectory = -1;
class DirectoryProbe : public MenuCtrl {
  public:
    DirectoryProbe(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
        gSaveSlotsAtDirectory = 0;
        auto* menu = static_cast<TaskMenu*>(owner);
        for (int32_t i = 0; i < TaskMenu::kSlots; ++i) {
            const MenuSlot* slot = menu->GetMenuSlot(i);
            if (slot != nullptr && slot->inUse != 0 && std::string(slot->name) == "SETSAVE") {
                ++gSaveSlotsAtDirectory;
            }
        }
    }
};

// Type 5 (a squad player saved as a versus player): whatever happens, here a cancel, the
// player directory comes back in the menu's place, made only once the save menu's own 1.5 MB
// slot has been given back.
TEST_F(SettingSaveTest, TypeFiveEndsWithThePlayerDirectory) {
    ASSERT_TRUE(RegisterMenuController<DirectoryProbe>("MenuCtrl_MeikanSelect"));
    gSaveSlotsAtDirectory = -1;
    RunGuest([&] {
        ASSERT_NE(Open(5), nullptr);
        EXPECT_EQ(ctrl_->GetKind(), 4);
        ASSERT_TRUE(UntilState(19));
        UntilOpen(ctrl_->SlotListHandle());
        TaskMenu* menu = menu_;
        for (int n = 0; n < 300 && !Gone(); ++n) {
            Frame(n == 0 ? kCancel : 0);
        }
        ASSERT_EQ(gTaskManager->GetTask(1), menu);
        ASSERT_NE(menu->Current(), nullptr);
        EXPECT_STREQ(menu->GetMenuSlot(menu->Current()->slot)->name, "MEIKAN_SELECT");
        EXPECT_NE(dynamic_cast<DirectoryProbe*>(menu->Current()->controller), nullptr);
        EXPECT_EQ(menu->Top(), 0);  // in the save menu's place
    });
    EXPECT_EQ(gSaveSlotsAtDirectory, 0);
    ClearMenuControllers();
}

// A write that fails restarts the task: the list is read again and type 1 is back at the
// save/load choice with the slot list reopened; nothing was saved.
TEST_F(SettingSaveTest, AFailedWriteRestartsAtTheChoice) {
    RunGuest([&] {
        ASSERT_NE(Open(1), nullptr);
        ASSERT_TRUE(UntilState(16));
        ASSERT_TRUE(UntilState(19, kEnter));  // save
        ASSERT_TRUE(UntilState(31, kEnter));  // slot 0
        host::failSaveWriteAt(1);
        ASSERT_TRUE(UntilState(7, kEnter));  // yes; the write fails: the restart
        EXPECT_GT(QuickDialogs().opened, 0);
        ASSERT_TRUE(UntilState(16));
        EXPECT_EQ(ctrl_->IsSaved(), 0);
        EXPECT_FALSE(Slots()->RowInUse(0));
    });
}

}  // namespace
