/*
 * Registers a link in its scene's id table and ordered list, takes it out again, and looks up the
 * named parameters of its placement record. The record is borrowed from the scene, so lookups
 * yield 0 or null once the link is detached.
 */
#include "tarn/sv/layers/QzSceneLink.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"

QzSceneLink::QzSceneLink(QzScene* scene) : scene_(scene) {
    if (!scene)
        return;
    // Must be set before the bucket is chosen, because GetRecordId reads it. Outside an entity
    // creation it is normally null, which gives id 0 and bucket 0.
    record_ = scene->instancing_;
    QzSceneLink** bucket = &scene->buckets_[GetRecordId() % QzScene::kBuckets];
    bucketNext_ = *bucket;
    *bucket = this;
    prev_ = scene->last_;
    if (scene->last_)
        scene->last_->next_ = this;
    else
        scene->first_ = this;
    scene->last_ = this;
    ++scene->linkCount_;
}

QzSceneLink::~QzSceneLink() {
    Detach();
}

void QzSceneLink::Detach() {
    // Makes a second call harmless, as when the destructor follows DestroyEntities.
    if (!scene_)
        return;
    for (QzSceneLink** l = &scene_->buckets_[GetRecordId() % QzScene::kBuckets]; *l;
         l = &(*l)->bucketNext_)
        if (*l == this) {
            *l = bucketNext_;
            break;
        }
    if (prev_)
        prev_->next_ = next_;
    else
        scene_->first_ = next_;
    if (next_)
        next_->prev_ = prev_;
    else
        scene_->last_ = prev_;
    --scene_->linkCount_;
    scene_ = nullptr;
    // Cleared only after the bucket search, which hashes the id taken from this record.
    record_ = nullptr;
    prev_ = next_ = bucketNext_ = nullptr;
}

const QzPlacementParam* QzSceneLink::find(const char* name) const {
    if (!record_ || !record_->params || !name)
        return nullptr;
    // Unnamed parameters are passed over; of equal names the first wins.
    for (uint32_t i = 0; i < record_->paramCount; ++i)
        if (record_->params[i].name && std::strcmp(record_->params[i].name, name) == 0)
            return &record_->params[i];
    return nullptr;
}

uint32_t QzSceneLink::GetEntryCount(const char* name) const {
    const QzPlacementParam* p = find(name);
    return p ? p->count : 0;
}

uint32_t QzSceneLink::GetParamValue(const char* name, uint32_t index) const {
    const QzPlacementParam* p = find(name);
    return p && p->values && index < p->count ? p->values[index] : 0;
}

void* QzSceneLink::GetLinkedObject(const char* name, uint32_t index) const {
    const uint32_t address = GetParamValue(name, index);
    return address && guest::isValid(address, 1) ? guest::toHost(address) : nullptr;
}
