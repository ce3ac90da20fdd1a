#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/io/IoWriteBehind.h"
#include "platform/io/tests/IoTestSupport.h"

namespace {

using Io = IoMedia;

TEST_F(Io, ReadWriteSeekAndStat) {
    put("disc/PSP_GAME/USRDIR/data.bin", "0123456789");
    const SceUID fd = sceIoOpen("disc0:/PSP_GAME/USRDIR/data.bin", PSP_O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    char buf[16] = {};
    EXPECT_EQ(sceIoRead(fd, buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(sceIoLseek(fd, -3, PSP_SEEK_END), 7);
    EXPECT_EQ(sceIoRead(fd, buf, 16), 3);  // short at the end
    EXPECT_EQ(std::string(buf, 3), "789");
    EXPECT_EQ(sceIoRead(fd, buf, 16), 0);
    EXPECT_EQ(sceIoLseek32(fd, 2, PSP_SEEK_SET), 2);
    EXPECT_EQ(sceIoLseek32(fd, 1, PSP_SEEK_CUR), 3);
    EXPECT_EQ(sceIoLseek(fd, -4, PSP_SEEK_SET), kErrorIoInvalid);
    EXPECT_EQ(sceIoLseek(fd, 0, 7), kErrorIoBadArgument);
    EXPECT_EQ(sceIoWrite(fd, "x", 1), kErrorIoBadHandle);
    EXPECT_EQ(sceIoClose(fd), 0);
    EXPECT_EQ(sceIoClose(fd), kErrorIoBadHandle);
    EXPECT_EQ(sceIoRead(fd, buf, 1), kErrorIoBadHandle);

    SceIoStat st;
    ASSERT_EQ(sceIoGetstat("disc0:/PSP_GAME/USRDIR/data.bin", &st), 0);
    EXPECT_EQ(st.st_size, 10);
    EXPECT_EQ(st.st_mode & FIO_S_IFMT, FIO_S_IFREG);
    EXPECT_EQ(st.st_mode & FIO_S_IWUGO, 0);  // the disc is read-only
    EXPECT_EQ(st.sce_st_mtime.year, 2008);
    ASSERT_EQ(sceIoGetstat("disc0:/PSP_GAME", &st), 0);
    EXPECT_EQ(st.st_mode & FIO_S_IFMT, FIO_S_IFDIR);
    EXPECT_EQ(st.st_mode & 0x1000, 0x1000);
    EXPECT_EQ(sceIoGetstat("disc0:/nothing", &st), kErrorIoNotFound);
}

// A disc does not change while it is in the drive: what a path was found to be holds until the
// disc goes. A name not found is looked for again; the stick is looked at each time.
TEST_F(Io, DiscStatusHoldsWhileTheDiscIsIn) {
    put("disc/d/a.bin", "0123");
    SceIoStat st;
    ASSERT_EQ(sceIoGetstat("disc0:/d/a.bin", &st), 0);
    EXPECT_EQ(st.st_size, 4);
    EXPECT_EQ(sceIoGetstat("disc0:/d/b.bin", &st), kErrorIoNotFound);
    put("disc/d/a.bin", "0123456789");
    put("disc/d/b.bin", "01");
    ASSERT_EQ(sceIoGetstat("disc0:/d/a.bin", &st), 0);
    EXPECT_EQ(st.st_size, 4);
    ASSERT_EQ(sceIoGetstat("disc0:d/b.bin", &st), 0);
    EXPECT_EQ(st.st_size, 2);
    // Another case of the same name is looked up, and found as the host has it now.
    ASSERT_EQ(sceIoGetstat("disc0:/D/A.BIN", &st), 0);
    EXPECT_EQ(st.st_size, 10);
    // Out and in again: read again.
    host::setDeviceReady("disc0:", false);
    EXPECT_EQ(sceIoGetstat("disc0:/d/a.bin", &st), kErrorIoNoDevice);
    host::setDeviceReady("disc0:", true);
    ASSERT_EQ(sceIoGetstat("disc0:/d/a.bin", &st), 0);
    EXPECT_EQ(st.st_size, 10);
    ASSERT_EQ(sceIoMkdir("ms0:/S", 0777), 0);
    put("ms/S/c.bin", "0");
    ASSERT_EQ(sceIoGetstat("ms0:/S/c.bin", &st), 0);
    EXPECT_EQ(st.st_size, 1);
    put("ms/S/c.bin", "012");
    ASSERT_EQ(sceIoGetstat("ms0:/S/c.bin", &st), 0);
    EXPECT_EQ(st.st_size, 3);
}

// The first status found in a disc folder has the others there read beside the game: each is
// what the host has; a link is not read so (its lookup follows it inside the disc and refuses it
// out of it), and another case of a name is looked up as before.
TEST_F(Io, DiscFolderStatusesAreReadAhead) {
    for (int i = 0; i < 20; ++i)
        put("disc/f/n" + std::to_string(i) + ".bin", std::string(static_cast<size_t>(i) * 3, 'x'));
    put("disc/f/sub/deep.bin", "deep");
    put("disc/g/target.bin", "0123456");
    put("outside.bin", "outside");
    std::filesystem::create_symlink(base_ / "disc/g/target.bin", base_ / "disc/f/inside");
    std::filesystem::create_symlink(base_ / "outside.bin", base_ / "disc/f/outside");
    SceIoStat st;
    ASSERT_EQ(sceIoGetstat("disc0:/f/n0.bin", &st), 0);
    // n0 to n19 and sub, not the links.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (host::discStatusesKept() < 21 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    EXPECT_EQ(host::discStatusesKept(), 21u);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(sceIoGetstat(("disc0:/f/n" + std::to_string(i) + ".bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_size, i * 3) << i;
        EXPECT_EQ(st.st_mode & FIO_S_IFMT, FIO_S_IFREG);
    }
    ASSERT_EQ(sceIoGetstat("disc0:/f/sub", &st), 0);
    EXPECT_EQ(st.st_mode & FIO_S_IFMT, FIO_S_IFDIR);
    ASSERT_EQ(sceIoGetstat("disc0:/F/N5.BIN", &st), 0);
    EXPECT_EQ(st.st_size, 15);
    ASSERT_EQ(sceIoGetstat("disc0:/f/inside", &st), 0);
    EXPECT_EQ(st.st_size, 7);
    EXPECT_EQ(sceIoGetstat("disc0:/f/outside", &st), kErrorIoBadPath);
}

TEST_F(Io, WritesOnTheStickWithTheOpenFlags) {
    const char* path = "ms0:/PSP/GAME/file.dat";
    EXPECT_EQ(sceIoOpen(path, PSP_O_WRONLY | PSP_O_CREAT, 0777), kErrorIoNotFound);  // no folder
    ASSERT_EQ(sceIoMkdir("ms0:/PSP", 0777), 0);
    ASSERT_EQ(sceIoMkdir("ms0:PSP/GAME", 0777), 0);
    EXPECT_EQ(sceIoMkdir("ms0:/PSP", 0777), kErrorIoExists);
    EXPECT_EQ(sceIoOpen(path, PSP_O_RDONLY, 0), kErrorIoNotFound);

    SceUID fd = sceIoOpen(path, PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceIoWrite(fd, "hello world", 11), 11);
    EXPECT_EQ(sceIoLseek(fd, 6, PSP_SEEK_SET), 6);
    EXPECT_EQ(sceIoWrite(fd, "WORLD", 5), 5);
    EXPECT_EQ(sceIoClose(fd), 0);
    EXPECT_EQ(get("ms/PSP/GAME/file.dat"), "hello WORLD");

    fd = sceIoOpen(path, PSP_O_RDWR | PSP_O_APPEND, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceIoWrite(fd, "!", 1), 1);
    sceIoClose(fd);
    EXPECT_EQ(get("ms/PSP/GAME/file.dat"), "hello WORLD!");
    EXPECT_EQ(sceIoOpen(path, PSP_O_WRONLY | PSP_O_CREAT | PSP_O_EXCL, 0), kErrorIoExists);
    fd = sceIoOpen(path, PSP_O_WRONLY | PSP_O_TRUNC, 0);
    sceIoClose(fd);
    EXPECT_EQ(get("ms/PSP/GAME/file.dat"), "");
    EXPECT_EQ(sceIoOpen("ms0:/PSP", PSP_O_RDONLY, 0), kErrorIoIsDirectory);
    EXPECT_EQ(sceIoOpen(path, 0, 0), kErrorIoInvalid);
}

TEST_F(Io, RefusesWritesToTheDiscAndAProtectedStick) {
    put("disc/a.bin", "a");
    put("ms/b.bin", "b");
    EXPECT_EQ(sceIoOpen("disc0:/a.bin", PSP_O_RDWR, 0), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoOpen("disc0:/new", PSP_O_WRONLY | PSP_O_CREAT, 0), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoRemove("disc0:/a.bin"), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoMkdir("disc0:/d", 0777), kErrorIoAccessDenied);

    host::setMemoryStickWriteProtected(true);
    int answer = -1;
    EXPECT_EQ(sceIoDevctl("ms0:", kDevctlStickWriteProtected, nullptr, 0, &answer, 4), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(sceIoOpen("ms0:/b.bin", PSP_O_WRONLY, 0), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoMkdir("ms0:/d", 0777), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoRemove("ms0:/b.bin"), kErrorIoAccessDenied);
    const SceUID fd = sceIoOpen("ms0:/b.bin", PSP_O_RDONLY, 0);
    EXPECT_GE(fd, 0);  // reading still works
    sceIoClose(fd);
    host::setMemoryStickWriteProtected(false);
    EXPECT_EQ(sceIoDevctl("ms0:", kDevctlStickWriteProtected, nullptr, 0, &answer, 4), 0);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(sceIoRemove("ms0:/b.bin"), 0);
}

// The system's flash is the host's font folder after a reset, read-only; a test maps its own.
TEST_F(Io, FlashIsReadOnly) {
    EXPECT_EQ(host::deviceRoot("flash0:"), "/usr/share/fonts");
    put("host/font/f.ttf", "font");
    ASSERT_TRUE(host::mapDevice("flash0:", (base_ / "host").string()));
    const SceUID fd = sceIoOpen("flash0:/font/f.ttf", PSP_O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    char text[8] = {};
    EXPECT_EQ(sceIoRead(fd, text, sizeof text), 4);
    EXPECT_STREQ(text, "font");
    EXPECT_EQ(sceIoClose(fd), 0);
    EXPECT_EQ(sceIoOpen("flash0:/font/f.ttf", PSP_O_RDWR, 0), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoOpen("flash0:/new", PSP_O_WRONLY | PSP_O_CREAT, 0), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoRemove("flash0:/font/f.ttf"), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoMkdir("flash0:/d", 0777), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoOpen("flash0:/font/none.ttf", PSP_O_RDONLY, 0), kErrorIoNotFound);
}

TEST_F(Io, ReadOnlyFilesThroughChstat) {
    put("ms/f.bin", "12345");
    SceIoStat st{};
    st.st_mode = FIO_S_IFREG | 0555;
    ASSERT_EQ(sceIoChstat("ms0:/f.bin", &st, SCE_CST_MODE), 0);
    ASSERT_EQ(sceIoGetstat("ms0:/f.bin", &st), 0);
    EXPECT_EQ(st.st_mode & FIO_S_IWUGO, 0);
    EXPECT_EQ(st.st_attr & FIO_SO_IWOTH, 0u);
    EXPECT_EQ(sceIoOpen("ms0:/f.bin", PSP_O_WRONLY, 0), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoRemove("ms0:/f.bin"), kErrorIoAccessDenied);
    st.st_mode = FIO_S_IFREG | 0777;
    st.st_size = 2;
    ASSERT_EQ(sceIoChstat("ms0:/f.bin", &st, SCE_CST_MODE | SCE_CST_SIZE), 0);
    EXPECT_EQ(get("ms/f.bin"), "12");
    EXPECT_EQ(sceIoRemove("ms0:/f.bin"), 0);
    EXPECT_EQ(sceIoChstat("ms0:/f.bin", &st, SCE_CST_MODE), kErrorIoNotFound);
}

TEST_F(Io, FoldersRemoveAndRename) {
    put("ms/top/sub/x.bin", "x");
    put("ms/top/b.bin", "b");
    put("ms/top/a.bin", "a");
    EXPECT_EQ(sceIoRmdir("ms0:/top"), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoRmdir("ms0:/top/a.bin"), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoRemove("ms0:/top/sub"), kErrorIoAccessDenied);
    EXPECT_EQ(sceIoRmdir("ms0:/"), kErrorIoAccessDenied);

    // Listing: "." and ".." first, then names in byte order.
    const SceUID d = sceIoDopen("ms0:/top");
    ASSERT_GE(d, 0);
    std::vector<std::string> names;
    std::vector<SceMode> modes;
    SceIoDirent e;
    int r;
    while ((r = sceIoDread(d, &e)) > 0) {
        names.emplace_back(e.d_name);
        modes.push_back(e.d_stat.st_mode & FIO_S_IFMT);
    }
    EXPECT_EQ(r, 0);
    EXPECT_EQ(sceIoDclose(d), 0);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.bin", "b.bin", "sub"}));
    EXPECT_EQ(modes.back(), FIO_S_IFDIR);
    EXPECT_EQ(modes[2], FIO_S_IFREG);
    EXPECT_EQ(sceIoDopen("ms0:/top/a.bin"), kErrorIoNotDirectory);
    EXPECT_EQ(sceIoDopen("ms0:/none"), kErrorIoNotFound);

    EXPECT_EQ(sceIoRename("ms0:/top/a.bin", "ms0:/top/b.bin"), kErrorIoExists);
    EXPECT_EQ(sceIoRename("ms0:/top/a.bin", "c.bin"), 0);  // a name in the same folder
    EXPECT_EQ(get("ms/top/c.bin"), "a");
    EXPECT_EQ(sceIoRename("ms0:/top/c.bin", "ms0:/moved.bin"), 0);
    EXPECT_EQ(get("ms/moved.bin"), "a");
    EXPECT_EQ(sceIoRename("ms0:/moved.bin", "host0:/x.bin"), kErrorIoCrossDevice);
    EXPECT_EQ(sceIoRename("ms0:/moved.bin", "../x.bin"), kErrorIoBadPath);
    EXPECT_EQ(sceIoRename("ms0:/none.bin", "y.bin"), kErrorIoNotFound);

    EXPECT_EQ(sceIoRemove("ms0:/top/sub/x.bin"), 0);
    EXPECT_EQ(sceIoRmdir("ms0:/top/sub"), 0);
    EXPECT_FALSE(exists("ms/top/sub"));
}

// No path reaches a host file outside its device's folder.
TEST_F(Io, PathsStayInsideTheirDevice) {
    put("outside.txt", "secret");  // beside the media folders
    std::filesystem::create_symlink(base_ / "outside.txt", base_ / "ms" / "link.txt");
    std::filesystem::create_directory_symlink(base_, base_ / "ms" / "up");
    const std::string absolute = (base_ / "outside.txt").string();
    const char* paths[] = {
        "ms0:/../outside.txt", "ms0:..\\outside.txt", "ms0:/a/../../outside.txt",
        "ms0:/link.txt",       "ms0:/up/outside.txt", absolute.c_str(),
        "outside.txt",
    };
    SceIoStat st;
    for (const char* p : paths) {
        EXPECT_EQ(sceIoOpen(p, PSP_O_RDONLY, 0), kErrorIoBadPath) << p;
        EXPECT_EQ(sceIoOpen(p, PSP_O_WRONLY | PSP_O_CREAT, 0777), kErrorIoBadPath) << p;
        EXPECT_EQ(sceIoGetstat(p, &st), kErrorIoBadPath) << p;
        EXPECT_EQ(sceIoRemove(p), kErrorIoBadPath) << p;
        EXPECT_EQ(sceIoDopen(p), kErrorIoBadPath) << p;
    }
    EXPECT_EQ(sceIoMkdir("ms0:/up/newdir", 0777), kErrorIoBadPath);
    EXPECT_EQ(sceIoRename("ms0:/link.txt", "ms0:/l2.txt"), kErrorIoBadPath);
    EXPECT_EQ(get("outside.txt"), "secret");
    EXPECT_FALSE(exists("newdir"));
    // Links out of the root are not listed either.
    const SceUID d = sceIoDopen("ms0:/");
    ASSERT_GE(d, 0);
    SceIoDirent e;
    int listed = 0;
    while (sceIoDread(d, &e) > 0)
        ++listed;
    sceIoDclose(d);
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(sceIoOpen("nodev0:/x", PSP_O_RDONLY, 0), kErrorIoNoDevice);
}

TEST_F(Io, DeviceStateAndHandleLimit) {
    put("disc/a.bin", "a");
    host::setDeviceReady("disc0:", false);
    EXPECT_EQ(sceIoOpen("disc0:/a.bin", PSP_O_RDONLY, 0), kErrorIoNoDevice);
    host::setDeviceReady("disc0:", true);

    std::vector<SceUID> fds;
    SceUID fd;
    while ((fd = sceIoOpen("disc0:/a.bin", PSP_O_RDONLY, 0)) >= 0)
        fds.push_back(fd);
    EXPECT_EQ(fd, kErrorIoTooManyOpenFiles);
    EXPECT_EQ(fds.size(), 64u);
    EXPECT_EQ(std::set<SceUID>(fds.begin(), fds.end()).size(), fds.size());
    EXPECT_EQ(sceIoClose(fds[10]), 0);
    EXPECT_GE(sceIoOpen("disc0:/a.bin", PSP_O_RDONLY, 0), 0);

    // Without a mapped stick there is no stick.
    host::HostOptions o = host::options();
    o.msDir.clear();
    host::setOptions(o);
    host::resetIo();
    int answer = 0;
    EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, &answer, 4), 0);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(sceIoOpen("ms0:/x", PSP_O_RDONLY, 0), kErrorIoNoDevice);
    EXPECT_FALSE(host::insertMemoryStick());
    EXPECT_EQ(sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, nullptr, 0),
              kErrorIoBadArgument);
    EXPECT_EQ(sceIoDevctl("fatms0:", 0x1234, nullptr, 0, nullptr, 0), kErrorIoUnsupported);
}

TEST_F(Io, RemappingADeviceDropsItsHandles) {
    put("host/a.txt", "A");
    put("other/a.txt", "B");
    const SceUID old = sceIoOpen("host0:/a.txt", PSP_O_RDONLY, 0);
    ASSERT_GE(old, 0);
    EXPECT_TRUE(host::mapDevice("host0:", (base_ / "other").string()));
    char c = 0;
    EXPECT_EQ(sceIoRead(old, &c, 1), kErrorIoNoMedium);
    EXPECT_EQ(sceIoClose(old), 0);
    const SceUID fd = sceIoOpen("host0:/a.txt", PSP_O_RDONLY, 0);
    EXPECT_EQ(sceIoRead(fd, &c, 1), 1);
    EXPECT_EQ(c, 'B');
    sceIoClose(fd);
    EXPECT_FALSE(host::mapDevice("host0:", (base_ / "missing").string()));
    EXPECT_FALSE(host::mapDevice("nodev0:", (base_ / "other").string()));
    EXPECT_TRUE(host::mapDevice("host0:", ""));
    EXPECT_EQ(sceIoOpen("host0:/a.txt", PSP_O_RDONLY, 0), kErrorIoNoDevice);
    EXPECT_EQ(host::deviceRoot("fatms0:"), host::deviceRoot("ms0:"));
    EXPECT_EQ(host::deviceRoot("ms0:"), std::filesystem::canonical(base_ / "ms").string());
}

// Names matched without case follow what the file layer makes, removes and renames in a folder
// it has searched, and what the host changes there once the folder's stamp moves on.
TEST_F(Io, NamesWithoutCaseFollowEveryChangeOfASearchedFolder) {
    ASSERT_EQ(sceIoMkdir("ms0:/SAVE", 0777), 0);
    SceIoStat st;
    EXPECT_EQ(sceIoGetstat("ms0:/save/a.dat", &st), kErrorIoNotFound);  // searched: none
    for (const char* name : {"ms0:/SAVE/A.DAT", "ms0:/SAVE/B.DAT"}) {
        const SceUID fd = sceIoOpen(name, PSP_O_WRONLY | PSP_O_CREAT, 0777);
        ASSERT_GE(fd, 0) << name;
        EXPECT_EQ(sceIoWrite(fd, "x", 1), 1);
        sceIoClose(fd);
    }
    ASSERT_EQ(sceIoMkdir("ms0:/SAVE/Sub", 0777), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/save/a.dat", &st), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/Save/b.Dat", &st), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/save/SUB", &st), 0);
    EXPECT_EQ(st.st_mode & FIO_S_IFMT, FIO_S_IFDIR);
    // A second name in another case is not made: the open finds the first.
    SceUID fd = sceIoOpen("ms0:/save/a.dat", PSP_O_WRONLY | PSP_O_CREAT | PSP_O_APPEND, 0777);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceIoWrite(fd, "y", 1), 1);
    sceIoClose(fd);
    EXPECT_EQ(get("ms/SAVE/A.DAT"), "xy");
    EXPECT_FALSE(exists("ms/SAVE/a.dat"));

    ASSERT_EQ(sceIoRename("ms0:/SAVE/A.DAT", "ms0:/SAVE/C.DAT"), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/save/a.dat", &st), kErrorIoNotFound);
    EXPECT_EQ(sceIoGetstat("ms0:/save/c.dat", &st), 0);
    ASSERT_EQ(sceIoRemove("ms0:/SAVE/B.DAT"), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/save/b.dat", &st), kErrorIoNotFound);
    ASSERT_EQ(sceIoRmdir("ms0:/SAVE/Sub"), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/save/sub", &st), kErrorIoNotFound);

    // Made on the host: seen once the folder's change time differs from the searched one.
    put("ms/SAVE/D.DAT", "d");
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (base_ / "ms" / "SAVE").c_str(), times, 0), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/save/d.dat", &st), 0);
}

// Renames and removes of files keep the searches without case right, with names in several
// cases on the host: the next in byte order stands for a name removed, a name moved to another
// folder is found there and no longer where it was.
TEST_F(Io, RenamedAndRemovedNamesInSeveralCases) {
    put("ms/SAVE/a.bin", "1");
    put("ms/SAVE/A.BIN", "22");
    std::filesystem::create_directories(base_ / "ms" / "OTHER");
    SceIoStat st;
    ASSERT_EQ(sceIoGetstat("ms0:/save/A.bin", &st), 0);
    EXPECT_EQ(st.st_size, 2);
    EXPECT_EQ(sceIoGetstat("ms0:/SAVE/x.bin", &st), kErrorIoNotFound);
    ASSERT_EQ(sceIoRemove("ms0:/SAVE/A.BIN"), 0);
    ASSERT_EQ(sceIoGetstat("ms0:/save/A.bin", &st), 0);
    EXPECT_EQ(st.st_size, 1);
    ASSERT_EQ(sceIoRename("ms0:/SAVE/a.bin", "ms0:/OTHER/moved.bin"), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/save/a.BIN", &st), kErrorIoNotFound);
    ASSERT_EQ(sceIoGetstat("ms0:/other/MOVED.BIN", &st), 0);
    EXPECT_EQ(st.st_size, 1);
    ASSERT_EQ(sceIoRename("ms0:/OTHER/moved.bin", "Back.bin"), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/OTHER/moved.bin", &st), kErrorIoNotFound);
    ASSERT_EQ(sceIoGetstat("ms0:/other/back.BIN", &st), 0);
    EXPECT_EQ(get("ms/OTHER/Back.bin"), "1");
    // None left by any case: a name made so is new.
    const SceUID fd = sceIoOpen("ms0:/SAVE/a.Bin", PSP_O_WRONLY | PSP_O_CREAT, 0777);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(sceIoWrite(fd, "333", 3), 3);
    EXPECT_EQ(sceIoClose(fd), 0);
    EXPECT_EQ(get("ms/SAVE/a.Bin"), "333");
    ASSERT_EQ(sceIoGetstat("ms0:/SAVE/A.BIN", &st), 0);
    EXPECT_EQ(st.st_size, 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(base_ / "ms" / "SAVE"),
                            std::filesystem::directory_iterator{}),
              1);
}

// The writer's make call, held while the gate is shut.
std::atomic<bool> g_makeOpen{true};
int gatedMake(int folder, const char* name, int flags) {
    while (!g_makeOpen.load())
        std::this_thread::yield();
    return ::openat(folder, name, flags, 0644);
}

// A file the stick still has to make is waited for by a look at it through another medium
// whose folder lies in the stick's; a look on a medium apart from the stick's folder does not
// wait for it.
TEST_F(Io, MakesStillToComeAreWaitedForWhereTheyLie) {
    namespace wb = host::writebehind;
    while (!wb::ready())  // the writer's ring is made once, beside the first caller
        std::this_thread::yield();
    ASSERT_EQ(sceIoMkdir("ms0:/SAVE", 0777), 0);
    ASSERT_TRUE(host::mapDevice("host0:", (base_ / "ms" / "SAVE").string()));
    put("disc/new.bin", "disc");
    wb::setMakeFunction(&gatedMake);
    g_makeOpen = false;
    const SceUID fd = sceIoOpen("ms0:/SAVE/NEW.BIN", PSP_O_WRONLY | PSP_O_CREAT, 0777);
    ASSERT_GE(fd, 0);
    const uint64_t waits = wb::waits();
    SceIoStat st;
    EXPECT_EQ(sceIoGetstat("disc0:/NEW.BIN", &st), 0);
    EXPECT_EQ(st.st_size, 4);
    EXPECT_EQ(sceIoGetstat("disc0:/other.bin", &st), kErrorIoNotFound);
    EXPECT_EQ(wb::waits(), waits);
    EXPECT_FALSE(exists("ms/SAVE/NEW.BIN"));
    std::atomic<bool> over{false};
    std::thread opener([&] {
        while (!over.load() && wb::waits() == waits)
            std::this_thread::yield();
        g_makeOpen = true;
    });
    EXPECT_EQ(sceIoGetstat("host0:/new.bin", &st), 0);
    over = true;
    opener.join();
    EXPECT_GT(wb::waits(), waits);
    EXPECT_EQ(sceIoClose(fd), 0);
    host::finishIoWrites();
    wb::setMakeFunction(nullptr);
    EXPECT_TRUE(exists("ms/SAVE/NEW.BIN"));
}

// Files made one after another in a folder land in the folder that has that name when each is
// made: after the file layer renamed it, after the host removed and made it again, and never
// through a link the host put in its place.
TEST_F(Io, MadeFilesLandInTheFolderThatHasTheNameNow) {
    auto make = [](const char* path) {
        const SceUID fd = sceIoOpen(path, PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
        if (fd < 0)
            return fd;
        const int n = sceIoWrite(fd, "x", 1);
        sceIoClose(fd);
        return n == 1 ? 0 : n;
    };
    SceIoStat st;
    ASSERT_EQ(sceIoMkdir("ms0:/SAVE", 0777), 0);
    ASSERT_EQ(make("ms0:/SAVE/A.DAT"), 0);
    ASSERT_EQ(sceIoGetstat("ms0:/SAVE/A.DAT", &st), 0);
    ASSERT_EQ(sceIoGetstat("ms0:/SAVE", &st), 0);

    ASSERT_EQ(sceIoRename("ms0:/SAVE", "ms0:/OLD"), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/SAVE", &st), kErrorIoNotFound);
    ASSERT_EQ(sceIoMkdir("ms0:/SAVE", 0777), 0);
    EXPECT_EQ(sceIoGetstat("ms0:/SAVE/B.DAT", &st), kErrorIoNotFound);
    ASSERT_EQ(make("ms0:/SAVE/B.DAT"), 0);
    EXPECT_TRUE(exists("ms/SAVE/B.DAT"));
    EXPECT_FALSE(exists("ms/OLD/B.DAT"));

    std::filesystem::remove_all(base_ / "ms" / "SAVE");
    std::filesystem::create_directory(base_ / "ms" / "SAVE");
    EXPECT_EQ(sceIoGetstat("ms0:/SAVE/B.DAT", &st), kErrorIoNotFound);
    ASSERT_EQ(make("ms0:/SAVE/C.DAT"), 0);
    EXPECT_EQ(get("ms/SAVE/C.DAT"), "x");
    EXPECT_EQ(sceIoGetstat("ms0:/SAVE/C.DAT", &st), 0);

    // Moved away (its change time moves on) and a link to outside the stick put in its place.
    std::filesystem::create_directory(base_ / "outside");
    std::filesystem::rename(base_ / "ms" / "SAVE", base_ / "ms" / "MOVED");
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (base_ / "ms" / "MOVED").c_str(), times, 0), 0);
    std::filesystem::create_directory_symlink(base_ / "outside", base_ / "ms" / "SAVE");
    EXPECT_EQ(sceIoGetstat("ms0:/SAVE", &st), kErrorIoBadPath);
    EXPECT_EQ(make("ms0:/SAVE/D.DAT"), kErrorIoBadPath);
    EXPECT_FALSE(exists("outside/D.DAT"));
    EXPECT_FALSE(exists("ms/MOVED/D.DAT"));
}

// A large write ends as the same bytes written in small chunks do: the same counts, bytes and
// length, holes included. One cut short by unreadable memory leaves the file as long as what it
// wrote, as a small one does.
TEST_F(Io, LargeWritesEndAsTheSameBytesInSmallPieces) {
    struct Case {
        size_t before;  // bytes in the file before (none: made by the open)
        int flags;
        SceOff at;
        size_t size;
        size_t length;  // of the file after
    };
    const int rw = PSP_O_RDWR;
    const Case cases[] = {
        {0, PSP_O_WRONLY | PSP_O_CREAT, 0, 16384, 16384},
        {0, PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0, 100001, 100001},
        {3000, rw, 50000, 20000, 70000},  // past the end: a hole from 3000
        {200000, rw, 4096, 65536, 200000},
        {30000, rw, 20000, 40000, 60000},
        {5000, PSP_O_WRONLY | PSP_O_APPEND, 0, 70000, 75000},
    };
    std::string data(100001, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    ASSERT_EQ(sceIoMkdir("ms0:/W", 0777), 0);
    int n = 0;
    for (const Case& c : cases) {
        std::string results[2];
        for (int chunks = 0; chunks < 2; ++chunks) {
            const std::string name = "W/F" + std::to_string(n++) + ".BIN";
            if (c.before != 0)
                put("ms/" + name, std::string(c.before, '#'));
            const SceUID fd = sceIoOpen(("ms0:/" + name).c_str(), c.flags, 0777);
            ASSERT_GE(fd, 0);
            if (c.at != 0) {
                ASSERT_EQ(sceIoLseek(fd, c.at, PSP_SEEK_SET), c.at);
            }
            const size_t step = chunks ? 4000 : c.size;
            for (size_t done = 0; done < c.size; done += step) {
                const size_t len = std::min(step, c.size - done);
                ASSERT_EQ(sceIoWrite(fd, data.data() + done, static_cast<SceSize>(len)),
                          static_cast<int>(len));
            }
            EXPECT_EQ(sceIoClose(fd), 0);
            results[chunks] = get("ms/" + name);
            EXPECT_EQ(results[chunks].size(), c.length) << name;
        }
        EXPECT_TRUE(results[0] == results[1]) << "case " << n / 2;
    }

    // Memory that stops being readable part way: the file takes what could be read.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* map =
        mmap(nullptr, 10 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(map, MAP_FAILED);
    auto* bytes = static_cast<char*>(map);
    std::memcpy(bytes, data.data(), 8 * page);
    ASSERT_EQ(mprotect(bytes + 8 * page, 2 * page, PROT_NONE), 0);
    const size_t readable[] = {8, 2};  // pages before the unreadable ones: large, then small
    for (const size_t pages : readable) {
        const std::string name = "W/CUT" + std::to_string(pages) + ".BIN";
        const SceUID fd = sceIoOpen(("ms0:/" + name).c_str(), PSP_O_WRONLY | PSP_O_CREAT, 0777);
        ASSERT_GE(fd, 0);
        char* from = bytes + (8 - pages) * page;
        EXPECT_EQ(sceIoWrite(fd, from, static_cast<SceSize>((pages + 2) * page)),
                  static_cast<int>(pages * page));
        sceIoClose(fd);
        const std::string got = get("ms/" + name);
        EXPECT_EQ(got.size(), pages * page) << name;
        EXPECT_TRUE(got == std::string(from, pages * page)) << name;
    }
    munmap(map, 10 * page);
}

TEST(IoHost, ReadsHostFiles) {
    std::string text, error;
    EXPECT_FALSE(host::readHostFile("/nonexistent/file", text, error));
    EXPECT_NE(error.find("/nonexistent/file"), std::string::npos);
    std::filesystem::create_directories(TEST_TMP_ROOT);
    const std::string p = std::string(TEST_TMP_ROOT) + "/hostfile.txt";
    std::ofstream(p) << "abc\n";
    ASSERT_TRUE(host::readHostFile(p, text, error));
    EXPECT_EQ(text, "abc\n");
}

}  // namespace
