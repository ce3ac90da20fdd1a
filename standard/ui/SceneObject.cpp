/*
 * Keeps a group's owned objects in an intrusive list and hands that list to the scene link.
 */
#include "standard/ui/SceneObject.h"

#include "standard/ui/ScreenFrameworkServices.h"

DrawObjectGroup::~DrawObjectGroup() {
    // Unlinking before the delete moves first on, so the loop ends and never meets a deleted
    // object.
    while (objects_.first != nullptr) {
        SceneObject* o = objects_.first->Get<SceneObject>();
        o->groupLink.Unlink();
        delete o;
    }
}

void DrawObjectGroup::Append(SceneObject* object) {
    if (object == nullptr) {
        return;
    }
    objects_.Append(&object->groupLink, object);
    object->group = this;
}

void DrawObjectGroup::Remove(SceneObject* object) {
    if (object == nullptr || !object->groupLink.Linked()) {
        return;
    }
    object->groupLink.Unlink();
    object->group = nullptr;
}

void DrawObjectGroup::AddToScene() {
    ScreenSceneLink(objects_);
}
