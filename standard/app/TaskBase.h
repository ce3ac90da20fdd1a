#pragma once
// TaskBase: the base of every task (init, term, update, draw per scene slot, scene-draw hook),
// with its nodes, its reference-counted resource registry, resource sets and child tasks.
#include <cstdint>
#include <utility>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/TaskNode.h"

class FileBase;

struct ResourceRecord {
    DECLARE_HEAP_ALLOCATED
    int32_t id = 0;
    CHeap* heap = nullptr;
    int32_t count = 0;
    FileBase* file = nullptr;
    ListLink link;
};

struct ResourceSetRecord {
    DECLARE_HEAP_ALLOCATED
    static constexpr uint32_t kMaxMembers = 32;
    FileBase* setFile = nullptr;
    CHeap* heap = nullptr;
    int32_t id = 0;
    uint32_t memberCount = 0;
    FileBase* members[kMaxMembers] = {};
    ListLink link;
    int32_t count = 0;
};

class TaskBase {
  public:
    DECLARE_HEAP_ALLOCATED

    TaskBase(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
             int32_t creatorRow, int32_t creatorArgument);
    virtual ~TaskBase();
    virtual void Init() {}
    virtual void Term() {}
    virtual void Update() {}
    virtual void Draw(int /*sceneSlot*/) {}
    virtual void OnSceneDraw() {}

    // Nodes.
    template <class T, class... Args>
    int32_t AddNode(CHeap* heap, Args&&... args) {
        CHeap* h = heap != nullptr ? heap : workHeap;
        const int32_t id = nextNodeId;
        HeapScope scope(h);
        T* node = new T(this, id, h, std::forward<Args>(args)...);
        if (node == nullptr) {
            return -1;
        }
        ++nextNodeId;
        nodes.Append(&node->link, node);
        node->Create();
        return id;
    }
    TaskNode* FindNode(int32_t id) const;
    void DestroyNode(int32_t id);
    void DestroyNodeObject(TaskNode* node);
    void TickNodes();
    void DrawNodes(int sceneSlot);

    // Resources by (id, heap).
    ResourceRecord* FindResource(int32_t id, const CHeap* heap) const;
    FileBase* AcquireResource(int32_t id, CHeap* heap, uint32_t loadFlags);
    // The same for a whole data file of the id (an image archive) instead of a layout pack.
    FileBase* AcquireFileResource(int32_t id, CHeap* heap, uint32_t loadFlags);
    void ReleaseResource(FileBase* file);
    ResourceSetRecord* FindResourceSet(int32_t id, const CHeap* heap) const;
    ResourceSetRecord* AcquireResourceSet(int32_t id, CHeap* heap, uint32_t loadFlags);
    // Adds a member file read from the set file (a layout pack, or a plain data file); false
    // when the set is full.
    bool AddResourceSetMember(ResourceSetRecord* set, int32_t memberId, uint32_t loadFlags,
                              bool layoutPack = true);
    void ReleaseResourceSet(int32_t id, const CHeap* heap);

    // Deferred deletion at the end of the manager's current update pass.
    void RequestDelete();
    // Children deleted, nodes destroyed, Term, unlinked (run by the manager before deletion).
    void Shutdown();

    bool IsInitialised() const { return priorityLink.Linked(); }

    int32_t nextNodeId = 0;
    uint32_t updateMask = 1;
    uint32_t drawMask = 1;
    int32_t row;
    int32_t argument;
    int32_t priorityList;
    CHeap* workHeap;
    uint32_t sceneMask = 0;
    int32_t timeGroup = 0;
    float timeScale = 1.0f;
    float timeScaleSq = 1.0f;
    IntrusiveList nodes;
    IntrusiveList resources;
    IntrusiveList resourceSets;
    IntrusiveList children;
    ListLink childLink;
    ListLink priorityLink;
    ListLink newLink;
    ListLink deleteLink;
};
