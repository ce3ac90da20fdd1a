/*
 * Shows one message through a font, driven by the formatter. Create, SetMessageTable and
 * SetMessage belong in that order, because each of the first two clears the message id. Draw then
 * advances the layout, and Reveal shows as many glyphs as shown_ counts, where -1 means nothing is
 * laid out yet. The formatter's state 3 marks a finished text, which Layout leaves alone until the
 * state is put back to 1 or a new id is formatted.
 */
#include "standard/sys/MessageTextWindow.h"

#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/sound.h"

namespace {

const int32_t kLineHeights[14] = {14, 14, 16, 16, 16, 13, 16, 15, 15, 15, 17, 15, 17, 16};

}  // namespace

MessageTextWindow::MessageTextWindow() {
    formatter_.Reset();
}

int32_t MessageTextWindow::KindCapacity(int32_t kind) {
    static const int32_t kCapacity[13] = {64, 512, 256, 256, 128, 64, 64,
                                          32, 16,  64,  600, 700, 700};
    return kCapacity[kind < 0 || kind > 12 ? 0 : kind];
}

// Kind 3 gives 16; kind 4 and the remaining kinds give 14.
int32_t MessageTextWindow::KindLineHeight(int32_t kind) {
    const int32_t lineKind = kind == 3 ? 3 : (kind == 4 ? 1 : 0);
    return kLineHeights[lineKind];
}

void MessageTextWindow::Create(CHeap* heap, int32_t kind) {
    messageId_ = -1;
    mode_ = defaultMode_ = 2;
    baseX_ = baseY_ = drawX_ = drawY_ = 0;
    clipW_ = clipH_ = 0;
    lineHeight_ = KindLineHeight(kind);
    shown_ = -1;
    font_.Create(heap, KindCapacity(kind), mode_ | Font::kFlagImmediate);
    font_.SetPosition(baseX_, baseY_);
    font_.SetBoxSize(-1, -1);
    TextCursor::Begin(&font_);
    TextCursor::SetLineHeight(&font_, lineHeight_);
    active_ = false;
}

void MessageTextWindow::Release() {
    font_.Release();
    shown_ = -1;
    active_ = false;
    formatter_.Reset();
}

void MessageTextWindow::SetMessageTable(const MessageTable* table) {
    if (table != nullptr && !table->IsNull()) {
        // Init also forgets the current id, so an id used before is expanded anew from the new
        // table.
        formatter_.Init(*table, MessageStandardCallbacks());
        messageId_ = -1;
        active_ = true;
        return;
    }
    formatter_.Reset();
    RestartText();
    active_ = false;
}

void MessageTextWindow::SetMessage(int32_t id) {
    messageId_ = id;
    // Format is true only for a changed id, so setting the same id repeatedly does not restart the
    // text. A negative id formats nothing.
    if (active_ && id >= 0 && formatter_.Format(id)) {
        RestartText();
        mode_ = defaultMode_;
    }
}

void MessageTextWindow::SetLineHeightKind(int32_t kind) {
    lineHeight_ = kLineHeights[kind < 0 || kind > 13 ? 0 : kind];
}

void MessageTextWindow::SetPosition(int32_t x, int32_t y) {
    drawX_ = x;
    drawY_ = y;
    font_.SetPosition(x, y);
}

void MessageTextWindow::SetColour(uint32_t colour) {
    if (colour != font_.GetColour()) {
        font_.SetColour(colour);
        Restart();
    }
}

void MessageTextWindow::SetSize(int32_t size) {
    font_.SetSize(size);
    Restart();
}

void MessageTextWindow::SetBoxSize(int32_t w, int32_t h) {
    font_.SetBoxSize(w, h);
    Restart();
}

void MessageTextWindow::SetAlign(int32_t align) {
    font_.SetAlign(align);
    Restart();
}

// The formatter keeps its revealed count, so a finished text comes back whole in the next Layout
// instead of being typed again.
void MessageTextWindow::Restart() {
    shown_ = -1;
    if (formatter_.State() == 3) {
        formatter_.SetState(1);
    }
}

