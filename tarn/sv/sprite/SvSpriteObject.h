#pragma once
// An instance of sprite data: the scene, motion and frame it plays, its colour multipliers, the
// texture it draws with and its work of evaluated node values and states (full or lite form).
// Sprite data from a chunk draws each visible node's cell through a primitive batch (its
// motion's tracks evaluated at the frame); data built in code queues each sized node as a quad
// in the current draw environment, or adds it to the open primitive batch.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvSpriteNode.h"

class SvSprite;
class SvTextureSurface;

class SvSpriteObject {
  public:
    static constexpr uint32_t kDirty = 0x1;
    static constexpr uint32_t kSpritePrimitives = 0x2;
    static constexpr uint32_t kFullStates = 0x4;

    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
    SvSprite* sprite = nullptr;
    SvTextureSurface* texture = nullptr;
    float frame = 0.0f;
    int32_t scene = 0;
    int32_t motion = 0;
    uint32_t flags = kDirty | kFullStates;
    int32_t changed = 0;  // set by callers that changed the colour

    // full: keep full node states (else lite ones).
    SvSpriteObject(SvSprite* sprite, SvTextureSurface* texture, int full = 1);
    ~SvSpriteObject();
    SvSpriteObject(const SvSpriteObject&) = delete;
    SvSpriteObject& operator=(const SvSpriteObject&) = delete;
    void Release() { delete this; }

    void SetSprite(SvSprite* data, int full);
    void SetTexture(SvTextureSurface* surface) { texture = surface; }
    void SetScene(int scene);
    void SetSceneMotion(int scene, int motion);
    void SetFrame(float frame);
    // Evaluates the node states when dirty (or when the colour changed); 1 when it did.
    int Update();
    // Node i's state in the instance's form; null in the other form, out of range, or without
    // a state buffer.
    const SvSpriteNodeState* GetNodeState(int i);
    const SvSpriteLiteNodeState* GetLiteNodeState(int i);
    // The translation and colour of node i, whichever form the instance keeps; 0 when none.
    int GetNodeTranslation(int i, SvVector* out);
    int GetNodeColour(int i, uint32_t* out);

    // Queues the sized nodes in the current environment on `layer`; 1 when queued (also
    // without sprite data), 0 without an environment.
    int Draw(int layer);
    // Adds the sized nodes to the open primitive batch under `matrix`; 0 without a batch.
    int DrawImmediate(const SvMatrix* matrix);
    // Sprite data from a chunk: the nodes into the open batch under `matrix` at z = depth
    // (evaluated first when dirty; without a state buffer, evaluated into scratch memory for
    // this draw); 0 without a batch.
    int AddToBatch(const SvMatrix* matrix, float depth);

  private:
    int nodeCount() const;
    int evaluate();
    void evalInto(void* states, SvSpriteAnim* values, uint32_t* flags);
    void freeStates();
    int drawFile(int pass);
    int drawStates(void* states, const uint32_t* flags, const SvMatrix* matrix, float depth);

    SvSpriteNodeWork* work_ = nullptr;
    SvSpriteNodeState* full_ = nullptr;
    SvSpriteLiteNodeState* lite_ = nullptr;
    int32_t capacity_ = 0;
};
