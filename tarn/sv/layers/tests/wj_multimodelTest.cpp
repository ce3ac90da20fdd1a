#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/sv/object/tests/ModelFixture.h"
#include "tarn/yq/YqContainer.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

using tarnfix::Chunk;
using W = wj_multimodel;

// An entry whose own data is one 32-bit value, by which a test recognises it later.
Chunk plain(const char* tag, uint32_t value) {
    Chunk c;
    c.tag = tag;
    tarnfix::appendU32(c.own, value);
    return c;
}

// Entry i holds 100 + i, so a value of 102 read back from a getter means entry 2.
std::vector<Chunk> entries(int n) {
    std::vector<Chunk> v;
    for (int i = 0; i < n; ++i)
        v.push_back(plain("DATA", uint32_t(100 + i)));
    return v;
}

// Full-form header words: +28 carries the level, the rest the given value.
std::vector<int32_t> fullWords(int level, int32_t present) {
    // 19 words are 76 bytes, exactly the header size Open demands of the full forms; one word
    // fewer would be refused.
    std::vector<int32_t> w(19, present);
    w[0] = 0;
    w[7] = level;
    w[15] = 0;  // +60 is not read
    return w;
}

}  // namespace

class MultiModelTest : public svtest::ModelFixture {};

TEST_F(MultiModelTest, SectionsAreGivenOutInTableOrder) {
    // Level 0, every word present: texture groups, models, motions, bindings, images, files.
    {
        SvChunkHeader* a = chunk(tarnfix::mlxArchive(
            tarnfix::mlxHeader("MLX0", fullWords(0, 0)),
            {entries(1), entries(2), entries(3), entries(1), entries(5), entries(6)}));
        W m;
        ASSERT_EQ(m.Open(a, nullptr, 0), 1);
        EXPECT_EQ(m.GetForm(), W::kFormMlx0);
        // All words are 0, yet shadows, cameras and sprites stay at -1: their rows need level 1, 2
        // and 3. Bindings and images own sections but report count 0, because GetCount covers
        // neither; the image count is kept apart.
        const struct {
            int part;
            int32_t section;
            uint16_t count;
        } rows[] = {{W::kTextures, 1, 1},        {W::kModels, 2, 2},        {W::kMotions, 3, 3},
                    {W::kTextureBindings, 4, 0}, {W::kTextureImages, 5, 0}, {W::kFiles, 6, 6},
                    {W::kShadows, -1, 0},        {W::kCameras, -1, 0},      {W::kSprites, -1, 0}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.part);
            EXPECT_EQ(m.GetSection(r.part), r.section);
            EXPECT_EQ(m.GetCount(r.part), r.count);
        }
        EXPECT_EQ(m.GetImageCount(), 5);
    }
    // Level 2: cameras to screen motions are read, lights, light motions and sprites are not.
    {
        // Level 2 admits 13 rows and MLX1 drops the image row, so 12 sections are used: textures
        // to screen motions take 1 to 10, bindings 11 and files 12. The thirteenth is spare, which
        // Open accepts.
        std::vector<std::vector<Chunk>> sections(13, entries(1));
        SvChunkHeader* a =
            chunk(tarnfix::mlxArchive(tarnfix::mlxHeader("MLX1", fullWords(2, 0)), sections));
        SvChunkHeader* second = chunk(tarnfix::container({entries(2)}));
        W m;
        ASSERT_EQ(m.Open(a, second, 0), 1);
        EXPECT_EQ(m.GetForm(), W::kFormMlx1);
        EXPECT_EQ(m.GetSection(W::kScreenMotions), 10);
        EXPECT_EQ(m.GetSection(W::kTextureBindings), 11);
        EXPECT_EQ(m.GetSection(W::kTextureImages), -1);
        EXPECT_EQ(m.GetSection(W::kFiles), 12);
        for (int part : {W::kLights, W::kLightMotions, W::kSprites})
            EXPECT_EQ(m.GetSection(part), -1);
    }
    // Short form with models absent: textures take section 1.
    {
        SvChunkHeader* a = chunk(tarnfix::mlxArchive(tarnfix::mlxHeader("MLD0", {0, -1, 0, 0, 0}),
                                                     {entries(2), entries(1), entries(4)}));
        W m;
        ASSERT_EQ(m.Open(a, nullptr, 0), 1);
        // The words at +4, +8, +12 and +16 are models, textures, motions and files. Models are
        // absent and take no number, so the others move up to 1, 2 and 3.
        EXPECT_EQ(m.GetSection(W::kModels), -1);
        EXPECT_EQ(m.GetSection(W::kTextures), 1);
        EXPECT_EQ(m.GetSection(W::kFiles), 3);
        EXPECT_EQ(m.GetFileCount(), 4);
    }
}

