// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/tests/QuickDialogTestSupport.h"
#include "standard/menu/system/MenuCtrl_NetInputName.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/utility/Osk.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/app/TaskSystemDialog.h"
#include "standard/app/VolatileHeap.h"
#include "standard/menu/system/MenuCtrl_TextInput.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/menu/system/tests/TextInputTestSupport.h"
#include "standard/sys/SaveFiles.h"
#include "tools/stdfixtures/MenuTaskFixtures.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

std::u16string Name(const uint16_t* p) {
    std::u16string s;
    for (int i = 0; i < 16 && p[i] != 0; ++i) {
        s.push_back(static_cast<char16_t>(p[i]));
    }
    return s;
}

class NetInputNameTest : public MenuTaskTestOf<MenuCtrl_NetInputName> {
  protected:
    void SetUp() override {
        MenuTaskTestOf::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        stick_ = std::filesystem::path(TEST_TMP_ROOT) / (std::string("NameStick.") + info->name());
        std::filesystem::remove_all(stick_);
        std::filesystem::create_directories(stick_);
        host::mapDevice("ms0:", stick_.string());
        QuickDialogs().opened = 0;
        TaskManager::SetMsgDialogApi(QuickDialog());
        TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
        TaskManager::BindRow(25, &CreateRowTask<TaskSystemDialog>);
        FileSetStickWatch(1);
        frameMicros_ = 33333;
        scenes_ = new TestScenes;
        std::memset(SaveSystemRecord(), 0, sizeof(SystemSaveRecord));
    }
    void TearDown() override {
        delete scenes_;
        scenes_ = nullptr;
        MenuTaskTestOf::TearDown();
        TaskManager::BindRow(9, nullptr);
        TaskManager::BindRow(25, nullptr);
        TaskManager::SetMsgDialogApi(MsgDialogApi{});
        MemFree(dialogPack_);
        dialogPack_ = nullptr;
        ReturnVolatileMemory();
    }
    void Open(uint32_t iconBytes = 1024, uint32_t pictureBytes = 4096) {
        GetVolatileHeap().Lock();
        CHeap* heap = OpenSlot("NET_INPUTNAME", 2097152);
        Enter<QlvPack>(heap, stdfix::kSavePack, stdfix::savePack());
        Enter<QlvPack>(heap, 260, stdfix::trialMenuPack(260));
        Enter<FileBase>(heap, 353, stdfix::labelMessageTable(353, 0, {1, 2, 3}));
        Enter<FileBase>(heap, 348, stdfix::labelMessageTable(348, 0, {10}));
        Enter<FileBase>(heap, 88, stdfix::saveIconFile(iconBytes));
        Enter<FileBase>(heap, 92, stdfix::saveIconFile(pictureBytes));
        Enter<FileBase>(heap, 354, stdfix::messageTable({{0, u"bad", {}, {}}}));
        Enter<FileBase>(heap, 440, stdfix::labelMessageTable(440, 0, {3}));
        ctrl_ = MenuCtrl::Create<MenuCtrl_NetInputName>(menu_, heap);
        ASSERT_NE(ctrl_, nullptr);
        ctrl_->musicId = -1;  // no music to wait for
        ASSERT_TRUE(menu_->PushScreen(ctrl_, 39, 0, slot_));
        menu_->CommitTransition();
        // The system dialog's panels.
        Frame();
        auto* dialog = static_cast<TaskSystemDialog*>(gTaskManager->GetTask(25));
        ASSERT_NE(dialog, nullptr);
        const stdfix::Bytes bytes = stdfix::systemDialogPack();
        {
            HeapScope scope(MemRootHeap(kHeapResident));
            dialogPack_ = MemAllocAligned(bytes.size(), 16);
        }
        std::memcpy(dialogPack_, bytes.data(), bytes.size());
        dialog->PackFile()->SetData(dialogPack_, static_cast<int32_t>(bytes.size()));
    }
    // Every case but the first starts on a machine of its own.
    void Fresh(bool first) {
        if (!first) {
            TearDown();
            SetUp();
        }
    }
    // The menu has left: its task gone or its stack empty.
    bool Done() const { return gTaskManager->GetTask(1) != menu_ || menu_->Top() < 0; }
    // The name entry on top (not the text input above it).
    bool OnTop() const {
        return !Done() && menu_->Current() != nullptr && menu_->Current()->controller == ctrl_;
    }
    void Step(uint32_t pressed = 0) {
        Frame(pressed);
        GetVolatileHeap().Step();
    }
    // Frames until the condition holds; the dialog's question answered with enter.
    bool Until(const std::function<bool()>& done, uint32_t press = 0, int frames = 900) {
        for (int n = 0; n < frames; ++n) {
            if (done()) {
                return true;
            }
            if (auto* d = static_cast<TaskSystemDialog*>(gTaskManager->GetTask(25));
                d != nullptr && d->CurrentKind() == 3 && d->State() == 2 && n % 2 == 0) {
                SetScriptedPad(d->DialogPadState(), kEnterBit, 0);
            }
            Step(n % 2 == 0 ? press : 0);
        }
        return done();
    }
    // The keyboard (pushed above) typed into and confirmed.
    void Type(const std::string& text) {
        MenuCtrl_TextInput* input = nullptr;
        ASSERT_TRUE(Until([&] {
            input = menu_->Current() != nullptr
                        ? dynamic_cast<MenuCtrl_TextInput*>(menu_->Current()->controller)
                        : nullptr;
            return input != nullptr;
        }));
        ASSERT_TRUE(Until([&] { return input->GetState() == 2; }));
        const unsigned v = sceDisplayGetVcount();
        host::PadScript pad;
        std::string error;
        ASSERT_TRUE(pad.parse(
            std::to_string(v + 2) + " TEXT \"" + text + "\"\n" + std::to_string(v + 8) + " START\n",
            error))
            << error;
        host::setPadScript(pad);
        host::setKeyboardScript(pad);
        ASSERT_TRUE(Until([&] { return OnTop(); }));
    }
    // A prompt answered: yes moves the cursor off its default no first.
    void Answer(bool yes) {
        ASSERT_TRUE(Until([&] {
            return ctrl_->GetScreen(ctrl_->PromptHandle()) != nullptr &&
                   ctrl_->GetScreen(ctrl_->PromptHandle())->GetStatus() == 3;
        }));
        if (yes) {
            ctrl_->SetScreenCursor(ctrl_->PromptHandle(), 0);
        }
        Step(kEnterBit);
        Step();
    }
    // The system data saved straight through the save-load task.
    void SaveName(const std::u16string& name) {
        SystemSaveRecord* r = SaveSystemRecord();
        std::memset(r, 0, sizeof *r);
        r->flag = 1;
        for (size_t i = 0; i < name.size(); ++i) {
            r->text[i] = name[i];
        }
        auto* task = static_cast<TaskSaveLoad*>(gTaskManager->CreateTask(9, 0, nullptr));
        ASSERT_NE(task, nullptr);
        TaskFrame();
        task->Start(true, TaskSaveLoad::kSave, TaskSaveLoad::kTypeSystem, r, false);
        for (int n = 0; n < 600 && !task->IsFinished(); ++n) {
            TaskFrame();
        }
        ASSERT_FALSE(task->HasFailed());
        gTaskManager->DeleteTask(9, 0);
        TaskFrame();
        std::memset(r, 0, sizeof *r);  // the program starts without it in memory
    }
    static void TaskFrame() {
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
        TestScenes::Draw();
        gTaskManager->EndFrame();
        sceKernelDelayThread(33333);
    }
    // Every file of the stick with its bytes.
    std::vector<std::pair<std::string, std::string>> StickFiles() const {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(stick_)) {
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                files.emplace_back(e.path().string(),
                                   std::string(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()));
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    void RunGuest(const std::function<void()>& body) {
        host::startGuestThread("netname", [body] {
            body();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    std::vector<int32_t> Requests() const {
        return std::vector<int32_t>(ctrl_->Requests(), ctrl_->Requests() + ctrl_->RequestCount());
    }

    std::filesystem::path stick_;
    TestScenes* scenes_ = nullptr;
    void* dialogPack_ = nullptr;
};

// First use: no system data, so the load ends in request 3; going on opens the keyboard at
// once, and the typed name saved on yes reaches the stick.
TEST_F(NetInputNameTest, FirstUseGoesOnToTheKeyboardAndSaves) {
    RunGuest([&] {
        Open();
        ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 10; }));
        EXPECT_EQ(Requests(), (std::vector<int32_t>{1, 3}));
        Type("Ken");
        Answer(true);  // message 2: save
        ASSERT_TRUE(Until([&] { return ctrl_->GetSaveStep() == 14; }));
        ASSERT_TRUE(Until([&] { return Done(); }, kEnterBit));
        EXPECT_EQ(SaveSystemRecord()->flag, 1);
        EXPECT_EQ(Name(SaveSystemRecord()->text), u"Ken");
    });
    // The system data was written (the stored-name test reads such a file back).
    bool written = false;
    for (const auto& f : StickFiles()) {
        written = written || (f.first.ends_with("/SYSTEM.DAT") && !f.second.empty());
    }
    EXPECT_TRUE(written);
}

// A stored name kept (no to message 1): no keyboard, no save; the load notice stays for 15
// updates of two frames.
TEST_F(NetInputNameTest, AStoredNameKeptOpensNoKeyboard) {
    RunGuest([&] {
        SaveName(u"Old");
        const auto before = StickFiles();
        Open();
        int updates = 0;
        int32_t last = 0;
        ASSERT_TRUE(Until([&] {
            if (ctrl_->NoticeFrames() != last) {
                last = ctrl_->NoticeFrames();
                ++updates;
            }
            return ctrl_->GetState() == 2;
        }));
        EXPECT_EQ(Requests(), (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(ctrl_->NoticeFrames(), 30);
        EXPECT_EQ(updates, 15);
        EXPECT_EQ(Name(SaveSystemRecord()->text), u"Old");
        Answer(false);
        bool keyboard = false;
        ASSERT_TRUE(Until([&] {
            keyboard = keyboard ||
                       (!Done() && menu_->Current() != nullptr &&
                        dynamic_cast<MenuCtrl_TextInput*>(menu_->Current()->controller) != nullptr);
            return Done();
        }));
        EXPECT_FALSE(keyboard);
        EXPECT_EQ(StickFiles(), before);
    });
}

// A new name typed and the save refused: the name is the new one in memory (announced), the
// stick keeps the old one.
TEST_F(NetInputNameTest, ANewNameNotSavedLeavesTheStickAlone) {
    RunGuest([&] {
        SaveName(u"Old");
        const auto before = StickFiles();
        Open();
        Answer(true);  // message 1: change the name
        ASSERT_TRUE(Until([&] { return ctrl_->GetState() == 10; }));
        Type("New");
        Answer(false);  // message 2: do not save
        ASSERT_TRUE(Until([&] { return Done(); }));
        EXPECT_EQ(SaveSystemRecord()->flag, 1);
        EXPECT_EQ(Name(SaveSystemRecord()->text), u"New");
        EXPECT_EQ(StickFiles(), before);
    });
}

// Icon and picture files larger than their buffers (32,768 and 262,144 bytes) are cut to them.
TEST_F(NetInputNameTest, ImageFilesAreCopiedAtMostTheirBuffers) {
    const struct {
        uint32_t icon, picture;
        int32_t iconKept, pictureKept;
    } cases[] = {
        {1024, 4096, 1024, 4096}, {40000, 300000, 32768, 262144}, {32768, 262144, 32768, 262144}};
    for (const auto& c : cases) {
        Fresh(&c == &cases[0]);
        RunGuest([&] {
            Open(c.icon, c.picture);
            ASSERT_TRUE(Until([&] { return ctrl_->GetState() >= 1; }));
            EXPECT_EQ(ctrl_->IconSize(), c.iconKept) << c.icon;
            EXPECT_EQ(ctrl_->PictureSize(), c.pictureKept) << c.picture;
        });
    }
}

}  // namespace
