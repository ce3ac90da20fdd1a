#pragma once
// PlayerCard: the panel beside the player lists: photo, name, position icon, shirt number (two
// digit parts) and the ability hexagon chart, on a view screen of the card pack (230). The
// controller fills it through SetPlayer (a squad member of the season data) or SetEditPlayer
// (an edited player); the contents are rebuilt once, in the next update. The variants add the
// nation flag with four competition figures, or the condition, play-style and thirteen
// position aptitudes.
// Module of the screen framework; it uses the screen resource registry, the view control, the
// layouts of the card pack and the common pack, the photo renderer, the texture manager, the
// image-set textures, the ability chart and the season data.
#include <cstdint>

#include "standard/sys/TextureManager.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PartModifier.h"
#include "standard/ui/QlvSprite.h"

struct SquadMember;
struct EditPlayerRecord;
class QlvSingleTexture;

// Eight item ids of the card's "parts" layout.
struct PlayerCardDescriptor {
    int32_t root;
    int32_t nameA, nameB;
    int32_t positionSlot;
    int32_t photoSlot;
    int32_t onesSlot;
    int32_t tensSlot;
    int32_t chartAnchor;
};

// Draws the card's ability chart at the part it is attached to.
class PlayerCardChart : public AttachedDrawable {
  public:
    void Draw() override;
    AbilityHexChart chart;
};

class PlayerCard : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 230;
    static constexpr int32_t kNameUnits = 18;
    static constexpr int32_t kPhotoBytes = 17408;
    static constexpr int32_t kDigitAnimation = 172;
    // The "parts" item of the digits and the "man_photo" and "position_icon" items used.
    static constexpr int32_t kDigitItem = 171;

    struct Display {
        int32_t playerId = 0;
        char16_t name[kNameUnits + 1] = {};
        int32_t positionLine = 0;
        int32_t shirtNumber = 0;
        uint8_t ratings[6] = {};
        int32_t value = 0;
    };

    PlayerCard(TaskBase* owner, int32_t id, CHeap* heap, const PlayerCardDescriptor& descriptor,
               int32_t keptChild);
    ~PlayerCard() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    int32_t IsReady() override { return 1; }

    // 0 (the card cleared) unless the id lies strictly between 0 and 14320 or is an edit
    // player's; else the card shows the player from the next update and 1.
    virtual int32_t SetPlayer(const SquadMember& member, int32_t value);
    // The same tests; the name and the photo (17408 bytes, 8-bit with its palette; none keeps
    // the renderer's) from the edit record.
    virtual int32_t SetEditPlayer(const EditPlayerRecord& record, const void* photo);
    void RequestRefresh();

    const Display& GetDisplay() const { return display_; }
    int32_t RefreshCount() const { return refreshes_; }
    // The digit parts as last shown: the animation of each and whether the tens show.
    int32_t GetOnesAnimation() const { return onesAnimation_; }
    int32_t GetTensAnimation() const { return tensAnimation_; }
    int32_t IsTensShown() const { return tensShown_; }
    const char* GetPositionIcon() const { return positionIcon_; }
    const PlayerCardDescriptor& Descriptor() const { return descriptor_; }
    int32_t KeptChild() const { return keptChild_; }
    int32_t GetPhotoTextureId() const { return photoTextureId_; }
    // The image the photo part draws (-1: blank).
    int32_t GetPhotoImage() const;

  protected:
    // Reserves the view control's slots: 2 + a + b + d attach slots, 1 + a text boxes, 1 + d
    // attached objects, 4 + c part slots.
    virtual void BuildLayout(int32_t a, int32_t b, int32_t c, int32_t d);
    virtual int32_t PhotoSlot() { return 0; }
    virtual void BuildContents();
    virtual void RefreshContents();
    // The variant's own parts, after the shared ones.
    virtual void BuildVariant() {}
    virtual void LayoutArguments(int32_t out[4]) const { out[0] = out[1] = out[2] = out[3] = 0; }
    // Accepts a player id, clearing the display block when refused.
    bool AcceptId(int32_t id);
    void ShowDigits(int32_t number);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout photoLayout_;
    CommonPackLayout positionLayout_;
    QlvSingleTexture* photo_ = nullptr;
    Texture editPhoto_;
    uint8_t* editPhotoBlock_ = nullptr;
    PlayerCardChart chart_;
    Display display_;
    int32_t refresh_ = 0;
    int32_t refreshes_ = 0;
    int32_t photoTextureId_ = -1;

  private:
    const PlayerCardDescriptor& descriptor_;
    int32_t keptChild_;
    int32_t onesAnimation_ = kDigitAnimation;
    int32_t tensAnimation_ = kDigitAnimation;
    int32_t tensShown_ = 0;
    const char* positionIcon_ = nullptr;
};

