// The instruction tables' default entry.
#include <gtest/gtest.h>

#include <cstring>

#include "standard/pkb/PkbCommandRecord.h"

TEST(PkbCommandRecord, DefaultHasNoSideNoKindAndIsNotSent) {
    const PkbCommandRecord record;
    int32_t words[10];
    std::memcpy(words, &record, sizeof words);
    EXPECT_EQ(words[0], -1);  // sub-kind (the side)
    EXPECT_EQ(words[1], -1);  // kind
    EXPECT_EQ(words[2], 0);   // the send byte and its padding
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(words[i], 0) << i;
    // Usable wherever an instruction is.
    const PkbInstruction& instruction = record;
    EXPECT_EQ(instruction.kind, -1);
}
