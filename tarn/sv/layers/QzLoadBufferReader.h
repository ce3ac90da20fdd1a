#pragma once
// Stream readers of large chunk files: a reader owns a caller's load buffer, reads the file into
// it piece by piece with asynchronous reads and walks the file's chunk list inside the buffer,
// handing one chunk at a time to a hook. `Step` advances once and never waits; the caller
// repeats it while the state is 1 (loading).
// - `QzLoadBufferReader` walks the child list of the file's top chunk and collects one object a
//   chunk (by default a texture surface), turned into an array at "EOFC".
// - `QzMmfReader` reads a model file ("QZMF" holding "QZMB", whose child list holds one "QZMI"
//   a contained item): each item is prepared in place and handed to `ProcessItem`.
// A chunk must fit the buffer whole (its header and own data; for a model item its whole body).
#include <cstdint>

class SvObject;
class YqFile;
struct SvChunkHeader;

// Pointers appended in blocks of 64.
class QzPtrBlockList {
  public:
    static constexpr uint32_t kBlockSlots = 64;
    struct Block {
        Block* next;
        uint32_t count;
        void* slots[kBlockSlots];
    };

    QzPtrBlockList() = default;
    ~QzPtrBlockList() { Clear(); }
    QzPtrBlockList(const QzPtrBlockList&) = delete;
    QzPtrBlockList& operator=(const QzPtrBlockList&) = delete;

    // Appends a pointer; false when no block could be had.
    bool Append(void* p);
    // The slot of item `index` (null past the count).
    void** Slot(uint32_t index);
    uint32_t Count() const { return total_; }
    void Clear();

  private:
    Block* first_ = nullptr;
    Block* current_ = nullptr;
    uint32_t total_ = 0;
};

// The machine both readers share.
class QzChunkStreamReader {
  public:
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateLoading = 1;
    static constexpr int32_t kStateFailed = 2;
    static constexpr int32_t kErrorDamaged = 1;
    static constexpr int32_t kErrorOther = 3;
    static constexpr uint32_t kMinimumBuffer = 64;

    virtual ~QzChunkStreamReader();
    QzChunkStreamReader(const QzChunkStreamReader&) = delete;
    QzChunkStreamReader& operator=(const QzChunkStreamReader&) = delete;

    // Opens the file on `device` and takes the buffer (its start rounded up to 16 bytes); unit 0
    // reads in pieces of the whole buffer. 1, or 0 (error 3) for a buffer below 64 bytes or the
    // unit, or a file that does not open.
    int Open(const char* device, const char* path, void* buffer, uint32_t size, uint32_t unit = 0,
             uint32_t checkFlag = 0);
    // One advance; the state after it.
    int32_t Step();
    // Closes the file, releases what was collected and clears every field.
    void ResetReader();

    int32_t GetState() const { return state_; }
    int32_t GetError() const { return error_; }
    int32_t GetPhase() const { return phase_; }
    uint8_t* GetBuffer() const { return buffer_; }
    uint32_t GetCapacity() const { return capacity_; }
    uint32_t GetValidLength() const { return valid_; }
    uint32_t GetUnit() const { return unit_; }
    uint32_t GetFilePosition() const { return position_; }

  protected:
    QzChunkStreamReader() = default;

    virtual void OnItemBegin() {}
    virtual void OnItemEnd() {}
    // File operations; by default a file of the game's file server.
    virtual int OpenFile(const char* device, const char* path);
    virtual int IsOpen();
    virtual int Read(void* buffer, uint32_t position, uint32_t length);
    virtual int ReadAsync(void* buffer, uint32_t position, uint32_t length);
    virtual int IsBusy();
    virtual int HasFailed();
    virtual void Close();
    // The file's size once open (-1 unknown): reads stop at it.
    virtual int32_t GetFileSize();

    // What differs between the readers.
    virtual void releaseCollected() {}
    virtual int openCollection() { return 1; }
    // The first chunk to walk: 1 (in *first), 0 an empty file, -1 damaged, -3 wrong tag.
    virtual int locateFirst(uint8_t** first) = 0;
    virtual bool walkRightAfterHeader() const = 0;
    // Bytes after the header that must be in the buffer.
    virtual uint64_t fitLength(const SvChunkHeader* chunk) const = 0;
    // Checks and preparation of the current chunk; 0, or the error.
    virtual int32_t beforeEnsure(SvChunkHeader*) { return 0; }
    virtual void afterCheck(SvChunkHeader*) {}
    virtual int32_t prepare(SvChunkHeader*) { return 0; }
    // At "EOFC": 0, or the error.
    virtual int32_t finish() { return 0; }
    // Before the first hook call of a chunk: false when it cannot be taken (no memory).
    virtual bool reserve() { return true; }
    // The class's hook for the chunk, its result code.
    virtual int callHook(SvChunkHeader* chunk) = 0;

