/*
 * Builds scenes from package images: object records become resources, hook tables bind the
 * package's items, and link records become entity tasks. Hook rows run in 32 passes, one for each
 * flag bit, and release takes the bits in the opposite order. Enabling of resources and of the PVS
 * goes through the resource server and is remembered in flags, so that repeats are harmless. The
 * visibility update then marks links by the PVS cell that holds the eye. A server task lists the
 * scenes and owns a default one, which becomes current again after an entity is created.
 */
#include "tarn/framework/KdScene.h"

#include <cstring>
#include <new>

#include "platform/base/HostAllocator.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdEntityStatic.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/sv/layers/QzLink.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

SceneServer* g_pSceneServer = nullptr;

namespace {

void* packageAlloc(uint32_t size) {
    return YqAlloc(size);
}
void packageFree(void* data) {
    YqFree(data);
}
const QzPackageAllocator kPackageHeap = {&packageAlloc, &packageFree};

// The package image comes from the default heap.
const void* onPackageHeap(const void* file) {
    // Runs while the base class's argument is evaluated, so the allocator is in place before the
    // QzPackage constructor starts.
    QzPackageSetAllocator(&kPackageHeap);
    return file;
}

QzPackage* g_current = nullptr;

// Indexed like kResourceRoots: 0 is the data tree, 1 the test mission tree.
constexpr const char* kPackageRoots[2] = {"./data/qz", "./test/mission/qz"};
constexpr const char* kResourceRoots[2] = {"./data/resource/qz", "./test/mission/resource/qz"};

// Registers the server by name at static initialisation, so the process manager can launch it
// through KdProcessCreate; its constructor ignores both integer arguments.
KdProcessEntry g_sceneServerEntry("SceneServer", &KdProcessCreate<SceneServer>);

}  // namespace

// ---- KdScene ----

QzPackage* KdScene::GetCurrent() {
    return g_current;
}

void KdScene::SetCurrent(QzPackage* package) {
    g_current = package;
}

// A null file is accepted and makes an empty scene, as the server's default one is; a file without
// a root sets the error status instead. Construction never reports failure by itself, so the
// status has to be checked.
KdScene::KdScene(const void* file, uint32_t size)
    : QzPackage(onPackageHeap(file), size), tag_(YqMakeTag("BASE")) {
    if (file && !GetRoot())
        status_ |= kStatusError;
    if (GetObjectRecordCount()) {
        // One flag for each object record, zeroed by the trailing parentheses: every resource
        // starts out disabled.
        enabled_ = new (std::nothrow) int32_t[GetObjectRecordCount()]();
        if (!enabled_)
            status_ |= kStatusError;
    }
    if (g_pSceneServer)
        g_pSceneServer->Add(this);
}

KdScene::~KdScene() {
    // Disabling comes first because setEnabled needs the records' handles, which are gone once the
    // objects are destroyed.
    DisableSceneResource();
    for (uint32_t i = 0; i < GetObjectRecordCount(); ++i)
        DisableResource(i);
    // DisablePvs reads the id out of the record, so the pointer is cleared only afterwards.
    DisablePvs();
    pvsRecord_ = nullptr;
    // Links registered in a scene that was never begun (the default scene's) are not its own.
    if (IsBegun()) {
        End();
    } else {
        if (AreRecordsCreated())
            ReleaseRecords();
        if (AreObjectsCreated())
            DestroySceneObjects();
    }
    // The hook nodes are freed after the release above, whose passes still search them for unbind
    // rows. Only the nodes belong to the scene, not the tables they point to.
    while (hooks_) {
        Node* next = hooks_->next;
        delete hooks_;
        hooks_ = next;
    }
    delete[] enabled_;
    if (g_pSceneServer)
        g_pSceneServer->Remove(this);
    if (g_current == this)
        g_current = nullptr;
    tag_ = kYqTagDead;
}

// The table is kept by pointer and must outlive the scene's use of it; a row with a null name ends
// it. New tables go to the front, so the latest one added wins when two match the same item.
int KdScene::AddHookTable(const KdSceneTypeRow* table) {
    Node* node = new (std::nothrow) Node{hooks_, table};
    if (!node)
        return 0;
    hooks_ = node;
    return 1;
}

// A colon ends a name just as the terminator does: "door:1" matches "door" and "door:2" but not
// "doors". A null name matches nothing.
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

