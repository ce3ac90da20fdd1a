#pragma once
// The screens of the rookie acquisition and its result: the three-row and two-row menus, the
// candidate list (pack 201 with the evaluations of file 431), the panel of the clubs that court
// the candidate under the cursor (pack 237, small emblems of file 20, an interest bar each),
// and the result list of who signed each candidate.
// Module of the player management menus; it uses the common menus, the list and view
// controls, the common pack's "position_icon", "cursor" and "team_emblem_form" layouts and the
// club and person names.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/RookieRecord.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"

class FileBase;
class ImageSetTexture;
class QlvSingleTexture;

// Look (0), closer look (1), finish (2); cancel moves the cursor to finish.
class RookieMenuScreen : public CmnMenuScreen {
  public:
    RookieMenuScreen(TaskBase* owner, int32_t id, CHeap* heap) : CmnMenuScreen(owner, id, heap) {}

  protected:
    int32_t HeaderTextId() override { return 224; }
    int32_t RowCount() override { return 3; }
    int32_t RowTextId(int32_t row) override { return 225 + row; }
    int32_t RowStyle(int32_t) override { return 1; }
    uint32_t ListFlags() override { return 2; }
    void AfterBuild() override { control.SetCancelRow(2); }
};

// The list (0) or the end (1); cancel moves the cursor to the end.
class RookieResultMenuScreen : public CmnMenuScreen {
  public:
    RookieResultMenuScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : CmnMenuScreen(owner, id, heap) {}

  protected:
    int32_t HeaderTextId() override { return 224; }
    int32_t RowCount() override { return 2; }
    int32_t RowTextId(int32_t row) override { return 228 + row; }
    int32_t RowStyle(int32_t) override { return 1; }
    uint32_t ListFlags() override { return 2; }
    void AfterBuild() override { control.SetCancelRow(1); }
};

// The shared frame of both candidate lists: pack 201, header, footer, rows and scroll bar.
class RookieListBase : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 201;
    static constexpr int32_t kMaxRows = 23;
    static constexpr int32_t kCancelResult = 10000;

    RookieListBase(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}

    int32_t RowCount() const { return count_; }
    const ListPart& RowPart(int32_t i) const { return parts_[i]; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }
    int32_t FooterAt() const { return footerAt_; }

    void ReleaseResources() override;
    void Open() override { ResetDecision(); }

  protected:
    // The items of one list's frame.
    struct Frame {
        int32_t listItem, firstRow, visible, header, headerAt, footer;
        int32_t barList, barItem, knobItem, barTop, barBottom, arrowList, arrowItem, arrowId;
    };
    void Build(const Frame& f);
    virtual void BuildRow(int32_t i, ListPart& part) = 0;
    virtual int32_t RowFlag(int32_t i) const = 0;

    ScreenLayoutPack pack_;
    int32_t count_ = 0;

  private:
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    int32_t footerAt_ = -1;
    bool fixedMade_ = false;
};

class RookieListScreen : public RookieListBase {
  public:
    static constexpr int32_t kTextFile = 431;
    static constexpr int32_t kVisibleRows = 7;

    struct Row {
        int32_t playerId;
        int32_t unavailable;
        int32_t club;
        uint16_t name[18];
        int32_t age;
        int32_t evaluation;
        int32_t line;
        int32_t mark;
    };

    RookieListScreen(TaskBase* owner, int32_t id, CHeap* heap) : RookieListBase(owner, id, heap) {}
    ~RookieListScreen() override { ReleaseResources(); }

    // Before the screen starts: min(count, 23) rows of the records.
    void SetRookies(const RookieRecord* records, int32_t count);
    const Row& GetRow(int32_t i) const { return rows_[i]; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  protected:
    void BuildRow(int32_t i, ListPart& part) override;
    int32_t RowFlag(int32_t i) const override { return rows_[i].unavailable; }

  private:
    FileBase* texts_ = nullptr;
    Row rows_[kMaxRows] = {};
};

class RookieResultListScreen : public RookieListBase {
  public:
    static constexpr int32_t kVisibleRows = 11;

    struct Row {
        int32_t playerId;
        int32_t age;
        int32_t club;
        int32_t line;
    };

    RookieResultListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : RookieListBase(owner, id, heap) {}
    ~RookieResultListScreen() override { ReleaseResources(); }

    void SetRookies(const RookieRecord* records, int32_t count);
    const Row& GetRow(int32_t i) const { return rows_[i]; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void OnStart() override;

  protected:
    void BuildRow(int32_t i, ListPart& part) override;
    int32_t RowFlag(int32_t) const override { return 0; }

  private:
    Row rows_[kMaxRows] = {};
};

// The clubs courting a candidate: up to six panels of emblem, name and interest bar.
class RookiePanelScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 237;
    static constexpr int32_t kEmblemFile = 20;
    static constexpr int32_t kPanels = 6;

    struct Club {
        int32_t club;
        int32_t level;
    };

    RookiePanelScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~RookiePanelScreen() override { ReleaseResources(); }

    // The pairs with a valid club, in order; refreshed at once while running.
    void SetClubs(const Club clubs[kPanels]);
    int32_t ClubCount() const { return count_; }
    const Club& GetClub(int32_t i) const { return clubs_[i]; }
    float BarScale(int32_t i) const { return bars_[i].GetScaleX(); }
    const PanelPart& Panel(int32_t i) const { return panels_[i]; }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    void Refresh();

    ScreenLayoutPack pack_;
    FileBase* emblems_ = nullptr;
    ImageSetTexture* textures_[kPanels] = {};
    QlvSingleTexture* sets_[kPanels] = {};
    PanelPart panels_[kPanels];
    QlvPartScaleModifier bars_[kPanels];
    Club clubs_[kPanels] = {};
    int32_t count_ = 0;
    bool built_ = false;
};
