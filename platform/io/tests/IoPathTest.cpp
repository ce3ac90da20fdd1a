#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/io/Io.h"
#include "platform/io/IoPath.h"

namespace fs = std::filesystem;
using host::iopath::ParsedPath;

namespace {

TEST(IoPath, ParsesAndNormalises) {
    struct Case {
        const char* path;
        int result;
        const char* device;
        host::iopath::Names parts;
    };
    const Case cases[] = {
        {"disc0:/PSP_GAME/USRDIR/a.bin", 0, "disc0:", {"PSP_GAME", "USRDIR", "a.bin"}},
        {"ms0:PSP/GAME", 0, "ms0:", {"PSP", "GAME"}},  // no slash after the device
        {"ms0:/", 0, "ms0:", {}},
        {"host0:\\a\\\\b/./c/", 0, "host0:", {"a", "b", "c"}},
        {"ms0:/a/../b", kErrorIoBadPath, "", {}},
        {"ms0:..", kErrorIoBadPath, "", {}},
        {"ms0:/a/..\\..\\etc", kErrorIoBadPath, "", {}},
        {"/etc/passwd", kErrorIoBadPath, "", {}},  // a host path
        {"../x:y", kErrorIoBadPath, "", {}},
        {"relative/file", kErrorIoBadPath, "", {}},
        {":/x", kErrorIoBadPath, "", {}},
        {"ms0:/a:b", kErrorIoBadPath, "", {}},
        {"", kErrorIoBadPath, "", {}},
    };
    for (const Case& c : cases) {
        ParsedPath p;
        EXPECT_EQ(host::iopath::parse(c.path, p), c.result) << c.path;
        if (c.result == 0) {
            EXPECT_EQ(p.device, c.device) << c.path;
            EXPECT_EQ(p.parts, c.parts) << c.path;
        }
    }
    ParsedPath p;
    EXPECT_EQ(host::iopath::parse(nullptr, p), kErrorIoBadPath);
    const std::string longName = "ms0:/" + std::string(256, 'a');
    EXPECT_EQ(host::iopath::parse(longName.c_str(), p), kErrorIoNameTooLong);
}

// "/a/b" of the names a, b.
std::string labelOf(const host::iopath::Names& parts) {
    std::string label;
    for (const auto& name : parts)
        label += "/" + name;
    return label;
}

mode_t currentMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

class IoResolve : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::path(TEST_TMP_ROOT) / "resolve";
        fs::remove_all(base_);
        fs::create_directories(base_ / "root" / "Data" / "Sub");
        fs::create_directories(base_ / "outside");
        std::ofstream(base_ / "root" / "Data" / "File.BIN") << "x";
        std::ofstream(base_ / "outside" / "secret") << "s";
        fs::create_directory_symlink(base_ / "outside", base_ / "root" / "escape");
        fs::create_symlink(base_ / "outside" / "secret", base_ / "root" / "secretlink");
        fs::create_symlink("../../outside/secret", base_ / "root" / "Data" / "rel");
        fs::create_directory_symlink("Data/Sub", base_ / "root" / "inside");
        fs::create_symlink("missing", base_ / "root" / "dangling");
        root_ = fs::canonical(base_ / "root").string();
    }
    int resolve(const std::string& path, host::HostString& out) {
        ParsedPath p;
        if (const int r = host::iopath::parse(path.c_str(), p))
            return r;
        return host::iopath::resolve(root_, p.parts, out);
    }
    fs::path base_;
    std::string root_;
};

TEST_F(IoResolve, LinksMayNotLeaveTheRoot) {
    host::HostString out;
    EXPECT_EQ(resolve("ms0:/escape/secret", out), kErrorIoBadPath);
    EXPECT_EQ(resolve("ms0:/escape", out), kErrorIoBadPath);
    EXPECT_EQ(resolve("ms0:/secretlink", out), kErrorIoBadPath);
    EXPECT_EQ(resolve("ms0:/Data/rel", out), kErrorIoBadPath);
    EXPECT_EQ(resolve("ms0:/dangling", out), kErrorIoBadPath);
    // A link that stays inside is followed to its real place.
    ASSERT_EQ(resolve("ms0:/inside/new.txt", out), 0);
    EXPECT_EQ(out, root_ + "/Data/Sub/new.txt");
}

