#pragma once
// Load buffer of the package layer: reads a model file ("QZMF" holding "QZMB", whose child list
// holds one "QZMI" chunk per item) piece by piece into a caller's buffer with asynchronous
// reads, and hands each item to its client. One Step per frame; a chunk must fit the buffer.
//
// The client supplies the file (open, read, state, close) and takes the items. Item results:
// 0 failed, 1 done (next item at once), 2 done (next item next step), 3 not finished (the same
// item again next step); negative and 4 or more: the same item again at once.
#include <cstdint>

#include "tarn/sv/texture/WjTextureLoader.h"

struct SvChunkHeader;

// An item as handed over: from the "QZMI" own data words w0..w4, {w4 flags, own + w0 data,
// own + w1 file name, w2, w3 kind}.
struct QzLoadItem {
    uint32_t flags;
    uint8_t* data;
    const char* name;
    uint32_t word2;
    uint32_t kind;
    uint32_t dataSize;  // bytes from data to the end of the item's own data
};

// The file operations are those the model layer's texture loader asks of its owner.
class QzLoadBufferClient : public WjTextureLoaderFile {
  public:
    virtual void BeginEntry() {}
    virtual int LoadEntry(QzLoadItem* item, uint8_t* body) = 0;
    virtual void EndEntry() {}
};

class QzLoadBuffer {
  public:
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kBusy = 1;
    static constexpr int32_t kFailed = 2;

    explicit QzLoadBuffer(QzLoadBufferClient* client) : client_(client) {}
    // The client closes its own file; the buffer does not call it when destroyed.
    ~QzLoadBuffer() = default;
    QzLoadBuffer(const QzLoadBuffer&) = delete;
    QzLoadBuffer& operator=(const QzLoadBuffer&) = delete;

    int Open(const char* root, const char* path, void* buffer, uint32_t size, uint32_t unit);
    // One advance; the state after it (0 done, 1 loading, 2 failed).
    int32_t Step();
    void Reset();
    int32_t GetState() const { return state_; }
    // After a failure: 1 damaged data, 3 anything else.
    int32_t GetError() const { return error_; }

  private:
    int32_t fail(int32_t error);
    bool fits(const uint8_t* p, bool* damaged) const;
    int refill(uint8_t* p);
    int loadHeader(uint8_t** first);
    int32_t walk();

    QzLoadBufferClient* client_;
    uint8_t* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t valid_ = 0;
    uint32_t unit_ = 0;
    uint32_t readLength_ = 0;
    int32_t state_ = 0;
    uint32_t position_ = 0;
    int32_t phase_ = 0;
    uint8_t* current_ = nullptr;
    int32_t open_ = 0;
    int32_t inProgress_ = 0;
    int32_t error_ = 0;
    int32_t fileSize_ = -1;
};
