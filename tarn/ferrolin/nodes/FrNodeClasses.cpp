/*
 * Finds a node class by type number by asking each family function in turn and scanning its table;
 * the first match wins and an unknown number gives null.
 */
#include "tarn/ferrolin/nodes/FrNodes.h"

namespace {

FrNodeFamily (*const kFamilies[])() = {
    &FrRotationNodeClasses, &FrScaleNodeClasses,  &FrControllerNodeClasses, &FrPlacementNodeClasses,
    &FrMotionNodeClasses,   &FrCameraNodeClasses, &FrSurfaceNodeClasses,    &FrParticleNodeClasses,
    &FrGeometryNodeClasses, &FrModelNodeClasses,  &FrEventNodeClasses,      &FrSequenceNodeClasses,
};

}  // namespace

const FrNodeClassDesc* FrNodesFindClass(int32_t type) {
    for (auto family : kFamilies) {
        const FrNodeFamily f = family();
        // The result points into the family's table, not into the local f.
        for (int32_t i = 0; i < f.count; ++i)
            if (f.classes[i].typeFn() == type)
                return &f.classes[i];
    }
    return nullptr;
}
