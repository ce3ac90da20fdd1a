#pragma once
// LoadingAnimation: the looping loading animation of the two loading tasks: an item of the
// "loading" layout of the common pack (file 155), by kind, instantiated on a heap; it plays
// its opening animation, then loops.
#include <cstdint>

class CHeap;
class DrawObjectQlvBase;
class QlvTextureSet;

class LoadingAnimation {
  public:
    static constexpr int32_t kCommonPack = 155;
    ~LoadingAnimation() { Destroy(); }

    // Rebuilds for the kind (0..3); false (said once) when the layout or item is missing.
    bool Build(int32_t kind, CHeap* heap);
    void Destroy();
    // One frame: state 1 plays the opening, then state 2 loops.
    void Step();
    void AddToScene() const;
    DrawObjectQlvBase* Object() const { return object_; }
    int32_t State() const { return state_; }

  private:
    QlvTextureSet* layout_ = nullptr;
    DrawObjectQlvBase* object_ = nullptr;
    int32_t state_ = 0;
};
