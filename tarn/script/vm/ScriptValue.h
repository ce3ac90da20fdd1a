#pragma once
// A script value: an integer, a float or a string (a shared WjString with the binary id and
// string index it came from).
#include <cstdint>

#include "tarn/sv/layers/WjString.h"

// Float to integer truncated toward zero, without undefined results for out-of-range values
// (they saturate; NaN gives 0).
int32_t ScriptTruncToInt(float f);

class ScriptValue {
  public:
    static constexpr int32_t kInt = 0;
    static constexpr int32_t kFloat = 1;
    static constexpr int32_t kString = 2;

    ScriptValue() = default;
    ScriptValue(const ScriptValue& other) = default;
    ScriptValue& operator=(const ScriptValue& other) = default;

    static ScriptValue Int(int32_t v);
    static ScriptValue Float(float v);
    static ScriptValue String(const char* text, int32_t binaryId = 0, int32_t index = 0);

    // Copies kind and value; a string shares the text and copies its origin.
    void Assign(const ScriptValue& other);
    // Kind 2 with a copy of string `index` of a loaded binary ("" for an unknown index).
    void SetBinaryString(int32_t binaryId, int32_t index);
    void SetInt(int32_t v);
    void SetFloat(float v);
    void SetString(const WjString& text, int32_t binaryId, int32_t index);

    // Integer: the integer, a float truncated toward zero, 0 for a string.
    int32_t GetInt() const;
    // Float: the integer converted, the float, 0 for a string.
    float GetFloat() const;
    // The characters of a string value; "" for any other value.
    const char* GetText() const { return kind_ == kString ? text_.Text() : ""; }
    const WjString& GetString() const { return text_; }
    // "%d", "%f", the text between double quotes, or "(ERROR)".
    WjString Format() const;

    int32_t Kind() const { return kind_; }
    uint32_t Bits() const { return bits_; }
    int32_t OriginBinary() const { return originBinary_; }
    int32_t OriginIndex() const { return originIndex_; }

  private:
    uint32_t bits_ = 0;
    WjString text_;
    int32_t originBinary_ = 0;
    int32_t originIndex_ = 0;
    int32_t kind_ = kInt;
};
