// Runs a libFuzzer-style target (LLVMFuzzerTestOneInput) over a bounded, repeatable series of
// mutated inputs, so every fuzz target also runs as an ordinary test under the sanitizers.
//   --runs=N          mutated inputs after the seeds (default 10000)
//   --seed=N          seed of the mutation stream
//   --write-seeds=DIR write the target's seed inputs (fuzzSeeds) as DIR/seed-NNN and stop
//   --corpus=DIR      start from the files in DIR (in name order) instead of fuzzSeeds()
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/fuzzdriver/FuzzSeeds.h"

// Each fuzz target defines this with C linkage. The driver ignores its result, so a failure has to
// end the process, as a sanitizer report or an abort does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Weak, so a target's own fuzzSeeds() replaces it at link time. With this fallback the list is
// empty and main starts from a single empty input.
__attribute__((weak)) std::vector<std::vector<uint8_t>> fuzzSeeds() {
    return {};
}

namespace {

// A xorshift generator: the same start state gives the same series of inputs. State 0 would stay 0
// for good, which is why main replaces a zero seed.
struct Rng {
    uint64_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
    // Gives 0 to n - 1. For n = 0 it returns 0 without drawing a number, so callers still have to
    // check for an empty buffer before indexing.
    uint32_t below(uint32_t n) { return n == 0 ? 0 : next() % n; }
};

// Applies one to four changes in place, each to the result of the one before. A truncation may
// leave the buffer empty, so the cases that index it check again.
void mutate(std::vector<uint8_t>& data, Rng& rng) {
    const int steps = 1 + static_cast<int>(rng.below(4));
    for (int s = 0; s < steps; ++s) {
        switch (rng.below(7)) {
            case 0:  // flip a bit
                // Since C++17 the right side of an assignment is evaluated first, so the bit is
                // drawn before the position. Changing the order of draws changes all later inputs
                // of a given seed.
                if (!data.empty())
                    data[rng.below(data.size())] ^= uint8_t(1u << rng.below(8));
                break;
            case 1:  // set a byte to an interesting value
                if (!data.empty()) {
                    static const uint8_t values[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe, 0x10};
                    data[rng.below(data.size())] = values[rng.below(sizeof values)];
                }
                break;
            case 2:  // truncate
                // The + 1 lets the new size run from 0, which empties the input, up to the present
                // size, which changes nothing.
                data.resize(rng.below(static_cast<uint32_t>(data.size()) + 1));
                break;
            case 3:  // insert random bytes
            {
                // A position equal to the size appends. This is also the one case that can make an
                // empty input grow.
                const size_t at = rng.below(static_cast<uint32_t>(data.size()) + 1);
                const uint32_t n = 1 + rng.below(16);
                std::vector<uint8_t> bytes(n);
                for (auto& b : bytes)
                    b = uint8_t(rng.next());
                data.insert(data.begin() + at, bytes.begin(), bytes.end());
                break;
            }
            case 4:  // overwrite a 32-bit word with a large or small value
                if (data.size() >= 4) {
                    // Keeps the whole word inside the buffer: with 10 bytes, the start is 0 to 6
                    // and the last word covers bytes 6 to 9. The start may be unaligned, hence
                    // memcpy.
                    const size_t at = rng.below(static_cast<uint32_t>(data.size() - 3));
                    static const uint32_t words[] = {0,          1,          0x7fffffff, 0x80000000,
                                                     0xffffffff, 0xfffffff0, 0x10000,    0x800};
                    const uint32_t w = words[rng.below(8)];
                    std::memcpy(&data[at], &w, 4);
                }
                break;
            case 5:  // random byte
                if (!data.empty())
                    data[rng.below(data.size())] = uint8_t(rng.next());
                break;
            default:  // duplicate a slice
                // From 1 MiB on nothing more is duplicated; as a slice can be as long as the
                // input, repeated doubling would otherwise exhaust memory.
                if (!data.empty() && data.size() < (1u << 20)) {
                    const size_t from = rng.below(data.size());
                    const size_t n = 1 + rng.below(static_cast<uint32_t>(data.size() - from));
                    // The slice is copied first because insert may move the vector's storage and
                    // must not be given iterators into the vector itself.
                    std::vector<uint8_t> slice(data.begin() + from, data.begin() + from + n);
                    data.insert(data.begin() + rng.below(data.size() + 1), slice.begin(),
                                slice.end());
                }
                break;
        }
    }
}

namespace fs = std::filesystem;

// Replaces the seed files of `dir` with the target's seeds; false on a write error.
bool writeSeeds(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz driver: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Old seeds go first, so a target that now has fewer seeds leaves no stale ones behind.
        // Files with other names stay.
        if (entry.path().filename().string().rfind("seed-", 0) == 0)
            fs::remove(entry.path(), ec);
    }
    const std::vector<std::vector<uint8_t>> seeds = fuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        // Zero padding makes name order equal seed order up to 999, and readCorpus sorts by name:
        // seed-009 comes before seed-010.
        std::snprintf(name, sizeof name, "seed-%03zu", i);
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seeds[i].data()), std::streamsize(seeds[i].size()));
        if (!out) {
            std::fprintf(stderr, "fuzz driver: cannot write %s\n", (dir / name).c_str());
            return false;
        }
    }
    std::printf("fuzz driver: %zu seeds written to %s\n", seeds.size(), dir.c_str());
    return true;
}

