#pragma once
// Test and bench support: a file of an id made as a loaded pack would leave it, without
// reading the disc, so screens that look the id up take a reference to it.
#include <cstdint>
#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "tools/stdfixtures/StdFixtures.h"

// A file of the kind for the id, initialised for `heap`, its data a copy of the bytes; the
// file and the copy on the current heap, the file added to the file manager.
template <class Kind>
Kind* AddLoadedFileById(CHeap* heap, int32_t id, const stdfix::Bytes& bytes) {
    void* data = MemAllocAligned(bytes.size(), 16);
    std::memcpy(data, bytes.data(), bytes.size());
    auto* file = new Kind;
    char path[kFileIdPathSize];
    FilePathById(path, id);
    file->InitByPath(path, heap, 0);
    gFileManager->AddFile(nullptr, file);
    file->SetData(data, static_cast<int32_t>(bytes.size()));
    return file;
}
