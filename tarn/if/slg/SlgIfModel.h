#pragma once
// The battle sprite model of interface-server slot 48 ("if_mlx_slg.mlx"): its sprite i and
// the texture of sprite i (a texture object or surface, as the model holds it); null while the
// model is not loaded or holds no such sprite.
#include <cstdint>

class KdMlxResource;
class SvSprite;
class SvObject;

KdMlxResource* SlgIfBattleModel();
// The loaded model package of interface-server slot `slot`; null while it is not loaded.
KdMlxResource* SlgIfSlotModel(int32_t slot);
// A loaded resource object as a model package; null for none or another kind of object.
KdMlxResource* SlgIfResourceModel(void* resource);
SvSprite* SlgIfModelSprite(int32_t i);
// Sprite i of the model of slot `slot`.
SvSprite* SlgIfSlotSprite(int32_t slot, int32_t i);
SvObject* SlgIfModelSpriteTexture(int32_t i);
