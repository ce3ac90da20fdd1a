#include "standard/menu/player/GrowthComments.h"

namespace growth_comment {

int32_t CompetitionComment(const PlayerCompetitionRecord& record, int32_t matches, int32_t playerId,
                           const AwardPlayers* awards, int32_t threshold) {
    if (awards != nullptr && playerId > 0) {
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
        const int32_t s = record.matches * 10 / matches;
        const int32_t g = record.goals * 10 / matches;
        const int32_t a = record.assists * 10 / matches;
        if (s < threshold) {
            return 13004;
        }
        if (g > 6) {
            return 13001;
        }
        if (a > 5) {
            return 13002;
        }
    }
    return record.rating < 55 ? 13000 : 13003;
}

int32_t CompetitionMatches(int32_t id) {
    if (id <= 0) {
        return 0;
    }
    switch (sim_competition_format(id)) {
        case 2:
            if (const LeagueBlock* b = sim_league_block(id)) {
                return b->match_days;
            }
            break;
        case 3:
            if (const CupGroupBlock* b = sim_cup_group_block(id)) {
                return b->match_days;
            }
            break;
        case 4:
            if (const KnockoutBlock* b = sim_knockout_block(id)) {
                return b->round;
            }
            break;
        default:
            break;
    }
    return 0;
}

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

int32_t CampComment(const CampMaster* camp) {
    if (camp == nullptr) {
        return kNone;
    }
    if (camp->grades[0] > 3) {  // byte 17
        return 11000 + camp->text_offset;
    }
    if (camp->grades[3] < 4) {  // byte 20
        return 11200;
    }
    return 11100;
}

}  // namespace growth_comment
