#include "tarn/script/adv/AdvScreens.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/script/adv/AdvManager.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

constexpr int32_t kLayoutKind = 19;
constexpr int32_t kTextureKind = 2;
// As filesState reads them, 1 is a failure, 4 and a plain 2 mean not there yet, and other values
// count as loaded.
constexpr int32_t kStatusFailed = 1;
constexpr int32_t kStatusLoading = 4;

constexpr uint32_t kPadUp = 0x1, kPadDown = 0x2, kPadCancel = 0x10, kPadDecide = 0x20,
                   kPadStart = 0x1000;
// The five masks above joined: 0x1000 + 0x20 + 0x10 + 0x2 + 0x1 = 0x1033. Other buttons do not
// restart the idle timer.
constexpr uint32_t kIdleButtons = 0x1033;

constexpr int32_t kSeOpenMenu = 100002;
constexpr int32_t kSeChoose = 100003;
constexpr int32_t kSeCursor = 100004;
constexpr int32_t kSeBack = 100005;

struct PadWords {
    uint32_t held = 0, pressed = 0, repeat = 0;
};

// Without a pad manager or a routed pad the words stay zero, which callers see as a pad nobody
// touches.
PadWords padWords() {
    PadWords w;
    if (BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr) {
        w.held = pad->GetCurrent();
        w.pressed = pad->GetPressed();
        w.repeat = pad->GetRepeat();
    }
    return w;
}

void playSe(int32_t id) {
    BmSound::PlaySe(id, 0, 1.0f, 0.0f);
}

// A zero id counts as failed, so a file whose creation gave no id makes its screen fail instead of
// waiting forever.
int32_t resourceStatus(uint64_t id) {
    ResourceServer* rs = ResourceServer::GetInstance();
    return rs && id ? rs->GetResourceStatus(id) : kStatusFailed;
}

// The caller owns the returned id and gives it back through dropResource; 0 means nothing was
// created.
uint64_t loadResource(int32_t kind, const char* folder, const char* file) {
    const uint64_t id = RcsvCreateResource(kind, folder, file);
    if (id)
        RcsvEnableResource(id);
    return id;
}

// Zeroes the caller's id, so dropping the same slot twice is harmless. Without a server the id is
// simply forgotten.
void dropResource(uint64_t& id) {
    if (!id)
        return;
    if (ResourceServer* rs = ResourceServer::GetInstance()) {
        rs->DisableResource(id);
        rs->DestroyResource(id);
    }
    id = 0;
}

// What the title keeps between its showings: its cursor.
struct TitleMemo : IfProductMemo {
    // SetMemo checks this tag as well as the type before it takes the cursor.
    int32_t kind = 4;
    int32_t cursor = 0;
};

// The layout of a loaded file image; false when it has no data.
bool layoutOf(uint64_t id, const void** data, uint32_t* size) {
    ResourceServer* rs = ResourceServer::GetInstance();
    *data = rs ? rs->GetData(id) : nullptr;
    *size = rs ? rs->GetDataSize(id) : 0;
    return *data && *size;
}

}  // namespace

// ---- what the screens share ----

AdvScreenBase::AdvScreenBase(AdvManager* manager, int16_t idCount)
    : IfController(manager, manager, idCount) {}

// Gives -1 for a failure, 0 for still waiting and 1 when all are loaded. The scan stops at the
// first file that is not loaded, so states 4, 1 give 0 and the failure shows only after the first
// file has settled.
int AdvScreenBase::filesState(const uint64_t* ids, int n) {
    for (int i = 0; i < n; ++i) {
        const int32_t s = resourceStatus(ids[i]);
        if (s == kStatusLoading || s == 2)
            return 0;
        if (s == kStatusFailed)
            return -1;
    }
    return 1;
}

void AdvScreenBase::dropFiles(uint64_t* ids, int n) {
    for (int i = 0; i < n; ++i)
        dropResource(ids[i]);
}

// Fills the root from a layout that must already be loaded and makes it the main part. Returns
// nullptr when the root or the data is missing or the build is refused; callers answer that with
// fail.
IfParts* AdvScreenBase::buildLayout(uint64_t layout, float depth) {
    const void* data = nullptr;
    uint32_t size = 0;
    IfParts* root = GetRoot();
    IfPartsFactoryEx factory;
    if (!root || !layoutOf(layout, &data, &size) ||
        !BuildFromLayout(&factory, data, size, nullptr, nullptr, 0))
        return nullptr;
    root->SetPosition(0.0f, 0.0f, depth);
    SetMain(root);
    return root;
}

