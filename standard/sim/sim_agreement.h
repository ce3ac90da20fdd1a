#pragma once
// The own club's agreed signings before they arrive: registering and cancelling an agreement,
// the squad room and the foreign quotas a signing needs, and the hand-over of the exchange
// members at the month start.
// Module of the season simulation; it uses the season data, the rosters and the personnel lists.
#include <cstdint>

#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_types.h"

// Empty member slots of the own squad.
int sim_squad_free_slots();
// Whether the player fits into the own squad with `foreigners` and `specials` more already
// pending. With a full quota, `out2` (when given) tells which blocks: [0] the foreign quota,
// [1] the special slot.
bool sim_squad_has_room(int32_t* out2, const PlayerMaster* player, int foreigners, int specials);
// True when the agreements (and the extra player, when given) do not all fit.
bool sim_agreements_fit(int32_t* out2, const PlayerMaster* extra);
// Registers an agreement in the first free slot and marks the player agreed; the slot, or -1
// when the list is full or the player is not valid.
int sim_agreement_add(const AgreementEntry& agreement);
// Undoes what the add did and frees the agreement's slot.
void sim_agreement_cancel(const AgreementEntry& agreement);
// Copies the filled agreements into out (8); their count.
int sim_agreements_copy(AgreementEntry* out8);
// Month start: the exchange members of agreements that fit join their new clubs.
void sim_agreements_hand_over();
