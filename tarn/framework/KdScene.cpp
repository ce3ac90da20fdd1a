#include "tarn/framework/KdScene.h"

#include <new>

#include "tarn/yq/YqHeap.h"

namespace {

void* packageAlloc(uint32_t size) {
    return YqAlloc(size);
}
void packageFree(void* data) {
    YqFree(data);
}
const QzPackageAllocator kPackageHeap = {&packageAlloc, &packageFree};

}  // namespace

KdScene::KdScene(const void* file, uint32_t size) {
    QzPackageSetAllocator(&kPackageHeap);
    package_ = new (std::nothrow) QzPackage(file, size);
}

KdScene::~KdScene() {
    if (bound_)
        runPasses(true);
    bound_ = false;
    while (tables_) {
        Node* next = tables_->next;
        delete tables_;
        tables_ = next;
    }
    delete package_;
}

int KdScene::RegisterTypeTable(const KdSceneTypeRow* table) {
    Node* node = new (std::nothrow) Node{tables_, table};
    if (!node)
        return 0;
    tables_ = node;
    return 1;
}

bool KdScene::NamesMatch(const char* rowName, const char* itemName) {
    if (!rowName || !itemName)
        return false;
    for (;; ++rowName, ++itemName) {
        const char a = *rowName == ':' ? 0 : *rowName;
        const char b = *itemName == ':' ? 0 : *itemName;
        if (a != b)
            return false;
        if (!a)
            return true;
    }
}

const KdSceneTypeRow* KdScene::findRow(const char* typeName, bool unbinding) const {
    for (const Node* n = tables_; n; n = n->next)
        for (const KdSceneTypeRow* row = n->table; row && row->name; ++row) {
            if (!(unbinding ? row->unbind : row->bind))
                continue;
            if (NamesMatch(row->name, typeName))
                return row;
        }
    return nullptr;
}

void KdScene::runPasses(bool unbinding) {
    if (!package_)
        return;
    const uint32_t count = package_->GetItemCount();
    // The deciding row of each item does not change between passes: find it once.
    const KdSceneTypeRow** rows = new (std::nothrow) const KdSceneTypeRow*[count ? count : 1];
    if (rows)
        for (uint32_t i = 0; i < count; ++i)
            rows[i] = findRow(package_->GetItemTypeName(package_->GetItem(i)), unbinding);
    for (int step = 0; step < 32; ++step) {
        const uint32_t mask = 1u << (unbinding ? step : 31 - step);
        for (uint32_t i = 0; i < count; ++i) {
            QzPackageItem* item = package_->GetItem(i);
            const KdSceneTypeRow* row =
                rows ? rows[i] : findRow(package_->GetItemTypeName(item), unbinding);
            if (row && (row->flag & mask))
                (unbinding ? row->unbind : row->bind)(this, item);
        }
    }
    delete[] rows;
}

void KdScene::Build() {
    if (built_)
        return;
    built_ = true;
    runPasses(false);
    bound_ = true;
}

void* KdScene::GetRecord(const QzPackageItem* item, uint32_t size) const {
    return package_ ? package_->GetItemRecord(item, size) : nullptr;
}

KdScene* SceneServer::CreateScene(const void* file, uint32_t size) {
    return new (std::nothrow) KdScene(file, size);
}

void SceneServer::ReleaseScene(KdScene* scene) {
    delete scene;
}
