/*
 * Takes a line of text through the on-screen keyboard and hands it to the caller only after it
 * passes a check. Create builds the controller and Setup copies the parameters and makes the
 * screens; from then on Update moves state_ along. The states lend the volatile memory to the
 * dialog, run the keyboard, take the memory back, then call CheckText on text_. A refused text
 * leads through the message window back to state 1, while an accepted one is copied out and the
 * screens are popped. The keyboard object is owned here and deleted by whichever of ReleaseScreens
 * and the destructor comes first.
 */
#include "standard/menu/system/MenuCtrl_TextInput.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/TaskManager.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/TextInputScreen.h"
#include "standard/ui/MenuScreen.h"

namespace {

// Stops at the terminator or at capacity, whichever comes first; a null text counts as length 0.
int32_t UnitLength(const uint16_t* text, int32_t capacity) {
    int32_t n = 0;
    while (text != nullptr && n < capacity && text[n] != 0) {
        ++n;
    }
    return n;
}

// Copies at most `capacity - 1` units and always terminates.
void CopyTerminated(uint16_t* to, const uint16_t* from, int32_t capacity) {
    if (to == nullptr || capacity <= 0) {
        return;
    }
    // One unit is kept back for the terminator: capacity 5 copies at most four units. A null
    // source gives an empty string.
    const int32_t n = UnitLength(from, capacity - 1);
    for (int32_t i = 0; i < n; ++i) {
        to[i] = from[i];
    }
    to[n] = 0;
}

// Plain substring search, exact unit by unit. An empty word matches nothing, so a blank table
// entry can't refuse every text. With length 5 and a word of 3, the start positions tried are 0, 1
// and 2.
bool Contains(const uint16_t* text, int32_t length, const char16_t* word) {
    const int32_t w = UnitLength(reinterpret_cast<const uint16_t*>(word), 0x7FFFFFFF);
    if (w == 0 || w > length) {
        return false;
    }
    for (int32_t at = 0; at + w <= length; ++at) {
        int32_t i = 0;
        while (i < w && text[at + i] == static_cast<uint16_t>(word[i])) {
            ++i;
        }
        if (i == w) {
            return true;
        }
    }
    return false;
}

}  // namespace

MenuCtrl_TextInput::~MenuCtrl_TextInput() {
    if (keyboard_ != nullptr) {
        keyboard_->ReleaseResources();
        delete keyboard_;
        keyboard_ = nullptr;
    }
}

MenuCtrl_TextInput* MenuCtrl_TextInput::Create(TaskBase* owner, const TextInputParams& params,
                                               CHeap* heap) {
    // Keeps the chosen heap current for the allocation and the set-up calls below; a null heap
    // means the one already current.
    HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
    auto* ctrl = new MenuCtrl_TextInput(owner, heap);
    if (ctrl == nullptr) {
        return nullptr;
    }
    ctrl->Bind(nullptr, nullptr, 0);
    ctrl->Init();
    // Comes after construction because it calls the virtual CreateScreens.
    ctrl->Setup(params);
    ctrl->StartSound();
    return ctrl;
}

void MenuCtrl_TextInput::Setup(const TextInputParams& params) {
    for (uint16_t& u : text_) {
        u = 0;
    }
    // Copies the pointers, not what they point to. The caller's output, result, initial text and
    // description must therefore outlive their use by Start and Update.
    params_ = params;
    if (params_.initialText != nullptr && params_.maxLength > 0) {
        // A maxLength of 10 gives room 11, so ten units and the terminator; from 129 up the room
        // is capped at the 129 units of text_.
        const int32_t room = params_.maxLength < kTextUnits ? params_.maxLength + 1 : kTextUnits;
        CopyTerminated(text_, params_.initialText, room);
    }
    // Last, since the keyboard is set up from params_.
    CreateScreens();
}

void MenuCtrl_TextInput::CreateScreens() {
    AllocScreenHandles(2);
    {
        HeapScope scope(Heap() != nullptr ? Heap() : MemCurrentHeap());
        // Held outside the screen handles, so its updates, status tests and deletion are done by
        // hand in this class.
        keyboard_ = new TextInputScreen;
    }
    if (keyboard_ != nullptr) {
        keyboard_->Setup(params_.keyboardLimit, params_.kind, params_.inputType);
    }
    CreateMessageWindow(Heap());
    messageFile_ = AcquireMenuTextFile(*this, kMessageFile);
    keyboardFile_ = AcquireMenuTextFile(*this, kKeyboardFile);
    state_ = 0;
}

void MenuCtrl_TextInput::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
    // After the general layer, which would otherwise replace the message window's own.
    SetScreenLayer(messageWindowHandle_, 200);
}

void MenuCtrl_TextInput::Start() {
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    table_ = MenuTextFileTable(messageFile_);
    if (keyboard_ != nullptr) {
        keyboard_->SetInitialText(params_.initialText);
    }
    SetScreensFlags(MenuScreen::kFlagHidden);
    // Only a request: state 1 waits until the memory is really released before it starts the
    // keyboard.
    GetVolatileHeap().RequestDialogRelease();
    state_ = 1;
}

void MenuCtrl_TextInput::Open() {
    OpenScreens();  // hidden screens stay closed
}