void AdvScreenBase::fail(const char* who, const char* why) {
    ErrorDialogPrintf(8109, "%s: %s", who, why);
    SetStatus(GetStatus() | kStatusError);
    // With both phases skipped, the polling that found the error cannot report it again on a later
    // pass.
    SetFlags(kSkipPhase1 | kSkipPhase2);
    if (!IsKilled())
        Kill();
}

// ---- the title screen ----

// Attract pending: set by the title's idle timer, read by the title process.
int g_advAttractPending = 0;

AdvTitleScreen::AdvTitleScreen(AdvManager* manager, int32_t variant)
    : AdvScreenBase(manager, 16), manager_(manager), variant_(variant) {
    SetTag(YqMakeTag("ADTI"));
    // A new title starts without an attract request left over from an earlier one.
    g_advAttractPending = 0;
    resources_[0] = loadResource(kLayoutKind, "root+/data/resource/if/trial", "tnif_title_tr.hsp");
    resources_[1] = loadResource(kTextureKind, "root+/data/resource/if/trial", "tnif_title_tr.htx");
    resources_[2] = loadResource(kLayoutKind, "root+/data/resource/if/common", "tnif_in_out.hsp");
    // Phase 1 has to run, because it polls the files requested above and builds the screen.
    ClearFlags(kSkipPhase1);
}

AdvTitleScreen::~AdvTitleScreen() {
    // The request goes away with the screen, so it has to be read while the title still exists.
    g_advAttractPending = 0;
    dropFiles(resources_, 3);
}

// The pass that builds does not report ready; the next one finds built_ set, does so and stops
// phase 1. Variant 1 starts phase 2 here too, while variant 0 leaves that to onTimer, after the
// prompt has appeared.
void AdvTitleScreen::Phase1Begin() {
    if (built_) {
        SetStatus(GetStatus() | kStatusReady);
        SetFlags(kSkipPhase1);
        if (variant_ == 1)
            ClearFlags(kSkipPhase2);
        return;
    }
    const int files = filesState(resources_, 3);
    if (files < 0)
        fail("AdvTitleScreen", "a title file did not load");
    else if (files > 0)
        build();
}

void AdvTitleScreen::build() {
    IfParts* root = buildLayout(resources_[0], -100.0f);
    if (!root) {
        fail("AdvTitleScreen", "the title layout cannot be built");
        return;
    }
    built_ = true;
    // The menu (3), part 4 and the prompt (5) start closed; the opening message and the timer
    // decide when they show.
    if (IfParts* p = GetParts(3))
        p->SetFlag(kIfClosed);
    for (int32_t id : {4, 5})
        if (IfParts* p = GetParts(id))
            p->SetFlag(kIfLoopState0 | kIfClosed);
    // Without part 6 there is no menu to use: chooseEntry returns at once and up and down are
    // ignored.
    hasMenu_ = GetParts(6) != nullptr;
    // The cursor may come from an earlier showing, so it is brought into range before it is used
    // to light an entry.
    if (cursor_ < 0 || cursor_ >= kEntries)
        cursor_ = 0;
    showCursor();
    IfMessage m(15);
    sendOwner(&m);
    // Parts 0, 1 and 3 are the minimum. If one is missing, the screen still announces itself and
    // then asks to be closed.
    if (!GetParts(0) || !GetParts(1) || !GetParts(3))
        requestClose();
}

void AdvTitleScreen::openPart(int32_t id) {
    if (IfParts* p = GetParts(id))
        p->ClearFlag(kIfClosed);
}

// Closing a part can have a follow-up: part 3 may bring back the prompt, and part 4 asks for the
// whole screen to close. A part that is already closed returns early, so its follow-up does not
// run twice.
void AdvTitleScreen::closePart(int32_t id) {
    IfParts* p = GetParts(id);
    if (!p || p->HasFlag(kIfClosed))
        return;
    p->SetFlag(kIfClosed);
    // inputState_ tells a cancelled menu (0) from a chosen entry (still 1), so it must be set
    // before this call.
    if (id == 3 && inputState_ == 0)
        openPart(5);  // the menu closed back to the prompt
    if (id == 4)
        requestClose();
}

