#pragma once
// SceneObject: the root of everything drawn in a scene layer (its layer link, its layer 0..13,
// the sort key, the draw and the visibility test).
#include <cstdint>

#include "standard/core/IntrusiveList.h"

class SceneObject {
  public:
    explicit SceneObject(int layer) : layer_(layer < 0 ? 0 : (layer > 13 ? 13 : layer)) {}
    virtual ~SceneObject() {
        link.Unlink();
        groupLink.Unlink();
    }
    virtual uint32_t GetSortKey() const { return 0; }
    virtual void Draw() {}
    virtual bool IsEnabled() const { return true; }

    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 13 ? 13 : layer); }

    // Link in the current scene's layer, and link in an owner's group of objects.
    ListLink link;
    ListLink groupLink;

  private:
    int layer_;
};
