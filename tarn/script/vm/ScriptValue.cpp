/*
 * Stores an integer or a float as 32 raw bits and a string as text with its origin, and converts
 * on reading. The setters and Assign write the kind together with the payload, and the getters
 * choose by kind, so a string read as a number gives 0.
 */
#include "tarn/script/vm/ScriptValue.h"

#include <cmath>
#include <cstring>

#include "tarn/script/vm/ScriptSystem.h"

namespace {

// Copies the bytes, since reading a float through an integer pointer is undefined in C++.
uint32_t floatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

float bitsFloat(uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

}  // namespace

// NaN is sorted out first because it fails both comparisons and would reach the cast. The upper
// bound is 2^31, as INT32_MAX has no exact float; the largest float below it, 2147483520, still
// fits the cast.
int32_t ScriptTruncToInt(float f) {
    if (std::isnan(f))
        return 0;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

ScriptValue ScriptValue::Int(int32_t v) {
    ScriptValue s;
    s.SetInt(v);
    return s;
}

ScriptValue ScriptValue::Float(float v) {
    ScriptValue s;
    s.SetFloat(v);
    return s;
}

ScriptValue ScriptValue::String(const char* text, int32_t binaryId, int32_t index) {
    ScriptValue s;
    s.SetString(WjString(text), binaryId, index);
    return s;
}

void ScriptValue::Assign(const ScriptValue& other) {
    kind_ = other.kind_;
    bits_ = other.bits_;
    // A number leaves the old text and origin in place; GetText checks the kind and so does not
    // show them.
    if (other.kind_ == kString) {
        text_ = other.text_;
        originBinary_ = other.originBinary_;
        originIndex_ = other.originIndex_;
    }
}

void ScriptValue::SetBinaryString(int32_t binaryId, int32_t index) {
    const char* s = nullptr;
    if (ScriptSystem* system = GetScriptSystem())
        s = system->GetBinaryString(binaryId, index);
    SetString(WjString(s), binaryId, index);
}

void ScriptValue::SetInt(int32_t v) {
    kind_ = kInt;
    bits_ = static_cast<uint32_t>(v);
}

void ScriptValue::SetFloat(float v) {
    kind_ = kFloat;
    bits_ = floatBits(v);
}

void ScriptValue::SetString(const WjString& text, int32_t binaryId, int32_t index) {
    kind_ = kString;
    bits_ = 0;
    text_ = text;
    originBinary_ = binaryId;
    originIndex_ = index;
}

int32_t ScriptValue::GetInt() const {
    switch (kind_) {
        case kInt:
            return static_cast<int32_t>(bits_);
        case kFloat:
            // Drops the fraction without rounding: 2.9 gives 2 and -2.7 gives -2.
            return ScriptTruncToInt(bitsFloat(bits_));
        default:
            return 0;
    }
}

float ScriptValue::GetFloat() const {
    switch (kind_) {
        case kInt:
            return static_cast<float>(static_cast<int32_t>(bits_));
        case kFloat:
            return bitsFloat(bits_);
        default:
            return 0.0f;
    }
}

WjString ScriptValue::Format() const {
    WjString out;
    switch (kind_) {
        case kInt:
            out.Format("%d", static_cast<int32_t>(bits_));
            break;
        case kFloat:
            out.Format("%f", static_cast<double>(bitsFloat(bits_)));
            break;
        case kString:
            out.Format("\"%s\"", text_.Text());
            break;
        default:
            out.Set("(ERROR)");
            break;
    }
    return out;
}
