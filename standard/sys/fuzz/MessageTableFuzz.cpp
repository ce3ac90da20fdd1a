// Message tables from untrusted bytes: every id of the index and a few others are read, parsed
// and expanded, and the typewriter is run to its end. Texts stay inside the table, expansions
// inside their cells, tags and placeholders inside their texts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/sys/MessageTable.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The value is widened to long long to match the format on every platform.
[[noreturn]] void fail(const char* what, int64_t value) {
    std::fprintf(stderr, "MessageTableFuzz: %s (%lld)\n", what, static_cast<long long>(value));
    std::abort();
}

const char16_t* Placeholder(int32_t kind) {
    // The remainder keeps a large kind within the 45 slots: kind 50 reads slot 5.
    return MessageArgSlots::Get(kind % 45);
}

// Tests only where a pointer starts, not how far its text runs. The end is exclusive, so with size
// 0 nothing is inside.
bool Inside(const void* p, const uint8_t* data, size_t size) {
    auto* b = static_cast<const uint8_t*>(p);
    return b >= data && b < data + size;
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    using stdfix::u16;
    // A plain text, a table with tags, placeholders and a negative id, and a table with no
    // messages.
    return {
        stdfix::messageTable({{1, u16("plain"), {}, {}}}),
        stdfix::messageTable({{-3, u16("a{b"), {{0, 2, {}}, {11, 0, {15}}}, {{61, 0, 1}}},
                              {4, u16("xyz"), {{2, 4, {}}}, {{10, 2, 1}, {11, 4, 1}}}}),
        stdfix::messageTable({}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    // Tables are read where they lie: copy into a 4-aligned buffer of exactly the size.
    std::vector<uint32_t> storage((size + 3) / 4 + 1);
    // The word count is rounded up and one is added, so even an empty input has a real address:
    // size 0 gives 1 word, size 5 gives 3.
    auto* bytes = reinterpret_cast<uint8_t*>(storage.data());
    if (size > 0) {
        std::memcpy(bytes, data, size);
    }
    const MessageTable table(bytes, static_cast<uint32_t>(size));
    // Fixed ids that the table need not contain, so the path for a missing message is tried as
    // well.
    std::vector<int32_t> ids = {0, 1, -1, 0x7fffffff};
    if (size >= 4) {
        const uint32_t n = bytes[2] | bytes[3] << 8;
        // The count comes from the input and cannot be relied on, so each id must fit within the
        // size: with 20 bytes, ids 0 and 1 end at 8 and 16 and are read, while the next would end
        // at 24. At most 64 are taken to bound the run.
        for (uint32_t i = 0; i < n && 4 + 8 * i + 4 <= size && i < 64; ++i) {
            int32_t id;
            std::memcpy(&id, bytes + 4 + 8 * i, 4);
            ids.push_back(id);
        }
    }
    MessageFormatterCallbacks callbacks;
    callbacks.placeholder = &Placeholder;
    // Formatter and record are built once and reused; Clear and Init start them afresh for each
    // id.
    static MessageFormatter formatter;
    static MessageRecord work;
    for (int32_t id : ids) {
        int32_t length = 0;
        const char16_t* text = MessageTable::GetText(&table, id, &length);
        // The missing text is recognised by its address, as it does not lie in the table.
        if (text != kMessageMissingText && !Inside(text, bytes, size)) {
            fail("text outside the table", id);
        }
        work.Clear();
        MessageTable::ReadRecord(&work, &table, id, false);
        // The counts are checked before the loops below use them to index the arrays.
        if (work.tagCount > MessageRecord::kMaxTags || work.argCount > MessageRecord::kMaxArgs) {
            fail("counts", work.tagCount);
        }
        const int32_t units = Utf16Length(work.text);
        for (int32_t i = 0; i < work.tagCount; ++i) {
            // Values count bytes and the text counts 16-bit units, hence the halving. Value 6 is
            // unit 3, which is still accepted at the end of a 3-unit text.
            if (work.tags[i].value / 2 > units) {
                fail("tag outside the text", work.tags[i].value);
            }
        }
        for (int32_t i = 0; i < work.argCount; ++i) {
            if (work.args[i].value / 2 + work.args[i].extra > units) {
                fail("placeholder outside the text", work.args[i].value);
            }
        }
        formatter.Init(table, callbacks);
        formatter.Format(id);
        // The length is range-checked first, so the terminator is looked up only at a valid cell.
        if (formatter.TotalLength() < 0 || formatter.TotalLength() >= MessageFormatter::kCells ||
            formatter.Text()[formatter.TotalLength()] != 0) {
            fail("expansion", formatter.TotalLength());
        }
        if (formatter.LineCount() < 1 || formatter.LineCount() > MessageFormatter::kMaxLines) {
            fail("lines", formatter.LineCount());
        }
        MessageStep step;
        // The bound turns a typewriter that never reaches state 3 into a reported failure instead
        // of a hang.
        for (int32_t guard = 0; guard < 2 * MessageFormatter::kCells; ++guard) {
            formatter.Step(nullptr, &step, false);
            if (step.state == 3) {
                break;
            }
        }
        if (step.state != 3) {
            fail("typewriter did not finish", step.state);
        }
    }
    return 0;
}
