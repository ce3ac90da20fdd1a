#pragma once
// One spawned piece of an effect: a world matrix, a clock, a lifetime, colours, an optional
// kind object and the node list of one layer of its definition, built through the registry.
// Its entity keeps it in a tree and drives it through advance, update and draw each frame.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"

class FrModelHolder;
class SvSpriteObject;

// A kind-4 element's sprite: an instance of the sprite resource playing one motion of scene 0.
// It shows min(end, start + current); nodes move `current`.
struct FrSpritePlayer {
    SvSpriteObject* instance;
    float start;
    float end;
    float length;
    float current;
    int32_t loop;
    float colour[4];
};

struct FrSpawnInfo {
    uint16_t count;
    uint16_t number;
    int32_t definitionIndex;
    uint8_t modelByte;
    uint8_t textureByte;
    void* object;  // given kind object (not owned), or null
};

class FrElement : public FrAllocator {
  public:
    // passFlags.
    static constexpr uint32_t kViewCulled = 0x1;
    static constexpr uint32_t kDistanceCulled = 0x2;
    static constexpr uint32_t kFirstUpdate = 0x4;
    static constexpr uint32_t kRepeatStarted = 0x8;

    FrElement(FrEffectContext* context, FrEntityBlock* entityBlock, const FrElementDef* def,
              const FrSpawnInfo& spawn);
    ~FrElement() override;
    int IsModeActive() override;

    // 1, or 0 for a broken element, an unknown layer id or a definition without layers.
    int SetLayer(int32_t layerId);
    void Advance();
    // The frozen matrix, or null.
    const SvMatrix* Update(const SvMatrix* parent);
    void Draw(const SvMatrix* matrix);
    void StopEmissionTree();
    void StartEmissionTree();
    // Squared distance of the element from the context camera (0 without one).
    float CameraDistanceSq() const;
    // A kind-8 element's quad: its sprite record at the world position (the definition's width,
    // height and angle, the element's UV rectangle and colour, or the context's with the colour
    // switch on), the texture it shows (the one nodes set, else its billboard resource when that
    // is a texture) and the wrap index (clamped on an axis the rectangle spans at most 1 of).
    // False when the element shows no texture.
    bool BillboardQuad(struct SvBillboard* out, const class SvTexture** texture,
                       int32_t* wrap) const;
    // The model holder of a kind-0 element, or null.
    FrModelHolder* ModelHolder() const;
    // Model node `index` in world space (the node matrix, then the world matrix); identity and
    // 0 without a model holder or such a node.
    int WorldNodeMatrix(int32_t index, SvMatrix* out) const;
    // A kind-4 element's sprite node (by index, or by id with byId) as a matrix in the sprite's
    // plane: 0 without a sprite or such a node.
    int SpriteNodeMatrix(int32_t key, bool byId, SvMatrix* out) const;

    SvMatrix world;
    FrElementBlock block;
    const FrElementDef* def;
    FrElement* prev = nullptr;
    FrElement* nextSibling = nullptr;
    FrElement* parent = nullptr;
    FrElement* firstChild = nullptr;
    FrElement* attachTarget = nullptr;
    float clock = 0.0f;
    float repeatAccumulator = 0.0f;
    int32_t spawnSlot;
    FrEffectContext* context;
    FrEntityBlock* entityBlock;
    FrLibrary* library;
    const FrLayerDef* layer = nullptr;
    void* nodeBlock = nullptr;
    float lifetime = -1.0f;
    FrNode* nodes = nullptr;
    SvMatrix* layerMatrix = nullptr;
    SvMatrix* frozenMatrix = nullptr;
    uint32_t passFlags = kFirstUpdate;
    bool billboardIsTexture = false;  // kind 8: the billboard resource is an "HTEX" texture

  private:
    bool buildNodes();
    void teardownNodes();
    void setupModel(const FrSpawnInfo& spawn);
    void setupSprite(const FrSpawnInfo& spawn);
    void prepareLayerMatrix();
    void drawKind();
    void writeDrawAttributes(SvEnv* env, uint32_t blend);
    void releaseKind();
    float frameStep() const;
};

// The drawable object of an element block for nodes: kind 0 its holder's model object, kind 4
// its sprite data, kind 8 its billboard resource, kind 10 the game entity; others 0.
void* FrElementGetVisual(const FrElementBlock* block);
