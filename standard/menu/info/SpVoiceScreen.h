#pragma once
// SpVoiceScreen: the supporter voice page on pack 243: the club's text (file 372), emblem and
// team gauge, its supporter figures with the change, the thousands digits and a mood bar, the
// page of file 436 table 0 chosen by the town figure, and the speaker: group mark, picture,
// place, own line and the comment in the message table of the speaker's group and kind.
// Module of the information and records menus; it uses the screen framework, the message
// files 436 and 372 and the system message tables.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/event/ScreenTextFile.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/QlvPartModifiers.h"

class QlvSingleTexture;

// What the page shows; worked out by the controller from the season.
struct SpVoicePage {
    int32_t clubText = 0;      // the club's schedule plan, an id of file 372
    int32_t supporters = 0;    // S
    int32_t change = 0;        // the last change of S
    int32_t secondFigure = 0;  // P
    int32_t town = 0;          // T
    bool conditions[3] = {};   // season conditions 33, 34, 35
    int32_t group = 0;         // 0..2
    int32_t kind = 0;          // 0..5
    bool abroad = false;
    int32_t place = 0;           // prefecture 1..47 (0: the home town), or country 0..12 abroad
    int32_t homeTown = 0;        // town whose full name stands for a place 0
    int32_t speakerText = 0;     // id of file 436 table 3
    int32_t speakerPicture = 0;  // animation of the photo item
    int32_t comment = 10;
    int32_t keptPerson = 0;      // named by the comments 633, 639, 640, 664 (B0)
    int32_t club = 0;            // whose emblem
    int32_t teamLevels[2] = {};  // club level and member level, 0..15
};

class SpVoiceScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 243;
    static constexpr int32_t kVoiceFile = 436;
    static constexpr int32_t kClubFile = 372;
    static constexpr int32_t kMoodSlots = 10;
    static constexpr int32_t kDigitPanels = 3;

    SpVoiceScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~SpVoiceScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    int32_t IsReady() override;
    void OnStart() override;
    int32_t ConfirmAnswer(int32_t) override { return 1; }

    void SetPage(const SpVoicePage& page);
    const SpVoicePage& Page() const { return page_; }

    // The page of table 0 by the town figure and conditions 33..35.
    static int32_t TownPage(int32_t town, const bool conditions[3]);
    // The two comment tables of file 436 for a group and kind (kinds 3, 4, 5 count as 2, 0, 1).
    static void CommentTables(int32_t group, int32_t kind, int32_t& first, int32_t& second);
    // The mood icons of a change: moved 9 away from zero, clamped to -100..100, one per ten.
    static int32_t MoodIcons(int32_t change);
    int32_t ShownMood() const { return mood_; }
    // The supporter count in thousands, rounded up: hundred-thousands (at most 2: the shown
    // count stops at 299 thousand), ten-thousands, thousands.
    static void SupporterDigits(int32_t supporters, int32_t digits[kDigitPanels]);
    // The width of a team level's bar: 86/15 units a level, levels kept to 0..15.
    static float GaugeWidth(int32_t level);
    int32_t ShownDigit(int32_t panel) const { return digits_[panel % kDigitPanels]; }
    bool ShowsEmblem() const { return emblemSet_ != nullptr; }

  private:
    void Fill();

    void LoadEmblem();
    void AddEmblem();

    ScreenLayoutPack pack_;
    CommonPackLayout emblemForm_;
    TeamEmblemTextureM emblem_;
    QlvSingleTexture* emblemSet_ = nullptr;
    int32_t emblemClub_ = -1;
    QlvPartPatternModifier digitPatterns_[kDigitPanels];
    QlvPartScaleModifier gauges_[2];
    int32_t digits_[kDigitPanels] = {};
    ScreenTextFile voice_;
    ScreenTextFile club_;
    MessageTable tables_[3];
    MessageTable clubTable_;
    SpVoicePage page_;
    int32_t mood_ = 0;
    bool started_ = false;
};
