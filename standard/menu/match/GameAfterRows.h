#pragma once
// The rows of the match result pages: the comment and rating rows of a side's players, the
// ranks and trend arrows of a league ranking, and the score part and event rows of the score
// sheet, built from the match result block and the rankings as the screens draw them.
// Module of the match menus; it uses the match result block and the player id tests.
#include <cstdint>

#include "standard/sim/sim_match_result.h"

// The comment of a player's result record (read at its byte offsets: status word 4, counts at
// bytes 8 and 10, rating byte 11, byte 12, state word 16, comment base word 20).
int32_t RatingCommentId(const MatchResultPlayer& record);

struct RatingRow {
    int32_t player;
    int32_t line;
    int32_t rating;
    int32_t comment;
    int32_t extra;
};

// Rating rows of the 23 records (grouped by line, with their line indices): the players with a
// valid id who took part (status 2 or more). The row count.
int32_t RatingRows(const MatchResultPlayer records[23], const int32_t lines[23], RatingRow out[23]);

struct RankingInput {
    int32_t player;
    int32_t line;
    int32_t club;
    int32_t value;
};

struct RankingRow {
    int32_t player;
    int32_t line;
    int32_t club;
    int32_t value;
    int32_t rank;
    int32_t trend;  // 0 down, 1 same, 2 up or new
    int32_t own;
};

// Trend arrows (animation ids) by trend 0, 1, 2.
int32_t RankingTrendArrow(int32_t trend);
// Ranking rows of ten entries against the previous ranking; round byte 1 gives every row the
// same-place trend. The row count.
int32_t RankingRows(const RankingInput entries[10], const RankingInput previous[10],
                    int32_t roundByte, RankingRow out[10]);

// A digit of the score sheet: the part it sits at and its animation id.
struct ScoreDigit {
    int32_t part;
    int32_t anim;
};

struct ScoreSheetScore {
    int32_t kind;  // 0 plain, 1 shoot-out, 2 two-leg other leg, 3 two-leg leg 1, 4 with shoot-out
    int32_t partItem;
    int32_t score[2];
    int32_t shootout[2];
    int32_t firstLeg[2];
    int32_t aggregate[2];
    int32_t digitCount;
    ScoreDigit digits[12];
};

// The score part of a match: the sides' scores are the 8-bit sums of their period goals, the
// shoot-out goals are byte 8; `twoLeg` the two-leg value, `leg` the leg value and the first-leg
// scores of side 0 and side 1.
ScoreSheetScore ScoreSheetScoreOf(const MatchResultBlock& block, int32_t twoLeg, int32_t leg,
                                  int32_t firstLeg0, int32_t firstLeg1);

struct ScoreSheetRow {
    int32_t event;  // index into the events, -1 for a row that only advances
    int32_t kind;
    int32_t side;
    int32_t minute;
    int32_t member;
    int32_t markerItem;  // parts item (or "condition_icon_S" item for kind 4), -1 none
    int32_t markerAnim;  // -1 none
};

// Events copied from the block: until a kind of 0 or 64 events. The count.
int32_t ScoreSheetEvents(const MatchResultBlock& block, MatchResultEvent out[64]);
// The rows of the copied events (at most 128); `lines` gives each side's member slot's
// position line 0..3. The row count.
int32_t ScoreSheetRows(const MatchResultEvent* events, int32_t count, const int32_t lines[2][23],
                       ScoreSheetRow out[128]);
