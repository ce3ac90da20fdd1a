/*
 * Turns presented frames into hash lines and PNG files, and queued audio into a WAV file, each
 * when its option is set. The constructor opens the outputs and stops the program if one cannot be
 * made, so the other methods take a null handle to mean that the output was not asked for. The WAV
 * header starts with a length of zero; flush() rewrites it from the running frame count, and the
 * destructor does so once more before closing.
 */
#include "platform/backend/NullBackend.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <filesystem>

#include "platform/base/Log.h"

namespace host {

namespace {

constexpr uint32_t kWavRate = 44100;
constexpr uint32_t kWavHeaderSize = 44;

// Bytes go out by shifts, lowest first, whatever the host's byte order: 44100 (0xAC44) becomes 44
// AC 00 00.
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// RIFF header of 16-bit stereo PCM at 44.1 kHz with `dataBytes` of samples.
void wavHeader(uint8_t out[kWavHeaderSize], uint32_t dataBytes) {
    std::memcpy(out, "RIFF", 4);
    // Counts what follows this field: 44 header bytes less the first 8 gives 36, plus the samples.
    put32(out + 4, 36 + dataBytes);
    std::memcpy(out + 8, "WAVEfmt ", 8);
    put32(out + 16, 16);
    put16(out + 20, 1);  // PCM
    put16(out + 22, 2);  // channels
    put32(out + 24, kWavRate);
    put32(out + 28, kWavRate * 4);
    put16(out + 32, 4);
    put16(out + 34, 16);
    std::memcpy(out + 36, "data", 4);
    put32(out + 40, dataBytes);
}

}  // namespace

NullBackend::NullBackend(const HostOptions& options) : options_(options) {
    if (!options_.frameHashesFile.empty()) {
        hashes_ = std::fopen(options_.frameHashesFile.c_str(), "w");
        if (hashes_ == nullptr)
            fatal("cannot create the frame hash file %s", options_.frameHashesFile.c_str());
    }
    if (!options_.wavFile.empty()) {
        wav_ = std::fopen(options_.wavFile.c_str(), "wb");
        if (wav_ == nullptr)
            fatal("cannot create the WAV file %s", options_.wavFile.c_str());
        uint8_t header[kWavHeaderSize];
        wavHeader(header, 0);
        std::fwrite(header, 1, sizeof(header), wav_);
    }
    if (!options_.shotsDir.empty()) {
        std::error_code ec;
        // The error code is left unread: a folder that already exists is fine, and the check below
        // decides.
        std::filesystem::create_directories(options_.shotsDir.str(), ec);
        if (!std::filesystem::is_directory(options_.shotsDir.str()))
            fatal("cannot create the screenshot folder %s", options_.shotsDir.c_str());
    }
}

NullBackend::~NullBackend() {
    flush();
    if (hashes_)
        std::fclose(hashes_);
    if (wav_)
        std::fclose(wav_);
}

bool NullBackend::shootsFrame(uint64_t frame) const {
    if (options_.shotsDir.empty())
        return false;
    // The zero test also keeps the modulo from dividing by zero. With shotEvery 3 and shotFrames
    // {2}, frames 2, 3 and 6 of the first six are shot.
    if (options_.shotEvery != 0 && frame % options_.shotEvery == 0)
        return true;
    return std::find(options_.shotFrames.begin(), options_.shotFrames.end(), frame) !=
           options_.shotFrames.end();
}

void NullBackend::presentFrame(uint64_t frame, const FrameView& view) {
    const bool shoot = shootsFrame(frame);
    if (hashes_ == nullptr && !shoot)
        return;
    if (hashes_)
        std::fprintf(hashes_, "%" PRIu64 " %016" PRIx64 "\n", frame, frameHash(view));
    if (shoot) {
        const std::vector<uint8_t> rgba = frameToRgba(view);
        char name[64];
        std::snprintf(name, sizeof(name), "frame_%06" PRIu64 ".png", frame);
        const std::string path = (std::filesystem::path(options_.shotsDir.str()) / name).string();
        std::string error;
        if (!writePng(path, rgba.data(), view.width, view.height, &error))
            fatal("%s", error.c_str());
    }
}

void NullBackend::recordState(const char* name, uint64_t digest) {
    if (hashes_)
        std::fprintf(hashes_, "%s %016" PRIx64 "\n", name, digest);
}

void NullBackend::queueAudio(const int16_t* samples, size_t frames) {
    if (wav_ == nullptr || samples == nullptr || frames == 0)
        return;
    // Little-endian samples, as the host already is.
    std::fwrite(samples, sizeof(int16_t) * 2, frames, wav_);
    wavFrames_ += frames;
}

void NullBackend::flush() {
    if (hashes_)
        std::fflush(hashes_);
    if (wav_) {
        // Capped so that 36 + dataBytes still fits a 32-bit field. Three frames make 12 bytes, so
        // the two lengths read 48 and 12.
        const uint64_t bytes = std::min<uint64_t>(wavFrames_ * 4, 0xFFFFFFFFull - 36);
        uint8_t header[kWavHeaderSize];
        wavHeader(header, uint32_t(bytes));
        const long end = std::ftell(wav_);
        std::fseek(wav_, 0, SEEK_SET);
        std::fwrite(header, 1, sizeof(header), wav_);
        // Back to the end, or the next queueAudio() would write over the samples that follow the
        // header.
        std::fseek(wav_, end, SEEK_SET);
        std::fflush(wav_);
    }
}

}  // namespace host
