#pragma once
// The typed value every debug menu entry holds: none, integer, float or a borrowed string.
#include <cstdint>

struct DebugValue {
    enum Type : int32_t { kNone = 0, kInt = 1, kFloat = 2, kString = 3 };

    // The payload: integer, float bits, or (for strings) a text the value does not own.
    union {
        int32_t i;
        float f;
        const char* s;
    } payload{0};
    int32_t type = kInt;

    static DebugValue None();
    static DebugValue Int(int32_t v);
    static DebugValue Float(float v);
    static DebugValue String(const char* text);

    int32_t GetInt() const;
    float GetFloat() const;
    // The text for a string value, else null.
    const char* GetString() const;

    bool operator==(const DebugValue& o) const;
    bool operator!=(const DebugValue& o) const;
    bool operator<(const DebugValue& o) const;
    bool operator>(const DebugValue& o) const;
    // A float target adds as float, an integer target as integer; other types stay.
    DebugValue& operator+=(const DebugValue& o);
};
