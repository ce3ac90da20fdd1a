/*
 * Runs a tree of menu controllers, each holding child controllers and the handles of its screens.
 * Screens belong to the owner task and are looked up by handle through the installed hooks at each
 * use, so a screen that has gone turns a call into a no-op or a default answer. Prepare binds,
 * initialises and fills a controller; Destroy takes it down with its children. Children normally
 * share the pad state of their parent. The message window, guide, sound and top bar calls are
 * built on the same handles and hooks.
 */
#include "standard/ui/MenuCtrl.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/core/TaskNode.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/sound.h"
#include "standard/ui/CapacityRefusal.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"

namespace {

// One set of hooks serves all controllers. Each hook is tested for null before it is called, so
// without them screen lookups give null and window creation gives -1.
MenuCtrlTaskHooks gHooks;
StaffCardMaker gCardMakers[kStaffCardKinds];
PlayerCardMaker gPlayerCardMaker;

// Guide index -> message window style, and style -> the guide index a window open records.
constexpr int32_t kGuideStyle[7] = {0, 0, 1, 2, 3, 2, 4};
// This is not the inverse of kGuideStyle: guide 4 opens style 3, which records guide 5. SetGuide
// therefore writes its own index again after opening the window.
constexpr int32_t kStyleGuide[5] = {1, 2, 3, 5, 0};
constexpr int32_t kMenuMusic[3] = {2, 3, 4};

int32_t GuideStyle(int32_t index) {
    return (index >= 0 && index < 7) ? kGuideStyle[index] : 0;
}

constexpr char kLogOwner[] = "menu controller";

}  // namespace

void MenuCtrlSetTaskHooks(const MenuCtrlTaskHooks& hooks) {
    gHooks = hooks;
}

const MenuCtrlTaskHooks& MenuCtrlGetTaskHooks() {
    return gHooks;
}

void MenuCtrlSetStaffCardMaker(int32_t kind, const StaffCardMaker& maker) {
    if (kind >= 0 && kind < kStaffCardKinds) {
        gCardMakers[kind] = maker;
    }
}

void MenuCtrlSetPlayerCardMaker(const PlayerCardMaker& maker) {
    gPlayerCardMaker = maker;
}

MenuCtrl::MenuCtrl(TaskBase* owner, CHeap* heap) : owner_(owner), heap_(heap) {}

// Finalize is what deletes the wait links, children and pad state, so a controller should go
// through Destroy rather than a plain delete.
MenuCtrl::~MenuCtrl() {
    waits_.Clear();
}

// With no pad state given, the controller makes its own and remembers it in ownPadState_ for
// Finalize to destroy. One that was passed in stays the property of whoever made it.
void MenuCtrl::Bind(MenuCtrl* /*parent*/, PadState* padState, int32_t childFlag) {
    if (padState == nullptr && gInputManager != nullptr) {
        ownPadState_ = gInputManager->CreatePadState(heap_ != nullptr ? heap_ : MemCurrentHeap());
        padState = ownPadState_;
    }
    padState_ = padState;
    childFlag_ = childFlag;
}

void MenuCtrl::Finalize() {
    ReleaseScreens();
    while (waits_.first != nullptr) {
        WaitLink* w = waits_.first->Get<WaitLink>();
        w->link.Unlink();
        delete w;
    }
    // Children go before the pad state below, because they may hold the same pointer.
    DestroyChildren();
    ReleaseScreenHandles();
    if (ownPadState_ != nullptr) {
        if (gInputManager != nullptr) {
            gInputManager->DestroyPadState(ownPadState_);
        }
        // Bind may have been given another state since, so only a pointer to the destroyed one is
        // cleared.
        if (padState_ == ownPadState_) {
            padState_ = nullptr;
        }
        ownPadState_ = nullptr;
    }
}

void MenuCtrl::Destroy(MenuCtrl* ctrl) {
    if (ctrl == nullptr) {
        return;
    }
    ctrl->Finalize();
    ctrl->Terminate();
    delete ctrl;
}

