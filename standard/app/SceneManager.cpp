/*
 * Keeps up to eight scenes, one per slot, and draws each as layers of linked objects. A slot is
 * drawn in two halves: BeginSlot makes it current and empties its layers, LinkObject then files
 * objects into the current scene, and DrawSlot sorts and draws the layers between the scene's
 * BeginDraw and EndDraw and leaves no slot current. The slot kinds differ in their depth, stencil
 * and render target set-up. The manager owns the scenes, while the layers only link objects.
 */
#include "standard/app/SceneManager.h"

#include <bit>
#include <cstdint>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "standard/app/GeFrameManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/SceneObject.h"

namespace {

const uint8_t kSortLayer[SceneBase::kLayers] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};

void (*gSlotBegin)(int) = nullptr;
void (*gSlotEnd)(int) = nullptr;

template <class T>
SceneBase* MakeScene() {
    HeapScope scope(MemRootHeap(kHeapInstance));
    return new T;
}

// Indexed by slot number, so entry n has to stay the kind whose constructor passes n to SceneBase.
SceneBase* (*const kSceneFactory[SceneManager::kSlots])() = {
    &MakeScene<SceneSlot0>, &MakeScene<SceneSlot1>, &MakeScene<SceneSlot2>, &MakeScene<SceneSlot3>,
    &MakeScene<SceneSlot4>, &MakeScene<SceneSlot5>, &MakeScene<SceneSlot6>, &MakeScene<SceneSlot7>,
};

}  // namespace

SceneBase::SceneBase(int slot_, uint32_t layerMask_) : slot(slot_), layerMask(layerMask_) {}

SceneBase::~SceneBase() {
    EmptyLayers();
}

void SceneBase::BeginLayer(int layer) {
    if (layer == 13 && gGeFrameManager != nullptr) {
        gGeFrameManager->ResetSpriteBatch();
    }
}

void SceneBase::EndLayer(int layer) {
    if (layer == 13 && gGeFrameManager != nullptr) {
        gGeFrameManager->SuspendSpriteBatch();
    }
}

void SceneBase::EmptyLayers() {
    for (IntrusiveList& l : layers) {
        l.Clear();
    }
}

// The object's layer indexes the array directly, so it has to be 0 to 13. An object has one link
// for this and can be in one layer at a time.
void SceneBase::Link(SceneObject* object) {
    const int layer = object->GetLayer();
    layers[layer].Append(&object->link, object);
}

void SceneBase::SortLayer(IntrusiveList& layer) {
    // An empty layer has no key to ask and nothing to move. A bucket is made empty when a pass
    // first uses it, and only the used ones are appended back (in ascending order): the same
    // keys asked in the same order and the same list as emptying all 256 every pass.
    if (layer.first == nullptr) {
        return;
    }
    alignas(IntrusiveList) unsigned char storage[256][sizeof(IntrusiveList)];
    IntrusiveList* buckets[256];
    // Four passes of eight bits, lowest first, each keeping the order of equal digits. With keys
    // 0x0201 and 0x0102, the first pass puts 0x0201 ahead (low digit 1 against 2), the second puts
    // 0x0102 ahead (1 against 2), and the last two find digit 0 in both and change nothing.
    for (int shift = 0; shift < 32; shift += 8) {
        uint64_t used[4] = {};
        // Append has to take the link out of the list it is in: nothing else here shortens the
        // layer, and the loop would not end.
        while (layer.first != nullptr) {
            ListLink* l = layer.first;
            const uint32_t key = l->Get<SceneObject>()->GetSortKey();
            const uint32_t b = (key >> shift) & 0xff;
            // One bit per bucket: bucket 200 is bit 8 of word 3, as 200 is 3 * 64 + 8.
            uint64_t& word = used[b >> 6];
            const uint64_t bit = uint64_t{1} << (b & 63);
            if ((word & bit) == 0) {
                word |= bit;
                buckets[b] = new (storage[b]) IntrusiveList();
            }
            buckets[b]->Append(l, l->object);
        }
        for (int w = 0; w < 4; ++w) {
            for (uint64_t m = used[w]; m != 0; m &= m - 1) {
                IntrusiveList& bucket = *buckets[w * 64 + std::countr_zero(m)];
                while (bucket.first != nullptr) {
                    ListLink* l = bucket.first;
                    layer.Append(l, l->object);
                }
            }
        }
    }
}

