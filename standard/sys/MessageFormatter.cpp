/*
 * Turns one message id at a time into plain text and plays it back as a typewriter. Format reads
 * the record once per id, Expand writes its text with the placeholders filled in, and BuildLines
 * cuts the result at the line tags. Step then walks the cells and fires the tags through the
 * callbacks, while Rewind restarts that walk without forgetting how much was already revealed.
 * Init has to come before Format, since without a table an id reads as "!".
 */
#include "standard/sys/MessageFormatter.h"

#include <cstring>

#include "standard/sys/MessageArgSlots.h"

void MessageFormatter::Reset() {
    table_ = MessageTable();
    callbacks_ = MessageFormatterCallbacks();
    parsed_ = false;
    currentId_ = kNoMessage;
    record_.Clear();
    instant_ = false;
    currentLine_ = 0;
    ResetTypewriter();
}

// Only the table's pointer and size are copied, so its bytes must stay loaded while messages are
// formatted from it.
void MessageFormatter::Init(const MessageTable& table, const MessageFormatterCallbacks& callbacks) {
    Reset();
    table_ = table;
    callbacks_ = callbacks;
}

void MessageFormatter::ResetTypewriter() {
    state_ = 0;
    position_ = 0;
    revealed_ = 0;
    fired_ = 0;
    total_ = 0;
    for (char16_t& c : cells_) {
        c = kFiller;
    }
    lineCount_ = 1;
    std::memset(lines_, 0, sizeof lines_);
    lines_[0].first = cells_;
    parsed_ = false;
}

bool MessageFormatter::Format(int32_t id) {
    const bool changed = id != currentId_;
    if (changed) {
        currentId_ = id;
        ResetTypewriter();
    }
    if (!parsed_) {
        record_.Clear();
        // A failed read still leaves a text, either "!" or the record's own, which is then shown
        // without tags or placeholders.
        if (!MessageTable::ReadRecord(&record_, &table_, id, false)) {
            record_.tagCount = 0;
            record_.argCount = 0;
        }
        Expand();
        BuildLines();
        parsed_ = true;
    }
    instant_ = false;
    return changed;
}

// Text "Hi XX!" with an argument at byte 6 and extra 2 copies 3 units, puts in the placeholder's
// text, say "Bob", skips XX and copies "!", so total_ becomes 7.
void MessageFormatter::Expand() {
    const char16_t* src = record_.text != nullptr ? record_.text : kMessageEmptyText;
    const int32_t srcLength = Utf16Length(src);
    int32_t in = 0;
    int32_t out = 0;
    // The last cell is kept for the terminator; a copy that does not fit is left out whole.
    auto copy = [&](const char16_t* text, int32_t n) {
        // A dropped copy does not stop later ones: with 690 cells used, a 12-unit name is left out
        // but a 5-unit tail still fits.
        if (n <= 0 || out + n > kCells - 1) {
            return;
        }
        std::memcpy(cells_ + out, text, static_cast<size_t>(n) * 2);
        out += n;
    };
    for (int32_t i = 0; i < record_.argCount; ++i) {
        const MessageArg& arg = record_.args[i];
        const int32_t at = arg.value / 2;
        // Placeholders come in text order; one that reaches back before the copied text is
        // dropped.
        if (at < in || at + arg.extra > srcLength) {
            continue;
        }
        copy(src + in, at - in);
        in = at;
        const char16_t* put =
            callbacks_.placeholder != nullptr ? callbacks_.placeholder(arg.kind) : nullptr;
        if (put != nullptr) {
            copy(put, Utf16Length(put));
        }
        in += arg.extra;
    }
    copy(src + in, srcLength - in);
    cells_[out] = 0;
    total_ = out;
}

void MessageFormatter::BuildLines() {
    lineCount_ = 0;
    int32_t start = 0;
    auto close = [&](int32_t end) {
        if (lineCount_ >= kMaxLines) {
            return;
        }
        if (end < start) {
            end = start;
        }
        int32_t visible = 0;
        for (int32_t c = start; c < end && c < total_; ++c) {
            if (cells_[c] != kFiller) {
                ++visible;
            }
        }
        lines_[lineCount_].first = cells_ + start;
        lines_[lineCount_].visible = visible;
        ++lineCount_;
        start = end;
    };
    // One entry is kept back for the text after the last line tag, so tags close at most 99 of the
    // 100 lines.
    for (int32_t i = 0; i < record_.tagCount && lineCount_ < kMaxLines - 1; ++i) {
        if (record_.tags[i].kind == 0) {
            const int32_t at = record_.tags[i].value / 2;
            close(at < total_ ? at : total_);
        }
    }
    close(total_);
}

int32_t MessageFormatter::GlyphCount() const {
    int32_t n = 0;
    for (int32_t c = 0; c < total_; ++c) {
        if (cells_[c] != kFiller) {
            ++n;
        }
    }
    return n;
}

int32_t MessageFormatter::Step(Font* font, MessageStep* out, bool fast) {
    // States 0, 2 and 3 resume as running; a value other than these and 1 holds the typewriter
    // still.
    if (state_ == 0 || state_ == 2 || state_ == 3) {
        state_ = 1;
    }
    if (state_ != 1) {
        return 0;
    }
    while (position_ < total_ && cells_[position_] == kFiller) {
        ++position_;
    }
    const bool atEnd = position_ >= total_;
    if (!atEnd) {
        ++fired_;
        if (callbacks_.begin != nullptr) {
            callbacks_.begin(font, fired_);
        }
        int32_t tags = 0;
        for (int32_t i = 0; i < record_.tagCount && tags < 20; ++i) {
            if (record_.tags[i].value / 2 == position_) {
                ++tags;
                if (callbacks_.tag != nullptr) {
                    callbacks_.tag(font, record_.tags[i]);
                }
            }
        }
        if (callbacks_.end != nullptr) {
            callbacks_.end(font);
        }
        if (out != nullptr) {
            out->glyphIndex = fired_;
            out->character = cells_[position_];
        }
        ++position_;
    }
    // With revealed_ at 5 after a Rewind, five steps replay in state 1. The sixth passes it,
    // raises it to 6 and pauses in state 2, or ends in state 3 if that was the last cell.
    if (position_ > revealed_ || atEnd) {
        if (!instant_ && !fast) {
            revealed_ = position_;
        }
        if (position_ < total_) {
            state_ = 2;
        } else {
            revealed_ = total_;
            position_ = total_;
            state_ = 3;
        }
    }
    if (out != nullptr) {
        out->state = state_;
    }
    return 1;
}

void MessageFormatter::Rewind() {
    position_ = 0;
    fired_ = 0;
}

// Format clears the flag on each call, even for the same id, so this has to follow it.
void MessageFormatter::RewindInstant() {
    Rewind();
    instant_ = true;
}
