/*
 * Runs a tab bar and four card pages as one unit: the tab's cursor picks the page that is drawn,
 * and a decision on the tab closes them all. Setup builds the screens, Start gives the pad to the
 * tab and fills the pages, and Update polls until it returns 3. The rookie is held by pointer and
 * handed to all four pages together, so turning a page needs no new data.
 */
#include "standard/menu/player/MenuCtrl_RookieDetail.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/player/CardTabScreen.h"
#include "standard/menu/player/PlayerCardCtrl.h"
#include "standard/menu/player/RookiePages.h"
#include "standard/ui/MenuScreen.h"

void MenuCtrl_RookieDetail::Setup(const void* block, uint32_t size) {
    int32_t slot = 0;
    if (block != nullptr && size >= sizeof slot) {
        std::memcpy(&slot, block, sizeof slot);
    }
    // Any word but 1 falls back to slot 0. It has to be settled before CreateScreens, which passes
    // it on to the pages.
    photoSlot_ = slot == 1 ? 1 : 0;
    CreateScreens();
}

void MenuCtrl_RookieDetail::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // Comes after the common call so that the tab bar ends up one above its pages: layer 10 gives
    // pages on 10 and the tab on 11.
    SetScreenLayer(handles_[kTab], layer + 1);
}

RookieCommentScreen* MenuCtrl_RookieDetail::CommentPage() const {
    return static_cast<RookieCommentScreen*>(GetScreen(handles_[kFirstPage + 0]));
}

RookieRecordScreen* MenuCtrl_RookieDetail::RecordPage() const {
    return static_cast<RookieRecordScreen*>(GetScreen(handles_[kFirstPage + 1]));
}

RookieStyleScreen* MenuCtrl_RookieDetail::StylePage() const {
    return static_cast<RookieStyleScreen*>(GetScreen(handles_[kFirstPage + 2]));
}

RookieTraitScreen* MenuCtrl_RookieDetail::TraitPage() const {
    return static_cast<RookieTraitScreen*>(GetScreen(handles_[kFirstPage + 3]));
}

void MenuCtrl_RookieDetail::CreateScreens() {
    TaskBase* task = Owner();
    // A tab handle of 0 or more means the screens exist, so a repeated call adds nothing.
    // ReleaseScreens puts the handles back to -1, which lets a later call build them again.
    if (task == nullptr || handles_[kTab] >= 0) {
        return;
    }
    AllocScreenHandles(kHandles);
    handles_[kTab] = task->AddNode<CardTabScreen>(Heap());
    handles_[kFirstPage + 0] = task->AddNode<RookieCommentScreen>(Heap());
    handles_[kFirstPage + 1] = task->AddNode<RookieRecordScreen>(Heap());
    handles_[kFirstPage + 2] = task->AddNode<RookieStyleScreen>(Heap());
    handles_[kFirstPage + 3] = task->AddNode<RookieTraitScreen>(Heap());
    for (int32_t h : handles_) {
        AddScreenHandle(h);
        // The tab bar must be left out, because the cast below holds for the four pages only.
        if (h != handles_[kTab]) {
            if (auto* page = static_cast<CardPageScreen*>(GetScreen(h))) {
                page->SetPhotoSlot(photoSlot_);
            }
        }
    }
    started_ = false;
    state_ = 0;
}

void MenuCtrl_RookieDetail::ReleaseScreens() {
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
    started_ = false;
}

void MenuCtrl_RookieDetail::ShowRookie() {
    const RookieRecord& r = *record_;
    if (auto* p = CommentPage()) {
        p->SetPhotoSlot(photoSlot_);
        p->SetRookie(r);
    }
    if (auto* p = RecordPage()) {
        p->SetPhotoSlot(photoSlot_);
        p->SetRookie(r);
    }
    if (auto* p = StylePage()) {
        p->SetPhotoSlot(photoSlot_);
        p->SetRookie(r);
    }
    if (auto* p = TraitPage()) {
        p->SetPhotoSlot(photoSlot_);
        p->SetRookie(r);
    }
}

// The record is not copied, so the caller must keep it alive and in place while the card can show
// it. Null points record_ at the emptied none_ member, which keeps record_ valid to dereference.
void MenuCtrl_RookieDetail::SetRookie(const RookieRecord* record, int32_t photoSlot) {
    if (record != nullptr) {
        record_ = record;
    } else {
        none_ = RookieRecord{};
        record_ = &none_;
    }
    photoSlot_ = photoSlot == 1 ? 1 : 0;
    // Before Start the record is only remembered; Start calls ShowRookie itself.
    if (started_) {
        ShowRookie();
    }
}

void MenuCtrl_RookieDetail::Start() {
    SetScreenInput(handles_[kTab], GetPadState());
    StartScreens();
    for (int32_t i = 0; i < kPages; ++i) {
        // Only the first page is drawn at the start; from then on state 1 of Update moves the
        // no-draw flag with the tab cursor.
        if (i != firstPage_) {
            SetScreenFlags(handles_[kFirstPage + i], MenuScreen::kFlagNoDraw);
        }
    }
    started_ = true;
    state_ = 1;
    ShowRookie();
}

void MenuCtrl_RookieDetail::Open() {
    for (int32_t h : handles_) {
        ClearScreenFlags(h, MenuScreen::kFlagHidden);
    }
    OpenScreens();
    ShowCardBackdrop(layer_, true);
    extra_ = -1;
    // A card that was closed before goes back to showing. Left at 5, the next Update would return
    // 3 at once.
    if (state_ >= 3 && state_ <= 5) {
        state_ = 1;
    }
}

int32_t MenuCtrl_RookieDetail::Update() {
    const int32_t tab = handles_[kTab];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1: {
            // The decision counts only at status 4; otherwise -1 keeps the card open and the pages
            // following the cursor.
            const int32_t decision = IsScreenStatus(tab, 4) ? GetScreenDecision(tab) : -1;
            if (decision < 0) {
                const int32_t cursor = GetScreenCursor(tab);
                for (int32_t i = 0; i < kPages; ++i) {
                    if (i == cursor) {
                        ClearScreenFlags(handles_[kFirstPage + i], MenuScreen::kFlagNoDraw);
                    } else {
                        SetScreenFlags(handles_[kFirstPage + i], MenuScreen::kFlagNoDraw);
                    }
                }
            } else {
                CloseScreens();
                state_ = 3;
            }
            break;
        }
        case 3:
            // The backdrop stays until all screens have reached status 6, so it does not vanish
            // from behind a card that is still closing.
            if (AreScreensStatus(6)) {
                state_ = 5;
                ShowCardBackdrop(layer_, false);
            }
            break;
        case 4:
        case 5:
            return 3;
        default:
            break;
    }
    return 2;
}