void MessageTextWindow::RestartText() {
    font_.Clear();
    shown_ = -1;
    TextCursor::Begin(&font_);
    TextCursor::Start(&font_, formatter_.Text());
}

void MessageTextWindow::Rewind() {
    messageId_ = -1;
    formatter_.ClearCurrentLine();
}

int32_t MessageTextWindow::Draw() {
    return active_ ? Layout() : 0;
}

int32_t MessageTextWindow::Layout() {
    if (messageId_ >= 0 && formatter_.Format(messageId_)) {
        RestartText();
        mode_ = defaultMode_;
    }
    if (formatter_.State() == 3) {
        return TextCursor::LineCount();
    }
    MessageStep step;
    formatter_.Rewind();
    TextCursor::Home();
    // Tags met in the previous pass may have changed line height and colour, so both are set
    // again.
    TextCursor::SetLineHeight(&font_, lineHeight_);
    TextCursor::SetColour(&font_, font_.GetColour());
    const int32_t glyphs = font_.GetGlyphCount();
    int32_t previous = -1;
    while (formatter_.Step(&font_, &step, false) == 1) {
        // At the end of the text Step leaves glyphIndex as it was; this test keeps the last glyph
        // from being placed twice and skips an empty text.
        if (step.glyphIndex != previous && step.glyphIndex > 0) {
            previous = step.glyphIndex;
            const int32_t shown = step.glyphIndex < glyphs ? step.glyphIndex : glyphs;
            if (shown > shown_) {
                shown_ = shown;
            }
            TextCursor::PutGlyph(&font_, step.glyphIndex - 1);
        }
        // State 3 has to end the loop, as a further Step would set it running again. In page break
        // mode a newly revealed glyph ends it too, giving one per call; otherwise the whole text
        // is laid out at once.
        if (step.state == 3 || (step.state == 2 && (mode_ & kModePageBreak) != 0)) {
            break;
        }
    }
    lineCount_ = TextCursor::LineCount() + 1;
    return TextCursor::LineCount();
}

void MessageTextWindow::Reveal() {
    if (shown_ < 0) {
        return;
    }
    // Clipped mode wins when several mode bits are set.
    if ((mode_ & kModeClipped) != 0) {
        font_.SetVisibleLength(shown_);
        font_.DrawClipped(baseX_, baseY_, clipW_, clipH_);
    } else if ((mode_ & (kModePageBreak | kModeCursor)) != 0) {
        TextCursor::Reveal(&font_, shown_);
    }
}

void MessageTextWindow::MarqueeStep() {
    const int32_t width = font_.GetTextWidth();
    if (shown_ < 0 || clipW_ >= width) {
        return;
    }
    SetPosition(drawX_ - 1, drawY_);
    TextCursor::Home();
    TextCursor::SetLineHeight(&font_, lineHeight_);
    TextCursor::SetColour(&font_, font_.GetColour());
    for (int32_t i = 0; i < shown_ && i < font_.GetGlyphCount(); ++i) {
        FontVertex v[2];
        if (font_.GetGlyphVertices(i, v) == 0 && v[0].x + drawX_ < baseX_) {
            font_.OffsetGlyph(i, width, 0);
        }
    }
    // With base 10 and width 100, drawX_ runs from 9 down to -91 and then returns to 9, which is
    // -91 plus one width. State 1 makes the next Layout place the shifted glyphs afresh, while
    // shown_ stays as it is.
    if (drawX_ < baseX_ - width) {
        SetPosition(baseX_ - 1, drawY_);
        if (formatter_.State() == 3) {
            formatter_.SetState(1);
        }
    }
}

// The slots are read when a new id is expanded, so arguments have to be set before SetMessage.
// Windows share this one store.
void MessageTextWindow::SetArgument(const char16_t* text, int32_t slot) {
    MessageArgB(text, slot);
}

int32_t MessageTextWindow::PlaySe(int32_t bank, int32_t effect) {
    return sound_play_se(bank, effect);
}