TEST_F(IoResolve, MatchesNamesIgnoringCase) {
    host::HostString out;
    ASSERT_EQ(resolve("disc0:/DATA/file.bin", out), 0);
    EXPECT_EQ(out, root_ + "/Data/File.BIN");
    // Names that do not exist yet are kept as given.
    ASSERT_EQ(resolve("disc0:/data/NEW/x", out), 0);
    EXPECT_EQ(out, root_ + "/Data/NEW/x");
    // A file used as a folder.
    EXPECT_EQ(resolve("disc0:/data/file.bin/x", out), kErrorIoNotDirectory);
    EXPECT_EQ(resolve("disc0:/Data/File.BIN/x", out), kErrorIoNotDirectory);
}

// Paths whose names are all there as given take a shorter way; the results are the same.
TEST_F(IoResolve, NamesAsGivenResolveAsByTheWalk) {
    const struct {
        const char* path;
        int result;
        std::string out;
    } cases[] = {
        {"ms0:/Data/File.BIN", 0, "/Data/File.BIN"},
        {"ms0:/Data/Sub", 0, "/Data/Sub"},
        {"ms0:/Data/Sub/new.bin", 0, "/Data/Sub/new.bin"},
        {"ms0:/Data/new/deeper", 0, "/Data/new/deeper"},
        {"ms0:/Data/sub/new.bin", 0, "/Data/Sub/new.bin"},
        {"ms0:/inside/Sub2", 0, "/Data/Sub/Sub2"},
        {"ms0:/Data/rel", kErrorIoBadPath, ""},
        {"ms0:/escape/new", kErrorIoBadPath, ""},
        {"ms0:/Data/File.BIN/new", kErrorIoNotDirectory, ""},
    };
    for (const auto& c : cases) {
        host::HostString out;
        EXPECT_EQ(resolve(c.path, out), c.result) << c.path;
        if (c.result == 0) {
            EXPECT_EQ(out, root_ + c.out) << c.path;
        }
    }
}

// What resolve() tells of the host path agrees with the host's own look at it, and the paths
// whose names are there as given (or whose last name is not there in any case) are told; for
// a last name not there in any case, with the stamp of its folder as the host has it. A second
// pass goes by the folders' listings the first one kept.
TEST_F(IoResolve, WhatItFindsIsWhatTheHostSees) {
    for (int pass = 0; pass < 2; ++pass) {
        const struct {
            const char* path;
            bool told;
        } cases[] = {
            {"ms0:/Data/File.BIN", true},      // a file as given
            {"ms0:/Data/Sub", true},           // a folder as given
            {"ms0:/Data/Sub/new.bin", true},   // nothing there, in any case
            {"ms0:/new.bin", true},            // the same at the root
            {"ms0:/Data/file.bin", false},     // there under another case
            {"ms0:/DATA/Sub/new.bin", false},  // a folder under another case
            {"ms0:/Data/new/deeper", false},   // a folder not there
            {"ms0:/inside/new.txt", false},    // through a link
        };
        for (const auto& c : cases) {
            ParsedPath p;
            ASSERT_EQ(host::iopath::parse(c.path, p), 0) << c.path;
            host::HostString out;
            host::iopath::Found found;
            ASSERT_EQ(host::iopath::resolve(root_, p.parts, out, &found), 0) << c.path;
            EXPECT_EQ(found.known, c.told) << c.path;
            if (!found.known)
                continue;
            struct stat st {};
            const bool there = ::stat(out.c_str(), &st) == 0;
            EXPECT_EQ(found.exists, there) << c.path;
            const std::string folder = out.str().substr(0, out.rfind('/'));
            EXPECT_EQ(found.folder.valid, !there) << c.path;
            if (!there) {
                EXPECT_TRUE(found.folder == host::iopath::folderStamp(folder)) << c.path;
            }
            if (there && found.exists) {
                EXPECT_EQ(found.st.st_ino, st.st_ino) << c.path;
                EXPECT_EQ(found.st.st_mode, st.st_mode) << c.path;
                EXPECT_EQ(found.st.st_size, st.st_size) << c.path;
            }
        }
    }
}

