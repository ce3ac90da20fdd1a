/*
 * Passes most calls straight to the C library, so the C rules on null pointers, overlap, buffer
 * size and missing terminators apply unchanged. YqStrupr and YqStrncpy16 do their own loops.
 */
#include "tarn/yq/YqString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

size_t YqStrlen(const char* s) {
    return std::strlen(s);
}
char* YqStrcpy(char* dst, const char* src) {
    return std::strcpy(dst, src);
}
char* YqStrncpy(char* dst, const char* src, size_t n) {
    return std::strncpy(dst, src, n);
}
char* YqStrcat(char* dst, const char* src) {
    return std::strcat(dst, src);
}
char* YqStrncat(char* dst, const char* src, size_t n) {
    return std::strncat(dst, src, n);
}
int YqStrcmp(const char* a, const char* b) {
    return std::strcmp(a, b);
}
int YqStrncmp(const char* a, const char* b, size_t n) {
    return std::strncmp(a, b, n);
}
char* YqStrchr(const char* s, int c) {
    return const_cast<char*>(std::strchr(s, c));
}
char* YqStrupr(char* s) {
    for (char* p = s; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = char(*p - 'a' + 'A');
    return s;
}
uint16_t* YqStrncpy16(uint16_t* dst, const uint16_t* src, size_t count) {
    bool ended = false;
    for (size_t i = 0; i < count; ++i) {
        // Once ended is set the source is not read again: A, 0, B with a count of 4 gives A, 0, 0,
        // 0. If count runs out first, the result has no terminator.
        if (!ended && src[i] == 0)
            ended = true;
        dst[i] = ended ? 0 : src[i];
    }
    return dst;
}
int YqSnprintf(char* buffer, size_t size, const char* format, ...) {
    if (!buffer || !size || !format)
        return 0;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    // May be size or more when the text was cut, and negative on a format error.
    return n;
}
