#pragma once
// Serves the file manager's queued loads from files built in memory, as the disc would: a whole
// file, or an archive member from its offset up to the next member's.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "standard/core/MemoryManager.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "tools/stdfixtures/StdFixtures.h"

struct QueuedLoads {
    std::map<int32_t, stdfix::Bytes> files;
    // Member offsets of the archives among the files.
    std::map<int32_t, std::vector<uint32_t>> offsets;
    std::map<int32_t, int32_t> delivered;
    std::map<int32_t, std::vector<uint32_t>> at;

    void Add(int32_t id, stdfix::Bytes bytes, std::vector<uint32_t> members = {}) {
        files[id] = std::move(bytes);
        if (!members.empty()) {
            offsets[id] = std::move(members);
        }
    }
    // Hands every queued load its bytes; a load of a file not given fails the test.
    void Deliver() {
        while (FileBase* f = gFileManager->QueueHead()) {
            f->queueLink.Unlink();
            if (f->state == FileBase::kLoaded) {
                continue;
            }
            int32_t id = -1;
            for (const auto& entry : files) {
                char path[kFileIdPathSize];
                FilePathById(path, entry.first);
                if (std::strcmp(path, f->GetPath()) == 0) {
                    id = entry.first;
                }
            }
            if (id < 0) {
                ADD_FAILURE() << "unexpected load of " << f->GetPath();
                continue;
            }
            const stdfix::Bytes& file = files[id];
            uint32_t from = 0;
            uint32_t size = static_cast<uint32_t>(file.size());
            if (auto* member = dynamic_cast<FileFromArchive*>(f)) {
                from = member->memberOffset;
                size = MemberSize(id, from);
            }
            ++delivered[id];
            at[id].push_back(from);
            auto* into = static_cast<uint8_t*>(f->buffer);
            if (into == nullptr) {
                into = static_cast<uint8_t*>(MemAllocAligned(size + 16, 16));
            }
            std::memcpy(into, file.data() + from, size);
            f->SetData(into, static_cast<int32_t>(size));
        }
    }
    uint32_t MemberSize(int32_t id, uint32_t from) const {
        const stdfix::Bytes& file = files.at(id);
        const auto o = offsets.find(id);
        if (o == offsets.end()) {
            return static_cast<uint32_t>(file.size()) - from;
        }
        for (size_t i = 0; i < o->second.size(); ++i) {
            if (o->second[i] == from) {
                return (i + 1 < o->second.size() ? o->second[i + 1] : file.size()) - from;
            }
        }
        return 0;
    }
};
