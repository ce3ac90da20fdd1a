/*
 * Steps numeric debug entries from the pad and keeps their values inside their limits. Input hands
 * the current value to DebugStepInput, which adds the scaled step, passes the sum to the entry's
 * virtual SetValue for clamping or wrapping, and then reports the decision. The item constructors
 * supply the limits, and drawing formats the stored value while the entry is shown.
 */
#include "tarn/vok/DebugIntItem.h"

#include <cstdio>

#include "tarn/yq/YqTag.h"

void DebugStepInput(DebugMenuItem* item, DebugValue current) {
    const DebugPadState* pad = item->GetContext() ? item->GetContext()->pad : nullptr;
    if (!pad)
        return;
    if (pad->pressed & kDebugPadDecide) {
        item->ReportDecision(1);
        return;
    }
    float delta;
    if (pad->repeat & kDebugPadRight)
        delta = item->GetStep().GetFloat();
    else if (pad->repeat & kDebugPadLeft)
        delta = -item->GetStep().GetFloat();
    else
        return;
    // Both multipliers may be held together: a step of 1 then moves by 1000.
    if (pad->held & kDebugPadTimes100)
        delta *= 100.0f;
    if (pad->held & kDebugPadTimes10)
        delta *= 10.0f;
    current += DebugValue::Float(delta);
    // The report comes even when clamping left the value unchanged, and after SetValue, so its
    // reader finds the bounded value.
    item->SetValue(current);
    item->ReportDecision(2);
}

DebugIntValue::DebugIntValue(DebugMenuItem* parent, int32_t id, const char* label,
                             const char* format)
    : DebugMenuItem(parent, id, label, format) {
    SetTag(YqMakeTag("VDMI"));
}

// Wrapping jumps to the opposite limit and drops the excess: in 0 to 10, stepping 10 from 5 gives
// 15, which becomes 0, not 4.
void DebugIntValue::SetValue(const DebugValue& v) {
    const int32_t n = v.GetInt();
    if (n < min_.GetInt())
        value_ = wrap_ ? max_ : min_;
    else if (n > max_.GetInt())
        value_ = wrap_ ? min_ : max_;
    else
        value_ = v;
}

void DebugIntValue::Input() {
    DebugStepInput(this, GetValue());
}

DebugIntItem::DebugIntItem(DebugMenuItem* parent, int32_t id, const char* label, const char* format,
                           int32_t min, int32_t max, int32_t initial, int32_t step, int32_t wrap)
    : DebugIntValue(parent, id, label, format) {
    SetTag(YqMakeTag("VDII"));
    // SetValue reads these three, so they must be set before the initial value is passed to it.
    wrap_ = wrap;
    min_ = DebugValue::Int(min);
    max_ = DebugValue::Int(max);
    SetValue(DebugValue::Int(initial));
    step_ = DebugValue::Int(step);
}

void DebugIntItem::DebugDrawBegin() {
    if (!IsShown())
        return;
    char text[kTextSize];
    std::snprintf(text, sizeof(text), format_, static_cast<int>(GetValue().GetInt()));
    printLine(text);
}

DebugFloatValue::DebugFloatValue(DebugMenuItem* parent, int32_t id, const char* label,
                                 const char* format)
    : DebugMenuItem(parent, id, label, format) {
    SetTag(YqMakeTag("VDMF"));
}

void DebugFloatValue::SetValue(const DebugValue& v) {
    const float f = v.GetFloat();
    if (f < min_.GetFloat())
        value_ = wrap_ ? max_ : min_;
    else if (f > max_.GetFloat())
        value_ = wrap_ ? min_ : max_;
    else
        value_ = v;
}

void DebugFloatValue::Input() {
    DebugStepInput(this, GetValue());
}

DebugFloatItem::DebugFloatItem(DebugMenuItem* parent, int32_t id, const char* label,
                               const char* format, float min, float max, float initial, float step,
                               int32_t wrap)
    : DebugFloatValue(parent, id, label, format) {
    SetTag(YqMakeTag("VDIF"));
    wrap_ = wrap;
    min_ = DebugValue::Float(min);
    max_ = DebugValue::Float(max);
    SetValue(DebugValue::Float(initial));
    step_ = DebugValue::Float(step);
}

void DebugFloatItem::DebugDrawBegin() {
    if (!IsShown())
        return;
    char text[kTextSize];
    // The entry's format needs one floating-point conversion to match this double; text past 63
    // characters is cut.
    std::snprintf(text, sizeof(text), format_, static_cast<double>(GetValue().GetFloat()));
    printLine(text);
}
