#include "standard/sim/sim_tactics_views.h"

#include "standard/sim/sim_types.h"

bool sim_manager_masters_system(const ManagerMaster* manager, int system) {
    return manager != nullptr && system >= 0 && system < 8 && manager->systems[system] != 0;
}
