/*
 * Keeps one table, built on first use, that maps file ids to installed names, sizes and head
 * digests. Lookups scan it by id, and the setters change the shared records in place until a reset
 * rebuilds them. FileDigestCheck stands apart from the table and tests data against whichever
 * digest the caller passes.
 */
#include "standard/sys/InstallFileTable.h"

#include <cstdio>
#include <cstring>

#include "platform/sdk/Md5.h"
#include "standard/sys/ids/FileIdTable.h"

namespace {

// These eight ids have no record: 448 ids less 8 fill exactly kInstallFileCount records, so the
// list and that count must change together.
bool Excluded(int32_t id) {
    return (id >= 88 && id <= 93) || id == 299 || id == 446;
}

struct Table {
    InstallFileRecord records[kInstallFileCount];
    Table() { Reset(); }
    void Reset() {
        int32_t n = 0;
        for (int32_t id = 1; id <= kFileIdMax; ++id) {
            if (Excluded(id)) {
                continue;
            }
            InstallFileRecord& r = records[n];
            std::memset(&r, 0, sizeof r);
            r.fileId = id;
            // Names follow the position, not the id: id 94 comes after 87 kept ids and becomes
            // 00000087.DAT. Excluding another id would rename every file after it.
            std::snprintf(r.name, sizeof r.name, "%08u.DAT", static_cast<unsigned>(n) % 100000000u);
            r.size = static_cast<int32_t>(FileIdGet(id).size);
            ++n;
        }
        for (int32_t i = 0; i < kInstallFileDigestCount; ++i) {
            Apply(kInstallFileDigests[i]);
        }
    }
    // Replaces the size taken from the id table as well; an id without a record is ignored.
    void Apply(const InstallFileDigest& d) {
        for (InstallFileRecord& r : records) {
            if (r.fileId == d.fileId) {
                r.size = d.size;
                std::memcpy(r.digest, d.digest, sizeof r.digest);
                r.hasDigest = 1;
                return;
            }
        }
    }
};

Table& GetTable() {
    static Table table;
    return table;
}

// Id -5 becomes 0, which has no record, but 500 becomes 448 and finds that file.
int32_t Clamp(int32_t id) {
    return id < 0 ? 0 : (id > kFileIdMax ? kFileIdMax : id);
}

}  // namespace

int32_t InstallTableIndexOf(int32_t fileId) {
    fileId = Clamp(fileId);
    const Table& t = GetTable();
    for (int32_t i = 0; i < kInstallFileCount; ++i) {
        if (t.records[i].fileId == fileId) {
            return i;
        }
    }
    return -1;
}

const InstallFileRecord* InstallTableRecord(int32_t index) {
    if (index < 0 || index >= kInstallFileCount) {
        return nullptr;
    }
    return &GetTable().records[index];
}

bool InstallTableGetFile(int32_t fileId, InstallFileInfo* info) {
    std::memset(info->name, 0, sizeof info->name);
    info->size = 0;
    info->digest = nullptr;
    int32_t i = InstallTableIndexOf(fileId);
    if (i < 0) {
        return false;
    }
    const InstallFileRecord& r = GetTable().records[i];
    // Copies the 12 characters only; the terminator comes from the memset above.
    std::memcpy(info->name, r.name, 12);
    info->size = r.size;
    // Points into the shared table, so a later set or reset changes the bytes the caller sees.
    info->digest = r.hasDigest ? r.digest : nullptr;
    return true;
}

bool InstallTableHasFile(int32_t fileId) {
    return InstallTableIndexOf(fileId) >= 0;
}

bool InstallTableSetDigest(int32_t fileId, int32_t size, const uint8_t digest[16]) {
    int32_t i = InstallTableIndexOf(fileId);
    if (i < 0) {
        return false;
    }
    InstallFileRecord& r = GetTable().records[i];
    r.size = size;
    std::memcpy(r.digest, digest, 16);
    r.hasDigest = 1;
    return true;
}

bool InstallTableSetFromData(int32_t fileId, const void* head, uint32_t headBytes, int32_t size) {
    if (size < 0) {
        return false;
    }
    // The digest covers the smaller of size and span, and the caller must supply that much: a
    // 20000-byte file needs 16384 bytes of head, a 5000-byte file all 5000.
    uint32_t n = static_cast<uint32_t>(size) < kInstallDigestSpan ? static_cast<uint32_t>(size)
                                                                  : kInstallDigestSpan;
    if (headBytes < n) {
        return false;
    }
    uint8_t digest[16];
    if (sceMd5Digest(head, n, digest) != 0) {
        return false;
    }
    return InstallTableSetDigest(fileId, size, digest);
}

void InstallTableResetDigests() {
    GetTable().Reset();
}

bool FileDigestCheck(const void* data, uint32_t length, const uint8_t* digest) {
    // A null digest fails, which is how a file without a known digest is refused; null data is
    // accepted only with length 0.
    if (digest == nullptr || (data == nullptr && length != 0)) {
        return false;
    }
    uint32_t n = length < kInstallDigestSpan ? length : kInstallDigestSpan;
    uint8_t computed[16];
    if (sceMd5Digest(data, n, computed) != 0) {
        return false;
    }
    return std::memcmp(computed, digest, 16) == 0;
}