bool AdvTitleScreen::partOpen(int32_t id) {
    IfParts* p = GetParts(id);
    return p && !p->HasFlag(kIfClosed);
}

// The entry under the cursor is shown lit; the others dim.
void AdvTitleScreen::showCursor() {
    for (int i = 0; i < kEntries; ++i)
        if (IfParts* p = GetParts(7 + i))
            p->SetColourScale(i == cursor_ ? 1.0f : 0.45f);
}

// Phase2Begin gets here through closePart(4) and again directly; closing_ lets just the first
// request reach the owner.
void AdvTitleScreen::requestClose() {
    if (closing_)
        return;
    closing_ = true;
    IfMessage m(16);
    m.arg = GetProductId();
    sendOwner(&m);
}

// Later tests overwrite earlier ones, so the flags are ranked from continue_ (lowest) to extra_
// (highest). With options_ and attract_ both set, 11 is replaced by 13. With no flag set the
// result is 1, which is what entry 0 gives.
int32_t AdvTitleScreen::ResultCode() const {
    int32_t code = 1;
    if (continue_)
        code = 10;
    if (options_)
        code = 11;
    if (load_)
        code = 14;
    if (attract_)
        code = 13;
    if (extra_)
        code = 12;
    return code;
}

// Entry 0 writes the next sequence and its argument itself and sets no flag. Entries 1 and 2 set a
// flag for ResultCode, and entry 3 also zeroes the next sequence so that no earlier value remains.
void AdvTitleScreen::applyIndex(int32_t index) {
    switch (index) {
        case 0:
            if (BmGameInfoIsCreated()) {
                BmGameInfoSetWord(kBmGameInfoNextSequenceId, 11);
                BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 250);
            }
            break;
        case 1:
            continue_ = true;
            break;
        case 2:
            load_ = true;
            break;
        case 3:
            if (BmGameInfoIsCreated()) {
                BmGameInfoSetWord(kBmGameInfoNextSequenceId, 0);
                BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 0);
            }
            options_ = true;
            break;
        default:
            break;
    }
}

// inputState_ stays 1 here, so closing the menu does not reopen the prompt. Closing part 4 is what
// sends the close request.
void AdvTitleScreen::chooseEntry() {
    if (!hasMenu_ || cursor_ < 0)
        return;
    applyIndex(cursor_);
    closePart(3);
    closePart(4);
}

void AdvTitleScreen::onPad() {
    const PadWords w = padWords();
    // This comes before the closing_ test, so a watched button restarts the idle time even while
    // the screen is closing.
    if (w.held | w.pressed | w.repeat)
        if ((w.held | w.pressed | w.repeat) & kIdleButtons) {
            if (IfParts* root = GetRoot())
                root->SetTimer(true, kIdleTimer);
            timerStarted_ = true;
            // A press also takes back an attract request that is still waiting for the music to
            // end.
            idleArmed_ = false;
            g_advAttractPending = 0;
        }
    if (closing_)
        return;
    if (w.pressed & (kPadDecide | kPadStart)) {
        if (inputState_ == 0) {
            // In variant 0 the first press is ignored until onTimer has shown the prompt. Variant
            // 1 starts in state 1 and does not pass here unless its menu was cancelled.
            if (!promptShown_ && variant_ == 0)
                return;
            inputState_ = 1;
            playSe(kSeOpenMenu);
            if (IfParts* p = GetParts(5))
                p->SetFlag(kIfClosed);
            openPart(3);
        } else {
            playSe(kSeChoose);
            chooseEntry();
        }
        return;
    }
    if (inputState_ == 1 && (w.pressed & kPadCancel)) {
        // Set before closePart(3), which reopens the prompt only in state 0.
        inputState_ = 0;
        playSe(kSeBack);
        closePart(3);
        return;
    }
    if (inputState_ == 1 && hasMenu_ && (w.repeat & (kPadUp | kPadDown))) {
        // Up wins when both directions are set. The cursor stops at the ends: up from 0 gives -1,
        // which is refused without a sound.
        const int32_t next = cursor_ + ((w.repeat & kPadUp) ? -1 : 1);
        if (next >= 0 && next < kEntries) {
            cursor_ = next;
            playSe(kSeCursor);
            showCursor();
        }
    }
}

