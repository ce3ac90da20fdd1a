#pragma once
// The text box control: its text broken into lines (at line feeds and past the line width in
// bytes), at most 50 line starts, and the visible lines from the scroll line handed to its text
// part without cutting a double-byte character.
#include <cstdint>

#include "tarn/if/IfPartsTextBox.h"

class BmIfCtrlTextBox : public IfPartsTextBoxBase {
  public:
    static constexpr int32_t kMaxLines = 50;

    using IfPartsTextBoxBase::IfPartsTextBoxBase;

    int32_t GetLineCount() const { return lineCount_; }
    // The byte offset where a line starts; -1 outside the recorded lines.
    int32_t GetLineStart(int32_t line) const;

  protected:
    void OnTextChanged() override { _calcLines(); }
    void LayoutText() override { _setDrawText(); }
    virtual void _setDrawText();
    virtual void _calcLines();

  private:
    int32_t lineCount_ = 0;
    int32_t lineStarts_[kMaxLines] = {};
};