// Replaces the pointer array without destroying the children it named, so call it before the first
// AddChild. A count of 0 or less leaves no array, and AddChild then refuses everything.
void MenuCtrl::AllocChildren(int32_t n) {
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    delete[] children_;
    childCount_ = 0;
    childCapacity_ = n > 0 ? n : 0;
    children_ = childCapacity_ > 0 ? new MenuCtrl*[static_cast<size_t>(childCapacity_)] : nullptr;
}

// The order matters: setup code may need the pad state from Bind and whatever Init prepared. A
// given setup runs in place of CreateScreens, not in addition to it. Only a controller without a
// parent starts music and voice, so opening a child leaves the current sound alone.
void MenuCtrl::Prepare(MenuCtrl* ctrl, MenuCtrl* parent, SetupFn setup, const void* block,
                       uint32_t size) {
    if (ctrl == nullptr) {
        return;
    }
    if (parent != nullptr) {
        ctrl->Bind(parent, parent->padState_, 1);
    } else {
        ctrl->Bind(nullptr, nullptr, 0);
    }
    ctrl->Init();
    if (setup != nullptr) {
        setup(ctrl, block, size);
    } else {
        ctrl->CreateScreens();
    }
    if (parent == nullptr) {
        ctrl->StartSound();
    }
}

// Lets a caller find out about a full array before it builds a child that would have to be thrown
// away.
bool MenuCtrl::HasChildRoom() const {
    if (childCount_ >= childCapacity_) {
        LogCapacityRefused(kLogOwner, "child", childCapacity_);
        return false;
    }
    return true;
}

// On success this controller owns the child and DestroyChildren will delete it. On false the
// caller still owns it and must destroy it, as the card makers below do.
bool MenuCtrl::AddChild(MenuCtrl* child) {
    if (child == nullptr) {
        return false;
    }
    if (childCount_ >= childCapacity_) {
        LogCapacityRefused(kLogOwner, "child", childCapacity_);
        return false;
    }
    child->parent_ = this;
    children_[childCount_++] = child;
    return true;
}

MenuCtrl* MenuCtrl::GetChild(int32_t i) const {
    return (i >= 0 && i < childCount_) ? children_[i] : nullptr;
}

void MenuCtrl::RunChild(int32_t i, int32_t recreate) {
    MenuCtrl* child = GetChild(i);
    if (child == nullptr) {
        return;
    }
    // The child becomes the active one even if it is still busy and is not started again.
    activeChild_ = child;
    if (child->IsIdle() == 0) {
        return;
    }
    // Recreating rebuilds the child's screens from nothing; otherwise the existing screens are
    // opened again.
    if (recreate != 0) {
        child->ReleaseScreens();
        child->CreateScreens();
    } else {
        child->Open();
    }
}

void MenuCtrl::DestroyChildren() {
    for (int32_t i = 0; i < childCount_; ++i) {
        // Destroy runs the child's own Finalize, so the whole subtree below it goes too.
        Destroy(children_[i]);
    }
    delete[] children_;
    children_ = nullptr;
    childCount_ = 0;
    childCapacity_ = 0;
    activeChild_ = nullptr;
}

// The link only points at the file and does not own it. Adding a file twice makes two links, and
// each RemoveResourceWait takes off one.
void MenuCtrl::AddResourceWait(FileBase* file) {
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    WaitLink* w = new WaitLink;
    w->file = file;
    waits_.Append(&w->link, w);
}

void MenuCtrl::RemoveResourceWait(FileBase* file) {
    for (ListLink* l = waits_.first; l != nullptr; l = l->next) {
        WaitLink* w = l->Get<WaitLink>();
        if (w->file == file) {
            w->link.Unlink();
            delete w;
            // The list link lies inside the deleted object, so the loop must not go on to read its
            // next pointer.
            return;
        }
    }
}

// An empty wait list counts as loaded.
bool MenuCtrl::AreResourcesLoaded() const {
    for (const ListLink* l = waits_.first; l != nullptr; l = l->next) {
        if (!FileBase::IsLoaded(l->Get<WaitLink>()->file)) {
            return false;
        }
    }
    return true;
}

