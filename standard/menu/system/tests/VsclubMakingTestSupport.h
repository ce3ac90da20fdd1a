#pragma once
// Shared set-up of the versus club making tests: a temporary memory stick with the save-load
// task on row 9, a versus edit mission (kind 20) as the running mission holding the club
// being made, the emblem and face managers, the step controllers registered with the factory,
// and the talk screens between the steps recorded by a stand-in that stays on the stack.
// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/tests/QuickDialogTestSupport.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionVersusEdit.h"
#include "standard/app/SaveDataDialogScreen.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/system/VsclubMakingFlow.h"
#include "standard/menu/system/tests/FaceFileTestSupport.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/MenuCtrl.h"
#include "tools/stdfixtures/InstallSetFixtures.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"
#include "tools/stdfixtures/VersusClubFixtures.h"

namespace vsclubtest {

// The versus edit mission without its scenes and menus: only its work area and pool.
class BareVersusMission : public MissionVersusEdit {
  public:
    void Init() override {}
    void Term() override {}
    void Update() override {}
    int32_t OpenFirstMenu() override { return 75; }
};

// What the talk screens the steps opened were, in order.
inline std::vector<std::string>& TalksOpened() {
    static std::vector<std::string> talks;
    return talks;
}

// A talk screen that only records its variant and stays.
template <int N>
class RecordedTalk : public MenuCtrl {
  public:
    RecordedTalk(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    void Setup(const void*, uint32_t) { TalksOpened().push_back(VsclubTalkClass(VsclubTalk(N))); }
    int32_t Update() override { return 2; }
};

inline void RegisterRecordedTalks() {
    RegisterMenuController<RecordedTalk<0>>(VsclubTalkClass(VsclubTalk(0)));
    RegisterMenuController<RecordedTalk<1>>(VsclubTalkClass(VsclubTalk(1)));
    RegisterMenuController<RecordedTalk<2>>(VsclubTalkClass(VsclubTalk(2)));
    RegisterMenuController<RecordedTalk<3>>(VsclubTalkClass(VsclubTalk(3)));
    RegisterMenuController<RecordedTalk<4>>(VsclubTalkClass(VsclubTalk(4)));
}

// A versus-player record of the player id (its age set, nothing else).
inline EditPlayerPackage Player(int32_t id, uint8_t shirt = 0) {
    EditPlayerPackage p;
    std::memset(&p, 0, sizeof p);
    p.member.player_id = id;
    p.member.age = 24;
    p.member.shirt_number = shirt;
    p.member.flags = 0x5A5A;
    p.record.player_id = id;
    p.record.extension_offset = 60;
    p.record.age = 24;
    return p;
}

template <class Ctrl>
class VsclubTest : public MenuTaskTestOf<Ctrl> {
  protected:
    using Base = MenuTaskTestOf<Ctrl>;
    void SetUp() override {
        Base::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        stick_ = std::filesystem::path(TEST_TMP_ROOT) /
                 (std::string("Vsclub.") + info->test_suite_name() + "." + info->name());
        std::filesystem::remove_all(stick_);
        std::filesystem::create_directories(stick_);
        host::mapDevice("ms0:", stick_.string());
        QuickDialogs().opened = 0;
        TaskManager::SetMsgDialogApi(QuickDialog());
        TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
        FileSetStickWatch(1);
        this->frameMicros_ = 33333;
        scenes_ = new TestScenes;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gEditEmblemManager = new EditEmblemManager;
            gEditEmblemManager->Init();
            gEditFaceManager = new EditFaceManager;
            gEditFaceManager->Init();
            gMissionManager = new MissionManager;
        }
        MissionManager::BindKind(20, &CreateMission<BareVersusMission>);
        gMissionManager->Request(20);
        gMissionManager->Update();
        mission_ = dynamic_cast<MissionVersusEdit*>(gMissionManager->GetCurrent());
        TalksOpened().clear();
        RegisterVsclubMakingControllers();
        RegisterRecordedTalks();
    }
    void TearDown() override {
        delete scenes_;
        scenes_ = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gMissionManager->EndCurrent();
            delete gMissionManager;
            gMissionManager = nullptr;
        }
        MissionManager::BindKind(20, nullptr);
        Base::TearDown();
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gEditEmblemManager->Term();
            delete gEditEmblemManager;
            gEditEmblemManager = nullptr;
            delete gEditFaceManager;
            gEditFaceManager = nullptr;
        }
        ClearMenuControllers();
        TaskManager::BindRow(9, nullptr);
        TaskManager::SetMsgDialogApi(MsgDialogApi{});
    }
    // Gone also before any menu task was made.
    bool Gone() override {
        return this->menu_ == nullptr || gTaskManager->GetTask(1) != this->menu_ ||
               this->menu_->Current() == nullptr ||
               this->menu_->Current()->controller != this->ctrl_;
    }
    static void RunGuest(const std::function<void()>& body) {
        host::startGuestThread("vsclub", [body] {
            body();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    // Frames until the step is in the state with the screen taking input (status 3; any
    // state for -1, any screen for handle -1); false after 300 frames or when it left.
    bool UntilOpen(int32_t state, int32_t handle) {
        for (int n = 0; n < 300 && !Gone(); ++n) {
            MenuScreen* screen = handle >= 0 ? this->ctrl_->GetScreen(handle) : nullptr;
            if ((state < 0 || this->ctrl_->GetState() == state) &&
                (handle < 0 || screen == nullptr || screen->GetStatus() == 3)) {
                return true;
            }
            this->Frame();
        }
        return false;
    }
    // Versus-player records written into the stick's versus-player file through the save-load
    // task, each into its place of the 50.
    void SavePlayers(const std::vector<std::pair<int32_t, EditPlayerPackage>>& records) {
        for (const auto& [place, record] : records) {
            EditPlayerPackage copy = record;
            auto* task = static_cast<TaskSaveLoad*>(gTaskManager->CreateTask(9, 0, nullptr));
            ASSERT_NE(task, nullptr);
            this->Frame();
            task->Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeVersusPlayers, &copy, true);
            for (int n = 0; n < 600 && !task->IsWaitingForChoice(); ++n) {
                this->Frame();
            }
            task->ChooseSlot(place);
            for (int n = 0; n < 600 && !task->IsFinished(); ++n) {
                this->Frame();
            }
            ASSERT_FALSE(task->HasFailed());
            gTaskManager->DeleteTask(9, 0);
            this->Frame();
        }
    }
    // The menu task with the files of the steps entered for the slot's heap.
    CHeap* OpenStepSlot(const char* screenId, uint32_t bytes) {
        CHeap* heap = this->OpenSlot(screenId, bytes);
        this->template Enter<QlvPack>(heap, stdfix::kAccessPack, stdfix::accessPack());
        this->template Enter<QlvPack>(heap, stdfix::kSavePack, stdfix::savePack());
        this->template Enter<FileBase>(heap, stdfix::kVsclubMessageFile,
                                       stdfix::vsclubMessageFile());
        return heap;
    }
    // The controller made by the factory for the class on the slot and pushed.
    Ctrl* MakeStep(const char* className, CHeap* heap) {
        auto* ctrl = dynamic_cast<Ctrl*>(CreateMenuCtrl(className, this->menu_, nullptr, 4, heap));
        if (ctrl != nullptr) {
            ctrl->musicId = -1;
            this->Push(ctrl);
        }
        return ctrl;
    }

    std::filesystem::path stick_;
    TestScenes* scenes_ = nullptr;
    MissionVersusEdit* mission_ = nullptr;
};

}  // namespace vsclubtest
