// A whole save folder on the stick from untrusted bytes: the parameter file, the data file and
// the temporary names an interrupted write leaves, each present or not. Opening the folder
// (with its recovery) and reading every listed file never crashes; a second open finds the
// folder as the first one left it, and a folder that opened has no temporary name left of a
// file it lists.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/host/PlatformReset.h"
#include "platform/utility/SaveFolder.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace fs = std::filesystem;
using namespace host::savedata;

namespace {

constexpr const char* kFolder = "FUZZ00000";
// The files an input can place: slot number -> name.
const char* const kSlots[] = {"PARAM.BIN", "PARAM.BIN.NEW", "DATA.BIN", "DATA.BIN.NEW",
                              "ICON0.PNG"};
constexpr size_t kSlotCount = sizeof kSlots / sizeof kSlots[0];

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "SaveFolderRead: %s\n", what);
    std::abort();
}

// Input: chunks of [slot][length low][length high][bytes]; a later chunk of a slot replaces
// an earlier one; a short tail is ignored.
std::vector<std::pair<size_t, std::vector<uint8_t>>> split(const uint8_t* data, size_t size) {
    std::vector<std::pair<size_t, std::vector<uint8_t>>> out;
    size_t at = 0;
    while (at + 3 <= size) {
        const size_t slot = data[at] % kSlotCount;
        const size_t n = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        out.emplace_back(slot, std::vector<uint8_t>(data + at + 3, data + at + 3 + n));
        at += 3 + n;
    }
    return out;
}

template <class Container>
void chunk(std::vector<uint8_t>& out, size_t slot, const Container& bytes) {
    out.push_back(static_cast<uint8_t>(slot));
    out.push_back(static_cast<uint8_t>(bytes.size() & 0xFF));
    out.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

ParamRecord record(const std::vector<uint8_t>& data) {
    ParamRecord r;
    r.title = "Club Manager";
    r.savedataTitle = "Game Data";
    r.parentalLevel = 1;
    FileEntry f;
    f.name = "DATA.BIN";
    f.size = data.size();
    sha256(data.data(), data.size(), f.sha256);
    f.secure = true;
    r.files.push_back(f);
    return r;
}

const fs::path& stickDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors
    // of objects whose construction began before it was registered.
    static const fs::path& dir = *new fs::path([] {
        const fs::path d =
            fs::temp_directory_path() / ("savefolder-fuzz-" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        host::HostOptions o;
        o.msDir = d.string();
        host::setOptions(o);
        host::resetPlatform();
        std::atexit([] { fs::remove_all(stickDir()); });
        return d;
    }());
    return dir;
}

struct Seen {
    Fault fault;
    size_t files;
    std::string title;
};

Seen openOnce(SaveFolder& folder, ParamRecord& rec) {
    const Fault f = folder.open(rec);
    return {f, f == Fault::None ? rec.files.size() : 0, f == Fault::None ? rec.title : ""};
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const std::vector<uint8_t> oldData(40, 'o');
    const std::vector<uint8_t> newData(64, 'n');
    const Bytes oldParam = encodeParam(record(oldData));
    const Bytes newParam = encodeParam(record(newData));
    std::vector<std::vector<uint8_t>> seeds(4);
    // A whole save.
    chunk(seeds[0], 0, oldParam);
    chunk(seeds[0], 2, oldData);
    chunk(seeds[0], 4, std::vector<uint8_t>{0x89, 'P', 'N', 'G'});
    // Stopped before the commit: new files under their temporary names.
    chunk(seeds[1], 0, oldParam);
    chunk(seeds[1], 2, oldData);
    chunk(seeds[1], 1, newParam);
    chunk(seeds[1], 3, newData);
    // Stopped between removing the old parameter file and renaming the new one.
    chunk(seeds[2], 1, newParam);
    chunk(seeds[2], 2, oldData);
    chunk(seeds[2], 3, newData);
    // Committed, the data file not renamed yet.
    chunk(seeds[3], 0, newParam);
    chunk(seeds[3], 2, oldData);
    chunk(seeds[3], 3, newData);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = stickDir() / "PSP" / "SAVEDATA" / kFolder;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
        for (const auto& e : fs::directory_iterator(dir, ec))
            fs::remove(e.path(), ec);
    } else {
        fs::create_directories(dir, ec);
    }
    for (const auto& [slot, bytes] : split(data, size)) {
        std::ofstream out(dir / kSlots[slot], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    SaveFolder folder(kFolder);
    ParamRecord rec;
    const Seen first = openOnce(folder, rec);
    if (first.fault == Fault::None) {
        if (fs::exists(dir / "PARAM.BIN.NEW"))
            fail("an opened folder kept its temporary parameter file");
        for (const FileEntry& e : rec.files) {
            if (fs::exists(dir / (e.name + ".NEW")))
                fail("an opened folder kept a temporary data file");
            Bytes bytes;
            const Fault f = folder.readFile(e, bytes);
            if (f == Fault::None && bytes.size() != e.size)
                fail("a read file differs from its listed size");
        }
    }
    ParamRecord again;
    const Seen second = openOnce(folder, again);
    if (second.fault != first.fault || second.files != first.files || second.title != first.title)
        fail("a second open saw another folder");
    return 0;
}
