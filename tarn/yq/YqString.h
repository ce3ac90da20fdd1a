#pragma once
// Thin string functions of the platform layer.
#include <cstddef>
#include <cstdint>

size_t YqStrlen(const char* s);
char* YqStrcpy(char* dst, const char* src);
char* YqStrncpy(char* dst, const char* src, size_t n);
char* YqStrcat(char* dst, const char* src);
char* YqStrncat(char* dst, const char* src, size_t n);
int YqStrcmp(const char* a, const char* b);
int YqStrncmp(const char* a, const char* b, size_t n);
char* YqStrchr(const char* s, int c);
// Lower-case ASCII letters become upper case in place; returns s.
char* YqStrupr(char* s);
// Copies `count` 16-bit units; once the source's terminating 0 is reached it writes zeros.
uint16_t* YqStrncpy16(uint16_t* dst, const uint16_t* src, size_t count);
// 0 when buffer, size or format is null; else bounded formatting (the vsnprintf result).
int YqSnprintf(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
