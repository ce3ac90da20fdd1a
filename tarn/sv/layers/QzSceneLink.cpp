#include "tarn/sv/layers/QzSceneLink.h"

#include <cstring>

namespace {
QzScene* g_current = nullptr;
}

QzScene::~QzScene() {
    // Links outliving their scene forget it.
    for (QzSceneLink* l = first_; l;) {
        QzSceneLink* next = l->next_;
        l->scene_ = nullptr;
        l->prev_ = l->next_ = l->bucketNext_ = nullptr;
        l = next;
    }
    if (g_current == this)
        g_current = nullptr;
}

QzScene* QzScene::GetCurrent() {
    return g_current;
}

void QzScene::SetCurrent(QzScene* scene) {
    g_current = scene;
}

QzSceneLink* QzScene::GetLink(int index) const {
    if (index < 0 || index >= linkCount_)
        return nullptr;
    QzSceneLink* l = first_;
    for (int i = 0; l && i < index; ++i)
        l = l->next_;
    return l;
}

QzSceneLink* QzScene::FindLink(uint32_t id) const {
    for (QzSceneLink* l = buckets_[id % kBuckets]; l; l = l->bucketNext_)
        if (l->GetRecordId() == id)
            return l;
    return nullptr;
}

QzSceneLink::QzSceneLink(QzScene* scene) : scene_(scene) {
    if (!scene)
        return;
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
}

const QzPlacementParam* QzSceneLink::find(const char* name) const {
    if (!record_ || !record_->params || !name)
        return nullptr;
    for (uint32_t i = 0; i < record_->paramCount; ++i)
        if (record_->params[i].name && std::strcmp(record_->params[i].name, name) == 0)
            return &record_->params[i];
    return nullptr;
}

uint32_t QzSceneLink::GetParamCount(const char* name) const {
    const QzPlacementParam* p = find(name);
    return p ? p->count : 0;
}

uint32_t QzSceneLink::GetParamValue(const char* name, uint32_t index) const {
    const QzPlacementParam* p = find(name);
    return p && p->values && index < p->count ? p->values[index] : 0;
}
