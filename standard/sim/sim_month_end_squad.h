#pragma once
// The own squad's month end: the monthly concerns review (player, manager, pay, playing time
// and facility concerns, with the group links' months), the staff candidates of the season's
// first month, the scout event word, the members' best parameter values and the month count.
// Module of the season data; it uses the own squad, the personal and season records, the
// personnel share's wishes and the master tables.

void sim_month_end_squad();
// The review; returns what the dispatcher returns.
int sim_monthly_concerns_review();