    uint32_t CheckFlag() const { return check_; }
    bool InProgress() const { return inProgress_ != 0; }

  private:
    int32_t fail(int32_t error);
    bool fits(const uint8_t* p, bool* damaged) const;
    // 1 the chunk is in the buffer, 2 a refill was started, 0 failed (error 3), -1 damaged.
    int ensure(uint8_t* p);
    int32_t walk();
    uint8_t* end() const { return buffer_ + valid_; }
    bool fileExhausted() const;

    uint8_t* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t valid_ = 0;
    uint32_t unit_ = 0;
    int32_t state_ = 0;
    uint32_t position_ = 0;
    int32_t phase_ = 0;
    uint8_t* current_ = nullptr;
    uint32_t open_ = 0;
    uint32_t inProgress_ = 0;
    int32_t error_ = 0;
    uint32_t check_ = 0;
    uint32_t readLength_ = 0;
    int32_t fileSize_ = -1;
    YqFile* file_ = nullptr;
};

// Walks the child list of the file's top chunk: one object a chunk, in order.
class QzLoadBufferReader : public QzChunkStreamReader {
  public:
    QzLoadBufferReader() = default;
    ~QzLoadBufferReader() override;

    // The texture surface maker of the default CreateObject, installed by the texture library.
    using SurfaceMaker = SvObject* (*)(SvChunkHeader* chunk);
    static void SetSurfaceMaker(SurfaceMaker maker);

    // The object of index `index` after "EOFC" (null past the count).
    SvObject* GetObject(uint32_t index) const;
    uint32_t GetObjectCount() const { return objectCount_; }
    uint32_t GetChunkCount() const { return chunkCount_; }

  protected:
    // Result codes: negative or 4 and more the same chunk again at once, 0 failure, 1 done (next
    // chunk in the same step), 2 done (next chunk next step), 3 not finished (the same chunk next
    // step). The default makes a texture surface of the chunk (failure without a maker).
    virtual int CreateObject(SvObject** out, SvChunkHeader* chunk, uint32_t word2);

    void releaseCollected() override;
    int openCollection() override;
    int locateFirst(uint8_t** first) override;
    bool walkRightAfterHeader() const override { return false; }
    uint64_t fitLength(const SvChunkHeader* chunk) const override;
    void afterCheck(SvChunkHeader* chunk) override;
    int32_t finish() override;
    bool reserve() override;
    int callHook(SvChunkHeader* chunk) override;

    uint32_t derivedWord_ = 0;  // cleared by the reset, the derived class's

  private:
    uint32_t objectCount_ = 0;
    SvObject** objects_ = nullptr;
    uint32_t chunkCount_ = 0;
    QzPtrBlockList* pending_ = nullptr;
};

// A model file item: from the "QZMI" own data words w0..w4, {w4 flags, own + w0 data,
// own + w1 file name, w2, w3 kind}, and the bytes from the data to the end of the own data.
struct QzMmfItem {
    uint32_t flags;
    uint8_t* data;
    const char* name;
    uint32_t word2;
    uint32_t kind;
    uint32_t dataSize;
};

class QzMmfReader : public QzChunkStreamReader {
  public:
    QzMmfReader() = default;
    ~QzMmfReader() override;

  protected:
    // Result codes as `QzLoadBufferReader::CreateObject`'s; `body` is the item's own data.
    virtual int ProcessItem(QzMmfItem* item, uint8_t* body);

    int locateFirst(uint8_t** first) override;
    bool walkRightAfterHeader() const override { return true; }
    uint64_t fitLength(const SvChunkHeader* chunk) const override;
    int32_t beforeEnsure(SvChunkHeader* chunk) override;
    int32_t prepare(SvChunkHeader* chunk) override;
    int callHook(SvChunkHeader* chunk) override;

  private:
    QzMmfItem item_{};
};

// Depth-first check of a chunk tree (each chunk's header and data checks, with `force`); stops
// at the first failing chunk. The tree must lie within `size` bytes.
bool QzChunkTreeVerify(SvChunkHeader* chunk, int force, uint64_t size);
// Depth-first undoing of each chunk's data masking, each chunk before its children.
void QzChunkTreeRestore(SvChunkHeader* chunk, uint64_t size);
