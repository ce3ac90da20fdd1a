#pragma once
// Reader of the kit's "@UTF" tables (big-endian): a schema of typed columns, each stored as
// zero, as one constant in the schema, or per row; a string pool and a data pool. Every offset
// is checked against the table's bytes when it is parsed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

class UtfTable {
  public:
    enum Type : uint8_t {
        U8 = 0,
        S8,
        U16,
        S16,
        U32,
        S32,
        U64,
        S64,
        Float,
        Double,
        String = 0xA,
        Data = 0xB
    };
    enum Storage : uint8_t { Zero = 0x10, Constant = 0x30, PerRow = 0x50 };

    struct Column {
        std::string name;
        Type type;
        Storage storage;
        uint32_t valueAt;  // byte of the constant in the table, or offset of the field in a row
    };

    // `p` points at "@UTF"; `size` is what the caller can give (the table's own size may be
    // smaller). False when the table is malformed or does not fit.
    bool parse(const uint8_t* p, size_t size);

    const std::string& name() const { return name_; }
    uint32_t rowCount() const { return rows_; }
    // Whole bytes of the table: "@UTF", its size word and what that counts.
    size_t byteSize() const { return size_; }
    // Index of the named column, -1 when none.
    int column(const std::string& name) const;
    const std::vector<Column>& columns() const { return columns_; }

    // Integer columns of any width (a zero column reads 0). False for other types or ranges.
    bool getUint(uint32_t row, int col, uint64_t& out) const;
    bool getString(uint32_t row, int col, std::string& out) const;
    // A data column: the bytes' place relative to the table's "@UTF".
    bool getData(uint32_t row, int col, uint32_t& offset, uint32_t& size) const;

    // By column name; false when there is no such column.
    bool getUint(uint32_t row, const std::string& name, uint64_t& out) const {
        return getUint(row, column(name), out);
    }
    bool getString(uint32_t row, const std::string& name, std::string& out) const {
        return getString(row, column(name), out);
    }

  private:
    const uint8_t* field(uint32_t row, int col) const;
    bool readString(uint32_t offset, std::string& out) const;

    const uint8_t* base_ = nullptr;  // "@UTF"
    size_t size_ = 0;
    uint32_t rowsAt_ = 0, stringsAt_ = 0, dataAt_ = 0;  // from base_
    uint32_t rows_ = 0, rowWidth_ = 0;
    std::string name_;
    std::vector<Column> columns_;
};

size_t utfTypeSize(uint8_t type);

}  // namespace kit
