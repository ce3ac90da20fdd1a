#pragma once
// The club editor's lists: the combined-name menu (pack 159: input, word list, random,
// candidates, done) and the home town's three pick lists (pack 161): the six regions, the
// prefectures of a region and the towns of a prefecture (at most 110). The texts are file
// 417's; the prefecture rows show their area names.
#include <cstdint>

#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/TemplateMenuList.h"

class ClubNameMenuList : public TemplateMenuList {
  public:
    ClubNameMenuList(TaskBase* owner, int32_t id, CHeap* heap)
        : TemplateMenuList(owner, id, heap) {}
    ~ClubNameMenuList() override { texts_.Release(*this); }

    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t RowCount() const override { return 5; }
    void BuildRows() override;

  private:
    EditTextFile texts_;
};

class ClubPlacePickList : public TemplatePickList {
  public:
    enum Kind : int32_t { kRegion = 0, kPrefecture = 1, kTown = 2 };
    static constexpr int32_t kMaxIds = 200;

    ClubPlacePickList(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind);
    ~ClubPlacePickList() override { texts_.Release(*this); }

    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t GetRowCount() const override { return kind_ == kRegion ? 6 : count_; }
    int32_t TotalRows() const override { return kind_ == kRegion ? 6 : kMaxIds; }
    void LoadCommitted() override {}
    const char16_t* HeaderText() const override;
    const char16_t* RowText(int32_t row) const override;
    void ApplyValue(int32_t) override {}

    // The prefectures of region 1..6, in id order.
    void FillPrefectures(int32_t region);
    // The towns of the prefecture in id order, the first 110.
    void FillTowns(int32_t prefecture);
    // The prefecture or town id of a row; -1 outside.
    int32_t IdAt(int32_t row) const { return row >= 0 && row < count_ ? ids_[row] : -1; }
    int32_t Kind() const { return kind_; }

  private:
    EditTextFile texts_;
    int32_t kind_;
    int32_t count_ = 0;
    int32_t ids_[kMaxIds] = {};
};
