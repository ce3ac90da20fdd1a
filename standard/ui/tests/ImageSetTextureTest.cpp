/*
 * Loads image set textures along each of their routes and compares the pixels with the generated
 * sample archives. The routes are a pack already in memory, a background read from the disc or an
 * installed copy, and images supplied by the emblem editor. The fixture sets up the global texture
 * manager, palettes and archive directories on which the textures depend. Background loads advance
 * only through repeated PollLoad calls with frames run in between, and `ready` turns 1 when the
 * image is in place.
 */
#include "standard/ui/ImageSetTexture.h"

#include <cstring>
#include <memory>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/tests/FileTestSupport.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/PaletteFixtures.h"

namespace {

using stdfix::Bytes;

// Reads the i-th 32-bit word; the copy avoids any demand on the alignment of `p`.
uint32_t Word(const void* p, uint32_t i) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + 4 * i, 4);
    return v;
}

// The file layer's set-up plus the texture manager, the picture palettes of the sample file
// and the archive directories.
class ImageSetTextureTest : public FileLayerTest {
  protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gTextureManager = new TextureManager;
        gImageSetPalettes = new ImageSetPalettes;
        // The file's bytes are kept in a member, so the buffer given to LoadFrom lives as long as
        // the test.
        palettes_ = stdfix::imagePaletteFile();
        gImageSetPalettes->LoadFrom(palettes_.data(), static_cast<uint32_t>(palettes_.size()));
        gImageArchiveHeaders = new ImageArchiveHeaders;
        gImageArchiveHeaders->Init();
    }
    // Undoes SetUp in reverse order under the same heap scope, and before the file layer beneath
    // it is taken down.
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            delete gImageArchiveHeaders;
            gImageArchiveHeaders = nullptr;
            delete gImageSetPalettes;
            gImageSetPalettes = nullptr;
            delete gTextureManager;
            gTextureManager = nullptr;
        }
        FileLayerTest::TearDown();
    }
    template <class Kind>
    std::unique_ptr<Kind> Make() {
        // The scope covers just the construction, so the object comes from the test heap whatever
        // the caller has selected.
        HeapScope scope(Heap());
        return std::unique_ptr<Kind>(new Kind);
    }
    // Builds the complete sample archive of a kind; its pixels depend on entry, row and column, so
    // a wrong offset shows up in a comparison.
    static Bytes Archive(int32_t kind) {
        const stdfix::ImageArchiveKindDesc& k = stdfix::imageArchiveKinds()[size_t(kind)];
        return stdfix::imageArchive(k.imageWidth, k.imageHeight, k.entries).file;
    }
    Bytes palettes_;
};

TEST_F(ImageSetTextureTest, DirectoriesMatchTheSampleArchives) {
    const struct {
        int32_t kind;
        uint32_t count, size, stride;
    } cases[] = {{0, 126, 90720, 720},
                 {2, 65, 65 * 10048, 10048},
                 {9, 238, 238 * 4112, 4112},
                 {17, 22, 22 * 10864, 10864},
                 {19, 15, 15 * 1040, 1040}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const void* h = gImageArchiveHeaders->Header(c.kind);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(Word(h, 0), c.count);
        EXPECT_EQ(Word(h, 1), c.size);
        EXPECT_EQ(Word(h, 2), 16u);
        EXPECT_EQ(Word(h, 3), 0u);
        EXPECT_EQ(DataPack::GetEntryOffset(h, 5), int32_t(5 * c.stride));
        // The last entry is checked as well: its size must be a full stride, like the others.
        EXPECT_EQ(DataPack::GetEntrySize(h, uint16_t(c.count - 1)), int32_t(c.stride));
        const Bytes file = Archive(c.kind);
        ASSERT_EQ(file.size(), c.size);
        // Entry 3 spans the bytes from 3 to 4 strides, padding included, and the checksum covers
        // all of them.
        const Bytes entry(file.begin() + 3 * c.stride, file.begin() + 4 * c.stride);
        EXPECT_EQ(gImageArchiveHeaders->AdlerTable(c.kind)[3], stdfix::adler32(entry));
    }
    EXPECT_EQ(gImageArchiveHeaders->Header(20), nullptr);
}