void KdScene::Build() {
    if (!IsBegun())
        Begin();
}

uint64_t KdScene::CreateObject(QzObjectRecord* r) {
    const char* name = GetText(r->name);
    if (!name)
        return 0;
    // Flag 0x100 takes the parent from the object table and its part number from subIndex; 0x200
    // alone takes the scene's own object and subIndex2. With both set, 0x100 wins. The parent must
    // already have its handle, so it has to be created earlier.
    if (r->flags & 0x300) {
        const bool part = (r->flags & 0x100) != 0;
        const int32_t sub = part ? r->subIndex : r->subIndex2;
        if (sub == -1)
            return 0;
        // A part of a parent that has no resource (left out, or not yet made) is not made either:
        // without its parent it would read a file of its own.
        const uint64_t p =
            GetHandle(part ? GetObjectRecord(uint32_t(r->tableIndex)) : GetSceneObjectRecord());
        if (!p) {
            YqPrintError("[KdScene] %s: its parent resource does not exist.", name);
            return 0;
        }
        // The 64-bit parent handle travels as two words, low half first.
        return RcsvCreateResource(r->type, resourceRoot_, name, 0, uint32_t(p), uint32_t(p >> 32),
                                  sub);
    }
    return RcsvCreateResource(r->type, resourceRoot_, name, 0, 0, 0, -1);
}

void KdScene::DestroyObject(QzObjectRecord* r) {
    if (ResourceServer* s = ResourceServer::GetInstance())
        s->DestroyResource(GetHandle(r));
}

// A row counts only if it has the callback asked for, so one with just a bind is passed over on
// release and the search goes on to later rows and tables. Bind and unbind may therefore come from
// different rows.
const KdSceneTypeRow* KdScene::findRow(const char* name, bool unbind) const {
    for (const Node* n = hooks_; n; n = n->next)
        for (const KdSceneTypeRow* row = n->table; row && row->name; ++row)
            if ((unbind ? row->unbind : row->bind) && NamesMatch(row->name, name))
                return row;
    return nullptr;
}

namespace {

// The rows found for the items of the scene whose passes run: the 32 passes differ only in the
// bit they test, so each item's search runs once. An entry holds while the scene's tables and
// the item's name are the ones it was found for.
struct PassRows {
    struct Entry {
        const char* name = nullptr;
        const KdSceneTypeRow* row = nullptr;
        bool found = false;
    };
    const void* scene = nullptr;
    const void* hooks = nullptr;  // the scene's tables the entries were found in
    bool unbind = false;
    host::HostVector<Entry> entries;  // by item index (host memory: the game's heap is untouched)
};

PassRows g_passRows;

}  // namespace

const KdSceneTypeRow* KdScene::rowOf(QzPackageItem* item, bool unbind) const {
    const char* name = GetItemTypeName(item);
    QzPackageItem* first = GetItem(0);
    // Tables added meanwhile (by a hook) change the rows: the search runs each time from then on.
    if (g_passRows.scene != this || g_passRows.hooks != hooks_ || g_passRows.unbind != unbind ||
        !first || item < first || item >= first + g_passRows.entries.size())
        return findRow(name, unbind);
    PassRows::Entry& e = g_passRows.entries[size_t(item - first)];
    // A null row is a valid cached answer, hence the separate found flag. Names are compared by
    // address, which is enough to notice that an item now points at another name.
    if (!e.found || e.name != name) {
        e.name = name;
        e.row = findRow(name, unbind);
        e.found = true;
    }
    return e.row;
}

void KdScene::CreateRecord(QzPackageItem* item) {
    // A row is called once for each bit set in its flag: 0x80000001 binds in the first pass and
    // again in the last. A row whose flag is 0 is not called at all.
    if (const KdSceneTypeRow* row = rowOf(item, false))
        if (row->flag & passBit_)
            row->bind(this, item);
}

void KdScene::ReleaseRecord(QzPackageItem* item) {
    if (const KdSceneTypeRow* row = rowOf(item, true))
        if (row->flag & passBit_)
            row->unbind(this, item);
}

