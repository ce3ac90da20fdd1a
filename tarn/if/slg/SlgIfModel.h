#pragma once
// The battle sprite model of interface-server slot 48 ("if_mlx_slg.mlx"): its sprite i and
// the texture of sprite i; null while the model is not loaded or holds no such sprite.
#include <cstdint>

class KdMlxResource;
class SvSprite;
class SvTextureSurface;

KdMlxResource* SlgIfBattleModel();
SvSprite* SlgIfModelSprite(int32_t i);
SvTextureSurface* SlgIfModelSpriteTexture(int32_t i);
