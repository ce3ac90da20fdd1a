/*
 * Checks that each finder hands back the root record of the right chunk in a model image held in
 * guest memory, and that images whose counts, sizes or offsets do not fit are turned away. Each
 * test builds an image from chunk descriptions, places it at a fixed guest address and searches it
 * with the size stored by that placement. A search turns offsets into guest addresses inside the
 * image itself, so several tests compare the image bytes afterwards. Where a null or an untouched
 * slot is expected, the slot starts out non-null so that the two outcomes can be told apart.
 */
#include "standard/human3d/ModelFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tools/stdfixtures/FigureFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

using stdfix::Bytes;
using stdfix::ModelChunk;
using stdfix::ModelImageDesc;

// A chunk whose root record is an empty model object whose first two words are a marker and a
// pointer to its own third word.
ModelChunk Chunk(const char* magic, uint32_t marker) {
    ModelChunk c;
    c.magic = magic;
    // The zero fill leaves the counts and pointers after the first three words at 0, which is what
    // makes the object empty yet acceptable to the finders.
    c.body = Bytes(88, 0);
    stdfix::putU32(c.body, 0, marker);
    stdfix::putU32(c.body, 4, 8);  // points at the body's word 2
    stdfix::putU32(c.body, 8, marker + 1);
    // Byte offset 4 is listed as a pointer word, so a search replaces the 8 stored there with the
    // body's guest address plus 8. The markers are not listed and keep their values.
    c.pointers = {4};
    return c;
}

class ModelFileTest : public ::testing::Test {
  protected:
    void SetUp() override { host::resetPlatform(); }
    // Places the image at a fixed guest address.
    uint8_t* Place(const Bytes& image, uint32_t address = guest::kUserBase + 0x1000) {
        uint8_t* p = guest::toHost<uint8_t>(address);
        std::memcpy(p, image.data(), image.size());
        // The searches take their size from here, so an image must be placed first. A later
        // placement overwrites the earlier image at the same default address.
        size_ = static_cast<uint32_t>(image.size());
        return p;
    }
    static uint32_t Marker(const void* root) {
        uint32_t v;
        std::memcpy(&v, root, 4);
        return v;
    }
    uint32_t size_ = 0;
};

TEST_F(ModelFileTest, FindersPickTheirChunks) {
    ModelImageDesc d;
    // The order matters: repeated "WUOB" and "WUNT" chunks tell a first match from a last one, and
    // the two chunks behind "WEND" show which finders stop there.
    d.chunks = {Chunk("WUTL", 1),  Chunk("WUOB", 10), Chunk("WUNT", 20),
                Chunk("WUOB", 30), Chunk("WUNT", 40), Chunk("WUMC", 50),
                Chunk("WEND", 60), Chunk("WUME", 70), Chunk("WUMA", 80)};
    uint8_t* image = Place(stdfix::modelImage(d));
    const void* root = nullptr;
    ASSERT_EQ(ModelFile::FindObject(&root, image, size_), 1);
    EXPECT_EQ(Marker(root), 30u);  // the last "WUOB"
    ASSERT_EQ(ModelFile::FindMotion(&root, image, size_), 1);
    EXPECT_EQ(Marker(root), 50u);
    ASSERT_EQ(ModelFile::FindWumaRecord(&root, image, size_), 1);
    EXPECT_EQ(Marker(root), 80u);  // the motion-like finders walk past "WEND"
    ModelFile::FindWuntRecord(&root, image, size_);
    EXPECT_EQ(Marker(root), 20u);  // the first "WUNT"
    const void* keep = image;
    ModelFile::FindWumeRecord(&keep, image, size_);
    EXPECT_EQ(keep, image);  // "WEND" hides the "WUME" and the slot keeps its value
}

TEST_F(ModelFileTest, RelocationIsIdempotentAndKeepsZero) {
    ModelImageDesc d;
    d.chunks = {Chunk("WUOB", 10)};
    stdfix::putU32(d.chunks[0].body, 12, 0);
    // Adding the image's base to this word would turn a null pointer into a non-null one.
    d.chunks[0].pointers.push_back(12);  // a listed zero word
    uint8_t* image = Place(stdfix::modelImage(d));
    const void* first = nullptr;
    ASSERT_EQ(ModelFile::FindObject(&first, image, size_), 1);
    // Taken after the first search, when the pointers are already addresses. If the second search
    // added the base again, the bytes would differ from this snapshot.
    Bytes once(image, image + size_);
    const void* second = nullptr;
    ASSERT_EQ(ModelFile::FindObject(&second, image, size_), 1);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Bytes(image, image + size_), once);
    uint32_t pointer, zero;
    std::memcpy(&pointer, static_cast<const uint8_t*>(first) + 4, 4);
    std::memcpy(&zero, static_cast<const uint8_t*>(first) + 12, 4);
    EXPECT_EQ(pointer, guest::toGuest(first) + 8);
    EXPECT_EQ(zero, 0u);
}