void KdScene::runPasses(bool release) {
    // Another scene's passes (run from a hook) keep their own rows and find these on return.
    PassRows outer = std::move(g_passRows);
    g_passRows = PassRows{};
    g_passRows.scene = this;
    g_passRows.hooks = hooks_;
    g_passRows.unbind = release;
    g_passRows.entries.resize(GetItemCount());
    for (int i = 0; i < 32; ++i) {
        // Creation goes from bit 31 down to 0 and release from 0 up to 31, so what was bound first
        // is unbound last. A row with flag 0x4 runs at i = 29 on creation and at i = 2 on release.
        passBit_ = 1u << (release ? i : 31 - i);
        if (release)
            QzPackage::ReleaseRecords();
        else
            QzPackage::CreateRecords();
    }
    // Outside the passes any nonzero row flag matches, so a single record can be bound or released
    // on its own.
    passBit_ = 0xFFFFFFFFu;
    g_passRows = std::move(outer);
}

void KdScene::CreateRecords() {
    runPasses(false);
}

void KdScene::ReleaseRecords() {
    runPasses(true);
}

QzLink* KdScene::CreateLink(QzLink* parentLink) {
    const QzLinkRecord* record = GetCurrentLinkRecord();
    // The parent task is the parent link's entity if it is one, else entityParent_, else the main
    // process.
    Task* parent = parentLink ? dynamic_cast<KdEntity*>(parentLink) : nullptr;
    if (!parent)
        parent = entityParent_ ? entityParent_ : KdProcessGetMainProcess();
    if (!parent) {
        YqPrintError("[KdScene] no parent task for entity %u.", unsigned(record ? record->id : 0));
        return nullptr;
    }
    // The entity's creator is chosen by its type name, the name of the record's last entry.
    const char* typeName = nullptr;
    // Entries are 16 bytes each, so a count above a sixteenth of the image size cannot be real and
    // is refused before the multiplication. With entries at 0x100 and a count of 3, the last one
    // is read at 0x120.
    if (record && record->entryCount && record->entryCount <= GetImageSize() / 16)
        if (const auto* e = static_cast<const QzLinkEntry*>(
                GetData(uint32_t(record->entries + (uint64_t(record->entryCount) - 1) * 16), 16)))
            typeName = GetText(e->name);
    // The scene is current while the entity is constructed, so code run from there can find it
    // through GetCurrent. Afterwards the default scene is set, not whichever was current before.
    SetCurrent(this);
    KdEntity* e = nullptr;
    if (typeName && std::strcmp(typeName, "*StaticModel") == 0)
        e = new KdEntityStatic(parent);
    else
        e = KdEntityCreateByName(parent, typeName, entityMask_);
    SetCurrent(g_pSceneServer ? g_pSceneServer->GetDefaultScene() : nullptr);
    return e;
}

void KdScene::DeleteLink(QzLink* link) {
    // Entities are tasks, so they are told to Kill themselves instead of being deleted here; a
    // link that is not an entity is left alone.
    if (auto* e = dynamic_cast<KdEntity*>(link))
        e->Kill();
}

// A scene without links counts as ready, while a link that is not an entity keeps the answer at 0.
int KdScene::AreEntitiesReady() const {
    int ready = 1;
    ForEachLink([&](QzLink* l) {
        auto* e = dynamic_cast<KdEntity*>(l);
        if (!e || !(e->GetStatus() & Task::kStatusReady))
            ready = 0;
    });
    return ready;
}

// Returns 1 without asking the server if the flag already has the wanted value, so calls do not
// nest: two enables are undone by one disable. The flag changes only when the server agrees, which
// lets a failed request be repeated.
int KdScene::setEnabled(QzObjectRecord* r, int32_t* flag, bool on) {
    if (!r || !flag || !GetHandle(r))
        return 0;
    if (*flag == int32_t(on))
        return 1;
    ResourceServer* s = ResourceServer::GetInstance();
    if (!s)
        return 0;
    const int ok = on ? s->EnableResource(GetHandle(r)) : s->DisableResource(GetHandle(r));
    if (ok)
        *flag = on;
    return ok;
}

int KdScene::EnableResource(uint32_t index) {
    QzObjectRecord* r = GetObjectRecord(index);
    // GetObjectRecord vets the index before enabled_ is touched; the array is null when there are
    // no records or its allocation failed.
    return r && enabled_ ? setEnabled(r, &enabled_[index], true) : 0;
}

int KdScene::DisableResource(uint32_t index) {
    QzObjectRecord* r = GetObjectRecord(index);
    return r && enabled_ ? setEnabled(r, &enabled_[index], false) : 0;
}

