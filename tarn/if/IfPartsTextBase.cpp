#include "tarn/if/IfPartsTextBase.h"

#include <cstring>
#include <new>

#include "tarn/if/IfTextSource.h"

IfPartsTextBase::~IfPartsTextBase() {
    delete[] text_;
}

void IfPartsTextBase::SetText(const char* text) {
    delete[] text_;
    text_ = nullptr;
    if (!text)
        return;
    const size_t n = std::strlen(text);
    text_ = new (std::nothrow) char[n + 1];
    if (text_)
        std::memcpy(text_, text, n + 1);
}

void IfPartsTextBase::SetTextId(uint32_t textId) {
    textId_ = textId;
    // Without the text pack server the shown text stays.
    if (IfTextAvailable())
        SetText(IfGetText(textId));
}