// Each case trips a different check in Open or in the functions it calls. A refused archive must
// leave the object unloaded, so that the next LoadStep reports failure instead of reading a
// header.
TEST_F(MultiModelTest, BrokenArchivesDoNotOpen) {
    const struct {
        const char* what;
        Chunk archive;
    } cases[] = {
        {"unknown tag",
         tarnfix::mlxArchive(tarnfix::mlxHeader("MLX9", {0, -1, -1, -1, 0}), {entries(1)})},
        {"too few sections",
         tarnfix::mlxArchive(tarnfix::mlxHeader("MLD0", {0, 0, -1, -1, 0}), {entries(1)})},
        {"empty binding section",
         tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", fullWords(0, 0)),
                             {entries(1), entries(1), entries(1), {}, entries(1), entries(1)})},
        {"header words missing",
         tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", {0, 0, 0, 0, 0}), {entries(1)})},
        {"MLX1 without its image archive",
         tarnfix::mlxArchive(tarnfix::mlxHeader("MLX1", fullWords(0, 0)),
                             {entries(1), entries(1), entries(1), entries(1), entries(1)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SvChunkHeader* a = chunk(c.archive);
        W m;
        EXPECT_EQ(m.Open(a, nullptr, 0), 0);
        EXPECT_FALSE(m.IsLoaded());
        // The answer is 1 here too, so a caller looping until 1 ends; IsFailed tells the two
        // outcomes apart.
        EXPECT_EQ(m.LoadStep(), 1);
        EXPECT_TRUE(m.IsFailed());
    }
    // A failed open changes no header word.
    SvChunkHeader* a =
        chunk(tarnfix::mlxArchive(tarnfix::mlxHeader("MLD0", {0, 0, 0, -1, 0}), {entries(1)}));
    W m;
    ASSERT_EQ(m.Open(a, nullptr, 0), 0);
    const auto* header =
        reinterpret_cast<const int32_t*>(SvChunkOwnData(YqContainerElement(a, 0, 0)));
    // Models had already been given section 1 when textures found no section left. Storing numbers
    // during the walk would leave a 1 in this word.
    EXPECT_EQ(header[1], 0);
    EXPECT_EQ(header[2], 0);
}

// Runs the same archive with files left in place and with files copied; the getters must behave
// alike, and only the address of a file may differ.
TEST_F(MultiModelTest, EmbeddedFilesInPlaceOrCopied) {
    for (int copy : {0, 1}) {
        SCOPED_TRACE(copy);
        SvChunkHeader* a = chunk(tarnfix::mlxFile(entries(3)));
        W m;
        // Before Open there is no file array, so even the fallback to file 0 has nothing to give.
        EXPECT_EQ(m.GetFile(0), nullptr);
        ASSERT_EQ(m.Open(a, nullptr, copy), 1);
        EXPECT_EQ(m.LoadStep(), 1);
        ASSERT_FALSE(m.IsFailed());
        EXPECT_TRUE(m.IsPrepared());
        ASSERT_EQ(m.GetFileCount(), 3);
        SvChunkHeader* f2 = m.GetFile(2);
        ASSERT_NE(f2, nullptr);
        EXPECT_EQ(*reinterpret_cast<uint32_t*>(SvChunkOwnData(f2)), 102u);
        const auto* inside = reinterpret_cast<uint8_t*>(f2);
        // Tests whether the file's address falls between the archive's start and its extent: true
        // for a file used in place, false for a copy in memory of its own.
        const bool inArchive = inside >= reinterpret_cast<uint8_t*>(a) &&
                               inside < reinterpret_cast<uint8_t*>(a) + SvChunkExtent(a);
        EXPECT_EQ(inArchive, copy == 0);
        // Indices outside the files give file 0.
        EXPECT_EQ(m.GetFile(-1), m.GetFile(0));
        EXPECT_EQ(m.GetFile(3), m.GetFile(0));
        m.ReleaseFile(2);
        // ReleaseFile ignores an index out of range, whereas GetFile falls back to file 0. The
        // same fallback here would release a file that is still in use.
        m.ReleaseFile(3);
        // Index 2 is still in range, so its emptied slot is returned as null and not replaced by
        // file 0.
        EXPECT_EQ(m.GetFile(2), nullptr);
        // Opening again only resets the load step: the header keeps its section numbers.
        EXPECT_EQ(m.Open(nullptr, nullptr, copy), 1);
        EXPECT_EQ(m.GetSection(W::kFiles), 1);
    }
}

TEST_F(MultiModelTest, AHeaderLyingOverAFileFailsTheLoad) {
    // Container header 32 and own data 32, the header entry at 64 (seven words), the file entry
    // at 124. With the header's data offset at 48 its words +4 and +8 are its own last two
    // (absent), +12 the file's tag (negative: absent) and +16, the files word, the file's size,
    // which the section number 1 overwrites: the file no longer holds its own data.
    Chunk file = plain("DAT\x80", 5);
    tarnfix::Bytes image = tarnfix::build(
        tarnfix::mlxArchive(tarnfix::mlxHeader("MLD0", {0, -1, -1, -1, 0, -1, -1}), {{file}}),
        false);
    ASSERT_EQ(tarnfix::getU32(image, 64), 0x30444C4Du);   // "MLD0"
    ASSERT_EQ(tarnfix::getU32(image, 124), 0x80544144u);  // the file's tag
    // Offset 72 is word +8 of the header entry, its data offset. The own data moves from 64 + 32 =
    // 96 to 64 + 48 = 112, so header word +12 falls on 124, the first word of the file entry.
    tarnfix::putU32(image, 72, 48);
    tarnfix::GuestBuffer b(image);
    W m;
    ASSERT_EQ(m.Open(b.as<SvChunkHeader>(), nullptr, 0), 1);
    EXPECT_EQ(m.GetSection(W::kFiles), 1);
    // Open could not notice the damage, because the file's header was spoilt by the section number
    // Open itself stored. The second look at the entry in loadFiles is what catches it.
    EXPECT_EQ(m.LoadStep(), 1);
    EXPECT_TRUE(m.IsFailed());
    EXPECT_EQ(m.GetFile(0), nullptr);
}

TEST_F(MultiModelTest, LightEntriesFailTheLoad) {
    // Level 3 is the lowest level at which the light word at +64 is read; at level 2 the entry
    // would be passed over and the load would succeed.
    std::vector<int32_t> words = fullWords(3, -1);
    words[16] = 0;  // +64: lights only
    SvChunkHeader* a = chunk(tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", words), {entries(1)}));
    W m;
    ASSERT_EQ(m.Open(a, nullptr, 0), 1);
    // The entry is counted at Open; the refusal comes in the first LoadStep, when the light kind
    // has its turn.
    EXPECT_EQ(m.GetCount(W::kLights), 1);
    EXPECT_EQ(m.LoadStep(), 1);
    EXPECT_TRUE(m.IsFailed());
    EXPECT_EQ(m.GetFile(0), nullptr);
}

TEST_F(MultiModelTest, PartObjectsAreMadeOneEntryPerStep) {
    // Level 2 with screens (+52) and embedded files (+24): screens take section 1, files 2.
    std::vector<int32_t> words = fullWords(2, -1);
    // Word index times 4 is the header offset: 6 gives +24 and 13 gives +52.
    words[6] = 0;
    words[13] = 0;
    auto screen = [](float fov) { return tarnfix::hscr(fov, -1, -1000, 240, 136, 1, 1, 0); };
    const struct {
        const char* what;
        std::vector<Chunk> screens;
        int stepsToFinish;
        bool failed;
    } cases[] = {
        {"three screens", {screen(30), screen(40), screen(50)}, 4, false},
        {"a damaged second screen", {screen(30), plain("HSCR", 1), screen(50)}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SvChunkHeader* a =
            chunk(tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", words), {c.screens, entries(2)}));
        W m;
        ASSERT_EQ(m.Open(a, nullptr, 0), 1);
        ASSERT_EQ(m.GetCount(W::kScreens), 3);
        // Starts at 1 because the call that returns 1 ends the loop without being counted in its
        // body. The limit of 10 keeps a loader that never finishes from hanging the test.
        int steps = 1;
        while (m.LoadStep() == 0 && steps < 10)
            ++steps;
        // Three screens take three calls and the files a fourth. With the damaged entry the first
        // call makes screen 0 and the second fails, hence 2.
        EXPECT_EQ(steps, c.stepsToFinish);
        EXPECT_EQ(m.IsFailed(), c.failed);
        if (c.failed)
            continue;
        ASSERT_NE(m.GetPart(W::kScreens, 2), nullptr);
        EXPECT_EQ(std::string(m.GetPart(W::kScreens, 2)->tag, 4), "HSCR");
        EXPECT_NE(m.GetPart(W::kScreens, 1), m.GetPart(W::kScreens, 0));
        // Indices past the end and below zero both fall back to the first object.
        EXPECT_EQ(m.GetPart(W::kScreens, 3), m.GetPart(W::kScreens, 0));
        EXPECT_EQ(m.GetPart(W::kScreens, -1), m.GetPart(W::kScreens, 0));
        // A kind without entries has no array, so there is no first object to fall back to and the
        // result is null.
        EXPECT_EQ(m.GetPart(W::kModels, 0), nullptr);
        EXPECT_NE(m.GetFile(1), nullptr);
    }
}

TEST_F(MultiModelTest, NodeMotionsAreMadeFromTheMotionSection) {
    tarnfix::MotionSpec walk;
    walk.length = 16.0f;
    walk.channels = {tarnfix::poseChannel({{0.0f, {0, 6, 0, 0, 0, 0, 1}}})};
    const struct {
        const char* what;
        std::vector<Chunk> motions;
        bool failed;
    } cases[] = {
        {"two motions", {tarnfix::hmot(walk), tarnfix::hmot(walk)}, false},
        {"a second entry that is no motion", {tarnfix::hmot(walk), plain("HMOT", 1)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SvChunkHeader* a = chunk(tarnfix::mlxMotionSet(c.motions));
        W m;
        ASSERT_EQ(m.Open(a, nullptr, 0), 1);
        ASSERT_EQ(m.GetCount(W::kMotions), 2);
        int steps = 1;
        while (m.LoadStep() == 0 && steps < 10)
            ++steps;
        EXPECT_EQ(m.IsFailed(), c.failed);
        if (c.failed)
            continue;
        // One call for each of the two motions and a last one that finds nothing more to make.
        EXPECT_EQ(steps, 3);
        ASSERT_NE(m.GetPart(W::kMotions, 1), nullptr);
        EXPECT_EQ(std::string(m.GetPart(W::kMotions, 1)->tag, 4), "HMOT");
        EXPECT_NE(m.GetPart(W::kMotions, 1), m.GetPart(W::kMotions, 0));
    }
}

namespace {

// Short-form textures made by a stand-in maker: a plain object whose spare word keeps the
// entry's value.
SvObject* madeTexture(SvChunkHeader* entry) {
    auto* o = new SvObject(nullptr);
    // Reads the first word of the entry's own data, the value written by plain, so the object can
    // be traced to its entry. The loader takes over the object and releases it.
    o->spare[0] = SvLoadU32(reinterpret_cast<const uint8_t*>(entry) + entry->dataOffset);
    return o;
}
SvObject* noSurface(SvChunkHeader*) {
    return nullptr;
}
SvObject* noTexture(int, SvObject* const*) {
    return nullptr;
}
// Short-form archives go straight from entry to texture, so the surface maker and the group maker
// here return null; a load that used them would not give the expected objects.
const W::TextureMakers kStandIns = {&noSurface, &noTexture, &madeTexture};

}  // namespace

TEST_F(MultiModelTest, SpriteTexturesFollowTheModelsTextures) {
    W::SetTextureMakers(&kStandIns);
    // With 3 models and 5 textures, sprite texture 0 is texture 3 (103) and the last is texture 4
    // (104). With 3 and 3, index 3 is out of range and falls back to texture 0 (100). Without
    // models the last texture is also texture 0, although there are two.
    const struct {
        int models, textures;
        uint32_t sprite0, last;  // entry values of GetSpriteTexture(0) and GetLastTexture
    } cases[] = {{3, 5, 103, 104}, {3, 3, 100, 102}, {0, 2, 100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.models * 10 + c.textures);
        std::vector<Chunk> models(size_t(c.models), tarnfix::hmdl({tarnfix::twoBoneBox()}));
        // Short form: models (section 1), textures (2), files (3).
        SvChunkHeader* a = chunk(tarnfix::mlxArchive(tarnfix::mlxHeader("MLD0", {0, 0, 0, -1, 0}),
                                                     {models, entries(c.textures), entries(1)}));
        W m;
        ASSERT_EQ(m.Open(a, nullptr, 0), 1);
        int steps = 1;
        while (m.LoadStep() == 0 && steps < 20)
            ++steps;
        ASSERT_FALSE(m.IsFailed());
        // For 3 models and 5 textures that is 3 + 5 + 1 = 9 calls.
        EXPECT_EQ(steps, c.models + c.textures + 1);  // one object a call, then the files
        ASSERT_NE(m.GetSpriteTexture(0), nullptr);
        EXPECT_EQ(m.GetSpriteTexture(0)->spare[0], c.sprite0);
        EXPECT_EQ(m.GetLastTexture()->spare[0], c.last);
        EXPECT_EQ(m.GetTexture(-1)->spare[0], 100u);
    }
    // The loader keeps the pointer in a global, so tests run later would otherwise still see these
    // makers.
    W::SetTextureMakers(nullptr);
}

namespace {

// Full-form stand-ins: a surface keeps its image entry's value; a texture is a plain object.
SvObject* madeSurface(SvChunkHeader* image) {
    return madeTexture(image);
}
// The surfaces passed in are ignored; which surface belongs to which binding is checked through
// GetBindingSurface instead.
SvObject* madeGroupTexture(int, SvObject* const*) {
    return new SvObject(nullptr);
}
const W::TextureMakers kFullStandIns = {&madeSurface, &madeGroupTexture, &madeTexture};

}  // namespace

TEST_F(MultiModelTest, AnEmptySetFinishesOnTheFirstStep) {
    // With every part word at -1 no section is needed beyond the header's, so an archive with no
    // further sections opens.
    SvChunkHeader* a = chunk(tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", fullWords(0, -1)), {}));
    W m;
    ASSERT_EQ(m.Open(a, nullptr, 0), 1);
    // No part kind has entries and the image count is 0, so one call runs through all the steps.
    EXPECT_EQ(m.LoadStep(), 1);
    EXPECT_FALSE(m.IsFailed());
    EXPECT_EQ(m.GetTexture(0), nullptr);
    EXPECT_EQ(m.GetFile(0), nullptr);
}

TEST_F(MultiModelTest, BindingsOfOneNameShareOneSurface) {
    W::SetTextureMakers(&kFullStandIns);
    // Texture groups (+4), bindings (+16) and images (+20): sections 1, 2 and 3. Bindings 0 and
    // 2 name "wall", binding 1 "roof".
    std::vector<int32_t> words = fullWords(0, -1);
    // Indices 1, 4 and 5 are the words at +4, +16 and +20.
    words[1] = words[4] = words[5] = 0;
    SvChunkHeader* a = chunk(
        tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", words),
                            {{tarnfix::mlxTextureGroups({{"wall", 0}, {"roof", 1}, {"wall", 2}})},
                             {tarnfix::mlxTextureBindings(3)},
                             entries(3)}));
    W m;
    ASSERT_EQ(m.Open(a, nullptr, 0), 1);
    int steps = 1;
    while (m.LoadStep() == 0 && steps < 20)
        ++steps;
    ASSERT_FALSE(m.IsFailed());
    uint32_t refs[3] = {};
    SvObject* s[3];
    for (int i = 0; i < 3; ++i)
        s[i] = m.GetBindingSurface(i, &refs[i]);
    ASSERT_NE(s[0], nullptr);
    ASSERT_NE(s[1], nullptr);
    // Binding 2 finds the name "wall" already registered and takes the surface of binding 0; image
    // 2, with value 102, is never turned into a surface.
    EXPECT_EQ(s[2], s[0]);
    EXPECT_NE(s[1], s[0]);
    // The count is that of bindings sharing the name, so bindings 0 and 2 both report 2.
    EXPECT_EQ(refs[0], 2u);
    EXPECT_EQ(refs[2], 2u);
    EXPECT_EQ(refs[1], 1u);
    EXPECT_EQ(s[0]->spare[0], 100u);  // the first binding's image
    EXPECT_EQ(s[1]->spare[0], 101u);
    // Unlike the texture and file getters, this one has no fallback to index 0.
    EXPECT_EQ(m.GetBindingSurface(3), nullptr);
    W::SetTextureMakers(nullptr);
}
