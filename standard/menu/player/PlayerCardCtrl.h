#pragma once
// PlayerCardCtrl: the full player card, the child controller that a list runs beside itself to
// show the player under its cursor: four card pages picked by a tab bar and, unless the card
// is asked for alone, the hint bar offering the profile page (START) and the directory page
// (SELECT) of real players. It is what MenuCtrl::CreatePlayerCard makes once the player menus
// are registered; owners hold it as a MenuCtrl_PlayerCard.
// States: 0 loading, 1 (re)opening the tab and hint bars, 2 showing the page under the tab
// cursor, 3 handing over, 5/6/7 the profile page opening, open and closing, 9/10/11 the same
// for the directory page, 13 closing, 14 and 15 finished.
// Module of the player management controllers; it uses the card screens, the menu tasks, the
// image-set textures and the season data.
#include <cstdint>

#include "standard/menu/player/CardPageScreen.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"

class FileBase;
class CardHintScreen;
class ProfileScreen;
class MeikanScreen;
class TaskMenu;

class PlayerCardCtrl : public MenuCtrl_PlayerCard {
  public:
    enum Handle : int32_t {
        kHint = 0,
        kProfile = 1,
        kDirectory = 2,
        kTab = 3,
        kFirstPage = 4,
        kHandles = 8
    };
    static constexpr int32_t kPages = 4;
    static constexpr int32_t kTextSet = 279;
    static constexpr int32_t kProfileSet = 282;
    static constexpr int32_t kProfilePack = 231;
    static constexpr int32_t kProfileFile = 362;
    static constexpr int32_t kDirectoryFile = 425;
    static constexpr int32_t kOwnStyle = 8;
    static constexpr int32_t kOtherStyle = 16;

    PlayerCardCtrl(TaskBase* owner, CHeap* heap);
    ~PlayerCardCtrl() override;

    // {mode, photo slot, card-only, 0, 0, 0}: stored, the emblem of club 0 asked for, then
    // the screens.
    void Setup(const int32_t params[6]) override;
    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == 15 ? 1 : 0; }

    // The owners' call: the member with the club id in `club` (style 0: 8 for the own club,
    // else 16); the photo slot stays.
    void SetPlayer(const SquadMember& member, const void* unused, int32_t club,
                   int32_t style) override;
    // The member (null: nobody) with its club, photo slot and style.
    void ShowMember(const SquadMember* member, int32_t club, int32_t photoSlot, int32_t style);
    // An edit player (null record: nobody); the hint bar and the extra pages stay as they are.
    void SetEditPlayer(const CardEditPlayer* player, int32_t club, int32_t photoSlot);
    bool CanFollowCursor() const override { return IsOnCardPage() != 0; }
    void RequestClose() override { closeRequest_ = 1; }

    // 0 while the profile or the directory page is open, else 1.
    int32_t IsOnCardPage() const { return state_ == 6 || state_ == 10 ? 0 : 1; }
    // A real player whose profile text (file 362) is there.
    bool HasProfile(int32_t playerId) const;
    // A real player of a club of a fixed division table whose directory text (entry 5 of file
    // 425) is there.
    bool HasDirectoryEntry(int32_t playerId) const;

    int32_t GetState() const { return state_; }
    int32_t Mode() const { return mode_; }
    int32_t CardOnly() const { return cardOnly_; }
    int32_t PhotoSlot() const { return photoSlot_; }
    int32_t ShownClub() const { return club_; }
    int32_t Style() const { return style_; }
    int32_t GetLayer() const { return layer_; }
    int32_t CloseRequested() const { return closeRequest_; }
    // How many times a club emblem was asked for since construction.
    int32_t EmblemLoads() const { return emblemLoads_; }
    int32_t HandleOf(int32_t which) const {
        return which >= 0 && which < kHandles ? handles_[which] : -1;
    }
    CardPageScreen* Page(int32_t i) const;
    CardHintScreen* Hint() const;
    ProfileScreen* Profile() const;
    MeikanScreen* Directory() const;

  private:
    void LoadEmblem(int32_t club);
    void ShowPages();
    void OfferExtraPages();
    void ShowBackdrop(bool shown);

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[kHandles] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t cardOnly_ = 0;
    int32_t mode_ = 0;
    int32_t layer_ = 0;
    int32_t firstPage_ = 0;
    int32_t closeRequest_ = 0;
    SquadMember member_ = {};
    int32_t hasMember_ = 0;
    CardEditPlayer edit_;
    int32_t club_ = 0;
    int32_t photoSlot_ = 0;
    TeamEmblemTextureM emblem_;
    int32_t emblemLoads_ = 0;
    uint8_t style_ = 0;
    int32_t zero_[3] = {};
    FileBase* profiles_ = nullptr;
    FileBase* directory_ = nullptr;
    int32_t textSet_ = 0;
    int32_t profileSet_ = 0;
};

// The dimming backdrop one level below a card's layer with the resident top bar in front of it,
// or both put back.
void ShowCardBackdrop(int32_t layer, bool shown);

// Installs PlayerCardCtrl as the card MenuCtrl::CreatePlayerCard makes.
void RegisterPlayerCardMaker();
