// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "tools/versussave/VersusSave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "platform/base/HostOptions.h"
#include "platform/io/Io.h"
#include "platform/io/IoWriteBehind.h"
#include "platform/kernel/Kernel.h"

namespace {

// The save written through the save-load task reads back through it: the team of its slot
// byte for byte up to its face image, the records in their places and the rest empty.
TEST(VersusSave, WrittenSavesReadBackThroughTheSaveTask) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "VersusSave";
    std::filesystem::remove_all(stick);
    const VersusSideImage team = versussave::teamImage(12, u"VS TEST", {5, 6, 7});
    const std::vector<EditPlayerPackage> players = {versussave::playerRecord(0xfffd, u"EDIT", 22),
                                                    versussave::playerRecord(20, u"", 27)};
    int32_t error = 1;
    ASSERT_TRUE(versussave::writeVersusSave(stick.string(), team, 3, players, &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/VSTM03.DAT"));
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/VSPL.DAT"));
    VersusSideImage back{};
    std::vector<EditPlayerPackage> list;
    ASSERT_TRUE(versussave::readVersusSave(stick.string(), 3, &back, &list));
    EXPECT_EQ(back.squad.club_id, 12);
    EXPECT_EQ(back.club_name[0], u'V');
    EXPECT_EQ(back.squad.members[2].player_id, 7);
    EXPECT_EQ(back.squad.members[2].shirt_number, 3);
    EXPECT_EQ(back.squad.members[3].player_id, 0);
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list[0].member.player_id, 0xfffd);
    EXPECT_EQ(list[0].record.name[0], u'E');
    EXPECT_EQ(list[1].member.player_id, 20);
    EXPECT_EQ(list[1].member.age, 27);
    EXPECT_EQ(list[2].member.player_id, 0);
}

// A stick without room for the versus-player file: the task stops at its dialog, and the
// failure says so.
TEST(VersusSave, AStickWithoutRoomIsReportedAsTheTasksStop) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "Full";
    std::filesystem::remove_all(stick);
    // A 2 MB stick: the team's files fit, the 3.2 MB player file not.
    const host::HostOptions before = host::options();
    host::HostOptions small = before;
    small.settings.push_back("ms_size_mb=2");
    host::setOptions(small);
    const VersusSideImage team = versussave::teamImage(12, u"VS TEST", {5, 6, 7});
    int32_t error = 0;
    testing::internal::CaptureStderr();
    const bool saved = versussave::writeVersusSave(stick.string(), team, 0,
                                                   {versussave::playerRecord(20, u"", 27)}, &error);
    const std::string said = testing::internal::GetCapturedStderr();
    host::setOptions(before);
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, -1);
    EXPECT_NE(said.find("stopped at a dialog that waits for the player"), std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/VSTM00.DAT"));
    EXPECT_FALSE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/VSPL.DAT"));
}

// The file writer's write call, held while the gate is shut.
std::atomic<bool> g_writesOpen{true};
ssize_t heldWrite(int fd, const void* data, size_t size, off_t at) {
    while (!g_writesOpen.load())
        std::this_thread::yield();
    return ::pwrite(fd, data, size, at);
}

std::map<std::string, std::string> stickFiles(const std::filesystem::path& stick) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(stick)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(e.path(), stick).string()] = bytes.str();
    }
    return files;
}

// The sample save ends in the same virtual time, with the same files, whether the host's file
// writer keeps up or is held until someone waits for it; nothing is left queued when it returns.
TEST(VersusSave, AHeldFileWriterChangesNeitherTheSaveNorItsFrames) {
    const VersusSideImage team =
        versussave::teamImage(12, u"VS SAMPLE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    const std::vector<EditPlayerPackage> players = {
        versussave::playerRecord(0xfffd, u"EDIT ONE", 22),
        versussave::playerRecord(20, u"", 27),
        versussave::playerRecord(21, u"", 30),
    };
    while (!host::writebehind::ready())
        std::this_thread::yield();
    host::writebehind::setWriteFunction(&heldWrite);
    uint64_t endUs[2] = {};
    std::map<std::string, std::string> files[2];
    for (int held = 0; held < 2; ++held) {
        const std::filesystem::path stick =
            std::filesystem::path(TEST_TMP_ROOT) / (held ? "HeldWriter" : "FreeWriter");
        std::filesystem::remove_all(stick);
        g_writesOpen = held == 0;
        std::atomic<bool> over{false};
        const uint64_t waits = host::writebehind::waits();
        std::thread opener([&] {
            while (!over.load() && host::writebehind::waits() == waits)
                std::this_thread::yield();
            g_writesOpen = true;
        });
        int32_t error = 1;
        const bool saved = versussave::writeVersusSave(stick.string(), team, 0, players, &error);
        endUs[held] = host::nowUs();
        const uint64_t left = host::writebehind::pending();
        over = true;
        opener.join();
        host::finishIoWrites();
        EXPECT_TRUE(saved) << held;
        EXPECT_EQ(error, 0) << held;
        EXPECT_EQ(left, 0u) << held;
        files[held] = stickFiles(stick);
    }
    host::writebehind::setWriteFunction(nullptr);
    EXPECT_EQ(endUs[1], endUs[0]);
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[0].count("PSP/SAVEDATA/XKTS40217/VSPL.DAT"), 1u);
}

}  // namespace