// A name missing from a folder's kept listing is told missing only while the folder is as it
// was listed: names made on the host beside this layer are found, as given and in another case.
TEST_F(IoResolve, NamesMadeBesideTheLayerAreFound) {
    host::HostString out;
    host::iopath::Names made = {"Data", "made.bin"};
    const int fd = host::iopath::createPlain(root_, made, O_RDWR, out);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const auto look = [&](const char* path, host::iopath::Found& found) {
        ParsedPath p;
        ASSERT_EQ(host::iopath::parse(path, p), 0) << path;
        ASSERT_EQ(host::iopath::resolve(root_, p.parts, out, &found), 0) << path;
    };
    host::iopath::Found found;
    look("ms0:/Data/later.bin", found);
    EXPECT_TRUE(found.known && !found.exists);
    look("ms0:/Data/LATER2.bin", found);
    EXPECT_TRUE(found.known && !found.exists);
    std::ofstream(base_ / "root" / "Data" / "later.bin") << "host";
    std::ofstream(base_ / "root" / "Data" / "Later2.BIN") << "host";
    // The folder's change time stays as the host gives it; its modified time is set apart from
    // any the listing was read under, whatever the clock's grain.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (base_ / "root" / "Data").c_str(), times, 0), 0);
    look("ms0:/Data/later.bin", found);
    EXPECT_TRUE(found.known && found.exists);
    EXPECT_EQ(found.st.st_size, 4);
    EXPECT_EQ(out, root_ + "/Data/later.bin");
    look("ms0:/Data/LATER2.bin", found);
    EXPECT_EQ(out, root_ + "/Data/Later2.BIN");
    // Still missing, by the listing read again.
    look("ms0:/Data/never.bin", found);
    EXPECT_TRUE(found.known && !found.exists);
    EXPECT_TRUE(found.folder == host::iopath::folderStamp(root_ + "/Data"));
}

