#pragma once
// The text pager of the message windows: a copy of a text split into pages at "#" marks ("##"
// is one literal "#"), with the size of its largest page measured on a text object.
#include <cstddef>
#include <cstdint>
#include <vector>

class TextPager {
  public:
    // The measuring text object's limits.
    static constexpr int kMeasureColumns = 50;
    static constexpr int kMeasureLines = 7;

    explicit TextPager(const char* text = nullptr);
    ~TextPager();
    TextPager(const TextPager&) = delete;
    TextPager& operator=(const TextPager&) = delete;

    // Takes a copy of the text (null or empty: no pages) and measures it; the current page is
    // the first.
    void SetText(const char* text);
    // Moves to the next page; the new current page, or null after the last.
    const char* NextPage();
    const char* GetPage() const { return current_; }
    bool HasNextPage() const { return next_ != nullptr; }
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    void SetFontSize(float size) { fontSize_ = size; }
    float GetFontSize() const { return fontSize_; }
    int PageCount() const { return int(pages_.size()); }

  private:
    void split();
    void measure();
    const char* page(size_t index) const;

    char* text_ = nullptr;
    uint32_t length_ = 0;
    std::vector<uint32_t> pages_;  // offsets of the pages in the copy
    size_t currentIndex_ = 0;
    const char* current_ = nullptr;
    const char* next_ = nullptr;
    float width_ = -1.0f;
    float height_ = -1.0f;
    float fontSize_ = 12.0f;
};
