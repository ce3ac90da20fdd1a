#pragma once
// InfoProfileScreen: the profile page of the magazine (kind 7; pack 202, file 423): a manager,
// a player or a foreign player of a first-division club, or the own club's outlook against the
// comparison club, with a name, a photo, a position icon, a club name and emblem and the body
// lines picked from the person's records.
// Module of the match menus; it uses the article base, the squads, the master records and the
// photo renderer.
#include <cstdint>

#include "standard/menu/match/InfoScreen.h"

class InfoProfileScreen : public InfoScreen {
  public:
    static constexpr int32_t kPack = 202;
    static constexpr int32_t kOutlookPhotoItem = 175;
    enum Profile : int32_t { kManager = 0, kPlayer = 1, kForeignPlayer = 2, kOutlook = 3 };

    InfoProfileScreen(TaskBase* owner, int32_t id, CHeap* heap) : InfoScreen(owner, id, heap) {}
    ~InfoProfileScreen() override { InfoProfileScreen::ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

    // What a profile shows: its entry of file 423 and body lines, the club of box 2 and of the
    // emblem (0: none), the position icon's part name and the country of argument E 0 (profile
    // 2; 0: not set).
    struct Page {
        int32_t entry;
        int32_t count;
        int32_t lines[kBodyRows];
        int32_t club;
        const char* icon;
        int32_t country;
    };
    static void PageOf(const MagazineArticle& article, Page* out);
    // The comparison club of the own-club outlook.
    static int32_t ComparisonClub();

  private:
    CommonPackLayout photoForm_;
    CommonPackLayout iconForm_;
    QlvSingleTexture* photo_ = nullptr;
};
