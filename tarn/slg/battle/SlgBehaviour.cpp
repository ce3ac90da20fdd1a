/*
 * Holds one requested motion at a time; a status query for another id answers 0.
 */
#include "tarn/slg/battle/SlgBehaviour.h"

int32_t SlgBehaviour::RequestMotion(int32_t motionId) {
    if (motionId < 0)
        return 2;
    motion_ = motionId;
    status_ = 1;
    return 1;
}

int32_t SlgBehaviour::GetRequestStatus(int32_t motionId) const {
    return motionId == motion_ ? status_ : 0;
}
