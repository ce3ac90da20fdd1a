#pragma once
// Builder of tarn_psp data packages (".qze"): a "QZEN" chunk holding a "QZEC" chunk whose own
// data is the root record, the record table of typed items, the records and their texts, with
// a "POF0" table listing every pointer word. Records are written from readable lists.
// Tool module; it may use tarn/sv (chunk layout) and platform/mem.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct QzeRecord {
    std::string type;  // type name of the item
    Bytes data;        // the record's bytes
    // Texts the record names: the word at the offset becomes a pointer to the text.
    std::vector<std::pair<uint32_t, std::string>> texts;
};

// A record of `size` zero bytes with fields set through the helpers below.
class QzeRecordBuilder {
  public:
    QzeRecordBuilder(std::string type, size_t size) {
        rec_.type = std::move(type), rec_.data.resize(size);
    }
    QzeRecordBuilder& i32(uint32_t offset, int32_t v);
    QzeRecordBuilder& i16(uint32_t offset, int16_t v);
    QzeRecordBuilder& i8(uint32_t offset, int8_t v);
    QzeRecordBuilder& f32(uint32_t offset, float v);
    QzeRecordBuilder& text(uint32_t offset, std::string s);
    QzeRecord build() const { return rec_; }
    operator QzeRecord() const { return rec_; }

  private:
    QzeRecord rec_;
};

Bytes buildQze(const std::vector<QzeRecord>& records);

// The nine standing game-information packages of the sample disc, by file name.
std::vector<std::pair<std::string, Bytes>> standingGameInfoPackages();

}  // namespace tarnfix