TEST_F(ModelFileTest, CopiedImageRelocatesAtItsOwnPlace) {
    ModelImageDesc d;
    d.chunks = {Chunk("WUOB", 10)};
    Bytes file = stdfix::modelImage(d);
    uint8_t* image = Place(file);
    const void* root = nullptr;
    ASSERT_EQ(ModelFile::FindObject(&root, image, size_), 1);
    // This lies 0x7000 bytes above the first image, so the two do not overlap while the image is
    // smaller than that.
    uint8_t* copy = guest::toHost<uint8_t>(guest::kUserBase + 0x8000);
    ASSERT_TRUE(ModelFile::CopyImage(copy, image, size_));
    EXPECT_EQ(Bytes(copy, copy + size_), file);  // offsets again
    // The copy has the same length, so size_ still fits. Its pointer must now lead into the copy,
    // not back into the first image.
    ASSERT_EQ(ModelFile::FindObject(&root, copy, size_), 1);
    uint32_t pointer;
    std::memcpy(&pointer, static_cast<const uint8_t*>(root) + 4, 4);
    EXPECT_EQ(pointer, guest::toGuest(root) + 8);
}

TEST_F(ModelFileTest, MissingChunksAndBadSlots) {
    ModelImageDesc d;
    d.chunks = {Chunk("WUOB", 10)};
    // With a chunk count of zero the image is still well formed. FindObject therefore returns 1
    // with a null root: the result tells whether the image could be read, not whether a chunk was
    // found.
    d.chunkCount = 0;
    uint8_t* image = Place(stdfix::modelImage(d));
    const void* root = image;
    EXPECT_EQ(ModelFile::FindObject(&root, image, size_), 1);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(ModelFile::FindObject(nullptr, image, size_), 0);
    // Spoils the first byte of the image's magic. FindMotion then reports 0 and clears the slot,
    // while FindWuntRecord leaves the slot alone, unlike its null for the damaged images in the
    // next test.
    image[0] = 'X';
    root = image;
    EXPECT_EQ(ModelFile::FindMotion(&root, image, size_), 0);
    EXPECT_EQ(root, nullptr);
    root = image;
    ModelFile::FindWuntRecord(&root, image, size_);
    EXPECT_EQ(root, image);
}

// Broken images: every one gives null and is left as it was.
TEST_F(ModelFileTest, BrokenImagesGiveNullAndStayUntouched) {
    ModelImageDesc d;
    d.chunks = {Chunk("WUOB", 10), Chunk("WUNT", 20)};
    const Bytes good = stdfix::modelImage(d);
    const uint32_t table = stdfix::getU32(good, 20);
    // Each case overwrites one 32-bit word at byte offset at. The first chunk starts at 32 with a
    // 12-byte header, so 32 + 4 is its size, 32 + 8 its root offset and 32 + 12 + 4 = 48 the
    // pointer word in its body.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"region past the end", 12, 0x10000},
        {"table past the end", 20, static_cast<uint32_t>(good.size()) - 8},
        {"entry count past the end", table + 8, 0x40000000},
        {"entry past the region", table + 16, 0x100000},
        {"pointer word past the region", 32 + 12 + 4, 0x7000},
        {"chunk size past the region", 32 + 4, 0x1000},
        {"chunk size below the root word", 32 + 4, 2},
        {"root past the region", 32 + 8, 0x1000},
        {"chunk count past the list", 8, 3},
    };
    for (const Case& c : cases) {
        // Starting from the good bytes each time keeps a single field wrong per case.
        Bytes bad = good;
        stdfix::putU32(bad, c.at, c.value);
        uint8_t* image = Place(bad);
        const void* root = image;
        EXPECT_EQ(ModelFile::FindObject(&root, image, size_), 0) << c.what;
        EXPECT_EQ(root, nullptr) << c.what;
        root = image;
        ModelFile::FindWuntRecord(&root, image, size_);
        EXPECT_EQ(root, nullptr) << c.what;
        // A finder must not leave some pointers relocated when it rejects an image, so a bad entry
        // has to be noticed before it shows in the bytes.
        EXPECT_EQ(Bytes(image, image + size_), bad) << c.what;
    }
    uint8_t* image = Place(good);
    const void* root = nullptr;
    EXPECT_EQ(ModelFile::FindObject(&root, image, 20), 0);         // shorter than the header
    EXPECT_EQ(ModelFile::FindObject(&root, image, size_ - 4), 0);  // table cut short
}

