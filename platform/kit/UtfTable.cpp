/*
 * Indexes a big-endian "@UTF" block in place and answers cell lookups straight from the caller's
 * bytes. parse fixes three regions in order, rows, strings and data, and builds the column list;
 * the lookups add offsets to those regions and rely on the bounds it proved. Only names are
 * copied, so the buffer must outlive the table and stay unchanged. A parse that returns false may
 * already have replaced part of the state, so lookups are meaningful only after it returns true.
 */
#include "platform/kit/UtfTable.h"

#include <cstring>

#include "platform/kit/KitBytes.h"

namespace kit {

// Width of a cell in bytes. A String cell is a 4-byte offset into the string pool, and a Data cell
// is two 4-byte words, offset and size. Zero marks an unknown type, which parse refuses.
size_t utfTypeSize(uint8_t type) {
    switch (type) {
        case UtfTable::U8:
        case UtfTable::S8:
            return 1;
        case UtfTable::U16:
        case UtfTable::S16:
            return 2;
        case UtfTable::U32:
        case UtfTable::S32:
        case UtfTable::Float:
        case UtfTable::String:
            return 4;
        case UtfTable::U64:
        case UtfTable::S64:
        case UtfTable::Double:
        case UtfTable::Data:
            return 8;
        default:
            return 0;
    }
}

bool UtfTable::parse(const uint8_t* p, size_t size) {
    columns_.clear();
    name_.clear();
    if (p == nullptr || size < 32 || std::memcmp(p, "@UTF", 4) != 0)
        return false;
    // Added in 64 bits, as a size word near 0xFFFFFFFF plus 8 would wrap to a tiny table.
    const uint64_t tableSize = uint64_t(be32(p + 4)) + 8;
    if (tableSize > size || tableSize < 32)
        return false;
    base_ = p;
    size_ = size_t(tableSize);
    // Offsets in the header count from byte 8.
    rowsAt_ = uint32_t(be16(p + 10)) + 8;
    stringsAt_ = be32(p + 12) + 8;
    dataAt_ = be32(p + 16) + 8;
    const uint32_t nameAt = be32(p + 20);
    const uint32_t columnCount = be16(p + 24);
    rowWidth_ = be16(p + 26);
    rows_ = be32(p + 28);
    // The raw words are tested as well as the sums, because adding 8 in 32 bits can wrap. The
    // order tests let the code below subtract one region start from another without going
    // negative.
    if (be32(p + 12) > size_ - 8 || be32(p + 16) > size_ - 8 || stringsAt_ < rowsAt_ ||
        dataAt_ < stringsAt_ || rowsAt_ < 32)
        return false;
    if (uint64_t(rows_) * rowWidth_ > stringsAt_ - rowsAt_)
        return false;
    // readString needs stringsAt_ and dataAt_, so no name can be read before the region checks
    // above.
    if (!readString(nameAt, name_))
        return false;
    uint32_t at = 32, rowOffset = 0;
    for (uint32_t c = 0; c < columnCount; ++c) {
        // A schema entry is a flag byte and a 4-byte name offset; a constant's value follows it
        // directly.
        if (at + 5 > rowsAt_)
            return false;
        const uint8_t flags = p[at];
        Column col;
        col.type = Type(flags & 0x0F);
        col.storage = Storage(flags & 0xF0);
        const size_t width = utfTypeSize(col.type);
        if (width == 0 || !readString(be32(p + at + 1), col.name))
            return false;
        at += 5;
        if (col.storage == Constant) {
            if (at + width > rowsAt_)
                return false;
            col.valueAt = at;
            at += uint32_t(width);
        } else if (col.storage == PerRow) {
            col.valueAt = rowOffset;
            rowOffset += uint32_t(width);
        } else if (col.storage == Zero) {
            col.valueAt = 0;
        } else {
            return false;
        }
        columns_.push_back(std::move(col));
    }
    // Fields may leave part of the row unused, but fields wider than the row would let the last
    // row reach past the row region.
    return rowOffset <= rowWidth_;
}

// With duplicate names the lowest index wins. The -1 can be passed on to the getters, which refuse
// it.
int UtfTable::column(const std::string& name) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name == name)
            return int(i);
    }
    return -1;
}

// Null has two meanings, a cell out of range or a Zero column, so the getters must tell them apart
// themselves.
const uint8_t* UtfTable::field(uint32_t row, int col) const {
    if (col < 0 || size_t(col) >= columns_.size() || row >= rows_)
        return nullptr;
    const Column& c = columns_[size_t(col)];
    if (c.storage == Constant)
        return base_ + c.valueAt;
    if (c.storage == PerRow)
        return base_ + rowsAt_ + size_t(row) * rowWidth_ + c.valueAt;
    return nullptr;
}

bool UtfTable::readString(uint32_t offset, std::string& out) const {
    if (uint64_t(stringsAt_) + offset >= dataAt_)
        return false;
    const char* s = reinterpret_cast<const char*>(base_ + stringsAt_ + offset);
    const size_t room = dataAt_ - stringsAt_ - offset;
    const size_t len = strnlen(s, room);
    // No terminator was found before the data pool. With 3 bytes of room, "ab" and its zero fit,
    // while "abc" is refused.
    if (len == room)
        return false;
    out.assign(s, len);
    return true;
}

bool UtfTable::getUint(uint32_t row, int col, uint64_t& out) const {
    if (col < 0 || size_t(col) >= columns_.size() || row >= rows_)
        return false;
    const Column& c = columns_[size_t(col)];
    // Relies on the enum order: the integer types come first and S64 is the last of them.
    if (c.type > S64)
        return false;
    const uint8_t* f = field(row, col);
    if (f == nullptr) {  // a zero column
        out = 0;
        return true;
    }
    // Bytes are widened as unsigned, so an S8 cell holding 0xFF gives 255.
    switch (utfTypeSize(c.type)) {
        case 1:
            out = f[0];
            break;
        case 2:
            out = be16(f);
            break;
        case 4:
            out = be32(f);
            break;
        default:
            out = be64(f);
            break;
    }
    return true;
}

bool UtfTable::getString(uint32_t row, int col, std::string& out) const {
    if (col < 0 || size_t(col) >= columns_.size() || columns_[size_t(col)].type != String)
        return false;
    const uint8_t* f = field(row, col);
    if (f == nullptr) {
        if (row >= rows_)
            return false;
        out.clear();
        return true;
    }
    return readString(be32(f), out);
}

bool UtfTable::getData(uint32_t row, int col, uint32_t& offset, uint32_t& size) const {
    if (col < 0 || size_t(col) >= columns_.size() || columns_[size_t(col)].type != Data)
        return false;
    const uint8_t* f = field(row, col);
    if (f == nullptr) {
        offset = size = 0;
        return row < rows_;
    }
    // Summed in 64 bits so the bound cannot wrap. With dataAt_ 100, offset 20 and size 30 the data
    // ends at 150, which a table of 150 bytes accepts and one of 149 refuses.
    const uint64_t at = uint64_t(dataAt_) + be32(f);
    size = be32(f + 4);
    if (at + size > size_)
        return false;
    offset = uint32_t(at);
    return true;
}

}  // namespace kit