// The one-open way takes only names there as given, none a link, and never a step up: all
// else (every way out of the root included) is left to resolve().
TEST_F(IoResolve, OpensOnlyPlainNamesAtOnce) {
    fs::create_directory_symlink("/proc/self/root", base_ / "root" / "procroot");
    const struct {
        host::iopath::Names parts;
        bool opened;
    } cases[] = {
        {{"Data", "File.BIN"}, true},
        {{"Data", "Sub"}, true},
        {{"escape", "secret"}, false},
        {{"escape"}, false},
        {{"secretlink"}, false},
        {{"Data", "rel"}, false},
        {{"dangling"}, false},
        {{"inside"}, false},
        {{"procroot", "etc"}, false},
        {{"DATA", "file.bin"}, false},
        {{"Data", "missing"}, false},
        {{".."}, false},
        {{"..", "outside", "secret"}, false},
        {{"Data", "..", "..", "outside", "secret"}, false},
        {{"Data", ".", "File.BIN"}, false},
        {{"Data/../../outside/secret"}, false},
        {{""}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        const std::string label = labelOf(c.parts);
        host::HostString out = "unchanged";
        struct stat st {};
        const int fd = host::iopath::openPlain(root_, c.parts, O_RDONLY, out, st);
        EXPECT_EQ(fd >= 0, c.opened) << label;
        if (fd < 0) {
            EXPECT_EQ(out, "unchanged") << label;
            continue;
        }
        EXPECT_EQ(out, root_ + label) << label;
        struct stat host {};
        ASSERT_EQ(::stat(out.c_str(), &host), 0) << label;
        EXPECT_EQ(st.st_ino, host.st_ino) << label;
        EXPECT_EQ(st.st_mode, host.st_mode) << label;
        if (S_ISREG(st.st_mode)) {
            char byte = 0;
            EXPECT_EQ(::read(fd, &byte, 1), 1) << label;
            EXPECT_EQ(byte, 'x') << label;
        }
        ::close(fd);
    }
    // It makes nothing.
    EXPECT_FALSE(fs::exists(base_ / "root" / "Data" / "missing"));
}

// The one-open make takes only a new name in a folder whose names are all there as given, none
// a link, and only when no name of the folder matches it in any case: all else is left to
// resolve() and the general open, with nothing made.
TEST_F(IoResolve, MakesOnlyNewNamesInPlainFoldersAtOnce) {
    const struct {
        host::iopath::Names parts;
        bool made;
    } cases[] = {
        {{"Data", "new.bin"}, true},
        {{"root.bin"}, true},
        {{"Data", "Sub", "deep.bin"}, true},
        {{"Data", "File.BIN"}, false},  // there as given
        {{"Data", "FILE.bin"}, false},  // there under another case
        {{"Data", "sub"}, false},       // a folder under another case
        {{"DATA", "new2.bin"}, false},  // its folder under another case
        {{"escape", "new"}, false},     // a folder linked out of the root
        {{"inside", "new"}, false},     // a folder linked inside it
        {{"dangling"}, false},          // a link to nothing
        {{"Data", "File.BIN", "x"}, false},
        {{"Data", "missing", "x"}, false},
        {{"Data", "..", "up.bin"}, false},
        {{"Data", ".", "dot.bin"}, false},
        {{"Data/slash.bin"}, false},
        {{""}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        const std::string label = labelOf(c.parts);
        host::HostString out = "unchanged";
        const int fd = host::iopath::createPlain(root_, c.parts, O_RDWR, out);
        EXPECT_EQ(fd >= 0, c.made) << label;
        if (fd < 0) {
            EXPECT_EQ(out, "unchanged") << label;
            continue;
        }
        EXPECT_EQ(out, root_ + label) << label;
        EXPECT_EQ(::write(fd, "new", 3), 3) << label;
        ::close(fd);
        struct stat st {};
        ASSERT_EQ(::lstat(out.c_str(), &st), 0) << label;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << label;
        EXPECT_EQ(st.st_size, 3) << label;
        EXPECT_EQ(st.st_mode & 0777, 0644u & ~currentMask()) << label;
    }
    // Nothing else was made or changed, inside the root or out of it.
    EXPECT_FALSE(fs::exists(base_ / "root" / "DATA"));
    EXPECT_FALSE(fs::exists(base_ / "root" / "Data" / "FILE.bin"));
    EXPECT_FALSE(fs::exists(base_ / "outside" / "new"));
    EXPECT_FALSE(fs::exists(base_ / "root" / "Data" / "Sub" / "new"));
    EXPECT_FALSE(fs::exists(base_ / "root" / "missing"));
    EXPECT_FALSE(fs::exists(base_ / "root" / "up.bin"));
    EXPECT_EQ(fs::file_size(base_ / "root" / "Data" / "File.BIN"), 1u);
    EXPECT_TRUE(fs::is_symlink(base_ / "root" / "dangling"));
    // A name made so is found by the searches without case, as one made the general way.
    host::HostString out;
    ASSERT_EQ(resolve("ms0:/DATA/NEW.BIN", out), 0);
    EXPECT_EQ(out, root_ + "/Data/new.bin");
    ASSERT_EQ(resolve("ms0:/data/sub/DEEP.bin", out), 0);
    EXPECT_EQ(out, root_ + "/Data/Sub/deep.bin");
    // Made again, it is there: the make leaves it to the general open.
    host::iopath::Names again = {"Data", "NEW.bin"};
    EXPECT_LT(host::iopath::createPlain(root_, again, O_RDWR, out), 0);
}

// A folder kept open for its lookups is told again by its status each time: one moved away
// and replaced by a link out of the root is not followed, names made in it on the host are
// found, and one made anew is read anew.
TEST_F(IoResolve, KeptFoldersFollowWhatTheHostDoesToThem) {
    host::HostString out;
    host::iopath::Found found;
    const auto look = [&](const char* path) {
        ParsedPath p;
        EXPECT_EQ(host::iopath::parse(path, p), 0) << path;
        return host::iopath::resolve(root_, p.parts, out, &found);
    };
    ASSERT_EQ(look("ms0:/Data/File.BIN"), 0);
    EXPECT_TRUE(found.known && found.exists);
    ASSERT_EQ(look("ms0:/Data/late.bin"), 0);
    EXPECT_TRUE(found.known && !found.exists);
    std::ofstream(base_ / "root" / "Data" / "late.bin") << "late";
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (base_ / "root" / "Data").c_str(), times, 0), 0);
    ASSERT_EQ(look("ms0:/Data/late.bin"), 0);
    EXPECT_TRUE(found.known && found.exists);
    EXPECT_EQ(found.st.st_size, 4);
    // Moved out of the root, a link left in its place.
    fs::rename(base_ / "root" / "Data", base_ / "outside" / "Data");
    fs::create_directory_symlink(base_ / "outside" / "Data", base_ / "root" / "Data");
    EXPECT_EQ(look("ms0:/Data/File.BIN"), kErrorIoBadPath);
    EXPECT_EQ(look("ms0:/Data/late.bin"), kErrorIoBadPath);
    EXPECT_EQ(look("ms0:/Data/other.bin"), kErrorIoBadPath);
    struct stat st {};
    const host::iopath::Names file = {"Data", "File.BIN"};
    EXPECT_LT(host::iopath::openPlain(root_, file, O_RDONLY, out, st), 0);
    const host::iopath::Names made = {"Data", "made.bin"};
    EXPECT_LT(host::iopath::createPlain(root_, made, O_RDWR, out), 0);
    host::HostString path;
    host::iopath::DeferredCreate d;
    EXPECT_FALSE(host::iopath::deferCreate(root_, made, path, d));
    EXPECT_FALSE(fs::exists(base_ / "outside" / "Data" / "made.bin"));
    // A folder made anew in its place, empty.
    fs::remove(base_ / "root" / "Data");
    fs::create_directory(base_ / "root" / "Data");
    ASSERT_EQ(look("ms0:/Data/File.BIN"), 0);
    EXPECT_TRUE(found.known && !found.exists);
    EXPECT_EQ(out, root_ + "/Data/File.BIN");
    // Removed: nothing below it is there.
    fs::remove(base_ / "root" / "Data");
    ASSERT_EQ(look("ms0:/Data/File.BIN"), 0);
    EXPECT_FALSE(found.known && found.exists);
    EXPECT_FALSE(fs::exists(out.str()));
}