TEST_F(ImageSetTextureTest, PackEntryFillsTheTopLeftCorner) {
    auto flag = Make<NationFlagTextureS>();
    EXPECT_EQ(flag->GetTextureId(), -1);
    const Bytes archive = Archive(1);
    flag->LoadFromPack(5, archive.data());
    // Loading from a pack fills the pixels at once but leaves `ready` at 0.
    EXPECT_EQ(flag->ready, 0);
    EXPECT_GE(flag->GetTextureId(), 0);
    EXPECT_EQ(gTextureManager->Find(flag->GetTextureId()), &flag->texture);
    // 16 rows of 24 bytes into the 32 x 16 texture; columns 24..31 stay zero.
    const uint8_t* pixels = flag->Pixels();
    for (uint32_t r = 0; r < 16; ++r) {
        EXPECT_EQ(pixels[r * 32 + 0], stdfix::imageArchivePixel(5, r, 0));
        EXPECT_EQ(pixels[r * 32 + 23], stdfix::imageArchivePixel(5, r, 23));
        for (uint32_t c = 24; c < 32; ++c) {
            ASSERT_EQ(pixels[r * 32 + c], 0) << r << "," << c;
        }
    }
    // Kind 1 takes picture palette 4.
    EXPECT_EQ(Word(flag->block + 32, 9), stdfix::imagePaletteColour(4, 9));
    // Without archive data the pixels stay.
    flag->LoadFromPack(6, nullptr);
    EXPECT_EQ(pixels[0], stdfix::imageArchivePixel(5, 0, 0));
    // Release gives up the id.
    const int32_t id = flag->GetTextureId();
    // A released texture reports id 0, while one that was never loaded reports -1. The id is saved
    // beforehand so that the manager can still be asked about it.
    flag->Release();
    EXPECT_EQ(flag->GetTextureId(), 0);
    EXPECT_EQ(gTextureManager->Find(id), nullptr);

    auto house = Make<ClubhouseIconTexture>();
    const Bytes houses = Archive(13);
    // The level is limited to 0..3 and added to entry 35: level 5 counts as 3 and gives 38, level
    // -1 counts as 0 and gives 35.
    const struct {
        int32_t level;
        uint32_t entry;
    } levels[] = {{0, 35}, {3, 38}, {5, 38}, {-1, 35}};
    for (const auto& l : levels) {
        house->LoadLevelFromPack(l.level, houses.data());
        EXPECT_EQ(house->Pixels()[0], stdfix::imageArchivePixel(l.entry, 0, 0)) << l.level;
    }
}

TEST_F(ImageSetTextureTest, BackgroundLoadBecomesReadyAndReleasesItsFile) {
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 8, Archive(2)));
    auto photo = Make<PromotionPhotoTexture>();
    EXPECT_EQ(photo->ClampIndex(65), 0);
    EXPECT_EQ(photo->ClampIndex(64), 64);
    EXPECT_EQ(photo->ClampIndex(65536 + 3), 3);
    const struct {
        int32_t asked;
        uint32_t shown;
    } cases[] = {{64, 64}, {65, 0}, {65536 + 3, 3}};
    // The same object is loaded three times, so each round also shows that a finished load can be
    // followed by another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        photo->Load(c.asked, Heap());
        ASSERT_NE(photo->pendingFile, nullptr);
        // The first poll comes before any frame has run, so the file cannot have arrived yet.
        EXPECT_EQ(photo->PollLoad(), 0);
        RunGuest([&] {
            for (int n = 0; n < 60 && photo->PollLoad() == 0; ++n) {
                Frame();
            }
        });
        EXPECT_EQ(photo->ready, 1);
        EXPECT_EQ(photo->pendingFile, nullptr);
        EXPECT_EQ(photo->Pixels()[0], stdfix::imageArchivePixel(c.shown, 0, 0));
        // The image is 121 x 83 in a texture 128 wide: row 82, column 120 is its last pixel, and
        // column 121 must stay zero.
        EXPECT_EQ(photo->Pixels()[82 * 128 + 120], stdfix::imageArchivePixel(c.shown, 82, 120));
        EXPECT_EQ(photo->Pixels()[82 * 128 + 121], 0);
    }
}

