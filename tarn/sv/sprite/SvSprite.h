#pragma once
// Sprite data ("HSPR") and sprite instances: scenes of nodes (id, parent, size, origin, cells,
// default values and flags) with their motions (start and end frames, tracks by node), and the
// instances that select a scene, motion and frame, evaluate node states and draw the nodes.
// Sprite data comes from a sprite chunk (the object manager's copy of it) or is built in code
// by the 2D interface (scenes of sized, coloured nodes without motion tracks). Module of
// tarn_psp's graphics library; it may use tarn/sv, tarn/sv/object, tarn/sv/texture,
// tarn/sv/layers (the multi-part model it installs its maker in) and platform/mem.
#include <cstdint>

#include "tarn/sv/SvSpriteNode.h"
#include "tarn/sv/object/SvObject.h"

class SvSprite : public SvObject {
  public:
    static constexpr int kMaxScenes = 16;
    static constexpr int kMaxMotions = 16;

    // Built in code: outside the object manager, owned by its creator.
    SvSprite();
    // From an "HSPR" chunk: countdown 0 and created; bad data reports error 143 and fails.
    explicit SvSprite(SvChunkHeader* chunk);
    ~SvSprite() override;
    SvSprite(const SvSprite&) = delete;
    SvSprite& operator=(const SvSprite&) = delete;

    // A new scene of `nodeCount` nodes (node data in the graphics heap); -1 when full or out of
    // memory.
    int AddScene(int nodeCount);
    // A new motion of the scene; -1 when the scene is unknown or full.
    int AddMotion(int scene, float start, float end);
    // Node `node` of the scene: its id, parent index (-1 none), position, size and colour.
    int SetNode(int scene, int node, uint32_t id, int parent, float x, float y, float width,
                float height, uint32_t colour);

    int GetSceneCount() const;
    int GetMotionCount(int scene) const;
    float GetMotionStartFrame(int scene, int motion) const;
    float GetMotionLastFrame(int scene, int motion) const;
    int GetNodeCount(int scene) const;
    // The first node of the scene with that id; -1 when none.
    int FindNodeIndex(int scene, uint32_t id) const;
    const SvSpriteAnim* GetAnims(int scene) const;
    const uint32_t* GetNodeData(int scene) const;
    const uint32_t* GetNodeFlags(int scene) const;
    int GetMaxNodeCount() const;
    // The sprite data of a sprite made from a chunk (null for one built in code), its scene and
    // motion records (null outside).
    const SvSpriteData* GetData() const { return data_.data ? &data_ : nullptr; }
    const SvSpriteScene* GetScene(int scene) const;
    const SvSpriteMotion* GetMotion(int scene, int motion) const;

    static float GetLastFrameOfMotion(const SvSprite* sprite, int scene, int motion) {
        return sprite ? sprite->GetMotionLastFrame(scene, motion) : 0.0f;
    }

  private:
    struct Motion {
        float start, end;
    };
    struct Scene {
        int32_t nodeCount;
        int32_t motionCount;
        Motion motions[kMaxMotions];
        uint32_t* ids;
        uint32_t* nodeData;  // kSvSpriteNodeDataWords words per node
        SvSpriteAnim* anims;
        uint32_t* flags;
        void* block;
    };
    const Scene* scene(int i) const { return i >= 0 && i < sceneCount_ ? &scenes_[i] : nullptr; }

    Scene scenes_[kMaxScenes] = {};
    int32_t sceneCount_ = 0;
    SvSpriteData data_ = {};
};

// Registers the sprite maker with the multi-part model reader, so that MLX sets make their
// sprites.
void SvLinkSpriteObjects();