// One timer has two uses. In variant 0 its first run shows the prompt, sets the idle time and lets
// phase 2 run; after that, running out means nobody has touched the pad.
void AdvTitleScreen::onTimer() {
    if (variant_ == 0 && !promptShown_) {
        openPart(5);
        promptShown_ = true;
        if (IfParts* root = GetRoot())
            root->SetTimer(false, kIdleTimer);
        ClearFlags(kSkipPhase2);
        return;
    }
    // An open menu (state 1) holds the attract loop back. This only arms it; Phase2Begin does the
    // leaving.
    if (inputState_ == 0) {
        idleArmed_ = true;
        g_advAttractPending = 1;
    }
}

// The timer and the music may end in either order, so both are checked on every pass. A watched
// button pressed in between clears idleArmed_ and the wait begins again.
void AdvTitleScreen::Phase2Begin() {
    if (closing_ || !idleArmed_ || BmVoice::IsStreamPlaying())
        return;
    // The music has ended and the idle timer ran out: the attract loop.
    attract_ = true;
    SetFlags(kSkipPhase2);
    if (IfParts* p = GetParts(5))
        p->SetFlag(kIfClosed);
    closePart(4);
    requestClose();
}

int AdvTitleScreen::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case kIfMsgUpdate:
            // The pad is read only while the root is active.
            if (sender == root && root && root->HasFlag(kIfActive)) {
                onPad();
                return 1;
            }
            return 0;
        case kIfMsgTimer:
            if (sender == root)
                onTimer();
            return 1;
        case 2:
            if (sender == root && message->sub == 1) {
                // The base class handles the opening first, and the parts are shown after it.
                IfController::OnMessage(sender, message);
                openPart(4);
                // Variant 0 begins without a prompt and waits for the first timer; variant 1 goes
                // straight to the open menu.
                if (variant_ == 0) {
                    inputState_ = 0;
                    root->SetTimer(true, kFirstTimer);
                } else {
                    inputState_ = 1;
                    openPart(3);
                }
                if (BmSimpleFade* fade = BmSimpleFade::GetInstance())
                    fade->Start(0, 2, 0.0f);
                return 1;
            }
            if (sender == root && message->sub == 2) {
                // Leaving for the attract loop forgets the choice, so a memo taken after this
                // holds entry 0.
                if (attract_)
                    cursor_ = 0;
                IfMessage m(17);
                m.value.i = ResultCode();
                sendOwner(&m);
                return 1;
            }
            return IfController::OnMessage(sender, message);
        default:
            return IfController::OnMessage(sender, message);
    }
}

// The screen keeps no pointer to the memo, so whoever receives it must free it. It is nullptr when
// memory runs out, which SetMemo tolerates.
IfProductMemo* AdvTitleScreen::TakeMemo() {
    auto* memo = new (std::nothrow) TitleMemo;
    if (memo)
        memo->cursor = cursor_;
    return memo;
}

// A null memo or one of another type fails the cast and is ignored, and a cursor out of range
// becomes 0. Nothing is redrawn here; the lit entry follows at the next showCursor, for example in
// build.
void AdvTitleScreen::SetMemo(IfProductMemo* memo) {
    const auto* m = dynamic_cast<const TitleMemo*>(memo);
    if (m && m->kind == 4)
        cursor_ = m->cursor >= 0 && m->cursor < kEntries ? m->cursor : 0;
}

// ---- the name confirmation screen ----

namespace {

// A single slot shared by every instance, holding the question that waits to be shown. A countdown
// of zero means it is empty.
NameConfirmationScreen::Pending g_pending = {};

constexpr const char* kDifficultyNames[] = {"NORMAL", "EASY"};
// These are the values stored in the save area, not the window's answers: answer 3 means easy (2)
// and answer 4 means normal (1).
constexpr int32_t kNormal = 1;
constexpr int32_t kEasy = 2;
constexpr uint32_t kChoiceFlags = 2;
constexpr uint32_t kDifficultyFlags = 64;
constexpr uint32_t kWindowFlags = 1;

const char* nameOf(int32_t difficulty) {
    return difficulty == kEasy ? kDifficultyNames[1] : kDifficultyNames[0];
}

}  // namespace

