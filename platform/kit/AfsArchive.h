#pragma once
// Reader of AFS archives: "AFS\0", a file count, a table of {offset, size} words (little
// endian), optionally followed by {offset, size} of a name table of 48-byte records. Files by
// index; every entry is checked to lie inside the archive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace kit {

class AfsArchive {
  public:
    struct Entry {
        uint32_t offset;
        uint32_t size;
        host::HostString name;  // empty without a name table
    };
    static constexpr uint32_t kMaxFiles = 0x100000;
    static constexpr size_t kNameRecordSize = 48;

    // Bytes of the archive's start needed to read the table of `count` files.
    static size_t tableBytes(uint32_t count) { return 8 + size_t(count) * 8 + 8; }
    // File count of an archive start (at least 8 bytes), -1 when it is not an AFS archive.
    static int64_t peekCount(const uint8_t* p, size_t size);

    // `p` holds the first `size` bytes of an archive of `archiveSize` bytes. Names are read when
    // the name table lies within those bytes. False when malformed.
    bool parse(const uint8_t* p, size_t size, uint64_t archiveSize);

    uint32_t count() const { return uint32_t(entries_.size()); }
    const Entry* entry(uint32_t id) const { return id < entries_.size() ? &entries_[id] : nullptr; }
    // Index of the file with that name, -1 when none.
    int find(const std::string& name) const;

  private:
    host::HostVector<Entry> entries_;
};

}  // namespace kit