// More folders than are kept open, each looked at in turn: every one still tells a name made
// in it on the host since its last look.
TEST_F(IoResolve, ManyFoldersEachFollowTheirChanges) {
    constexpr int kFolders = 50;
    const auto folder = [&](int i) { return base_ / "root" / ("F" + std::to_string(i)); };
    for (int i = 0; i < kFolders; ++i)
        fs::create_directory(folder(i));
    const auto look = [&](int i, host::iopath::Found& found) {
        host::HostString out;
        const host::iopath::Names parts = {"F" + std::to_string(i), "n.bin"};
        EXPECT_EQ(host::iopath::resolve(root_, parts, out, &found), 0) << i;
        EXPECT_EQ(out, folder(i).string() + "/n.bin") << i;
    };
    for (int i = 0; i < kFolders; ++i) {
        host::iopath::Found found;
        look(i, found);
        EXPECT_TRUE(found.known && !found.exists) << i;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
    for (int i = 0; i < kFolders; i += 2) {
        std::ofstream(folder(i) / "n.bin") << "n";
        ASSERT_EQ(::utimensat(AT_FDCWD, folder(i).c_str(), times, 0), 0);
    }
    for (int round = 0; round < 2; ++round) {
        for (int i = kFolders - 1; i >= 0; --i) {
            host::iopath::Found found;
            look(i, found);
            EXPECT_TRUE(found.known) << i;
            EXPECT_EQ(found.exists, i % 2 == 0) << i;
        }
    }
}

// Files made later, on another thread's call: each lands in the folder that was looked at,
// even when the lookups have let that folder go meanwhile; once made they are found, as is a
// name made on the host between the makes; a name made twice is not made again.
TEST_F(IoResolve, DeferredMakesLandAndAreFound) {
    const auto makeAt = [](int folder, const char* name, int flags) {
        return ::openat(folder, name, flags, 0644);
    };
    host::HostString path;
    host::iopath::DeferredCreate first, second, again;
    const host::iopath::Names a = {"Data", "a.bin"}, b = {"Data", "b.bin"};
    ASSERT_TRUE(host::iopath::deferCreate(root_, a, path, first));
    EXPECT_EQ(path, root_ + "/Data/a.bin");
    ASSERT_TRUE(host::iopath::deferCreate(root_, b, path, second));
    // Listed from now on, in any case: the same name is not deferred twice.
    const host::iopath::Names upper = {"Data", "A.BIN"};
    EXPECT_FALSE(host::iopath::deferCreate(root_, upper, path, again));
    const int fa = host::iopath::makeDeferred(first, O_RDWR, makeAt);
    ASSERT_GE(fa, 0);
    ::close(fa);
    std::ofstream(base_ / "root" / "Data" / "host.bin") << "h";
    host::iopath::forgetListings();  // the folder's kept descriptor goes; the make keeps its own
    const int fb = host::iopath::makeDeferred(second, O_RDWR, makeAt);
    ASSERT_GE(fb, 0);
    ::close(fb);
    EXPECT_TRUE(fs::is_regular_file(base_ / "root" / "Data" / "a.bin"));
    EXPECT_TRUE(fs::is_regular_file(base_ / "root" / "Data" / "b.bin"));
    for (const char* name : {"ms0:/data/A.bin", "ms0:/Data/b.bin", "ms0:/DATA/HOST.BIN"}) {
        ParsedPath p;
        ASSERT_EQ(host::iopath::parse(name, p), 0) << name;
        host::HostString out;
        host::iopath::Found found;
        ASSERT_EQ(host::iopath::resolve(root_, p.parts, out, &found), 0) << name;
        struct stat st {};
        EXPECT_EQ(::stat(out.c_str(), &st), 0) << name << " " << out;
    }
    // Deferred again after it was made: the make finds it there and fails, making nothing.
    host::iopath::DeferredCreate late;
    const host::iopath::Names c = {"Data", "c.bin"};
    ASSERT_TRUE(host::iopath::deferCreate(root_, c, path, late));
    std::ofstream(base_ / "root" / "Data" / "c.bin") << "host";
    EXPECT_LT(host::iopath::makeDeferred(late, O_RDWR, makeAt), 0);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(fs::file_size(base_ / "root" / "Data" / "c.bin"), 4u);
}

}  // namespace
