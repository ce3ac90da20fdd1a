/*
 * Implements a tagged value that converts between integer, float and string on demand. The getters
 * choose the conversion from the type, and comparison and addition are built on them, so operands
 * may differ in type. The four comparison operators share one three-way helper whose flag makes
 * each of them false when the left side is none.
 */
#include "tarn/vok/DebugValue.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Truncates toward zero; values outside the integer range saturate, NaN gives 0.
int32_t truncate(float f) {
    // NaN is the one value unequal to itself. It and the out-of-range values must be caught before
    // the cast, which is undefined for them.
    if (f != f)
        return 0;
    // The bound is 2^31, which a float holds exactly, whereas INT32_MAX has no exact float. The
    // largest float below it, 2147483520, still fits.
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

// Three-way comparison; `valid` is false when the left side is none.
int compare(const DebugValue& a, const DebugValue& b, bool& valid) {
    valid = a.type != DebugValue::kNone;
    if (!valid)
        return 0;
    // One float operand makes the comparison float, so Int(2) is below Float(2.5). Two integers
    // skip this path and stay exact: 16777217 and 16777216 would be equal as floats.
    if (a.type == DebugValue::kFloat || b.type == DebugValue::kFloat) {
        const float x = a.GetFloat(), y = b.GetFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.type == DebugValue::kString && b.type == DebugValue::kString) {
        const char* x = a.GetString();
        const char* y = b.GetString();
        return std::strcmp(x ? x : "", y ? y : "");
    }
    // A string against an integer arrives here and is parsed, so String("12") equals Int(12).
    const int32_t x = a.GetInt(), y = b.GetInt();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

DebugValue DebugValue::None() {
    DebugValue v;
    v.type = kNone;
    return v;
}

DebugValue DebugValue::Int(int32_t i) {
    DebugValue v;
    v.payload.i = i;
    return v;
}

DebugValue DebugValue::Float(float f) {
    DebugValue v;
    v.payload.f = f;
    v.type = kFloat;
    return v;
}

DebugValue DebugValue::String(const char* text) {
    DebugValue v;
    v.payload.s = text;
    v.type = kString;
    return v;
}

int32_t DebugValue::GetInt() const {
    switch (type) {
        case kInt:
            return payload.i;
        case kFloat:
            return truncate(payload.f);
        case kString: {
            const char* s = GetString();
            // Parsing stops at the first character that is no digit: "12abc" gives 12, and text
            // without a leading number gives 0.
            return s ? static_cast<int32_t>(std::strtol(s, nullptr, 10)) : 0;
        }
        default:
            return 0;
    }
}

float DebugValue::GetFloat() const {
    switch (type) {
        case kInt:
            return static_cast<float>(payload.i);
        case kFloat:
            return payload.f;
        case kString: {
            const char* s = GetString();
            return s ? std::strtof(s, nullptr) : 0.0f;
        }
        default:
            return 0.0f;
    }
}

const char* DebugValue::GetString() const {
    return type == kString ? payload.s : nullptr;
}

bool DebugValue::operator==(const DebugValue& o) const {
    bool valid;
    const int c = compare(*this, o, valid);
    return valid && c == 0;
}

// Not the negation of operator==: with none on the left both are false.
bool DebugValue::operator!=(const DebugValue& o) const {
    bool valid;
    const int c = compare(*this, o, valid);
    return valid && c != 0;
}

bool DebugValue::operator<(const DebugValue& o) const {
    bool valid;
    const int c = compare(*this, o, valid);
    return valid && c < 0;
}

bool DebugValue::operator>(const DebugValue& o) const {
    bool valid;
    const int c = compare(*this, o, valid);
    return valid && c > 0;
}

DebugValue& DebugValue::operator+=(const DebugValue& o) {
    // The integer branch adds as unsigned, so overflow wraps instead of being undefined. It also
    // truncates the operand: Int(1) plus Float(0.5) stays 1.
    if (type == kFloat)
        payload.f += o.GetFloat();
    else if (type == kInt)
        payload.i = static_cast<int32_t>(static_cast<uint32_t>(payload.i) +
                                         static_cast<uint32_t>(o.GetInt()));
    return *this;
}
