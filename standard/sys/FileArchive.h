#pragma once
// The archive kinds of file objects: a member read from inside an archive file (or its
// installed copy) by seeking to the member's entry of a pack directory (`FileFromArchive`);
// an archive kept open so that its members share its handle (`FileArchive`); and a member
// that reads through that shared handle (`FileArchiveMember`). Installed copies pass a size
// check, an MD5 check of their first 16 KiB and, for members with a checksum list, the
// member's Adler-32, or are read from the disc instead.
// Module of the system services; it may use the file objects, the file device, the
// installed-file table and the pack reader of the screen framework.
#include <cstdint>

#include "standard/sys/FileBase.h"

class FileFromArchive : public FileBase {
  public:
    int32_t Step() override;

    virtual void InitByPathFromPack(const char* path, const void* pack, uint16_t entry,
                                    const uint32_t* adlerList, CHeap* heap, uint32_t flags);
    virtual void InitByIdFromPack(int32_t fileId, const void* pack, uint16_t entry,
                                  const uint32_t* adlerList, CHeap* heap, uint32_t flags);
    virtual void InitByPathIntoFromPack(const char* path, const void* pack, uint16_t entry,
                                        const uint32_t* adlerList, void* buffer, CHeap* heap,
                                        uint32_t flags);
    virtual void InitByIdIntoFromPack(int32_t fileId, const void* pack, uint16_t entry,
                                      const uint32_t* adlerList, void* buffer, CHeap* heap,
                                      uint32_t flags);

    uint32_t memberOffset = 0;
    uint32_t expectedAdler = 0;
    // 0 when the member came without a checksum list: nothing to compare.
    int32_t hasChecksum = 0;

  protected:
    void SetMember(const void* pack, uint16_t entry, const uint32_t* adlerList);
    int32_t memberSize_ = 0;
    // Size query and comparison of state 1; false when the size cannot be had.
    bool QueryMemberSize();
    // States 4-7: seeks to the member, reads it and compares its checksum; kStepContinue
    // once at state 10.
    int32_t StepSeekRead();
};

class FileArchive : public FileBase {
  public:
    int32_t Step() override;
    void Release() override;

    uint8_t closeRequested = 0;
};

class FileArchiveMember : public FileFromArchive {
  public:
    int32_t Step() override;
    void Cancel() override;
    void Release() override;

    uint8_t bufferKept = 0;

  private:
    bool SharesParentHandle() const;
};

// Creates, opens and registers (under `parent`) the load of archive member `member` of the
// file id's archive into `buffer`; installed copies are used while the installed-data mode is
// on. Returns the file object.
FileFromArchive* FileLoadArchiveMember(FileBase* parent, int32_t fileId, const void* pack,
                                       uint16_t member, const uint32_t* adlerList, void* buffer,
                                       CHeap* heap, uint32_t flags);
