/*
 * Runs whole data installs on an emulated kernel and checks the result code, the messages, the
 * progress and the files left on the host disk. Each test calls Install, which starts one run and
 * acts as both the frame loop and the player, answering dialogs through a callback and recording
 * them in a Run. A second callback lets a test disturb the copy partway. The install state is
 * global, so the fixture resets it before and after each test.
 */
#include "standard/sys/DataInstall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/kernel/Kernel.h"
#include "platform/utility/UtilityCommon.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InstallFileTable.h"
#include "standard/sys/ids/FileIdTable.h"
#include "standard/sys/tests/FileTestSupport.h"
#include "standard/sys/tests/InstallDiscFixture.h"

namespace fs = std::filesystem;

namespace {

// The scope makes the root heap current only while the object is built; the caller deletes it
// under the same kind of scope.
FileBase* NewFile() {
    HeapScope scope(MemRootHeap(kHeapMode));
    return new FileBase;
}

class DataInstallTest : public FileLayerTest {
  protected:
    // The base SetUp runs first, then the global install state is cleared and the fixture disc is
    // written. Only the data of records 0 and 439, the two ends of the table, is kept for
    // comparison.
    void SetUp() override {
        FileLayerTest::SetUp();
        DataInstallResetState();
        DataInstallSetStickRemoved(false);
        ASSERT_TRUE(WriteInstallFixtureDisc(disc_));
        sources_.push_back(InstallFixtureData(0));
        sources_.push_back(InstallFixtureData(439));
    }
    void TearDown() override {
        DataInstallResetState();
        FileLayerTest::TearDown();
    }
    fs::path folder() const { return fs::path(ms_) / "PSP" / "SAVEDATA" / "XKTS40217DAT"; }

    // The questions list holds plain messages as well as real questions, in the order shown.
    // Progress holds whole percents, with consecutive repeats dropped.
    struct Run {
        int32_t result = 0;
        std::vector<std::string> questions;
        std::vector<float> progress;
    };
    // Sets up, starts and pumps one install as the data-install task would, answering each
    // question with `answer` and calling `frame` with the frame number and progress.
    Run Install(std::function<bool(const std::string&)> answer,
                std::function<void(int, float)> frame = nullptr) {
        Run run;
        RunGuest([&] {
            // An ASSERT in here leaves only the lambda, so Install would still return a Run, with
            // result 0 and empty lists.
            ASSERT_TRUE(DataInstallSetup());
            DataInstallStart();
            // The bound turns a stuck install into a failed expectation below instead of a hang:
            // 3000 rounds of 33333 microseconds are about 100 seconds of kernel time.
            for (int n = 0; n < 3000 && !DataInstallIsFinished(); ++n) {
                DataInstallPumpUtility(2);
                DataInstallDialogRequest* d = DataInstallDialog();
                if (d->state == 1 || d->state == 2) {
                    run.questions.push_back(d->text);
                    // A plain message is acknowledged without calling the answer callback, so the
                    // callback decides only real questions.
                    const bool yes = d->option == kDataInstallMessage || answer(d->text);
                    d->state = 0;
                    d->yes = yes ? 1 : 0;
                    d->done = 1;
                }
                const float p = DataInstallProgress();
                // Rounding down records 12.3 and 12.9 once, as 12. A drop from 5 to 4 would still
                // be recorded, which lets a test detect progress running backwards.
                if (run.progress.empty() || run.progress.back() != std::floor(p)) {
                    run.progress.push_back(std::floor(p));
                }
                if (frame) {
                    frame(n, p);
                }
                // The CB form of the delay lets pending callbacks run on this thread while it
                // waits, and other threads get their turn.
                sceKernelDelayThreadCB(33333);
            }
            EXPECT_TRUE(DataInstallIsFinished());
            // The result is read before the teardown.
            run.result = DataInstallResult();
            DataInstallTeardown();
        });
        return run;
    }
    std::vector<stdfix::Bytes> sources_;
};

TEST_F(DataInstallTest, CopiesEveryFileThenTheMarkerAndTheFileLayerReadsThem) {
    const Run run = Install([](const std::string&) { return true; });
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.questions.empty());
    ASSERT_GE(run.progress.size(), 2u);
    EXPECT_EQ(run.progress.front(), 0.0f);
    EXPECT_EQ(run.progress.back(), 100.0f);
    // Since repeats are already dropped, each entry must be strictly greater than the one before.
    for (size_t k = 1; k < run.progress.size(); ++k) {
        EXPECT_GT(run.progress[k], run.progress[k - 1]);
    }
    for (int32_t i = 0; i < 440; ++i) {
        EXPECT_TRUE(fs::exists(folder() / InstallTableRecord(i)->name)) << i;
    }
    EXPECT_TRUE(fs::exists(folder() / "DATA.BIN"));
    EXPECT_EQ(fs::file_size(folder() / "00000000.DAT"), sources_[0].size());

    FileSetInstalledDataMode(1);
    for (const int32_t index : {0, 439}) {
        FileBase* f = NewFile();
        f->InitById(InstallTableRecord(index)->fileId, Heap(), 0);
        // The flag is checked before the file is queued, so it must come from InitById, which
        // needs the installed-data mode set above.
        EXPECT_NE(f->GetFlags() & FileBase::kFlagInstalled, 0u);
        gFileManager->AddFile(nullptr, f);
        RunGuest([&] { EXPECT_GE(PumpUntilLoaded(f), 0); });
        const stdfix::Bytes& want = sources_[index == 0 ? 0 : 1];
        ASSERT_EQ(f->GetSize(), static_cast<int64_t>(want.size()));
        EXPECT_EQ(std::memcmp(f->GetData(), want.data(), want.size()), 0);
        EXPECT_EQ(f->GetFlags() & FileBase::kFlagInstallFailed, 0u);
        // The manager must let go of the file before it is deleted.
        gFileManager->RemoveFile(f);
        HeapScope scope(MemRootHeap(kHeapMode));
        delete f;
    }
}

