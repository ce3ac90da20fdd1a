#pragma once
// The file kinds that act on their bytes once loaded: a texture file that registers its image
// with the texture manager, a relocatable table of 19-word records, a resource-set pack that
// hands its child files their entries, a layout resource (`QlvResource`) that relocates its
// layout image and makes one texture file per texture, and a layout pack (`QlvPack`) that
// reads its "data.list". Packs and images are checked against their size before anything is
// relocated or created from them.
// Module of the system services; it may use the file objects, the texture manager and the
// pack reader of the screen framework.
#include <cstdint>

#include "standard/sys/FileBase.h"
#include "standard/sys/TextureManager.h"

class FileTexture : public FileBase {
  public:
    ~FileTexture() override;
    bool OnLoaded() override;

    Texture texture;
    int32_t textureId = -1;
};

class FileRelocTable : public FileBase {
  public:
    bool OnLoaded() override;

    uint8_t* table = nullptr;
};

class FileResourceSetPack : public FileBase {
  public:
    bool OnLoaded() override;
    // Gives one child its entry of this pack (when this pack is loaded).
    bool GiveEntry(FileBase* child);

  private:
    // The entry named by the child's name part of the checked pack data.
    bool HandOver(FileBase* child);
};

class QlvResource : public FileBase {
  public:
    ~QlvResource() override;
    bool OnLoaded() override;

    uint8_t* layout = nullptr;
    FileBase** textures = nullptr;
    uint32_t textureCount = 0;
};

class QlvPack : public FileBase {
  public:
    static constexpr uint32_t kMaxResources = 40;
    struct Resource {
        char type[8];
        char name[32];
        FileBase* object;
    };

    QlvPack();
    bool OnLoaded() override;
    // The object of the first resource whose type (8 characters at most) and name (32 at most)
    // match; null when none.
    FileBase* FindResource(const char* type, const char* name) const;
    uint32_t ResourceCount() const { return count_; }

  private:
    static bool AddLine(const struct DataListLine& line, void* context);
    void DropResources();

    Resource resources_[kMaxResources];
    uint32_t count_ = 0;
    bool failed_ = false;
};

// The pack's resource lookup for any file object (null unless it is a layout pack).
FileBase* FileFindResource(const FileBase* pack, const char* type, const char* name);
