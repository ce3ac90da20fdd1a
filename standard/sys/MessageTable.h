#pragma once
// MessageTable: one message table ("txb" data, or an entry of a text pack) looked up by a
// 32-bit message id. The table is a count, an index of {id, record offset} sorted by id and a
// record area; a record holds the UTF-16 text, its formatting tags and its placeholders. Every
// read is bounded by the table's byte size: a record that leaves the table reads as missing,
// and tags or placeholders that point outside their text are dropped.
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

struct MessageTag {
    uint8_t kind;
    uint16_t value;  // byte position in the text
    uint8_t length;
    uint8_t data[4];
};

struct MessageArg {
    uint8_t kind;
    uint16_t value;  // byte position in the text
    uint8_t extra;   // source characters replaced
};

// The message work record: a record as read.
struct MessageRecord {
    static constexpr int32_t kMaxTags = 253;
    static constexpr int32_t kMaxArgs = 9;
    int32_t length;
    const char16_t* text;
    int32_t tagCount;
    int32_t argCount;
    MessageTag tags[kMaxTags];
    MessageArg args[kMaxArgs];
    void Clear();
};

class MessageTable {
  public:
    MessageTable() = default;
    MessageTable(const void* data, uint32_t size)
        : data_(static_cast<const uint8_t*>(data)), size_(data != nullptr ? size : 0) {}
    bool IsNull() const { return data_ == nullptr; }
    const uint8_t* Data() const { return data_; }
    uint32_t Size() const { return size_; }
    bool operator==(const MessageTable& o) const { return data_ == o.data_ && size_ == o.size_; }

    // The text of an id; "!" (length 1) when the table lacks it, "!" at once for a null table.
    static const char16_t* GetText(const MessageTable* table, int32_t id, int32_t* length);
    // Searches and parses a record. False when the id is missing (the text becomes "!") or the
    // record's tags or arguments are malformed (the text stays the record's).
    static bool ReadRecord(MessageRecord* work, const MessageTable* table, int32_t id,
                           bool textOnly);

  private:
    const uint8_t* data_ = nullptr;
    uint32_t size_ = 0;
};

// The one-character text for a missing message.
extern const char16_t kMessageMissingText[2];
// The shared empty text.
extern const char16_t kMessageEmptyText[1];
// The global work record, cleared at start-up.
MessageRecord& MessageGlobalRecord();
