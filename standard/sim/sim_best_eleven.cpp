/*
 * Has the league statistics choose the eleven, then copies formation, slots and best-rated index
 * into the fixed layout that callers read.
 */
#include "standard/sim/sim_best_eleven.h"

#include "standard/sim/sim_year_awards.h"

void sim_build_best_eleven(BestElevenBlock* block, int league_kind, int age_limit) {
    BestEleven e{};
    sim_league_best_eleven(&e, league_kind, age_limit);
    block->formation = e.template_id;
    for (int i = 0; i < 11; ++i) {
        block->slots[i] = {e.entries[i].club, e.entries[i].player, e.entries[i].slot,
                           e.entries[i].rating};
    }
    block->mvp = e.most_valuable;
}
