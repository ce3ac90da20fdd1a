/*
 * Turns the season's award record into one league's block and fills the message placeholders for
 * its winners. YearEndAwards yields the record, and ReadAwardLeague accepts it even when null; a
 * winner's player and club ids then serve as input for the member, comment and placeholder
 * functions. Nothing is kept here between calls.
 */
#include "standard/menu/event/YearEndAwardLeague.h"

#include <cstring>

#include "standard/menu/player/GrowthComments.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"

namespace {

void CopyEleven(BestElevenBlock* out, const BestEleven& in) {
    out->formation = in.template_id;
    for (int32_t i = 0; i < 11; ++i) {
        const BestElevenEntry& e = in.entries[i];
        out->slots[i] = BestElevenSlot{e.club, e.player, e.slot, e.rating};
    }
    out->mvp = in.most_valuable;
}

}  // namespace

AwardLeague ReadAwardLeague(const AwardRecord* record, int32_t kind) {
    AwardLeague out;
    out.kind = kind;
    if (record == nullptr) {
        // Only the kind and the winner count are set; the winners and the eleven keep their zero
        // initialisers.
        out.winners = kind == 1 ? 3 : 2;
        return out;
    }
    if (kind == 2 || (kind >= 7 && kind <= 9)) {
        // Kinds 7, 8 and 9 read regional[0], [1] and [2]. These blocks supply two awards, so
        // winner[2] stays zero.
        const AwardBlock& b = kind == 2 ? record->second : record->regional[kind - 7];
        out.winners = 2;
        out.winner[0] = b.scorer;
        out.winner[1] = b.assists;
        CopyEleven(&out.eleven, b.eleven);
        return out;
    }
    out.winners = 3;
    out.winner[0] = record->first.scorer;
    out.winner[1] = record->first.assists;
    out.winner[2] = record->first.young;
    CopyEleven(&out.eleven, record->first.eleven);
    return out;
}

const AwardRecord* YearEndAwards() {
    return growth_comment::CurrentSeasonAwards();
}

void AwardMember(SquadMember* out, int32_t club, int32_t player) {
    // Because of this clearing, a player without a roster entry has 0 in every field but his id.
    // SetAwardPlayerArgs then shows the line of position 0 for him.
    std::memset(out, 0, sizeof *out);
    if (sim_is_own_club(club)) {
        *out = *sim_own_member_by_player(player);
    } else if (const RosterEntry* r = sim_club_roster_entry(club, player)) {
        sim_build_member_from_roster(*out, club, *r);
    } else {
        out->player_id = player;
    }
}

int32_t AwardCommentVariant(int32_t player) {
    const PlayerExtension* e = sim_player_extension(sim_player_master(player));
    // The zero row is recognised by its address, not its contents, and counts as no extension.
    if (e == nullptr || reinterpret_cast<const uint8_t*>(e) == sim_zero_row()) {
        return -1;
    }
    return e->player_kind;
}

void SetAwardLeagueArg(int32_t kind) {
    MessageArgL(SysMsgTable12Text(kind), 0);
}

void SetAwardWinnerArgs(int32_t slot, int32_t player, int32_t club) {
    MessageArgB(PersonName(player), slot);
    MessageArgC(ClubNameTable2(club), slot);
}

void SetAwardPlayerArgs(int32_t slot, int32_t player, int32_t club) {
    SetAwardWinnerArgs(slot, player, club);
    SquadMember m;
    AwardMember(&m, club, player);
    MessageArgN(SysMsgTable19Text(sim_position_line(m.position)), slot);
}
