#pragma once
// The month-end operation of the own squad (the monthly concerns review); the review is not
// built yet, so it changes nothing.
// Module of the season data; it uses the season state.

void sim_month_end_squad();
