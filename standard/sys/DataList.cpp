/*
 * Splits text into lines of three colon-separated fields and hands them one by one to a callback.
 * Reading stops early at a line without exactly two colons, at a last line with no break, or when
 * the callback returns false.
 */
#include "standard/sys/DataList.h"

#include <cstring>

namespace {

// capacity must be at least 1. Longer input is cut: with capacity 4, six characters become three
// and the closing zero.
void CopyField(char* out, uint32_t capacity, const char* from, uint32_t length) {
    uint32_t n = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(out, from, n);
    out[n] = 0;
}

}  // namespace

uint32_t DataListParse(const char* text, uint32_t size,
                       bool (*line)(const DataListLine& fields, void* context), void* context) {
    uint32_t count = 0;
    uint32_t pos = 0;
    while (pos < size) {
        uint32_t end = pos;
        while (end < size && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        if (end >= size) {
            break;  // no line break: not read
        }
        uint32_t next = end + 1;
        // Takes \r\n as one break; a second \n in a row is skipped too.
        if (next < size && text[next] == '\n') {
            ++next;
        }
        uint32_t colons[2];
        uint32_t found = 0;
        for (uint32_t i = pos; i < end; ++i) {
            if (text[i] == ':') {
                if (found < 2) {
                    colons[found] = i;
                }
                ++found;
            }
        }
        if (found != 2) {
            break;
        }
        DataListLine fields;
        CopyField(fields.type, sizeof fields.type, text + pos, colons[0] - pos);
        CopyField(fields.name, sizeof fields.name, text + colons[0] + 1, colons[1] - colons[0] - 1);
        CopyField(fields.entry, sizeof fields.entry, text + colons[1] + 1, end - colons[1] - 1);
        ++count;
        if (!line(fields, context)) {
            break;
        }
        pos = next;
    }
    return count;
}
