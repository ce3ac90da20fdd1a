/*
 * Here the file kinds turn loaded bytes into usable objects, mostly through their OnLoaded, which
 * checks the data before using it and returns false to reject it. A texture is registered with the
 * texture manager, and tables and layouts are relocated in place inside their buffer. The packs go
 * further: a resource set hands its entries to its child files, while a QlvPack reads its own list
 * and creates one child object for each resource line it takes. A layout in turn creates its
 * textures as children, either from the parent pack's memory or as separate files. Parents must be
 * linked before a child's OnLoaded runs, because layouts reach the pack through their parent
 * pointer.
 */
#include "standard/sys/FileKinds.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/DataList.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/QlvLayoutImage.h"

namespace {

// With no file manager the child is only linked under its parent, without any registry or queue,
// and with no parent either nothing happens.
void Register(FileBase* parent, FileBase* child) {
    if (gFileManager != nullptr) {
        gFileManager->AddFile(parent, child);
    } else if (parent != nullptr) {
        parent->children.Append(&child->siblingLink, child);
        child->parent = parent;
    }
}

// Copies at most capacity - 1 characters and a terminator.
void CopyCut(char* out, size_t capacity, const char* from) {
    // The capacity must be at least 1, since capacity - 1 would wrap at zero. A capacity of 8
    // keeps up to 7 characters.
    size_t n = strnlen(from, capacity - 1);
    std::memcpy(out, from, n);
    out[n] = 0;
}

uint32_t GuestOf(const void* p) {
    return guest::toGuest(const_cast<void*>(p));
}

}  // namespace

// ---- FileTexture ----

FileTexture::~FileTexture() {
    // An id of -1 means nothing was registered; the manager may also be gone by the time the file
    // is destroyed.
    if (textureId != -1 && gTextureManager != nullptr) {
        gTextureManager->Unregister(textureId);
    }
    textureId = -1;
}

bool FileTexture::OnLoaded() {
    if (gTextureManager == nullptr) {
        // Having no texture manager is not an error: the file counts as good and simply stays
        // unregistered.
        return true;
    }
    textureId = gTextureManager->Register(&texture, data, static_cast<uint32_t>(size), 4, 1, 0, 0);
    return textureId != -1;
}

// ---- FileRelocTable ----

bool FileRelocTable::OnLoaded() {
    uint8_t* bytes = static_cast<uint8_t*>(data);
    if (bytes == nullptr || size < 0 || !RelocTableCheck(bytes, static_cast<uint32_t>(size))) {
        table = nullptr;
        return false;
    }
    // Relocation rewrites the buffer itself, so it must come after the check has accepted the
    // bytes.
    RelocTableRelocate(bytes, GuestOf(bytes));
    table = bytes + 16;
    return true;
}

// ---- FileResourceSetPack ----

bool FileResourceSetPack::GiveEntry(FileBase* child) {
    // Serves a child that arrives after the set has loaded. OnLoaded calls HandOver directly
    // instead, because the state becomes loaded only after OnLoaded has succeeded.
    if (state != kLoaded || data == nullptr || size < 0 ||
        !DataPack::Check(data, static_cast<uint32_t>(size))) {
        return false;
    }
    return HandOver(child);
}

// Gives the child the entry that bears its name and returns whether there was one. A missing entry
// is harmless for a child that may be queued, but puts a kFlagNoQueue child into the error state.
bool FileResourceSetPack::HandOver(FileBase* child) {
    int32_t i = DataPack::FindNamedIndex(data, child->name);
    if (i < 0) {
        if ((child->flags & kFlagNoQueue) == 0) {
            return false;  // it reads its own file
        }
        // Never read on its own: without its entry the member has failed.
        if (child->state != kError) {
            std::fprintf(stderr, "file: set %s has no entry \"%s\"; the member is not loaded\n",
                         path, child->name);
        }
        child->state = kError;
        return false;
    }
    child->SetData(const_cast<uint8_t*>(DataPack::GetEntry(data, static_cast<uint32_t>(i))),
                   DataPack::GetEntrySize(data, static_cast<uint16_t>(i)));
    return true;
}