int KdScene::EnableSceneResource() {
    return setEnabled(GetSceneObjectRecord(), &sceneEnabled_, true);
}

int KdScene::DisableSceneResource() {
    return setEnabled(GetSceneObjectRecord(), &sceneEnabled_, false);
}

// The first record set stays; later calls are ignored. Only the pointer is kept, so the record
// must stay valid while the scene uses it.
void KdScene::SetPvsRecord(const void* record) {
    if (!pvsRecord_)
        pvsRecord_ = record;
}

uint64_t KdScene::GetPvsId() const {
    if (!pvsRecord_)
        return 0;
    // The id is the record's first eight bytes, low word first: words 5 and 1 give 0x100000005.
    // Copying them avoids any alignment demand on the record.
    uint32_t w[2];
    std::memcpy(w, pvsRecord_, 8);
    return (uint64_t(w[1]) << 32) | w[0];
}

int KdScene::EnablePvs() {
    const uint64_t id = GetPvsId();
    ResourceServer* s = ResourceServer::GetInstance();
    if (!id || !s)
        return 0;
    if (pvsEnabled_)
        return 1;
    pvsEnabled_ = s->EnableResource(id);
    return pvsEnabled_;
}

// Succeeds when nothing was enabled. Unlike setEnabled, it clears the flag before the request,
// whatever the server answers.
int KdScene::DisablePvs() {
    const uint64_t id = GetPvsId();
    ResourceServer* s = ResourceServer::GetInstance();
    if (!pvsEnabled_ || !id || !s)
        return pvsEnabled_ ? 0 : 1;
    pvsEnabled_ = 0;
    return s->DisableResource(id);
}

const SvPvsHandle* KdScene::GetPvsHandle() const {
    ResourceServer* s = ResourceServer::GetInstance();
    const uint64_t id = GetPvsId();
    if (!pvsEnabled_ || !id || !s || s->GetResourceStatus(id) != kRcsvStatusLoaded)
        return nullptr;
    auto* pvs = dynamic_cast<SvPvs*>(s->GetResource(id));
    return pvs ? pvs->GetHandle() : nullptr;
}

// Works from the given view point or, without one, from camera 1. Whenever the PVS is not loaded
// or the eye lies in no cell, all links are shown, so missing data never hides anything.
void KdScene::UpdateVisibility(const SvVector* viewPoint) {
    visibleCount_ = hiddenCount_ = 0;
    cell_[0] = cell_[1] = cell_[2] = -1;
    cellFound_ = 0;
    auto setAll = [&] {
        ForEachLink([&](QzLink* l) {
            l->visible = 1;
            ++visibleCount_;
        });
    };
    const SvPvsHandle* handle = GetPvsHandle();
    if (!handle) {
        setAll();
        return;
    }
    // Bits 12 to 15 of the first root word choose how links name their nodes: 0 by index, 1 by a
    // two-word key. Other values leave the controlled links visible.
    const uint32_t mode = (GetRootWord(0) >> 12) & 0xFu;
    if (mode == 0) {
        // The server needs no null check here, since GetPvsHandle could not have returned a handle
        // without it.
        ResourceServer* s = ResourceServer::GetInstance();
        auto* pvs = dynamic_cast<SvPvs*>(s->GetResource(GetPvsId()));
        if (pvs && !pvs->validated) {
            // The node indices of the scene's links, checked against the file once.
            int32_t n = 0;
            ForEachLink([&](QzLink* l) {
                if (const QzLinkRecord* r = l->GetLinkRecord())
                    n += (r->flags & QzLinkRecord::kHasNode) ? 1 : 0;
            });
            uint32_t* nodes = n ? new (std::nothrow) uint32_t[n] : nullptr;
            int32_t k = 0;
            ForEachLink([&](QzLink* l) {
                if (const QzLinkRecord* r = nodes ? l->GetLinkRecord() : nullptr)
                    if ((r->flags & QzLinkRecord::kHasNode) && k < n)
                        nodes[k++] = r->nodeIndex;
            });
            const int ok = pvs->ValidateNodes(nodes, k);
            delete[] nodes;
            if (!ok) {
                ErrorDialogPrintf(9001, "[ERROR][KdScene] PVS node num error!");
                return;
            }
        }
        if (!pvs || !pvs->GetHandle())
            return;
    }
    SvVector eye = {0, 0, 0, 1};
    if (viewPoint)
        eye = *viewPoint;
    else if (SvCamera* c = g_pEnvServer ? g_pEnvServer->GetCamera(1) : nullptr)
        c->GetPosition(&eye);
    SvPvsCell* cell = nullptr;
    const float point[3] = {eye.x, eye.y, eye.z};
    if (!handle->FindCell(&cell, &cell_[0], &cell_[1], &cell_[2], point)) {
        cell_[0] = cell_[1] = cell_[2] = -1;
        setAll();
        return;
    }
    cellFound_ = 1;
    ForEachLink([&](QzLink* l) {
        const QzLinkRecord* r = l->GetLinkRecord();
        // Links not under PVS control keep their visible flag and enter neither count.
        if (!r || !(r->flags & QzLinkRecord::kPvsControlled))
            return;
        int visible = 1;
        if (mode == 0 && (r->flags & QzLinkRecord::kHasNode)) {
            visible = SvPvsTestNode(&cell, r->nodeIndex);
        } else if (mode == 1) {
            uint32_t node = 0;
            // A key that is not found leaves the link visible.
            if (handle->LookupNodeKey(&node, r->nodeKeyLow, r->nodeKeyHigh))
                visible = SvPvsTestNode(&cell, node);
        }
        l->visible = visible ? 1 : 0;
        ++(visible ? visibleCount_ : hiddenCount_);
    });
}

