// The movie path over arbitrary bytes: our PSMF header reader, then our program stream walk
// with libavcodec's picture parser, our reader of ATRAC3plus units and the picture and sound
// decoders through the kit's reader, for a few pictures. Nothing may read outside the input or the
// picture buffer, nor loop without end.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kit/MovieDecoder.h"
#include "platform/kit/PsmfHeader.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/moviemaker/MovieMaker.h"

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    moviemaker::MovieRecipe small;
    small.width = 64;
    small.height = 32;
    small.frames = 3;
    moviemaker::MovieRecipe silent = small;
    silent.audio = false;
    silent.frames = 2;
    moviemaker::MovieRecipe stereo = small;
    stereo.channels = 2;
    stereo.sampleRate = 48000;
    stereo.frames = 2;
    moviemaker::MovieRecipe atrac = small;
    atrac.atrac3plus = true;
    atrac.channels = 2;
    atrac.frames = 4;
    return {moviemaker::makeMovie(small), moviemaker::makeMovie(silent),
            moviemaker::makeMovie(stereo), moviemaker::makeMovie(atrac)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> input(data, data + size);  // exact size: any overread is caught
    kit::PsmfInfo info;
    kit::parsePsmfHeader(input.data(), input.size(), info);
    kit::MemoryMovieSource source(input.data(), input.size());
    kit::MovieDecoder decoder;
    std::string why;
    if (!decoder.open(source, why))
        return 0;
    constexpr int kWidth = 64, kHeight = 48;
    std::vector<uint8_t> picture(size_t(kWidth) * kHeight * 4);
    host::HostVector<int16_t> pcm;
    for (int i = 0; i < 8; ++i) {
        if (decoder.next(picture.data(), kWidth, kHeight, kWidth * 4, pcm, why) !=
            kit::MovieDecoder::Next::Picture)
            break;
    }
    if (decoder.picturesDecoded() > 8)
        std::abort();
    return 0;
}
