#pragma once
// The hall of fame (pack 143): the list of up to 50 members, ten faces a page switched with L
// and R, and the member page: the profile with the photo, a comment or a
// title by the reason the player entered, on a frame. Texts come from set 6 of file 418.
// Module of the event menus, shared with the club records; it uses the screen framework, the
// season data's hall-of-fame records and the face photos.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/human3d/PhotoTextureSet.h"
#include "standard/menu/event/HallOfFameRules.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/sim/sim_history.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvTextureSet.h"

constexpr int32_t kDendouPack = 143;

class DendouListScreen : public MenuListScreen {
  public:
    using MenuListScreen::MenuListScreen;
    ~DendouListScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, kDendouPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    int32_t AcceptSelection(int32_t row) override;
    void ShowPage(int32_t page);
    // Recounts the members and shows the page.
    void Reload(int32_t page);
    // Recounts, shows the last page and puts the cursor on the newest member.
    void ShowNewest();
    // Place choice (the year end): the first free place after the members is a row that can be
    // decided too, on a page of its own when the members fill their last page; the decision is
    // the row, the place row + 10 x page. Takes effect at the next recount.
    void SetPlaceChoice(bool on) { placeChoice_ = on; }
    // The decided member (null after a cancel) and its photo texture (-1 none).
    const HallOfFameEntry* GetSelectedEntry() const;
    int32_t GetSelectedPhoto() const;
    int32_t Count() const { return count_; }
    int32_t Page() const { return page_; }
    int32_t PageCount() const { return pages_; }
    const char16_t* Counter() const { return counter_; }
    const char16_t* RowName(int32_t row) const { return names_[row < 0 || row > 9 ? 0 : row]; }
    // Face photos copied by the last frame (0 or 1) and since the page was shown.
    int32_t PhotosTakenLastFrame() const { return takenLastFrame_; }
    int32_t PhotosTaken() const { return taken_; }
    // The texture row i's face shows (-1 none).
    int32_t RowPhoto(int32_t row) const;

  private:
    void Recount();
    // The rows of the current page that can be decided.
    int32_t ChoosableRows() const;
    ScreenLayoutPack pack_;
    ListPart rows_[10];
    ListPart frame_;
    ListPart counterPart_;
    ListPart sign_;
    CommonPackLayout photoForm_;
    PhotoTextureSet* photos_ = nullptr;
    QlvSingleTexture* rowPhotos_[10] = {};
    bool rowHasPhoto_[10] = {};
    int32_t pageIds_[10] = {};  // the players of the page's rows (0 none)
    int32_t takenLastFrame_ = 0;
    int32_t taken_ = 0;
    int32_t count_ = 0;
    int32_t page_ = 0;
    int32_t pages_ = 1;
    char16_t counter_[12] = {};
    char16_t names_[10][20] = {};
    int32_t pendingCursor_ = -1;  // taken by the control once it has opened
    bool placeChoice_ = false;
    bool started_ = false;
};

class DendouViewPage : public MenuViewScreen {
  public:
    using MenuViewScreen::MenuViewScreen;
    ~DendouViewPage() override { DendouViewPage::ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    const char16_t* Text(int32_t k) const { return texts_[k < 0 || k > 6 ? 0 : k]; }
    int32_t MessageId() const { return message_; }

  protected:
    bool OpenLayouts();
    void Put(int32_t k, const char16_t* text);
    ScreenLayoutPack pack_;
    ScreenTextFile texts418_;
    MessageTable set6_;
    char16_t texts_[7][32] = {};
    int32_t message_ = -1;
};

class DendouProfileScreen : public DendouViewPage {
  public:
    using DendouViewPage::DendouViewPage;
    ~DendouProfileScreen() override { ReleaseResources(); }
    void ReleaseResources() override;
    void OnStart() override;
    void ShowEntry(const HallOfFameEntry& e);
    // The "man_photo" item of the common pack with the texture (-1: none).
    void SetPhoto(int32_t texture);
    int32_t Photo() const { return photo_; }
    int32_t PositionAnimation() const { return positionAnim_; }

  private:
    CommonPackLayout photoForm_;
    QlvSingleTexture* texture_ = nullptr;
    int32_t photo_ = -1;
    int32_t positionAnim_ = -1;
};

class DendouCommentScreen : public DendouViewPage {
  public:
    using DendouViewPage::DendouViewPage;
    void OnStart() override;
    void ShowEntry(const HallOfFameEntry& e);
};

class DendouTitleScreen : public DendouViewPage {
  public:
    using DendouViewPage::DendouViewPage;
    void OnStart() override;
    void ShowEntry(const HallOfFameEntry& e);
};

class DendouFrameScreen : public DendouViewPage {
  public:
    using DendouViewPage::DendouViewPage;
    void OnStart() override;
};
