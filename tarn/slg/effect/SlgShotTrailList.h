#pragma once
// The trails of flying projectiles: per trail a ribbon from its previous position to its latest,
// two crossed ribbons (type 2: two more, wider) of a cross-section fixed by its first move,
// points 8 units apart (26 at most). All trails of a frame share one batch, texture entry 3 and
// one double-buffered buffer of 960 vertices; at most ten are drawn.
#include <cstdint>

#include "tarn/sv/SvMath.h"

class KdContainer;
class SvObject;
class SvVertexBuffer;

struct SlgShotTrail {
    SvVector head;
    SvVector previous;
    SvVector cross[4];
    int32_t type;  // 0, 1, 2
    int32_t handle;
    int32_t positions;  // 0, 1, 2 (the cross-section is fixed)
    int32_t flags;      // bit 0 fade out, bit 1 stopping
    float remaining;    // -1 while not stopping
    float fadeRate;
    SlgShotTrail* next;
};

class SlgShotTrailList {
  public:
    static constexpr uint32_t kFade = 0x1;
    static constexpr uint32_t kStopping = 0x2;
    static constexpr int32_t kVertices = 960;
    static constexpr int32_t kMaxDrawn = 10;

    SlgShotTrailList();
    ~SlgShotTrailList();
    SlgShotTrailList(const SlgShotTrailList&) = delete;
    SlgShotTrailList& operator=(const SlgShotTrailList&) = delete;

    void BindResource(KdContainer* data);
    // The texture set the trails draw with (null: they are not drawn).
    void BindTexture(SvObject* texture) { texture_ = texture; }
    int32_t Create(int32_t type, const SvVector* position);
    int SetPosition(int32_t handle, const SvVector* position);
    int Stop(int32_t handle, int fade, float time);
    void Update(float dt);
    void Draw();
    int Contains(int32_t handle) const;
    int Count() const;
    void Clear();
    SlgShotTrail* Find(int32_t handle) const;
    // The default colour words: 0..2 inner ribbons of the types, 3 type 2's outer ribbons.
    static uint32_t GetColour(int i);
    static void InitColors();
    SvObject* GetTexture() const { return texture_; }

  private:
    SvObject* texture_ = nullptr;
    SlgShotTrail* head_ = nullptr;
    SvVertexBuffer* buffer_ = nullptr;
};
