#pragma once
// The main menu's four panels on the office pack (file 224, layouts "sman_layout" and
// "sman_parts"): ClubStatusPanel (the supporter count, its trend and the club level gauge),
// ShortcutButtonPanel (answers 0 on R: the shortcut list opens), ShortcutFramePanel (the frame
// around the shortcut list, answers 0 on R or cancel) and NoticeIconPanel (up to three notice
// icons: visitors, kind-6 topics, kind-7/12 topics).
// Module of the start and system menus; it uses the view screen kind, the panel parts, the
// season data's supporters and club level.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"

// A view screen on the office pack's shortcut layouts (slot 0 "sman_layout", 1 "sman_parts").
class OfficeViewPanel : public MenuViewScreen {
  public:
    using MenuViewScreen::MenuViewScreen;
    ~OfficeViewPanel() override { OfficeViewPanel::ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void Open() override { ResetDecision(); }

  protected:
    // Opens both layouts; false (logged by the pack) when one is missing.
    bool OpenLayouts();

    ScreenLayoutPack pack_;
};

class ClubStatusPanel : public OfficeViewPanel {
  public:
    static constexpr int32_t kSupportersShown = 999999;
    using OfficeViewPanel::OfficeViewPanel;

    void OnStart() override;

    // The digits drawn, least significant first, and the trend animation (38 up, 39 down,
    // 40 level), as the panel was built.
    int32_t DigitCount() const { return digitCount_; }
    int32_t Digit(int32_t k) const { return k >= 0 && k < digitCount_ ? digits_[k] : -1; }
    int32_t TrendAnimation() const { return trend_; }
    // The level gauge's bar length in pixels: level total x 66 / 30.
    int32_t GaugeLength() const { return gauge_; }

  private:
    int32_t digits_[6] = {};
    int32_t digitCount_ = 0;
    int32_t trend_ = 40;
    int32_t gauge_ = 0;
    QlvPartScaleModifier bar_;
    QlvPartScaleModifier hiddenBar_;
};

class ShortcutButtonPanel : public OfficeViewPanel {
  public:
    using OfficeViewPanel::OfficeViewPanel;
    void OnStart() override;
};

class ShortcutFramePanel : public OfficeViewPanel {
  public:
    using OfficeViewPanel::OfficeViewPanel;
    void OnStart() override;
    // Before start: the shortcut entry count (the frame fits up to six rows).
    void SetCount(int32_t count) { count_ = count; }
    int32_t GetCount() const { return count_; }

  private:
    int32_t count_ = 2;
};

class NoticeIconPanel : public OfficeViewPanel {
  public:
    static constexpr int32_t kMaxIcons = 3;
    using OfficeViewPanel::OfficeViewPanel;
    ~NoticeIconPanel() override;
    void OnStart() override;
    void ReleaseResources() override;
    // Before start: the icon kinds (0..2) and their count (at most three).
    void SetIcons(const int32_t* kinds, int32_t count);
    int32_t GetIconCount() const { return count_; }
    int32_t GetIcon(int32_t i) const { return i >= 0 && i < count_ ? kinds_[i] : -1; }

  private:
    PanelPart icons_[kMaxIcons];
    int32_t kinds_[kMaxIcons] = {0, 2, 0};
    int32_t count_ = 2;
};
