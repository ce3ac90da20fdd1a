#pragma once
// Sprite drawing from file data: every visible node of a scene, in the scene's draw order, as
// one textured quad (four vertices) or one sprite primitive (two vertices) from its current
// cell, through the open primitive batch, with the sprite's draw settings and each node's
// blend, filter, wrap and dither unless the settings fix them.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvSpriteNode.h"

class SvObject;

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
