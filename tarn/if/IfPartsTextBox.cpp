/*
 * Joins a text part and a scroll bar into one control and lays the text out again when the string
 * or the scroll line changes. Both parts are made with relay_ as their owner; OnMessage takes the
 * new line from the bar's scroll message and passes every message on through Notify.
 */
#include "tarn/if/IfPartsTextBox.h"

#include <cstring>
#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/vok/VokTextBox.h"

IfPartsTextBoxBase::~IfPartsTextBoxBase() {
    // relay_ owns the parts and is destroyed before the base destructor runs, so they cannot be
    // left for that.
    DeleteChildren();
    delete[] text_;
}

int IfPartsTextBoxBase::CreateParts(IfPartsFactory* factory) {
    if (!factory || textPart_ || bar_)
        return 0;
    IfPartsDesc desc{-1, &relay_, GetSprite() ? GetSprite()->sprite : nullptr,
                     GetSprite() ? GetSprite()->texture : nullptr, GetSprite() ? 100 : 0};
    IfParts* text = factory->CreateText(desc);
    IfParts* bar = factory->CreateScrollBar(desc);
    textPart_ = dynamic_cast<IfPartsTextBase*>(text);
    bar_ = dynamic_cast<IfPartsScrollBar*>(bar);
    // The uncast pointers are deleted, because a part of the wrong type leaves its cast pointer
    // null.
    if (!textPart_ || !bar_) {
        delete text;
        delete bar;
        textPart_ = nullptr;
        bar_ = nullptr;
        return 0;
    }
    textPart_->Attach(this, 0, 0);
    bar_->Attach(this, 0, 0);
    return 1;
}

int IfPartsTextBoxBase::Update() {
    if (bar_ && bar_->Update() != 0)
        return 1;
    return IfParts::Update();
}

void IfPartsTextBoxBase::SetText(const char* text) {
    delete[] text_;
    text_ = nullptr;
    if (text) {
        const size_t n = std::strlen(text);
        text_ = new (std::nothrow) char[n + 1];
        if (text_)
            std::memcpy(text_, text, n + 1);
    }
    OnTextChanged();
    LayoutText();
}

void IfPartsTextBoxBase::SetTextId(uint32_t textId) {
    if (IfTextAvailable())
        SetText(IfGetText(textId));
}

int IfPartsTextBoxBase::OnMessage(IfParts* sender, IfMessage* message) {
    if (bar_ && sender == bar_ && message->id == kIfMsgScrolled) {
        if (bar_->GetScrollPosition() != scrollLine_) {
            scrollLine_ = bar_->GetScrollPosition();
            LayoutText();
        }
        SetFlag(kIfDirty);
    }
    return Notify(message);
}

void IfPartsTextBoxBase::SetScrollLine(int32_t line) {
    if (!bar_) {
        scrollLine_ = line;
        return;
    }
    // No clamped line equals -1, so the bar's message makes OnMessage lay the text out even when
    // the line is the same as before.
    scrollLine_ = -1;
    bar_->SetScrollPosition(line);
}

void IfPartsTextBoxBase::SetTextArea(int32_t columns, int32_t lines) {
    columns_ = columns;
    lines_ = lines;
    if (auto* font = dynamic_cast<IfPartsFontText*>(textPart_))
        if (VokTextBox* box = font->GetTextObject())
            box->SetBufferSize(columns, lines);
    if (bar_) {
        bar_->SetVisible(lines);
        bar_->SetTotal(lines);
    }
    // Done after the bar has its new range, as the bar clamps the line to it.
    SetScrollLine(0);
}
