#pragma once
// Devices of the file system and the file objects behind them: host files over the system's
// file I/O, YQFSa files on the disc or an AFS partition through the kit's file layer (whole
// 2048-byte sectors), and YQFSc files inside packed CPK archives bound through the kit.
#include <cstdint>

#include "platform/kit/AdxFile.h"
#include "platform/kit/CriFs.h"
#include "tarn/yq/YqFile.h"

class YqAfsPartitionLoader;

class YqFsDevice {
  public:
    YqFsDevice();
    virtual ~YqFsDevice();
    YqFsDevice(const YqFsDevice&) = delete;
    YqFsDevice& operator=(const YqFsDevice&) = delete;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // 1 when bound (ready, or busy while a packed archive binds), 0 with the reason logged.
    int Bind(const char* deviceText, int32_t type, const char* root, uint32_t flags);
    virtual YqFileObject* CreateFile(const char* deviceText, const char* path);
    virtual void Update();
    void Release();

    const char* Name() const { return name_; }
    const char* Root() const { return root_; }
    int32_t Type() const { return type_; }
    uint32_t Flags() const { return flags_; }
    uint32_t Status() const { return status_; }
    CrifsBinder Binder() const { return binder_; }
    // Why the packed archive could not be bound (null while it has not failed).
    const char* Failure() const { return failure_; }
    YqFsDevice* Next() const { return next_; }

  private:
    friend class YqFsServer;
    friend int YqFsAssign(const char*, int32_t, const char*, uint32_t);
    friend int YqFsUnassign(const char*);
    friend int YqFsUpdate();
    int fail(const char* reason);
    int failArchive(const char* why);

    uint32_t tag_;
    uint32_t status_ = 0;
    uint32_t reserved_ = 0;
    uint32_t creator_ = 0;
    YqFsServer* server_ = nullptr;
    YqFsDevice* next_ = nullptr;
    char* text_ = nullptr;
    int32_t type_ = 0;
    uint32_t flags_ = 0;
    const char* name_ = "";
    const char* root_ = "";
    CrifsBinder binder_ = nullptr;
    int32_t bindId_ = -1;
    void* bindWork_ = nullptr;
    int32_t bindWorkSize_ = 0;
    bool rofsVolume_ = false;
    const char* failure_ = nullptr;
};

// Host files.
class YqFsHostFile : public YqFileObject {
  public:
    YqFsHostFile(const char* deviceText, const char* path);
    ~YqFsHostFile() override;
    int Step(int32_t op) override;

  private:
    int32_t fd_ = -1;
};

// Disc files and AFS partition files through the kit's file layer.
class YqFsaFile : public YqFileObject {
  public:
    YqFsaFile(const char* deviceText, const char* path);
    ~YqFsaFile() override;
    int Step(int32_t op) override;
    // Reads file `fileId` of the partition the loader loads instead of the path.
    void AttachPartition(YqAfsPartitionLoader* loader, int32_t fileId);

  protected:
    int32_t StreamReadSize(int32_t piece) const override {
        return (piece + ADXF_SECTOR - 1) / ADXF_SECTOR * ADXF_SECTOR;
    }

  private:
    int open(bool blocking);
    int read(bool blocking);
    bool partitionMissing(const char* what, int32_t code);

    int32_t transfer_ = 1;
    ADXF handle_ = nullptr;
    YqAfsPartitionLoader* loader_ = nullptr;
    int32_t partitionId_ = -1;
    int32_t fileId_ = -1;
    bool counted_ = false;
};

// Files inside a packed archive bound to the device.
class YqFscFile : public YqFileObject {
  public:
    YqFscFile(const char* deviceText, const char* path);
    ~YqFscFile() override;
    int Step(int32_t op) override;

  private:
    int waitDevice();

    CrifsLoader loader_ = nullptr;
    CrifsBinder binder_ = nullptr;
    int32_t readPosition_ = 0;
};
