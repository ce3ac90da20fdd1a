#pragma once
// A loaded ".qze" package: the file's "QZEN" chunk with its "QZEC" chunk copied into one compact
// image of the package's own (byte order fixed, pointers relocated), and the root record inside
// it. The records of the package are used in place in that image.
//
// The package also builds the scene it describes: it creates its object records, resolves the
// reference slots to their objects' handles, hands its records to the derived class and creates
// one link per link record, parents first. The derived class (the framework's scene) makes what
// each entry stands for. Links register in a 31-bucket table by id.
//
// Scene tables (root words, guest addresses read in place): word 1 the record table {-, count,
// 16-byte records}; word 2 the link table {-, count, 64-byte link records}; word 3 the
// scene-object table {scene-level object index + 1 (0: none), count, 64-byte object records,
// reference-slot count, reference-slot offsets}; words 6 and 7 the priority blocks (count, and
// the word holding their address) and word 9 one further block: the objects they name are
// created before all others. An object that could not be made logs "QzScene: <name> の生成に失敗".
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvChunk.h"

class QzLink;

// One record of a package's record table (16 bytes; words are guest addresses).
struct QzPackageItem {
    uint32_t first;
    uint32_t typeName;  // NUL-terminated type name
    uint32_t third;
    uint32_t record;  // what the record binds: its data in the image
};
static_assert(sizeof(QzPackageItem) == 16);

// An object record of the scene-object table.
struct QzObjectRecord {
    uint32_t flags;      // 0x100: a part of the object of table entry tableIndex; 0x200: of
                         // the scene-level object, with subIndex2
    int32_t tableIndex;  // object record whose object is the parent
    int32_t subIndex;
    uint32_t name;  // the file name
    int32_t type;
    int32_t subIndex2;
    uint32_t handleLow, handleHigh;  // the object's handle once created, 0 before
    uint32_t spare[8];
};
static_assert(sizeof(QzObjectRecord) == 64);

// A link record's named entry: count indices into the record table.
struct QzLinkEntry {
    uint32_t name;
    uint32_t count;
    uint32_t indices;
    uint32_t spare;
};
static_assert(sizeof(QzLinkEntry) == 16);

struct QzLinkRecord {
    uint32_t id;
    uint32_t value;
    uint32_t entryCount;
    uint32_t entries;  // the last entry's name is the type name
    uint32_t flags;    // kPvsControlled, kHasNode
    uint32_t nodeIndex;
    uint32_t parentId;
    uint32_t spare0;
    uint32_t nodeKeyLow, nodeKeyHigh;
    uint32_t spare[6];
    static constexpr uint32_t kPvsControlled = 1u << 0;
    static constexpr uint32_t kHasNode = 1u << 1;
};
static_assert(sizeof(QzLinkRecord) == 64);

// Where the image comes from: the package's own memory (guest memory; the default heap of the
// program unless set otherwise).
struct QzPackageAllocator {
    void* (*alloc)(uint32_t size);
    void (*free)(void* data);
};
void QzPackageSetAllocator(const QzPackageAllocator* allocator);

class QzPackage {
  public:
    static constexpr int kBuckets = 31;

    // Reads the image from a file of `size` bytes (null: an empty package). A file that cannot
    // be read prints "QzPackage Data Load Error." and leaves the package without root.
    QzPackage(const void* file, size_t size);
    virtual ~QzPackage();
    QzPackage(const QzPackage&) = delete;
    QzPackage& operator=(const QzPackage&) = delete;

    bool LoadImage(const void* file, size_t size);
    bool PrepareRoot();
    void FreeImage();

    uint8_t* GetImage() const { return image_; }
    uint32_t GetImageSize() const { return imageSize_; }
    uint32_t* GetRoot() const { return root_; }
    // The record table of the root record (count 0 / null without one).
    uint32_t GetItemCount() const { return itemCount_; }
    QzPackageItem* GetItem(uint32_t index) const;
    // The item's type name, or null when it does not lie in the image.
    const char* GetItemTypeName(const QzPackageItem* item) const;
    // The item's record, or null when it does not lie in the image with `size` bytes.
    void* GetItemRecord(const QzPackageItem* item, uint32_t size = 4) const;
    // The `size` bytes at a guest address when they lie in the image, else null.
    void* GetData(uint32_t guestAddress, uint32_t size) const;
    // The terminated text at a guest address when it lies in the image, else null.
    const char* GetText(uint32_t guestAddress) const;
    // Root word `index` (0 without a root or beyond the root's own data).
    uint32_t GetRootWord(uint32_t index) const;
    // The copied "QZEC" chunk (reference-slot offsets count from its start), or null.
    SvChunkHeader* GetSceneChunk() const { return qzec_; }

