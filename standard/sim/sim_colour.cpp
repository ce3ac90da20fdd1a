/*
 * Groups colours by sevens up to 76, then by bands.
 */
#include "standard/sim/sim_colour.h"

int sim_colour_family(int colour) {
    if (colour <= 76) {
        return colour / 7;
    }
    if (colour <= 78) {
        return 11;
    }
    return colour <= 81 ? 12 : 13;
}
