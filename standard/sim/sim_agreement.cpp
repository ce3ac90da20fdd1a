/*
 * Keeps the own club's pending signings in a fixed list where a valid player id marks a filled
 * slot. Adding an entry also marks the player in the place he comes from, and cancelling works
 * from the stored entry to take such marks back. The room test weighs one player against the empty
 * slots and the foreign quota, and the fit test runs the whole list through it with running counts
 * of those already placed. The hand-over moves exchange members out to AI clubs and then clears
 * them from their entries, so a repeated run passes them by.
 */
#include "standard/sim/sim_agreement.h"

#include <cstring>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr uint32_t kExchangeMember = 0x2000u;

// Domestic is judged from the own club's side, whatever club the player comes from.
bool domestic(const PlayerMaster* p) {
    return sim_player_is_domestic(p->player_id, sim_state().own.squad.club_id);
}

int quota() {
    return sim_game_flag_test(4) ? 8 : 4;
}

// Gives null when the player is not in the pool, so callers test the pointer before marking.
FreeAgentEntry* poolEntry(int player_id) {
    for (FreeAgentEntry& e : sim_state().free_agents) {
        if (e.player_id == player_id) {
            return &e;
        }
    }
    return nullptr;
}

RosterEntry* rosterEntry(int club, int player_id) {
    // The club number indexes the rosters, so anything but an AI club is turned away first.
    if (!sim_is_ai_club(club)) {
        return nullptr;
    }
    for (RosterEntry& e : sim_state().rosters[club].entries) {
        if (e.player_id == player_id) {
            return &e;
        }
    }
    return nullptr;
}

// Agreeing takes the request mark over; undoing the agreement clears both negotiation marks.
void markAgreed(uint32_t& flags, bool agreed) {
    flags = agreed ? (flags & ~kRosterRequested) | kRosterAgreed
                   : flags & ~(kRosterAgreed | kRosterRequested);
}

// Applies (sign 1) or undoes (sign -1) the marks of an agreement.
void applyMarks(const AgreementEntry& g, int sign) {
    const bool add = sign > 0;
    if (g.source == kSourcePool) {
        if (FreeAgentEntry* e = poolEntry(g.player_id)) {
            markAgreed(e->flags, add);
        }
    } else if (g.source == kSourceRoster) {
        if (RosterEntry* e = rosterEntry(g.source_club, g.player_id)) {
            markAgreed(e->flags, add);
        }
        // Relation and region knowledge move by 10 and 4, up on agreeing and down on cancelling,
        // whether or not the roster entry was found.
        sim_club_relation_add(g.source_club, 10 * sign);
        if (g.region_knowledge != 0) {
            sim_region_knowledge_add(sim_country_region(sim_club_record(g.source_club)->country_id),
                                     4 * sign);
        }
    } else if (g.source == kSourceEdit) {
        SquadMember* image = sim_edit_member_image(g.player_id);
        // The id is compared because the image handed back may belong to another player.
        if (image != nullptr && image->player_id == g.player_id) {
            markAgreed(image->flags, add);
        }
    } else if (g.source == kSourceTrial && add) {
        if (TrialEntry* t = sim_trial_find(g.player_id)) {
            t->winner = sim_state().own.squad.club_id;
            // The count stored in the entry is capped at six, and only AI clubs are touched since
            // only they are looked up in the rosters.
            for (int c = 0; c < t->club_count && c < 6; ++c) {
                if (sim_is_ai_club(t->clubs[c])) {
                    sim_state().rosters[t->clubs[c]].roster_flags &= ~1u;
                }
            }
        }
    }
    // The exchange member is one of the own squad, so his mark is handled apart from the source of
    // the incoming player.
    if (SquadMember* m = sim_own_member_ptr(g.exchange_player)) {
        m->flags = add ? m->flags | kExchangeMember : m->flags & ~kExchangeMember;
    }
}

}  // namespace

int sim_squad_free_slots() {
    int n = 0;
    for (const SquadMember& m : sim_state().own.squad.members) {
        n += sim_is_valid_player_id(m.player_id) ? 0 : 1;
    }
    return n;
}

bool sim_squad_has_room(int32_t* out2, const PlayerMaster* player, int foreigners, int specials) {
    if (out2 != nullptr) {
        out2[0] = out2[1] = 0;
    }
    // A full squad returns with both reasons still zero, which sets it apart from a block by
    // quota.
    if (sim_squad_free_slots() == 0) {
        return false;
    }
    if (domestic(player)) {
        return true;
    }
    int special = 0;
    const int foreign = sim_squad_foreign_count(&special, sim_state().own.squad);
    // With a quota of 4, two foreigners in the squad and one pending leave 4 - 2 - 1 = 1, so the
    // player fits; a second pending one brings it to 0.
    if (quota() - foreign - foreigners > 0) {
        return true;
    }
    if (sim_master_is_regional(player)) {
        // Beyond a full quota one regional player is still let in, provided that none is counted
        // in the squad or pending.
        if (special + specials == 0) {
            return true;
        }
        if (out2 != nullptr) {
            out2[1] = 1;
        }
        return false;
    }
    if (out2 != nullptr) {
        out2[0] = 1;
    }
    return false;
}

