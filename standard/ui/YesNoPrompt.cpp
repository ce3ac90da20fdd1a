/*
 * Keeps the prompt's wording in a fixed buffer that can be filled before or after the screen
 * starts. BuildExtras gives the buffer to the new text box, and once the screen is started
 * ShowText pushes accepted changes to box 0.
 */
#include "standard/ui/YesNoPrompt.h"

#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kTextTopLeft = 4;
constexpr int32_t kTextBottomRight = 5;

}  // namespace

YesNoPrompt::YesNoPrompt(TaskBase* owner, int32_t id, CHeap* heap)
    : YesNoScreenBase(owner, id, heap, kPack, 2) {
    SetMessageId(0);
}

void YesNoPrompt::SetMessageId(int32_t n) {
    messageId_ = n >= 0 && n < kMessageCount ? n : 0;
    const char16_t* text = SysMsgTable17Text(messageId_);
    int32_t i = 0;
    // Stops after 63 units to leave room for the terminator; a null table text gives an empty
    // prompt.
    for (; text != nullptr && text[i] != 0 && i < kTextCapacity - 1; ++i) {
        text_[i] = text[i];
    }
    text_[i] = 0;
    ShowText();
}

void YesNoPrompt::SetMessageText(const char16_t* text) {
    if (text == nullptr) {
        return;
    }
    // Measured before copying, so a refused text leaves text_ untouched.
    int32_t n = 0;
    while (text[n] != 0) {
        if (++n > kTextCapacity - 1) {
            return;  // too long: the old text stays
        }
    }
    for (int32_t i = 0; i <= n; ++i) {
        text_[i] = text[i];
    }
    ShowText();
}

void YesNoPrompt::Open() {
    ResetDecision();
}

void YesNoPrompt::ShowText() {
    if (state == kStarted) {
        control.SetText(0, text_);
    }
}

void YesNoPrompt::BuildExtras() {
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddTextBox(kTextTopLeft, kTextBottomRight, text_, 1, kTextCapacity);
}