bool FileResourceSetPack::OnLoaded() {
    if (data == nullptr || size < 0 || !DataPack::Check(data, static_cast<uint32_t>(size))) {
        return false;
    }
    // The results are ignored on purpose of the loop's outcome: a child without an entry does not
    // make the set itself fail.
    for (ListLink* l = children.first; l != nullptr; l = l->next) {
        HandOver(l->Get<FileBase>());
    }
    return true;
}

// ---- QlvResource ----

QlvResource::~QlvResource() {
    // Only the pointer array is freed here; the textures are children of this file, and
    // FileRelease releases those.
    if (textures != nullptr) {
        MemFree(textures);
    }
}

bool QlvResource::OnLoaded() {
    uint8_t* image = static_cast<uint8_t*>(data);
    if (image == nullptr || size <= 0) {
        return false;
    }
    // Offsets are relocated against the buffer's guest address, and the same base is needed below
    // to read the texture names back.
    uint32_t base = GuestOf(image);
    if (!QlvLayoutCheckAndRelocate(image, static_cast<uint32_t>(size), base)) {
        layout = nullptr;
        return false;
    }
    layout = image + kQlvHeadSize;
    textureCount = QlvLayoutTextureCount(image);
    if (textureCount == 0) {
        return true;
    }
    HeapScope scope(heap);
    textures = static_cast<FileBase**>(MemAlloc(sizeof(FileBase*) * textureCount));
    if (textures == nullptr) {
        // Without memory for the array the layout still loads, with the count at zero so that no
        // one walks a null array.
        textureCount = 0;
        return true;
    }
    // Needs the parent to be set already, which is why AddLine registers an object before calling
    // its OnLoaded.
    const void* pack =
        (flags & kFlagPackTextures) != 0 && parent != nullptr ? parent->data : nullptr;
    for (uint32_t t = 0; t < textureCount; ++t) {
        const char* textureName = QlvLayoutTextureName(image, base, t);
        FileTexture* tex = new FileTexture;
        textures[t] = tex;
        // A failed allocation leaves a null slot in the array, so users of textures must expect
        // null elements.
        if (tex == nullptr) {
            continue;
        }
        if ((flags & kFlagPackTextures) != 0) {
            const uint8_t* entry = nullptr;
            int32_t entrySize = 0;
            if (pack != nullptr && textureName != nullptr && DataPack::GetCount(pack) > 0) {
                uint32_t i = DataPack::FindIndexByName(pack, textureName);
                entry = DataPack::GetEntry(pack, i);
                entrySize = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
            }
            // The flags 0x10008 combine kFlagMemory and kFlagPackTextures. A texture without an
            // entry still becomes a child, with null data and size 0, and its OnLoaded is skipped.
            tex->InitFromMemory(textureName != nullptr ? textureName : "",
                                const_cast<uint8_t*>(entry), heap, 0x10008, entrySize);
            Register(this, tex);
            if (entry != nullptr) {
                tex->OnLoaded();
            }
        } else {
            char folder[kPathSize];
            CopyCut(folder, sizeof folder, path);
            char* cut = std::strrchr(folder, '/');
            char* back = std::strrchr(folder, '\\');
            // The later of the two separators ends the folder, so "a/b/x.qlv" with the texture
            // "t.bin" gives "a/b/t.bin".
            if (back != nullptr && (cut == nullptr || back > cut)) {
                cut = back;
            }
            if (cut != nullptr) {
                *cut = 0;
            } else {
                folder[0] = 0;
            }
            char texturePath[kPathSize];
            std::snprintf(texturePath, sizeof texturePath, "%s/%s", folder,
                          textureName != nullptr ? textureName : "");
            // These textures are read as files of their own, so the layout's recursive IsLoaded
            // stays false until they have loaded too.
            tex->InitByPath(texturePath, heap, 0);
            Register(this, tex);
        }
    }
    return true;
}

