#pragma once
// Scene links of the model layers: the link an entity embeds registers it in the scene that was
// current when it was built, and carries that scene's placement record for it (record id, type
// name, named parameters). The scene keeps its links in a 31-bucket table by id and in an array
// in registration order. Module of tarn_psp's graphics library; it uses nothing else.
#include <cstdint>

// A named parameter of a placement record: count values.
struct QzPlacementParam {
    const char* name;
    uint32_t count;
    const uint32_t* values;
};

// The record a scene instantiates for one entity.
struct QzPlacementRecord {
    uint32_t id;
    const char* typeName;
    uint32_t paramCount;
    const QzPlacementParam* params;
};

class QzSceneLink;

class QzScene {
  public:
    static constexpr int kBuckets = 31;

    QzScene() = default;
    virtual ~QzScene();
    QzScene(const QzScene&) = delete;
    QzScene& operator=(const QzScene&) = delete;

    // The scene entities are built in (the scene server's current scene), or null.
    static QzScene* GetCurrent();
    static void SetCurrent(QzScene* scene);
    // The placement record being instantiated (null between entity creations).
    const QzPlacementRecord* GetInstancing() const { return instancing_; }
    void SetInstancing(const QzPlacementRecord* record) { instancing_ = record; }

    int GetLinkCount() const { return linkCount_; }
    // Link by registration index, or null outside.
    QzSceneLink* GetLink(int index) const;
    // First link of the record id, or null.
    QzSceneLink* FindLink(uint32_t id) const;

  private:
    friend class QzSceneLink;
    QzSceneLink* buckets_[kBuckets] = {};
    QzSceneLink* first_ = nullptr;
    QzSceneLink* last_ = nullptr;
    int linkCount_ = 0;
    const QzPlacementRecord* instancing_ = nullptr;
};

class QzSceneLink {
  public:
    // Registers in the scene (when there is one) with its record being instantiated.
    explicit QzSceneLink(QzScene* scene);
    virtual ~QzSceneLink();
    virtual void LinkSpare0() {}
    virtual void LinkSpare1() {}
    QzSceneLink(const QzSceneLink&) = delete;
    QzSceneLink& operator=(const QzSceneLink&) = delete;

    QzScene* GetScene() const { return scene_; }
    uint32_t GetRecordId() const { return record_ ? record_->id : 0; }
    const char* GetTypeName() const { return record_ ? record_->typeName : nullptr; }
    const QzPlacementRecord* GetRecord() const { return record_; }
    // Value count of the named parameter (0 when absent).
    uint32_t GetParamCount(const char* name) const;
    // Value `index` of the named parameter (0 when absent or out of range).
    uint32_t GetParamValue(const char* name, uint32_t index) const;

  private:
    friend class QzScene;
    const QzPlacementParam* find(const char* name) const;
    QzScene* scene_ = nullptr;
    const QzPlacementRecord* record_ = nullptr;
    QzSceneLink* bucketNext_ = nullptr;
    QzSceneLink* prev_ = nullptr;
    QzSceneLink* next_ = nullptr;
};
