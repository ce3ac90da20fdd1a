#pragma once
// SceneManager: eight scene slots, slot n always of kind n. A scene has 14 layers of linked
// draw objects and a mask of the layers it draws; layers 11-13 are radix-sorted by each
// object's 32-bit key before drawing.
#include <cstdint>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/RenderTarget.h"

class SceneObject;

class SceneBase {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int kLayers = 14;

    SceneBase(int slot, uint32_t layerMask);
    virtual void OnBegin() {}
    virtual void OnDrawStart() {}
    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    virtual void BeginLayer(int layer);
    virtual void EndLayer(int layer);
    virtual ~SceneBase();
    virtual void Init() {}
    virtual void Term() {}

    // Unlinks every object of every layer.
    void EmptyLayers();
    void Link(SceneObject* object);
    // Draws every layer of the mask, sorting the sorted ones first.
    void DrawLayers();
    // Stable least-significant-digit radix sort of a layer by the unsigned 32-bit key.
    static void SortLayer(IntrusiveList& layer);

    int slot;
    int destroyAfterDraw = 0;
    IntrusiveList layers[kLayers];
    uint32_t layerMask;
};

class SceneRenderTargetBase : public SceneBase {
  public:
    using SceneBase::SceneBase;
    // False while a target is active; else keeps both (the caller's) for the next draw.
    bool SetTarget(const RenderTarget* target, const ImageCopy* copyOut);
    void BeginDraw() override;
    void EndDraw() override;

    int active = 0;
    const RenderTarget* target = nullptr;
    const ImageCopy* copyOut = nullptr;
};

class SceneSlot0 : public SceneBase {
  public:
    SceneSlot0() : SceneBase(0, 0x2000) {}
    void BeginDraw() override;
};
class SceneSlot1 : public SceneRenderTargetBase {
  public:
    SceneSlot1() : SceneRenderTargetBase(1, 0x1fff) {}
};
class SceneSlot2 : public SceneBase {
  public:
    SceneSlot2() : SceneBase(2, 0x2000) {}
    void BeginDraw() override;
};
class SceneSlot3 : public SceneRenderTargetBase {
  public:
    SceneSlot3() : SceneRenderTargetBase(3, 0x1fff) {}
};
class SceneSlot4 : public SceneBase {
  public:
    SceneSlot4() : SceneBase(4, 0x1fff) {}
};
class SceneSlot5 : public SceneRenderTargetBase {
  public:
    SceneSlot5() : SceneRenderTargetBase(5, 0x1fff) {}
    void BeginDraw() override;
    void EndDraw() override;
};
class SceneSlot6 : public SceneBase {
  public:
    SceneSlot6() : SceneBase(6, 0x2000) {}
    void BeginDraw() override;
};
class SceneSlot7 : public SceneBase {
  public:
    SceneSlot7() : SceneBase(7, 0x3fff) {}
    void BeginDraw() override;
    void EndDraw() override;
    static constexpr int kPhotoWidth = 90;
    static constexpr int kPhotoHeight = 112;
    // The texture the photo is copied into (90x112, 32-bit, stride 128 pixels).
    void* photoTexture = nullptr;
    int photoTextureStride = 128;

  private:
    bool rendering_ = false;
    uint32_t colour_ = 0;
    uint32_t depth_ = 0;
};

class SceneManager {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int kSlots = 8;

    SceneManager();
    virtual ~SceneManager();
    void Init() {}
    void Term();

    // Creates the slot's scene; a scene already in the slot is destroyed first.
    SceneBase* CreateScene(int slot);
    SceneBase* CreateSceneForOneFrame(int slot);
    void DestroyScene(int slot);
    SceneBase* GetScene(int slot) const {
        return (slot >= 0 && slot < kSlots) ? scenes_[slot] : nullptr;
    }
    int GetCurrentSlot() const { return current_; }

    void BeginSlot(int slot);
    void DrawSlot(int slot);
    void LinkObject(SceneObject* object);
    // Links every object of a group list (SceneObject::groupLink) whose visibility test is true.
    void LinkObjects(const IntrusiveList& list);

    // The application's world matrix stack and camera hooks the slot begin uses.
    static void SetSlotBeginHook(void (*hook)(int slot));
    static void SetSlotEndHook(void (*hook)(int slot));

  private:
    SceneBase* scenes_[kSlots] = {};
    int current_ = -1;
};

// Scene slot `slot`, when it is a render-target scene, draws its next frame into the target and
// copies it out as `copy` says (both kept by the caller until then); a null target takes back a
// request not drawn yet. False without such a scene or while it draws.
bool SceneRequestCapture(SceneManager* manager, int slot, const RenderTarget* target,
                         const ImageCopy* copy);