MenuSlot* MenuCtrl::OpenMenuSlot(int32_t* outSlot, const char* screenId, uint32_t size,
                                 uint32_t alignment) {
    int32_t slot = -1;
    if (gHooks.openMenuSlot != nullptr) {
        slot = gHooks.openMenuSlot(owner_, screenId, size, alignment);
    }
    // The slot number is reported even on failure, where it is -1 if the hook is absent.
    if (outSlot != nullptr) {
        *outSlot = slot;
    }
    if (slot < 0 || gHooks.getMenuSlot == nullptr) {
        return nullptr;
    }
    return gHooks.getMenuSlot(owner_, slot);
}

// Drops the old handles without releasing their nodes; ReleaseScreenHandles is the call that does
// both.
void MenuCtrl::AllocScreenHandles(int32_t n) {
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    delete[] screens_;
    screenCount_ = 0;
    screenCapacity_ = n > 0 ? n : 0;
    screens_ = screenCapacity_ > 0 ? new int32_t[static_cast<size_t>(screenCapacity_)] : nullptr;
}

// The group calls and ReleaseScreenHandles reach only the handles stored here, so
// AllocScreenHandles must have made enough room first.
bool MenuCtrl::AddScreenHandle(int32_t handle) {
    if (screenCount_ >= screenCapacity_) {
        LogCapacityRefused(kLogOwner, "screen handle", screenCapacity_);
        return false;
    }
    screens_[screenCount_++] = handle;
    return true;
}

// The cast is unchecked: a handle passed here must name a node that really is a MenuScreen.
// Negative handles, such as the -1 of a window not yet created, give null.
MenuScreen* MenuCtrl::GetScreen(int32_t handle) const {
    if (gHooks.findNode == nullptr || handle < 0) {
        return nullptr;
    }
    return static_cast<MenuScreen*>(gHooks.findNode(owner_, handle));
}

// Hidden screens count as absent for opening, closing and status checks, while the setters use
// GetScreen and still reach them.
MenuScreen* MenuCtrl::Visible(int32_t handle) const {
    MenuScreen* s = GetScreen(handle);
    return (s != nullptr && (s->screenFlags & MenuScreen::kFlagHidden) == 0) ? s : nullptr;
}

void MenuCtrl::StartScreens() {
    for (int32_t i = 0; i < screenCount_; ++i) {
        if (MenuScreen* s = GetScreen(screens_[i])) {
            s->Start();
        }
    }
}

// An absent or hidden screen matches any status, so waiting for a group is not held up by a screen
// that cannot change.
bool MenuCtrl::IsScreenStatus(int32_t handle, int32_t status) const {
    MenuScreen* s = Visible(handle);
    return s == nullptr || s->GetStatus() == status;
}

bool MenuCtrl::AreScreensStatus(int32_t status) const {
    for (int32_t i = 0; i < screenCount_; ++i) {
        if (!IsScreenStatus(screens_[i], status)) {
            return false;
        }
    }
    return true;
}

void MenuCtrl::OpenScreen(int32_t handle) {
    if (MenuScreen* s = Visible(handle)) {
        // The pad state may still be marked consumed from an earlier press; clearing the mark lets
        // the opened screen receive input.
        EnableInput();
        s->Open();
    }
}

void MenuCtrl::OpenScreens() {
    for (int32_t i = 0; i < screenCount_; ++i) {
        OpenScreen(screens_[i]);
    }
}

void MenuCtrl::CloseScreen(int32_t handle) {
    if (MenuScreen* s = Visible(handle)) {
        s->Close();
    }
}

void MenuCtrl::CloseScreens() {
    for (int32_t i = 0; i < screenCount_; ++i) {
        CloseScreen(screens_[i]);
    }
}

