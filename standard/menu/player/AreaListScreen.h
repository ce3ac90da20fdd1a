#pragma once
// AreaListScreen: up to 15 areas (ids 1..14), one row each with the area's name (system table
// 10), on pack 199's "team_layout" and "team_parts"; five rows visible, a scroll bar from the
// sixth; each row shows the area's icon from the icon archive (file 9). Its decision is the row,
// 10000 on cancel.
// Module of the player management menus; it uses the picture kinds.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class FileBase;
class QlvSingleTexture;

class AreaListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 199;
    static constexpr int32_t kMaxAreas = 15;
    static constexpr int32_t kVisibleRows = 5;
    static constexpr int32_t kCancelResult = 10000;
    static constexpr int32_t kIconArchive = 9;

    AreaListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~AreaListScreen() override { ReleaseResources(); }

    // Of the 15 ids, those with 0 < id < 15, in order.
    void SetAreas(const int32_t ids[kMaxAreas]);
    // The area of a row; a row outside the list gives the first area.
    int32_t AreaAt(int32_t row) const;
    int32_t AreaCount() const { return count_; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }

    // The icon archive entry row i shows (-1 none built).
    int32_t RowIcon(int32_t row) const;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
    FileBase* icons_ = nullptr;
    RegionIconTexture* textures_ = nullptr;
    QlvSingleTexture* singles_[kMaxAreas] = {};
    int32_t rowIcons_[kMaxAreas] = {};
    int32_t areas_[kMaxAreas] = {};
    int32_t count_ = 0;
    ListPart header_;
    ListPart frame_;
    ListPart footer_;
    ListPart rows_[kMaxAreas];
    int32_t made_ = 0;
    bool fixedMade_ = false;
};
