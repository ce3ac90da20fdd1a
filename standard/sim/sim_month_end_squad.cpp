#include "standard/sim/sim_month_end_squad.h"

void sim_month_end_squad() {}