void SceneBase::DrawLayers() {
    for (int layer = 0; layer < kLayers; ++layer) {
        // A mask of 0x1fff draws layers 0 to 12, 0x2000 only layer 13, and 0x3fff all 14.
        if ((layerMask & (1u << layer)) == 0) {
            continue;
        }
        BeginLayer(layer);
        if (kSortLayer[layer] == 1) {
            SortLayer(layers[layer]);
        }
        // The next link is read after Draw, so an object must stay linked in this layer while it
        // draws.
        for (ListLink* l = layers[layer].first; l != nullptr; l = l->next) {
            SceneObject* o = l->Get<SceneObject>();
            if (o->IsEnabled()) {
                o->Draw();
            }
        }
        EndLayer(layer);
    }
}

bool SceneRenderTargetBase::SetTarget(const RenderTarget* t, const ImageCopy* c) {
    // EndDraw still needs the pair the draw began with, so it can't be exchanged before then.
    if (active != 0) {
        return false;
    }
    target = t;
    copyOut = c;
    return true;
}

void SceneRenderTargetBase::BeginDraw() {
    if (target == nullptr) {
        return;
    }
    active = 1;
    RenderTarget t = *target;
    t.clearColour = 0;
    BeginRenderTarget(t);
}

void SceneRenderTargetBase::EndDraw() {
    if (active == 0) {
        return;
    }
    // The copy comes before the render target is ended, and clearing both pointers below makes a
    // request good for one draw.
    if (copyOut != nullptr) {
        CopyEdramImage(*copyOut);
    }
    EndRenderTarget();
    active = 0;
    target = nullptr;
    copyOut = nullptr;
}

void SceneSlot0::BeginDraw() {
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->SetDrawDepth(-1000.0f);
    }
}

void SceneSlot2::BeginDraw() {
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->ClearDepthOnly();
        gGeFrameManager->SetDrawDepth(-30.0f);
    }
}

void SceneSlot5::BeginDraw() {
    if (target == nullptr) {
        return;
    }
    active = 1;
    BeginRenderTarget(*target);
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->SetStencilTarget(2, 255, 255);
    }
}

void SceneSlot5::EndDraw() {
    if (active == 0) {
        return;
    }
    if (copyOut != nullptr) {
        CopyEdramImage(*copyOut);
        EndRenderTarget();
    }
    active = 0;
    target = nullptr;
    copyOut = nullptr;
}

void SceneSlot6::BeginDraw() {
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->SetDrawDepth(-1.0f);
    }
}

void SceneSlot7::BeginDraw() {
    // Becomes true only once the area is borrowed and the target begun, so EndDraw doesn't copy
    // from or return an area this draw never got.
    rendering_ = false;
    if (gGeFrameManager == nullptr) {
        return;
    }
    int stride = 0;
    // With the work area lent elsewhere the photo is not rendered this frame.
    if (!gGeFrameManager->BorrowWorkArea(kPhotoWidth, kPhotoHeight, 0x8003, &colour_, &depth_,
                                         &stride)) {
        return;
    }
    RenderTarget t;
    t.format = 3;
    t.width = kPhotoWidth;
    t.height = kPhotoHeight;
    t.colour = colour_;
    t.depth = depth_;
    t.colourStride = stride;
    t.depthStride = stride;
    t.clearColour = 0xe6e2d5;
    BeginRenderTarget(t);
    rendering_ = true;
}

