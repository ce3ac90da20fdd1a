/*
 * Holds a private copy of a text, cut into pages by writing zeros into it, with pages_ keeping the
 * offset where each page starts. SetText does all the work in order: copy, split, measure, then
 * set the current and next page. NextPage only moves along the offsets.
 */
#include "tarn/script/text/TextPager.h"

#include <cstring>
#include <new>

#include "tarn/vok/VokTextBox.h"

namespace {

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

TextPager::TextPager(const char* text) {
    SetText(text);
}

TextPager::~TextPager() {
    delete[] text_;
}

void TextPager::SetText(const char* text) {
    // The old copy goes first, so the argument must not point into a page of this pager.
    delete[] text_;
    text_ = nullptr;
    length_ = 0;
    pages_.clear();
    current_ = next_ = nullptr;
    currentIndex_ = 0;
    width_ = height_ = -1.0f;
    if (!text || !*text)
        return;
    const size_t n = std::strlen(text);
    text_ = new (std::nothrow) char[n + 1];
    if (!text_)
        return;
    std::memcpy(text_, text, n + 1);
    length_ = uint32_t(n);
    split();
    measure();
    current_ = page(0);
    next_ = page(1);
}

// Splits the copy in place: each page ends in a 0, "##" becomes "#".
void TextPager::split() {
    pages_.push_back(0);
    uint32_t start = 0;
    for (uint32_t i = 0; i < length_; ++i) {
        if (text_[i] != '#')
            continue;
        if (text_[i + 1] == '#') {  // a literal mark: drop the second one
            // The count includes the final 0. In "a##b" i is 1, two bytes move down and "a#b"
            // remains; the loop then steps past the kept mark, so it cannot split a page.
            std::memmove(text_ + i + 1, text_ + i + 2, length_ - i - 1);
            --length_;
            continue;
        }
        uint32_t cut = i;
        uint32_t next = i + 1;
        // A mark on a line of its own takes its line breaks with it.
        if (i - start >= 2 && isBreak(text_[i - 1]) && isBreak(text_[i + 1])) {
            cut = (text_[i - 2] == '\r' && text_[i - 1] == '\n') ? i - 2 : i - 1;
            next = i + 2;
            if (text_[i + 1] == '\n' && text_[i + 2] == '\r')
                next = i + 3;  // the carriage return after the line feed goes too
        }
        text_[cut] = 0;
        text_[i] = 0;
        start = next;
        pages_.push_back(next);
        // The loop's increment lands on next, so a mark that opens the new page is seen too.
        i = next - 1;
    }
}

void TextPager::measure() {
    // Uses the font size set at this moment, so SetFontSize must come before SetText.
    VokTextBox box(kMeasureColumns, kMeasureLines);
    float w = 0.0f, h = 0.0f;
    for (size_t p = 0; p < pages_.size(); ++p) {
        box.Clear();
        box.size = fontSize_;
        box.Print(page(p));
        if (box.GetWidth() > w)
            w = box.GetWidth();
        if (box.GetHeight() > h)
            h = box.GetHeight();
    }
    width_ = w;
    height_ = h;
}

const char* TextPager::page(size_t index) const {
    return index < pages_.size() ? text_ + pages_[index] : nullptr;
}

const char* TextPager::NextPage() {
    // After the last page the index stays put and the current page becomes null.
    if (!next_) {
        current_ = nullptr;
        return nullptr;
    }
    ++currentIndex_;
    current_ = next_;
    next_ = page(currentIndex_ + 1);
    return current_;
}
