/*
 * Pairs the trail, ribbon, screen quad and lens flare classes with their type numbers in a table
 * that is static because the returned family points to it after the function has ended.
 */
#include "tarn/ferrolin/nodes/FrLensFlareNode.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/FrRibbonNode.h"
#include "tarn/ferrolin/nodes/FrScreenQuadNode.h"
#include "tarn/ferrolin/nodes/FrTrailNodes.h"

FrNodeFamily FrGeometryNodeClasses() {
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrBladeTrailNode, 120>::desc(),  FrNodeClassOf<FrKeyRibbonNode, 121>::desc(),
        FrNodeClassOf<FrRibbonTrailNode, 122>::desc(), FrNodeClassOf<FrRibbonNode, 600>::desc(),
        FrNodeClassOf<FrScreenQuadNode, 611>::desc(),  FrNodeClassOf<FrLensFlareNode, 613>::desc(),
    };
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
