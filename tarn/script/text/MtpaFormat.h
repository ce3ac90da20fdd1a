#pragma once
// The typed formatter of pack texts: a pack's text is data, so it is never handed to printf as
// the format. Conversions d, x, X, f and s (with the flags '-', '0', '+' and ' ', a width and a
// precision) and %% are understood; each conversion takes the next argument and prints it by the
// argument's own type where the two differ; any other conversion, %n among them, is copied as
// text and takes no argument.
#include <cstddef>
#include <cstdint>

struct MtpaArg {
    enum Kind { kInt, kFloat, kText } kind;
    int32_t i = 0;
    double f = 0.0;
    const char* s = nullptr;

    MtpaArg(int32_t v) : kind(kInt), i(v) {}
    MtpaArg(double v) : kind(kFloat), f(v) {}
    MtpaArg(const char* v) : kind(kText), s(v) {}
};

// Longest width and precision a conversion takes; larger ones are cut to these.
constexpr int kMtpaFormatMaxWidth = 64;
constexpr int kMtpaFormatMaxPrecision = 32;

// Formats into `out` (at most size - 1 characters and a terminating 0 when size > 0); the
// length of the whole result, which did not fit when it is size or more.
size_t MtpaFormat(char* out, size_t size, const char* format, const MtpaArg* args, size_t count);