    // The scene-object table and the link table (each whole in the image, or empty).
    uint32_t GetObjectRecordCount() const { return objectRecordCount_; }
    QzObjectRecord* GetObjectRecord(uint32_t index) const {
        return index < objectRecordCount_ ? objectRecords_ + index : nullptr;
    }
    // The scene-level object record, or null.
    QzObjectRecord* GetSceneObjectRecord() const;
    uint32_t GetLinkRecordCount() const { return linkRecordCount_; }
    static uint64_t GetHandle(const QzObjectRecord* r) {
        return r ? (uint64_t(r->handleHigh) << 32) | r->handleLow : 0;
    }

    // The scene: objects, references, records and links; false without a root.
    virtual bool Begin();
    // Links, records, then objects.
    virtual bool End();
    // Calls every link's notification, bucket by bucket.
    virtual int NotifyLinks();
    virtual void CreateSceneObjects();
    virtual void DestroySceneObjects();
    virtual void CreateRecords();
    virtual void ReleaseRecords();
    virtual void BuildLinks();
    virtual void DestroyLinks();
    void ResolveReferences();

    bool IsBegun() const { return begun_; }
    bool AreRecordsCreated() const { return recordsCreated_; }
    bool AreObjectsCreated() const { return objectsCreated_; }
    int32_t GetRecordCount() const { return recordCount_; }
    int32_t GetObjectCount() const { return objectCount_; }

    int GetLinkCount() const { return linkCount_; }
    // First link of the id in its bucket, or null.
    QzLink* FindLink(uint32_t id) const;
    // Link by its place in the link array (bucket by bucket, as built), or null outside.
    QzLink* GetLink(int index) const;
    void AddLink(QzLink* link);
    void RemoveLink(QzLink* link);
    // Visits every link bucket by bucket, in chain order.
    template <class F>
    void ForEachLink(F f) const;
    // The link record being created (set only during each CreateLink), or null.
    const QzLinkRecord* GetCurrentLinkRecord() const { return currentLink_; }

  protected:
    // What the derived scene makes for each entry.
    virtual uint64_t CreateObject(QzObjectRecord* record) = 0;
    virtual void DestroyObject(QzObjectRecord* record) = 0;
    virtual void CreateRecord(QzPackageItem* record) = 0;
    virtual void ReleaseRecord(QzPackageItem* record) = 0;
    // Makes the link of the current link record: the object made constructs its QzLink with
    // this package as owner during the call.
    virtual QzLink* CreateLink(QzLink* parent) = 0;
    virtual void DeleteLink(QzLink* link) = 0;

  private:
    friend class QzLink;
    struct Bucket {
        QzLink* head;
        QzLink* tail;
    };
    bool inImage(uint32_t guestAddress, uint32_t size) const;
    void readTable();
    void readSceneTables();
    void createObject(QzObjectRecord& r);
    void freeLinkArray();

    Bucket buckets_[kBuckets] = {};
    QzLink** linkArray_ = nullptr;
    uint8_t* image_ = nullptr;
    uint32_t imageSize_ = 0;
    uint32_t* root_ = nullptr;
    const QzLinkRecord* currentLink_ = nullptr;
    bool recordsCreated_ = false;
    bool objectsCreated_ = false;
    bool begun_ = false;
    bool referencesResolved_ = false;
    int32_t recordCount_ = 0;
    int32_t objectCount_ = 0;
    int linkCount_ = 0;
    int linkArrayCount_ = 0;

    SvChunkHeader* qzec_ = nullptr;
    QzPackageItem* items_ = nullptr;
    uint32_t itemCount_ = 0;
    QzObjectRecord* objectRecords_ = nullptr;
    uint32_t objectRecordCount_ = 0;
    uint32_t sceneObject_ = 0;
    QzLinkRecord* linkRecords_ = nullptr;
    uint32_t linkRecordCount_ = 0;
};
