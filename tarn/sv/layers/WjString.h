#pragma once
// A reference-counted text buffer {capacity, length, reference count, bytes with a terminating
// 0}. Copies share the buffer; the last release frees it. Null stands for the empty text.
#include <cstdarg>
#include <cstdint>

struct WjStringBuffer {
    uint32_t capacity;  // bytes for the text and its terminating 0
    uint32_t length;
    uint32_t refCount;
    // The bytes follow the three words.
    char* Text() { return reinterpret_cast<char*>(this) + sizeof(WjStringBuffer); }
    const char* Text() const {
        return reinterpret_cast<const char*>(this) + sizeof(WjStringBuffer);
    }
};
static_assert(sizeof(WjStringBuffer) == 12);

class WjString {
  public:
    WjString() = default;
    explicit WjString(const char* text);
    WjString(const char* text, uint32_t length);
    WjString(const WjString& other);
    WjString(WjString&& other) noexcept;
    ~WjString();
    WjString& operator=(const WjString& other);
    WjString& operator=(WjString&& other) noexcept;

    // A new buffer (count 1) holding a copy of `length` bytes; an empty text leaves null.
    void Set(const char* text, uint32_t length);
    void Set(const char* text);
    void Release();
    // Appends `count` bytes of `text`; a shared buffer is copied first, so the other owners keep
    // their text. 1, or 0 when a buffer could not be allocated (the string is then empty).
    int Append(const char* text, uint32_t count);
    int Append(const char* text);
    // Appends `count` copies of one character.
    int AppendRepeated(char c, uint32_t count);
    // Formats into the string (a new buffer; the old one released); 1, or 0 when it failed
    // (the string is then left as it was).
    int Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int FormatV(const char* format, va_list args);

    const char* Text() const { return buffer_ ? buffer_->Text() : ""; }
    uint32_t Length() const { return buffer_ ? buffer_->length : 0; }
    bool Empty() const { return Length() == 0; }
    uint32_t RefCount() const { return buffer_ ? buffer_->refCount : 0; }
    uint32_t Capacity() const { return buffer_ ? buffer_->capacity : 0; }
    const WjStringBuffer* Buffer() const { return buffer_; }
    // The bytes of a buffer this string alone holds (null when empty or shared).
    char* UniqueText() { return buffer_ && buffer_->refCount == 1 ? buffer_->Text() : nullptr; }

    // Capacity of a text of `length` bytes: the smallest power of two of at least 8 above it.
    static uint32_t CapacityFor(uint32_t length);

  private:
    // Makes room for `extra` more bytes in a buffer this string alone holds; the new bytes are
    // the caller's to write. Null when the allocation failed.
    char* Grow(uint32_t extra);

    WjStringBuffer* buffer_ = nullptr;
};
