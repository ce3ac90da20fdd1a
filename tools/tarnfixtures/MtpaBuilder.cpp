#include "tools/tarnfixtures/MtpaBuilder.h"

#include "tarn/sv/layers/WjMtpaTable.h"

namespace tarnfix {

uint32_t mtpaStringAreaOffset(const MtpaDesc& desc) {
    const auto c = uint32_t(desc.kinds.size() + 1);
    const auto n = uint32_t(desc.records.size());
    return 16 + 4 * c + 4 * n + 4 * n * c;
}

Bytes mtpaData(const MtpaDesc& desc) {
    const auto c = uint32_t(desc.kinds.size() + 1);
    const auto n = uint32_t(desc.records.size());
    Bytes own;
    appendU32(own, (desc.version & 0xFFFFu) | (desc.masked ? kWjMtpaMasked : 0) | desc.extraWord0);
    appendU32(own, n);
    appendU32(own, c);
    appendU32(own, 0);
    appendU32(own, 0);  // the id column
    for (uint32_t k : desc.kinds)
        appendU32(own, k);
    for (uint32_t j = 0; j < n; ++j)
        appendU32(own, (j < desc.recordOrder.size() ? desc.recordOrder[j] : j) * c);
    // Strings: a word, the characters and a 0, each text on a 4-byte boundary.
    Bytes strings;
    std::vector<uint32_t> area(size_t(n) * c, 0);
    for (uint32_t j = 0; j < n; ++j) {
        const MtpaRecord& r = desc.records[j];
        const uint32_t slot = j < desc.recordOrder.size() ? desc.recordOrder[j] : j;
        area[size_t(slot) * c] = uint32_t(r.id);
        for (uint32_t k = 0; k + 1 < c; ++k) {
            area[size_t(slot) * c + k + 1] = uint32_t(strings.size());
            appendU32(strings, 0);
            const std::string text = k < r.texts.size() ? r.texts[k] : std::string();
            strings.insert(strings.end(), text.begin(), text.end());
            strings.push_back(0);
            while (strings.size() % 4)
                strings.push_back(0);
        }
    }
    for (uint32_t w : area)
        appendU32(own, w);
    const size_t stringAt = own.size();
    own.insert(own.end(), strings.begin(), strings.end());
    if (desc.masked)
        for (size_t i = stringAt; i < own.size(); ++i)
            own[i] = uint8_t(own[i] + kWjMtpaMaskShift);
    return own;
}

Chunk mtpaChunk(const MtpaDesc& desc) {
    Chunk c;
    c.tag = "MTPA";
    c.own = mtpaData(desc);
    return c;
}

}  // namespace tarnfix