// Sleep, a cancel and a pulled stick in the middle of the copy: each ends with its result and
// its message, and no folder is left behind.
TEST_F(DataInstallTest, InterruptionsLeaveNoFolder) {
    const struct {
        const char* what;
        int32_t result;
        const char* message;
    } cases[] = {
        {"sleep", -1, "スリープしたためインストール処理を中断しました。"},
        {"cancel", -2, "インストールを中止しました。"},
        {"stick", static_cast<int32_t>(0x80A00031), "Memory Stick Duo™ が抜かれました。"},
    };
    for (const auto& c : cases) {
        const std::string what = c.what;
        // This makes the disturbance happen once per run, on the first frame with progress above
        // 0. The unrounded value is tested, so 0.2 percent already counts as being in the copy.
        bool done = false;
        const Run run = Install([](const std::string&) { return true; },
                                [&](int, float p) {
                                    if (done || p <= 0.0f) {
                                        return;
                                    }
                                    done = true;
                                    if (what == "sleep") {
                                        host::notifyPowerCallbacks(1 << 16);
                                    } else if (what == "cancel") {
                                        DataInstallCancel();
                                    } else {
                                        host::removeMemoryStick();
                                        // The short delay lets other guest threads run while the
                                        // stick is out. It is put back because the remaining cases
                                        // share this fixture without another SetUp.
                                        sceKernelDelayThreadCB(1000);
                                        host::insertMemoryStick();
                                    }
                                });
        EXPECT_EQ(run.result, c.result) << what;
        ASSERT_FALSE(run.questions.empty()) << what;
        EXPECT_EQ(run.questions.back(), c.message) << what;
        EXPECT_FALSE(fs::exists(folder())) << what;
        EXPECT_FALSE(fs::exists(folder() / "DATA.BIN")) << what;
    }
}

// Unlike an interrupted copy, a refusal must keep the folder, because it was there before the
// install began.
TEST_F(DataInstallTest, ADeclinedOverwriteChangesNothing) {
    fs::create_directories(folder());
    stdfix::writeFile((folder() / "00000000.DAT").string(), stdfix::bytesOf("old copy"));
    // Says no only to the text containing the overwrite question and yes to anything else.
    const Run run = Install(
        [](const std::string& q) { return q.find("上書きしますか？") == std::string::npos; });
    EXPECT_EQ(run.result, -2);
    ASSERT_EQ(run.questions.size(), 2u);
    EXPECT_EQ(run.questions[0], "既にインストールデータがありますが\n上書きしますか？");
    EXPECT_EQ(run.questions[1], "インストールを中止しました。");
    stdfix::Bytes kept;
    ASSERT_TRUE(stdfix::readFile((folder() / "00000000.DAT").string(), kept));
    EXPECT_EQ(kept, stdfix::bytesOf("old copy"));
    // One directory entry means that neither the marker nor any other record was added beside the
    // old file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// A stick too small for the copy: the player is asked about the delete list; declining it ends
// the install as cancelled before anything is written.
TEST_F(DataInstallTest, TooLittleSpaceWithTheDeleteListDeclinedEndsCancelled) {
    host::HostOptions options = host::options();
    const host::HostOptions saved = options;
    options.settings.push_back("ms_size_mb=4");
    host::setOptions(options);
    const Run run = Install([](const std::string& q) {
        return q.find("削除ユーティリティを起動しますか？") == std::string::npos;
    });
    // Restored before the first assertion, so a failing check cannot leave the small stick size
    // set for later tests.
    host::setOptions(saved);
    EXPECT_EQ(run.result, -2);
    ASSERT_EQ(run.questions.size(), 2u);
    // rfind with position 0 matches only at the start of the text. The message is checked in two
    // parts because the amount of space between them is not fixed here.
    EXPECT_EQ(run.questions[0].rfind("容量が不足しています。\nインストールにはあと", 0), 0u)
        << run.questions[0];
    EXPECT_NE(run.questions[0].find(
                  "以上の空き容量が必要となります。\n削除ユーティリティを起動しますか？"),
              std::string::npos);
    EXPECT_EQ(run.questions[1], "インストールを中止しました。");
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_EQ(run.progress.back(), 0.0f);
}

}  // namespace

namespace {

// A disc without one of the files: the install ends with the not-found message instead of
// asking the disc for it for ever, and leaves no folder.
TEST_F(DataInstallTest, AFileMissingFromTheDiscEndsTheInstall) {
    char path[256];
    FilePathById(path, InstallTableRecord(21)->fileId);
    const fs::path missing = fs::path(disc_) / "PSP_GAME/USRDIR/append/korvath" / path;
    // fs::remove returns false when nothing was there, so this also proves that the built path
    // names a real file on the disc.
    ASSERT_TRUE(fs::remove(missing)) << missing;
    const Run run = Install([](const std::string&) { return true; });
    EXPECT_EQ(run.result, static_cast<int32_t>(0x80010002));
    ASSERT_EQ(run.questions.size(), 1u);
    EXPECT_EQ(run.questions[0], "ファイルが見つかりません。");
    EXPECT_FALSE(fs::exists(folder()));
    // Progress is stored rounded down, so 0 means the install ended before reaching one whole
    // percent.
    EXPECT_EQ(run.progress.back(), 0.0f);
}

}  // namespace
