#pragma once
// What the bound model and texture loaders share: the work buffer, taken from the work heap and
// sized anew on every try (a heap with less than the reserve free makes the loader wait), and
// the resource file, opened on the archive or disc device the application reads from.
#include <cstdint>

class YqFile;

class BindedLoadWork {
  public:
    BindedLoadWork() = default;
    BindedLoadWork(const BindedLoadWork&) = delete;
    BindedLoadWork& operator=(const BindedLoadWork&) = delete;
    ~BindedLoadWork() { Release(); }

    // The buffer size a try would take now (0 or less: wait).
    static int32_t Size();
    // One try: 1 with a buffer of Size() bytes, 0 (nothing held) to try again later.
    int Acquire();
    // Drops the buffer and closes the file.
    void Release();
    void* GetData() const { return data_; }
    uint32_t GetSize() const { return size_; }

    int OpenFile(const char* root, const char* path);
    int IsOpen() const { return file_ != nullptr; }
    int ReadSync(void* buffer, int32_t position, int32_t size);
    int Read(void* buffer, int32_t position, int32_t size);
    int IsBusy() const;
    int GetStatus() const;
    int32_t GetFileSize() const;
    void Close();

  private:
    void* data_ = nullptr;
    uint32_t size_ = 0;
    YqFile* file_ = nullptr;
};
