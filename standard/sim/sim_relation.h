#pragma once
// The own club's relations: a byte per club id and per country slot 0..14, which bookings,
// camps and the marked clubs read and change.
// Module of the season simulation; it uses the season data.

void sim_club_relation_add(int club_id, int amount);  // kept within 0..255
int sim_club_relation_state(int club_id);             // byte / 64: 0..3
// The country slot's byte / 64: 0..3. It is the region knowledge that
// sim_region_knowledge_add (sim_personnel_lists.h) raises.
int sim_country_relation_level(int slot);
