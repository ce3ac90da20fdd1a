#pragma once
// An instance of sprite data ("HOB2", a graphics object the object manager numbers and deletes
// after its release): the scene, motion and frame it plays, its colour multipliers, the
// texture it draws with and its work of evaluated node values and states (full or lite form).
// Sprite data from a chunk draws each visible node's cell through a primitive batch (its
// motion's tracks evaluated at the frame); data built in code queues each sized node as a quad
// in the current draw environment, or adds it to the open primitive batch.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvSpriteNode.h"
#include "tarn/sv/object/SvObject.h"

class SvSprite;

struct SvBatchPacket;

class SvSpriteObject : public SvObject {
  public:
    static constexpr uint32_t kDirty = 0x1;
    static constexpr uint32_t kSpritePrimitives = 0x2;
    static constexpr uint32_t kFullStates = 0x4;

    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
    SvSprite* sprite = nullptr;
    SvObject* texture = nullptr;  // a texture surface or a texture object
    float frame = 0.0f;
    int32_t scene = 0;
    int32_t motion = 0;
    uint32_t spriteFlags = kDirty | kFullStates;  // the instance's own flags (kDirty, ...)
    int32_t changed = 0;                          // set by callers that changed the colour

    // Created with countdown 0 unless the base failed (no object manager); only a created
    // instance takes the sprite and texture. full: keep full node states (else lite ones).
    SvSpriteObject();
    SvSpriteObject(SvSprite* sprite, SvObject* texture);
    SvSpriteObject(SvSprite* sprite, SvObject* texture, int full);
    ~SvSpriteObject() override;
    SvSpriteObject(const SvSpriteObject&) = delete;
    SvSpriteObject& operator=(const SvSpriteObject&) = delete;

    // Scene 0, motion 0 from its start frame, both state buffers freed, dirty; SetSprite keeps
    // full states, SetSpriteWithMode lite ones unless full.
    void SetSprite(SvSprite* data);
    void SetSpriteWithMode(SvSprite* data, int full);
    void SetTexture(SvObject* object) { texture = object; }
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
    // without sprite data), 0 when not created or without an environment.
    int Draw(int layer);
    // Adds the sized nodes to the open primitive batch under `matrix`; 0 without a batch.
    int DrawImmediate(const SvMatrix* matrix);
    // Sprite data from a chunk: the nodes into `packet`, which must be the open batch's current
    // packet (the batch starts further packets as textures change). `option` is handed with
    // every node's primitive (the matrix it is transformed by; none: as evaluated) and every
    // vertex gets z = depth. Evaluated first when dirty; without a state buffer, into scratch
    // memory for this draw. 0 when not created, or the packet is not the open one.
    int AddToBatch(SvBatchPacket* packet, const SvMatrix* option, float depth);

  private:
    int nodeCount() const;
    int evaluate();
    void freeStates();
    int drawFile(int pass);
    int addNodes(const SvMatrix* option, float depth);

    SvSpriteNodeWork* work_ = nullptr;
    SvSpriteNodeState* full_ = nullptr;
    SvSpriteLiteNodeState* lite_ = nullptr;
    int32_t capacity_ = 0;
};

// Adds the instance to the open batch: a kind-3 packet is started when there is none, or the
// current one is of another kind or texture object; then the instance fills it with the option
// and depth (SvSpriteObject::AddToBatch). 0 without an open batch.
int SvPrimBatchAddSprite(SvSpriteObject* sprite, const SvMatrix* option, float depth);
