#include "standard/menu/system/MenuCtrl_OptMenu.h"

#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/system/MenuFileRegistry.h"
#include "standard/menu/system/OptionPages.h"
#include "standard/sys/FileBase.h"

namespace {

template <class T>
int32_t AddScreen(TaskBase* owner, CHeap* heap) {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (hooks.addNode == nullptr) {
        return -1;
    }
    return hooks.addNode(owner, heap, [](TaskBase* task, int32_t id, CHeap* h) -> TaskNode* {
        return new T(task, id, h);
    });
}

}  // namespace

void MenuCtrl_OptMenu::SetLayer(int32_t p) {
    layer_ = p;
    SetScreensLayer(p);
    SetScreenLayer(messageWindowHandle_, 200);
}

void MenuCtrl_OptMenu::CreateScreens() {
    AllocScreenHandles(5);
    top_ = AddScreen<OptionTopMenu>(Owner(), Heap());
    AddScreenHandle(top_);
    settings_ = AddScreen<OptionSettingsScreen>(Owner(), Heap());
    AddScreenHandle(settings_);
    volume_ = AddScreen<OptionVolumeScreen>(Owner(), Heap());
    AddScreenHandle(volume_);
    CreateMessageWindow(Heap());
    helpFile_ = MenuAcquireFile(Owner(), kMessageFile, Heap());
    if (helpFile_ != nullptr) {
        AddResourceWait(helpFile_);
    }
    state_ = 0;
}

void MenuCtrl_OptMenu::Open() {
    OpenScreens();
    switch (state_) {
        case 4:
            state_ = 2;
            break;
        case 7:
            state_ = 5;
            break;
        case 10:
            state_ = 8;
            break;
        case 13:
            state_ = 11;
            break;
        case 14:
        case 15:
            state_ = 1;
            break;
        default:
            break;
    }
}

void MenuCtrl_OptMenu::ReleaseScreens() {
    ReleaseScreenHandles();
    if (helpFile_ != nullptr) {
        RemoveResourceWait(helpFile_);
    }
    MenuReleaseFile(Owner(), helpFile_);
}

void MenuCtrl_OptMenu::Start() {
    for (int32_t h : {top_, settings_, volume_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    Help(1000);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_OptMenu::Help(int32_t n) {
    if (n == help_) {
        return;
    }
    help_ = n;
    if (helpFile_ != nullptr && helpFile_->GetData() != nullptr) {
        table_ = MessageTable(helpFile_->GetData(), static_cast<uint32_t>(helpFile_->GetSize()));
        message_.table = &table_;
        message_.messageId = 0;
        SetMessage(&message_, n, n);
    }
}

void MenuCtrl_OptMenu::ShowPage(int32_t handle) {
    ClearScreenFlags(handle, 0x1F);
    OpenScreen(handle);
}

int32_t MenuCtrl_OptMenu::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 1:
            for (int32_t h : {top_, settings_, volume_}) {
                SetScreenFlags(h, MenuScreen::kFlagHidden);
            }
            state_ = 2;
            break;
        case 2:
            ShowPage(top_);
            state_ = 3;
            break;
        case 3: {
            Help(GetScreenCursor(top_) == 1 ? 1002 : 1000);
            const int32_t d = GetScreenDecision(top_);
            if (d == 10000) {
                state_ = 11;
            } else if (d == 0 || d == 1) {
                topDecision_ = d;
                state_ = 4;
            }
            break;
        }
        case 4:
            if (IsScreenStatus(top_, 4)) {
                SetScreenFlags(top_, MenuScreen::kFlagInputOff);
                state_ = topDecision_ == 0 ? 5 : 8;
            }
            break;
        case 5:
            ShowPage(settings_);
            state_ = 6;
            break;
        case 6: {
            const int32_t c = GetScreenCursor(settings_);
            Help(c < 0 ? 1000 : (c < 5 ? 2000 + c : 700));
            if (GetScreenDecision(settings_) >= 0) {
                CloseScreen(settings_);
                state_ = 7;
            }
            break;
        }
        case 7:
            if (IsScreenStatus(settings_, 6)) {
                SetScreenFlags(settings_, MenuScreen::kFlagHidden);
                state_ = 2;
            }
            break;
        case 8:
            ShowPage(volume_);
            state_ = 9;
            break;
        case 9: {
            const int32_t c = GetScreenCursor(volume_);
            Help(c < 2 ? 4000 + c : 700);
            if (GetScreenDecision(volume_) >= 0) {
                CloseScreen(volume_);
                state_ = 10;
            }
            break;
        }
        case 10:
            if (IsScreenStatus(volume_, 6)) {
                SetScreenFlags(volume_, MenuScreen::kFlagHidden);
                state_ = 2;
            }
            break;
        case 11:
            state_ = 12;
            break;
        case 12:
            CloseScreens();
            state_ = 13;
            break;
        case 13:
            if (AreScreensStatus(6)) {
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    menu->PopScreen();
                }
                state_ = 14;
            }
            break;
        case 14:
        case 15:
            return 3;
        default:
            break;
    }
    return 2;
}
