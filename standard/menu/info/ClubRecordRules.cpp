/*
 * Works out what the club record pages show from season records and competition histories. Most
 * functions are plain queries that hand back indexes, message ids or small structs; only the page
 * stack keeps state between calls. Season records store places by competition number, with 0 for
 * no result, and several rules pair a competition with a linked stage that counts when the main
 * one has nothing to show. Indexes outside a table are mostly answered with a neutral value, so
 * callers have to expect -1, 0 or null.
 */
#include "standard/menu/info/ClubRecordRules.h"

#include <cstdio>
#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kThemes = 34;
constexpr int32_t kSnapshot = 23;
constexpr uint32_t kOwnEditPlayer = 0xffff;
constexpr uint32_t kVersusEditPlayer = 55535;

bool IsEditId(uint32_t id) {
    return id == kOwnEditPlayer || id == kVersusEditPlayer;
}

// A competition outside 0..23 reads as 0, the same as no result.
int32_t Result(const MonthRecord& r, int32_t competition) {
    return competition >= 0 && competition < 24 ? r.results[competition][0] : 0;
}

// Both tables are indexed by theme and need kThemes entries each.
constexpr int32_t kPhotos[kThemes] = {0,  0,  20, 0,  11, 14, 15, 21, 22, 0, 0,  0,
                                      16, 19, 6,  8,  7,  24, 5,  1,  18, 9, 25, 26,
                                      17, 3,  2,  19, 27, 4,  28, 10, 13, 12};
constexpr int32_t kPhotoLines[kThemes] = {4, 4, 3, 4, 3, 3, 3, 3, 3, 4, 4, 4, 0, 0, 3, 3, 3,
                                          3, 3, 3, 0, 3, 3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 3, 3};

// The lengths of these three lists are repeated as plain numbers in CompetitionPairsOf; change
// them together.
constexpr CompetitionPair kFirstKind[] = {{1, -1}, {2, -1},  {4, 3},  {6, -1},
                                          {5, -1}, {11, 10}, {12, -1}};
constexpr CompetitionPair kSecondKind[] = {{21, -1}, {20, -1}, {19, -1}, {18, -1},
                                           {17, -1}, {16, -1}, {15, -1}, {14, 13}};
constexpr CompetitionPair kThirdKind[] = {{7, -1}, {8, -1}, {9, -1}};

