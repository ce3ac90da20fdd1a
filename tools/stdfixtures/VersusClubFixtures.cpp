#include "tools/stdfixtures/VersusClubFixtures.h"

#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

Bytes vsclubMessageFile() {
    return labelMessageTable(kVsclubMessageFile, 0,
                             {100, 110, 201, 4010, 4011, 4012, 5010, 7010, 7011, 7012, 7013});
}

std::vector<std::pair<int32_t, Bytes>> vsclubMenuFiles() {
    return {{kVsclubMessageFile, vsclubMessageFile()}};
}

}  // namespace stdfix