void MenuCtrl::ReleaseScreenHandles() {
    for (int32_t i = 0; i < screenCount_; ++i) {
        // Only nodes that can still be found are released, as the owner task may have dropped some
        // already.
        if (GetScreen(screens_[i]) != nullptr && gHooks.releaseNode != nullptr) {
            gHooks.releaseNode(owner_, screens_[i]);
        }
    }
    delete[] screens_;
    screens_ = nullptr;
    screenCount_ = 0;
    screenCapacity_ = 0;
    // Both window handles were in the released list, so they are reset to keep the message and
    // help calls from looking up old ids.
    messageWindowHandle_ = -1;
    helpWindowHandle_ = -1;
}

void MenuCtrl::SetScreensLayer(int32_t priority) {
    for (int32_t i = 0; i < screenCount_; ++i) {
        SetScreenLayer(screens_[i], priority);
    }
}

void MenuCtrl::SetScreenLayer(int32_t handle, int32_t priority) {
    if (MenuScreen* s = GetScreen(handle)) {
        s->SetSortLayer(priority);
    }
}

void MenuCtrl::SetScreensDrawLayer(int32_t layer) {
    for (int32_t i = 0; i < screenCount_; ++i) {
        if (MenuScreen* s = GetScreen(screens_[i])) {
            s->drawLayer = layer;
        }
    }
}

void MenuCtrl::SetScreenDrawLayer(int32_t handle, int32_t layer) {
    if (MenuScreen* s = GetScreen(handle)) {
        s->drawLayer = layer;
    }
}

void MenuCtrl::SetScreenInput(int32_t handle, PadState* state) {
    if (MenuScreen* s = GetScreen(handle)) {
        s->Input()->Attach(state);
    }
}

void MenuCtrl::SetScreenFlags(int32_t handle, uint32_t flags) {
    if (MenuScreen* s = GetScreen(handle)) {
        s->SetFlags(flags);
    }
}

void MenuCtrl::SetScreensFlags(uint32_t flags) {
    for (int32_t i = 0; i < screenCount_; ++i) {
        SetScreenFlags(screens_[i], flags);
    }
}

void MenuCtrl::ClearScreenFlags(int32_t handle, uint32_t flags) {
    if (MenuScreen* s = GetScreen(handle)) {
        s->ClearFlags(flags);
    }
}

void MenuCtrl::ClearScreensFlags(uint32_t flags) {
    for (int32_t i = 0; i < screenCount_; ++i) {
        ClearScreenFlags(screens_[i], flags);
    }
}

uint32_t MenuCtrl::GetScreenFlags(int32_t handle) const {
    MenuScreen* s = GetScreen(handle);
    return s != nullptr ? s->screenFlags : 0;
}

// True when at least one of the given bits is set, not necessarily all of them. An absent screen
// reads as 0 and gives false.
bool MenuCtrl::TestScreenFlags(int32_t handle, uint32_t flags) const {
    return (GetScreenFlags(handle) & flags) != 0;
}

void MenuCtrl::SetScreenCursor(int32_t handle, int32_t index) {
    if (MenuScreen* s = GetScreen(handle)) {
        s->SetCursor(index);
    }
}

// An absent screen gives -1, the same answer a MenuControlScreen gives while nothing is decided.
int32_t MenuCtrl::GetScreenDecision(int32_t handle) const {
    MenuScreen* s = GetScreen(handle);
    return s != nullptr ? s->GetDecidedIndex() : -1;
}

int32_t MenuCtrl::GetScreenCursor(int32_t handle) const {
    MenuScreen* s = GetScreen(handle);
    return s != nullptr ? s->GetCursor() : -1;
}

int32_t MenuCtrl::GetScreenLastCursor(int32_t handle) const {
    MenuScreen* s = GetScreen(handle);
    return s != nullptr ? s->GetLastCursor() : -1;
}

// Without a screen, out is left untouched, so the caller should fill it beforehand.
void MenuCtrl::GetScreenCursorPos(int32_t handle, float out[2]) const {
    if (MenuScreen* s = GetScreen(handle)) {
        s->GetCursorPosition(out);
    }
}

void MenuCtrl::SetScreenAnchor(int32_t handle, const float point[2]) {
    if (MenuScreen* s = GetScreen(handle)) {
        s->SetOffset(point);
    }
}

