#pragma once
// The sample disc's common interface model ("data/resource/if/mlx/if_mlx_common.mlx"), loaded
// from boot: the menus' and the battle screens' shared sprite sets and number textures.
// Module of the tools; it may use tools/kitbuilders and tools/tarnfixtures.
#include "tools/kitbuilders/KitBuilders.h"

// Sprite sets 0-10 (0 the icons; 1 over the 8 x 12 digits of the result sheet; 2 the unit
// detail's header plates; 3-10 its pages, anchors only) and the embedded files: texture 0 the
// 7 x 10 digits of the mission map's count, texture 1 the 8 x 12 digits of the mission
// confirmation card, and a palette chunk, so the model keeps its chunk objects by index (a file
// of textures alone hands out none).
kitbuild::Bytes commonModelMlx();
