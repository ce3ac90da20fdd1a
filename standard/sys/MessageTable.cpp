/*
 * Finds a message by id in a block of bytes and checks positions against the block's size as it
 * reads. ReadRecord gets the record's place from FindRecord, then takes text, tags and
 * placeholders in that order, since each part starts where the one before it ends. The text is not
 * copied: the record points into the table's bytes or at the shared "!" text, so those bytes must
 * outlive it.
 */
#include "standard/sys/MessageTable.h"

#include <cstring>

#include "standard/core/ByteOrder.h"

const char16_t kMessageMissingText[2] = {u'!', 0};
const char16_t kMessageEmptyText[1] = {0};

namespace {

MessageRecord gGlobalRecord = [] {
    MessageRecord r;
    r.Clear();
    return r;
}();

// The global record receives the marker too, whichever record is being read.
void SetMissing(MessageRecord* work) {
    work->length = 1;
    work->text = kMessageMissingText;
    gGlobalRecord.length = 1;
    gGlobalRecord.text = kMessageMissingText;
}

// Byte offset of the record of an id in the table, or -1. The record must hold its length
// word inside the table and start on a 16-bit boundary, as its text is read in units.
int64_t FindRecord(const MessageTable& table, int32_t id) {
    const uint8_t* d = table.Data();
    const uint64_t size = table.Size();
    if (d == nullptr || size < 4) {
        return -1;
    }
    const uint64_t n = LeU16(d + 2);
    // With 3 entries the record area starts at byte 28; an offset of 10 then gives byte 38, which
    // needs a table of at least 40 bytes.
    const uint64_t area = 4 + 8 * n;
    if (area > size) {
        return -1;
    }
    // Signed bounds let hi start at -1 for an empty index. Ids are compared as signed values, so
    // the index must be sorted that way.
    int64_t lo = 0;
    int64_t hi = static_cast<int64_t>(n) - 1;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) / 2;
        const int32_t key = LeI32(d + 4 + 8 * mid);
        if (key == id) {
            const int32_t offset = LeI32(d + 4 + 8 * mid + 4);
            if (offset < 0) {
                return -1;
            }
            const uint64_t at = area + static_cast<uint64_t>(offset);
            if (at + 2 > size || (at & 1) != 0) {
                return -1;
            }
            return static_cast<int64_t>(at);
        }
        if (key < id) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

}  // namespace

void MessageRecord::Clear() {
    std::memset(this, 0, sizeof *this);
    // Keeps the text of a cleared record readable instead of null.
    text = kMessageEmptyText;
}

MessageRecord& MessageGlobalRecord() {
    return gGlobalRecord;
}

bool MessageTable::ReadRecord(MessageRecord* work, const MessageTable* table, int32_t id,
                              bool textOnly) {
    work->tagCount = 0;
    work->argCount = 0;
    const int64_t found = table != nullptr ? FindRecord(*table, id) : -1;
    if (found < 0) {
        SetMissing(work);
        return false;
    }
    const uint8_t* d = table->Data();
    const uint64_t size = table->Size();
    const uint64_t at = static_cast<uint64_t>(found);
    const uint32_t length = LeU16(d + at);
    // The text runs L bytes from byte 2 and ends with a zero unit inside them.
    const uint64_t textEnd = at + 2 + length;
    bool terminated = false;
    for (uint64_t p = at + 2; p + 2 <= textEnd && p + 2 <= size; p += 2) {
        if (LeU16(d + p) == 0) {
            terminated = true;
            break;
        }
    }
    if (!terminated || textEnd > size) {
        SetMissing(work);
        return false;
    }
    work->length = static_cast<int32_t>(length);
    work->text = reinterpret_cast<const char16_t*>(d + at + 2);
    // A text-only read ends here, so it succeeds even when the tag part is cut off.
    if (textOnly) {
        return true;
    }
    // Tag and placeholder positions are bytes of the text before its terminator.
    uint32_t textBytes = 0;
    while (work->text[textBytes / 2] != 0) {
        textBytes += 2;
    }
    // For "Hi" with its terminator the length is 6, so the two counts sit at at + 8 and at + 9 and
    // the first tag at at + 10.
    uint64_t p = textEnd;
    if (p + 2 > size) {
        SetMissing(work);
        return false;
    }
    const uint32_t t = d[p];
    const uint32_t a = d[p + 1];
    if (t > static_cast<uint32_t>(MessageRecord::kMaxTags) ||
        a > static_cast<uint32_t>(MessageRecord::kMaxArgs)) {
        return false;
    }
    p += 2;
    for (uint32_t i = 0; i < t; ++i) {
        if (p + 4 > size) {
            work->tagCount = 0;
            SetMissing(work);
            return false;
        }
        MessageTag tag{};
        tag.kind = d[p];
        tag.value = LeU16(d + p + 1);
        tag.length = d[p + 3];
        // The data array holds 4 bytes and a longer tag would overrun it. The text found so far is
        // kept.
        if (tag.length > 4) {
            work->tagCount = 0;
            return false;
        }
        if (p + 4 + tag.length > size) {
            work->tagCount = 0;
            SetMissing(work);
            return false;
        }
        std::memcpy(tag.data, d + p + 4, tag.length);
        p += 4 + tag.length;
        // p has already moved on, so a dropped tag does not disturb the next one. A position right
        // after the last character is still accepted.
        if (tag.value <= textBytes && (tag.value & 1) == 0) {
            work->tags[work->tagCount++] = tag;
        }
    }
    for (uint32_t i = 0; i < a; ++i) {
        if (p + 4 > size) {
            work->tagCount = 0;
            work->argCount = 0;
            SetMissing(work);
            return false;
        }
        MessageArg arg{d[p], LeU16(d + p + 1), d[p + 3]};
        p += 4;
        // With 12 text bytes, position 6 and extra 2 end at 10 and are kept; position 10 would end
        // at 14 and is dropped.
        if ((arg.value & 1) == 0 && arg.value + 2u * arg.extra <= textBytes) {
            work->args[work->argCount++] = arg;
        }
    }
    return true;
}

const char16_t* MessageTable::GetText(const MessageTable* table, int32_t id, int32_t* length) {
    if (length != nullptr) {
        *length = 0;
    }
    if (table == nullptr || table->IsNull()) {
        return kMessageMissingText;
    }
    // The local record may go away on return because its text lies in the table or in a constant.
    MessageRecord work;
    work.Clear();
    ReadRecord(&work, table, id, true);
    if (length != nullptr) {
        *length = work.length;
    }
    return work.text;
}