// A model object whose records leave the image, whose mesh indexes pass its tables or whose
// node tree loops is not found, so no draw follows it (a 16-byte placeholder chunk stopped the
// program with a guest address outside guest memory).
TEST_F(ModelFileTest, ModelObjectsThatLeaveTheirImageAreNotFound) {
    // Object words: material count 0x10, node count 0x28, node pointers 0x30. Tree node words:
    // sibling 0x14, group count 0xB8.
    auto nodeAt = [](const ModelChunk& c, uint32_t k) {
        // Follows the list offset stored at root + 0x30 and reads entry k, giving node k's offset
        // in the body. This works before placement, while the words are still offsets rather than
        // guest addresses.
        return stdfix::getU32(c.body, stdfix::getU32(c.body, c.root + 0x30) + 4 * k);
    };
    struct Case {
        const char* what;
        std::function<ModelChunk()> chunk;
    } cases[] = {
        {"a 16-byte placeholder record",
         [] {
             ModelChunk c;
             c.body = Bytes(16, 0);
             return c;
         }},
        {"node list past the image",
         [] {
             ModelChunk c = stdfix::modelObjectChunk(stdfix::limbFrameFigure());
             // At four bytes per pointer, 0x100000 nodes would need a 4 MiB list, far beyond the
             // image.
             stdfix::putU32(c.body, c.root + 0x28, 0x100000);
             return c;
         }},
        {"a node's mesh groups past the image",
         [&] {
             ModelChunk c = stdfix::modelObjectChunk(stdfix::limbFrameFigure());
             stdfix::putU32(c.body, nodeAt(c, 1) + 0xB8, 5000);
             return c;
         }},
        {"a node its own sibling",
         [&] {
             ModelChunk c = stdfix::modelObjectChunk(stdfix::limbFrameFigure());
             // Storing the node's own offset as its sibling makes a walk along siblings return to
             // node 2 without end.
             stdfix::putU32(c.body, nodeAt(c, 2) + 0x14, nodeAt(c, 2));
             return c;
         }},
        {"a mesh's material past the table",
         [] {
             ModelChunk c = stdfix::modelObjectChunk(stdfix::texturedQuadsObject(2, 0.5f));
             // Lowering the count to 1 leaves the meshes as they were, so a material index that
             // was valid now falls outside the table.
             stdfix::putU32(c.body, c.root + 0x10, 1);
             return c;
         }},
    };
    for (const Case& k : cases) {
        for (const char* magic : {"WUOB", "WUNT", "WUME"}) {
            ModelImageDesc d;
            d.chunks = {k.chunk()};
            d.chunks[0].magic = magic;
            uint8_t* image = Place(stdfix::modelImage(d));
            const void* root = image;
            // The third letter selects the finder: 'O' for "WUOB", 'N' for "WUNT", and the
            // remaining "WUME" takes the last branch.
            if (magic[2] == 'O') {
                // The container itself is sound, so the result stays 1 and the rejected object
                // shows up as a null root.
                EXPECT_EQ(ModelFile::FindObject(&root, image, size_), 1) << k.what;
            } else if (magic[2] == 'N') {
                ModelFile::FindWuntRecord(&root, image, size_);
            } else {
                ModelFile::FindWumeRecord(&root, image, size_);
            }
            EXPECT_EQ(root, nullptr) << k.what << " " << magic;
        }
    }
    // The drawable figure and quads themselves are found.
    for (const stdfix::ModelObjectDesc& o :
         {stdfix::limbFrameFigure(), stdfix::texturedQuadsObject(2, 0.5f)}) {
        ModelImageDesc d;
        d.chunks = {stdfix::modelObjectChunk(o)};
        uint8_t* image = Place(stdfix::modelImage(d));
        const void* root = nullptr;
        EXPECT_EQ(ModelFile::FindObject(&root, image, size_), 1);
        EXPECT_NE(root, nullptr);
        d.chunks[0].magic = "WUNT";
        // The image is rebuilt for the new magic, which also replaces the pointers relocated by
        // the search above with fresh offsets.
        image = Place(stdfix::modelImage(d));
        root = nullptr;
        ModelFile::FindWuntRecord(&root, image, size_);
        EXPECT_NE(root, nullptr);
    }
}

}  // namespace
