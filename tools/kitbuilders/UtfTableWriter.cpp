/*
 * Serialises a typed table into a big-endian @UTF block: fixed header, column schema, rows, string
 * pool, then binary data. Columns and rows are collected first; build then fills fresh pools while
 * encoding them, so it can be called repeatedly. Cells hold pool offsets instead of text or binary
 * data, and the section positions can be worked out only once all cells are encoded.
 */
#include <cstring>
#include <map>

#include "tools/kitbuilders/KitBuilders.h"

namespace kitbuild {

namespace {

size_t typeSize(UtfTableWriter::Type t) {
    switch (t) {
        case UtfTableWriter::U8:
            return 1;
        case UtfTableWriter::U16:
            return 2;
        case UtfTableWriter::U32:
        case UtfTableWriter::String:
            return 4;
        default:
            // Data lands here: a 4-byte offset and a 4-byte length. These sizes must match what
            // putValue writes, or the stored row width would be wrong.
            return 8;
    }
}

void putBe(Bytes& b, uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        b.push_back(uint8_t(v >> (8 * (n - 1 - i))));
}

void setBe(Bytes& b, size_t at, uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        b[at + i] = uint8_t(v >> (8 * (n - 1 - i)));
}

class Pools {
  public:
    // Takes offset 0 for the placeholder, so the next new string starts at 7. Repeated strings
    // share one offset; binary data is appended each time.
    Pools() { string("<NULL>"); }
    uint32_t string(const std::string& s) {
        const auto it = offsets_.find(s);
        if (it != offsets_.end())
            return it->second;
        const uint32_t at = uint32_t(strings.size());
        strings.insert(strings.end(), s.begin(), s.end());
        strings.push_back(0);
        offsets_[s] = at;
        return at;
    }
    uint32_t data(const Bytes& d) {
        const uint32_t at = uint32_t(blob.size());
        blob.insert(blob.end(), d.begin(), d.end());
        return at;
    }
    Bytes strings, blob;

  private:
    std::map<std::string, uint32_t> offsets_;
};

void putValue(Bytes& b, UtfTableWriter::Type t, const UtfTableWriter::Value& v, Pools& pools) {
    if (t == UtfTableWriter::String) {
        putBe(b, pools.string(v.text), 4);
    } else if (t == UtfTableWriter::Data) {
        putBe(b, pools.data(v.data), 4);
        putBe(b, v.data.size(), 4);
    } else {
        putBe(b, v.number, typeSize(t));
    }
}

}  // namespace

void UtfTableWriter::addColumn(const std::string& name, Type type, bool constant,
                               Value constantValue) {
    columns_.push_back({name, type, constant, std::move(constantValue)});
}

// Values go to the non-constant columns in column order. Missing ones are filled with a default
// Value and surplus ones are ignored.
void UtfTableWriter::addRow(std::vector<Value> values) {
    rows_.push_back(std::move(values));
}

Bytes UtfTableWriter::build() const {
    Pools pools;
    const uint32_t tableName = pools.string(name_);
    Bytes schema, rows;
    size_t rowWidth = 0;
    for (const Column& c : columns_) {
        // The high bits tell whether a value follows in the schema (0x30) or in each row (0x50);
        // the type goes in the low bits.
        schema.push_back(uint8_t((c.constant ? 0x30 : 0x50) | c.type));
        putBe(schema, pools.string(c.name), 4);
        if (c.constant)
            putValue(schema, c.type, c.value, pools);
        else
            rowWidth += typeSize(c.type);
    }
    for (const auto& row : rows_) {
        size_t k = 0;
        for (const Column& c : columns_) {
            if (!c.constant)
                putValue(rows, c.type, k < row.size() ? row[k++] : Value{}, pools);
        }
    }
    Bytes t = {'@', 'U', 'T', 'F', 0, 0, 0, 0};
    // The fixed header takes 32 bytes. Stored offsets count from byte 8, hence the - 8 below, and
    // the rows' offset has just 16 bits, so the schema may take at most 65511 bytes.
    const size_t rowsAt = 32 + schema.size();
    const size_t stringsAt = rowsAt + rows.size();
    // Rounded up to 8: strings at 50 with 20 bytes end at 70, so the data starts at 72.
    const size_t dataAt = (stringsAt + pools.strings.size() + 7) / 8 * 8;
    putBe(t, 1, 2);
    putBe(t, rowsAt - 8, 2);
    putBe(t, stringsAt - 8, 4);
    putBe(t, dataAt - 8, 4);
    putBe(t, tableName, 4);
    putBe(t, columns_.size(), 2);
    putBe(t, rowWidth, 2);
    putBe(t, rows_.size(), 4);
    t.insert(t.end(), schema.begin(), schema.end());
    t.insert(t.end(), rows.begin(), rows.end());
    t.insert(t.end(), pools.strings.begin(), pools.strings.end());
    t.resize(dataAt, 0);
    t.insert(t.end(), pools.blob.begin(), pools.blob.end());
    t.resize((t.size() + 7) / 8 * 8, 0);
    // Written last because the size, less the first 8 bytes, includes the final padding.
    setBe(t, 4, t.size() - 8, 4);
    return t;
}

}  // namespace kitbuild
