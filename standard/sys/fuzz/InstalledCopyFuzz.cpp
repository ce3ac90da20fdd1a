// Installed copies on the memory stick from untrusted bytes, read through the file layer as the
// game reads them: a layout pack loaded whole from its copy, and archive members read from the
// copy at the offsets of the disc archive's directory. The installed-file table holds the disc
// files' sizes and digests, and the digest covers the first 16 KiB, so the bytes replace what
// follows them in a copy of the disc file: a copy that passes the checks and reaches the
// readers. Whatever the bytes, every load ends (from the copy or from the disc) within its
// frames, and nothing is read or written outside the buffers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InstallFileTable.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

namespace fs = std::filesystem;
using stdfix::Bytes;

constexpr int32_t kPackId = 140;     // a layout pack of the installed set
constexpr int32_t kArchiveId = 300;  // an archive of the installed set
constexpr int kFrameLimit = 300;
constexpr size_t kDigestSpan = 16384;  // the part of a copy its digest covers

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "InstalledCopyFuzz: %s\n", what);
    std::abort();
}

Bytes samplePack() {
    stdfix::QlvItemDesc item;
    item.name = "item";
    item.parts = {{1, 0, 0}, {0, 2, 0xFFFF}, {0, 0, 0}};
    item.pictures = 1;
    item.anims = {{{2, 1}}};
    stdfix::LayoutPackDesc desc;
    desc.layouts = {{"top", stdfix::qlvLayout({item}, {"tex0"})}};
    desc.palettes = {{"pal", Bytes(20000, 9)}};  // the layout lies beyond the digest span
    desc.textures = {{"tex0", stdfix::textureImage(8, 8, 3, 0x8000)}};
    return stdfix::layoutPack(desc);
}

// Member a ends and member b lies beyond the digest span.
Bytes memberA() {
    Bytes a(17000, 'a');
    return a;
}

Bytes memberB() {
    return stdfix::bytesOf("member-bb");
}

Bytes sampleArchive() {
    return stdfix::buildPack({{"a", memberA()}, {"b", memberB()}}, false, 0);
}

Bytes tagged(uint8_t mode, const Bytes& body) {
    Bytes out{mode};
    for (uint8_t b : body)
        out.push_back(b);  // GCC 12 misjudges a range insert here
    return out;
}

