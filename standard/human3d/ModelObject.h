#pragma once
// ModelObject: the plain rigid model draw object: one world matrix, an opaque and a translucent
// pass that draw the model (or its prepared display-list object) through it, linked into the
// current scene while the model is visible. It can also find its model in a model file and
// build the model's display lists on a heap, to draw them at once through a given matrix (the
// chronicle photo and the trophy scene do so).
// Module of the 3D presentation; it uses the 3D library and the screen framework's scene objects.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/ModelObjectBase.h"

struct TextureTable;
struct WqDlObject;

// Model, display-list object, texture table.
struct ModelDescription {
    const WqObject* model = nullptr;
    const WqDlObject* dl = nullptr;
    const void* textures = nullptr;
};

class ModelObject : public ModelObjectBase {
  public:
    DECLARE_HEAP_ALLOCATED
    class Pass : public ModelPass {
      public:
        explicit Pass(bool opaque) : ModelPass(opaque) {}
        void Draw() override;
        void Clear();
        const WqObject* model = nullptr;
        const WqDlObject* dl = nullptr;
        const void* textures = nullptr;
        const WqMatrix* matrix = nullptr;
    };

    ModelObject();
    ~ModelObject() override;

    void SetModel(const ModelDescription* description, int32_t passFlags, uint32_t extraMode);
    // Unbinds: passes reset and out of the group, the base cleared, built lists freed.
    void Release();
    // Per frame and scene: world matrix, visibility, scene link of the passes.
    void Draw();
    void Step() {}

    // The object chunk of a model file; false (nothing set) without one.
    bool SetModel(void* image, uint32_t size);
    // An object already found in its file (a resource set's model); null clears it.
    void SetObject(const void* object) {
        Release();
        object_ = static_cast<const WqObject*>(object);
    }
    // The two state values of the object (kept; the trophy scene passes them on).
    void SetState(int32_t a, int32_t b) {
        state_[0] = a;
        state_[1] = b;
    }
    int32_t State(int32_t i) const { return (i == 0 || i == 1) ? state_[i] : 0; }
    // The texture set the model's materials take their textures from (null: none).
    void BindTextures(const TextureTable* set) { textures_ = set; }
    // Builds the object's display lists on `heap` over the bound texture set; false without a
    // model or memory.
    bool Setup(CHeap* heap);
    // Draws the built object through `world` at once; nothing before the set-up.
    void Draw(const WqMatrix* world) const;
    int32_t IsShown() const { return dl_ != nullptr ? 1 : 0; }
    const WqObject* Object() const { return object_; }
    const WqDlObject* DisplayLists() const { return dl_; }

    const WqMatrix& World() const { return world_; }
    Pass& OpaquePass() { return opaque_; }
    Pass& TranslucentPass() { return translucent_; }
    const DrawObjectGroup& Group() const { return group_; }

  private:
    void FreeLists();

    DrawObjectGroup group_;
    Pass opaque_{true};
    Pass translucent_{false};
    alignas(16) WqMatrix world_;
    const WqObject* object_ = nullptr;
    const TextureTable* textures_ = nullptr;
    WqDlObject* dl_ = nullptr;
    CHeap* heap_ = nullptr;
    int32_t state_[2] = {};
};
