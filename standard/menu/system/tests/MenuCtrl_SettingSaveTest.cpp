// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/menu/system/MenuCtrl_SettingSave.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/menu/system/MenuCtrl_SaveLoad.h"
#include "standard/menu/system/SaveMenuPrompt.h"
#include "standard/menu/system/SaveSlotListScreen.h"
#include "standard/menu/system/tests/SystemScreenTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/SaveDataDialogScreen.h"
#include "standard/ui/MenuGridScreen.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"

namespace {

int gDialogs = 0;
int gDialogStatus = 0;
uint8_t* gDialogBlock = nullptr;

// The system message dialog, answered with its first button at its first update.
MsgDialogApi QuickDialog() {
    MsgDialogApi api;
    api.initStart = [](void* block) {
        ++gDialogs;
        gDialogBlock = static_cast<uint8_t*>(block);
        gDialogStatus = TaskManager::kStatusVisible;
        return 0;
    };
    api.update = [](int) {
        const int32_t first = 1;
        std::memcpy(gDialogBlock + 576, &first, 4);
        gDialogStatus = TaskManager::kStatusNone;
        return 0;
    };
    api.abort = []() { return 0; };
    api.shutdownStart = []() { return 0; };
    api.getStatus = []() { return gDialogStatus; };
    return api;
}

// A file of an id entered in a task's registry for a heap, loaded from the bytes.
template <class Kind>
FileBase* EnterFile(TaskBase* task, CHeap* heap, int32_t id, const stdfix::Bytes& bytes) {
    void* data = MemAllocAligned(bytes.size(), 16);
    std::memcpy(data, bytes.data(), bytes.size());
    auto* file = new Kind;
    char path[kFileIdPathSize];
    FilePathById(path, id);
    file->InitByPath(path, heap, 0);
    gFileManager->AddFile(nullptr, file);
    file->SetData(data, static_cast<int32_t>(bytes.size()));
    auto* r = new ResourceRecord;
    r->id = id;
    r->heap = heap;
    r->count = 1;
    r->file = file;
    task->resources.Append(&r->link, r);
    return file;
}

class SettingSaveTest : public SystemScreenTest {
  protected:
    void SetUp() override {
        SystemScreenTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        stick_ = std::filesystem::path(TEST_TMP_ROOT) / (std::string("Stick.") + info->name());
        std::filesystem::remove_all(stick_);
        std::filesystem::create_directories(stick_);
        host::mapDevice("ms0:", stick_.string());
        gDialogs = 0;
        TaskManager::SetMsgDialogApi(QuickDialog());
        TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
        BindMenuTaskRows();
        FileSetStickWatch(1);
        HeapScope scope(MemRootHeap(kHeapInstance));
        gTaskManager = new TaskManager;
        gInputManager = new InputManager;
        sim_state_clear();
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            for (int r = 0; r < TaskManager::kRows; ++r) {
                gTaskManager->DeleteTask(r, 0);
            }
            delete gTaskManager;
            gTaskManager = nullptr;
            delete gInputManager;
            gInputManager = nullptr;
        }
        TaskManager::BindRow(9, nullptr);
        TaskManager::SetMsgDialogApi(MsgDialogApi{});
        SystemScreenTest::TearDown();
    }

    // The menu task with the save menu of the request type pushed on it; null on failure.
    MenuCtrl_SettingSave* Open(int32_t type, uint32_t iconBytes = 1024) {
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
        {
            HeapScope scope(heap_);
            EnterFile<QlvPack>(menu_, heap, stdfix::kAccessPack, stdfix::accessPack());
            EnterFile<QlvPack>(menu_, heap, stdfix::kSavePack, stdfix::savePack());
            EnterFile<QlvPack>(menu_, heap, 260, stdfix::yesNoPack());
            EnterFile<FileBase>(menu_, heap, 341, stdfix::menuMessageFile());
            EnterFile<FileBase>(menu_, heap, 88, stdfix::saveIconFile(iconBytes));
            EnterFile<FileBase>(menu_, heap, 92, stdfix::saveIconFile(4096));
        }
        MenuCtrl_SettingSave* ctrl = nullptr;
        {
            HeapScope scope(heap);
            ctrl = new MenuCtrl_SettingSave(menu_, heap);
            ctrl->Bind(nullptr, nullptr, 0);
            ctrl->Init();
            MenuCtrl_SettingSave::Request request{{0, type, 0, 0, 0}};
            ctrl->Setup(&request, sizeof request);
        }
        ctrl->musicId = -1;  // no music to wait for
        menu_->PushScreen(ctrl, 40, 0, slot);
        menu_->CommitTransition();
        ctrl_ = ctrl;
        return ctrl;
    }
    // One frame with the buttons pressed (bits of the pad numbers).
    void Frame(uint32_t pressed = 0) {
        if (ctrl_ != nullptr && ctrl_->GetPadState() != nullptr) {
            PadState* pad = ctrl_->GetPadState();
            // Enter and cancel are the buttons of the system's assignment.
            uint32_t bits = pressed;
            if ((pressed & (1u << kPadEnter)) != 0) {
                bits |= 1u << pad->enter;
            }
            if ((pressed & (1u << kPadCancel)) != 0) {
                bits |= 1u << pad->cancel;
            }
            pad->pressed = pad->held = pad->repeat = bits;
            pad->consumed = 0;
        }
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
        gTaskManager->EndFrame();
        sceKernelDelayThread(33333);
    }
    // Frames until the menu reaches the state (true) or 900 frames pass.
    bool UntilState(int32_t state, uint32_t pressEvery = 0) {
        for (int n = 0; n < 900; ++n) {
            if (menu_->Top() < 0 || ctrl_->GetState() == state) {
                return menu_->Top() >= 0 || state < 0;
            }
            const int32_t before = ctrl_->GetState();
            Frame((pressEvery != 0 && n % 2 == 0) ? pressEvery : 0);
            if (getenv("TRACE") != nullptr && menu_->Top() >= 0 && ctrl_->GetState() != before) {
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
    SaveSlotListScreen* Slots() const {
        return static_cast<SaveSlotListScreen*>(ctrl_->GetScreen(ctrl_->SlotListHandle()));
    }

    std::filesystem::path stick_;
    TaskMenu* menu_ = nullptr;
    MenuCtrl_SettingSave* ctrl_ = nullptr;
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

}  // namespace