// An absent screen counts as ready, in line with IsScreenStatus.
bool MenuCtrl::IsScreenReady(int32_t handle) const {
    MenuScreen* s = GetScreen(handle);
    return s == nullptr || s->IsReady() != 0;
}

void MenuCtrl::EnableInput() {
    if (padState_ != nullptr) {
        padState_->consumed = 0;
    }
}

// Returns the handle, or -1 when there is no owner, no hook or no node. The handle is kept twice:
// by itself for the message calls, and in the screen list for group calls and release.
int32_t MenuCtrl::CreateMessageWindow(CHeap* heap) {
    if (owner_ == nullptr || gHooks.addNode == nullptr) {
        return -1;
    }
    const int32_t id =
        gHooks.addNode(owner_, heap != nullptr ? heap : heap_,
                       [](TaskBase* task, int32_t nodeId, CHeap* nodeHeap) -> TaskNode* {
                           return new MessageWindow(task, nodeId, nodeHeap);
                       });
    if (id < 0) {
        return -1;
    }
    messageWindowHandle_ = id;
    AddScreenHandle(id);
    return id;
}

int32_t MenuCtrl::CreateHelpWindow(CHeap* heap) {
    if (owner_ == nullptr || gHooks.addNode == nullptr) {
        return -1;
    }
    const int32_t id =
        gHooks.addNode(owner_, heap != nullptr ? heap : heap_,
                       [](TaskBase* task, int32_t nodeId, CHeap* nodeHeap) -> TaskNode* {
                           return new HelpScreen(task, nodeId, nodeHeap);
                       });
    if (id < 0) {
        return -1;
    }
    helpWindowHandle_ = id;
    AddScreenHandle(id);
    return id;
}

HelpScreen* MenuCtrl::GetHelpWindow() const {
    return static_cast<HelpScreen*>(GetScreen(helpWindowHandle_));
}

void MenuCtrl::SetHelp(int32_t first, int32_t second) {
    if (HelpScreen* h = GetHelpWindow()) {
        h->SetEntries(first, second);
    }
}

// Builds the card with the installed maker, or as a plain MenuCtrl_PlayerCard without one. The
// result belongs to this controller; callers must not delete it.
MenuCtrl_PlayerCard* MenuCtrl::CreatePlayerCard(int32_t a, int32_t b, int32_t c) {
    MenuCtrl_PlayerCard* card = nullptr;
    {
        HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
        card = gPlayerCardMaker.make != nullptr ? gPlayerCardMaker.make(owner_, heap_)
                                                : new MenuCtrl_PlayerCard(owner_, heap_);
    }
    if (card == nullptr) {
        return nullptr;
    }
    card->Bind(this, padState_, 1);
    card->Init();
    // The first two arguments change places: a call with (5, 1, 2) passes {1, 5, 2, 0, 0, 0}.
    const int32_t params[6] = {b, a, c, 0, 0, 0};
    {
        HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
        card->Setup(params);
    }
    if (!AddChild(card)) {
        // The card found no room and has no parent to free it, so it is destroyed here.
        Destroy(card);
        return nullptr;
    }
    return card;
}

MenuCtrl* MenuCtrl::CreateManagerCard(int32_t photoSlot) {
    return CreateStaffCard(kManagerCardKind, photoSlot);
}

MenuCtrl* MenuCtrl::CreateScoutCard(int32_t photoSlot) {
    return CreateStaffCard(kScoutCardKind, photoSlot);
}

// The kind indexes the maker table without a range check, so it must lie in 0 to kStaffCardKinds -
// 1. Both halves of the maker, make and setup, have to be installed.
MenuCtrl* MenuCtrl::CreateStaffCard(int32_t kind, int32_t photoSlot) {
    const StaffCardMaker& maker = gCardMakers[kind];
    if (maker.make == nullptr || maker.setup == nullptr) {
        std::fprintf(stderr, "menu controller: no maker for staff card kind %d\n",
                     static_cast<int>(kind));
        return nullptr;
    }
    // Checking for room first avoids building a card only to destroy it.
    if (childCount_ >= childCapacity_) {
        LogCapacityRefused(kLogOwner, "child", childCapacity_);
        return nullptr;
    }
    HeapScope scope(heap_ != nullptr ? heap_ : MemCurrentHeap());
    MenuCtrl* card = maker.make(owner_, heap_);
    if (card == nullptr) {
        return nullptr;
    }
    card->Bind(this, padState_, 1);
    card->Init();
    const int32_t block[3] = {0, 0, photoSlot};
    maker.setup(card, block);
    if (!AddChild(card)) {
        Destroy(card);
        return nullptr;
    }
    return card;
}

