#pragma once
// The base of the text box control (kind 18): a text part and a scroll bar of its own, built
// through the factory, with the text kept here. The control lays the text out (LayoutText)
// after every change of text (OnTextChanged first) and of the scroll line.
#include <cstdint>

#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsRelay.h"

class IfPartsFactory;
class IfPartsScrollBar;
class IfPartsTextBase;

constexpr int32_t kIfKindTextBox = 18;

class IfPartsTextBoxBase : public IfParts {
  public:
    IfPartsTextBoxBase(int16_t id, IfProduct* owner, SvSprite* sprite, SvObject* texture)
        : IfParts(id, owner, kIfKindTextBox, sprite, texture), relay_(this) {}
    // Its children go while their owner still lives.
    ~IfPartsTextBoxBase() override;
    // Makes the text part (factory slot 3) and the scroll bar (slot 11) and attaches both;
    // 0 when either is missing.
    int CreateParts(IfPartsFactory* factory);
    int Update() override;
    void SetText(const char* text);
    // The text of a text-pack id once the text pack server runs; until then nothing changes.
    void SetTextId(uint32_t textId);
    const char* GetText() const { return text_; }
    // A value word the control keeps for its screen.
    void SetUserValue(int32_t value) override { value_ = value; }
    int32_t GetUserValue() override { return value_; }
    int OnMessage(IfParts* sender, IfMessage* message);
    // With a scroll bar the line goes through the bar (clamped there, back as message 8).
    void SetScrollLine(int32_t line);
    // A text area of that many lines of that many characters, scrolled to line 0.
    void SetTextArea(int32_t columns, int32_t lines);
    int32_t GetScrollLine() const { return scrollLine_; }
    int32_t GetColumns() const { return columns_; }
    int32_t GetVisibleLines() const { return lines_; }
    IfPartsTextBase* GetTextPart() const { return textPart_; }
    IfPartsScrollBar* GetScrollBar() const { return bar_; }
    IfProduct* GetRelay() { return &relay_; }

  protected:
    // The control's own: lay the text out for the scroll line, and hear of a new text.
    virtual void LayoutText() {}
    virtual void OnTextChanged() {}
    uint8_t* LayoutBlock() { return layout_; }

  private:
    IfPartsRelay<IfPartsTextBoxBase> relay_;
    char* text_ = nullptr;
    int32_t scrollLine_ = 0;
    int32_t lines_ = 0;
    int32_t columns_ = 0;
    int32_t value_ = 0;
    uint8_t layout_[200] = {};
    IfPartsTextBase* textPart_ = nullptr;
    IfPartsScrollBar* bar_ = nullptr;
};
