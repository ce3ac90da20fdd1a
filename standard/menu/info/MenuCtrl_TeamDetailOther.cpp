#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"

#include <cstring>

#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

namespace {

bool IsClub(int32_t club) {
    return club > 0 && club < 238;
}

}  // namespace

MenuCtrl_TeamDetailOther::~MenuCtrl_TeamDetailOther() {
    ReleaseScreens();
}

void MenuCtrl_TeamDetailOther::Setup(const void* block, uint32_t size) {
    TeamDetailOtherParams p;
    if (block != nullptr) {
        std::memcpy(&p, block, size < sizeof p ? size : sizeof p);
    }
    SetParams(p);
}

void MenuCtrl_TeamDetailOther::SetParams(const TeamDetailOtherParams& params) {
    params_ = params;
    if (!IsClub(params_.club)) {
        params_.club = 0;
    }
    CreateScreens();
}

void MenuCtrl_TeamDetailOther::SetClub(int32_t club) {
    params_.club = IsClub(club) ? club : 0;
    if (state_ != kLoading) {
        Show();
    }
}

void MenuCtrl_TeamDetailOther::CreateScreens() {
    AllocScreenHandles(4);
    CreateMessageWindow(Heap());
    if (params_.guideFile > 0 && guideFile_ == nullptr) {
        guideFile_ = ScreenAcquireFile(Owner(), params_.guideFile, Heap());
        if (guideFile_ != nullptr) {
            AddResourceWait(guideFile_);
        }
    }
    state_ = kLoading;
}

void MenuCtrl_TeamDetailOther::ReleaseScreens() {
    ReleaseScreenHandles();
    if (guideFile_ != nullptr) {
        RemoveResourceWait(guideFile_);
        ScreenReleaseResource(Owner(), guideFile_);
        guideFile_ = nullptr;
    }
    guides_ = MessageTable();
}

void MenuCtrl_TeamDetailOther::SetLayer(int32_t layer) {
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, 200);
}

void MenuCtrl_TeamDetailOther::Start() {
    if (FileBase::IsLoaded(guideFile_)) {
        guides_ = MessageTable(guideFile_->GetData(), static_cast<uint32_t>(guideFile_->GetSize()));
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    OpenMessageWindow(0);
    Show();
    state_ = kShowing;
}

void MenuCtrl_TeamDetailOther::Open() {
    if (state_ == kFinished) {
        state_ = kShowing;
    }
    OpenScreens();
}

void MenuCtrl_TeamDetailOther::Show() {
    const char16_t* name = params_.club != 0 ? ClubNameTable2(params_.club) : u"";
    size_t n = 0;
    for (; name != nullptr && name[n] != 0 && n + 1 < sizeof text_ / sizeof text_[0]; ++n) {
        text_[n] = name[n];
    }
    text_[n] = 0;
    if (guideFile_ != nullptr) {
        guide_ = {&guides_, params_.guideMessage};
        SetGuide(params_.guideMessage, &guide_, 0);
    }
    SetMessageText(text_);
}

int32_t MenuCtrl_TeamDetailOther::Update() {
    switch (state_) {
        case kLoading:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kShowing: {
            const PadState* pad = GetPadState();
            if (pad == nullptr || !(pad->IsEnterPressed() || pad->IsCancelPressed())) {
                return 2;
            }
            if (ChildFlag() != 0) {
                state_ = kFinished;
                return 2;
            }
            PopAndCloseScreens();
            state_ = kClosing;
            return 2;
        }
        case kClosing:
            return AreScreensStatus(6) ? 3 : 2;
        case kFinished:
            return 3;
        default:
            return 2;
    }
}
