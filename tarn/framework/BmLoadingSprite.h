#pragma once
// The loading screen's sprite: sprite 0 of its MLX container as a sprite instance playing scene
// 0, motion 0, drawn on the current environment's screen at view depth -1 with the loading
// screen's opacity. Installing it hands the loading process the resource server's services.
#include <cstdint>

// BmLoadingUseResourceServer with the sprite half below.
void BmLoadingInstallSprite();

// The instance made from resource `id` (an MLX container holding a sprite), with its motion's
// start and end frames; null when the container holds no sprite.
void* BmLoadingCreateSprite(uint64_t id, float* startFrame, float* endFrame);
void BmLoadingDrawSprite(void* sprite, float opacity, float time);
void BmLoadingDestroySprite(void* sprite);
