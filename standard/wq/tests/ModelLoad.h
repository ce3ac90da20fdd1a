#pragma once
// Puts a fixture model image into guest memory and gives its object, found and relocated by
// the model file reader.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/human3d/ModelFile.h"
#include "standard/wq/wqDrawObject.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace wqtest {

inline const WqObject* LoadObject(const stdfix::ModelObjectDesc& d, uint32_t address) {
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::modelObjectChunk(d)};
    stdfix::Bytes bytes = stdfix::modelImage(image);
    void* at = guest::toHost(address);
    std::memcpy(at, bytes.data(), bytes.size());
    const void* root = nullptr;
    EXPECT_EQ(ModelFile::FindObject(&root, at, static_cast<uint32_t>(bytes.size())), 1);
    return static_cast<const WqObject*>(root);
}

inline void PutFloat(stdfix::Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    stdfix::appendU32(b, u);
}

inline float FloatAt(const void* p, size_t i) {
    float f;
    std::memcpy(&f, static_cast<const uint8_t*>(p) + 4 * i, 4);
    return f;
}

}  // namespace wqtest
