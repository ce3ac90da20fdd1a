#pragma once
// StaffDetailScreen: the panel of one manager or scout (pack 204 or 239): photo, name, position
// icon and radar chart, on a view screen. Its kinds are ManagerDetailScreen and
// ScoutDetailScreen, with their variants for the other staff screens (photo slot 0, and the
// candidate panels beside the employed person's in photo slot 1). The mode word (0 or 1) picks
// the carrying part of the main layout; a staff entry without a valid person clears the panel's
// person and leaves the rest as it was.
// Module of the staff screens of the club management menus; it uses the screen framework, the
// photo renderer, the season data's staff masters and the system message texts.
#include <cstdint>

#include "standard/sim/sim_types.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"

class CardPartModifier;
class FileBase;
class QlvSingleTexture;

class StaffDetailScreen : public MenuViewScreen {
  public:
    // The items of the pack's layouts a kind shows its person on.
    struct Layout {
        int32_t pack;
        int32_t idLimit;        // valid ids: 0 < id < idLimit
        int32_t viewItem;       // "parts" item of the view control
        int32_t modeParts[2];   // carrying part of "layout" item 0 in mode 0 and 1
        int32_t nameItems[2];   // the name's text box spans these
        int32_t iconItem;       // the position icon's part slot
        int32_t photoItem;      // where the photo sits
        int32_t radarItem;      // the radar chart's anchor
        int32_t photoKind;      // 2 a manager, 3 a scout
        int32_t iconAnimation;  // 4 a manager, 5 a scout
    };
    static constexpr int32_t kNameUnits = 16;
    static constexpr int32_t kFontSize = 18;

    ~StaffDetailScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // The mode hook (read at the start).
    virtual void SetMode(int32_t n) { mode_ = n; }
    // The staff hook: the person of the entry on the panel.
    virtual void SetStaff(const StaffEntry& entry);
    // The photo slot hook: 0 or 1, larger values giving 1.
    virtual void SetPhotoSlot(int32_t n) { photoSlot_ = n > 1 ? 1 : n; }

    int32_t GetMode() const { return mode_; }
    int32_t GetPhotoSlot() const { return photoSlot_; }
    int32_t GetStaffId() const { return staffId_; }
    int32_t GetSkillCount(int32_t k) const { return k >= 0 && k < 5 ? skills_[k] : 0; }
    const char16_t* GetName() const { return name_; }
    bool IsBuilt() const { return built_; }

  protected:
    StaffDetailScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode, const Layout& layout);
    // The kind's person: skill counts, chart and name.
    virtual void CountSkills(const StaffEntry& entry, int32_t out[5]) = 0;
    virtual void UpdateChart(const StaffEntry& entry) = 0;
    virtual const char16_t* NameOf(int32_t id) = 0;
    virtual CardPartModifier* Chart() = 0;

  private:
    void Show();

    const Layout* layout_;
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout photoLayout_;
    CommonPackLayout iconLayout_;
    QlvSingleTexture* photo_ = nullptr;
    int32_t mode_ = 0;
    int32_t staffId_ = 0;
    int32_t skills_[5] = {};
    int32_t photoSlot_ = 0;
    bool built_ = false;
    bool pending_ = false;
    StaffEntry entry_ = {};
    char16_t name_[kNameUnits + 1] = {};
};
