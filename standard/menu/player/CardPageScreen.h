#pragma once
// CardPageScreen: the common part of the four pages of the player card: a view screen of the
// card pack (230) whose header shows the player (name, age, club, nationality, two body
// figures, position icon, face photo, two shirt-number digits, flag, emblem and the hexagon
// chart of six ratings) above the page's own panel. The card controller hands it the emblem
// texture and the player; a new player is stored and drawn in the page's next update.
// Module of the player management screens; it uses the view screens, the layouts of the card
// pack and the common pack, the photo renderer, the texture manager, the image-set textures
// and the season data.
#include <cstdint>

#include "standard/sim/sim_types.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PlayerCard.h"

class FileBase;
class QlvSingleTexture;

// Where a page sits: the carrying child of "layout" item 0, its "parts" item, the six header
// text boxes (part pairs), the six part slots and the chart's part.
struct CardPageDescriptor {
    int32_t child;
    int32_t item;
    int32_t boxes[12];
    int32_t slots[6];
    int32_t chart;
};

// An edit player as the card shows it: its squad-member head, its master record and its face
// image (17,408 bytes; none keeps the photo blank).
struct CardEditPlayer {
    const SquadMember* head = nullptr;
    const EditPlayerRecord* record = nullptr;
    const void* face = nullptr;
};

class CardPageScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 230;
    static constexpr int32_t kCommonPack = 155;
    static constexpr int32_t kFlagFile = 5;
    static constexpr int32_t kNameUnits = 18;
    static constexpr int32_t kFaceBytes = 17408;
    static constexpr int32_t kDigitItem = 171;
    static constexpr int32_t kDigitAnimation = 172;
    static constexpr int32_t kStyleSuffix = 32;
    // The six header slots, in the order they are reserved.
    enum Slot : int32_t {
        kPositionSlot = 0,
        kPhotoSlot = 1,
        kOnesSlot = 2,
        kTensSlot = 3,
        kFlagSlot = 4,
        kEmblemSlot = 5,
        kHeaderSlots = 6
    };

    // What every page shows of the player; cleared before each new player.
    struct Info {
        char16_t name[kNameUnits] = {};
        int32_t playerId = 0;
        int32_t positionLine = 0;
        int32_t clubId = 0;
        const char16_t* clubName = nullptr;
        int32_t nation = 0;
        int32_t flagNation = 0;
        int32_t age = 0;
        int32_t shirtNumber = 0;
        int32_t bodyA = 0;
        int32_t bodyB = 0;
        uint8_t ratings[6] = {};
        uint8_t style = 0;
    };

    CardPageScreen(TaskBase* owner, int32_t id, CHeap* heap, const CardPageDescriptor& desc);
    ~CardPageScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    int32_t IsReady() override { return 1; }

    // The controller's medium emblem texture (lent; followed as it reloads).
    virtual void SetEmblemTexture(TeamEmblemTextureM* emblem) { emblem_ = emblem; }
    // Stores the player (null: nothing shown); 0 and nothing changes when the player id is
    // neither 1..14319 nor an edit player's.
    virtual int32_t SetPlayer(const SquadMember* member, int32_t club, int32_t style);
    virtual int32_t SetEditPlayer(const CardEditPlayer& player);
    // 0 or 1; other slots read as 0.
    virtual void SetPhotoSlot(int32_t slot) { photoSlot_ = slot == 1 ? 1 : 0; }
    virtual void ShowEmpty();
    virtual void ShowPlayer();
    void RequestRefresh() { refresh_ = 1; }

    const Info& GetInfo() const { return info_; }
    int32_t PhotoSlot() const { return photoSlot_; }
    int32_t RefreshCount() const { return refreshes_; }
    // The animation a header slot plays (-1 when empty or hidden).
    int32_t SlotAnimation(int32_t slot) const;
    // The image the photo part draws (-1: blank).
    int32_t PhotoImage() const;
    // Header text box k (0..5) as last set.
    const char16_t* HeaderText(int32_t k) const;
    // The ratings the chart last drew.
    const uint8_t* ChartValues() const { return shownRatings_; }

  protected:
    // The page's own files, its own items (after the header), their blanks and their
    // contents, and its own part of a new player.
    virtual void AcquirePageFiles() {}
    virtual void ReleasePageFiles() {}
    virtual void BuildPage() {}
    virtual void ShowPageEmpty() {}
    virtual void ShowPagePlayer() {}
    virtual void StorePlayer(const SquadMember&) {}
    virtual void StoreEditPlayer(const CardEditPlayer&) {}

    // Sets text box k and keeps what it shows.
    void SetBoxText(int32_t k, const char16_t* text);
    // The digit item in an animation on a slot, or the slot emptied.
    void ShowDigit(int32_t slot, int32_t digit);
    static bool AcceptsId(int32_t id);
    const CardPageDescriptor& Descriptor() const { return desc_; }
    // The chart drawn or hidden (hidden: nothing drawn).
    void SetChartHidden(bool hidden) { chart_.chart.SetHidden(hidden); }
    // The page file's message table (empty while it is absent or not loaded).
    static MessageTable TableOf(const FileBase* file);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    Info info_;

  private:
    void DropFace();

    const CardPageDescriptor& desc_;
    FileBase* flags_ = nullptr;
    CommonPackLayout photoLayout_;
    CommonPackLayout positionLayout_;
    CommonPackLayout flagLayout_;
    CommonPackLayout emblemLayout_;
    QlvSingleTexture* photo_ = nullptr;
    QlvSingleTexture* flagTexture_ = nullptr;
    QlvSingleTexture* emblemTexture_ = nullptr;
    NationFlagTextureS flag_;
    TeamEmblemTextureM* emblem_ = nullptr;
    int32_t emblemReady_ = 0;
    Texture face_;
    uint8_t* faceBlock_ = nullptr;
    int32_t faceImage_ = -1;
    int32_t editFace_ = 0;
    PlayerCardChart chart_;
    const char16_t* texts_[6] = {};
    char16_t ageText_[16] = {};
    char16_t clubText_[48] = {};
    char16_t bodyAText_[16] = {};
    uint8_t shownRatings_[6] = {};
    int32_t photoSlot_ = 0;
    int32_t refresh_ = 0;
    int32_t refreshes_ = 0;
};
