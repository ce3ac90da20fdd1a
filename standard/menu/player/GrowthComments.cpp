/*
 * Turns a player's results into message ids by testing rules in a fixed order, where the first
 * match wins. FindAwardWinners and SeasonAwardPlayers both fill an AwardPlayers, the one from the
 * current rankings, the other from an award record. CompetitionComment and AwardComment then
 * compare a player with it. A winner of 0 means none, so player ids of 0 or less are kept out of
 * these comparisons.
 */
#include "standard/menu/player/GrowthComments.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MissionManager.h"
#include "standard/app/MissionYearEnd.h"
#include "standard/core/AppGlobals.h"

#include "standard/sim/sim_best_eleven.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_year_awards.h"

namespace growth_comment {

int32_t CompetitionComment(const PlayerCompetitionRecord& record, int32_t matches, int32_t playerId,
                           const AwardPlayers* awards, int32_t threshold) {
    if (awards != nullptr && playerId > 0) {
        // These two are tested first, so a player who is both d and a gets 13003, not 13001.
        if (playerId == awards->d || playerId == awards->c) {
            return 13003;
        }
        if (playerId == awards->a) {
            return 13001;
        }
        if (playerId == awards->b) {
            return 13002;
        }
    }
    if (matches > 0) {
        // The ratios are whole tenths, rounded down. In 20 matches, 9 appearances give 4, which is
        // below a threshold of 5 and answers 13004; 10 appearances give 5 and go on to the next
        // rules.
        const int32_t s = record.matches * 10 / matches;
        const int32_t g = record.goals * 10 / matches;
        const int32_t a = record.assists * 10 / matches;
        if (s < threshold) {
            return 13004;
        }
        // In 20 matches, 14 goals give 7 and pass, while 13 give 6 and do not. Assists need more
        // than 5: 12 give 6 and pass, 11 give 5 and do not.
        if (g > 6) {
            return 13001;
        }
        if (a > 5) {
            return 13002;
        }
    }
    // A rating of 54 answers 13000 and 55 answers 13003.
    return record.rating < 55 ? 13000 : 13003;
}

int32_t CompetitionMatches(int32_t id) {
    // The block lookups fall back to their first block: the id is checked here.
    if (id <= 0) {
        return 0;
    }
    switch (sim_competition_format(id)) {
        case 2:
            // The block found must carry the requested id; a fallback block belongs to another
            // competition and leads to 0.
            if (const LeagueBlock* b = sim_league_block(id); b->competition == id) {
                return b->match_days;
            }
            break;
        case 3:
            if (const CupGroupBlock* b = sim_cup_group_block(id); b->competition == id) {
                return b->match_days;
            }
            break;
        case 4:
            if (const KnockoutBlock* b = sim_knockout_block(id); b->competition == id) {
                // A knockout block has its round taken as the number of matches.
                return b->round;
            }
            break;
        default:
            break;
    }
    return 0;
}

AwardPlayers FindAwardWinners(int32_t competition) {
    AwardPlayers out{0, 0, 0, 0};
    if (competition <= 0 || !sim_is_league_kind(competition)) {
        return out;
    }
    LeagueStatEntry list[kSimRankedEntries];
    const int32_t top = kSimRankedEntries - 1;  // lists ascend: the last entry leads
    // The same array serves each ranking in turn, so the leader must be read before the next call
    // refills it.
    sim_league_top_scorers(list, competition);
    out.a = list[top].player;
    sim_league_top_assists(list, competition);
    out.b = list[top].player;
    if (competition == 1) {
        sim_league_top_ratings(list, competition, 0, 0, 45);
        out.c = list[top].player;
    }
    BestElevenBlock eleven;
    sim_build_best_eleven(&eleven, competition, 45);
    // An index outside 0 to 10 leaves d at 0.
    if (eleven.mvp >= 0 && eleven.mvp < 11) {
        out.d = eleven.slots[eleven.mvp].player;
    }
    return out;
}

// The order matters for players with several honours: one who is both a and in the eleven gets
// 14001, and 14004 is left for members who are none of the four winners.
int32_t AwardComment(int32_t playerId, const AwardPlayers& awards, const int32_t eleven[11]) {
    if (playerId <= 0) {
        return 14005;
    }
    if (playerId == awards.d) {
        return 14000;
    }
    if (playerId == awards.c) {
        return 14003;
    }
    if (playerId == awards.a) {
        return 14001;
    }
    if (playerId == awards.b) {
        return 14002;
    }
    for (int i = 0; i < 11; ++i) {
        if (eleven[i] == playerId) {
            return 14004;
        }
    }
    return 14005;
}

AwardPlayers SeasonAwardPlayers(const AwardRecord* record, int32_t kind, int32_t eleven[11]) {
    AwardPlayers out{0, 0, 0, 0};
    // Cleared before the null test, so the caller gets eleven zeros even without a record.
    for (int32_t i = 0; i < 11; ++i) {
        eleven[i] = 0;
    }
    if (record == nullptr) {
        return out;
    }
    const BestEleven* best = nullptr;
    if (kind == 1) {
        out.a = record->first.scorer.player;
        out.b = record->first.assists.player;
        out.c = record->first.young.player;
        best = &record->first.eleven;
    } else {
        // Kinds 7, 8 and 9 read regional blocks 0, 1 and 2, and every remaining kind reads the
        // second block. c stays 0 on this path.
        const AwardBlock& block = kind == 7   ? record->regional[0]
                                  : kind == 8 ? record->regional[1]
                                  : kind == 9 ? record->regional[2]
                                              : record->second;
        out.a = block.scorer.player;
        out.b = block.assists.player;
        best = &block.eleven;
    }
    for (int32_t i = 0; i < 11; ++i) {
        eleven[i] = best->entries[i].player;
    }
    if (best->most_valuable >= 0 && best->most_valuable < 11) {
        out.d = best->entries[best->most_valuable].player;
    }
    return out;
}

const AwardRecord* CurrentSeasonAwards() {
    MissionBase* current = gMissionManager != nullptr ? gMissionManager->GetCurrent() : nullptr;
    // A dynamic_cast of null gives null, so having no mission ends the same way as having one of
    // another type.
    if (auto* yearEnd = dynamic_cast<MissionYearEnd*>(current)) {
        // The caller gets a pointer to this single static copy. It stays valid after the mission
        // is gone, but the next successful call overwrites what earlier callers still point to.
        static AwardRecord copy;
        std::memcpy(&copy, yearEnd->awardRecord, sizeof copy);
        return &copy;
    }
    static bool logged = false;
    if (!logged) {
        std::fprintf(stderr, "growth lists: no season awards outside the year end; none shown\n");
        logged = true;
    }
    return nullptr;
}

int32_t CampComment(const CampMaster* camp) {
    if (camp == nullptr) {
        return kNone;
    }
    // The first grade outranks the fourth: 4 or more answers 11000 plus the text offset even when
    // grades[3] is low. With 3 in both, the answer is 11200.
    if (camp->grades[0] > 3) {  // byte 17
        return 11000 + camp->text_offset;
    }
    if (camp->grades[3] < 4) {  // byte 20
        return 11200;
    }
    return 11100;
}

}  // namespace growth_comment
