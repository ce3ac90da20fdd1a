/*
 * Compares paths, sizes and hashes from the file-id table with values written out by hand, so a
 * shifted record or a changed cast shows up as a failed check.
 */
#include "standard/sys/ids/FileIdTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string PathOf(int32_t id) {
    char buffer[kFileIdPathSize];
    FilePathById(buffer, id);
    return buffer;
}

TEST(FileIdTable, PathsOfIds) {
    // -5 and 500 test the two ends of the clamp; the other ids cover an extension-less record, a
    // nested folder and an upper-case extension.
    struct Case {
        int32_t id;
        const char* path;
    } cases[] = {
        {298, "data/sim/SIM_ROM_DATA_ARCH.gz"},
        {0, "data///dummy."},
        {-5, "data///dummy."},
        {500, "data/zdata/qm4scdata.arc"},
        {448, "data/zdata/qm4scdata.arc"},
        {29, "data/3D/TEST/arrow.uno"},
        {83, "data/font/newrodin.PGF"},
        {219, "data/menu/month_top_test.arch"},
        {438, "data/text/TXT_VSTATIC_DATA_GZ_ARCH.gz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathOf(c.id), c.path) << c.id;
    }
    EXPECT_EQ(FileIdGet(44).size, 502578176u);
    EXPECT_EQ(FileIdGet(500).size, 329387008u);
}

TEST(FileIdTable, PathHashIsCaseSensitiveAndBounded) {
    EXPECT_EQ(FilePathHash(""), 0);
    // 'a' = 97; "ab" = 97 * 137 + 98.
    EXPECT_EQ(FilePathHash("ab"), (97 * 137 + 98) % 9871);
    // The two texts differ only in the case of one letter.
    EXPECT_NE(FilePathHash("data/2D/x.arc"), FilePathHash("data/2d/x.arc"));
    // Signed bytes: a high byte counts negative.
    EXPECT_EQ(FilePathHash("\xff"), static_cast<int32_t>(static_cast<uint32_t>(-1) % 9871u));
}

}  // namespace