void KdScene::SetResourceRoot(int32_t index) {
    // Any other index keeps the present root. CreateObject reads it, so a change affects only
    // resources created later.
    if (index == 0 || index == 1)
        resourceRoot_ = kResourceRoots[index];
}

const char* KdScene::GetPackageRoot(int32_t index) {
    return index == 0 || index == 1 ? kPackageRoots[index] : nullptr;
}

void* KdScene::GetRecord(const QzPackageItem* item, uint32_t size) const {
    return GetItemRecord(item, size);
}

// ---- SceneServer ----

SceneServer::SceneServer(Task* parent, int32_t, int32_t) : KdUnit(parent) {
    SetTag(YqMakeTag("SSCN"));
    // Set before the default scene is made, because the scene's constructor adds itself to the
    // list through this pointer.
    g_pSceneServer = this;
    default_ = new (std::nothrow) KdScene(nullptr, 0);
    if (!default_) {
        SetStatus(GetStatus() | kStatusError | kStatusFinished);
        SetFlags(kInertFlags);
        YqPrintError("[SceneServer] failed to create default KdScene.\n");
        return;
    }
    KdScene::SetCurrent(default_);
    SetStatus(GetStatus() | kStatusReady);
}

SceneServer::~SceneServer() {
    // The global still points here, so the default scene can unlink itself. Other scenes are not
    // deleted; once the global is null, their destructors skip the unlinking.
    delete default_;
    default_ = nullptr;
    first_ = last_ = nullptr;
    if (g_pSceneServer == this)
        g_pSceneServer = nullptr;
}

SceneServer* SceneServer::GetInstance() {
    return g_pSceneServer;
}

KdScene* SceneServer::CreateScene(const void* file, uint32_t size) {
    // The constructor lists the scene and the destructor unlinks it, so neither function touches
    // the list. Null means out of memory; a bad file still gives a scene, with its error status
    // set.
    return new (std::nothrow) KdScene(file, size);
}

void SceneServer::DestroyScene(KdScene* scene) {
    delete scene;
}

void SceneServer::Add(KdScene* scene) {
    // Appending keeps the list in creation order. The conditional below picks which pointer to
    // write: the old tail's next or, in an empty list, the head.
    scene->prevScene = last_;
    scene->nextScene = nullptr;
    (last_ ? last_->nextScene : first_) = scene;
    last_ = scene;
}

void SceneServer::Remove(KdScene* scene) {
    // The search makes removal harmless for a scene that was never listed, such as one made before
    // the server existed.
    for (KdScene* s = first_; s; s = s->nextScene)
        if (s == scene) {
            (scene->prevScene ? scene->prevScene->nextScene : first_) = scene->nextScene;
            (scene->nextScene ? scene->nextScene->prevScene : last_) = scene->prevScene;
            scene->prevScene = scene->nextScene = nullptr;
            return;
        }
}
