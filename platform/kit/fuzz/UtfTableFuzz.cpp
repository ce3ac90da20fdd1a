// "@UTF" tables on their own over arbitrary bytes: every cell of a table that parses reads
// within the table's bytes, and data cells point inside the table.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kit/UtfTable.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/kitbuilders/KitBuilders.h"

// Three tables that differ in shape: one mixing cell types, one without rows, and one with the
// columns of a file directory.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    using W = kitbuild::UtfTableWriter;
    W every("Every");
    every.addColumn("u8", W::U8);
    every.addColumn("u16", W::U16);
    every.addColumn("u32", W::U32);
    every.addColumn("u64", W::U64);
    every.addColumn("name", W::String);
    every.addColumn("blob", W::Data);
    // This column and the next carry their value in the declaration, so the rows below give six
    // values for eight columns.
    every.addColumn("const", W::U32, true, W::Value{0x12345678, "", {}});
    every.addColumn("label", W::String, true, W::Value{0, "fixed", {}});
    // Row 0 gets an empty blob and row 4 one of 12 bytes, while i shifted by 40 needs the full
    // 64-bit read from row 1 on.
    for (uint64_t i = 0; i < 5; ++i)
        every.addRow({W::Value{i, "", {}}, W::Value{i * 300, "", {}}, W::Value{i << 20, "", {}},
                      W::Value{i << 40, "", {}}, W::Value{0, "row" + std::to_string(i), {}},
                      W::Value{0, "", kitbuild::Bytes(i * 3, uint8_t(i))}});
    // Without rows, row 0 is already past the end and the getters have to refuse it.
    W empty("Empty");
    empty.addColumn("only", W::U16);
    W toc("CpkTocInfo");
    toc.addColumn("DirName", W::String);
    toc.addColumn("FileName", W::String);
    toc.addColumn("FileSize", W::U32);
    toc.addColumn("ExtractSize", W::U32);
    toc.addColumn("FileOffset", W::U64);
    toc.addRow({W::Value{0, "data", {}}, W::Value{0, "a.bin", {}}, W::Value{100, "", {}},
                W::Value{300, "", {}}, W::Value{2048, "", {}}});
    toc.addRow({W::Value{0, "", {}}, W::Value{0, "b.txt", {}}, W::Value{3, "", {}},
                W::Value{3, "", {}}, W::Value{4096, "", {}}});
    return {every.build(), empty.build(), toc.build()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> input(data, data + size);  // exact size: any overread is caught
    kit::UtfTable t;
    if (!t.parse(input.data(), input.size()))
        return 0;
    // parse shrinks the size to the table's own, which may never exceed what it was given.
    if (t.byteSize() > input.size())
        std::abort();
    // Rows of zero width take no bytes, so a tiny table can claim billions of them and still
    // parse. The cap keeps such an input from running for ages.
    const uint32_t rows = t.rowCount() < 4096 ? t.rowCount() : 4096;
    for (uint32_t row = 0; row <= rows; ++row) {  // one row past the end must be refused
        for (size_t col = 0; col < t.columns().size(); ++col) {
            uint64_t v = 0;
            std::string s;
            uint32_t offset = 0, bytes = 0;
            const bool number = t.getUint(row, int(col), v);
            t.getString(row, int(col), s);
            // A successful getData promises a range inside the table; the sum is 64-bit so that a
            // wrapped value cannot hide a bad one.
            if (t.getData(row, int(col), offset, bytes) && uint64_t(offset) + bytes > t.byteSize())
                std::abort();
            // With the cap in force the last row walked may be a real one, hence the comparison
            // with rowCount. A Zero column matters here, since its null field would read as 0 if
            // the row were not checked first.
            if (row == t.rowCount() && number)
                std::abort();
        }
        t.column("FileName");
    }
    return 0;
}
