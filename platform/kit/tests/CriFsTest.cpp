/*
 * Drives the crifs layer the way a game would: bind a CPK to a binder, run the server until the
 * bind settles, then load members by name. Binding and loading only queue work, and
 * crifs_ExecServer carries it out, so each check depends on how many ticks have run. The archive
 * is built in memory and put on the fixture's test media, whole or damaged. The last case starts
 * the library again with tiny limits to reach the resource errors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/CpkArchive.h"
#include "platform/kit/CriFs.h"
#include "platform/kit/tests/KitTestSupport.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

// A 20-letter phrase whose letters shift by 0, 1 or 2 every 1000 bytes. It compresses well, yet
// data read from a neighbouring thousand bytes does not match. With salt 1 the shifts run 1, 2, 0.
kitbuild::Bytes text(size_t n, int salt) {
    kitbuild::Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t("the quick brown fox "[i % 20] + (i / 1000 + salt) % 3);
    return b;
}

// Starts the library with its default configuration, one binder and a three-member archive that
// each test puts on the media itself. The work areas belong to the fixture because the library
// uses them until it finishes.
class CriFsTest : public KitMedia {
  protected:
    void SetUp() override {
        KitMedia::SetUp();
        work_.resize(size_t(crifs_WorkSize(nullptr)));
        ASSERT_EQ(crifs_Init(nullptr, work_.data(), int32_t(work_.size())), CRIFS_OK);
        files_ = {{"", "TOP.DAT", text(9000, 0), false},
                  {"script", "event.bin", text(40000, 1), true},
                  {"script", "tiny.bin", {9, 8, 7}, false}};
        cpk_ = kitbuild::buildCpk(files_);
        ASSERT_EQ(crifs_BinderCreate(&binder_), CRIFS_OK);
    }
    void TearDown() override {
        crifs_Finish();
        KitMedia::TearDown();
    }
    // Binds `path` and runs the server until the bind leaves the binding state.
    int32_t bind(const char* path, int32_t* id, int32_t extraWork = 0) {
        // A missing file has no work size, so a fixed 4096 lets the bind start and fail in the
        // server, where the tests look for it.
        int32_t need = 0;
        if (crifs_BindWorkSize(binder_, path, &need) != CRIFS_OK)
            need = 4096;
        // The one work area is refilled for each bind, so an earlier archive must be unbound
        // first. A negative extraWork makes the area smaller than the archive needs.
        bindWork_.assign(size_t(need + extraWork), 0);
        EXPECT_EQ(crifs_BindCpk(binder_, path, bindWork_.data(), need + extraWork, id), CRIFS_OK);
        int32_t status = 0;
        for (int i = 0; i < 5; ++i) {
            crifs_BindStatus(*id, &status);
            if (status != CRIFS_BIND_STAT_BINDING)
                break;
            crifs_ExecServer();
        }
        return status;
    }
    // One tick is enough when no bind is pending. The returned status tells a finished load from a
    // failed one, while starting the load must succeed in both cases.
    int32_t load(CrifsLoader l, const char* path, int64_t off, int64_t n, kitbuild::Bytes& out) {
        EXPECT_EQ(crifs_LoaderStart(l, binder_, path, off, n, out.data(), int64_t(out.size())),
                  CRIFS_OK);
        crifs_ExecServer();
        int32_t status = 0;
        crifs_LoaderStatus(l, &status);
        return status;
    }

    std::vector<uint8_t> work_, bindWork_;
    std::vector<kitbuild::CpkFile> files_;
    kitbuild::Bytes cpk_;
    CrifsBinder binder_ = nullptr;
};

TEST_F(CriFsTest, BoundArchiveReadsBackByNameIncludingACompressedMember) {
    put("TARN.CPK", cpk_);
    int32_t need = 0;
    ASSERT_EQ(crifs_BindWorkSize(binder_, "TARN.CPK", &need), CRIFS_OK);
    bindWork_.assign(size_t(need), 0);
    int32_t id = 0, status = 0;
    ASSERT_EQ(crifs_BindCpk(binder_, "TARN.CPK", bindWork_.data(), need, &id), CRIFS_OK);
    EXPECT_GT(id, 0);
    crifs_BindStatus(id, &status);
    EXPECT_EQ(status, CRIFS_BIND_STAT_BINDING);
    int64_t size = 0;
    // Not ready differs from not found: while the bind runs, the name may still turn up.
    EXPECT_EQ(crifs_BinderFileSize(binder_, "TOP.DAT", &size), CRIFS_ERR_NOT_READY);

    // A load started while the bind runs waits for it.
    CrifsLoader early = nullptr;
    ASSERT_EQ(crifs_LoaderCreate(&early), CRIFS_OK);
    kitbuild::Bytes top(9000);
    ASSERT_EQ(crifs_LoaderStart(early, binder_, "TOP.DAT", 0, 9000, top.data(), 9000), CRIFS_OK);
    crifs_ExecServer();
    crifs_LoaderStatus(early, &status);
    EXPECT_EQ(status, CRIFS_LOAD_STAT_LOADING);
    // The bind needs this second tick to complete. The third tick below lets the load finish
    // without assuming whether binds or loads go first within a tick.
    crifs_ExecServer();
    crifs_BindStatus(id, &status);
    ASSERT_EQ(status, CRIFS_BIND_STAT_COMPLETE);
    crifs_ExecServer();
    crifs_LoaderStatus(early, &status);
    ASSERT_EQ(status, CRIFS_LOAD_STAT_COMPLETE);
    EXPECT_EQ(top, files_[0].data);

    for (const auto& f : files_) {
        // Root files have no folder, and joining them anyway would put a slash in front of the
        // name.
        const std::string path = f.dir.empty() ? f.name : f.dir + "/" + f.name;
        ASSERT_EQ(crifs_BinderFileSize(binder_, path.c_str(), &size), CRIFS_OK);
        EXPECT_EQ(size, int64_t(f.data.size()));
        kitbuild::Bytes out(f.data.size());
        EXPECT_EQ(load(early, path.c_str(), 0, size, out), CRIFS_LOAD_STAT_COMPLETE) << path;
        EXPECT_EQ(out, f.data) << path;
    }
    // Ranges of the compressed member, and a request past its end that is cut to it.
    const kitbuild::Bytes& ev = files_[1].data;
    // At offset 39990 only 10 of the 2048 bytes asked for exist, so the loaded size must be 10 and
    // only those are compared.
    for (const int64_t off : {int64_t(0), int64_t(12345), int64_t(39990)}) {
        kitbuild::Bytes out(2048);
        ASSERT_EQ(load(early, "SCRIPT/EVENT.BIN", off, 2048, out), CRIFS_LOAD_STAT_COMPLETE);
        int64_t got = 0;
        crifs_LoaderLoadedSize(early, &got);
        EXPECT_EQ(got, std::min<int64_t>(2048, 40000 - off));
        EXPECT_TRUE(std::equal(ev.begin() + off, ev.begin() + off + got, out.begin())) << off;
    }
    kitbuild::Bytes out(16);
    EXPECT_EQ(load(early, "script/none.bin", 0, 16, out), CRIFS_LOAD_STAT_ERROR);
    // 9001 lies past the end of the 9000-byte file. That is an error, unlike a range that starts
    // inside and is cut short.
    EXPECT_EQ(load(early, "TOP.DAT", 9001, 16, out), CRIFS_LOAD_STAT_ERROR);
    EXPECT_EQ(crifs_BinderFileSize(binder_, "none", &size), CRIFS_ERR_NOT_FOUND);
}

TEST_F(CriFsTest, DamagedArchivesEndTheBindInError) {
    kit::CpkArchive probe;
    ASSERT_TRUE(probe.parse(cpk_.data(), cpk_.size()));
    kitbuild::Bytes badToc = cpk_;
    badToc[2048 + 16 + 3] ^= 0x55;  // the TOC table's size
    kitbuild::Bytes badTag = cpk_;
    badTag[1] = 'Q';
    // The cuts fall inside the header, 52 bytes into the TOC chunk at 2048, and at the second
    // entry's offset, where both tables are whole but members are lost.
    const struct {
        const char* name;
        kitbuild::Bytes bytes;
    } cases[] = {
        {"cut-header.cpk", kitbuild::Bytes(cpk_.begin(), cpk_.begin() + 100)},
        {"cut-toc.cpk", kitbuild::Bytes(cpk_.begin(), cpk_.begin() + 2100)},
        {"cut-content.cpk",
         kitbuild::Bytes(cpk_.begin(), cpk_.begin() + probe.entries()[1].offset)},
        {"bad-toc.cpk", badToc},
        {"bad-tag.cpk", badTag},
        {"empty.cpk", {}},
    };
    for (const auto& c : cases) {
        put(c.name, c.bytes);
        int32_t id = 0;
        EXPECT_EQ(bind(c.name, &id), CRIFS_BIND_STAT_ERROR) << c.name;
        EXPECT_EQ(crifs_Unbind(id), CRIFS_OK);  // a failed bind keeps its slot until released
    }
    int32_t id = 0;
    EXPECT_EQ(bind("missing.cpk", &id), CRIFS_BIND_STAT_ERROR);
    crifs_Unbind(id);
    // A work area smaller than asked for fails the bind rather than overrunning it.
    put("TARN.CPK", cpk_);
    EXPECT_EQ(bind("TARN.CPK", &id, -2048), CRIFS_BIND_STAT_ERROR);
    crifs_Unbind(id);
    CrifsLoader l = nullptr;
    ASSERT_EQ(crifs_LoaderCreate(&l), CRIFS_OK);
    kitbuild::Bytes out(16);
    // A loader follows what is bound at the time: the same request fails with no archive bound,
    // completes after a good bind and fails again once that is released.
    EXPECT_EQ(load(l, "TOP.DAT", 0, 16, out), CRIFS_LOAD_STAT_ERROR);
    EXPECT_EQ(bind("TARN.CPK", &id), CRIFS_BIND_STAT_COMPLETE);
    EXPECT_EQ(load(l, "TOP.DAT", 0, 16, out), CRIFS_LOAD_STAT_COMPLETE);
    EXPECT_EQ(crifs_Unbind(id), CRIFS_OK);
    EXPECT_EQ(load(l, "TOP.DAT", 0, 16, out), CRIFS_LOAD_STAT_ERROR);
}

TEST_F(CriFsTest, InitialisationAndResourceLimits) {
    // Ends the fixture's own session, since the limits are fixed at initialisation. TearDown then
    // finishes the one started here.
    crifs_Finish();
    CrifsBinder b = nullptr;
    EXPECT_EQ(crifs_BinderCreate(&b), CRIFS_ERR_NOT_READY);
    const CrifsConfig one{1, 1, 1, 64, {}};
    std::vector<uint8_t> w(size_t(crifs_WorkSize(&one)));
    EXPECT_EQ(crifs_Init(&one, w.data(), int32_t(w.size()) - 1), CRIFS_ERR_PARAM);
    ASSERT_EQ(crifs_Init(&one, w.data(), int32_t(w.size())), CRIFS_OK);
    ASSERT_EQ(crifs_BinderCreate(&b), CRIFS_OK);
    CrifsBinder b2 = nullptr;
    EXPECT_EQ(crifs_BinderCreate(&b2), CRIFS_ERR_NO_RESOURCE);
    int32_t id = 0, id2 = 0;
    std::vector<uint8_t> bw(8192);
    // No such file exists, yet the call succeeds because the archive is opened later by the
    // server. The queued bind already takes the only slot.
    EXPECT_EQ(crifs_BindCpk(b, "a.cpk", bw.data(), 8192, &id), CRIFS_OK);
    EXPECT_EQ(crifs_BindCpk(b, "b.cpk", bw.data(), 8192, &id2), CRIFS_ERR_NO_RESOURCE);
    // No slot is free here either, but the overlong path is reported first, so parameters are
    // checked before resources.
    EXPECT_EQ(crifs_BindCpk(b, std::string(80, 'x').c_str(), bw.data(), 8192, &id2),
              CRIFS_ERR_PARAM);
    // Destroying a binder also releases its binds. The old id is then refused, and the status is
    // still written, replacing the -1.
    EXPECT_EQ(crifs_BinderDestroy(b), CRIFS_OK);
    int32_t status = -1;
    EXPECT_EQ(crifs_BindStatus(id, &status), CRIFS_ERR_PARAM);
    EXPECT_EQ(status, CRIFS_BIND_STAT_NONE);
}

}  // namespace
