/*
 * Carries a menu screen from loading through ready to started, and lets its flags decide whether
 * it updates, draws and takes input. SetFlags and ClearFlags both end in RefreshInput, which keeps
 * the pad reader in step with the flag word. Derived screens can frame their control's tick with
 * BeginKindUpdate and EndKindUpdate.
 */
#include "standard/ui/MenuScreen.h"

#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/Draw2DContext.h"

namespace {

struct WaitRecord {
    DECLARE_HEAP_ALLOCATED
    FileBase* file = nullptr;
    ListLink link;
};

}  // namespace

MenuScreen::MenuScreen(TaskBase* owner_, int32_t id, CHeap* heap_) : TaskNode(owner_, id, heap_) {}

MenuScreen::~MenuScreen() {
    waitList.Clear();
}

void MenuScreen::Destroy() {
    ReleaseResources();
    while (waitList.first != nullptr) {
        WaitRecord* r = waitList.first->Get<WaitRecord>();
        // The link lies inside the record, so it must leave the list before the record is freed.
        r->link.Unlink();
        delete r;
    }
}

void MenuScreen::Tick() {
    switch (state) {
        case kLoading:
            if (AreResourcesLoaded() != 0 && IsReady() != 0) {
                state = kReady;
            }
            break;
        case kStarted:
            if ((screenFlags & (kFlagHidden | kFlagPaused)) != 0) {
                UpdatePaused();
            } else {
                Update();
            }
            break;
        default:
            break;
    }
}

void MenuScreen::Draw(int layer) {
    // Pausing does not stop drawing; a paused screen only swaps Update for UpdatePaused.
    if (state == kStarted && (screenFlags & (kFlagHidden | kFlagNoDraw)) == 0 &&
        layer == drawLayer) {
        DrawContents();
    }
}

int32_t MenuScreen::Start() {
    state = kStarted;
    OnStart();
    return 0;
}

void MenuScreen::SetFlags(uint32_t bits) {
    screenFlags |= bits;
    RefreshInput();
}

void MenuScreen::ClearFlags(uint32_t bits) {
    screenFlags &= ~bits;
    // This tests the bits passed in, so the unlock happens even if those flags were not set.
    if ((bits & (kFlagHidden | kFlagInputOff)) != 0) {
        input.Unlock();
    }
    RefreshInput();
}

void MenuScreen::RefreshInput() {
    const int32_t on = (screenFlags & kFlagInputOff) == 0 ? 1 : 0;
    // The second value needs both input flags clear: kFlagNoEnterCancel alone gives (1, 0),
    // kFlagInputOff gives (0, 0).
    input.SetEnabled(on, on != 0 && (screenFlags & kFlagNoEnterCancel) == 0 ? 1 : 0);
}

void MenuScreen::AddResourceWait(FileBase* file) {
    WaitRecord* r = new WaitRecord;
    r->file = file;
    waitList.Append(&r->link, r);
}

int32_t MenuScreen::AreResourcesLoaded() const {
    for (const ListLink* l = waitList.first; l != nullptr; l = l->next) {
        if (!FileBase::IsLoaded(l->Get<WaitRecord>()->file)) {
            return 0;
        }
    }
    return 1;
}

void MenuScreen::BeginKindUpdate(float x, float y) const {
    if (gDraw2DContext == nullptr) {
        return;
    }
    gDraw2DContext->ResetTransform();
    gDraw2DContext->Translate(x, y);
    if ((screenFlags & kFlagNoDraw) != 0) {
        gDraw2DContext->SetDrawSuppressed(true);
    }
}

void MenuScreen::EndKindUpdate() {
    if (gDraw2DContext != nullptr) {
        // The context is shared, so a suppression left on would carry over to its next user.
        gDraw2DContext->SetDrawSuppressed(false);
    }
}

int32_t MenuScreen::KindStatus(int32_t phase) const {
    switch (state) {
        case kLoading:
            return 0;
        case kReady:
            return 1;
        case kStarted:
            // Phases 0 to 4 read as statuses 2 to 6, so phase 2 gives 4 and phase 4 gives 6.
            return 2 + phase;
        default:
            return 7;
    }
}
