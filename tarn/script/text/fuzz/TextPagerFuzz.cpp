// The message pager over any bytes as a text: the pages are one more than the marks, they come
// in order from inside the copy, and paging ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/script/text/TextPager.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const char* texts[] = {"X#Y##Z#", "line\r\n#\r\nnext", "line\n#\n\rnext#", "###", "plain"};
    std::vector<std::vector<uint8_t>> seeds;
    for (const char* t : texts)
        seeds.emplace_back(t, t + std::strlen(t));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t length = std::strlen(text.c_str());
    // Marks as the pager reads them: "##" is a literal.
    int marks = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '#')
            continue;
        if (i + 1 < length && text[i + 1] == '#')
            ++i;
        else
            ++marks;
    }
    TextPager pager(text.c_str());
    if (length == 0) {
        if (pager.GetPage() || pager.PageCount())
            std::abort();
        return 0;
    }
    if (pager.PageCount() != marks + 1)
        std::abort();
    size_t total = 0;
    int seen = 0;
    const char* previous = nullptr;
    for (const char* p = pager.GetPage(); p; p = pager.NextPage()) {
        if (previous && p <= previous)
            std::abort();
        total += std::strlen(p);
        previous = p;
        if (++seen > marks + 1)
            std::abort();
    }
    if (seen != marks + 1 || total > length)
        std::abort();
    return 0;
}
