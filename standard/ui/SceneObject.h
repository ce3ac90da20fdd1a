#pragma once
// SceneObject: the root of everything drawn in a scene layer (its group and layer links, its
// layer 0..13, the sort key, the draw and the enabled test). DrawObjectGroup: the owner of a
// list of scene objects, linking them all into the current scene each frame.
#include <cstdint>

#include "standard/core/IntrusiveList.h"

class DrawObjectGroup;

class SceneObject {
  public:
    explicit SceneObject(int layer) : layer_(layer < 0 ? 0 : (layer > 13 ? 13 : layer)) {}
    // Unlinks from the scene, then from the group.
    virtual ~SceneObject() {
        link.Unlink();
        groupLink.Unlink();
        group = nullptr;
    }
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    virtual uint32_t GetSortKey() const { return 0; }
    virtual void Draw() {}
    virtual bool IsEnabled() const { return true; }

    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 13 ? 13 : layer); }

    // Link in the current scene's layer, and link in the owning group's list.
    ListLink link;
    ListLink groupLink;
    DrawObjectGroup* group = nullptr;

  private:
    int layer_;
};

class DrawObjectGroup {
  public:
    DrawObjectGroup() = default;
    // Deletes the owned objects still in the list (each unlinks itself).
    virtual ~DrawObjectGroup();
    DrawObjectGroup(const DrawObjectGroup&) = delete;
    DrawObjectGroup& operator=(const DrawObjectGroup&) = delete;

    // At the tail; the object's group becomes this one.
    void Append(SceneObject* object);
    // Out of the list (nothing for an object in no list).
    void Remove(SceneObject* object);
    // Links every owned object into the current scene.
    virtual void AddToScene();
    const IntrusiveList& Objects() const { return objects_; }

  protected:
    IntrusiveList objects_;
};
