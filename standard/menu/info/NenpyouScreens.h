#pragma once
// The club chronicle (pack 142, "nenpyou_def_*" and "nenpyou_*"): the start page of blocks of
// five seasons, the list of the overview and the completed seasons, the three-cell tab grid
// and the four pages: the club overview, and a season's summary, squad and results. A season
// is an offset back in the ring of season records (1 the latest completed one); the records'
// indexes are range-checked, and one out of range counts as empty.
// Module of the information and records menus; it uses the screen framework, the season
// data's history, the chronicle photo task and the message files 335, 418 and 426.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/menu/info/ClubRecordRules.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/PartModifier.h"
#include "standard/ui/QlvPartModifiers.h"
#include "standard/ui/QlvTextureSet.h"

class FileBase;

constexpr int32_t kRecordTextFile = 335;
constexpr int32_t kChronicleTextFile = 418;

// Sets a part's alpha (flag 1: the part of a missing cell, kept dark).
class PartAlphaModifier : public PartModifier {
  public:
    void Apply(QlvPart* part) override;
    int32_t flag = 0;
    int32_t alpha = 1;
};

class NenpyouDefScreen : public MenuGridScreen {
  public:
    NenpyouDefScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~NenpyouDefScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, 142); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    const ChronicleBlocks& Blocks() const { return blocks_; }
    const char16_t* Label(int32_t cell, int32_t k) const {
        return labels_[cell < 0 || cell > 9 ? 0 : cell][k & 1];
    }

  private:
    ScreenLayoutPack pack_;
    ChronicleBlocks blocks_{};
    ListPart panels_[10];
    PartAlphaModifier alphas_[10];
    PanelPart labelParts_[10];
    char16_t labels_[10][2][8] = {};
    int32_t highlighted_ = -1;
};

class NenpyouListScreen : public MenuListScreen {
  public:
    using MenuListScreen::MenuListScreen;
    ~NenpyouListScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t RowCount() const { return rowCount_; }
    int32_t SeasonBase() const { return base_; }
    const char16_t* RowText(int32_t row) const { return texts_[row < 0 || row > 49 ? 0 : row]; }

  private:
    ScreenLayoutPack pack_;
    ScreenTextFile records_;
    ScreenTextFile compe_;
    ListPart rows_[50];
    char16_t texts_[50][16] = {};
    int32_t rowCount_ = 1;
    int32_t base_ = 0;
};

class NenpyouTabScreen : public MenuGridScreen {
  public:
    using MenuGridScreen::MenuGridScreen;
    ~NenpyouTabScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, 142); }
    void ReleaseResources() override;
    void OnStart() override;
    void SetOverview(int32_t flag);
    int32_t Overview() const { return overview_; }

  private:
    ScreenLayoutPack pack_;
    StatePart looks_[3];
    int32_t overview_ = 1;
};

// The view pages share their texts: kept for the tests and the draw.
class NenpyouPage : public MenuViewScreen {
  public:
    static constexpr int32_t kTexts = 32;
    using MenuViewScreen::MenuViewScreen;
    const char16_t* Text(int32_t k) const { return texts_[k < 0 || k >= kTexts ? 0 : k]; }
    // The message set and id box k shows (-1 none).
    int32_t MessageSet(int32_t k) const { return k >= 0 && k < 4 ? messages_[k][0] : -1; }
    int32_t MessageId(int32_t k) const { return k >= 0 && k < 4 ? messages_[k][1] : -1; }

  protected:
    void PutText(int32_t k, const char16_t* text);
    void PutMessage(int32_t k, int32_t set, int32_t id);
    ScreenLayoutPack pack_;
    ScreenTextFile chronicle_;
    char16_t texts_[kTexts][40] = {};
    int32_t messages_[4][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
    MessageTable tables_[4];
};

class NenpyouClubScreen : public NenpyouPage {
  public:
    using NenpyouPage::NenpyouPage;
    ~NenpyouClubScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override;

  private:
    TeamEmblemTextureL emblem_;
    CommonPackLayout emblemForm_;
    QlvSingleTexture* emblemTexture_ = nullptr;
    bool emblemAsked_ = false;
};

class NenpyouSeasonScreen : public NenpyouPage {
  public:
    using NenpyouPage::NenpyouPage;
    ~NenpyouSeasonScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;
    void ShowSeason(int32_t n);
    void RefreshPhoto();
    bool HasPhoto() const { return hasPhoto_; }
    int32_t Photo() const { return photo_; }
    int32_t PhotoPlayer() const { return photoPlayer_; }
    int32_t ResultClass() const { return resultClass_; }

    // The part of the photo shows the chronicle photo's texture.
    bool PhotoAttached() const { return photoAttached_; }

  private:
    bool PhotoVisible() const;
    QlvPartColorModifier colours_[3];
    QlvSingleTexture* photoTexture_ = nullptr;
    bool photoAttached_ = false;
    bool hasPhoto_ = false;
    int32_t photo_ = 0;
    int32_t photoPlayer_ = 0;
    int32_t resultClass_ = -1;
    bool started_ = false;
};

class NenpyouSquadScreen : public NenpyouPage {
  public:
    using NenpyouPage::NenpyouPage;
    ~NenpyouSquadScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void ShowSeason(int32_t n);
    // The snapshot entry of the player of the season (-1 none), the starters and bench shown.
    int32_t SeasonPlayer() const { return seasonPlayer_; }
    int32_t StartersShown() const { return starters_; }
    int32_t BenchShown() const { return bench_; }
    const char16_t* BenchName(int32_t i) const { return benchNames_[i < 0 || i > 11 ? 0 : i]; }

  private:
    CommonPackLayout iconForm_;
    CommonPackLayout photoForm_;
    QlvSingleTexture* photo_ = nullptr;
    bool started_ = false;
    int32_t seasonPlayer_ = -1;
    int32_t starters_ = 0;
    int32_t bench_ = 0;
    char16_t benchNames_[12][20] = {};
};

class NenpyouResultScreen : public NenpyouPage {
  public:
    using NenpyouPage::NenpyouPage;
    ~NenpyouResultScreen() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void ShowSeason(int32_t n);
    int32_t ListedCount() const { return listed_; }

    // The small logo shown for listed competition i (-1 none).
    int32_t LogoShown(int32_t i) const { return logoShown_[i < 0 || i > 6 ? 0 : i]; }

  private:
    void ShowLogo(int32_t i, int32_t competition);
    ScreenTextFile records_;
    FileBase* logoFile_ = nullptr;  // file 17, the small competition logos
    CommonPackLayout logoForm_;
    TaikaiLogoTextureS logos_[7];
    QlvSingleTexture* logoTextures_[7] = {};
    int32_t logoShown_[7] = {-1, -1, -1, -1, -1, -1, -1};
    bool started_ = false;
    int32_t listed_ = 0;
};
