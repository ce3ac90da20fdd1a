#pragma once
// The records of the management history lists: up to 50 seasons of {label, value 1, value 2}
// (or {label, value}), the sums the variants keep, the graph scale each variant chooses and
// what a row draws of them (the digits, units first, and the bar lengths against the scale).
// Module of the information and records menus.
#include <cstdint>

enum class ManagementGraphKind : int32_t {
    kA,  // value 1 and value 2 (signed), their sum as signed digits
    kB,  // one value
    kC,  // value 1 and the sum, scale 32
    kD,  // value 1 and the sum, the sum as digits
};

struct ManagementGraphRecord {
    int32_t label;
    int32_t value1;
    int32_t value2;
    int32_t sum;
};

class ManagementGraphRecords {
  public:
    static constexpr int32_t kMaxRecords = 50;

    // The block the management page fills: 50 record slots (three words for A, C and D; two
    // for B) followed by the record count (clamped to 0..50).
    void SetRecords(ManagementGraphKind kind, const int32_t* block);
    // The scale of a variant over the records (values compared as unsigned 32-bit numbers).
    static uint32_t ChooseScale(ManagementGraphKind kind, const ManagementGraphRecord* records,
                                int32_t count);

    ManagementGraphKind Kind() const { return kind_; }
    int32_t Count() const { return count_; }
    uint32_t Scale() const { return scale_; }
    const ManagementGraphRecord& Record(int32_t i) const {
        return records_[i < 0 || i >= kMaxRecords ? 0 : i];
    }
    // A bar's value: the value clamped to the scale.
    uint32_t BarValue(uint32_t value) const { return value > scale_ ? scale_ : value; }
    // The digits of a magnitude, units first, leading zeros not drawn (0 draws one digit); at
    // most `max` digits. The number written.
    static int32_t Digits(uint32_t value, int32_t max, int32_t out[10]);

  private:
    ManagementGraphKind kind_ = ManagementGraphKind::kA;
    ManagementGraphRecord records_[kMaxRecords] = {};
    int32_t count_ = 0;
    uint32_t scale_ = 0;
};