void MenuCtrl::SetMessageText(const char16_t* text) {
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetText(text);
    }
}

MessageWindow* MenuCtrl::GetMessageWindow() const {
    return static_cast<MessageWindow*>(GetScreen(messageWindowHandle_));
}

void MenuCtrl::OpenMessageWindow(int32_t style) {
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetStyle(style, 0);
        w->OpenStyle();
    }
    // Recording the guide index keeps SetGuide in step with a direct open: after style 1 the index
    // is 2, so SetGuide(2, ...) updates the text without opening the window again.
    if (style >= 0 && style < 5) {
        guideIndex_ = kStyleGuide[style];
    }
    OpenScreen(helpWindowHandle_);
    // The help window is shown beside styles 0 and 1 only; the others hide it.
    if (style == 0 || style == 1) {
        ClearScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
    } else {
        SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagHidden);
    }
}

void MenuCtrl::CloseMessageWindow() {
    if (MessageWindow* w = GetMessageWindow()) {
        w->CloseStyle();
    }
    CloseScreen(helpWindowHandle_);
}

void MenuCtrl::SetMessage(const MessageWindow::Message* message, int32_t page, int32_t lastPage) {
    MessageWindow* w = GetMessageWindow();
    if (w != nullptr && message != nullptr) {
        // lastPage is inclusive while the window is given one past it: a last page of 2 is passed
        // as 3.
        w->SetMessage(*message, page, lastPage + 1);
    }
}

void MenuCtrl::SetMessagePage(int32_t page) {
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetPage(page);
    }
}

// Without a window this answers false, unlike the screen status checks, which answer true.
bool MenuCtrl::IsMessageAcknowledged() const {
    MessageWindow* w = GetMessageWindow();
    return w != nullptr && w->IsAcknowledged() != 0;
}

bool MenuCtrl::IsMessageWindowOpen() const {
    MessageWindow* w = GetMessageWindow();
    return w != nullptr && w->GetStyleState(w->GetStyle()) == MessageWindow::kOpen;
}

// Not the opposite of IsMessageWindowOpen: both are false when there is no window or its style is
// in some other state.
bool MenuCtrl::IsMessageWindowClosed() const {
    MessageWindow* w = GetMessageWindow();
    return w != nullptr && w->GetStyleState(w->GetStyle()) == MessageWindow::kClosed;
}

bool MenuCtrl::IsMessageWindowStyle1() const {
    MessageWindow* w = GetMessageWindow();
    return w != nullptr && w->IsTimedStyleOne() != 0;
}

void MenuCtrl::SetMessageMarkerHidden(int32_t flag) {
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetArrowOff(flag);
    }
}

void MenuCtrl::ShowTimedMessage(const MessageWindow::Message* message, int32_t page,
                                int32_t style) {
    MessageWindow* w = GetMessageWindow();
    if (w == nullptr || message == nullptr) {
        return;
    }
    w->ShowTimed(*message, page, style);
    MenuPlaySe(8);
}

// Can be called repeatedly with the same arguments: the window is opened or closed only when the
// index changes, and the text is sent only when the message or page changes. Index 0 means no
// guide.
void MenuCtrl::SetGuide(int32_t index, const MessageWindow::Message* message, int32_t page) {
    if (index != guideIndex_) {
        if (index != 0) {
            OpenMessageWindow(GuideStyle(index));
        } else {
            CloseMessageWindow();
        }
        // No real page is -1, so the comparison below fails and a newly opened window gets its
        // text even if message and page are the same as before.
        guidePage_ = -1;
        guideIndex_ = index;
    }
    if (index == 0) {
        guideMessage_ = nullptr;
        guidePage_ = 0;
        return;
    }
    if (message != guideMessage_ || page != guidePage_) {
        guideMessage_ = message;
        guidePage_ = page;
        SetMessage(message, page, page);
    }
}

