#pragma once
// TaikaiInfoBracketScreen: a knockout draw of 4, 8 or 16 clubs (or one half of a 32-club draw)
// with each club's path through the rounds (pack 174): the competition's logo, one slot per club
// with its name and small emblem (file 20), the eliminated clubs without highlight, the
// champion's segments marked; a half of a 32-club draw shows which half it is.
// Module of the match menus; it uses the view screens of the screen framework and the bracket
// rows of the competition information.
#include <cstdint>

#include "standard/menu/match/TaikaiInfoListScreen.h"
#include "standard/menu/match/TaikaiInfoRows.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ConnectorBars.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"
#include "standard/ui/QlvSprite.h"

class FileBase;

class DrawObjectQlvBase;

// A club's path through the bracket: bars between its segment parts, in the own club's colour
// for the own club.
class BracketPath : public AttachedDrawable {
  public:
    void Set(const CompeInfoBracketSlot& slot, bool own, const DrawObjectQlvBase* view);
    void Draw() override;
    const ConnectorBars& Bars() const { return bars_; }

  private:
    ConnectorBars bars_;
    const DrawObjectQlvBase* view_ = nullptr;
};

class TaikaiInfoBracketScreen : public MenuViewScreen, public TaikaiInfoTableSink {
  public:
    static constexpr int32_t kPack = 174;
    static constexpr int32_t kEmblems = 20;

    TaikaiInfoBracketScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~TaikaiInfoBracketScreen() override { ReleaseResources(); }

    // {competition id, size class 0..3, half 0..2}.
    void SetParams(int32_t competition, int32_t sizeClass, int32_t half);
    void SetData(const CompeInfoTable& table) override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // Ready once the competition's logo has loaded (or could not start).
    int32_t IsReady() override;

    int32_t SlotCount() const { return count_; }
    const CompeInfoBracketSlot& Slot(int32_t i) const { return slots_[i]; }
    int32_t SizeClass() const { return sizeClass_; }
    const PanelPart& Panel(int32_t i) const { return panels_[i]; }
    int32_t PanelCount() const { return made_; }
    const BracketPath& Path(int32_t i) const { return paths_[i]; }
    int32_t Half() const { return half_; }
    int32_t EmblemCount() const { return emblemPictures_.Count(); }

  private:
    void LoadLogo();

    FileBase* pack_ = nullptr;
    FileBase* emblems_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    CommonPackLayout logoForm_;
    ClubEmblemPictures emblemPictures_;
    TaikaiLogoTextureM logo_;
    QlvSingleTexture* logoTexture_ = nullptr;
    bool logoAsked_ = false;
    int32_t competition_ = 0;
    int32_t sizeClass_ = 0;
    int32_t half_ = 0;
    CompeInfoBracketSlot slots_[16] = {};
    int32_t count_ = 0;
    PanelPart panels_[16];
    BracketPath paths_[16];
    QlvPartColorModifier colours_[16];
    int32_t made_ = 0;
};
