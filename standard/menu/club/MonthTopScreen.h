#pragma once
// MonthTopScreen: the month title card's one view: the month's picture (its "bg" layout, in
// "enter" and then "stay"), the month's title item of "month_top_screen" (pack 217; item
// 3 x month) and the own club's small emblem. Ready once both packs and the emblem are loaded.
// Module of the club management menus; it uses the screen framework, the picture kinds and the
// season date.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;
class QlvSingleTexture;
class TeamEmblemTextureS;

class MonthTopScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kMonths = 12;
    static constexpr int32_t kTitlePack = 217;

    // A month byte outside 0..11 (save data) is clamped.
    static int32_t ClampMonth(int32_t month);
    // The picture pack and the title item of a month (clamped).
    static int32_t MonthPack(int32_t month);
    static int32_t TitleItem(int32_t month);

    MonthTopScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t month);
    ~MonthTopScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    int32_t IsReady() override;

    int32_t GetMonth() const { return month_; }
    int32_t StayPlayed() const { return stayPlayed_; }
    bool IsBuilt() const { return built_; }
    // The title item the view shows, or null before the start.
    const uint8_t* TitleItemRecord() const { return titleItem_; }
    FileBase* MonthPackFile() const { return monthPack_; }
    FileBase* TitlePackFile() const { return titlePack_; }
    const TeamEmblemTextureS* Emblem() const { return emblem_; }

  private:
    void FreeEmblem();

    int32_t month_;
    FileBase* monthPack_ = nullptr;
    FileBase* titlePack_ = nullptr;
    CommonPackLayout title_;
    CommonPackLayout bg_;
    CommonPackLayout emblemForm_;
    TeamEmblemTextureS* emblem_ = nullptr;
    QlvSingleTexture* emblemObject_ = nullptr;
    const uint8_t* titleItem_ = nullptr;
    int32_t stayPlayed_ = 0;
    bool built_ = false;
    bool emblemFailed_ = false;
};
