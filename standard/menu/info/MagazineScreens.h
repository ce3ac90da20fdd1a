#pragma once
// The magazine's cover, index grid and sub-index list (pack 202, "cover_*" and "index_*"; the
// index's titles from file 423): the cover of the picture, logo, headline and two
// colours; one cell for the feature and one per regular article, with the count; and the short
// list of competitions some articles ask for, five rows at most.
// Module of the information and records menus; it uses the screen framework and the article
// texts.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"

constexpr int32_t kMagazinePack = 202;

struct CoverParams {
    int32_t editionFlag;
    int32_t picture;  // 0..23
    int32_t logo;
    int32_t feature;  // 0..38
    float colours[2][4];
};

class CoverScreen : public MenuViewScreen {
  public:
    CoverScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~CoverScreen() override { ReleaseResources(); }
    void SetParams(const CoverParams& p) { params_ = p; }
    const CoverParams& Params() const { return params_; }
    void AcquireResources() override { pack_.Acquire(*this, kMagazinePack); }
    void ReleaseResources() override;
    void OnStart() override;
    // The headline animation of a feature (H1, or H2 for the features without one) and
    // whether it is the alternative part.
    static int32_t Headline(int32_t feature, bool* alternative);
    int32_t HeadlineShown() const { return headline_; }
    bool AlternativeHeadline() const { return alternative_; }

  private:
    ScreenLayoutPack pack_;
    CoverParams params_{};
    int32_t headline_ = -1;
    bool alternative_ = false;
};

class IndexGridScreen : public MenuGridScreen {
  public:
    using MenuGridScreen::MenuGridScreen;
    ~IndexGridScreen() override { ReleaseResources(); }
    void SetParams(const int32_t params[14]);
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t Cells() const { return cells_; }
    int32_t CountAnimation() const { return 141 - params_[12]; }
    const char16_t* Title(int32_t i) const { return titles_[i < 0 || i > 9 ? 0 : i]; }

  private:
    ScreenLayoutPack pack_;
    ScreenTextFile texts_;
    PanelPart fixed_[3];
    int32_t params_[14] = {};
    int32_t cells_ = 1;
    char16_t titles_[10][34] = {};
};

class IndexListScreen : public MenuListScreen {
  public:
    IndexListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t style);
    ~IndexListScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kMagazinePack); }
    void ReleaseResources() override;
    void OnStart() override;
    // At most five items are kept.
    void SetItems(const int32_t* ids, int32_t n);
    int32_t Count() const { return count_; }
    int32_t Item(int32_t i) const { return items_[i < 0 || i > 4 ? 0 : i]; }
    // The row part item i uses.
    int32_t RowPartOf(int32_t i) const { return i == count_ - 1 ? 4 : i; }

  private:
    void Fill();
    ScreenLayoutPack pack_;
    ListPart rows_[5];
    int32_t items_[5] = {20, 12, 1, 2, 0};
    int32_t count_ = 4;
    int32_t style_;
    char16_t texts_[5][28] = {};
    bool started_ = false;
};

template <int32_t Style>
class IndexListScreenOf : public IndexListScreen {
  public:
    IndexListScreenOf(TaskBase* owner, int32_t id, CHeap* heap)
        : IndexListScreen(owner, id, heap, Style) {}
};
