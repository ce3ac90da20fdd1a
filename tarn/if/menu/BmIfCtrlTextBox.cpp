/*
 * Cuts a text into lines and hands the visible ones to the text part. _calcLines records the byte
 * offset of each line start and gives the scroll bar the count; _setDrawText copies bytes between
 * two of those offsets, so _calcLines must have run on the same text.
 */
#include "tarn/if/menu/BmIfCtrlTextBox.h"

#include <cstring>

#include "tarn/if/IfPartsScrollBar.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

// In Shift-JIS, 0xA1 to 0xDF are single-byte katakana and so are not lead bytes.
bool isLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || b >= 0xE0;
}

}  // namespace

int32_t BmIfCtrlTextBox::GetLineStart(int32_t line) const {
    return line >= 0 && line < lineCount_ ? lineStarts_[line] : -1;
}

void BmIfCtrlTextBox::_calcLines() {
    std::memset(lineStarts_, 0, sizeof lineStarts_);
    lineCount_ = 0;
    const char* text = GetText();
    if (!text)
        return;
    lineStarts_[0] = 0;
    // An empty text still counts as one line.
    lineCount_ = 1;
    const uint32_t width = uint32_t(GetColumns());
    uint32_t column = 0;
    // Line starts past the table are not recorded: the text shows its first 50 lines.
    for (int32_t i = 0; text[i] && lineCount_ < kMaxLines; ++i) {
        if (text[i] == '\n' || column > width) {
            lineStarts_[lineCount_++] = i + 1;
            column = 0;
        } else {
            ++column;
        }
    }
    if (IfPartsScrollBar* bar = GetScrollBar())
        bar->SetTotal(lineCount_);
}

void BmIfCtrlTextBox::_setDrawText() {
    const char* text = GetText();
    IfPartsTextBase* part = GetTextPart();
    if (!text || !part)
        return;
    // Cleared first, so an early return below leaves the part blank.
    part->SetText("");
    const int32_t top = GetScrollLine();
    if (top < 0 || top >= lineCount_)
        return;
    const int32_t endLine = top + GetVisibleLines();
    if (endLine >= kMaxLines || endLine <= top + 1)
        return;
    const int32_t start = lineStarts_[top];
    // For "ab\ncd\nef" the starts are 0, 3 and 6; two lines from the top end at 6 - 1 = 5, giving
    // "ab\ncd".
    int32_t end = endLine < lineCount_ ? lineStarts_[endLine] - 1 : int32_t(std::strlen(text));
    if (end < 1)
        return;
    if (isLeadByte(uint8_t(text[end - 1])))
        --end;
    if (start >= end)
        return;
    const uint32_t n = uint32_t(end - start);
    char* buffer = static_cast<char*>(YqAlloc(n + 1));
    if (!buffer) {
        YqPrintf("[IF][BmIfCtrlTextBox::_setDrawText] text heap alloc failed\n");
        return;
    }
    std::memcpy(buffer, text + start, n);
    buffer[n] = '\0';
    part->SetText(buffer);
    YqFree(buffer);
}
