#pragma once
// The file system server (YQFS): devices named "NAME+" bound to roots at run time, file
// objects that work through a queue of requests advanced once per frame by the server, their
// blocking variants, and YqFile, the small handle through which the game uses files.
// Device-specific file objects (host files, kit disc files, packed archives) are in
// YqFsDevice.h.
#include <cstddef>
#include <cstdint>

class YqHeap;
class YqFsServer;
class YqFsDevice;
class YqFileObject;

// Device flags.
constexpr uint32_t kYqFsHost = 1u << 0;
constexpr uint32_t kYqFsDisc = 1u << 1;
constexpr uint32_t kYqFsRofs = 1u << 2;
constexpr uint32_t kYqFsFirstPrefix = 1u << 3;
constexpr uint32_t kYqFsPacked = 1u << 4;
constexpr uint32_t kYqFsUpperCase = 1u << 31;

// Device and file object state bits.
constexpr uint32_t kYqFsBusy = 1u << 31;
constexpr uint32_t kYqFsError = 1u << 30;
constexpr uint32_t kYqFsReady = 1u << 29;

constexpr int kYqFsMaxDeviceName = 16;

// File object error codes.
enum YqFileError : int32_t {
    kYqFileErrState = 1,
    kYqFileErrNoRoom = 3,
    kYqFileErrBuffer = 4,
    kYqFileErrDevice = 5,
    kYqFileErrOpen = 10,
    kYqFileErrSize = 11,
    kYqFileErrRead = 12,
    kYqFileErrSeek = 13,
    kYqFileErrWrite = 14,
    kYqFileErrExist = 15,
};

// Operation slots of a file object (device steps 3-18, then the composite requests).
enum YqFileOp : int32_t {
    kYqOpClose = 3,
    kYqOpOpen = 4,
    kYqOpOpenWrite = 5,
    kYqOpGetSize = 6,
    kYqOpRead = 7,
    kYqOpWrite = 8,
    kYqOpStreamRead = 9,
    kYqOpSeek = 10,
    kYqOpExist = 11,
    kYqOpOpenSync = 12,
    kYqOpOpenWriteSync = 13,
    kYqOpGetSizeSync = 14,
    kYqOpReadSync = 15,
    kYqOpWriteSync = 16,
    kYqOpSeekSync = 17,
    kYqOpExistSync = 18,
    kYqOpComposeOpen = 100,
    kYqOpComposeRead,
    kYqOpComposeReadSync,
    kYqOpComposeLoad,
    kYqOpComposeWrite,
};

struct YqFileRequestData {
    int32_t op;
    YqHeap* heap;
    void* buffer;
    int32_t position;
    int32_t size;
};

// Ring buffer a stream read fills: free space is the size when the indices are equal and the
// empty flag is set, 0 when they are equal otherwise.
struct YqFileRing {
    uint8_t* base;
    int32_t size;
    int32_t writeIndex;
    int32_t readIndex;
    int32_t empty;
    int32_t FreeSpace() const;
    // Copies n bytes (at most the free space) in at the write index, wrapping at the end.
    void Put(const uint8_t* data, int32_t n);
};

// Descriptor of a stream read; the staging area (largest piece bytes, rounded up to whole
// sectors for disc devices) follows it in memory.
struct YqFileStream {
    int32_t remaining;
    int32_t piece;
    int32_t largest;
    YqFileRing* ring;
    uint8_t* Staging() { return reinterpret_cast<uint8_t*>(this + 1); }
};

class YqFileObject {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    YqFileObject(const char* deviceText, const char* path);
    virtual ~YqFileObject();
    YqFileObject(const YqFileObject&) = delete;
    YqFileObject& operator=(const YqFileObject&) = delete;

    virtual void Update();
    // Device step of slot 3-18: 0 not finished (call again), non-zero finished.
    virtual int Step(int32_t op) = 0;
    // Closes the file when it is open and idle (to free a kit handle); 1 when it did.
    int CloseIdle();

    int Open();
    int Read(void* buffer, int32_t position, int32_t size);
    int ReadSync(void* buffer, int32_t position, int32_t size);
    int LoadSync(YqHeap* heap, int32_t position, int32_t size);
    int Load(YqHeap* heap, int32_t position, int32_t size);
    int WriteSync(const void* buffer, int32_t position, int32_t size);
    // Queues a stream read from the current position: one piece per update into the ring.
    int StreamRead(YqFileStream* stream);

    // Records the error, drops every queued request; returns 1 (a failed step is finished).
    int Fail(int32_t code);
    // Pushes one device step as a sub-request; 0 (call again), or 1 when no room (error 3).
    int Push(int32_t op, YqHeap* heap, void* buffer, int32_t position, int32_t size);

    uint32_t GetState() const { return state_; }
    bool IsBusy() const { return (state_ & kYqFsBusy) != 0; }
    bool HasError() const { return (state_ & kYqFsError) != 0; }
    int32_t GetErrorCode() const { return error_; }
    int32_t GetSize() const { return size_; }
    void* GetBuffer() const { return loaded_; }
    const char* GetPath() const { return path_; }
    YqFsDevice* GetDevice() const { return device_; }
    YqFileObject* NextFile() const { return next_; }
    int32_t GetExists() const { return exists_; }
    bool IsOpened() const { return opened_ != 0; }
    const uint32_t* TagWord() const { return &tag_; }

