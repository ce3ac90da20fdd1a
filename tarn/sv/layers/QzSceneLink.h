#pragma once
// Scene links of the model layers: the link an entity embeds registers it in the scene that was
// current when it was built, and carries that scene's placement record for it (record id, type
// name, named parameters). The scene keeps its links in a 31-bucket table by id and in an array
// in registration order. Module of tarn_psp's graphics library; it uses tarn/sv (packages).
#include <cstdint>

#include "tarn/sv/layers/QzScene.h"

class QzSceneLink {
  public:
    // Registers in the scene (when there is one) with its record being instantiated.
    explicit QzSceneLink(QzScene* scene);
    virtual ~QzSceneLink();
    virtual void LinkSpare0() {}
    virtual void LinkSpare1() {}
    QzSceneLink(const QzSceneLink&) = delete;
    QzSceneLink& operator=(const QzSceneLink&) = delete;

    // Visibility set by the scene's culling (1 until then).
    int32_t visible = 1;
    QzSceneLink* GetNextLink() const { return next_; }
    // Leaves the scene's tables (the scene is forgotten).
    void Detach();

    QzScene* GetScene() const { return scene_; }
    uint32_t GetRecordId() const { return record_ ? record_->id : 0; }
    const char* GetTypeName() const { return record_ ? record_->typeName : nullptr; }
    const QzPlacementRecord* GetRecord() const { return record_; }
    // The record count of the named entry (0 when absent).
    uint32_t GetEntryCount(const char* name) const;
    // Word 3 of the entry's record `index` (what is bound to it; 0 when the entry is absent or
    // index is not below its count).
    uint32_t GetParamValue(const char* name, uint32_t index) const;
    // The same as the object it addresses: null when absent, out of range or not bound.
    void* GetLinkedObject(const char* name, uint32_t index) const;

  private:
    friend class QzScene;
    const QzPlacementParam* find(const char* name) const;
    QzScene* scene_ = nullptr;
    const QzPlacementRecord* record_ = nullptr;
    QzSceneLink* bucketNext_ = nullptr;
    QzSceneLink* prev_ = nullptr;
    QzSceneLink* next_ = nullptr;
};
