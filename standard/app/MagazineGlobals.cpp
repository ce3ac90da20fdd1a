/*
 * Holds the magazine's shared words and reduces the season's magazine word to 0 or 1.
 */
#include "standard/app/MagazineGlobals.h"

#include "standard/sim/sim_state.h"

const MagazineArticle* gMagazineCurrentArticle = nullptr;
int32_t gMagazineEdition = 0;
int32_t gMagazineOpen = 0;

int32_t MagazineVariantFlag() {
    return sim_state().magazine_word == 1 ? 1 : 0;
}
