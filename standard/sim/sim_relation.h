#pragma once
// The own club's relations: a byte per club id and per country slot 0..14, which bookings,
// camps and the marked clubs read and change.
// Module of the season simulation; it uses the season data.

void sim_club_relation_add(int club_id, int amount);  // kept within 0..255
int sim_club_relation_state(int club_id);             // byte / 64: 0..3
// At most 255; a country of class 0 that stays below 64 comes up to 64.
void sim_country_relation_add(int slot, int amount);
int sim_country_relation_level(int slot);  // byte / 64: 0..3