NameConfirmationScreen::NameConfirmationScreen(AdvManager* manager)
    : AdvScreenBase(manager, 8), manager_(manager) {
    SetTag(YqMakeTag("ADNC"));
    // Drops a question left by an earlier screen, which would otherwise appear in this one.
    g_pending = {};
    resources_[0] =
        loadResource(kLayoutKind, "root+/data/resource/if/advertise", "tnif_name_confirmation.hsp");
    resources_[1] = loadResource(kTextureKind, "root+/data/resource/if/advertise",
                                 "tnif_name_confirmation.htx");
    ClearFlags(kSkipPhase1);
}

NameConfirmationScreen::~NameConfirmationScreen() {
    dropFiles(resources_, 2);
}

const NameConfirmationScreen::Pending& NameConfirmationScreen::GetPending() {
    return g_pending;
}

void NameConfirmationScreen::Phase1Begin() {
    const int files = filesState(resources_, 2);
    if (files < 0)
        fail("NameConfirmationScreen", "a name confirmation file did not load");
    // A failed load also leaves here, after fail has already ended the screen.
    if (files <= 0 || !IfTextAvailable())
        return;  // built once the text server is there
    if (!buildLayout(resources_[0], -300.0f)) {
        fail("NameConfirmationScreen", "the name confirmation layout cannot be built");
        return;
    }
    if (IfParts* p = GetParts(1))
        p->SetFlag(kIfClosed);
    IfMessage m(15);
    sendOwner(&m);
    // This only stores the question; it appears because phase 2 is switched on below.
    step(kDifficulty);
    SetStatus(GetStatus() | kStatusReady);
    SetFlags(kSkipPhase1);
    ClearFlags(kSkipPhase2);
}

// Stores a question for Phase2Begin to show later. A second call before then replaces the first,
// long text is cut to the buffer, and a null text becomes an empty one.
void NameConfirmationScreen::pend(const char* text, uint32_t flags, int32_t code) {
    g_pending = {};
    g_pending.countdown = 1.0f;
    std::snprintf(g_pending.text, sizeof(g_pending.text), "%s", text ? text : "");
    g_pending.flags = flags;
    g_pending.code = code;
    g_pending.replyTarget = 19;
}

void NameConfirmationScreen::Phase2Begin() {
    IfManager* first =
        IfServer::GetInstance() ? IfServer::GetInstance()->GetFirstManager() : nullptr;
    // While the first manager's last value is 2 the countdown stands still, so the question is
    // delayed and not lost.
    if (first && first->GetLastValue() == 2)
        return;
    // About zero means nothing is pending. A new question starts at 1.0, so frame times of 0.4
    // take it to 0.6, 0.2 and -0.2, and the window opens on the third pass.
    if (g_pending.countdown > -0.001f && g_pending.countdown < 0.001f)
        return;
    g_pending.countdown -= IfFrameTime();
    if (g_pending.countdown > 0.0f)
        return;
    // The slot is copied and emptied before the window call, so a question stored during that call
    // would not be wiped.
    const Pending p = g_pending;
    g_pending = {};
    IfShowMessageWindow(p.text, p.flags, p.code, p.values[0], p.values[1], p.replyTarget, 0, 0,
                        p.delay);
}

void NameConfirmationScreen::step(int32_t next) {
    switch (next) {
        case kQuit:
            quitQuestion();
            break;
        case kDifficulty:
            difficultyQuestion();
            break;
        case kConfirm:
            confirmation();
            break;
        default:
            finish();
            break;
    }
}

void NameConfirmationScreen::quitQuestion() {
    state_ = kQuit;
    manager_->Send(16, 4);
    if (const char* text = IfGetText(kQuitText))
        pend(text, kChoiceFlags, 4);
}

void NameConfirmationScreen::difficultyQuestion() {
    // Coming back from the confirmation, its panel is put away. The test needs the old state, so
    // state_ changes after it.
    if (state_ == kConfirm)
        if (IfParts* p = GetParts(1))
            p->SetFlag(kIfClosed);
    state_ = kDifficulty;
    // The code passed is the answer that matches the current difficulty: 3 for easy, otherwise 4.
    if (const char* text = IfGetText(kDifficultyText))
        pend(text, kDifficultyFlags, difficulty_ == kEasy ? 3 : 4);
    if (const char* help = IfGetText(difficulty_ == kEasy ? kEasyHelp : kNormalHelp))
        IfShowTalkWindow(help, 1, 0.0f);
}

