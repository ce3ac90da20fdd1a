#pragma once
// Numeric debug entries: integer and float values kept in [minimum, maximum], clamped or
// wrapped, stepped with left and right (held square x100, triangle x10).
#include <cstdint>

#include "tarn/vok/DebugMenuItem.h"

class DebugIntValue : public DebugMenuItem {
  public:
    DebugIntValue(DebugMenuItem* parent, int32_t id, const char* label, const char* format);
    void SetValue(const DebugValue& v) override;
    void Input() override;
};

class DebugIntItem : public DebugIntValue {
  public:
    DebugIntItem(DebugMenuItem* parent, int32_t id, const char* label, const char* format,
                 int32_t min, int32_t max, int32_t initial, int32_t step, int32_t wrap);
    void DebugDrawBegin() override;
};

class DebugFloatValue : public DebugMenuItem {
  public:
    DebugFloatValue(DebugMenuItem* parent, int32_t id, const char* label, const char* format);
    void SetValue(const DebugValue& v) override;
    void Input() override;
};

class DebugFloatItem : public DebugFloatValue {
  public:
    DebugFloatItem(DebugMenuItem* parent, int32_t id, const char* label, const char* format,
                   float min, float max, float initial, float step, int32_t wrap);
    void DebugDrawBegin() override;
};

// The step input shared by the value kinds: decide reports kind 1; right or left adds the
// step (scaled by the held multipliers) through SetValue and reports kind 2.
void DebugStepInput(DebugMenuItem* item, DebugValue current);