// The own club among the fixed first-division clubs.
bool OwnInFirstDivisionTable() {
    for (int32_t c : kSimDefaultDiv1) {
        if (sim_is_own_club(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t RecordPageStack::Go(int32_t current, int32_t target) {
    // A target equal to the top entry is a step back and pops instead of pushing. From state 3,
    // Go(3, 5) stores 3 and returns 5; Go(5, 3) then pops and returns 3, leaving the stack as it
    // was.
    if (depth_ > 0 && entries_[depth_ - 1] == target) {
        return entries_[--depth_];
    }
    if (depth_ >= kCapacity) {
        // The flag is static, so one message is logged for all stacks together, not one for each.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "MenuCtrl_ClubRecord: page stack full, page %d not opened\n",
                         static_cast<int>(target));
        }
        return current;
    }
    entries_[depth_++] = current;
    return target;
}

int32_t RecordPageStack::Back(int32_t current) {
    return depth_ > 0 ? entries_[--depth_] : current;
}

int32_t ClubRecordMusic() {
    const CompetitionHistory& league = sim_competition_history(1);
    // The own club's place in the fixed table decides which titles earn 12: a title in competition
    // 11 if it is listed, a title in competition 1 if not. A listed club with only competition 1
    // titles gets 99.
    if (OwnInFirstDivisionTable()) {
        if (sim_competition_history(11).titles > 0) {
            return 12;
        }
        return league.titles > 0 ? 99 : 98;
    }
    if (league.titles > 0) {
        return 12;
    }
    return league.entries > 0 || sim_own_club_division() == 1 ? 99 : 98;
}

ChronicleBlocks ChronicleBlocksOf(int32_t yearIndex) {
    // The end is exclusive and the range holds at most 49 seasons. Year index 7 gives seasons 1..7
    // in (8 - 1 + 4) / 5 = 2 blocks; year index 50 gives 2..50 in 10 blocks. Year index 0 has no
    // season and would give 0 blocks, so one is kept.
    ChronicleBlocks b{1, yearIndex + 1, 1};
    if (yearIndex >= 50) {
        b.first = yearIndex - 48;
    }
    b.cells = (b.end - b.first + 4) / 5;
    if (b.cells < 1) {
        b.cells = 1;
    }
    return b;
}

ChronicleLabel ChronicleLabelOf(const ChronicleBlocks& b, int32_t i) {
    ChronicleLabel l{};
    l.from = b.first + 5 * i;
    // The last block is cut at the end: with seasons 1..7, block 1 runs from 6 to 7, not to 10.
    // When end is 1 this gives to = 0, which the single case below sets back to from.
    l.to = (b.end < l.from + 5 ? b.end : l.from + 5) - 1;
    l.single = l.from == l.to || b.end == 1;
    if (l.single) {
        l.to = l.from;
    }
    return l;
}

int32_t ChronicleRowCount(int32_t yearIndex) {
    const int32_t n = yearIndex + 1;
    return n < 1 ? 1 : n > 50 ? 50 : n;
}

int32_t ChronicleSeasonBase(int32_t yearIndex) {
    // Keeps the list on the latest seasons once it is full. Year index 60 gives 50 rows and base
    // 11, so rows 1..49 are seasons 12..60, the same range as ChronicleBlocksOf.
    return yearIndex < 50 ? 0 : yearIndex - 49;
}

int32_t RecordLeagueKind(const MonthRecord& r) {
    return r.division != 0 ? r.division : r.regional_kind;
}

const uint8_t* RecordLeagueBlock(const MonthRecord& r) {
    return r.blocks[sim_league_kind_index(RecordLeagueKind(r))];
}

int32_t RecordTheme(const MonthRecord& r) {
    return r.summary_code >= 0 && r.summary_code < kThemes ? r.summary_code : -1;
}

const SeasonHistoryEntry* RecordMember(const MonthRecord& r, int32_t index) {
    if (index < 0 || index >= kSnapshot) {
        return nullptr;
    }
    const SeasonHistoryEntry& e = r.entries[index];
    return e.player_id != 0 ? &e : nullptr;
}

int32_t RecordSeasonPlayer(const MonthRecord& r) {
    // The first pass takes the highest counts[1] over all entries, edit players included, although
    // the second pass can't choose them.
    int32_t most = 0;
    for (const SeasonHistoryEntry& e : r.entries) {
        most = e.counts[1] > most ? e.counts[1] : most;
    }
    int32_t best = -1;
    for (int32_t i = 0; i < kSnapshot; ++i) {
        const SeasonHistoryEntry& e = r.entries[i];
        const uint32_t id = static_cast<uint32_t>(e.player_id);
        // The half is rounded down: with a highest count of 7 an entry needs at least 4. If all
        // counts are 0, nobody passes and the answer is -1.
        if (id == 0 || IsEditId(id) || e.counts[1] <= most / 2) {
            continue;
        }
        // The higher counts[4] wins, then the higher counts[1]. On a full tie the earlier entry
        // stays.
        if (best < 0 || e.counts[4] > r.entries[best].counts[4] ||
            (e.counts[4] == r.entries[best].counts[4] && e.counts[1] > r.entries[best].counts[1])) {
            best = i;
        }
    }
    return best;
}

int32_t PlayerCommentCode(int32_t player) {
    // The extension accessor answers an all-zero extension for an offset outside the table.
    const PlayerExtension* x = sim_player_extension(sim_player_master(player));
    int32_t code = 0;
    // memcpy reads the four bytes at offset 48 without needing a matching field or alignment.
    std::memcpy(&code, reinterpret_cast<const uint8_t*>(x) + 48, sizeof code);
    return code;
}

int32_t RecordResultClass(const MonthRecord& r) {
    // Places below first share three classes: with base 5, second place gives 6, places 3..6 give
    // 7 and any other place gives 8.
    auto band = [](int32_t place, int32_t base) {
        return place == 2 ? base + 1 : place >= 3 && place <= 6 ? base + 2 : base + 3;
    };
    // Competitions 7, 8 and 9 are tried in this order and the first with a result decides. -1
    // means none of them has one.
    const int32_t a = Result(r, 7);
    if (a != 0) {
        if (a == 1) {
            // Winning competition 7 has two classes: 0 if the record's word 1 equals the history's
            // title season, otherwise 1.
            return r.further_words[1] != sim_competition_history(7).title_season ? 1 : 0;
        }
        return band(a, 1);
    }
    const int32_t b = Result(r, 8);
    if (b != 0) {
        return b == 1 ? 5 : band(b, 5);
    }
    const int32_t c = Result(r, 9);
    if (c == 0) {
        return -1;
    }
    return c == 1 ? 9 : band(c, 9);
}

AwardMessage RecordAwardMessage(const MonthRecord& r) {
    // The player starts as the record's best player; only the default case below replaces him.
    AwardMessage m{r.best_player, 0, 0};
    const bool flag = r.best_rank != 0;
    const int32_t line =
        sim_position_line(sim_player_master(r.best_player)->position);  // 0 keeper .. 3 attack
    switch (r.best_list) {
        case 0:
            m.first = flag ? 3 : 0;
            break;
        case 1:
            m.first = flag ? 9 : 6;
            break;
        case 2: {
            constexpr int32_t kByLine[4] = {30, 24, 18, 12};
            m.first = kByLine[line & 3] + (flag ? 3 : 0);
            break;
        }
        case 3: {
            constexpr int32_t kByLine[4] = {45, 42, 39, 36};
            m.first = kByLine[line & 3];
            break;
        }
        case 4:
            m.first = 48;
            break;
        default: {
            // Finds the entries with the highest counts[2] and counts[3]. A count of 0 doesn't
            // qualify, and the earlier entry wins a tie.
            int32_t goals = -1;
            int32_t assists = -1;
            for (int32_t i = 0; i < kSnapshot; ++i) {
                const SeasonHistoryEntry& e = r.entries[i];
                if (e.player_id == 0) {
                    continue;
                }
                if (e.counts[2] > 0 && (goals < 0 || e.counts[2] > r.entries[goals].counts[2])) {
                    goals = i;
                }
                if (e.counts[3] > 0 &&
                    (assists < 0 || e.counts[3] > r.entries[assists].counts[3])) {
                    assists = i;
                }
            }
            // With neither found there is no player. The fixed ids are returned here because the
            // formula at the end would overwrite the second one.
            if (goals < 0 && assists < 0) {
                m.player = 0;
                m.first = 1000;
                m.second = 999;
                return m;
            }
            // With both found, the higher counts[4] decides; on a tie the counts[2] leader is
            // kept.
            if (goals < 0 ||
                (assists >= 0 && r.entries[assists].counts[4] > r.entries[goals].counts[4])) {
                m.player = r.entries[assists].player_id;
                m.first = 54;
            } else {
                m.player = r.entries[goals].player_id;
                m.first = 51;
            }
            break;
        }
    }
    // First ids are multiples of 3, so each maps to its own second id: 21 gives 107 and 54 gives
    // 118.
    m.second = m.first / 3 + 100;
    return m;
}

int32_t ThemePhoto(int32_t theme) {
    return theme >= 0 && theme < kThemes ? kPhotos[theme] : 0;
}

int32_t ThemePhotoLine(int32_t theme) {
    return theme >= 0 && theme < kThemes ? kPhotoLines[theme] : 3;
}

int32_t RecordListedCompetitions(const MonthRecord& r, int32_t out[7]) {
    int32_t n = 0;
    for (int32_t k = 0; k < 24 && n < 7; ++k) {
        // Competitions 3, 10 and 13 are left out when 4, 11 or 14 has a result, so a linked stage
        // doesn't take a second of the seven places.
        if (Result(r, k) == 0 || (k == 3 && Result(r, 4) != 0) || (k == 10 && Result(r, 11) != 0) ||
            (k == 13 && Result(r, 14) != 0)) {
            continue;
        }
        out[n++] = k;
    }
    return n;
}

int32_t CompetitionPairsOf(int32_t kind, const CompetitionPair** out) {
    switch (kind) {
        case 1:
            *out = kSecondKind;
            return 8;
        case 2:
            *out = kThirdKind;
            return 3;
        default:
            *out = kFirstKind;
            return 7;
    }
}

int32_t CompetitionListTitle(int32_t kind) {
    return kind == 1 ? 704 : kind == 2 ? 705 : 703;
}

int32_t CompetitionHistoryKind(const CompetitionPair& p) {
    // The competition's own history comes first; the linked one is looked at only when this has no
    // entries.
    if (sim_competition_history(p.competition).entries != 0) {
        return 1;
    }
    if (p.linked < 0) {
        return 0;
    }
    const CompetitionHistory& b = sim_competition_history(p.linked);
    if (b.entries == 0) {
        return 0;
    }
    // A single entry that is still running is no history yet.
    if (b.entries == 1 && (sim_own_club_in_competition(p.competition) ||
                           (sim_own_club_in_competition(p.linked) && b.best_result < 3))) {
        return 0;
    }
    return 2;
}

CompetitionDetail CompetitionDetailOf(const CompetitionPair& p) {
    CompetitionDetail d{};
    d.history = CompetitionHistoryKind(p);
    d.entries = -1;
    d.titleSeason = -1;
    if (d.history == 0) {
        return d;
    }
    const CompetitionHistory& a = sim_competition_history(p.competition);
    d.bestMessage = d.history == 2 ? 707 : 0;
    d.bestResult = a.best_result;
    d.bestDetail = a.best_detail;
    // The count comes from the linked stage whenever there is one, even if the history shown is
    // the competition's own.
    int32_t entries = p.linked >= 0 ? sim_competition_history(p.linked).entries : a.entries;
    // The pair 4 and 3 also counts entries in competition 10. One is taken off when the own club
    // is in 10 but not in 4 and the finished group block belongs to 10: 3 + 2 entries then show as
    // 4.
    if (p.competition == 4 && p.linked == 3) {
        entries += sim_competition_history(10).entries;
        const CupGroupBlock* g = sim_cup_group_block(10);
        if (sim_own_club_in_competition(10) && !sim_own_club_in_competition(4) && g != nullptr &&
            g->competition == 10 && g->finished != 0) {
            entries -= 1;
        }
    }
    d.entries = entries;
    if (a.best_result == 1) {
        d.won = true;
        d.titleSeason = a.title_season + 1;
    }
    return d;
}

TotalsPages TotalsPagesOf() {
    TotalsPages t{};
    for (int32_t i = 0; i < 5; ++i) {
        const LeagueTotals& r = sim_league_totals(i);
        // A page is open once its totals hold a game. The league the club plays in now is opened
        // below even without one.
        t.available[i] = r.home_games + r.away_games != 0;
    }
    t.available[5] = true;
    const int32_t division = sim_own_club_division();
    if (division == 1 || division == 2) {
        t.available[division - 1] = true;
    } else {
        const int32_t lower = sim_own_club_lower_league();
        if (lower >= 7 && lower <= 9) {
            // Lower leagues 7..9 map to pages 2..4, after the two division pages.
            t.available[lower - 5] = true;
        }
    }
    // Page 5 is always open, so the search for the lowest open page can't come up empty.
    t.first = 5;
    for (int32_t i = 0; i < 6; ++i) {
        if (t.available[i]) {
            t.first = i;
            break;
        }
    }
    return t;
}

int32_t TotalsPageMove(const TotalsPages& t, int32_t page, int32_t dir, bool fresh) {
    // Holding the button stops at the ends of the round: the first page going left, page 5
    // going right.
    if (!fresh && ((dir < 0 && page == t.first) || (dir > 0 && page == 5))) {
        return page;
    }
    int32_t p = page;
    for (int32_t n = 0; n < 6; ++n) {
        // Adding 5 modulo 6 steps left without going negative: page 0 leads to 5. Closed pages are
        // passed over, and six steps make a full round.
        p = (p + (dir < 0 ? 5 : 1)) % 6;
        if (t.available[p]) {
            return p;
        }
    }
    return page;
}

int32_t TotalsCapped(uint32_t v) {
    // Compared as unsigned before the cast, so a huge value is capped and can't turn negative.
    return v > 9999u ? 9999 : static_cast<int32_t>(v);
}
