#pragma once
// EventScriptFile: the file kind of the event-script files ("evt"). The image is a 16-byte
// header, the record table's offset and count, and 76-byte script records whose 15 table words
// (bytes 16-75) are offsets from the start of the file. On load the record table and every
// record's table offsets are checked against the file size; a file that fails is refused (it
// then holds no script; logged once per path). The image is never rewritten: tables are found
// by offset, and every read through the accessors is bounded by the file's size, so a shared
// or re-read image stays valid.
// Module of the system services.
#include <cstdint>

#include "standard/sys/FileBase.h"

class EventScriptFile : public FileBase {
  public:
    static constexpr uint32_t kHeaderSize = 24;
    static constexpr uint32_t kRecordSize = 76;
    static constexpr uint32_t kFirstTable = 16;
    static constexpr int32_t kTables = 15;

    bool OnLoaded() override;

    // Checks an image; false for a broken one (record table or a table offset past the end).
    static bool Check(const uint8_t* image, uint32_t bytes);
    // Takes an image already in memory (tests, shared buffers); runs the check.
    bool Adopt(const uint8_t* image, uint32_t bytes);

    bool IsValid() const { return valid_; }
    int32_t RecordCount() const { return valid_ ? count_ : 0; }
    // Record i (76 bytes), or null.
    const uint8_t* Record(int32_t i) const;
    // The first record whose id is `id`, or null.
    const uint8_t* FindScript(uint32_t id) const;
    // Entry `index` of `entrySize` bytes of the table at record byte `field` (16..72), or null
    // when it would leave the file.
    const uint8_t* TableEntry(const uint8_t* record, uint32_t field, uint32_t index,
                              uint32_t entrySize) const;
    // The number of u16 instructions from the stream's start to the end of the file.
    uint32_t StreamLength(const uint8_t* record) const;

    const uint8_t* Image() const { return image_; }
    uint32_t ImageSize() const { return bytes_; }

  private:
    const uint8_t* image_ = nullptr;
    uint32_t bytes_ = 0;
    uint32_t tableOffset_ = 0;
    int32_t count_ = 0;
    bool valid_ = false;
};

uint32_t EventScriptU32(const uint8_t* p);
uint16_t EventScriptU16(const uint8_t* p);
