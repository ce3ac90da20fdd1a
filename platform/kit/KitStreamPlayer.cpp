/*
 * Feeds a player from a caller's memory block or from one file inside an archive, read piece by
 * piece into a growing buffer, and opens the mixer sink that pulls its sound.
 */
#include "platform/kit/KitStreamPlayer.h"

#include <cmath>
#include <utility>

#include "platform/kit/KitAudioSink.h"

namespace kit {

float playerGain(int32_t vol) {
    // Tenths of a decibel to amplitude: -60 is -6 dB, 10^(-0.3), about 0.5; the minimum is exact
    // silence.
    return vol <= ADXT_MIN_VOL ? 0.0f : float(std::pow(10.0, double(vol) / 200.0));
}

bool StreamPlayerState::refill(uint64_t bytes) {
    // True also when nothing is left to read, so it does not promise new bytes.
    if (mem || buffer.size() >= fileSize)
        return true;
    const uint64_t n = std::min<uint64_t>(bytes, fileSize - buffer.size());
    const size_t at = buffer.size();
    // Growing may move the bytes: pointers taken from data() before a refill go stale.
    buffer.resize(at + n);
    return file.readAt(fileBase + at, buffer.data() + at, n);
}

bool StreamPlayerState::openSink(int sampleRate, int channels, host::KitAudioSink::Pull pull) {
    sinkId = host::kitAudioSink().open(sampleRate, channels, std::move(pull));
    if (sinkId <= 0)
        return false;
    host::kitAudioSink().setVolume(sinkId, playerGain(volume));
    return true;
}

void StreamPlayerState::closeSink() {
    if (sinkId > 0)
        host::kitAudioSink().close(sinkId);
    sinkId = 0;
}

void StreamPlayerState::release() {
    closeSink();
    file.close();
    mem = nullptr;
    memSize = 0;
    buffer.clear();
}

bool StreamPlayerState::openPartitionFile(int32_t ptid, int32_t flid) {
    const char* archive = nullptr;
    uint64_t offset = 0, size = 0;
    if (!host::kitPartitionFile(ptid, flid, &archive, &offset, &size) || !file.open(archive))
        return false;
    fileBase = offset;
    fileSize = size;
    return true;
}

void StreamPlayerState::setMemory(const void* data, int32_t size) {
    // Not copied: the block must outlive its use here, and it takes precedence over a file.
    mem = static_cast<const uint8_t*>(data);
    memSize = uint64_t(size);
}

}  // namespace kit
