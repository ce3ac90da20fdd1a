/*
 * Lists the particle, colour and texture animation classes with their type numbers and hands the
 * list out as one family for the node lookup.
 */
#include "tarn/ferrolin/nodes/FrColorNodes.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/FrParticleEmitterNode.h"
#include "tarn/ferrolin/nodes/FrPooledParticleNodes.h"
#include "tarn/ferrolin/nodes/FrSpriteParticleNode.h"
#include "tarn/ferrolin/nodes/FrStreakEmitterNode.h"
#include "tarn/ferrolin/nodes/FrTextureAnimNodes.h"

// Each entry carries the create and destroy functions, the type number and the object size of one
// class. The number here must match the type used in node definitions, or the lookup finds another
// class or none.
FrNodeFamily FrParticleNodeClasses() {
    // Static, because the returned family only points at this array.
    static const FrNodeClassDesc classes[] = {
        FrNodeClassOf<FrParticleEmitterNode, 100>::desc(),
        FrNodeClassOf<FrQuadParticleNode, 101>::desc(),
        FrNodeClassOf<FrStreakEmitterNode, 102>::desc(),
        FrNodeClassOf<FrBillboardParticleNode, 103>::desc(),
        FrNodeClassOf<FrModelParticleNode, 104>::desc(),
        FrNodeClassOf<FrSpriteParticleNode, 105>::desc(),
        FrNodeClassOf<FrColorConstNode, 200>::desc(),
        FrNodeClassOf<FrColorPulseNode, 201>::desc(),
        FrNodeClassOf<FrColorRandomNode, 202>::desc(),
        FrNodeClassOf<FrColorWaveNode, 203>::desc(),
        FrNodeClassOf<FrColorKeyNode, 204>::desc(),
        FrNodeClassOf<FrColorRandomKeyNode, 205>::desc(),
        FrNodeClassOf<FrColorDistanceNode, 206>::desc(),
        FrNodeClassOf<FrColorAngleNode, 207>::desc(),
        FrNodeClassOf<FrClearColorNode, 607>::desc(),
        FrNodeClassOf<FrTextureEntryKeyNode, 250>::desc(),
        FrNodeClassOf<FrTextureCellKeyNode, 251>::desc(),
        FrNodeClassOf<FrTextureEntryAnimNode, 253>::desc(),
        FrNodeClassOf<FrTextureCellAnimNode, 254>::desc(),
        FrNodeClassOf<FrTextureKeyNode, 255>::desc(),
        FrNodeClassOf<FrTextureSelectNode, 256>::desc(),
    };
    // The count is taken from the array, currently 21, so a new entry needs no other change here.
    return {classes, int32_t(sizeof classes / sizeof classes[0])};
}
