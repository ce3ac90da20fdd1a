#pragma once
// Texture loader of the model layer: reads a texture file through its owner's file interface
// into the owner's buffer and makes one texture object per item, found later by id.
//
// The file: an "HTFF" chunk whose children are "HTFI" items, each with own data {u32 texture
// id, u32 reserved} and one "HTEX" texture chunk as its child. The whole file must fit the
// buffer; it is read with one asynchronous request and checked as a chunk tree before use.
#include <cstdint>

class SvTexture;

// The owner's file operations.
class WjTextureLoaderFile {
  public:
    virtual ~WjTextureLoaderFile() = default;
    virtual int OpenFile(const char* root, const char* path) = 0;
    virtual int IsOpen() = 0;
    virtual int ReadSync(void* buffer, int32_t position, int32_t size) = 0;
    virtual int Read(void* buffer, int32_t position, int32_t size) = 0;
    virtual int IsBusy() = 0;
    // 1 when the file failed.
    virtual int GetStatus() = 0;
    // The file's size once opened (-1 unknown).
    virtual int32_t GetFileSize() = 0;
    virtual void Close() = 0;
};

class WjTextureLoader {
  public:
    static constexpr int32_t kDone = 0;
    static constexpr int32_t kBusy = 1;
    static constexpr int32_t kFailed = 2;

    explicit WjTextureLoader(WjTextureLoaderFile* file) : file_(file) {}
    // Releases the textures it made.
    ~WjTextureLoader();
    WjTextureLoader(const WjTextureLoader&) = delete;
    WjTextureLoader& operator=(const WjTextureLoader&) = delete;

    // 1 when the file opened; the buffer must stay until the load is done.
    int Open(const char* root, const char* path, void* buffer, uint32_t size, uint32_t unit);
    // One advance: 0 done, 1 loading, 2 failed.
    int32_t Step();
    // The texture of an id (null when none was loaded with it).
    SvTexture* Find(uint32_t id) const;
    int32_t GetTextureCount() const { return count_; }
    // Closes the file; the textures stay.
    void Close();

  private:
    int32_t fail();
    int32_t build();

    struct Entry {
        uint32_t id;
        SvTexture* texture;
    };
    WjTextureLoaderFile* file_;
    uint8_t* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    int32_t size_ = 0;
    int32_t phase_ = -1;
    int32_t state_ = kFailed;
    Entry* entries_ = nullptr;
    int32_t count_ = 0;
};
