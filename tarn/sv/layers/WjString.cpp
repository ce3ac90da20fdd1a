/*
 * Keeps text in shared, counted buffers and copies it when a string is about to change a buffer
 * that others hold too. Set builds a fresh buffer, while the append methods go through Grow, which
 * decides whether the present one can be extended in place. Formatting writes to scratch memory
 * first and then hands the result to Set. The counts are plain integers, so strings that share a
 * buffer across threads need a lock around them.
 */
#include "tarn/sv/layers/WjString.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "tarn/yq/YqLog.h"

namespace {

// Header and text share one block. The count of 1 belongs to the caller, who must also write the
// text and its terminating 0. A length that CapacityFor refuses gives null without a message.
WjStringBuffer* allocBuffer(uint32_t length) {
    const uint32_t capacity = WjString::CapacityFor(length);
    if (capacity == 0)
        return nullptr;
    void* block = ::operator new(sizeof(WjStringBuffer) + capacity, std::nothrow);
    if (!block) {
        YqPrintError("[WjString] String Buffer Alloc Fail");
        return nullptr;
    }
    auto* b = static_cast<WjStringBuffer*>(block);
    b->capacity = capacity;
    b->length = length;
    b->refCount = 1;
    return b;
}

void releaseBuffer(WjStringBuffer* b) {
    if (b && --b->refCount == 0)
        ::operator delete(b);
}

}  // namespace

uint32_t WjString::CapacityFor(uint32_t length) {
    // Above this limit c would be shifted out to 0 and the loop would never end.
    if (length >= 0x80000000u)
        return 0;
    uint32_t c = 8;
    // Running on while c equals the length leaves a byte for the terminating 0: length 7 gives 8,
    // length 8 gives 16.
    while (c <= length)
        c <<= 1;
    return c;
}

WjString::WjString(const char* text) {
    Set(text);
}

WjString::WjString(const char* text, uint32_t length) {
    Set(text, length);
}

WjString::WjString(const WjString& other) : buffer_(other.buffer_) {
    if (buffer_)
        ++buffer_->refCount;
}

WjString::WjString(WjString&& other) noexcept : buffer_(other.buffer_) {
    other.buffer_ = nullptr;
}

WjString::~WjString() {
    releaseBuffer(buffer_);
}

WjString& WjString::operator=(const WjString& other) {
    // Counting up before the release keeps self-assignment from freeing the buffer: the count goes
    // from 1 to 2 and back to 1.
    if (other.buffer_)
        ++other.buffer_->refCount;
    releaseBuffer(buffer_);
    buffer_ = other.buffer_;
    return *this;
}

WjString& WjString::operator=(WjString&& other) noexcept {
    // Moving a string onto itself would otherwise release its buffer and leave it empty.
    if (this != &other) {
        releaseBuffer(buffer_);
        buffer_ = other.buffer_;
        other.buffer_ = nullptr;
    }
    return *this;
}

void WjString::Set(const char* text, uint32_t length) {
    WjStringBuffer* b = nullptr;
    if (text && length > 0) {
        b = allocBuffer(length);
        if (b) {
            std::memcpy(b->Text(), text, length);
            b->Text()[length] = 0;
        }
    }
    // Released after the copy, so text may point into this string's old buffer. If the allocation
    // failed, b is null and the string ends up empty.
    releaseBuffer(buffer_);
    buffer_ = b;
}

void WjString::Set(const char* text) {
    Set(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

void WjString::Release() {
    releaseBuffer(buffer_);
    buffer_ = nullptr;
}

char* WjString::Grow(uint32_t extra) {
    const uint32_t old = Length();
    // Keeps the new length below 0x80000000. The old length is below it already, so the
    // subtraction cannot wrap.
    if (extra >= 0x80000000u - old) {
        Release();
        YqPrintError("[WjString] String Buffer Alloc Fail");
        return nullptr;
    }
    const uint32_t length = old + extra;
    // An equal capacity is too small because of the terminating 0: with length 5 and capacity 8, 2
    // more bytes fit in place, while 3 more need a buffer of 16.
    if (!buffer_ || buffer_->refCount > 1 || buffer_->capacity <= length) {
        WjStringBuffer* b = allocBuffer(length);
        if (!b) {
            Release();
            return nullptr;
        }
        if (old > 0)
            std::memcpy(b->Text(), buffer_->Text(), old);
        // For a shared buffer this gives up one count, and the other owners keep the old text.
        releaseBuffer(buffer_);
        buffer_ = b;
    }
    buffer_->length = length;
    buffer_->Text()[length] = 0;
    return buffer_->Text() + old;
}

int WjString::Append(const char* text, uint32_t count) {
    if (!text || count == 0)
        return 1;
    // Text from this string's own buffer: keep that buffer alive until it is copied.
    WjString keep;
    // Holding a second count also makes Grow take a new buffer, so text stays readable at its old
    // address until the move below.
    if (buffer_ && text >= buffer_->Text() && text < buffer_->Text() + buffer_->capacity)
        keep = *this;
    char* at = Grow(count);
    if (!at)
        return 0;
    std::memmove(at, text, count);
    return 1;
}

int WjString::Append(const char* text) {
    return Append(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

int WjString::AppendRepeated(char c, uint32_t count) {
    if (count == 0)
        return 1;
    char* at = Grow(count);
    if (!at)
        return 0;
    std::memset(at, c, count);
    return 1;
}

int WjString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int r = FormatV(format, args);
    va_end(args);
    return r;
}

int WjString::FormatV(const char* format, va_list args) {
    char local[512];
    va_list copy;
    // vsnprintf uses up the list it is given, so each attempt gets a copy and args stays fresh for
    // the loop below.
    va_copy(copy, args);
    int n = std::vsnprintf(local, sizeof local, format, copy);
    va_end(copy);
    if (n < 0)
        return 0;
    // The host formatter answers the length it needed: a result at or above the buffer size
    // did not fit.
    if (static_cast<size_t>(n) < sizeof local) {
        // Up to 511 characters arrive here. The string changes only after formatting, so the
        // arguments may point to its own text.
        Set(local, static_cast<uint32_t>(n));
        return 1;
    }
    // Longer results: heap buffers of 1024, 2048 ... bytes until the text fits.
    for (size_t size = 1024; size <= (1u << 24); size <<= 1) {
        char* heap = new (std::nothrow) char[size];
        if (!heap) {
            YqPrintError("[WjString] String Buffer Alloc Fail");
            return 0;
        }
        va_copy(copy, args);
        n = std::vsnprintf(heap, size, format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < size) {
            Set(heap, static_cast<uint32_t>(n));
            delete[] heap;
            return 1;
        }
        delete[] heap;
    }
    return 0;
}
