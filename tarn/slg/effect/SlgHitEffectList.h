#pragma once
// The impacts of shots: the built-in hit kinds (camera-facing sprites, particle planes, models
// and embedded emitters) filed by handle, stepped each update and drawn with every sprite of
// every effect written into nine shared quad lists, each drawn in one call of one batch after
// the effects' own planes and models.
#include <cstdint>

#include "tarn/slg/effect/SlgSoftEffect.h"

class KdContainer;
class SlgSpriteEffect;
class SvModel;
class SvObject;
class SvVertexBuffer;
struct HitEffectRequest;

// The built-in kind's effect, or null for a kind that is not built here. Composed kinds take
// their start position and direction from the request (either may be null).
SlgSpriteEffect* SlgMakeHitEffect(int32_t kind, const HitEffectRequest* request);
// Whether a hit kind is built on the composed base (those need the soft effect file).
bool SlgIsComposedHitKind(int32_t kind);

class SlgHitEffectList {
  public:
    static constexpr int kQuadLists = 9;

    SlgHitEffectList();
    ~SlgHitEffectList();
    SlgHitEffectList(const SlgHitEffectList&) = delete;
    SlgHitEffectList& operator=(const SlgHitEffectList&) = delete;

    void BindResource(KdContainer* resource);
    int32_t Create(int32_t kind, const HitEffectRequest* request);
    void Update(float dt);
    void Draw();
    int Stop(int32_t handle);
    int Contains(int32_t handle) const;
    int SetPosition(int32_t handle, const SvVector* v);
    int SetDirection(int32_t handle, const SvVector* v);
    int Count() const;
    void Clear();
    SlgSpriteEffect* Find(int32_t handle) const;
    const SlgQuadList& GetQuadList(int i) const { return lists_[i]; }
    SvObject* GetTexture() const { return texture_; }

  private:
    struct Entry {
        int32_t handle;
        SlgSpriteEffect* effect;
        Entry* next;
    };

    KdContainer* resource_ = nullptr;
    bool bound_ = false;
    SvObject* texture_ = nullptr;
    SvModel* hitModel_ = nullptr;
    Entry* head_ = nullptr;
    SlgQuadList lists_[kQuadLists];
    SvVertexBuffer* buffers_[kQuadLists] = {};
};
