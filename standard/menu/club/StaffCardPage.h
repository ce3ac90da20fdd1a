#pragma once
// StaffCardPage: the common part of the pages of the manager and scout cards: a view screen of
// the card's pack ("layout" carrying "parts"), the small nation flag archive (file 5), the
// photo, position icon, flag and emblem layouts of the common pack, the flag texture it owns
// and the card's emblem texture it borrows, the photo slot, the chart modifier, and the values
// every page shows: name, age, club and nation. The kind pages build their own slots with the
// helpers below and refresh once the values change and the page runs.
// Module of the club management menus; it uses the view screens, the layouts, the image-set
// textures, the photo renderer and the message texts.
#include <cstdint>

#include "standard/sim/sim_types.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"

class CardPartModifier;
class FileBase;
class QlvSingleTexture;

class StaffCardPage : public MenuViewScreen {
  public:
    static constexpr int32_t kCommonPack = 155;
    static constexpr int32_t kFlagFile = 5;
    static constexpr int32_t kTextUnits = 24;
    static constexpr int32_t kFontSize = 18;

    // The view's allocations of the common part.
    struct ViewCounts {
        int32_t attachSlots, textBoxes, messageBoxes, attachedObjects, partSlots, subParts;
    };

    // The card's emblem texture is lent before the page is created.
    StaffCardPage(TaskBase* owner, int32_t id, CHeap* heap, int32_t packId,
                  TeamEmblemTextureM* emblem);
    ~StaffCardPage() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void Update() override;
    int32_t IsReady() override { return 1; }

    // The card's emblem texture.
    virtual void SetEmblem(TeamEmblemTextureM* emblem) { emblem_ = emblem; }
    virtual void SetStaff(const StaffEntry& entry, int32_t clubId) = 0;
    // 0 and 1 stay, anything else becomes 0.
    virtual void SetPhotoSlot(int32_t slot) { photoSlot_ = slot == 0 || slot == 1 ? slot : 0; }

    int32_t PhotoSlot() const { return photoSlot_; }
    int32_t PersonId() const { return personId_; }
    int32_t Age() const { return age_; }
    int32_t NationId() const { return nationId_; }
    int32_t ClubId() const { return clubId_; }
    const char16_t* AgeText() const { return ageText_; }
    // How many times the contents were refreshed.
    int32_t RefreshCount() const { return refreshes_; }
    const FileBase* Pack() const { return pack_; }
    const CommonPackLayout& MainLayout() const { return layout_; }
    const CommonPackLayout& PartsLayout() const { return parts_; }
    int32_t FlagTextureId() const { return flag_.GetTextureId(); }
    int32_t EmblemTextureId() const;

  protected:
    // The kind page's own files and their release.
    virtual void AcquirePageFiles() {}
    virtual void ReleasePageResources() {}
    // The contents from the stored values; runs in the page's update once it has started.
    virtual void RefreshContents() = 0;
    // The photo request of the kind for the slot.
    virtual void RequestPhoto(int32_t slot, int32_t personId) = 0;

    // "layout" and "parts" of the pack and the common pack's "man_photo", "position_icon",
    // "country_flag" (showing nation 1) and "team_emblem_form"; the view control from parts
    // item `viewItem` carried by the layout's part `carrierPart`; the counts; the four
    // text boxes (name left-aligned, age, club and nation centred) over items[0..7].
    void BuildCommonView(int32_t viewItem, int32_t carrierPart, const ViewCounts& counts,
                         const int32_t nameAgeClubNation[8]);
    // The next part slot of the view at a part: empty, the flag, the emblem or the position
    // icon in an animation; false when refused.
    bool AddEmptySlot(int32_t partId);
    bool AddFlagSlot(int32_t partId);
    bool AddEmblemSlot(int32_t partId);
    bool AddPositionIconSlot(int32_t partId, int32_t animation);
    // Part slot k shows the position icon in the animation.
    void ShowPositionIcon(int32_t slotIndex, int32_t animation);
    // The chart modifier attached at its anchor (and a second anchor part).
    bool AttachModifier(CardPartModifier* modifier, int32_t anchor, int32_t second = -1);
    // Stores person, age (from the entry), nation and club and formats the age text.
    void StoreCommon(const StaffEntry& entry, int32_t nationId, int32_t clubId);
    // Texts 0..3: the name, the age text, the club (unit word 37 for club 0), the nation.
    void RefreshCommonTexts(const char16_t* name);
    // Part slot k shows the stored person's photo; the flag texture shows the stored nation;
    // part slot k's emblem restarts its animation.
    void RefreshPhoto(int32_t slotIndex);
    void RefreshFlag();
    void RefreshEmblem(int32_t slotIndex);
    void RequestRefresh() { refresh_ = 1; }

    FileBase* pack_ = nullptr;
    FileBase* flags_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout photoLayout_;
    CommonPackLayout positionLayout_;
    CommonPackLayout flagLayout_;
    CommonPackLayout emblemLayout_;
    QlvSingleTexture* photo_ = nullptr;
    QlvSingleTexture* flagTexture_ = nullptr;
    QlvSingleTexture* emblemTexture_ = nullptr;
    NationFlagTextureS flag_;
    TeamEmblemTextureM* emblem_ = nullptr;
    int32_t photoSlot_ = 0;
    int32_t personId_ = 0;
    int32_t age_ = 0;
    int32_t nationId_ = 0;
    int32_t clubId_ = 0;
    char16_t ageText_[16] = {};

  private:
    int32_t packId_;
    int32_t refresh_ = 0;
    int32_t refreshes_ = 0;
    int32_t emblemReady_ = 0;
};
