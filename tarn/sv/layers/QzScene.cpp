/*
 * Turns a package's tables into resources, nodes and entities through the derived scene's hooks,
 * and takes them down again. The constructor checks the tables and copies the entity data into
 * placement records; Build then runs the creation steps, of which each guards itself with a flag.
 * While an entity is being created, instancing_ points at its placement record, which is how a
 * link constructed inside the hook learns its id and parameters. Resource ids are written into the
 * package's own records, so the package must live as long as they are used.
 */
#include "tarn/sv/layers/QzScene.h"

#include <new>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/layers/QzPackage.h"
#include "tarn/sv/layers/QzSceneLink.h"
#include "tarn/yq/YqLog.h"

namespace {

QzScene* g_current = nullptr;

// Resource types that the general creation pass leaves out.
bool skippedType(int32_t type) {
    // Applies to the last pass of CreateResources alone: a record of one of these types is still
    // created when a priority block names it.
    return type == 21 || type == 22 || type == 24 || type == 25;
}

}  // namespace

QzScene::QzScene(QzPackage* package) : package_(package) {
    loaded_ = package_ && package_->GetRoot();
    if (loaded_)
        readTables();
}

// The hooks are not called here, since in a base destructor they would resolve to the empty base
// versions; Unload has to run while the derived scene still exists.
QzScene::~QzScene() {
    // Links outliving their scene forget it.
    for (QzSceneLink* l = first_; l;) {
        QzSceneLink* next = l->next_;
        l->scene_ = nullptr;
        l->record_ = nullptr;
        l->prev_ = l->next_ = l->bucketNext_ = nullptr;
        l = next;
    }
    if (g_current == this)
        g_current = nullptr;
    freePlacements();
    delete package_;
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
    // New links are pushed at the bucket head, so of several links with one id the newest is
    // found. Ids 2, 33 and 64 share bucket 2, hence the comparison.
    for (QzSceneLink* l = buckets_[id % kBuckets]; l; l = l->bucketNext_)
        if (l->GetRecordId() == id)
            return l;
    return nullptr;
}

QzResourceRecord* QzScene::GetSceneResourceRecord() const {
    return sceneResource_ ? GetResourceRecord(sceneResource_ - 1) : nullptr;
}

void QzScene::readTables() {
    // Each table must lie whole in the package image; one that does not is left out.
    if (const auto* t =
            static_cast<const uint32_t*>(package_->GetData(package_->GetRootWord(3), 20))) {
        // Comparing with the image size divided by 64 keeps n * 64 from wrapping: a count of
        // 0x04000001 would otherwise ask for just 64 bytes.
        const uint32_t n = t[1];
        if (n && n <= package_->GetImageSize() / 64)
            resources_ = static_cast<QzResourceRecord*>(package_->GetData(t[2], n * 64));
        if (resources_) {
            resourceCount_ = n;
            // Kept as index + 1, so 1 means record 0; a value above the count is taken as none.
            sceneResource_ = t[0] <= n ? t[0] : 0;
        }
    }
    if (const auto* t =
            static_cast<const uint32_t*>(package_->GetData(package_->GetRootWord(2), 12))) {
        const uint32_t n = t[1];
        if (n && n <= package_->GetImageSize() / 64)
            entities_ = static_cast<QzEntityRecord*>(package_->GetData(t[2], n * 64));
        if (entities_)
            entityCount_ = n;
    }
    if (!entityCount_)
        return;
    // The placement records of the entities, with their parameters: each entry's values are the
    // records (word 3 of the node record) its indices name.
    placements_ = new (std::nothrow) QzPlacementRecord[entityCount_];
    if (!placements_) {
        // Loops over placements_ run to entityCount_, so the count must drop to 0 when the array
        // is missing.
        entityCount_ = 0;
        return;
    }
    for (uint32_t i = 0; i < entityCount_; ++i) {
        const QzEntityRecord& e = entities_[i];
        QzPlacementRecord& p = placements_[i];
        // Starts with no parameters, so an entity whose entries cannot be read or allocated still
        // has a valid record.
        p = {e.id, nullptr, 0, nullptr, e.parentId, &e};
        const uint32_t count = e.entryCount;
        const auto* entries =
            count && count <= package_->GetImageSize() / 16
                ? static_cast<const QzEntityEntry*>(package_->GetData(e.entries, count * 16))
                : nullptr;
        if (!entries)
            continue;
        p.typeName = package_->GetText(entries[count - 1].name);
        auto* params = new (std::nothrow) QzPlacementParam[count];
        if (!params)
            continue;
        for (uint32_t k = 0; k < count; ++k) {
            const QzEntityEntry& entry = entries[k];
            // Count 0 and null values stand until the indices are resolved; a parameter that fails
            // keeps its name and place, and freePlacements can delete its null array.
            params[k] = {package_->GetText(entry.name), 0, nullptr};
            const uint32_t m = entry.count;
            const auto* indices =
                m && m <= package_->GetImageSize() / 4
                    ? static_cast<const uint32_t*>(package_->GetData(entry.indices, m * 4))
                    : nullptr;
            auto* values = indices ? new (std::nothrow) uint32_t[m] : nullptr;
            if (!values)
                continue;
            for (uint32_t j = 0; j < m; ++j) {
                const QzPackageItem* item = package_->GetItem(indices[j]);
                values[j] = item ? item->record : 0;
            }
            params[k].count = m;
            params[k].values = values;
        }
        p.params = params;
        p.paramCount = count;
    }
}

