#pragma once
// ManagerProfilePage: the first manager card page: contract years and salary, a comment on
// his grade and one on his style (from the manager comment file, 334), and his style on the
// 5 x 5 grid.
// Module of the club management menus; it uses the manager card page.
#include <cstdint>

#include "standard/menu/club/ManagerCardPage.h"
#include "standard/menu/club/StyleGridModifier.h"

extern const CardPageItems kManagerProfileItems;

class ManagerProfilePage : public ManagerCardPage {
  public:
    static constexpr int32_t kCommentFile = 334;
    // The first message of the second comment by the trait-category value 1 (0..8).
    static const int32_t kCommentBase[9];

    ManagerProfilePage(TaskBase* owner, int32_t id, CHeap* heap,
                       TeamEmblemTextureM* emblem = nullptr)
        : ManagerCardPage(owner, id, heap, kManagerProfileItems, emblem) {}
    ~ManagerProfilePage() override;

    const char16_t* YearsText() const { return years_; }
    const char16_t* SalaryText() const { return salary_; }
    // The message ids of the two comments the last refresh showed.
    int32_t GradeComment() const { return gradeComment_; }
    int32_t StyleComment() const { return styleComment_; }
    const StyleGridModifier& StyleGrid() const { return grid_; }

  protected:
    void AcquirePageFiles() override;
    void ReleaseOwnResources() override;
    void BuildPage() override;
    void StorePage(const StaffEntry& entry, const ManagerMaster* master) override;
    void RefreshPage() override;

  private:
    FileBase* comments_ = nullptr;
    MessageTable table_;
    StyleGridModifier grid_;
    char16_t years_[kTextUnits + 1] = {};
    char16_t salary_[kTextUnits + 1] = {};
    int32_t cell_ = 0;
    int32_t strength_ = 0;
    int32_t style_ = 0;
    int32_t gradeComment_ = -1;
    int32_t styleComment_ = -1;
};
