#pragma once
// InfoScreen: the base of the magazine's article screens (and of the competition information's
// article view): a view of "info_layout" and "info_parts" with a title box and a body panel of
// up to 20 rows that scrolls with up and down when its lines run past the panel, each row a text
// of an entry of the article text file 423 (a pack of message tables by entry) with its
// placeholders filled from the shared argument slots. The article on show is the
// magazine's current-article reference; without one the screens show their layout only.
// InfoMatchScreen is the match report: both clubs' names and emblems, the score digits, the
// result marks and one line by the result class from the winner's side.
// Module of the match menus; it uses the view screens of the screen framework, the message
// tables and the season data.
#include <cstdint>

#include "standard/app/MagazineGlobals.h"
#include "standard/sim/sim_competition.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/ScrollListPart.h"

class FileBase;
class QlvSingleTexture;

class InfoScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kArticleText = 423;
    static constexpr int32_t kBodyRows = 20;

    InfoScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuViewScreen(owner, id, heap) {}
    ~InfoScreen() override { InfoScreen::ReleaseResources(); }

    void ReleaseResources() override;
    // Ready once the emblems asked for have loaded (or could not start).
    int32_t IsReady() override;

    // The message table of entry n of the article text file; empty while it is not loaded.
    MessageTable EntryTable(int32_t n) const;
    // The title of an article: its regular type in entry 2 (edition 1) or 1, its feature type in
    // entry 3; null without a text.
    const char16_t* TitleOf(const MagazineArticle& a) const;
    // Appends line `id` of entry `entry` as the next body row; lines past 20 are ignored.
    void AppendLine(int32_t entry, int32_t id);
    int32_t LineCount() const { return lineCount_; }
    int32_t Line(int32_t i) const { return lines_[i]; }
    int32_t BodyStyle() const { return bodyStyle_; }
    const ScrollListPart& Body() const { return body_; }

  protected:
    // Pack 202 (or the caller's pack) and file 423 through the owner task's registry.
    void AcquireArticleFiles(int32_t packId);
    bool OpenLayouts(const char* main, const char* parts);
    // The body panel of the style (parts item 81 for style 0, 128 for style 1) at the view's
    // part: its rows flow down from the first row's place and are clipped to the panel's rows,
    // with the panel's arrows.
    void CreateBody(int32_t style, int32_t anchorPart);
    // Both clubs' medium emblems, loaded with the article files; shown at the view's two parts
    // ("team_emblem_form" item 2 of the common pack) from the start.
    void LoadPairEmblems(int32_t club0, int32_t club1);
    void AttachPairEmblems(int32_t part0, int32_t part1);
    // One club's medium emblem in slot 0 or 1, and its attachment at a part (nothing for a slot
    // that loaded none).
    void LoadEmblem(int32_t slot, int32_t club);
    void AttachEmblem(int32_t slot, int32_t part);
    // Sets the title box (box 0) to the article's title in font size 2.
    void ShowTitle(const MagazineArticle& a);

    FileBase* pack_ = nullptr;
    FileBase* text_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    int32_t bodyStyle_ = 0;
    int32_t lineCount_ = 0;
    int32_t lines_[kBodyRows] = {};
    MessageTable lineTables_[kBodyRows];
    ScrollListPart body_;
    TeamEmblemTextureM emblems_[2];
    QlvSingleTexture* emblemTextures_[2] = {};
    bool emblemLoaded_[2] = {};
    CommonPackLayout emblemForm_;
    bool hasEmblems_ = false;
};

// The tactic lines of a club: its squad's active tactic settings in the order 0, 1, 2, 4, 3, 5,
// plus 0, 10, 20, 30, 40, 50, each plus its base.
void InfoTacticLines(int32_t club, const int32_t bases[6], int32_t out[6]);

// The champion page (kinds 17 and 23, entry 10): feature 21 the league leader of competition
// 1 with the margin over the second, any other feature the winner of knockout competition 4.
class InfoChampionScreen : public InfoScreen {
  public:
    static constexpr int32_t kPack = 202;
    static constexpr int32_t kEntry = 10;

    InfoChampionScreen(TaskBase* owner, int32_t id, CHeap* heap) : InfoScreen(owner, id, heap) {}

    void AcquireResources() override { AcquireArticleFiles(kPack); }
    void OnStart() override;

    // The page's club and its line ids; the line count.
    static int32_t Lines(const MagazineArticle& article, int32_t* club, int32_t out[kBodyRows]);
};

class InfoMatchScreen : public InfoScreen {
  public:
    static constexpr int32_t kPack = 202;
    static constexpr int32_t kHomeWin = 68;
    static constexpr int32_t kNoWin = 69;

    InfoMatchScreen(TaskBase* owner, int32_t id, CHeap* heap) : InfoScreen(owner, id, heap) {}

    void AcquireResources() override;
    void OnStart() override;

    // What the report shows of a fixture: the two goal counts, the marks (home, away), the
    // score digit animations, the winner (the home club on a draw) and the other club, and the
    // line: the result class from the winner's side.
    struct Report {
        int32_t home, away;
        int32_t homeGoals, awayGoals;
        int32_t homeMark, awayMark;
        int32_t homeDigit, awayDigit;
        int32_t winner, other;
        int32_t line;
    };
    static Report ReportOf(const FixtureRecord& f);
};

// The club pair page (kind 10, feature 3, entry 6): in competition 1's league table the club
// with the largest wins minus losses (A) and the one with the smallest (B), the first on ties;
// each with the result class of its first league fixture of the last 8 steps that it did not
// lose (0 with none).
class InfoClubPairScreen : public InfoScreen {
  public:
    static constexpr int32_t kPack = 202;
    static constexpr int32_t kEntry = 6;

    InfoClubPairScreen(TaskBase* owner, int32_t id, CHeap* heap) : InfoScreen(owner, id, heap) {}

    void AcquireResources() override;
    void OnStart() override;

    struct Pair {
        int32_t clubA, clubB;
        int32_t lineA, lineB;  // the result class of A, 120 + that of B
    };
    // The pair at season step `step`; false without a league block of competition 1.
    static bool PairOf(int32_t step, Pair* out);
};

// The column (kind 11, feature 6, entry 16): line 1000, then for each of the six weighted club
// tables its picked club's strongest member (the highest sum of his 55 parameters, the first on
// ties) with the lines (table id), 3 x grade and 100 + his last record word; always 19 lines.
class InfoColumnScreen : public InfoScreen {
  public:
    static constexpr int32_t kPack = 202;
    static constexpr int32_t kEntry = 16;

    InfoColumnScreen(TaskBase* owner, int32_t id, CHeap* heap) : InfoScreen(owner, id, heap) {}

    void AcquireResources() override { AcquireArticleFiles(kPack); }
    void OnStart() override;

    struct Star {
        int32_t club;
        int32_t player;  // 0 when the squad has no member
    };
    // The column's line ids (19) and the six clubs with their strongest players, drawn from
    // stream 5 seeded with the month and the own club.
    static int32_t Lines(int32_t month, int32_t ownClub, int32_t out[kBodyRows], Star stars[6]);
};
