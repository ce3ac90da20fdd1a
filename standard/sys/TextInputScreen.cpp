/*
 * Runs the system's on-screen keyboard as a screen and keeps the entered text. Setup, the texts
 * and Start come first; after that Update polls the keyboard and moves request_ from 1 (wanted)
 * through 2 (starting), 3 (visible) and 4 (shutting down) to 5 (finished). FrameStep drives the
 * keyboard while it is visible. At the end phase_ becomes 6 and decision_ tells how the input
 * ended, with the text available from GetText.
 */
#include "standard/sys/TextInputScreen.h"

#include <cstring>

#include "platform/utility/SystemParam.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/UtilityDialogBase.h"

namespace {

// Modes 0, 1 and 3: every Japanese set but half-width katakana; mode 2: kana and kanji;
// mode 100: Latin letters.
int32_t InputTypeOfMode(int32_t mode) {
    switch (mode) {
        case 2:
            return 0xD000;
        case 100:
            return 12;
        default:
            return 0xDF00;
    }
}

// Copies at most capacity - 1 units and zeroes the rest, so the result is terminated and holds
// nothing of a longer earlier text. A null source gives an empty text.
void CopyUnits(uint16_t* to, const uint16_t* from, int32_t capacity) {
    int32_t n = 0;
    if (from != nullptr) {
        while (n < capacity - 1 && from[n] != 0) {
            to[n] = from[n];
            ++n;
        }
    }
    for (; n < capacity; ++n) {
        to[n] = 0;
    }
}

// An empty text counts as blank, as does one made up only of ASCII or ideographic (0x3000) spaces.
bool IsBlank(const uint16_t* text) {
    for (int32_t i = 0; i < TextInputScreen::kOutputUnits && text[i] != 0; ++i) {
        if (text[i] != u' ' && text[i] != 0x3000) {
            return false;
        }
    }
    return true;
}

}  // namespace

void TextInputScreen::Setup(int32_t maxLength, int32_t mode, int32_t inputType) {
    // Clamped so that the longest text still leaves one unit of output_ for the terminator.
    maxLength_ = maxLength < 0 ? 0 : (maxLength > kOutputUnits - 1 ? kOutputUnits - 1 : maxLength);
    mode_ = mode;
    inputType_ = inputType != -1 ? inputType : InputTypeOfMode(mode);
    ready_ = true;
}

void TextInputScreen::SetInitialText(const uint16_t* text) {
    CopyUnits(initial_, text, kInitialUnits);
}

void TextInputScreen::SetPrompt(const uint16_t* text) {
    CopyUnits(prompt_, text, kPromptUnits);
}

// The terminator is written only if there is room: a text of length units or more fills the buffer
// without one.
void TextInputScreen::GetText(uint16_t* buffer, int32_t length) const {
    if (buffer == nullptr || length <= 0) {
        return;
    }
    int32_t n = 0;
    while (n < length && n < kOutputUnits && output_[n] != 0) {
        buffer[n] = output_[n];
        ++n;
    }
    if (n < length) {
        buffer[n] = 0;
    }
}

void TextInputScreen::AcquireResources(const MessageTable& texts) {
    texts_ = texts;
    Fill();
    if (phase_ == 7) {
        phase_ = 1;
    }
}

void TextInputScreen::ReleaseResources() {
    if (request_ == 3 || request_ == 4) {
        sceUtilityOskShutdownStart();
    }
    texts_ = MessageTable();
}

// Rebuilds the whole request, which also clears the last result. It holds pointers to field_,
// prompt_, initial_ and output_, so this object must stay in place while the keyboard runs.
void TextInputScreen::Fill() {
    int buttons = 0;
    if (sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_UNKNOWN, &buttons) != 0) {
        buttons = 0;
    }
    params_ = SceUtilityOskParams{};
    UtilityDialogBase(params_.base, sizeof params_, buttons);
    params_.datacount = 1;
    params_.data = &field_;
    field_ = SceUtilityOskData{};
    field_.unk_00 = 1;
    field_.language = 1;
    field_.inputtype = inputType_;
    field_.lines = 1;
    field_.unk_24 = 1;
    field_.desc = prompt_;
    field_.intext = initial_;
    field_.outtextlength = kOutputUnits - 1;
    field_.outtext = output_;
    field_.result = 0;
    field_.outtextlimit = maxLength_;
}

// mode_ also selects the prompt from texts_, replacing any prompt set earlier, so Setup and
// AcquireResources belong before this call. The keyboard itself is opened by the next Update.
void TextInputScreen::Start() {
    const char16_t* text = MessageTableGetTextOrBlank(texts_, mode_);
    uint16_t prompt[kPromptUnits] = {};
    for (int32_t i = 0; text != nullptr && i < kPromptUnits - 1 && text[i] != 0; ++i) {
        prompt[i] = static_cast<uint16_t>(text[i]);
    }
    SetPrompt(prompt);
    phase_ = 3;
    request_ = 1;
}

bool TextInputScreen::StartKeyboard() {
    if (!ready_) {
        return false;
    }
    std::memset(output_, 0, sizeof output_);
    Fill();
    // On failure request_ and phase_ are unchanged, so Update tries again at its next call.
    if (sceUtilityOskInitStart(&params_) != 0) {
        return false;
    }
    request_ = 2;
    // -1 stands for no decision yet; Update keeps it if the keyboard ends with a result it does
    // not know.
    decision_ = -1;
    phase_ = 3;
    return true;
}

// Makes at most one step per call, each after the keyboard reports the status it waits for.
void TextInputScreen::Update() {
    switch (request_) {
        case 1:
        case 5:
            if (phase_ == 3) {
                StartKeyboard();
            }
            break;
        case 2:
            if (sceUtilityOskGetStatus() == PSP_UTILITY_DIALOG_VISIBLE) {
                request_ = 3;
            }
            break;
        case 3:
            if (sceUtilityOskGetStatus() == PSP_UTILITY_DIALOG_QUIT &&
                sceUtilityOskShutdownStart() == 0) {
                request_ = 4;
            }
            break;
        case 4:
            if (sceUtilityOskGetStatus() == PSP_UTILITY_DIALOG_NONE) {
                request_ = 5;
                phase_ = 6;
                previousDecision_ = decision_;
                switch (field_.result) {
                    case PSP_UTILITY_OSK_RESULT_CANCELLED:
                        decision_ = 4;
                        break;
                    case PSP_UTILITY_OSK_RESULT_CHANGED:
                        // 5 means usable text, whether edited or not; blank text gives 3 if it was
                        // changed and 2 if it was not.
                        decision_ = IsBlank(output_) ? 3 : 5;
                        break;
                    case PSP_UTILITY_OSK_RESULT_UNCHANGED:
                        decision_ = IsBlank(output_) ? 2 : 5;
                        break;
                    default:
                        decision_ = previousDecision_;
                        break;
                }
            }
            break;
        default:
            break;
    }
}

void TextInputScreen::OnClose() {
    // Takes effect only while no keyboard is up. Leaving phase 3 also stops Update from opening
    // one that was still waiting; in between, phase_ changes when the shutdown is complete.
    if (request_ == 1 || request_ == 5) {
        phase_ = 6;
    }
}

void TextInputScreen::FrameStep(int32_t framesPerTick) {
    if (request_ == 3) {
        sceUtilityOskUpdate(framesPerTick);
    }
}