void SceneSlot7::EndDraw() {
    if (!rendering_ || gGeFrameManager == nullptr) {
        return;
    }
    // Only a texture in guest memory can take the transfer.
    if (photoTexture != nullptr && guest::contains(photoTexture)) {
        ImageCopy c;
        c.Set(3, 128, 0, 0, kPhotoWidth, kPhotoHeight, guest::toGuest(photoTexture),
              static_cast<uint32_t>(photoTextureStride), 0, 0);
        c.source = colour_;
        CopyEdramImage(c);
    }
    // The area goes back last, after the copy has read it and the target drawn into it is ended.
    EndRenderTarget();
    gGeFrameManager->ReturnWorkArea(colour_, depth_);
    rendering_ = false;
}

void SceneManager::SetSlotBeginHook(void (*hook)(int)) {
    gSlotBegin = hook;
}

void SceneManager::SetSlotEndHook(void (*hook)(int)) {
    gSlotEnd = hook;
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    Term();
}

void SceneManager::Term() {
    for (int s = 0; s < kSlots; ++s) {
        DestroyScene(s);
    }
}

SceneBase* SceneManager::CreateScene(int slot) {
    if (slot < 0 || slot >= kSlots) {
        return nullptr;
    }
    // A scene already in the slot would leak with its linked objects: it goes first.
    DestroyScene(slot);
    SceneBase* scene = kSceneFactory[slot]();
    if (scene != nullptr) {
        scene->Init();
    }
    // The slot is filled only after Init, so during Init GetScene still returns null for it.
    scenes_[slot] = scene;
    return scene;
}

SceneBase* SceneManager::CreateSceneForOneFrame(int slot) {
    SceneBase* scene = CreateScene(slot);
    if (scene != nullptr) {
        scene->destroyAfterDraw = 1;
    }
    return scene;
}

void SceneManager::DestroyScene(int slot) {
    if (slot < 0 || slot >= kSlots || scenes_[slot] == nullptr) {
        return;
    }
    SceneBase* scene = scenes_[slot];
    // The slot and the current index are cleared before Term, so nothing called from Term or the
    // destructor can reach this scene through the manager.
    scenes_[slot] = nullptr;
    if (current_ == slot) {
        current_ = -1;
    }
    scene->Term();
    delete scene;
}

void SceneManager::BeginSlot(int slot) {
    SceneBase* scene = GetScene(slot);
    if (scene == nullptr) {
        return;
    }
    current_ = slot;
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->StartSceneTimer();
    }
    if (gSlotBegin != nullptr) {
        gSlotBegin(slot);
    }
    scene->OnBegin();
    // Comes after OnBegin, so objects linked from there are dropped. Whatever is to be drawn has
    // to be linked again after each BeginSlot.
    scene->EmptyLayers();
}

void SceneManager::DrawSlot(int slot) {
    SceneBase* scene = GetScene(slot);
    if (scene == nullptr) {
        current_ = -1;
        return;
    }
    scene->OnDrawStart();
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->AddSceneTimer();
    }
    scene->BeginDraw();
    scene->DrawLayers();
    scene->EndDraw();
    if (gSlotEnd != nullptr) {
        gSlotEnd(slot);
    }
    if (scene->destroyAfterDraw != 0) {
        DestroyScene(slot);
    }
    current_ = -1;
}

void SceneManager::LinkObject(SceneObject* object) {
    SceneBase* scene = GetScene(current_);
    if (scene == nullptr || object == nullptr) {
        return;
    }
    scene->Link(object);
}

void SceneManager::LinkObjects(const IntrusiveList& list) {
    for (ListLink* l = list.first; l != nullptr;) {
        SceneObject* o = l->Get<SceneObject>();
        l = l->next;
        // Disabled objects are linked too: the layer draw skips them.
        LinkObject(o);
    }
}

bool SceneRequestCapture(SceneManager* manager, int slot, const RenderTarget* target,
                         const ImageCopy* copy) {
    // The cast gives null for a null manager, a slot that is empty or out of range, and a scene of
    // another kind, so one test covers them all. Slots 1, 3 and 5 hold the render target kinds.
    auto* scene = dynamic_cast<SceneRenderTargetBase*>(manager != nullptr ? manager->GetScene(slot)
                                                                          : nullptr);
    return scene != nullptr && scene->SetTarget(target, copy);
}