// The room test only asks for one empty slot, so the number of agreements is held against the free
// slots separately at the end.
bool sim_agreements_fit(int32_t* out2, const PlayerMaster* extra) {
    if (out2 != nullptr) {
        out2[0] = out2[1] = 0;
    }
    const AgreementEntry* list = sim_agreement_list();
    int count = 0;
    int foreigners = 0;
    int specials = 0;
    bool lacking = false;
    // Foreigners of other countries first, then those of special countries, then domestics.
    for (int pass = 0; pass < 3; ++pass) {
        for (int a = 0; a < kSimAgreementSlots; ++a) {
            if (!sim_is_valid_player_id(list[a].player_id)) {
                continue;
            }
            const PlayerMaster* p = sim_player_master(list[a].player_id);
            const int group = domestic(p) ? 2 : sim_master_is_regional(p) ? 1 : 0;
            if (group != pass) {
                continue;
            }
            ++count;
            int32_t flags[2] = {0, 0};
            int special = 0;
            // Worked out before the counters move, as it decides whether this player uses up a
            // quota place or the special slot.
            const bool quotaOpen =
                quota() - sim_squad_foreign_count(&special, sim_state().own.squad) - foreigners > 0;
            if (!sim_squad_has_room(flags, p, foreigners, specials)) {
                lacking = true;
                if (out2 != nullptr) {
                    out2[0] |= flags[0];
                    out2[1] |= flags[1];
                }
            }
            // Domestic players use up neither. A regional player who finds the quota full is
            // counted as special even if he was refused, so the next one is measured with him
            // included.
            if (group != 2) {
                if (quotaOpen) {
                    ++foreigners;
                } else if (group == 1) {
                    ++specials;
                }
            }
        }
    }
    const int free = sim_squad_free_slots();
    bool misfit = lacking || free < count;
    if (extra != nullptr) {
        int32_t flags[2] = {0, 0};
        // The extra player needs a slot beyond those of the agreements: two free slots and two
        // agreements leave him none. In that case the room test is skipped and no quota reason is
        // reported.
        if (free <= count || !sim_squad_has_room(flags, extra, foreigners, specials)) {
            misfit = true;
            if (out2 != nullptr) {
                out2[0] |= flags[0];
                out2[1] |= flags[1];
            }
        }
    }
    return misfit;
}

int sim_agreement_add(const AgreementEntry& agreement) {
    if (!sim_is_valid_player_id(agreement.player_id)) {
        return -1;
    }
    AgreementEntry* list = sim_agreement_list();
    for (int a = 0; a < kSimAgreementSlots; ++a) {
        if (!sim_is_valid_player_id(list[a].player_id)) {
            list[a] = agreement;
            applyMarks(agreement, 1);
            return a;
        }
    }
    return -1;
}

void sim_agreement_cancel(const AgreementEntry& agreement) {
    AgreementEntry* list = sim_agreement_list();
    for (int a = 0; a < kSimAgreementSlots; ++a) {
        // The validity test keeps an empty id from matching an empty slot.
        if (sim_is_valid_player_id(agreement.player_id) &&
            list[a].player_id == agreement.player_id) {
            // Undone from the stored entry, not from the argument, and before the slot is wiped,
            // since the entry names the source and the exchange member.
            applyMarks(list[a], -1);
            std::memset(&list[a], 0, sizeof list[a]);
            return;
        }
    }
}

int sim_agreements_copy(AgreementEntry* out8) {
    const AgreementEntry* list = sim_agreement_list();
    int n = 0;
    for (int a = 0; a < kSimAgreementSlots; ++a) {
        if (sim_is_valid_player_id(list[a].player_id)) {
            // Filled entries are packed to the front in list order, so a position in the copy is
            // not a slot number.
            out8[n++] = list[a];
        }
    }
    return n;
}

void sim_agreements_hand_over() {
    AgreementEntry* list = sim_agreement_list();
    for (int a = 0; a < kSimAgreementSlots; ++a) {
        const AgreementEntry& g = list[a];
        // Room is tested while the exchange member is still in the squad, so the place he leaves
        // does not count for his own agreement.
        if (!sim_is_valid_player_id(g.player_id) || !sim_is_valid_player_id(g.exchange_player) ||
            !sim_is_ai_club(g.source_club) ||
            !sim_squad_has_room(nullptr, sim_player_master(g.player_id), 0, 0)) {
            continue;
        }
        const SquadMember* m = sim_own_member_ptr(g.exchange_player);
        if (m == nullptr) {
            continue;
        }
        // Age and id are copied out first, because m points into the squad that the departure
        // changes.
        const int age = m->age;
        const int player = g.exchange_player;
        sim_member_depart(player, 1, 0);
        sim_roster_sign(sim_state().rosters[g.source_club], player, kSourceOwnSquad, age, 0);
        sim_roster_reorder(g.source_club);
        list[a].exchange_player = 0;
    }
}