void NameConfirmationScreen::confirmation() {
    state_ = kConfirm;
    if (BmGameInfoIsCreated())
        if (auto* t = dynamic_cast<IfPartsTextBase*>(GetParts(6)))
            t->SetText("");
    if (auto* t = dynamic_cast<IfPartsTextBase*>(GetParts(7)))
        t->SetText(nameOf(difficulty_));
    if (IfParts* p = GetParts(1))
        p->ClearFlag(kIfClosed);
    char text[256] = {};
    if (const char* format = IfGetText(kConfirmText))
        std::snprintf(text, sizeof(text), format, nameOf(difficulty_));
    pend(text, kChoiceFlags, 4);
}

void NameConfirmationScreen::finish() {
    // Has to be tested before state_ is overwritten: arriving from any state but kConfirm counts
    // as leaving without confirmation.
    if (state_ != kConfirm)
        leftUnconfirmed_ = true;
    state_ = kFinished;
    manager_->Send(16, 19);
}

// The same number means different things by state: 3 is yes to quitting or confirming, but easy in
// the difficulty question. Answering 4 goes back to the difficulty from both yes-or-no questions,
// and 0 in the difficulty question leads to quitting.
void NameConfirmationScreen::answer(int32_t a) {
    switch (state_) {
        case kQuit:
            if (a == 3)
                step(kFinished);
            else if (a == 4)
                step(kDifficulty);
            break;
        case kDifficulty:
            manager_->Send(16, 6);
            if (a == 3 || a == 4) {
                difficulty_ = a == 3 ? kEasy : kNormal;
                step(kConfirm);
            } else if (a == 0) {
                step(kQuit);
            }
            break;
        case kConfirm:
            if (a == 3) {
                // The save area is written only here, so quitting after a choice leaves the stored
                // difficulty as it was.
                if (BmGameInfoIsCreated())
                    BmGameInfoSetWord(kBmSaveDifficulty, difficulty_);
                step(kFinished);
            } else if (a == 4) {
                step(kDifficulty);
            }
            break;
        default:
            break;
    }
}

int NameConfirmationScreen::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case kIfMsgUpdate:
            return 0;
        case 2:
            if (sender == root && message->sub == 2) {
                IfMessage m(17);
                // Gives 17 when the difficulty was confirmed and 16 when the player left through
                // the quit question.
                m.value.i = 16 + (leftUnconfirmed_ ? 0 : 1);
                sendOwner(&m);
                return 1;
            }
            return IfController::OnMessage(sender, message);
        case 19:
            answer(message->value.i);
            return 1;
        // Carries the entered name. A null text or a 5 in the second value leads to the quit
        // question, an empty text to a notice, and any other text on to the difficulty.
        case 100: {
            const auto* text = static_cast<const char*>(message->value.p);
            if (message->value2.i == 5 || !text) {
                step(kQuit);
            } else if (!*text) {
                pend("部隊名が入力されていません。", kWindowFlags, 4);
                emptyName_ = true;
            } else {
                step(kDifficulty);
            }
            return 1;
        }
        // Changes just the help text, 4 for normal and anything else for easy; difficulty_ waits
        // for the real answer.
        case 117: {
            const uint32_t id = message->value.i == 4 ? kNormalHelp : kEasyHelp;
            if (const char* help = IfGetText(id)) {
                IfMessage m(116);
                m.arg = 6;
                m.At(48).p = help;
                m.At(60).i = 1;
                sendOwner(&m);
            }
            return 1;
        }
        default:
            return IfController::OnMessage(sender, message);
    }
}

// ---- the EXTRA menu ----

namespace {

constexpr int32_t kExtraWindow = 0;
constexpr int32_t kExtraList = 1;
constexpr int32_t kExtraCursor = 2;
// Row i uses entry part 3 + i and text part 7 + i, so row 2 has entry 5 and text 9.
constexpr int32_t kExtraFirstEntry = 3;
constexpr int32_t kExtraFirstText = 7;
constexpr int32_t kExtraType = 21;
constexpr int32_t kContentsType = 22;
// Passed along with each question and also the answer that counts as yes in message 19.
constexpr int32_t kAnswerFirst = 3;

}  // namespace

ExtraMenuScreen::ExtraMenuScreen(AdvManager* manager)
    : AdvScreenBase(manager, 10), manager_(manager) {
    SetTag(YqMakeTag("ADEX"));
    ClearFlags(kSkipPhase1);
}

