#pragma once
// The soft battle effects' file "soft_effect.mlx": eight textured squares and one texture set of 20
// entries of our own drawing (flashes, smoke, sparks, a trail band), as the battle's soft
// effects select them by number. Tool module; it may use tools/tarnfixtures.
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

Bytes softEffectPackage();

}  // namespace tarnfix
