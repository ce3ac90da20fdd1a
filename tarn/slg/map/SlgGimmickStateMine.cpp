#include "tarn/slg/map/SlgGimmickStateMine.h"

#include "tarn/yq/YqTag.h"

SlgGimmickStateMine::SlgGimmickStateMine(int32_t instanceId) : SlgGimmickState(instanceId) {
    SetTag(YqMakeTag("GMIG"));
}
