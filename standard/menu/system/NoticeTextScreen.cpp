/*
 * Builds a one-text notice on start and keeps its own copy of the text, which can therefore be set
 * before or after the control exists.
 */
#include "standard/menu/system/NoticeTextScreen.h"

#include "standard/ui/NoticeText.h"

void NoticeTextScreen::ReleaseResources() {
    control.Release();
    pack_.Release(*this);
    // From here SetText only stores, so it cannot touch the released control.
    started_ = false;
}

void NoticeTextScreen::OnStart() {
    pack_.Open(0, "layout", heap);
    pack_.Open(1, "parts", heap);
    const uint32_t flags = (variant_ == 1 || variant_ < 0) ? ViewControl::kFlagTimeLimit : 0;
    CreateNoticeText(control, pack_.Item(1, 6), pack_.Set(1), pack_.Item(0, 2), pack_.Set(0),
                     Input(), flags, heap, kMaxChars);
    started_ = true;
    control.SetText(0, text_);
}

void NoticeTextScreen::SetText(const char16_t* text) {
    CopyNoticeText(text_, text, kMaxChars);
    if (started_) {
        control.SetText(0, text_);
    }
}
