#pragma once
// The record pages of the club records area: the competition lists of three kinds with the
// detail of the competition under the cursor and its trophy (pack 142, "compe_*"), the ranking
// tables of the club history ("ranking_*") and the league totals ("total_*"), one page per
// league kind and one over all leagues.
// Module of the information and records menus; it uses the screen framework, the season
// data's history, the trophy display task and the records message table (file 335).
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/menu/info/ClubRecordRules.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvTextureSet.h"

class TaskModelShowcase;

class CompeListScreen : public MenuListScreen {
  public:
    CompeListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind);
    ~CompeListScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t IsReady() override;
    void OnStart() override;
    void Update() override;
    CompetitionPair GetCursorEntry();
    void SlideFromLeft() { Slide(16); }
    void SlideFromRight() { Slide(17); }
    void HideSwitchSign() { signHidden_ = true; }
    bool SwitchSignHidden() const { return signHidden_; }
    int32_t SwitchSign() const { return sign_; }
    // The rows that show a history.
    int32_t ShownRows() const { return shown_; }
    int32_t ListKind() const { return kind_; }

  private:
    void Slide(int32_t sign);
    int32_t kind_;
    const CompetitionPair* pairs_ = nullptr;
    int32_t count_ = 0;
    int32_t shown_ = 0;
    int32_t sign_ = 0x10000;
    bool sliding_ = false;
    bool signHidden_ = false;
    ScreenLayoutPack pack_;
    ScreenTextFile records_;
    CommonPackLayout logoForm_;
    TaikaiLogoTextureM logos_[20];
    QlvSingleTexture* logoTextures_[20] = {};
    bool logosAsked_ = false;
    ListPart header_;
    ListPart footer_;
    ListPart rows_[20];
    char16_t texts_[20][32] = {};
    char16_t title_[32] = {};
};

template <int32_t Kind>
class CompeListScreenOf : public CompeListScreen {
  public:
    CompeListScreenOf(TaskBase* owner, int32_t id, CHeap* heap)
        : CompeListScreen(owner, id, heap, Kind) {}
};

class CompeDetailScreen : public MenuViewScreen {
  public:
    CompeDetailScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~CompeDetailScreen() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;
    void ShowCompetition(const CompetitionPair& pair);
    bool Won() const { return won_; }
    bool TrophyVisible() const;
    const char16_t* Text(int32_t k) const { return texts_[k < 0 || k > 5 ? 0 : k]; }
    int32_t ShownCompetition() const { return shown_; }

  private:
    void Put(int32_t k, const char16_t* text);
    ScreenLayoutPack pack_;
    ScreenTextFile records_;
    CommonPackLayout logoForm_;
    TaikaiLogoTexture logo_;
    QlvSingleTexture* logoTexture_ = nullptr;
    int32_t wantedLogo_ = -1;
    int32_t loadedLogo_ = -1;
    TaskModelShowcase* trophy_ = nullptr;
    bool won_ = false;
    int32_t shown_ = -1;
    char16_t texts_[6][32] = {};
};

class RankingListScreen : public MenuListScreen {
  public:
    using MenuListScreen::MenuListScreen;
    ~RankingListScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, 142); }
    void ReleaseResources() override;
    void OnStart() override;
    // Categories outside 0..12 are ignored, as is the category already shown.
    void ShowCategory(int32_t n);
    int32_t ShownCategory() const { return shown_; }
    // Times the rows were built.
    int32_t Builds() const { return builds_; }
    const char16_t* RowText(int32_t row, int32_t k) const {
        return texts_[row < 0 || row > 9 ? 0 : row][k & 1];
    }
    bool OwnMark(int32_t row) const { return row >= 0 && row < 10 && own_[row]; }
    // The text of a category's value.
    static void FormatValue(char16_t* out, size_t capacity, int32_t category, uint32_t value);

  private:
    ScreenLayoutPack pack_;
    CommonPackLayout iconForm_;
    ListPart title_;
    ListPart rows_[10];
    char16_t texts_[10][2][40] = {};
    bool own_[10] = {};
    int32_t shown_ = -1;
    int32_t builds_ = 0;
    bool started_ = false;
};

class TotalScreen : public MenuViewScreen {
  public:
    using MenuViewScreen::MenuViewScreen;
    ~TotalScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, 142); }
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;
    void ShowPage(int32_t p);
    int32_t Page() const { return page_; }
    const TotalsPages& Pages() const { return pages_; }
    const char16_t* Text(int32_t k) const { return texts_[k < 0 || k > 21 ? 0 : k]; }
    // The digits shown of the season counter (animations of parts 1..3).
    int32_t CounterAnimation(int32_t i) const { return counter_[i < 0 || i > 2 ? 0 : i]; }

  private:
    void Put(int32_t k, const char16_t* text);
    void ShowSeasonCount(int32_t n);
    ScreenLayoutPack pack_;
    TotalsPages pages_{};
    int32_t page_ = 0;
    char16_t texts_[22][32] = {};
    int32_t counter_[3] = {75, 75, 75};
};
