#pragma once
// PlaystyleScreen: the play styles of one squad member side by side (icon, level, name and five
// effect texts each, centred by their number), the chosen one marked, new ones flagged, and the
// choice of another. Panels skip the member's empty style slots, so a panel's index and the
// style's slot (the chosen-style byte of the member) are mapped both ways.
// Module of the match menus; it uses the screen framework's lists and panels, the play-style
// icons and the season's play-style master.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/match/tactics/PlayStyleTexts.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvTextureSet.h"

struct SquadMember;
class FileBase;

class PlaystyleScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr int32_t kStyles = 5;
    static constexpr int32_t kCancel = 10000;
    // The chosen-mark animations of sub-part 2.
    static constexpr int32_t kChosenMark = 44;
    static constexpr int32_t kOtherMark = 45;
    struct Place {
        int32_t panelItem;
        int32_t rowItem;
    };

    PlaystyleScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~PlaystyleScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    // Rebuilds, takes the decision back and marks the chosen style.
    void ResetDecision() override;
    void SetSortLayer(int32_t layer) override;
    int32_t ConfirmDecision(int32_t selection) override;

    // The record shown (written on a decision in modes 0 and 1) and the one whose choice is
    // marked.
    void SetRecords(SquadMember* shown, const SquadMember* marked);
    void SetMode(int32_t mode) { mode_ = mode; }
    void ClearNewMarks();
    // Kept in the first free of five marks; 0 and a sixth mark are ignored.
    void AddNewMark(int32_t style);
    // The cursor on the marked record's chosen style; its panel marked, the others not.
    void ShowChosen();

    // Place k of n styles shown (n 1..5).
    static const Place& PlaceOf(int32_t count, int32_t k);
    int32_t ShownCount() const { return count_; }
    // The style slot 0..4 of panel k; -1 outside the panels shown.
    int32_t SlotOfPanel(int32_t panel) const;
    // The panel showing slot s; -1 when that slot holds no style.
    int32_t PanelOfSlot(int32_t slot) const;
    // The chosen-mark animation panel k last played (0 before any).
    int32_t ChosenMarkOf(int32_t panel) const;
    bool IsNewMarked(int32_t panel) const;
    const PlayStyleTexts& Texts(int32_t panel) const;
    // The texture of panel k's icon and the image its icon layout draws (the same once built).
    int32_t IconTexture(int32_t k) const {
        return icons_[k < 0 || k >= kStyles ? 0 : k].GetTextureId();
    }
    int32_t IconImage(int32_t k) const { return images_[k < 0 || k >= kStyles ? 0 : k].GetImage(); }

  private:
    void Rebuild();
    bool IsNew(int32_t style) const;

    SquadMember* shown_ = nullptr;
    const SquadMember* marked_ = nullptr;
    int32_t mode_ = 0;
    int32_t newMarks_[kStyles] = {};
    ScreenLayoutPack pack_;
    CommonPackLayout icon_;
    FileBase* files_[3] = {};
    PlayStyleIconTexture icons_[kStyles];
    // Each panel's icon draws its loaded texture.
    QlvSingleTexture images_[kStyles];
    ListPart rows_[kStyles];
    PanelPart panels_[kStyles];
    PlayStyleTexts texts_[kStyles];
    int32_t slots_[kStyles] = {-1, -1, -1, -1, -1};
    int32_t marks_[kStyles] = {};
    uint8_t newShown_[kStyles] = {};
    int32_t count_ = 0;
    int32_t pendingCursor_ = -1;
    bool built_ = false;
};
