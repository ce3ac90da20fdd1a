#pragma once
// The menus and frames of the club records area (pack 142): the top menu of four cells, the
// rankings menu with its four category popups, the records menu, and the plain frames behind
// the competition, ranking, totals and chronicle pages.
// Module of the information and records menus; it uses the screen framework's grid, list and
// view screens and the common menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/CmnMenuList.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PartModifier.h"

constexpr int32_t kRecordPack = 142;
constexpr int32_t kRecordCancel = 10000;
// The grids move with the four directions (up and down across rows, left and right along).
constexpr int32_t kGridDirections = 4;

// Draws its part at 180/255 of its colour (alpha kept) unless active.
class PartDimModifier : public PartModifier {
  public:
    void Apply(QlvPart* part) override;
    int32_t active = 0;
    // The colour a part of colour 0xRRGGBBAA is drawn in.
    static uint32_t Dimmed(uint32_t rgba, int32_t active);
};

class RecordTopScreen : public MenuGridScreen {
  public:
    using MenuGridScreen::MenuGridScreen;
    ~RecordTopScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kRecordPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    const PartDimModifier& Dim(int32_t cell) const { return dims_[cell & 3]; }

  private:
    ScreenLayoutPack pack_;
    PartDimModifier dims_[4];
};

// A category popup of the rankings menu: entries of system message table 3, answered as their
// ranking category.
class RankingCategoryList : public CmnMenuList {
  public:
    RankingCategoryList(TaskBase* owner, int32_t id, CHeap* heap, int32_t member);
    void OnStart() override;
    int32_t GetDecidedIndex() override;
    int32_t GetCursor() override;
    int32_t GetMember() const { return member_; }
    // The category of entry `index` (negative passes, above 5 is the cancel 10000).
    int32_t CategoryOf(int32_t index) const;

  private:
    int32_t member_;
};

template <int32_t Member>
class RankingCategoryListOf : public RankingCategoryList {
  public:
    RankingCategoryListOf(TaskBase* owner, int32_t id, CHeap* heap)
        : RankingCategoryList(owner, id, heap, Member) {}
};

class RankingMenuScreen : public CmnMenuScreen {
  public:
    using CmnMenuScreen::CmnMenuScreen;

  protected:
    int32_t HeaderTextId() override { return 251; }
    int32_t RowCount() override { return 4; }
    int32_t RowTextId(int32_t row) override { return 265 + (row > 3 ? 3 : row); }
    int32_t RowStyle(int32_t) override { return 0; }
};

class RecordMenuScreen : public CmnMenuScreen {
  public:
    using CmnMenuScreen::CmnMenuScreen;

  protected:
    int32_t HeaderTextId() override { return 269; }
    int32_t RowCount() override { return 2; }
    int32_t RowTextId(int32_t row) override { return 270 + (row > 1 ? 1 : row); }
    int32_t RowStyle(int32_t) override { return 1; }
};

// A plain frame of pack 142: a view on a parts item, with a parts instance of a layout item.
class RecordFrameScreen : public MenuViewScreen {
  public:
    struct Desc {
        const char* parts;
        const char* layout;
        int32_t viewItem;
        int32_t layoutItem;  // -1: no parts instance
        int32_t child;
    };
    RecordFrameScreen(TaskBase* owner, int32_t id, CHeap* heap, const Desc& desc)
        : MenuViewScreen(owner, id, heap), desc_(desc) {}
    ~RecordFrameScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kRecordPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    Desc desc_;
    ScreenLayoutPack pack_;
};

class CompeFrameScreen : public RecordFrameScreen {
  public:
    CompeFrameScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : RecordFrameScreen(owner, id, heap, {"compe_parts", "compe_layout", 54, 13, 15}) {}
};
class RankingFrameScreen : public RecordFrameScreen {
  public:
    RankingFrameScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : RecordFrameScreen(owner, id, heap, {"ranking_parts", "ranking_layout", 0, 0, 1}) {}
};
class TotalFrameScreen : public RecordFrameScreen {
  public:
    TotalFrameScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : RecordFrameScreen(owner, id, heap, {"total_parts", "total_layout", 0, 0, 1}) {}
};
class NenpyouFrameScreen : public RecordFrameScreen {
  public:
    NenpyouFrameScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : RecordFrameScreen(owner, id, heap, {"nenpyou_parts", "nenpyou_layout", 0, -1, 0}) {}
};
