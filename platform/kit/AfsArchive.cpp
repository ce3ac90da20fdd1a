/*
 * Reads the file table of an AFS archive, with optional names, from the archive's leading bytes.
 * parse checks the table against the archive's size and fills entries_, which find then searches
 * by name.
 */
#include "platform/kit/AfsArchive.h"

#include <cstring>

#include "platform/kit/KitBytes.h"

namespace kit {

// Needs just the first 8 bytes; -1 means a wrong signature or too many files.
int64_t AfsArchive::peekCount(const uint8_t* p, size_t size) {
    if (p == nullptr || size < 8 || std::memcmp(p, "AFS\0", 4) != 0)
        return -1;
    const uint32_t count = le32(p + 4);
    return count > kMaxFiles ? -1 : int64_t(count);
}

// Takes the first size bytes of the archive. Three files need 8 + 24 = 32 bytes; one entry
// reaching past archiveSize fails the parse and leaves no entries.
bool AfsArchive::parse(const uint8_t* p, size_t size, uint64_t archiveSize) {
    entries_.clear();
    const int64_t count = peekCount(p, size);
    if (count < 0 || size > archiveSize || 8 + uint64_t(count) * 8 > size)
        return false;
    entries_.resize(size_t(count));
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint8_t* e = p + 8 + i * 8;
        Entry& out = entries_[i];
        out.offset = le32(e);
        out.size = le32(e + 4);
        if (uint64_t(out.offset) + out.size > archiveSize) {
            entries_.clear();
            return false;
        }
    }
    // The optional name table; a pair that does not describe one is ignored.
    const size_t after = 8 + entries_.size() * 8;
    if (after + 8 <= size) {
        const uint32_t at = le32(p + after), bytes = le32(p + after + 4);
        // Names are read only if their table lies within the bytes given; otherwise they stay
        // empty.
        if (at != 0 && bytes >= entries_.size() * kNameRecordSize &&
            uint64_t(at) + bytes <= archiveSize && uint64_t(at) + bytes <= size) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                const char* name = reinterpret_cast<const char*>(p + at + i * kNameRecordSize);
                entries_[i].name.assign(name, strnlen(name, 32));
            }
        }
    }
    return true;
}

// The first of several equal names wins, and an empty name finds nothing.
int AfsArchive::find(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!name.empty() && entries_[i].name == name)
            return int(i);
    }
    return -1;
}

}  // namespace kit
