// The movie decoder over the sample movie's kind (480 x 272, 60 pictures, LPCM sound), each
// picture to the kit's RGBA frame: decoded ahead on its host thread, and within each call.
// "x_console" is the pictures a second over the 30 the console shows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kit/MovieDecoder.h"
#include "tools/moviemaker/MovieMaker.h"

namespace {

const std::vector<uint8_t>& sampleMovie() {
    static const std::vector<uint8_t> movie = moviemaker::makeMovie(moviemaker::MovieRecipe{});
    return movie;
}

void decodeMovie(benchmark::State& state, bool ahead) {
    const std::vector<uint8_t>& movie = sampleMovie();
    if (movie.empty()) {
        state.SkipWithError("the movie tool cannot encode");
        return;
    }
    constexpr int kWidth = 480, kHeight = 272;
    std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 4);
    host::HostVector<int16_t> pcm;
    uint64_t pictures = 0;
    for (auto _ : state) {
        kit::MemoryMovieSource source(movie.data(), movie.size());
        kit::MovieDecoder decoder;
        decoder.setDecodeAhead(ahead);
        std::string why;
        if (!decoder.open(source, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        pcm.clear();
        while (decoder.next(picture.data(), kWidth, kHeight, kWidth * 4, pcm, why) ==
               kit::MovieDecoder::Next::Picture)
            ++pictures;
        benchmark::DoNotOptimize(picture.data());
    }
    state.counters["x_console"] =
        benchmark::Counter(double(pictures) / 30.0, benchmark::Counter::kIsRate);
}

void BM_MovieDecodeAhead(benchmark::State& state) {
    decodeMovie(state, true);
}
BENCHMARK(BM_MovieDecodeAhead)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MovieDecodeInEachCall(benchmark::State& state) {
    decodeMovie(state, false);
}
BENCHMARK(BM_MovieDecodeInEachCall)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
