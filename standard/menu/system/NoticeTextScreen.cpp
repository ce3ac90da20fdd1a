#include "standard/menu/system/NoticeTextScreen.h"

void NoticeTextScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    started_ = false;
}

void NoticeTextScreen::OnStart() {
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    const uint32_t flags = (variant_ == 1 || variant_ < 0) ? ViewControl::kFlagTimeLimit : 0;
    control.Create(pack_.Item(1, 6), pack_.Set(1), Input(), flags, 5, heap);
    control.CreatePartsInstance(pack_.Item(0, 2), pack_.Set(0), 3);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(8, 9, 1, kMaxChars);
    started_ = true;
    control.SetText(0, text_);
}

void NoticeTextScreen::SetText(const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && n < kMaxChars && text[n] != 0; ++n) {
        text_[n] = text[n];
    }
    text_[n] = 0;
    if (started_) {
        control.SetText(0, text_);
    }
}
