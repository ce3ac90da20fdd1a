#pragma once
// The player card's two extra pages for real players, view screens of pack 231: the profile
// page (the name and the profile text of file 362, answered with START or cancel) and the
// directory page (the directory entry of a player of a club of the fixed first- or
// second-division table, texts of file 425, answered with SELECT or cancel). Any answer is
// the wish to go back to the card.
// Module of the player management screens; it uses the view screens, the layouts, the
// image-set textures, the photo renderer, the message tables and the season data.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/ScrollListPart.h"

class FileBase;
class QlvSingleTexture;

class ProfileScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 231;
    static constexpr int32_t kTextFile = 362;

    ProfileScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~ProfileScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override { return 1; }

    // The name and the profile text of the player (shown once the page has started).
    void SetPlayer(int32_t playerId);
    int32_t PlayerId() const { return playerId_; }
    // The profile text of an id in a loaded file 362 (null while it is not loaded).
    static const char16_t* ProfileText(const FileBase* file, int32_t playerId);

  private:
    void Show();

    FileBase* pack_ = nullptr;
    FileBase* texts_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    MessageTable table_;
    int32_t playerId_ = 0;
};

class MeikanScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 231;
    static constexpr int32_t kDataFile = 425;
    static constexpr int32_t kCommonPack = 155;
    static constexpr int32_t kFlagFile = 5;
    static constexpr int32_t kEntries = 6;
    // Part slots in the order they are reserved.
    enum Slot : int32_t {
        kPhotoSlot = 0,
        kClubSlot = 1,
        kEmblemSlot = 2,
        kPositionSlot = 3,
        kTensSlot = 4,
        kOnesSlot = 5,
        kSingleSlot = 6
    };

    // The directory record of the shown player.
    struct Record {
        int32_t playerId = 0;
        int32_t club = 0;
        int32_t positionLine = 0;
        int32_t shirtNumber = 0;
        int32_t nation = 0;
        int32_t region = 0;
        int32_t bodyB = 0;
        int32_t bodyA = 0;
        int32_t bodyA2 = 0;
        int32_t photoSlot = 0;
    };

    MeikanScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~MeikanScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    // Only once the club's small emblem has loaded.
    int32_t IsReady() override;

    // Nothing unless the player's master club is in a fixed division table.
    void SetPlayer(int32_t playerId, int32_t photoSlot);
    void SetPhotoSlot(int32_t slot) { record_.photoSlot = slot == 1 ? 1 : 0; }
    const Record& GetRecord() const { return record_; }
    // The club animation a club id shows on the club slot: 31 for club 0, 30 + club for
    // clubs 1..36, none (-1) for any other id.
    static int32_t ClubAnimation(int32_t club);
    // The text entry n (0..5) of the data file for a player; null without it.
    static const char16_t* EntryText(const FileBase* file, int32_t entry, int32_t playerId);
    // The animation a slot plays (-1 when empty or hidden) and text box k as last set.
    int32_t SlotAnimation(int32_t slot) const;
    const char16_t* BoxText(int32_t k) const { return k >= 0 && k < 9 ? texts_[k] : nullptr; }
    int32_t Settled() const { return settled_; }
    // The long directory text, scrolled with up and down.
    ScrollListPart& LongText() { return longText_; }

  private:
    void Show();
    void SetBox(int32_t k, const char16_t* text);
    void ShowSlot(int32_t slot, const uint8_t* item, int32_t animation);

    FileBase* pack_ = nullptr;
    FileBase* data_ = nullptr;
    FileBase* flags_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout emblemLayout_;
    CommonPackLayout flagLayout_;
    CommonPackLayout photoLayout_;
    TeamEmblemTextureS emblem_;
    NationFlagTextureS flag_;
    QlvSingleTexture* emblemTexture_ = nullptr;
    QlvSingleTexture* flagTexture_ = nullptr;
    QlvSingleTexture* photo_ = nullptr;
    MessageTable longTable_;
    ScrollListPart longText_;
    Record record_;
    const char16_t* texts_[9] = {};
    char16_t bodyText_[32] = {};
    char16_t bodyBText_[32] = {};
    int32_t shown_ = 0;
    int32_t settled_ = 0;
    int32_t emblemShown_ = 0;
};
