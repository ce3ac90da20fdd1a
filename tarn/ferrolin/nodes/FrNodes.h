#pragma once
// The node classes of the effect node library, each registered under its type number: motion
// (offsets, key sequences, placement, spin), rotation and scale channels, parameter controllers
// and field of view, camera and facing, billboard, texture offset and element speed, particle
// classes. Module of tarn_psp; it may use tarn/ferrolin, tarn/sv (with its object layer),
// tarn/yq and platform/mem.
#include <cstdint>

#include "tarn/ferrolin/FrNodeRegistry.h"

// The factory of the class registered under `type`, or null when none is built here.
const FrNodeClassDesc* FrNodesFindClass(int32_t type);

// The factories of one class: T built from the four node arguments, named by `Type`.
template <class T, int32_t Type>
struct FrNodeClassOf {
    static int32_t type() { return Type; }
    static FrNodeClassDesc desc() {
        return {&FrNodeCreate<T>, &FrNodeDestroy<T>, &FrNodeClassOf::type, uint32_t(sizeof(T))};
    }
};

// A family's classes, for the lookup table.
struct FrNodeFamily {
    const FrNodeClassDesc* classes;
    int32_t count;
};
FrNodeFamily FrRotationNodeClasses();
FrNodeFamily FrScaleNodeClasses();
FrNodeFamily FrControllerNodeClasses();
FrNodeFamily FrPlacementNodeClasses();
FrNodeFamily FrMotionNodeClasses();
FrNodeFamily FrCameraNodeClasses();
FrNodeFamily FrSurfaceNodeClasses();
// Particles, colour modulation and texture animation.
FrNodeFamily FrParticleNodeClasses();
// Screen quads, trails, key ribbons, ribbons and lens flares.
FrNodeFamily FrGeometryNodeClasses();
// Model parts and copies, bone attachment, distance switch, end trigger, model links and the
// shadow pass.
FrNodeFamily FrModelNodeClasses();
// Motion blends, timed and frame events.
FrNodeFamily FrEventNodeClasses();
// Motion sequences.
FrNodeFamily FrSequenceNodeClasses();
