/*
 * Implements debug entries that choose from a singly linked list. The inherited value_ holds the
 * index of the chosen entry, and GetValue and GetText translate that index into the entry's own
 * value and name. Construction clears the list first and then appends, and every insertion widens
 * the index range by one, so range and list stay in step.
 */
#include "tarn/vok/DebugSelectItem.h"

#include <cstdio>
#include <new>

#include "tarn/yq/YqTag.h"

DebugSelectItem::DebugSelectItem(DebugMenuItem* parent, int32_t id, const char* label, int32_t wrap)
    : DebugIntValue(parent, id, label, "%s") {
    SetTag(YqMakeTag("VDSS"));
    wrap_ = wrap;
    Clear();
}

DebugSelectItem::DebugSelectItem(DebugMenuItem* parent, int32_t id, const char* label,
                                 const DebugSelectEntryDesc* table, int32_t count, int32_t wrap)
    : DebugSelectItem(parent, id, label, wrap) {
    AddEntries(table, count);
}

DebugSelectItem::~DebugSelectItem() {
    Clear();
}

const DebugSelectItem::Entry* DebugSelectItem::EntryAt(int32_t index) const {
    if (index < 0)
        return nullptr;
    const Entry* e = entries_;
    for (int32_t i = 0; e && i < index; ++i)
        e = e->next;
    return e;
}

DebugValue DebugSelectItem::GetValue() const {
    const Entry* e = EntryAt(GetIndex());
    return e ? e->value : DebugValue::None();
}

const char* DebugSelectItem::GetText() const {
    const Entry* e = EntryAt(GetIndex());
    return e ? e->name : "";
}

// Compares the entries' own values, not the index range: entries worth 5, -1 and 20 give -1 here,
// while min_ is 0.
DebugValue DebugSelectItem::GetMin() const {
    if (!entries_)
        return DebugValue::Int(0);
    DebugValue best = entries_->value;
    for (const Entry* e = entries_->next; e; e = e->next)
        if (e->value < best)
            best = e->value;
    return best;
}

DebugValue DebugSelectItem::GetMax() const {
    if (!entries_)
        return DebugValue::Int(0);
    DebugValue best = entries_->value;
    for (const Entry* e = entries_->next; e; e = e->next)
        if (e->value > best)
            best = e->value;
    return best;
}

// The result is a list position that fits value_; with duplicate values the first one wins.
int32_t DebugSelectItem::IndexOfValue(const DebugValue& v) const {
    int32_t i = 0;
    for (const Entry* e = entries_; e; e = e->next, ++i)
        if (e->value == v)
            return i;
    return -1;
}

// Steps value_, the index, and not the entry value that GetValue returns.
void DebugSelectItem::Input() {
    DebugStepInput(this, value_);
}

int DebugSelectItem::InsertEntry(int32_t position, const char* name, const DebugValue& value) {
    if (position < 0 || position > count_)
        return 0;
    Entry* e = new (std::nothrow) Entry();
    if (!e)
        return 0;
    // The name is copied and cut to the entry's buffer, so the caller's text need not outlive the
    // call.
    std::snprintf(e->name, sizeof(e->name), "%s", name ? name : "");
    e->value = value;
    // Points at the pointer to rewrite, so position 0 changes entries_ itself without a special
    // case. The range check above keeps this walk from stepping past the final null.
    Entry** link = &entries_;
    for (int32_t i = 0; i < position; ++i)
        link = &(*link)->next;
    e->next = *link;
    *link = e;
    // The bounds are indices. Clear leaves max_ at -1, so the first entry makes the range 0..0 and
    // the third 0..2.
    min_ = DebugValue::Int(0);
    SetValue(value_);
    max_ = DebugValue::Int(max_.GetInt() + 1);
    SetValue(value_);
    ++count_;
    return 1;
}

int DebugSelectItem::AddEntries(const DebugSelectEntryDesc* table, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        if (!InsertEntry(count_, table[i].name, table[i].value))
            return 0;
    return 1;
}

void DebugSelectItem::Clear() {
    while (entries_) {
        Entry* next = entries_->next;
        delete entries_;
        entries_ = next;
    }
    count_ = 0;
    // Index -1 selects no entry, and a max_ of -1 is the base that InsertEntry counts up from.
    min_ = max_ = value_ = DebugValue::Int(-1);
    step_ = DebugValue::Int(1);
}

void DebugSelectItem::DebugDrawBegin() {
    if (!IsShown())
        return;
    const Entry* e = EntryAt(GetIndex());
    char text[kTextSize];
    std::snprintf(text, sizeof(text), "%s", e ? e->name : "???");
    printLine(text);
}

DebugEnumItem::DebugEnumItem(DebugMenuItem* parent, int32_t id, const char* label,
                             const char* const* names, int32_t count, int32_t wrap)
    : DebugSelectItem(parent, id, label, wrap) {
    SetTag(YqMakeTag("VDES"));
    // GetValue of this class returns the index, so the stored -1 is not what it reports. A failed
    // insertion ends the loop and keeps the labels added so far.
    for (int32_t i = 0; i < count; ++i)
        if (!InsertEntry(GetEntryCount(), names[i], DebugValue::Int(-1)))
            break;
}

DebugSwitchItem::DebugSwitchItem(DebugMenuItem* parent, int32_t id, const char* label,
                                 int32_t initial, int32_t wrap)
    : DebugSelectItem(parent, id, label, wrap) {
    SetTag(YqMakeTag("VDSW"));
    InsertEntry(0, "OFF", DebugValue::Int(0));
    InsertEntry(1, "ON", DebugValue::Int(1));
    // Both entries must exist first, as they open the index range 0..1. Index and value agree
    // here, and any nonzero initial selects ON.
    SetValue(DebugValue::Int(initial ? 1 : 0));
}