void QzScene::freePlacements() {
    if (!placements_)
        return;
    for (uint32_t i = 0; i < entityCount_; ++i) {
        for (uint32_t k = 0; k < placements_[i].paramCount; ++k)
            delete[] placements_[i].params[k].values;
        delete[] placements_[i].params;
    }
    delete[] placements_;
    placements_ = nullptr;
}

void QzScene::createResource(QzResourceRecord& r) {
    const uint64_t id = CreateResource(&r);
    if (!id) {
        const char* name = package_ ? package_->GetText(r.name) : nullptr;
        YqPrintError("QzScene: %s の生成に失敗", name ? name : "");
    }
    r.idLow = uint32_t(id);
    r.idHigh = uint32_t(id >> 32);
}

void QzScene::CreateResources() {
    if (resourcesCreated_)
        return;
    resourcesCreated_ = true;
    if (!resourceCount_)
        return;
    // Each record is created once: the priority blocks name records that go first, and the
    // general pass leaves out what they made.
    std::vector<bool> made(resourceCount_, false);
    auto create = [&](uint32_t index) {
        // Ignores an index past the table and a record that was already handled, even if its
        // creation failed.
        if (index >= resourceCount_ || made[index])
            return;
        made[index] = true;
        createResource(resources_[index]);
    };
    // A priority block is 32 bytes: the resource indices at +0 and +8.
    auto block = [&](uint32_t address) {
        if (const auto* b = static_cast<const uint32_t*>(package_->GetData(address, 32))) {
            create(b[0]);
            create(b[2]);
        }
    };
    // Root word 6: the block count; word 7: the word holding the blocks' address; word 9: one
    // further block, or 0.
    const uint32_t blocks = package_->GetRootWord(6);
    // The address is counted in 64 bits so that a run near the top of the range stops: 0xFFFFFFF0
    // + 32 gives 0x100000010, above the limit, instead of wrapping to 0x10.
    if (const auto* array =
            static_cast<const uint32_t*>(package_->GetData(package_->GetRootWord(7), 4));
        array && blocks <= package_->GetImageSize() / 32)
        for (uint64_t i = 0, at = array[0]; i < blocks && at <= 0xFFFFFFFFu; ++i, at += 32)
            block(uint32_t(at));
    if (const uint32_t extra = package_->GetRootWord(9))
        block(extra);
    for (uint32_t i = 0; i < resourceCount_; ++i)
        if (!skippedType(resources_[i].type))
            create(i);
}

void QzScene::ReleaseResources() {
    if (!resourcesCreated_)
        return;
    resourcesCreated_ = false;
    for (uint32_t i = 0; i < resourceCount_; ++i) {
        QzResourceRecord& r = resources_[i];
        if (!IdOf(&r))
            continue;
        // The hook runs while the record still carries its id; records with id 0, such as failed
        // ones, were skipped above.
        ReleaseResource(&r);
        r.idLow = r.idHigh = 0;
    }
}

void QzScene::resolveReferences() {
    if (referencesResolved_ || !loaded_)
        return;
    // The pass overwrites its own input, so it must not run twice on one image: a second run would
    // take the low half of an id for a resource index.
    referencesResolved_ = true;
    const auto* t = static_cast<const uint32_t*>(package_->GetData(package_->GetRootWord(3), 20));
    if (!t || !t[3])
        return;
    const uint32_t n = t[3];
    const auto* offsets = n <= package_->GetImageSize() / 4
                              ? static_cast<const uint32_t*>(package_->GetData(t[4], n * 4))
                              : nullptr;
    if (!offsets)
        return;
    // Each slot {resource index, -} becomes that resource's 64-bit id; {-1, -1} becomes 0.
    const uint32_t base = guest::toGuest(package_->GetSceneChunk());
    for (uint32_t i = 0; i < n; ++i) {
        auto* slot = static_cast<uint32_t*>(package_->GetData(base + offsets[i], 8));
        if (!slot)
            continue;
        // With record 2 holding id 0x0000000500000007, a slot {2, -} becomes {7, 5}. An index
        // outside the table or a resource that was not created gives 0, as -1 does.
        const QzResourceRecord* r = slot[0] == 0xFFFFFFFFu ? nullptr : GetResourceRecord(slot[0]);
        const uint64_t id = IdOf(r);
        slot[0] = uint32_t(id);
        slot[1] = uint32_t(id >> 32);
    }
}

void QzScene::CreateEntities() {
    if (entitiesCreated_)
        return;
    entitiesCreated_ = true;
    for (uint32_t i = 0; i < entityCount_; ++i) {
        const QzPlacementRecord* p = placements_ + i;
        // Finds only links already registered, so a parent's record has to come before its
        // children's; otherwise the hook gets a null parent.
        QzSceneLink* parent = p->parentId ? FindLink(p->parentId) : nullptr;
        instancing_ = p;
        CreateEntity(p, parent);
        instancing_ = nullptr;
    }
}

void QzScene::DestroyEntities() {
    if (!entitiesCreated_)
        return;
    entitiesCreated_ = false;
    // Each link leaves the scene before its hook runs; its entity goes later.
    while (QzSceneLink* l = first_) {
        // Detaching moves first_ on, so the loop ends even if the hook does not delete the link.
        // It also clears the link's record: inside DestroyEntity its id reads 0 and its type name
        // null.
        l->Detach();
        DestroyEntity(l);
    }
}

void QzScene::Build() {
    CreateResources();
    // Needs the ids from the step before; a slot resolved earlier would receive 0.
    resolveReferences();
    if (!nodesCreated_) {
        nodesCreated_ = true;
        CreateNodes();
    }
    CreateEntities();
}

void QzScene::Unload() {
    DestroyEntities();
    if (nodesCreated_) {
        nodesCreated_ = false;
        DestroyNodes();
    }
    ReleaseResources();
}
