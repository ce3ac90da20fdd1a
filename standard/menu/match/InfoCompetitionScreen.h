#pragma once
// InfoCompetitionScreen: the competition report pages of the magazine (kinds 12, 14, 18 and 24;
// pack 202, file 423): the competition's large logo, a replaceable part (the national side's
// picture on the national pages) and the body lines picked by the article's feature type from
// the cup groups of competition 10 or from the national squad.
// Module of the match menus; it uses the article base, the competitions and the national side.
#include <cstdint>

#include "standard/menu/match/InfoScreen.h"
#include "standard/ui/ImageSetTexture.h"

// A body line and the argument it changes first: person argument 0 (a player id) or club
// argument 0 in name form 2 (a club id); 0 leaves the argument as it is.
struct InfoBodyLine {
    int32_t id;
    int32_t person;
    int32_t club;
};

class InfoCompetitionScreen : public InfoScreen {
  public:
    static constexpr int32_t kPack = 202;
    static constexpr int32_t kPartItem = 177;

    InfoCompetitionScreen(TaskBase* owner, int32_t id, CHeap* heap) : InfoScreen(owner, id, heap) {}
    ~InfoCompetitionScreen() override { InfoCompetitionScreen::ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t IsReady() override;
    void OnStart() override;

    // What a page shows: its entry of file 423 and body lines, the club arguments 0..2 (name
    // form 1) and person arguments 0..2 set before the first line (0: not set), the text of the
    // entry for argument F 0 (-1: none) and the animation of parts item 177 in the part slot
    // (0: the slot is emptied).
    struct Page {
        int32_t entry;
        int32_t count;
        InfoBodyLine lines[kBodyRows];
        int32_t clubs[3];
        int32_t persons[3];
        int32_t textF;
        int32_t partAnimation;
    };
    static void PageOf(const MagazineArticle& article, Page* out);
    // The club order position of a club, 999 when it is not ranked.
    static int32_t RankingPosition(int32_t club);

    const TaikaiLogoTexture& Logo() const { return logo_; }

  private:
    TaikaiLogoTexture logo_;
    CommonPackLayout logoForm_;
    QlvSingleTexture* logoTexture_ = nullptr;
    bool logoAsked_ = false;
};
