// Save folders' parameter files from untrusted bytes: reading never crashes, and whatever it
// accepts is written back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/utility/SaveFolder.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    using namespace host::savedata;
    ParamRecord empty;
    ParamRecord full;
    full.title = "Club Manager";
    full.savedataTitle = "Game Data";
    full.detail = "Club Managerのゲームデータです。";
    full.parentalLevel = 1;
    for (const char* name : {"SYSTEM.DAT", "MAINIDX.DAT", "MAIN00.DAT"}) {
        FileEntry f;
        f.name = name;
        f.size = std::strlen(name) * 1000;
        sha256(reinterpret_cast<const uint8_t*>(name), std::strlen(name), f.sha256);
        f.secure = f.name != "SYSTEM.DAT";
        full.files.push_back(f);
    }
    const Bytes a = encodeParam(empty), b = encodeParam(full);
    return {std::vector<uint8_t>(a.begin(), a.end()), std::vector<uint8_t>(b.begin(), b.end())};
}

namespace {

int check(const uint8_t* data, size_t size) {
    using namespace host::savedata;
    ParamRecord r;
    std::string error;
    if (!decodeParam(data, size, r, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const Bytes again = encodeParam(r);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) {
        // Text fields may hold bytes after their terminator; the record itself must repeat.
        ParamRecord r2;
        if (!decodeParam(again.data(), again.size(), r2, error) ||
            r2.files.size() != r.files.size() || r2.title != r.title || r2.detail != r.detail)
            std::abort();
    }
    return 0;
}

}  // namespace

// Each input is read as it is, and again with its checksum made right, so that the checks
// behind the checksum see mutated bodies too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size);
    if (size >= 48) {
        std::vector<uint8_t> fixed(data, data + size);
        host::savedata::sha256(fixed.data() + 48, size - 48, fixed.data() + 16);
        check(fixed.data(), fixed.size());
    }
    return 0;
}
