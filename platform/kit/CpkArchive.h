#pragma once
// Reader of CPK archives: a "CPK " chunk whose "@UTF" table gives the content and
// table-of-contents places, and a "TOC " chunk whose table lists each file (folder, name,
// stored and unpacked size, offset from the TOC chunk). Files are found by path
// ("folder/name", case-insensitive, '\\' taken as '/'); compressed members are unpacked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace kit {

class CpkArchive {
  public:
    struct Header {
        uint64_t contentOffset = 0, contentSize = 0;
        uint64_t tocOffset = 0, tocSize = 0;
        uint32_t files = 0;
        uint32_t align = 0;
    };
    struct Entry {
        host::HostString path;
        uint64_t offset = 0;        // from the archive's start
        uint32_t storedSize = 0;    // bytes in the archive
        uint32_t unpackedSize = 0;  // bytes of the file
        bool compressed() const { return unpackedSize != storedSize; }
    };
    // Bytes at the archive's start that hold the header chunk (its size comes from them).
    static constexpr size_t kChunkHeader = 16;
    static constexpr size_t kMaxTocBytes = 64u << 20;

    // Size of the "CPK " or "TOC " chunk starting at p (header included), 0 when the bytes
    // are not that chunk.
    static uint64_t chunkSize(const uint8_t* p, size_t size, const char tag[4]);
    static bool parseHeader(const uint8_t* p, size_t size, Header& out);
    // `p` holds the TOC chunk; entries are checked against `archiveSize`.
    bool parseToc(const uint8_t* p, size_t size, const Header& header, uint64_t archiveSize);
    // Header and TOC from one buffer holding the whole archive.
    bool parse(const uint8_t* p, size_t size);

    const Header& header() const { return header_; }
    const host::HostVector<Entry>& entries() const { return entries_; }
    const Entry* find(const std::string& path) const;

    // Unpacks (or copies) a whole member from the archive's bytes into dst. Returns the bytes
    // written, -1 on corrupt data or a short destination.
    static int64_t extract(const Entry& e, const uint8_t* archive, size_t archiveSize, uint8_t* dst,
                           size_t capacity);

    static std::string normalise(const std::string& path);

  private:
    Header header_;
    host::HostVector<Entry> entries_;
    host::HostUnorderedMap<host::HostString, size_t> byPath_;
};

}  // namespace kit
