/*
 * Formats a text over typed arguments without trusting the text's own conversions. MtpaFormat()
 * scans the text, reads each directive into a Directive and passes it with the next argument to
 * render(), which builds a small printf format of its own. All output goes through a Sink, which
 * cuts what does not fit but counts everything, so a caller can tell the size it needs.
 */
#include "tarn/script/text/MtpaFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// Stores characters while there is room and goes on counting after that.
class Sink {
  public:
    Sink(char* out, size_t size) : out_(out), size_(size) {}
    void put(char c) {
        // The addition is on the left so that a size of 0 cannot wrap round. With a size of 4,
        // indices 0 to 2 take characters and index 3 stays free for the terminating 0.
        if (length_ + 1 < size_)
            out_[length_] = c;
        ++length_;
    }
    void put(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i)
            put(s[i]);
    }
    size_t finish() {
        // For a size of 4, two characters put the 0 at index 2, and ten put it at index 3 while
        // the result is still 10.
        if (size_)
            out_[length_ < size_ ? length_ : size_ - 1] = 0;
        return length_;
    }

  private:
    char* out_;
    size_t size_;
    size_t length_ = 0;
};

// A width or precision of -1 means none was given. The flags hold at most four different
// characters and a terminating 0.
struct Directive {
    char flags[5] = {};
    int width = -1;
    int precision = -1;
};

// The conversion of our own making: flags, width and precision within their limits.
void render(Sink& sink, const Directive& dir, char conversion, const MtpaArg& a) {
    // The argument's own type decides when the conversion asks for another.
    const char kind = a.kind == MtpaArg::kText                           ? 's'
                      : (conversion == 'f' || a.kind == MtpaArg::kFloat) ? 'f'
                      : conversion == 's'                                ? 'd'
                                                                         : conversion;
    // Flags each kind takes: a text only '-', hexadecimal no sign.
    const char* allowed = kind == 's' ? "-" : (kind == 'x' || kind == 'X') ? "-0" : "-0+ ";
    // The longest format is '%', four flags, "64", ".32" and the conversion letter: 11 characters
    // and the 0, well within 24.
    char format[24] = "%";
    char* p = format + 1;
    // Flags outside the kind's list are dropped, so "%05s" becomes "%5s" and "%+x" becomes "%x".
    for (const char* f = dir.flags; *f; ++f)
        if (std::strchr(allowed, *f))
            *p++ = *f;
    *p = 0;
    const char* end = format + sizeof format;
    if (dir.width >= 0)
        p += std::snprintf(p, size_t(end - p), "%d", dir.width);
    if (dir.precision >= 0)
        p += std::snprintf(p, size_t(end - p), ".%d", dir.precision);
    // Room for the longest number: a double under "%f" can take a sign, 309 digits, a point and 32
    // decimals, 343 characters in all.
    char text[400];
    int n = 0;
    if (kind == 's') {
        std::snprintf(p, size_t(end - p), "s");
        const char* s = a.s ? a.s : "";
        n = std::snprintf(text, sizeof text, format, s);
        // This is reached only when no precision was given, since one would cut the text to 32
        // characters. The width is at most 64, so a text this long had no padding to lose.
        if (n >= int(sizeof text)) {  // a long text: its own bytes, unpadded
            sink.put(s, std::strlen(s));
            return;
        }
    } else if (kind == 'f') {
        std::snprintf(p, size_t(end - p), "f");
        // An integer is widened for 'f': 3 under "%.1f" prints "3.0".
        n = std::snprintf(text, sizeof text, format, a.kind == MtpaArg::kFloat ? a.f : double(a.i));
    } else {
        std::snprintf(p, size_t(end - p), "%c", kind);
        const int32_t v = a.kind == MtpaArg::kInt ? a.i : 0;
        // Hexadecimal prints the bits as unsigned, so -1 under "%x" gives "ffffffff".
        if (kind == 'd')
            n = std::snprintf(text, sizeof text, format, v);
        else
            n = std::snprintf(text, sizeof text, format, uint32_t(v));
    }
    if (n > 0)
        sink.put(text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
}

}  // namespace

size_t MtpaFormat(char* out, size_t size, const char* format, const MtpaArg* args, size_t count) {
    Sink sink(out, size);
    size_t next = 0;
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            sink.put(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            sink.put('%');
            ++p;
            continue;
        }
        Directive dir;
        size_t f = 0;
        while (*p && std::strchr("-0+ ", *p)) {
            // A repeated flag is skipped and not stored again, which keeps the list within its
            // four places.
            if (f < 4 && !std::strchr(dir.flags, *p))
                dir.flags[f++] = *p;
            ++p;
        }
        auto digits = [&p](int limit) {
            int v = 0;
            while (*p >= '0' && *p <= '9') {
                // Cutting after every digit keeps the value from overflowing while all digits are
                // still consumed: "999" goes 9, 99 cut to 64, then 649 cut to 64.
                v = v * 10 + (*p++ - '0');
                if (v > limit)
                    v = limit;
            }
            return v;
        };
        if (*p >= '0' && *p <= '9')
            dir.width = digits(kMtpaFormatMaxWidth);
        if (*p == '.') {
            ++p;
            // A point without digits gives precision 0, as in printf.
            dir.precision = digits(kMtpaFormatMaxPrecision);
        }
        const char c = *p;
        // The test of c comes first because strchr also finds the terminating 0; a '%' at the very
        // end is then copied as it stands.
        if (c && std::strchr("dxXfs", c)) {
            ++p;
            // A conversion beyond the last argument prints nothing.
            if (next < count)
                render(sink, dir, c, args[next]);
            ++next;
            continue;
        }
        // Not ours: the characters as they stand.
        if (c)
            ++p;
        // Copies from the '%' to the unknown letter: in "%ld" that is "%l", and the "d" follows as
        // ordinary text.
        sink.put(start, size_t(p - start));
    }
    return sink.finish();
}
