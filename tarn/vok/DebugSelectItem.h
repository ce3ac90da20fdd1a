#pragma once
// Debug entries that choose one of a list: a select list with an own value per entry, an enum
// over labels (the value is the index) and an OFF/ON switch.
#include <cstdint>

#include "tarn/vok/DebugIntItem.h"

struct DebugSelectEntryDesc {
    const char* name;
    DebugValue value;
};

class DebugSelectItem : public DebugIntValue {
  public:
    struct Entry {
        Entry* next = nullptr;
        char name[kTextSize] = {};
        DebugValue value;
    };

    DebugSelectItem(DebugMenuItem* parent, int32_t id, const char* label, int32_t wrap);
    DebugSelectItem(DebugMenuItem* parent, int32_t id, const char* label,
                    const DebugSelectEntryDesc* table, int32_t count, int32_t wrap);
    ~DebugSelectItem() override;

    DebugValue GetValue() const override;
    const char* GetText() const override;
    DebugValue GetMin() const override;
    DebugValue GetMax() const override;
    int32_t IndexOfValue(const DebugValue& v) const override;
    void Input() override;
    void DebugDrawBegin() override;

    // 0 for a position outside 0..count or without memory (the list stays as it was).
    int InsertEntry(int32_t position, const char* name, const DebugValue& value);
    int AddEntries(const DebugSelectEntryDesc* table, int32_t count);
    void Clear();
    int32_t GetEntryCount() const { return count_; }
    int32_t GetIndex() const { return value_.GetInt(); }
    const Entry* EntryAt(int32_t index) const;

  private:
    Entry* entries_ = nullptr;
    int32_t count_ = 0;
};

class DebugEnumItem : public DebugSelectItem {
  public:
    DebugEnumItem(DebugMenuItem* parent, int32_t id, const char* label, const char* const* names,
                  int32_t count, int32_t wrap);
    DebugValue GetValue() const override { return DebugValue::Int(GetIndex()); }
};

class DebugSwitchItem : public DebugSelectItem {
  public:
    DebugSwitchItem(DebugMenuItem* parent, int32_t id, const char* label, int32_t initial,
                    int32_t wrap);
};
