#pragma once
// Sprite motion tracks: the key search and the four key forms (float, integer, colour, cell),
// and the evaluation of one motion at a time into the per-node values and draw flags that the
// node states are built from.
#include <cstdint>

#include "tarn/sv/SvSpriteNode.h"

// The first key whose end frame is greater than the frame, or the key count.
int SvSpriteFindKey(const uint16_t* ends, int lo, int hi, int frame);
float SvSpriteEvalFloat(const SvSpriteTrack* track, int frame, float t);
int32_t SvSpriteEvalInt(const SvSpriteTrack* track, int frame, float t);
uint32_t SvSpriteEvalColor(const SvSpriteTrack* track, int frame, float t);
// Writes cell and next cell (and the blend factor); 1 when the two cells blend.
int SvSpriteEvalCell(int16_t* cell, int16_t* next, float* blend, const SvSpriteTrack* track,
                     int frame, float t);

// Every node of the scene: its default values and flags, then the motion's tracks at t (nodes
// past the motion's node count keep their defaults). Flat: rotation stays 0.
void SvSpriteEvalNodes(SvSpriteAnim* values, uint32_t* flags, const SvSpriteScene* scene,
                       const SvSpriteMotion* motion, float t);
void SvSpriteEvalNodesFlat(SvSpriteAnim* values, uint32_t* flags, const SvSpriteScene* scene,
                           const SvSpriteMotion* motion, float t);
