// Result codes and records of the file calls as the console gives them.
#include <cstring>
#include <functional>
#include <vector>

#include "platform/io/tests/IoTestSupport.h"
#include "platform/mem/GuestMemory.h"

namespace {

using IoCodes = IoMedia;

// The codes have their top bit set and do not fit an int as written. The cast makes them negative,
// 0x80010016 becoming -2147418090, and they keep that value when widened to 64 bits, which the
// tables of offsets and sizes below rely on.
constexpr int code(uint32_t c) {
    return static_cast<int>(c);
}

// Filled with a known byte, so that a field the call does not write can be told from one it sets
// to zero.
SceIoStat markedStat() {
    SceIoStat st;
    std::memset(&st, 0xAB, sizeof(st));
    return st;
}

TEST_F(IoCodes, StatusRecords) {
    put("ms/f.bin", "12345");
    put("ms/ro.bin", "1");
    put("ms/dir/x.bin", "x");
    put("disc/d.bin", "dd");
    put("disc/sub/y.bin", "y");
    SceIoStat ro{};
    // No write bits in the mode. The table below expects this to show as 0x21 in the attributes,
    // against 0x20 for a plain file.
    ro.st_mode = 0x2000 | 0555;
    ASSERT_EQ(sceIoChstat("ms0:/ro.bin", &ro, SCE_CST_MODE), 0);

    struct Case {
        const char* path;
        uint32_t attr;
        int mode;  // -1: not checked
        int64_t size;
    };
    // The modes are a type bit plus full permissions: 0x21FF is 0x2000 | 0777 for a file and
    // 0x11FF is 0x1000 | 0777 for a folder. Folders report a size of 0.
    const Case cases[] = {
        {"ms0:/f.bin", 0x20, 0x21FF, 5}, {"ms0:/dir", 0x10, 0x11FF, 0},
        {"ms0:/ro.bin", 0x21, -1, 1},    {"disc0:/d.bin", 0x20, -1, 2},
        {"disc0:/sub", 0x10, -1, 0},
    };
    for (const Case& c : cases) {
        // Marked anew for each path, so values left by the path before cannot pass the checks.
        SceIoStat st = markedStat();
        ASSERT_EQ(sceIoGetstat(c.path, &st), 0) << c.path;
        EXPECT_EQ(st.st_attr, c.attr) << c.path;
        if (c.mode >= 0) {
            EXPECT_EQ(st.st_mode, static_cast<SceMode>(c.mode)) << c.path;
        }
        EXPECT_EQ(st.st_size, c.size) << c.path;
        for (uint32_t word : st.st_private)
            EXPECT_EQ(word, 0xABABABABu) << c.path;  // left as the caller had it
    }
    // A device root has no record of its own, whether it is written with or without the slash.
    for (const char* root : {"ms0:/", "ms0:", "fatms0:/", "disc0:/", "host0:"}) {
        SceIoStat st = markedStat();
        EXPECT_EQ(sceIoGetstat(root, &st), code(0x80010016)) << root;
    }

    // The listing's records are the ones getstat gives.
    for (const char* folder : {"ms0:/", "disc0:/"}) {
        const SceUID d = sceIoDopen(folder);
        ASSERT_GE(d, 0);
        SceIoDirent e;
        // Marked once, before the loop. d_private must therefore come through the whole listing
        // untouched, not just through one read.
        std::memset(&e, 0xAB, sizeof(e));
        int seen = 0;
        while (sceIoDread(d, &e) > 0) {
            const std::string path = std::string(folder) + e.d_name;
            SceIoStat st = markedStat();
            ASSERT_EQ(sceIoGetstat(path.c_str(), &st), 0) << path;
            // The compare takes in the private words too. It holds because both records were
            // marked with the same byte before they were filled.
            EXPECT_EQ(std::memcmp(&st, &e.d_stat, sizeof(st)), 0) << path;
            EXPECT_EQ(e.d_private, 0xABABABABu);
            ++seen;
        }
        // The loop also ends when a read fails, so without this count an empty or broken listing
        // would pass. Each folder was given at least two entries above.
        EXPECT_GT(seen, 1);
        sceIoDclose(d);
    }
}

// Reading a write-only handle and writing a read-only one are refused, the async forms at once.
TEST_F(IoCodes, WrongAccessMode) {
    put("ms/f.bin", "abcd");
    runGuest([] {
        const SceUID rd = sceIoOpen("ms0:/f.bin", PSP_O_RDONLY, 0);
        const SceUID wr = sceIoOpen("ms0:/f.bin", PSP_O_WRONLY, 0);
        char buf[4];
        SceInt64 res = 0;
        // The handle is kept apart from the call, so that the loop can poll the same handle after
        // an async refusal.
        struct Case {
            SceUID fd;
            std::function<int(SceUID)> call;
            bool async;
        };
        const Case cases[] = {
            {wr, [&](SceUID fd) { return sceIoRead(fd, buf, 4); }, false},
            {rd, [&](SceUID fd) { return sceIoWrite(fd, "x", 1); }, false},
            {wr, [&](SceUID fd) { return sceIoReadAsync(fd, buf, 4); }, true},
            {rd, [&](SceUID fd) { return sceIoWriteAsync(fd, "x", 1); }, true},
        };
        for (const Case& c : cases) {
            // The same code answers a handle that does not exist, as the other tests here see, so
            // the code alone does not tell the two cases apart.
            EXPECT_EQ(c.call(c.fd), code(0x80020323));
            if (c.async) {
                EXPECT_EQ(sceIoPollAsync(c.fd, &res), code(0x8002032A));  // nothing to wait for
            }
        }
        // The refusals leave both handles working in the mode they were opened with.
        EXPECT_EQ(sceIoRead(rd, buf, 4), 4);
        EXPECT_EQ(sceIoWrite(wr, "x", 1), 1);
        EXPECT_EQ(sceIoClose(rd), 0);
        EXPECT_EQ(sceIoClose(wr), 0);
        return 0;
    });
}

// While a request runs or its result waits to be collected, the handle takes no other call.
TEST_F(IoCodes, HandleWithARequestTakesNoOtherCall) {
    put("ms/f.bin", "0123456789");
    runGuest([] {
        char buf[8];
        // Covers reads, writes, seeks and closes in both forms. The 64-bit seek result is cut to
        // int, which keeps the code intact because the error is a negative int widened.
        const std::function<int(SceUID)> refused[] = {
            [&](SceUID fd) { return sceIoRead(fd, buf, 1); },
            [&](SceUID fd) { return sceIoWrite(fd, "x", 1); },
            [&](SceUID fd) { return static_cast<int>(sceIoLseek(fd, 0, PSP_SEEK_SET)); },
            [&](SceUID fd) { return sceIoLseek32(fd, 0, PSP_SEEK_SET); },
            [&](SceUID fd) { return sceIoReadAsync(fd, buf, 1); },
            [&](SceUID fd) { return sceIoWriteAsync(fd, "x", 1); },
            [&](SceUID fd) { return sceIoLseekAsync(fd, 0, PSP_SEEK_SET); },
            [&](SceUID fd) { return sceIoLseek32Async(fd, 0, PSP_SEEK_SET); },
            [&](SceUID fd) { return sceIoCloseAsync(fd); },
            [&](SceUID fd) { return sceIoClose(fd); },
        };
        const SceUID fd = sceIoOpen("ms0:/f.bin", PSP_O_RDWR, 0);
        SceInt64 res = -1;
        // The first round makes the calls while the read runs, the second after it has finished
        // but before it is collected. Both must refuse alike. The ten bytes of the file are enough
        // for two reads of 4.
        for (bool done : {false, true}) {
            EXPECT_EQ(sceIoReadAsync(fd, buf, 4), 0);
            if (done)
                sceKernelDelayThread(100000);  // finished, not collected
            for (const auto& call : refused)
                EXPECT_EQ(call(fd), code(0x80020329)) << done;
            // Changing the priority is the exception: it is accepted in both rounds.
            EXPECT_EQ(sceIoChangeAsyncPriority(fd, 20), 0);
            // A NULL result pointer is refused and the result stays.
            EXPECT_EQ(sceIoWaitAsync(fd, nullptr), code(0x800200D3));
            EXPECT_EQ(sceIoPollAsync(fd, nullptr), code(0x800200D3));
            // The result is still there after two refused collects, and this valid one takes it,
            // which frees the handle for the next round or the close.
            EXPECT_EQ(sceIoWaitAsync(fd, &res), 0);
            EXPECT_EQ(res, 4);
        }
        EXPECT_EQ(sceIoClose(fd), 0);

        // A failed async open gives its error once; then the handle is gone.
        const SceUID bad = sceIoOpenAsync("ms0:/missing.bin", PSP_O_RDONLY, 0);
        EXPECT_GE(bad, 0);
        EXPECT_EQ(sceIoWaitAsync(bad, &res), 0);
        EXPECT_EQ(res, code(0x80010002));
        // Collecting the failure ended the handle, so this is the bad handle code and not the one
        // for a handle without a request.
        EXPECT_EQ(sceIoPollAsync(bad, &res), code(0x80020323));
        EXPECT_EQ(sceIoRead(bad, buf, 1), code(0x80020323));
        EXPECT_EQ(sceIoClose(bad), code(0x80020323));
        return 0;
    });
}

TEST_F(IoCodes, SeekArguments) {
    put("ms/f.bin", "0123456789");
    const SceUID fd = sceIoOpen("ms0:/f.bin", PSP_O_RDONLY, 0);
    struct Case {
        SceOff offset;
        int whence;
        SceOff result;
    };
    // A whence of 3 or -1 gets its own code. Offsets from 1 << 32 up are refused and not cut to 32
    // bits: (1 << 32) + 5 would otherwise pass as 5. One less, 4294967295, is accepted although
    // the file has ten bytes, so a seek may go past the end.
    const Case cases[] = {
        {4, 3, code(0x80020324)},
        {4, -1, code(0x80020324)},
        {SceOff{1} << 32, PSP_SEEK_SET, code(0x80010016)},
        {(SceOff{1} << 32) + 5, PSP_SEEK_CUR, code(0x80010016)},
        {(SceOff{1} << 32) - 1, PSP_SEEK_SET, (SceOff{1} << 32) - 1},
        {3, PSP_SEEK_SET, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sceIoLseek(fd, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
    // The 32-bit call gives the same code for an unknown whence.
    EXPECT_EQ(sceIoLseek32(fd, 0, 5), code(0x80020324));
    sceIoClose(fd);
}

TEST_F(IoCodes, RemoveFoldersAndRenames) {
    put("ms/f.bin", "0123456789");
    put("ms/a.bin", "a");
    put("ms/full/x.bin", "x");
    std::filesystem::create_directories(base_ / "ms" / "empty");
    // Held open over the refusals below, to show afterwards that they did not disturb it.
    const SceUID open = sceIoOpen("ms0:/f.bin", PSP_O_RDONLY, 0);
    ASSERT_GE(open, 0);
    const SceUID wr = sceIoOpen("ms0:/a.bin", PSP_O_WRONLY, 0);
    ASSERT_GE(wr, 0);
    struct Case {
        const char* what;
        std::function<int()> call;
        int code;
    };
    // Each row is a refusal, so the files and folders must be as they were after the loop.
    // Removing a folder, rmdir on a full one and rmdir on a file share one code. A new name
    // without a device gets the same answer as its full path, and a NULL buffer is refused even
    // for 0 bytes.
    const Case cases[] = {
        {"remove a folder", [] { return sceIoRemove("ms0:/empty"); }, code(0x8001000D)},
        {"rmdir a full folder", [] { return sceIoRmdir("ms0:/full"); }, code(0x8001000D)},
        {"rmdir a file", [] { return sceIoRmdir("ms0:/a.bin"); }, code(0x8001000D)},
        {"mkdir a root", [] { return sceIoMkdir("ms0:/", 0777); }, code(0x80010016)},
        {"mkdir a bare root", [] { return sceIoMkdir("fatms0:", 0777); }, code(0x80010016)},
        {"rename onto itself", [] { return sceIoRename("ms0:/a.bin", "ms0:/a.bin"); },
         code(0x80010011)},
        {"rename onto itself by name", [] { return sceIoRename("ms0:/a.bin", "a.bin"); },
         code(0x80010011)},
        {"write from NULL", [wr] { return sceIoWrite(wr, nullptr, 0); }, code(0x80010016)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.code) << c.what;
    char buf[10];
    EXPECT_EQ(sceIoRead(open, buf, 10), 10);  // still readable
    // The write handle was opened without truncating, and the NULL write changed nothing, so the
    // content is the one put there.
    EXPECT_EQ(get("ms/a.bin"), "a");
    EXPECT_TRUE(exists("ms/empty"));
    EXPECT_TRUE(exists("ms/full/x.bin"));
    EXPECT_EQ(sceIoClose(open), 0);
    EXPECT_EQ(sceIoClose(wr), 0);
    // Comes last because the check above needs the folder. It shows that an empty folder goes when
    // the right call is used.
    EXPECT_EQ(sceIoRmdir("ms0:/empty"), 0);
}

// Renames go only into folders that exist; open files can be renamed and removed, and their
// handles keep to the file they opened.
TEST_F(IoCodes, RenamesAndRemovalsOfOpenFiles) {
    put("ms/a.bin", "a");
    put("ms/open.bin", "opened");
    put("ms/log.bin", "log:");
    put("ms/dir/d.bin", "d");
    // Both handles are opened before the renames and removals and used after them.
    const SceUID reader = sceIoOpen("ms0:/open.bin", PSP_O_RDONLY, 0);
    const SceUID appender = sceIoOpen("ms0:/log.bin", PSP_O_WRONLY | PSP_O_APPEND, 0);
    ASSERT_GE(reader, 0);
    ASSERT_GE(appender, 0);
    struct Case {
        const char* what;
        std::function<int()> call;
        int code;
    };
    // The rows build on one another, so their order matters. a.bin has to survive two refused
    // renames before it moves into dir, and open.bin becomes moved.bin, which the last row then
    // removes under that new name.
    const Case cases[] = {
        {"into a missing folder", [] { return sceIoRename("ms0:/a.bin", "ms0:/none/a.bin"); },
         code(0x80010011)},
        {"into a missing folder by name", [] { return sceIoRename("ms0:/a.bin", "none/a.bin"); },
         code(0x80010011)},
        {"a missing file", [] { return sceIoRename("ms0:/gone.bin", "ms0:/b.bin"); },
         code(0x80010002)},
        {"into a folder", [] { return sceIoRename("ms0:/a.bin", "ms0:/dir/a.bin"); }, 0},
        {"an open file", [] { return sceIoRename("ms0:/open.bin", "ms0:/moved.bin"); }, 0},
        {"an open appended file", [] { return sceIoRemove("ms0:/log.bin"); }, 0},
        {"the renamed open file", [] { return sceIoRemove("ms0:/moved.bin"); }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), c.code) << c.what;
    EXPECT_EQ(get("ms/dir/a.bin"), "a");
    EXPECT_FALSE(exists("ms/open.bin"));
    EXPECT_FALSE(exists("ms/moved.bin"));
    EXPECT_FALSE(exists("ms/log.bin"));

    // A new file under the removed one's name is not the old handle's file.
    put("ms/log.bin", "new");
    char buf[16] = {};
    // The six bytes come from a file that was renamed and then removed, so the handle does not
    // look its name up again.
    EXPECT_EQ(sceIoRead(reader, buf, sizeof(buf)), 6);
    EXPECT_EQ(std::string(buf, 6), "opened");
    EXPECT_EQ(sceIoWrite(appender, "more", 4), 4);
    // The four bytes of "log:" plus the four just written make 8. The new log.bin holds 3, so the
    // size also tells which file the handle writes to.
    EXPECT_EQ(sceIoLseek(appender, 0, PSP_SEEK_END), 8);
    EXPECT_EQ(sceIoClose(reader), 0);
    EXPECT_EQ(sceIoClose(appender), 0);
    EXPECT_EQ(get("ms/log.bin"), "new");
}

// Paths without a device resolve against the current folder, and stay inside its device.
TEST_F(IoCodes, CurrentFolder) {
    put("ms/PSP/SAVEDATA/x.bin", "xx");
    put("ms/PSP/SAVEDATA/sub/y.bin", "yyy");
    put("ms/top.bin", "t");
    put("ms/PSP/up.bin", "upup");
    // Lies beside the ms folder, outside the device. The link made next points to it from within
    // the device, and following that link must be refused.
    put("outside.txt", "secret");
    std::filesystem::create_symlink(base_ / "outside.txt", base_ / "ms/PSP/SAVEDATA/link.txt");
    SceIoStat st;
    EXPECT_EQ(sceIoOpen("x.bin", PSP_O_RDONLY, 0), code(0x800001FE));  // no current folder yet
    struct Change {
        const char* path;
        int code;
    };
    // The order matters. The first three fail, then PSP becomes the current folder, and SAVEDATA
    // is looked up from there. The paths below start from ms0:/PSP/SAVEDATA.
    const Change changes[] = {
        {"ms0:/nothing", code(0x80010002)},
        {"ms0:/top.bin", code(0x80010014)},
        {"ms0:/../", code(0x800001FE)},
        {"ms0:/PSP", 0},
        {"SAVEDATA", 0},  // relative to the current one
    };
    for (const Change& c : changes)
        EXPECT_EQ(sceIoChdir(c.path), c.code) << c.path;

    // One field serves both outcomes, since a size is not negative and the codes are.
    struct Use {
        const char* path;
        int64_t size;  // negative: the code
    };
    // ".." steps to the parent folder, never above the device root.
    const Use uses[] = {
        {"x.bin", 2},
        {"sub/y.bin", 3},
        {"./sub\\y.bin", 3},
        {"/top.bin", 1},  // the device root of the current folder
        {"../up.bin", 4},
        {"..\\up.bin", 4},
        {"../../top.bin", 1},
        {"sub/../x.bin", 2},
        {"../SAVEDATA/sub/y.bin", 3},
        {"../top.bin", code(0x80010002)},
        {"../../../top.bin", code(0x800001FE)},
        {"/../top.bin", code(0x800001FE)},
        {"../../../ms/top.bin", code(0x800001FE)},
        {"ms0:/PSP/../top.bin", code(0x800001FE)},  // a path with its device takes no ".."
        {"link.txt", code(0x800001FE)},
        {"missing.bin", code(0x80010002)},
    };
    // Worked from PSP/SAVEDATA: "../../top.bin" steps to PSP and then to the root, where top.bin
    // has 1 byte. A third ".." would leave the device and gives 0x800001FE, while "../top.bin"
    // stays inside, finds nothing in PSP and gives 0x80010002.
    for (const Use& u : uses) {
        const int r = sceIoGetstat(u.path, &st);
        if (u.size < 0) {
            EXPECT_EQ(r, u.size) << u.path;
            // The open must refuse these paths as well, though its exact code is not compared.
            EXPECT_LT(sceIoOpen(u.path, PSP_O_RDONLY, 0), 0) << u.path;
            continue;
        }
        ASSERT_EQ(r, 0) << u.path;
        EXPECT_EQ(st.st_size, u.size) << u.path;
        EXPECT_EQ(st.st_attr, 0x20u) << u.path;
        const SceUID fd = sceIoOpen(u.path, PSP_O_RDONLY, 0);
        // Seeking to the end gives the size through the opened handle, which shows that open and
        // getstat reached the same file.
        EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_END), u.size) << u.path;
        sceIoClose(fd);
    }
    const SceUID fd = sceIoOpen("new.bin", PSP_O_WRONLY | PSP_O_CREAT, 0777);
    EXPECT_EQ(sceIoWrite(fd, "n", 1), 1);
    sceIoClose(fd);
    // Read back by its full place on the host, so the relative create must have landed in
    // SAVEDATA.
    EXPECT_EQ(get("ms/PSP/SAVEDATA/new.bin"), "n");
    const SceUID d = sceIoDopen("sub");
    EXPECT_GE(d, 0);
    sceIoDclose(d);
    EXPECT_EQ(get("outside.txt"), "secret");
    // Steps from SAVEDATA to PSP, where up.bin can now be named without a folder.
    EXPECT_EQ(sceIoChdir(".."), 0);
    EXPECT_EQ(sceIoGetstat("up.bin", &st), 0);
    // From PSP the first ".." reaches the root and the second would leave it. The change is
    // refused as a whole: up.bin is still found, so the current folder did not stop half way at
    // the root.
    EXPECT_EQ(sceIoChdir("../.."), code(0x800001FE));
    EXPECT_EQ(sceIoGetstat("up.bin", &st), 0);  // the current folder stays
}

// Globals, because the callbacks are plain functions without captures. Two tests share them, so
// each sets to zero what it checks before it starts.
int g_asyncCalls = 0;
int g_asyncArg = 0;

// The handle's callback is told of each finished request and runs in a callback wait.
TEST_F(IoCodes, AsyncCallback) {
    put("disc/f.bin", std::string(2048, 'c'));
    g_asyncCalls = 0;
    g_asyncArg = 0;
    runGuest([] {
        const SceUID cb = sceKernelCreateCallback(
            "io",
            [](int, int arg, void*) -> int {
                ++g_asyncCalls;
                g_asyncArg = arg;
                return 0;
            },
            nullptr);
        // Its address is the argument given to the callback, which receives it as a 32-bit guest
        // address. That is why the check below converts it with toGuest.
        int marker = 0;
        const SceUID fd = sceIoOpen("disc0:/f.bin", PSP_O_RDONLY, 0);
        EXPECT_EQ(sceIoSetAsyncCallback(99, cb, &marker), code(0x80020323));
        // An id that is no callback is refused. The test after this one checks the exact code.
        EXPECT_LT(sceIoSetAsyncCallback(fd, 12345, &marker), 0);
        EXPECT_EQ(sceIoSetAsyncCallback(fd, cb, &marker), 0);
        static char buf[2048];
        SceInt64 res = 0;
        // Half of the 2048 bytes, so that the second read below also gets a full 1024.
        EXPECT_EQ(sceIoReadAsync(fd, buf, 1024), 0);
        sceKernelDelayThread(100000);
        EXPECT_EQ(g_asyncCalls, 0);  // not a callback wait
        // Collecting the result does not run the callback and does not drop its notification,
        // which waits for the delay below.
        EXPECT_EQ(sceIoPollAsync(fd, &res), 0);
        sceKernelDelayThreadCB(1000);
        EXPECT_EQ(g_asyncCalls, 1);
        EXPECT_EQ(static_cast<uint32_t>(g_asyncArg), guest::toGuest(&marker));
        EXPECT_EQ(sceIoReadAsync(fd, buf, 1024), 0);
        EXPECT_EQ(sceIoWaitAsyncCB(fd, &res), 0);
        EXPECT_EQ(res, 1024);
        // Runs the notification if the wait returned without doing so. The count is then 2 either
        // way.
        sceKernelCheckCallback();
        EXPECT_EQ(g_asyncCalls, 2);
        sceIoClose(fd);
        return 0;
    });
}

// Only a callback can be a handle's callback; a close finishes without calling it.
TEST_F(IoCodes, AsyncCallbackIdsAndClose) {
    put("disc/f.bin", std::string(2048, 'c'));
    g_asyncCalls = 0;
    runGuest([] {
        const SceUID cb = sceKernelCreateCallback(
            "io",
            [](int, int, void*) -> int {
                ++g_asyncCalls;
                return 0;
            },
            nullptr);
        // A live id of another kind, so the refusal below depends on what the id stands for and
        // not just on whether it exists.
        const SceUID sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
        const SceUID fd = sceIoOpen("disc0:/f.bin", PSP_O_RDONLY, 0);
        EXPECT_EQ(sceIoSetAsyncCallback(fd, cb, nullptr), 0);
        // An id of 0 is refused like the rest and does not take the callback off. The single call
        // counted below shows that cb is still set after these attempts.
        for (const SceUID bad : {SceUID{0}, sema, SceUID{0x12345}, SceUID{-1}})
            EXPECT_EQ(sceIoSetAsyncCallback(fd, bad, nullptr), code(0x800200D2)) << bad;
        static char buf[1024];
        SceInt64 res = 0;
        EXPECT_EQ(sceIoReadAsync(fd, buf, sizeof(buf)), 0);
        EXPECT_EQ(sceIoWaitAsyncCB(fd, &res), 0);
        sceKernelCheckCallback();
        EXPECT_EQ(g_asyncCalls, 1);  // the first callback stayed
        EXPECT_EQ(sceIoCloseAsync(fd), 0);
        EXPECT_EQ(sceIoWaitAsyncCB(fd, &res), 0);
        EXPECT_EQ(res, 0);
        // A result of 0 means no callback ran here, so the close left nothing pending. The notify
        // count of 0 below says the same for cb itself.
        EXPECT_EQ(sceKernelCheckCallback(), 0);
        EXPECT_EQ(g_asyncCalls, 1);
        EXPECT_EQ(sceKernelGetCallbackCount(cb), 0);
        return 0;
    });
}

}  // namespace
