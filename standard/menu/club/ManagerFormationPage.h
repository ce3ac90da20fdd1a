#pragma once
// ManagerFormationPage: the third manager card page: the eight formation systems, each icon
// lit when he can use it, and his playing style with its description (tables 5 and 6 of the
// practice data file, 428).
// Module of the club management menus; it uses the manager card page.
#include <cstdint>

#include "standard/menu/club/ManagerCardPage.h"

extern const CardPageItems kManagerFormationItems;

class ManagerFormationPage : public ManagerCardPage {
  public:
    static constexpr int32_t kPracticeFile = 428;
    static constexpr int32_t kSystems = 8;

    ManagerFormationPage(TaskBase* owner, int32_t id, CHeap* heap,
                         TeamEmblemTextureM* emblem = nullptr)
        : ManagerCardPage(owner, id, heap, kManagerFormationItems, emblem) {}
    ~ManagerFormationPage() override;

    int32_t SystemFlag(int32_t k) const { return k >= 0 && k < kSystems ? systems_[k] : 0; }
    int32_t PlayingStyle() const { return style_; }
    // Entry n of the practice data as a message table (null while not loaded or missing).
    MessageTable PracticeTable(uint32_t n) const;

  protected:
    void AcquirePageFiles() override;
    void ReleaseOwnResources() override;
    void BuildPage() override;
    void StorePage(const StaffEntry& entry, const ManagerMaster* master) override;
    void RefreshPage() override;

  private:
    FileBase* practice_ = nullptr;
    CommonPackLayout icons_;
    MessageTable styleDescriptions_;
    uint8_t systems_[kSystems] = {};
    int32_t style_ = 0;
};
