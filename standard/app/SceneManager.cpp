#include "standard/app/SceneManager.h"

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

void SceneBase::Link(SceneObject* object) {
    const int layer = object->GetLayer();
    layers[layer].Append(&object->link, object);
}

void SceneBase::SortLayer(IntrusiveList& layer) {
    IntrusiveList buckets[256];
    for (int shift = 0; shift < 32; shift += 8) {
        while (layer.first != nullptr) {
            ListLink* l = layer.first;
            const uint32_t key = l->Get<SceneObject>()->GetSortKey();
            buckets[(key >> shift) & 0xff].Append(l, l->object);
        }
        for (IntrusiveList& b : buckets) {
            while (b.first != nullptr) {
                ListLink* l = b.first;
                layer.Append(l, l->object);
            }
        }
    }
}

void SceneBase::DrawLayers() {
    for (int layer = 0; layer < kLayers; ++layer) {
        if ((layerMask & (1u << layer)) == 0) {
            continue;
        }
        BeginLayer(layer);
        if (kSortLayer[layer] == 1) {
            SortLayer(layers[layer]);
        }
        for (ListLink* l = layers[layer].first; l != nullptr; l = l->next) {
            SceneObject* o = l->Get<SceneObject>();
            if (o->IsEnabled()) {
                o->Draw();
            }
        }
        EndLayer(layer);
    }
}

bool SceneRenderTargetBase::SetTarget(const SceneRenderTarget* t, const SceneCopyOut* c) {
    if (active != 0) {
        return false;
    }
    target = t;
    copyOut = c;
    return true;
}

void SceneRenderTargetBase::BeginDraw() {
    if (target == nullptr || gGeFrameManager == nullptr) {
        return;
    }
    active = 1;
    SceneRenderTarget t = *target;
    t.clearColour = 0;
    gGeFrameManager->RenderInto(t, true, false);
}

void SceneRenderTargetBase::EndDraw() {
    if (active == 0) {
        return;
    }
    if (gGeFrameManager != nullptr) {
        if (copyOut != nullptr) {
            gGeFrameManager->CopyOut(*copyOut);
        }
        gGeFrameManager->RestoreFrameTarget();
    }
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
    if (target == nullptr || gGeFrameManager == nullptr) {
        return;
    }
    active = 1;
    gGeFrameManager->RenderInto(*target, false, true);
}

void SceneSlot5::EndDraw() {
    if (active == 0) {
        return;
    }
    if (copyOut != nullptr && gGeFrameManager != nullptr) {
        gGeFrameManager->CopyOut(*copyOut);
        gGeFrameManager->RestoreFrameTarget();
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
    rendering_ = false;
    if (gGeFrameManager == nullptr) {
        return;
    }
    int stride = 0;
    // With the work area lent elsewhere the photo is not rendered this frame.
    if (!gGeFrameManager->BorrowWorkArea(90, 112, 0x8003, &colour_, &depth_, &stride)) {
        return;
    }
    SceneRenderTarget t;
    t.format = 3;
    t.colour = colour_;
    t.width = stride;
    t.depth = depth_;
    t.depthWidth = stride;
    t.viewWidth = 90;
    t.viewHeight = 112;
    t.clearColour = 0xe6e2d5;
    // A full clear, as the render-target kinds with a clear colour of their own (5 and 7) do.
    gGeFrameManager->RenderInto(t, false, false);
    rendering_ = true;
}

void SceneSlot7::EndDraw() {
    if (!rendering_ || gGeFrameManager == nullptr) {
        return;
    }
    if (photoTexture != nullptr) {
        SceneCopyOut c;
        c.source = colour_;
        c.sourceStride = 128;
        c.destination = photoTexture;
        c.destinationStride = photoTextureStride;
        c.width = 90;
        c.height = 112;
        c.format = 3;
        gGeFrameManager->CopyOut(c);
    }
    gGeFrameManager->RestoreFrameTarget();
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
