#pragma once
// Schedule item conditions: which of the 65 items the promotion screens may offer (their
// availability bytes), and how well an item carried out comes off (level 1 normal, 2 great),
// counted in the year record unless only previewed.
// Module of the season simulation; it uses the works, the sponsors, the season records, the
// squad, the match day's figures and the schedule items' states.

// Every item's availability byte from its condition.
void sim_schedule_items_refresh();
// The level 1 or 2 of an item (1 for an item above 64); a non-preview judgement counts it.
int sim_schedule_item_condition(int item, int preview);
