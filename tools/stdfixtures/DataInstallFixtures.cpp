/*
 * Pairs the confirmation pack, assembled from the shared yes/no layout and part items, with the
 * file id it is stored under.
 */
#include "tools/stdfixtures/DataInstallFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"

namespace stdfix {

Bytes dataInstallConfirmPack() {
    return namedLayoutPack({{"layout", yesNoLayoutItems("check_datainstall", {"L_move", "R_move"})},
                            {"parts", yesNoPartItems()}});
}

std::vector<std::pair<int32_t, Bytes>> dataInstallFiles() {
    return {{138, dataInstallConfirmPack()}};
}

}  // namespace stdfix