// The disc's files (the fallback of every failed copy) and a stick folder, made once.
struct Scratch {
    fs::path root;
    std::string disc, ms;
    Scratch() {
        root = fs::temp_directory_path() / ("installed-copy-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(root / "disc");
        fs::create_directories(root / "ms");
        disc = (root / "disc").string();
        ms = (root / "ms").string();
        if (!stdfix::writeDiscFileById(disc, kPackId, samplePack()) ||
            !stdfix::writeDiscFileById(disc, kArchiveId, sampleArchive()))
            fail("cannot write the disc files");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Scratch& scratch() {
    static const Scratch s;
    return s;
}

// The installed copy, overwritten in place once it exists (its size never changes), so the
// stick folder's disk keeps its free space while other tests measure it.
bool writeCopy(const std::string& ms, int32_t id, const Bytes& copy) {
    const fs::path path = fs::path(stdfix::installedRoot(ms)) / stdfix::installedName(id);
    std::error_code ec;
    if (!fs::exists(path, ec) || fs::file_size(path, ec) != copy.size())
        return stdfix::writeInstalledCopy(ms, id, copy);
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.write(reinterpret_cast<const char*>(copy.data()),
              static_cast<std::streamsize>(copy.size()));
    return static_cast<bool>(out.flush());
}

template <class Kind>
Kind* newFile() {
    HeapScope scope(MemRootHeap(kHeapMode));
    return new Kind;
}

// Frames of the file layer on a guest thread until every file is loaded; false when one is not
// by the limit.
bool pump(const std::vector<FileBase*>& files) {
    bool loaded = false;
    host::startGuestThread("fuzz", [&files, &loaded] {
        sceUmdActivate(1, "disc0:");
        sceUmdWaitDriveStat(PSP_UMD_READY);
        for (int n = 0; n < kFrameLimit && !loaded; ++n) {
            gFileManager->Update();
            loaded = true;
            for (FileBase* f : files)
                loaded = loaded && f->IsLoaded();
            sceKernelDelayThread(33333);
        }
        return 0;
    });
    if (host::runScheduler() != host::StopReason::AllThreadsEnded)
        fail("the file layer's thread did not end");
    return loaded;
}

// The disc archive's directory in memory, its offsets counted from the archive file's start.
void* archiveDirectory() {
    const Bytes archive = sampleArchive();
    void* dir = MemRootHeap(kHeapMode)->Alloc(static_cast<uint32_t>(archive.size()), 16);
    std::memcpy(dir, archive.data(), archive.size());
    const uint32_t start = DataPack::GetDataStartOffset(dir);
    auto* words = static_cast<uint8_t*>(dir);
    for (int i = 0; i < 2; ++i) {
        uint32_t off;
        std::memcpy(&off, words + 16 + 4 * i, 4);
        off += start;
        std::memcpy(words + 16 + 4 * i, &off, 4);
    }
    const uint32_t dataSize = static_cast<uint32_t>(archive.size());
    std::memcpy(words + 4, &dataSize, 4);
    return dir;
}

void fuzzPack() {
    QlvPack* pack = newFile<QlvPack>();
    pack->InitById(kPackId, MemRootHeap(kHeapMode), 0);
    gFileManager->AddFile(nullptr, pack);
    if (!pump({pack}))
        fail("the pack never loaded");
    FileFindResource(pack, "QLV", "top");
}

void fuzzMembers() {
    void* dir = archiveDirectory();
    const uint32_t adler[2] = {stdfix::adler32(memberA()), stdfix::adler32(memberB())};
    std::vector<FileBase*> files;
    for (uint16_t member : {0, 1, 2}) {
        files.push_back(FileLoadArchiveMember(nullptr, kArchiveId, dir, member, nullptr, nullptr,
                                              MemRootHeap(kHeapMode), 0));
        files.push_back(FileLoadArchiveMember(nullptr, kArchiveId, dir, member, adler, nullptr,
                                              MemRootHeap(kHeapMode), 0));
    }
    if (!pump(files))
        fail("a member never loaded");
    // A checked member passes its checksum, wherever it came from (an index beyond the count
    // reads entry 0).
    for (size_t i = 1; i < files.size(); i += 2) {
        const int32_t bytes = files[i]->GetSize();
        if (bytes < 0 || (bytes > 0 && files[i]->GetData() == nullptr))
            fail("a checked member without its data");
        const auto* p = static_cast<const uint8_t*>(files[i]->GetData());
        const Bytes got(p, p + bytes);
        if (stdfix::adler32(got) != adler[i == 3 ? 1 : 0])
            fail("a checked member fails its checksum");
    }
    MemRootHeap(kHeapMode)->Free(dir);
}

}  // namespace

// A seed is the mode byte and the bytes after the digest span of the disc file.
std::vector<std::vector<uint8_t>> fuzzSeeds() {
    auto tail = [](const Bytes& file) {
        return Bytes(file.begin() + static_cast<long>(kDigestSpan), file.end());
    };
    Bytes changed = tail(sampleArchive());
    changed[changed.size() - 1] = 'B';
    return {tagged(0, tail(samplePack())), tagged(1, tail(sampleArchive())), tagged(1, changed)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 18))
        return 0;
    const Scratch& s = scratch();
    const bool members = (data[0] & 1) != 0;
    Bytes copy = members ? sampleArchive() : samplePack();
    const Bytes disc = copy;
    for (size_t i = 0; i + 1 < size && kDigestSpan + i < copy.size(); ++i)
        copy[kDigestSpan + i] = data[1 + i];

    host::resetPlatform();
    host::mapDevice("disc0:", s.disc);
    host::mapDevice("ms0:", s.ms);
    host::resetUmd();
    InstallTableResetDigests();
    FileRoot = 0;
    GetMemoryManager().Init();
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileDevice = new FileDevice;
        gFileManager = new FileManager;
    }
    const int32_t id = members ? kArchiveId : kPackId;
    if (!InstallTableSetFromData(id, disc.data(), static_cast<uint32_t>(disc.size()),
                                 static_cast<int32_t>(disc.size())) ||
        !writeCopy(s.ms, id, copy))
        fail("cannot write the installed copy");
    FileSetInstalledDataMode(1);
    if (members)
        fuzzMembers();
    else
        fuzzPack();
    {
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager->ReleaseAll();
        delete gFileManager;
        gFileManager = nullptr;
        delete gFileDevice;
        gFileDevice = nullptr;
    }
    GetMemoryManager().Term();
    FileSetInstalledDataMode(0);
    InstallTableResetDigests();
    return 0;
}