ExtraMenuScreen::~ExtraMenuScreen() {
    // A screen destroyed before its first phase 1 has taken nothing from the server and must not
    // release anything.
    if (taken_)
        if (IfServer* server = IfServer::GetInstance())
            server->ReleaseResources(kTextureFirst, kTextureEnd);
}

void ExtraMenuScreen::Phase1Begin() {
    IfServer* server = IfServer::GetInstance();
    if (!server) {
        fail("ExtraMenuScreen", "no interface server");
        return;
    }
    // Phase 1 repeats while the files load; loadStep_ keeps the request to a single call, matching
    // the single release in the destructor.
    if (loadStep_ == 0) {
        server->LoadResources(kTextureFirst, kTextureEnd);
        taken_ = true;
        loadStep_ = 1;
    }
    if (!server->AreResourcesReady(kTextureFirst, kTextureEnd))
        return;
    // The layout objects: the common in-and-out layout and the menu's layout and texture.
    const uint64_t ids[] = {server->GetTextureId(1), server->GetTextureId(166),
                            server->GetTextureId(167), server->GetTextureId(165)};
    if (filesState(ids, 4) < 0) {
        fail("ExtraMenuScreen", "an EXTRA menu file did not load");
        return;
    }
    build();
}

void ExtraMenuScreen::build() {
    IfServer* server = IfServer::GetInstance();
    if (!buildLayout(server->GetTextureId(166), -200.0f)) {
        fail("ExtraMenuScreen", "the EXTRA menu layout cannot be built");
        return;
    }
    loadStep_ = 2;
    if (IfParts* window = windowPart())
        window->SetFlag(kIfClosed);
    // The frame stays hidden until moveCursor has an entry to place it on.
    if (IfParts* frame = GetParts(kExtraCursor))
        frame->SetFlag(kIfHidden);
    for (int i = 0; i < kRows; ++i)
        if (auto* t = dynamic_cast<IfPartsTextBase*>(GetParts(kExtraFirstText + i)))
            t->SetText("メニュー");
    IfMessage m(15);
    sendOwner(&m);
    SetStatus(GetStatus() | kStatusReady);
    SetFlags(kSkipPhase1);
}

// Part 0, the window (a lookup of id 0 falls back to the root when the layout has none).
IfParts* ExtraMenuScreen::windowPart() {
    IfParts* p = GetParts(kExtraWindow);
    return p != GetRoot() ? p : nullptr;
}

bool ExtraMenuScreen::IsWindowOpen() {
    IfParts* window = windowPart();
    return window && !window->HasFlag(kIfClosed);
}

// Used for the first opening and again when the contents screen hands back. The list takes input
// only if the layout has a list part.
void ExtraMenuScreen::openWindow() {
    IfMenuRequest162("EXTRA");
    if (IfParts* window = windowPart())
        window->ClearFlag(kIfClosed);
    listFocus_ = GetParts(kExtraList) != nullptr;
    moveCursor();
}

void ExtraMenuScreen::clearBars() {
    IfMenuRequest162("");
    IfMenuRequest164();
}

// Input stops first, even if there is no window to close. A window that is missing or already
// closed does not run the follow-up in windowClosed.
void ExtraMenuScreen::closeWindow() {
    IfParts* window = windowPart();
    listFocus_ = false;
    if (!window || window->HasFlag(kIfClosed))
        return;
    window->SetFlag(kIfClosed);
    windowClosed();
}

// openContents_ picks the way out: set, it opens the contents screen and this menu stays alive
// behind it; clear, the owner is asked to close the menu. It must therefore be set before
// closeWindow.
void ExtraMenuScreen::windowClosed() {
    if (openContents_) {
        manager_->Send(14, kContentsType);
        return;
    }
    clearBars();
    if (closing_)
        return;
    closing_ = true;
    IfMessage m(16);
    m.arg = GetProductId();
    sendOwner(&m);
}

// The cursor frame sits on the entry under the cursor; without an entry it hides.
void ExtraMenuScreen::moveCursor() {
    IfParts* frame = GetParts(kExtraCursor);
    IfParts* entry =
        cursor_ >= 0 && cursor_ < kRows ? GetParts(kExtraFirstEntry + cursor_) : nullptr;
    if (!entry) {
        if (frame)
            frame->SetFlag(kIfHidden);
        IfMenuRequest164();
        return;
    }
    if (frame) {
        const SvVector& at = entry->GetPosition();
        const SvVector& own = frame->GetPosition();
        // Takes x and y from the entry but keeps the frame's own z, so its depth does not change.
        frame->SetPosition(at.x, at.y, own.z);
        frame->ClearFlag(kIfHidden);
    }
    IfMenuRequest163("メニュー説明");
}