TEST_F(ImageSetTextureTest, InstalledEntryFailingItsChecksumNeverShows) {
    Bytes copy = Archive(17);
    // Entry 4 starts at 4 x 10864 = 43456. Flipping every bit of one byte guarantees a changed
    // value, and the other entries stay intact.
    copy[size_t(4) * 10864 + 7] ^= 0xFF;  // a pixel of entry 4
    ASSERT_TRUE(WriteInstalledCopy(ms_, 1, copy));
    FileSetInstalledDataMode(1);
    auto camp = Make<CampPhotoTexture>();
    camp->Load(4, Heap());
    // The disc holds no archive: the failed copy leaves nothing to read.
    RunGuest([&] {
        // Polls for all 60 frames without stopping early, because the point is that the load never
        // reports success.
        for (int n = 0; n < 60; ++n) {
            EXPECT_EQ(camp->PollLoad(), 0);
            Frame();
        }
    });
    EXPECT_EQ(camp->ready, 0);
    // Pixel 7 is the altered one; its zero shows that the rejected data was not copied into the
    // texture.
    EXPECT_EQ(camp->Pixels()[7], 0);
    // With the disc's archive the entry comes from there.
    ASSERT_TRUE(stdfix::writeDiscFileById(disc_, 1, Archive(17)));
    // Load is not called again: the request from before is still pending and finishes once the
    // disc has the file.
    RunGuest([&] {
        for (int n = 0; n < 60 && camp->PollLoad() == 0; ++n) {
            Frame();
        }
    });
    EXPECT_EQ(camp->ready, 1);
    EXPECT_EQ(camp->Pixels()[7], stdfix::imageArchivePixel(4, 0, 7));
}

TEST_F(ImageSetTextureTest, ClubEmblemsFromTheArchiveOrTheEditor) {
    // The editor's images live in guest memory, as the emblem editor keeps them.
    static void* large;
    // Static storage lets the lambda below use both pointers without capturing anything.
    static void* small;
    const stdfix::Bytes l = stdfix::textureImage(64, 64, 3, 0x8000);  // 16,416 bytes
    const stdfix::Bytes s = stdfix::textureImage(32, 32, 3, 0x8000);  // 4,128 bytes
    large = Heap()->Alloc(static_cast<uint32_t>(l.size()), 16);
    small = Heap()->Alloc(static_cast<uint32_t>(s.size()), 16);
    std::memcpy(large, l.data(), l.size());
    std::memcpy(small, s.data(), s.size());
    ImageSetEditedEmblemSetSource([](int32_t slot, int32_t big) -> const void* {
        // The large image is offered for either slot, the small one for slot 1 only, so a small
        // request for slot 0 gets null.
        return slot == 1 || big != 0 ? (big != 0 ? large : small) : nullptr;
    });
    sim_state_clear();
    const stdfix::Bytes archive = Archive(10);
    auto emblem = Make<TeamEmblemTextureM>();
    // Numbers 0 and 231 take the editor's image and the others the archive. 237 is the last valid
    // entry, and 238 falls back to entry 0.
    const struct {
        int32_t number;
        bool edited;
        uint32_t entry;
    } cases[] = {
        {227, false, 227}, {0, true, 0}, {231, true, 0}, {237, false, 237}, {238, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        sim_state().own.club_record.club_id = c.number;
        emblem->LoadClubEmblemFromPack(kSimOwnClubAlias, archive.data());
        // One object runs through all the cases, so 237 after 231 also checks that `ready` and
        // `swizzled` go back to 0.
        EXPECT_EQ(emblem->ready, c.edited ? 1 : 0);
        EXPECT_EQ(emblem->texture.swizzled, c.edited ? 1 : 0);
        if (!c.edited) {
            EXPECT_EQ(emblem->Pixels()[0], stdfix::imageArchivePixel(c.entry, 0, 0));
        }
    }
    // The small kind takes the small image of slot 1; slot 0 has none here: nothing shown.
    auto smallEmblem = Make<TeamEmblemTextureS>();
    sim_state().own.club_record.club_id = 231;
    // The archive is a temporary that lives until the end of this statement, which is enough
    // because a pack is read during the call.
    smallEmblem->LoadClubEmblemFromPack(kSimOwnClubAlias, Archive(11).data());
    EXPECT_EQ(smallEmblem->ready, 1);
    sim_state().own.club_record.club_id = 230;
    // With no image for slot 0, `ready` drops from the 1 of the previous load to 0.
    smallEmblem->LoadClubEmblemFromPack(kSimOwnClubAlias, Archive(11).data());
    EXPECT_EQ(smallEmblem->ready, 0);
    // The source is a global setting that would outlast the test. It is cleared, and both emblems
    // are destroyed, before the images are freed, so nothing can reach them afterwards.
    ImageSetEditedEmblemSetSource(nullptr);
    emblem.reset();
    smallEmblem.reset();
    Heap()->Free(large);
    Heap()->Free(small);
}

}  // namespace
