#pragma once
// MessageFormatter: expands a message's placeholders into 700 text cells (filler "{" where
// nothing is written), splits the result into lines at its line tags and drives the
// typewriter that reveals it character by character, firing the record's tags through
// callbacks as it goes.
// Module of the system services; it uses the message table reader.
#include <cstdint>

#include "standard/sys/MessageTable.h"

class Font;

struct MessageFormatterCallbacks {
    void (*begin)(Font* font, int32_t firedCount) = nullptr;
    void (*tag)(Font* font, const MessageTag& tag) = nullptr;
    void (*end)(Font* font) = nullptr;
    void (*hookA)(Font* font) = nullptr;
    void (*hookB)(Font* font) = nullptr;
    // The text a placeholder kind stands for; null counts as the empty text.
    const char16_t* (*placeholder)(int32_t kind) = nullptr;
};

// What one typewriter step yielded.
struct MessageStep {
    int32_t state = 0;
    int32_t glyphIndex = 0;  // glyphs fired so far (the last one is glyphIndex - 1)
    int32_t character = 123;
    int32_t extra = 0;
};

struct MessageLine {
    int32_t visible;  // cells that are not filler
    const char16_t* first;
};

class MessageFormatter {
  public:
    static constexpr int32_t kCells = 700;
    static constexpr int32_t kMaxLines = 100;
    static constexpr char16_t kFiller = u'{';
    static constexpr int32_t kNoMessage = 0xffff;

    // Cleared: no table, no callbacks, no message.
    void Reset();
    void Init(const MessageTable& table, const MessageFormatterCallbacks& callbacks);
    // Selects a message; true when the id differs from the current one (the typewriter is
    // then reset). The record is parsed and expanded once per id.
    bool Format(int32_t id);
    // One typewriter step; 1 when it ran (the state is in `out`), 0 otherwise.
    int32_t Step(Font* font, MessageStep* out, bool fast);
    void Rewind();
    void RewindInstant();

    int32_t State() const { return state_; }
    void SetState(int32_t state) { state_ = state; }
    int32_t TotalLength() const { return total_; }
    int32_t CurrentId() const { return currentId_; }
    const char16_t* Text() const { return cells_; }
    int32_t LineCount() const { return lineCount_; }
    const MessageLine& Line(int32_t i) const { return lines_[i]; }
    const MessageRecord& Record() const { return record_; }
    const MessageTable& Table() const { return table_; }
    // Glyphs of the expanded text (cells that are not filler).
    int32_t GlyphCount() const;
    void ClearCurrentLine() { currentLine_ = 0; }

  private:
    void ResetTypewriter();
    void Expand();
    void BuildLines();

    MessageTable table_;
    MessageFormatterCallbacks callbacks_;
    bool parsed_ = false;
    int32_t currentId_ = kNoMessage;
    MessageRecord record_{};
    int32_t lineCount_ = 1;
    MessageLine lines_[kMaxLines]{};
    int32_t currentLine_ = 0;
    int32_t position_ = 0;
    int32_t revealed_ = 0;
    int32_t fired_ = 0;
    int32_t total_ = 0;
    int32_t state_ = 0;
    char16_t cells_[kCells]{};
    bool instant_ = false;
};

// Formats message `id` of `table` with the standard callbacks and copies `length` characters
// of the expanded text into `buffer` (terminated within `length` + 1 units).
void MessageFormatToBuffer(char16_t* buffer, int32_t length, const MessageTable& table, int32_t id);
