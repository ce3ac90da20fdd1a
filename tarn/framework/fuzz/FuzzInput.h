#pragma once
// What the framework's fuzz targets share: the input as a chunk in guest memory, and a file
// that reads the input for the loaders that take one.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace kdfuzz {

// The input copied to the start of the cleared `buffer`; null when it is shorter than a chunk
// header or longer than the buffer.
inline SvChunkHeader* copyChunk(const tarnfix::GuestBuffer& buffer, const uint8_t* data,
                                size_t size) {
    if (size < kSvChunkHeaderSizeV1 || size > buffer.size())
        return nullptr;
    std::memset(buffer.data(), 0, buffer.size());
    std::memcpy(buffer.data(), data, size);
    return buffer.as<SvChunkHeader>();
}

// The input as a file of the loader interface `File`: it opens at once, never waits, and reads
// only inside the input.
template <class File>
class MemoryFile : public File {
  public:
    MemoryFile(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    int OpenFile(const char*, const char*) override { return open_ = 1; }
    int IsOpen() override { return open_; }
    int ReadSync(void* buffer, int32_t position, int32_t size) override {
        return Read(buffer, position, size);
    }
    int Read(void* buffer, int32_t position, int32_t size) override {
        if (position < 0 || size < 0 || size_t(position) + size_t(size) > size_)
            return 0;
        std::memcpy(buffer, bytes_ + position, size_t(size));
        return 1;
    }
    int IsBusy() override { return 0; }
    int GetStatus() override { return 0; }
    int32_t GetFileSize() override { return int32_t(size_); }
    void Close() override { open_ = 0; }

  private:
    const uint8_t* bytes_;
    size_t size_;
    int open_ = 0;
};

}  // namespace kdfuzz
