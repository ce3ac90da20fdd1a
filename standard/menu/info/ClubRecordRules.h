#pragma once
// The rules of the club records area, apart from its screens: the controller's page stack and
// music, the chronicle's blocks, rows and season pages, the competition records' history rule,
// the totals pages and the hall of fame's pages. They only read the season data.
// Module of the information and records menus; it uses the season data's history.
#include <cstdint>

#include "standard/sim/sim_history.h"

// The controller's stack of earlier states: at most ten; a push past them is refused (logged
// once).
class RecordPageStack {
  public:
    static constexpr int32_t kCapacity = 10;
    // Going to `target` from `current`: walks back when the top already holds the target.
    // Returns the state to enter (the current one when a push is refused).
    int32_t Go(int32_t current, int32_t target);
    // Going back: the top entry, or `current` when the stack is empty.
    int32_t Back(int32_t current);
    int32_t Depth() const { return depth_; }
    int32_t Entry(int32_t i) const { return i >= 0 && i < depth_ ? entries_[i] : -1; }

  private:
    int32_t entries_[kCapacity] = {};
    int32_t depth_ = 0;
};

// The club record's music: 12, 98 or 99 from the own club's titles and entries.
int32_t ClubRecordMusic();

// The chronicle's start page: seasons first..end-1 in blocks of five.
struct ChronicleBlocks {
    int32_t first;
    int32_t end;
    int32_t cells;
};
ChronicleBlocks ChronicleBlocksOf(int32_t yearIndex);
// Block i's label: one season (single) or the seasons from..to.
struct ChronicleLabel {
    int32_t from;
    int32_t to;
    bool single;
};
ChronicleLabel ChronicleLabelOf(const ChronicleBlocks& b, int32_t i);
// The chronicle list: the overview row and one row per completed season (at most 50 in all);
// row i (1..) is season base + i.
int32_t ChronicleRowCount(int32_t yearIndex);
int32_t ChronicleSeasonBase(int32_t yearIndex);

// A season record's league kind (1, 2, 7, 8, 9; 0 none) and the figures of its league.
int32_t RecordLeagueKind(const MonthRecord& r);
const uint8_t* RecordLeagueBlock(const MonthRecord& r);
// The record's theme index, or -1 when it is outside the 34 themes.
int32_t RecordTheme(const MonthRecord& r);
// A member index of the starters or the bench: the snapshot entry, or null for an empty place
// (255, an index past the 23 entries, or an entry without a player).
const SeasonHistoryEntry* RecordMember(const MonthRecord& r, int32_t index);
// The snapshot's player of the season (23 entries scanned; -1 none): the best rating among the
// members with more than half of the most games; edit players never count.
int32_t RecordSeasonPlayer(const MonthRecord& r);
// The comment code of a player's master extension (0 when the offset leads outside the data).
int32_t PlayerCommentCode(int32_t player);
// The season page's result class 1..12 (0 none) from competitions 7, 8 and 9.
int32_t RecordResultClass(const MonthRecord& r);
// The season page's award message m (and its second id) for a player line.
struct AwardMessage {
    int32_t player;
    int32_t first;
    int32_t second;
};
AwardMessage RecordAwardMessage(const MonthRecord& r);
// The season page's photo: photo number (0 none) and the line it asks for.
int32_t ThemePhoto(int32_t theme);
int32_t ThemePhotoLine(int32_t theme);
// The competitions listed on the results page (at most 7), in order; their count.
int32_t RecordListedCompetitions(const MonthRecord& r, int32_t out[7]);

// The competition records.
struct CompetitionPair {
    int32_t competition;
    int32_t linked;  // -1 none
};
// The pairs of list kind 0..2; their count.
int32_t CompetitionPairsOf(int32_t kind, const CompetitionPair** out);
int32_t CompetitionListTitle(int32_t kind);
// The history a pair shows: 0 none, 1 its own, 2 its linked stage's.
int32_t CompetitionHistoryKind(const CompetitionPair& p);
// What the detail page shows of a pair.
struct CompetitionDetail {
    int32_t history;      // CompetitionHistoryKind
    int32_t bestMessage;  // 707 through the linked stage, else 0
    int32_t bestResult;   // the own history's best result and detail
    int32_t bestDetail;
    int32_t entries;      // -1 without history
    int32_t titleSeason;  // shown season (title season + 1), -1 when not won
    bool won;
};
CompetitionDetail CompetitionDetailOf(const CompetitionPair& p);

// The totals pages.
struct TotalsPages {
    bool available[6];
    int32_t first;
};
TotalsPages TotalsPagesOf();
// The page that an L (dir -1) or R (dir 1) move leads to from `page`, or `page` when it does
// not move; `fresh` says the button was just pressed (not repeating).
int32_t TotalsPageMove(const TotalsPages& pages, int32_t page, int32_t dir, bool fresh);
// A count as the totals page shows it: at most 9999.
int32_t TotalsCapped(uint32_t v);