  protected:
    YqFileRequestData& Current() { return current_; }
    int32_t& StepCounter() { return stepCounter_; }
    void SetOpened(bool on) { opened_ = on ? 1 : 0; }
    void SetSizeKnown(int32_t size) {
        size_ = size;
        sizeKnown_ = 1;
    }
    bool SizeKnown() const { return sizeKnown_ != 0; }
    void SetExists(int32_t v) { exists_ = v; }
    YqFsServer* Server() const { return server_; }
    // Rounds a stream piece up to what the device reads (whole sectors on the disc).
    virtual int32_t StreamReadSize(int32_t piece) const { return piece; }
    // Waits for a blocking form: update until neither busy nor in error.
    int runUntilDone();

  private:
    struct Request {
        YqFileRequestData data;
        Request* next;
    };
    int queue(int32_t op, YqHeap* heap, void* buffer, int32_t position, int32_t size);
    int call(int32_t op);
    int composite(int32_t op);
    int streamStep();
    void freeQueue();

    uint32_t tag_;
    uint32_t state_ = 0;
    int32_t error_ = 0;
    uint32_t creator_ = 0;
    int16_t runState_ = 0;
    uint8_t opened_ = 0;
    uint8_t sizeKnown_ = 0;
    YqFileObject* prev_ = nullptr;
    YqFileObject* next_ = nullptr;
    char* path_ = nullptr;
    void* loaded_ = nullptr;
    YqHeap* loadedHeap_ = nullptr;
    int32_t size_ = 0;
    int32_t exists_ = 0;
    int32_t deviceType_ = 0;
    YqFsDevice* device_ = nullptr;
    YqFsServer* server_ = nullptr;
    Request* queueHead_ = nullptr;
    Request* queueTail_ = nullptr;
    int32_t stepCounter_ = 0;
    YqFileRequestData current_ = {};
    int32_t depth_ = 0;
    bool pushed_ = false;
    int32_t savedStep_ = 0;
    YqFileRequestData saved_ = {};

    friend class YqFsServer;
    friend int YqFsUpdate();
    friend int YqFsUnassign(const char*);
};

class YqFsServer {
  public:
    YqFsServer();
    ~YqFsServer();
    YqFsServer(const YqFsServer&) = delete;
    YqFsServer& operator=(const YqFsServer&) = delete;

    YqFileObject* FirstFile() const { return files_; }
    YqFsDevice* FirstDevice() const { return devices_; }
    // Closes one open, idle file of a kit device to free its handle; 1 when one was closed.
    int CloseOneIdleFile(const YqFileObject* except);

  private:
    friend class YqFileObject;
    friend int YqFsUpdate();
    friend int YqFsAssign(const char*, int32_t, const char*, uint32_t);
    friend int YqFsUnassign(const char*);
    uint32_t tag_;
    YqFileObject* files_ = nullptr;
    YqFsDevice* devices_ = nullptr;
};

int YqFsCreateServer();
int YqFsDestroyServer();
int YqFsUpdate();
int YqFsAssign(const char* deviceText, int32_t type, const char* root, uint32_t flags);
int YqFsUnassign(const char* deviceText);
// Why the last assign of a packed archive failed (null after any other assign).
const char* YqFsLastAssignFailure();
YqFsDevice* YqFsFindDevice(const char* deviceText);
int32_t YqFsGetDeviceType(const char* deviceText);
uint32_t YqFsGetDeviceFlags(const char* deviceText);
int32_t YqFsPathLength(const char* deviceText, const char* path);
int YqFsBuildPath(char* buffer, int32_t capacity, const char* deviceText, const char* path);
// Parses "NAME+...": the upper-case name into out (17 bytes); the length, or -1.
int YqFsParseDeviceName(const char* deviceText, char* out);

class YqFile {
  public:
    YqFile(const char* deviceText, const char* path);
    virtual ~YqFile();
    YqFile(const YqFile&) = delete;
    YqFile& operator=(const YqFile&) = delete;

    int Open();
    int Read(void* buffer, int32_t position, int32_t size);
    int ReadSync(void* buffer, int32_t position, int32_t size);
    int Load(YqHeap* heap, int32_t position, int32_t size);
    int LoadSync(YqHeap* heap, int32_t position, int32_t size);
    int WriteSync(const void* buffer, int32_t position, int32_t size);
    int32_t GetSize() const;
    void* GetBuffer() const;
    int IsFailed();
    bool IsBusy() const { return object_ && object_->IsBusy(); }
    YqFileObject* GetObject() const { return object_; }
    uint32_t GetDeviceFlags() const { return deviceFlags_; }

  private:
    YqFileObject* object_ = nullptr;
    uint32_t deviceFlags_ = 1;
    int failed_ = 0;
};