// Forgets the guide without closing the window, so the next SetGuide with a nonzero index opens it
// again.
void MenuCtrl::ResetGuide() {
    guideIndex_ = 0;
    guideMessage_ = nullptr;
    guidePage_ = -1;
}

// Closes the window but remembers which guide was up, so that ResumeGuide can open it in the same
// style.
void MenuCtrl::SuspendGuide() {
    guideSuspended_ = 1;
    savedGuideIndex_ = guideIndex_;
    CloseMessageWindow();
}

void MenuCtrl::ResumeGuide() {
    guideSuspended_ = 0;
    // A saved index of 0 means no guide was up, so there is nothing to open again.
    if (savedGuideIndex_ != 0) {
        OpenMessageWindow(GuideStyle(savedGuideIndex_));
    }
}

namespace {

// A controller's voice is its switchable sound-effect bank, 0..12.
bool ValidVoice(int32_t id) {
    return id >= 0 && id <= 12;
}

}  // namespace

void MenuCtrl::StartSound() {
    // An id of -1 means none, for music and voice alike.
    if (musicId != -1) {
        sound_play_bgm(musicId, 0, -1, 0);
    }
    if (voiceId == -1) {
        return;
    }
    if (!ValidVoice(voiceId)) {
        // The flag is shared by all controllers, so the message appears once per run and not at
        // each start.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "menu controller: voice %d outside 0..12 ignored\n",
                         static_cast<int>(voiceId));
        }
        return;
    }
    sound_select_bank(voiceId);
}

bool MenuCtrl::IsSoundReady() const {
    if (musicId != -1 && sound_is_bgm_ready(musicId) == 0) {
        return false;
    }
    // A voice outside 0..12, -1 included, counts as ready: StartSound selects no bank for it, so
    // there is nothing to wait for.
    return !ValidVoice(voiceId) || sound_selected_bank_ready() != 0;
}

// Settings 0, 1 and 2 give music 2, 3 and 4. Any other value gives -1, which StartSound takes as
// no music.
int32_t MenuCtrl::GetMenuBgm() {
    const int32_t setting = sim_state().own.music_choice_word;
    return (setting >= 0 && setting < 3) ? kMenuMusic[setting] : -1;
}

void MenuCtrl::PopAndCloseScreens() {
    if (gHooks.popScreen != nullptr) {
        gHooks.popScreen(owner_);
    }
    CloseScreens();
}

bool MenuCtrl::IsTopBarStatus4() const {
    TopBar* bar = gHooks.residentTopBar != nullptr ? gHooks.residentTopBar() : nullptr;
    // A missing bar is read as status 7, so the answer is false.
    return (bar != nullptr ? bar->GetStatus() : 7) == 4;
}

// Sends the bar the current balance from the season data, whereas AddToTopBarFunds passes only an
// amount to add.
void MenuCtrl::ShowFundsOnTopBar(int32_t change, int32_t showDifference) {
    if (TopBar* bar = gHooks.residentTopBar != nullptr ? gHooks.residentTopBar() : nullptr) {
        bar->SetFunds(sim_state().own.funds, change, showDifference);
    }
}

void MenuCtrl::AddToTopBarFunds(int32_t amount, int32_t change, int32_t showDifference) {
    if (TopBar* bar = gHooks.residentTopBar != nullptr ? gHooks.residentTopBar() : nullptr) {
        bar->AddFunds(amount, change, showDifference);
    }
}

void MenuCtrl::AddFunds(uint32_t category, int32_t amount) {
    // Categories from 22 up are booked under 21: 30 becomes 21, and so does a negative number,
    // which turns into a large unsigned value.
    sim_funds_book(category >= 22 ? 21 : static_cast<int>(category), amount);
}
