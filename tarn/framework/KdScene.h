#pragma once
// Scenes built from data packages: a scene is the package's scene build. It creates the
// package's objects as resources of the resource server, runs record hooks by name in 32
// ordered passes (the hook tables registered on it), creates an entity for every link record
// (registered creators, or a static model for "*StaticModel") and culls its entities with the
// package's visibility file. The scene server (the "SceneServer" process) owns the default
// scene, keeps the list of scenes and knows the current scene new entities register in.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/layers/QzPackage.h"

class KdScene;
class SvPvsHandle;
struct SvVector;

// One row of a hook table; a table ends with a row whose name is null.
using KdSceneBindFunction = void (*)(KdScene* scene, QzPackageItem* item);
struct KdSceneTypeRow {
    uint32_t flag;     // the passes the hooks run in (one bit each)
    const char* name;  // compared up to the first ':'
    KdSceneBindFunction bind;
    KdSceneBindFunction unbind;
};

class KdScene : public QzPackage {
  public:
    static constexpr uint32_t kStatusError = 0x40000000u;

    // The package new entities register their links in (the scene server's current scene).
    static QzPackage* GetCurrent();
    static void SetCurrent(QzPackage* package);

    // A scene on a package read from a file image of `size` bytes (null: a scene without
    // package). It joins the scene server's list.
    KdScene(const void* file, uint32_t size);
    ~KdScene() override;

    uint32_t GetStatus() const { return status_; }
    // Puts the table at the front of the hook list; 0 when no node could be allocated.
    int AddHookTable(const KdSceneTypeRow* table);
    int RegisterTypeTable(const KdSceneTypeRow* table) { return AddHookTable(table); }
    // Begins the scene: objects, references, records and links, each once.
    virtual void Build();
    bool IsBound() const { return AreRecordsCreated(); }
    // 1 when every entity registered in the scene is ready.
    int AreEntitiesReady() const;

    void SetEntityFlagsMask(uint32_t mask) { entityMask_ = mask; }
    void SetEntityParent(Task* parent) { entityParent_ = parent; }
    uint32_t GetCurrentPass() const { return passBit_; }

    // Object records by index: their resources enabled while the scene holds them so.
    int EnableResource(uint32_t index);
    int DisableResource(uint32_t index);
    int EnableSceneResource();
    int DisableSceneResource();

    // The visibility resource: its record (an object record of the package), its id, and its
    // handle once enabled and loaded.
    void SetPvsRecord(const void* record);
    void SetVisibility(const void* record) { SetPvsRecord(record); }
    const void* GetVisibility() const { return pvsRecord_; }
    uint64_t GetPvsId() const;
    int EnablePvs();
    int DisablePvs();
    const SvPvsHandle* GetPvsHandle() const;
    // Sets the visibility of the scene's links from the view cell of the point (the
    // environment server's second camera without one).
    void UpdateVisibility(const SvVector* viewPoint);
    int32_t GetVisibleCount() const { return visibleCount_; }
    int32_t GetHiddenCount() const { return hiddenCount_; }
    int GetCellFound() const { return cellFound_; }
    void GetCellIndex(int32_t out[3]) const {
        for (int i = 0; i < 3; ++i)
            out[i] = cell_[i];
    }

    void SetResourceRoot(int32_t index);
    const char* GetResourceRoot() const { return resourceRoot_; }
    static const char* GetPackageRoot(int32_t index);

    // Map-parameter hooks: each enables its resource once.
    void EnableTextureMerge() { textureMerge_ = 1; }
    void EnableMergeFile() { mergeFile_ = 1; }
    int IsTextureMergeEnabled() const { return textureMerge_; }
    int IsMergeFileEnabled() const { return mergeFile_; }

    // The item's record when `size` bytes of it lie in the package image, else null.
    void* GetRecord(const QzPackageItem* item, uint32_t size) const;
    // Whether two type names match, comparing up to the first ':' or the end of either text.
    static bool NamesMatch(const char* rowName, const char* itemName);

    KdScene* prevScene = nullptr;
    KdScene* nextScene = nullptr;

    // The record passes, once per pass bit (creation from bit 31 down, release from bit 0 up).
    void CreateRecords() override;
    void ReleaseRecords() override;

  protected:
    uint64_t CreateObject(QzObjectRecord* record) override;
    void DestroyObject(QzObjectRecord* record) override;
    void CreateRecord(QzPackageItem* item) override;
    void ReleaseRecord(QzPackageItem* item) override;
    QzLink* CreateLink(QzLink* parent) override;
    void DeleteLink(QzLink* link) override;

  private:
    struct Node {
        Node* next;
        const KdSceneTypeRow* table;
    };
    int setEnabled(QzObjectRecord* record, int32_t* flag, bool on);
    // The first row with a bind (or, with `unbind`, an unbind) whose name matches, or null.
    const KdSceneTypeRow* findRow(const char* name, bool unbind) const;
    // findRow for an item of the package, remembered over the passes of CreateRecords and
    // ReleaseRecords.
    const KdSceneTypeRow* rowOf(QzPackageItem* item, bool unbind) const;
    void runPasses(bool release);

    uint32_t tag_;
    uint32_t status_ = 0;
    uint32_t entityMask_ = 0xFFFFFFFFu;
    uint32_t passBit_ = 0xFFFFFFFFu;
    Task* entityParent_ = nullptr;
    Node* hooks_ = nullptr;
    int32_t* enabled_ = nullptr;
    int32_t sceneEnabled_ = 0;
    int32_t pvsEnabled_ = 0;
    const void* pvsRecord_ = nullptr;
    int32_t visibleCount_ = 0;
    int32_t hiddenCount_ = 0;
    int32_t cell_[3] = {-1, -1, -1};
    int32_t cellFound_ = 0;
    const char* packageRoot_ = "./data/qz";
    const char* resourceRoot_ = "./data/resource/qz";
    int textureMerge_ = 0;
    int mergeFile_ = 0;
};

// The scene server: the default scene, the list of scenes and the current scene.
class SceneServer : public KdUnit {
  public:
    SceneServer(Task* parent, int32_t first = 0, int32_t second = 0);
    ~SceneServer() override;
    static SceneServer* GetInstance();

    // A new scene on a package file image (null: none), or null when no memory is left.
    static KdScene* CreateScene(const void* file, uint32_t size);
    static void DestroyScene(KdScene* scene);
    static void ReleaseScene(KdScene* scene) { DestroyScene(scene); }

    KdScene* GetDefaultScene() const { return default_; }
    KdScene* GetFirstScene() const { return first_; }
    // Links a scene at the end of the list / takes it off.
    void Add(KdScene* scene);
    void Remove(KdScene* scene);

  private:
    KdScene* first_ = nullptr;
    KdScene* last_ = nullptr;
    KdScene* default_ = nullptr;
};

extern SceneServer* g_pSceneServer;