void MenuCtrl_TextInput::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messageFile_);
    ReleaseMenuTextFile(*this, keyboardFile_);
    if (keyboard_ != nullptr) {
        keyboard_->ReleaseResources();
        delete keyboard_;
        keyboard_ = nullptr;
    }
}

// Leaves exactly one error code for text_, with kNoError meaning accepted. An empty text is judged
// by forbidEmpty alone, and a forbidden word ends the check before the characters are looked at.
void MenuCtrl_TextInput::CheckText() {
    error_ = kNoError;
    const int32_t length = UnitLength(text_, kTextUnits - 1);
    if (length == 0) {
        error_ = params_.forbidEmpty != 0 ? kEmpty : kNoError;
        return;
    }
    for (int32_t id = 0; id < kForbiddenWords; ++id) {
        // A word is refused anywhere inside the text, not just when it is the whole text.
        if (Contains(text_, length, MessageTableGetTextOrBlank(table_, id))) {
            error_ = kForbiddenWord;
            return;
        }
    }
    int32_t spaces = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint16_t u = text_[i];
        // Ordinary and ideographic spaces count alike, and a text of nothing else is refused
        // below. "A B" has one space in three units and passes; three spaces count 3 of 3 and
        // fail.
        if (u == 0x0020 || u == 0x3000) {
            ++spaces;
        } else if (u == 0x007B || u == 0x005C) {
            error_ = kForbiddenChar;
        }
    }
    if (spaces >= length) {
        error_ = kForbiddenChar;
    }
}

void MenuCtrl_TextInput::CopyOutput() const {
    // Always terminated, even where a caller lets the keyboard type past its buffer.
    CopyTerminated(params_.output, text_, params_.maxLength);
}

int32_t MenuCtrl_TextInput::Update() {
    // The keyboard is driven in whatever state the controller is, from the moment its resources
    // are acquired.
    if (keyboard_ != nullptr && keyboardAcquired_) {
        keyboard_->Update();
        keyboard_->FrameStep(gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2);
    }
    VolatileHeap& memory = GetVolatileHeap();
    switch (state_) {
        case 0:
            if (!AreResourcesLoaded()) {
                return 2;
            }
            // Waits for the loaded files because the keyboard's text table comes from one of them;
            // the flag makes this happen once.
            if (keyboard_ != nullptr && !keyboardAcquired_) {
                keyboard_->AcquireResources(MenuTextFileTable(keyboardFile_));
                keyboardAcquired_ = true;
            }
            return (AreScreensStatus(1) && keyboard_ != nullptr && keyboard_->GetStatus() == 1) ? 1
                                                                                                : 2;
        case 1:
            if (memory.IsReleasedForDialog() && keyboard_ != nullptr) {
                // The screen's start sets the kind's description; the caller's replaces it.
                keyboard_->Start();
                if (params_.description != nullptr) {
                    keyboard_->SetPrompt(params_.description);
                }
                keyboard_->Update();
                state_ = 2;
            }
            return 2;
        case 2:
            // Both are needed: the keyboard has closed and it holds a decision above 0.
            if (keyboard_->GetStatus() == 6 && keyboard_->GetDecision() > 0) {
                state_ = 3;
            }
            return 2;
        case 3:
            lastDecision_ = keyboard_->GetDecision();
            // Written before the check, so a refused text is followed by another keyboard run and
            // a newer value here.
            if (params_.result != nullptr) {
                *params_.result = lastDecision_;
            }
            // On decision 4 the text is not fetched and text_ keeps its earlier content.
            if (lastDecision_ != 4) {
                for (uint16_t& u : text_) {
                    u = 0;
                }
                keyboard_->GetText(text_, kTextUnits - 1);
            }
            memory.EndDialogRelease();
            state_ = 5;
            return 2;
        case 5:
            // The check and a possible message wait until the memory is back from the dialog.
            if (!memory.IsReleasedForDialog()) {
                state_ = 6;
            }
            return 2;
        case 6:
            CheckText();
            state_ = 7;
            return 2;
        case 7:
            if (error_ == kNoError) {
                if (lastDecision_ != 4) {
                    CopyOutput();
                }
                keyboard_->OnClose();
                PopAndCloseScreens();
                state_ = 13;
            } else {
                state_ = 9;
            }
            return 2;
        case 9:
            ClearScreenFlags(messageWindowHandle_, 0xFFFFFFFFu);
            // The error code picks the message: kForbiddenChar is 2, which gives 10002.
            message_ = MessageWindow::Message{&table_, kErrorMessageBase + error_};
            SetMessage(&message_, 0, 0);
            OpenScreen(messageWindowHandle_);
            OpenMessageWindow(2);
            state_ = 10;
            return 2;
        case 10:
            if (IsMessageAcknowledged()) {
                CloseMessageWindow();
                state_ = 11;
            }
            return 2;
        case 11:
            if (IsScreenStatus(messageWindowHandle_, 6)) {
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                // Lends the memory again, since state 1 will not restart the keyboard without it.
                memory.RequestDialogRelease();
                state_ = 1;
            }
            return 2;
        case 13:
            // Finished only when the screens have closed and the memory is no longer lent out.
            return (AreScreensStatus(6) && !memory.IsReleasedForDialog()) ? 3 : 2;
        default:
            return 2;
    }
}
