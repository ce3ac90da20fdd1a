#pragma once
// Sprite drawing from file data: every visible node of a scene, in the scene's draw order, as
// one textured quad (four vertices) or one sprite primitive (two vertices) from its current
// cell, through the open primitive batch, with the sprite's draw settings and each node's
// blend, filter, wrap and dither unless the settings fix them.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvSpriteNode.h"

class SvObject;
class SvSprite;

// Batch blend mode of a node's blend code (flags bits 16-18).
int SvSpriteBlendMode(uint32_t flags);
// Per-byte (x * y + 255) >> 8.
uint32_t SvSpriteModulate(uint32_t a, uint32_t b);

// Adds the nodes to the open batch (screen-space kinds; untextured without a texture object or
// when the cell's entry has no image). A cell index outside the node's cells draws nothing; a
// next cell outside them blends nothing. 1, or 0 without an open batch.
int SvSpriteDrawQuads(const SvSpriteData* sprite, const SvObject* texture,
                      const SvSpriteScene* scene, const SvSpriteNodeState* states,
                      const uint32_t* flags, int count, const SvMatrix* matrix, float depth);
int SvSpriteDrawFlat(const SvSpriteData* sprite, const SvObject* texture,
                     const SvSpriteScene* scene, const SvSpriteNodeState* states,
                     const uint32_t* flags, int count, const SvMatrix* matrix, float depth);
int SvSpriteDrawQuadsLite(const SvSpriteData* sprite, const SvObject* texture,
                          const SvSpriteScene* scene, const SvSpriteLiteNodeState* states,
                          const uint32_t* flags, int count, const SvMatrix* matrix, float depth);
int SvSpriteDrawFlatLite(const SvSpriteData* sprite, const SvObject* texture,
                         const SvSpriteScene* scene, const SvSpriteLiteNodeState* states,
                         const uint32_t* flags, int count, const SvMatrix* matrix, float depth);

// Evaluate and draw at once: the scene's motion at t (the flat evaluation when flat) into node
// values, flags and states in scratch memory, drawn as quads (flat: sprite primitives) in the
// scene's draw order and freed. colour: the instance's four multipliers (null: white). 1 when
// drawn or nothing to draw (no sprite, unknown scene, no nodes); 0 without an open batch or
// when the scratch stack is out of space.
int SvSpriteDraw(const SvSprite* sprite, const SvObject* texture, int scene, int motion,
                 const float* colour, int flat, const SvMatrix* matrix, float t, float depth);
int SvSpriteDrawLite(const SvSprite* sprite, const SvObject* texture, int scene, int motion,
                     const float* colour, int flat, const SvMatrix* matrix, float t, float depth);
// Evaluates into the cache (its states in the full or lite form it was laid out for) and
// records scene, motion, time and node count; 0 (cache left as it was) without a cache or
// sprite, for an unknown scene, or when the scene has more nodes than the cache holds.
int SvSpriteCacheEval(SvSpriteNodeWork* cache, const SvSprite* sprite, int scene, int motion,
                      const float* colour, int flat, float t);
int SvSpriteCacheEvalLite(SvSpriteNodeWork* cache, const SvSprite* sprite, int scene, int motion,
                          const float* colour, int flat, float t);
// Draws what the cache last recorded (nothing, returning 1, when it holds no evaluation or its
// scene is not one of the sprite's); 0 without an open batch or cache.
int SvSpriteDrawCached(const SvSprite* sprite, const SvObject* texture,
                       const SvSpriteNodeWork* cache, int flat, const SvMatrix* matrix,
                       float depth);
int SvSpriteDrawCachedLite(const SvSprite* sprite, const SvObject* texture,
                           const SvSpriteNodeWork* cache, int flat, const SvMatrix* matrix,
                           float depth);
