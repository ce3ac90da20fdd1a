#pragma once
// Scenes built from data packages: a scene keeps its own package image, the type tables
// registered on it, and binds every package item through the first matching type row, pass by
// pass, when it is built; its destruction unbinds them again.
#include <cstdint>

#include "tarn/sv/QzPackage.h"

class KdScene;

// One row of a type table; a table ends with a row whose name is null.
using KdSceneBindFunction = void (*)(KdScene* scene, QzPackageItem* item);
struct KdSceneTypeRow {
    uint32_t flag;     // the bind pass (one bit)
    const char* name;  // compared up to the first ':'
    KdSceneBindFunction bind;
    KdSceneBindFunction unbind;
};

class KdScene {
  public:
    KdScene(const void* file, uint32_t size);
    virtual ~KdScene();
    KdScene(const KdScene&) = delete;
    KdScene& operator=(const KdScene&) = delete;

    // Puts the table at the front of the search; 0 when no node could be allocated.
    int RegisterTypeTable(const KdSceneTypeRow* table);
    // Runs the binding passes (once).
    virtual void Build();

    QzPackage* GetPackage() const { return package_; }
    bool IsBound() const { return bound_; }
    // Map-parameter hooks: each enables its resource once.
    void EnableTextureMerge() { textureMerge_ = 1; }
    void EnableMergeFile() { mergeFile_ = 1; }
    void SetVisibility(const void* record) {
        if (!visibility_)
            visibility_ = record;
    }
    int IsTextureMergeEnabled() const { return textureMerge_; }
    int IsMergeFileEnabled() const { return mergeFile_; }
    const void* GetVisibility() const { return visibility_; }

    // The item's record when `size` bytes of it lie in the package image, else null.
    void* GetRecord(const QzPackageItem* item, uint32_t size) const;

    // Whether two type names match, comparing up to the first ':' or the end of either text.
    static bool NamesMatch(const char* rowName, const char* itemName);

  private:
    struct Node {
        Node* next;
        const KdSceneTypeRow* table;
    };
    const KdSceneTypeRow* findRow(const char* typeName, bool unbinding) const;
    void runPasses(bool unbinding);

    QzPackage* package_ = nullptr;
    Node* tables_ = nullptr;
    bool built_ = false;
    bool bound_ = false;
    int textureMerge_ = 0;
    int mergeFile_ = 0;
    const void* visibility_ = nullptr;
};

// The scene server: creates and releases scenes.
namespace SceneServer {
// A scene reading its package from a file image of `size` bytes; null when no memory is left.
KdScene* CreateScene(const void* file, uint32_t size);
void ReleaseScene(KdScene* scene);
}  // namespace SceneServer
