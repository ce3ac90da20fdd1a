/*
 * Checks an event-script image once and then hands out pointers into it. OnLoaded passes the
 * loaded bytes to Adopt, which runs Check and keeps the table offset and record count, or zeros
 * when the image is refused. Record and FindScript locate a script record, and TableEntry and
 * StreamLength follow the offsets stored in it. The image is not copied, so it must outlive the
 * pointers taken from it.
 */
#include "standard/sys/EventScriptFile.h"

#include <cstdio>
#include <cstring>

// Built byte by byte, so p needs no alignment.
uint32_t EventScriptU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t EventScriptU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool EventScriptFile::Check(const uint8_t* image, uint32_t bytes) {
    if (image == nullptr || bytes < kHeaderSize) {
        return false;
    }
    const uint64_t table = EventScriptU32(image + 16);
    const uint64_t count = EventScriptU32(image + 20);
    // Dividing the remaining room avoids a large product: 1000 bytes with the table at 24 leave
    // 976 / 76 = 12 records at most.
    if (table > bytes || count > (bytes - table) / kRecordSize) {
        return false;
    }
    for (uint64_t r = 0; r < count; ++r) {
        const uint8_t* record = image + table + r * kRecordSize;
        for (uint32_t field = kFirstTable; field < kRecordSize; field += 4) {
            // An offset equal to the file size passes as an empty table; TableEntry then returns
            // null for its entries.
            if (EventScriptU32(record + field) > bytes) {
                return false;
            }
        }
    }
    return true;
}

bool EventScriptFile::Adopt(const uint8_t* image, uint32_t bytes) {
    image_ = image;
    bytes_ = bytes;
    valid_ = Check(image, bytes);
    tableOffset_ = valid_ ? EventScriptU32(image + 16) : 0;
    count_ = valid_ ? static_cast<int32_t>(EventScriptU32(image + 20)) : 0;
    return valid_;
}

bool EventScriptFile::OnLoaded() {
    const int32_t n = GetSize();
    if (Adopt(static_cast<const uint8_t*>(GetData()), n > 0 ? static_cast<uint32_t>(n) : 0)) {
        return true;
    }
    // Refused: the file holds no script. An installed copy is then read from the disc.
    static char lastPath[kPathSize] = {};
    // One buffer serves all files and holds the latest refused path, so repeated loads of that
    // path log once.
    if (std::strcmp(lastPath, GetPath()) != 0) {
        std::snprintf(lastPath, sizeof lastPath, "%s", GetPath());
        std::fprintf(stderr, "EventScriptFile: %s is broken (%d bytes), no script read\n",
                     GetPath(), n);
    }
    return false;
}

const uint8_t* EventScriptFile::Record(int32_t i) const {
    if (!valid_ || i < 0 || i >= count_) {
        return nullptr;
    }
    return image_ + tableOffset_ + static_cast<uint32_t>(i) * kRecordSize;
}

const uint8_t* EventScriptFile::FindScript(uint32_t id) const {
    for (int32_t i = 0; i < RecordCount(); ++i) {
        const uint8_t* r = Record(i);
        if (EventScriptU32(r) == id) {
            return r;
        }
    }
    return nullptr;
}

const uint8_t* EventScriptFile::TableEntry(const uint8_t* record, uint32_t field, uint32_t index,
                                           uint32_t entrySize) const {
    if (record == nullptr || field < kFirstTable || field >= kRecordSize || entrySize == 0) {
        return nullptr;
    }
    const uint64_t at = uint64_t(EventScriptU32(record + field)) + uint64_t(index) * entrySize;
    // The whole entry must fit: offset 200, index 3 and size 8 give 224, which needs at least 232
    // bytes.
    if (at + entrySize > bytes_) {
        return nullptr;
    }
    return image_ + at;
}

uint32_t EventScriptFile::StreamLength(const uint8_t* record) const {
    if (record == nullptr) {
        return 0;
    }
    const uint32_t at = EventScriptU32(record + kFirstTable);
    // Two bytes an instruction; an odd last byte is not counted.
    return at <= bytes_ ? (bytes_ - at) / 2 : 0;
}
