#pragma once
// MessageTextWindow: one message of a message table shown in a Font, laid out glyph by glyph
// as the formatter's typewriter advances, drawn clipped to a box, and run as a marquee when it
// is wider than the box. Screens embed it for their messages and captions; the scrolling list
// keeps one per text row.
// Module of the system services; it uses the text objects, the formatter and the sound system.
#include <cstdint>

#include "standard/sys/Font.h"
#include "standard/sys/MessageFormatter.h"

class CHeap;

class MessageTextWindow {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kModePageBreak = 2;
    static constexpr int32_t kModeCursor = 4;
    static constexpr int32_t kModeClipped = 8;

    MessageTextWindow();
    virtual ~MessageTextWindow() = default;

    void Create(CHeap* heap, int32_t kind);
    void Release();
    // Binds a table (the formatter with the standard callbacks); null unbinds.
    void SetMessageTable(const MessageTable* table);
    void SetMessage(int32_t id);
    void SetMode(int32_t mode) { mode_ = defaultMode_ = mode; }
    void SetModeFour() { mode_ = 4; }
    void SetLineHeightKind(int32_t kind);
    void SetBasePosition(int32_t x, int32_t y) {
        baseX_ = x;
        baseY_ = y;
    }
    void SetClipSize(int32_t w, int32_t h) {
        clipW_ = w;
        clipH_ = h;
    }
    void SetPosition(int32_t x, int32_t y);
    void SetColour(uint32_t colour);
    void SetSize(int32_t size);
    void SetBoxSize(int32_t w, int32_t h);
    void SetAlign(int32_t align);
    void SetDepth(float depth) { font_.SetDepth(depth); }
    void Restart();
    void RestartText();
    void Rewind();
    // Lays the message out (once active); the cursor's line count, 0 while unbound.
    int32_t Draw();
    void Reveal();
    void MarqueeStep();
    void GetBounds(int32_t* topLeft, int32_t* bottomRight) {
        font_.GetBounds(topLeft, bottomRight);
    }
    void SetArgument(const char16_t* text, int32_t slot);
    int32_t PlaySe(int32_t bank, int32_t effect);

    int32_t GetShownCount() const { return shown_; }
    int32_t GetSpare() const { return spare_; }
    int32_t GetLineCount() const { return lineCount_; }
    int32_t GetLineHeight() const { return lineHeight_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetDrawX() const { return drawX_; }
    int32_t GetDrawY() const { return drawY_; }
    bool IsActive() const { return active_; }
    Font& GetFont() { return font_; }
    MessageFormatter& GetFormatter() { return formatter_; }

    // Glyph capacity and line height of a window kind (any other kind counts as kind 0).
    static int32_t KindCapacity(int32_t kind);
    static int32_t KindLineHeight(int32_t kind);

  private:
    int32_t Layout();

    int32_t messageId_ = -1;
    int32_t mode_ = 2;
    int32_t defaultMode_ = 2;
    int32_t baseX_ = 0, baseY_ = 0;
    int32_t drawX_ = 0, drawY_ = 0;
    int32_t spare_ = 8;
    int32_t shown_ = -1;
    int32_t clipW_ = 0, clipH_ = 0;
    int32_t lineHeight_ = 0;
    int32_t lineCount_ = 0;
    Font font_;
    MessageFormatter formatter_;
    bool active_ = false;
};