// Takes the focus away so the pad cannot move the cursor behind the question; message 19 gives it
// back unless the menu is closing.
void ExtraMenuScreen::ask(const char* text) {
    listFocus_ = false;
    IfShowMessageWindow(text, kChoiceFlags, kAnswerFirst, 0, 0, kExtraType, 0, 0, 0.0f);
}

void ExtraMenuScreen::decide() {
    switch (cursor_) {
        case 0:
            ask("データ連動を行います。\nよろしいですか？");
            return;
        case 2:
            openContents_ = true;
            closeWindow();
            clearBars();
            return;
        default:
            break;
    }
    listFocus_ = true;
}

void ExtraMenuScreen::onPad() {
    if (!listFocus_ || closing_)
        return;
    const PadWords w = padWords();
    if (w.pressed & kPadDecide) {
        playSe(kSeChoose);
        decide();
        return;
    }
    if (w.pressed & kPadCancel) {
        playSe(kSeBack);
        // Tells message 19 that the coming answer belongs to this question and not to the one from
        // entry 0.
        askingReturn_ = true;
        ask("タイトルに戻りますか？");
        return;
    }
    if (w.repeat & (kPadUp | kPadDown)) {
        const int32_t next = cursor_ + ((w.repeat & kPadUp) ? -1 : 1);
        // A row without its entry part cannot be entered, so the cursor stops in front of it.
        if (next >= 0 && next < kRows && GetParts(kExtraFirstEntry + next)) {
            cursor_ = next;
            playSe(kSeCursor);
            moveCursor();
        }
    }
}

int ExtraMenuScreen::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case kIfMsgUpdate:
            if (sender == root && root && root->HasFlag(kIfActive)) {
                if (!windowPart() && !closing_) {
                    // Without its window the menu cannot be used: it asks to be closed at once.
                    closing_ = true;
                    IfMessage close(16);
                    close.arg = GetProductId();
                    sendOwner(&close);
                }
                onPad();
                return 1;
            }
            return 0;
        case 2:
            if (sender == root && message->sub == 1) {
                IfController::OnMessage(sender, message);
                listFocus_ = false;
                if (windowPart())
                    openWindow();
                return 1;
            }
            return IfController::OnMessage(sender, message);
        case 19: {
            // Read and cleared together, so the mark cannot carry over to the answer of a later
            // question.
            const bool asking = askingReturn_;
            askingReturn_ = false;
            if (asking && message->value.i == kAnswerFirst) {
                closeWindow();
                clearBars();
            } else {
                listFocus_ = GetParts(kExtraList) != nullptr;
            }
            return 1;
        }
        case 150:
            // If this stayed set, the next closing of the window would open the contents screen
            // again instead of leaving the menu.
            openContents_ = false;
            cursor_ = 0;
            openWindow();
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}

// ---- a missing screen ----

AdvMissingScreen::AdvMissingScreen(AdvManager* manager, int32_t type, int32_t senderValue)
    : IfController(manager, manager, 0), type_(type), senderValue_(senderValue) {
    // This screen loads no files and has no parts of its own to look up; it exists so that the
    // owner still sees a normal opening and closing.
    SetTag(YqMakeTag("ADMS"));
    YqPrintWarning("AdvManager: screen %d is not in this build; it closes at once.", int(type));
    if (GetRoot()) {
        IfMessage m(15);
        sendOwner(&m);
    }
    ClearFlags(kSkipPhase2);
}

void AdvMissingScreen::Phase2Begin() {
    IfParts* root = GetRoot();
    // The close request waits until the root is active and is sent once.
    if (asked_ || !root || !root->HasFlag(kIfActive))
        return;
    asked_ = true;
    SetFlags(kSkipPhase2);
    IfMessage m(16);
    m.arg = type_;
    sendOwner(&m);
    // The contents screen hands back to the EXTRA menu it was opened from.
    if (type_ == 22) {
        // Message 150 makes the EXTRA menu reopen its window with the cursor on the first row; 21
        // is that menu's type. Without it the menu would stay behind with its window closed.
        IfMessage back(150);
        back.arg = 21;
        sendOwner(&back);
    }
}