extern const PlayerCardDescriptor kPlayerFlagCardItems;
extern const PlayerCardDescriptor kPlayerStyleCardItems;
extern const PlayerCardDescriptor kPlainPlayerCardItems;

// A card's nation flag: the common pack's "country_flag" drawn with the flag texture of the
// nation flag file (5).
class CardNationFlag {
  public:
    static constexpr int32_t kFlagFile = 5;
    void Acquire(PlayerCard& card, TaskBase* owner, CHeap* heap);
    // After the card's control instances are gone.
    void Release(TaskBase* owner);
    void Build(ViewControl& control, int32_t part, CHeap* heap);
    // Shows the nation's flag once the flag file has loaded.
    void Show(int32_t nation);
    // The player's nation (0 without a master record).
    static int32_t NationOf(int32_t playerId);
    int32_t TextureId() const { return flag_.GetTextureId(); }

  private:
    FileBase* file_ = nullptr;
    NationFlagTextureS flag_;
    CommonPackLayout layout_;
    QlvSingleTexture* texture_ = nullptr;
};

// The card with the nation flag and four competition figures.
class PlayerFlagCard : public PlayerCard {
  public:
    static constexpr int32_t kFlagFile = CardNationFlag::kFlagFile;
    PlayerFlagCard(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerCard(owner, id, heap, kPlayerFlagCardItems, 6) {}
    ~PlayerFlagCard() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    // With `value` a club of the first (18) or second (20) division list, the player's four
    // figures in that division's league while its result is not finished.
    int32_t SetPlayer(const SquadMember& member, int32_t value) override;
    int32_t GetNation() const { return nation_; }
    // The league of the figures (1 or 2; 0 when the club is in neither list) and the figures:
    // matches, goals, assists, rating in tenths.
    int32_t GetFigureCompetition() const { return figureCompetition_; }
    const uint8_t* GetFigures() const { return figures_; }
    int32_t GetFlagTextureId() const { return flag_.TextureId(); }

  protected:
    void LayoutArguments(int32_t out[4]) const override;
    void BuildVariant() override;
    void RefreshContents() override;

  private:
    CardNationFlag flag_;
    int32_t nation_ = 0;
    int32_t figureCompetition_ = 0;
    uint8_t figures_[4] = {};
};

// The card with the condition and play-style icons and the thirteen position aptitudes.
class PlayerStyleCard : public PlayerCard {
  public:
    static constexpr int32_t kStyleFile = 7;
    static constexpr int32_t kAptitudes = 13;
    PlayerStyleCard(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerCard(owner, id, heap, kPlayerStyleCardItems, 6) {}
    ~PlayerStyleCard() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t SetPlayer(const SquadMember& member, int32_t value) override;
    // The "condition_icon" item and animation of a position line (0..7) and condition level
    // (0..15); both clamped.
    static int32_t ConditionItem(int32_t line);
    static int32_t ConditionAnimation(int32_t line, int32_t level);
    // The "parts" animation of an aptitude 1..4 (part 183); 0 for aptitude 0 (nothing shown).
    static int32_t AptitudeAnimation(int32_t aptitude);
    int32_t GetAptitude(int32_t position) const;
    int32_t GetConditionLevel() const { return condition_; }

  protected:
    void LayoutArguments(int32_t out[4]) const override;
    void BuildVariant() override;
    void RefreshContents() override;

  private:
    FileBase* styles_ = nullptr;
    CommonPackLayout conditionLayout_;
    CommonPackLayout styleLayout_;
    PlayStyleIconTexture icon_;
    int32_t condition_ = 0;
    int32_t styleIcon_ = 0;
    int32_t aptitudes_[kAptitudes] = {};
};

// The match-day card: the style card with the member's nation flag (part 250). SetPlayer takes
// the member and its club id.
class PlayerCardMatchScreen : public PlayerStyleCard {
  public:
    static constexpr int32_t kFlagPart = 250;
    using PlayerStyleCard::PlayerStyleCard;
    ~PlayerCardMatchScreen() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t SetPlayer(const SquadMember& member, int32_t value) override;
    int32_t GetNation() const { return nation_; }
    int32_t GetFlagTextureId() const { return flag_.TextureId(); }

  protected:
    void LayoutArguments(int32_t out[4]) const override;
    void BuildVariant() override;
    void RefreshContents() override;

  private:
    CardNationFlag flag_;
    int32_t nation_ = 0;
};

// The plain card; the view control keeps the child part the caller names.
class PlainPlayerCard : public PlayerCard {
  public:
    PlainPlayerCard(TaskBase* owner, int32_t id, CHeap* heap, int32_t keptChild)
        : PlayerCard(owner, id, heap, kPlainPlayerCardItems, keptChild) {}
};

class PlainPlayerCard7 : public PlainPlayerCard {
  public:
    PlainPlayerCard7(TaskBase* owner, int32_t id, CHeap* heap)
        : PlainPlayerCard(owner, id, heap, 7) {}
};
