#pragma once
// The twelve member-bonus conditions of the club's recent history that hold back the yearly
// member gain: a poor run, relegation trouble, a falling level, stars who left, an unchanged
// stadium and the like.
// Module of the season simulation; it uses the history ring, the year record and the works.

// Grade 0..4 of condition i (0..11); 0 for any other i.
int sim_member_bonus_condition(int i);