// ---- QlvPack ----

QlvPack::QlvPack() {
    std::memset(resources_, 0, sizeof resources_);
}

// Releases the objects before clearing the table, since the table holds the pointers needed to
// reach them.
void QlvPack::DropResources() {
    for (uint32_t i = 0; i < count_; ++i) {
        FileRelease(resources_[i].object);
    }
    std::memset(resources_, 0, sizeof resources_);
    count_ = 0;
}

bool QlvPack::AddLine(const DataListLine& line, void* context) {
    QlvPack* pack = static_cast<QlvPack*>(context);
    bool qlv = std::strcmp(line.type, "QLV") == 0;
    bool pal = std::strcmp(line.type, "PAL") == 0;
    // Lines of other types are passed over: they take no slot and do not mark the pack as failed.
    if (!qlv && !pal) {
        return true;
    }
    // The table holds 40 resources; further lines are not taken.
    if (pack->count_ >= kMaxResources) {
        return false;
    }
    uint32_t i = DataPack::FindIndexByName(pack->data, line.entry);
    const uint8_t* entry = DataPack::GetEntry(pack->data, i);
    int32_t entrySize = DataPack::GetEntrySize(pack->data, static_cast<uint16_t>(i));
    FileBase* object;
    {
        HeapScope scope(pack->heap);
        object = qlv ? static_cast<FileBase*>(new QlvResource) : new FileBase;
    }
    if (object == nullptr) {
        return false;
    }
    // The kFlagPackTextures bit in 0x10008 makes a layout look up its textures in this pack's
    // data.
    object->InitFromMemory(line.name, const_cast<uint8_t*>(entry), pack->heap, 0x10008, entrySize);
    Register(pack, object);
    bool ok;
    {
        HeapScope scope(pack->heap);
        ok = object->OnLoaded();
    }
    Resource& r = pack->resources_[pack->count_++];
    CopyCut(r.type, sizeof r.type, line.type);
    CopyCut(r.name, sizeof r.name, line.name);
    r.object = object;
    // A failed object stays in the table, so DropResources can still release it, and the lines
    // after it are still read.
    if (!ok) {
        pack->failed_ = true;
    }
    return true;
}

bool QlvPack::OnLoaded() {
    // The load can run again after a retry, so objects made from the earlier data go first and the
    // failure mark is reset.
    DropResources();
    failed_ = false;
    if (data == nullptr || size < 0 || !DataPack::Check(data, static_cast<uint32_t>(size)) ||
        DataPack::GetCount(data) == 0) {
        return false;
    }
    uint32_t list = DataPack::FindIndexByName(data, "data.list");
    const char* text = reinterpret_cast<const char*>(DataPack::GetEntry(data, list));
    int32_t textSize = DataPack::GetEntrySize(data, static_cast<uint16_t>(list));
    if (textSize < 0) {
        return false;
    }
    DataListParse(text, static_cast<uint32_t>(textSize), &QlvPack::AddLine, this);
    if (failed_ && (flags & kFlagInstalled) != 0) {
        // A damaged copy: nothing of it is kept; the disc's file is read instead.
        DropResources();
        return false;
    }
    // For a file that is not an installed copy, the resources made so far stay in the table even
    // when this returns false.
    return !failed_;
}

// Type and name must both match, case included; with duplicates the earliest line in the list
// wins.
FileBase* QlvPack::FindResource(const char* type, const char* name) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (std::strncmp(resources_[i].type, type, 8) == 0 &&
            std::strncmp(resources_[i].name, name, 32) == 0) {
            return resources_[i].object;
        }
    }
    return nullptr;
}

FileBase* FileFindResource(const FileBase* pack, const char* type, const char* name) {
    // The cast gives null for a null pointer or a file of another kind, so callers may pass any
    // FileBase and get null back.
    const QlvPack* p = dynamic_cast<const QlvPack*>(pack);
    return p != nullptr ? p->FindResource(type, name) : nullptr;
}