// Every regular file of `dir`, in name order; false when the folder cannot be read.
bool readCorpus(const fs::path& dir, std::vector<std::vector<uint8_t>>& out) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // If the folder can't be opened, the iterator equals the end iterator, the loop body never
    // runs and the error is seen here.
    if (ec) {
        std::fprintf(stderr, "fuzz driver: cannot read corpus %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return false;
    }
    // Directory order is unspecified. Sorting fixes the index of each seed, without which the same
    // --seed could pick different inputs on another machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            std::fprintf(stderr, "fuzz driver: cannot read %s\n", f.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

// Exits with 2 for an unknown option, 1 when seeds can't be written or a corpus can't be read, and
// 0 after all inputs have returned.
int main(int argc, char** argv) {
    long runs = 10000;
    uint64_t seed = 0x9e3779b97f4a7c15ull;
    const char* writeDir = nullptr;
    const char* corpusDir = nullptr;
    for (int i = 1; i < argc; ++i) {
        // Numbers are read as decimal, and text without digits gives 0; with --runs=0 just the
        // seeds run.
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::strtol(argv[i] + 7, nullptr, 10);
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            seed = std::strtoull(argv[i] + 7, nullptr, 10);
        else if (std::strncmp(argv[i], "--write-seeds=", 14) == 0)
            writeDir = argv[i] + 14;
        else if (std::strncmp(argv[i], "--corpus=", 9) == 0)
            corpusDir = argv[i] + 9;
        else {
            std::fprintf(stderr, "fuzz driver: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // Takes priority over the other options: no input is run in this mode.
    if (writeDir)
        return writeSeeds(writeDir) ? 0 : 1;
    Rng rng{seed ? seed : 1};
    std::vector<std::vector<uint8_t>> seeds;
    if (corpusDir) {
        if (!readCorpus(corpusDir, seeds))
            return 1;
    } else {
        seeds = fuzzSeeds();
    }
    const size_t seedCount = seeds.size();
    // Seeds run unchanged first, so a bad seed shows up before any mutation.
    for (const auto& s : seeds)
        LLVMFuzzerTestOneInput(s.data(), s.size());
    // The loop below picks an element by index and needs at least one.
    if (seeds.empty())
        seeds.push_back({});
    for (long r = 0; r < runs; ++r) {
        // A copy: mutations don't build up in the seeds from run to run.
        std::vector<uint8_t> input = seeds[rng.below(static_cast<uint32_t>(seeds.size()))];
        // An empty pick, or about one in 16 others, is replaced by 0 to 255 random bytes, so
        // inputs unrelated to the seeds are tried too.
        if (input.empty() || rng.below(16) == 0) {
            input.resize(rng.below(256));
            for (auto& b : input)
                b = uint8_t(rng.next());
        }
        mutate(input, rng);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("fuzz driver: %ld inputs (%zu seeds), no failure\n",
                runs + static_cast<long>(seedCount), seedCount);
    return 0;
}
