#pragma once
// MissionBase: the base of every mission (queue preload files, init, term, update, late update)
// with its preload list.
#include <cstdint>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"

class FileBase;

struct MissionPreload {
    DECLARE_HEAP_ALLOCATED
    FileBase* file = nullptr;
    ListLink link;
};

class MissionBase {
  public:
    DECLARE_HEAP_ALLOCATED

    MissionBase() = default;
    virtual ~MissionBase();
    virtual void Prepare() {}
    virtual void Init() {}
    virtual void Term() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    // Queues a preload file (kept until ReleaseFiles).
    void AddPreload(FileBase* file);
    void ReleaseFiles();
    bool AreFilesLoaded() const;

    int32_t kind = -1;
    IntrusiveList preloads;
};
