#pragma once
// The entity and effect node library: its heap binding and hooks, native and resource data,
// the effect library object, the node class registry, the node base, and the running tree of
// effect instance, entities and elements. Module of tarn_psp; it may use tarn/yq, tarn/sv
// (with its object, texture, sprite and shadow layers) and platform/mem.
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/ferrolin/FrData.h"
#include "tarn/ferrolin/FrEffectInstance.h"
#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrLibrary.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/FrNode.h"
#include "tarn/ferrolin/FrNodeRegistry.h"
#include "tarn/ferrolin/FrParticleSystem.h"
