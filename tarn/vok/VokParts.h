#pragma once
// The 2D part base: a drawable object in a tree, with a local transform (position, pivot,
// scale, rotation), four corner colours (0xAABBGGRR), a blend mode and a render priority,
// drawn with the transform and colours of its parent applied. Every part is filed under its id
// with the parts manager.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class VokPartsManager;

// What a part hands a child attached to one of its points.
struct VokAttachRecord {
    SvMatrix matrix;
    uint32_t colour;  // 0xffffffff: no tint
    int32_t hidden;
};

class VokParts {
  public:
    static constexpr uint32_t kLocalDirty = 0x80000000u;
    static constexpr uint32_t kVisible = 0x8000u;
    static constexpr uint32_t kInherit = 0x4000u;
    static constexpr uint32_t kApplyPriority = 0x1000u;
    static constexpr uint32_t kApplyBlend = 0x800u;

    char tag[4];
    uint32_t state = 0;
    uint32_t spare = 0;
    uint32_t creator = 0;
    SvMatrix world;
    SvMatrix local;
    uint32_t colours[4];
    uint32_t effectiveColours[4];
    int32_t blendMode = 3;
    int32_t effectiveBlendMode = 3;
    SvVector position;
    SvVector pivot;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    int32_t rotation[3] = {};
    uint32_t spare2 = 0;
    int32_t attachIndex = -1;
    uint32_t attachName = 0;
    int32_t priority = 127;
    int32_t savedPriority = 127;
    uint32_t flags = 0x8000c000u;
    int32_t layer;
    int32_t batched = 0;
    VokParts* parent = nullptr;
    VokParts* firstChild = nullptr;
    VokParts* prevSibling = nullptr;
    VokParts* nextSibling = nullptr;
    int32_t id = 0;
    VokParts* registryNext = nullptr;
    int32_t registered = 0;

    explicit VokParts(int layer = 0);
    virtual ~VokParts();
    VokParts(const VokParts&) = delete;
    VokParts& operator=(const VokParts&) = delete;

    virtual void Draw() {}
    virtual void GetAttachTransform(int index, VokAttachRecord* out);
    virtual int FindAttachPoint(uint32_t name);
    virtual void UpdateLocalMatrix();

    // Appends `child` to this part's children (it leaves its old parent first).
    void AddChild(VokParts* child);
    void Detach();

    void SetPosition(float x, float y, float z);
    void SetPivot(float x, float y, float z);
    void SetScale(float x, float y, float z);
    void SetRotation(int32_t x, int32_t y, int32_t z);
    void SetColour(uint32_t colour);
    void SetVisible(bool on);

    // Draws the tree of `root` in the current draw environment.
    static void DrawTree(VokParts* root);

    // Per channel (a x b + 255) >> 8; a of 0xffffffff leaves b.
    static uint32_t Modulate(uint32_t a, uint32_t b);

  private:
    void drawPart(bool visible, const SvMatrix* parentMatrix, const uint32_t* parentColours,
                  int inheritedBlend);
};
