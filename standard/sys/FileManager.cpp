/*
 * Keeps file objects on intrusive lists: a registry searched by path or id, a load queue, and
 * preloads held through small nodes. AddFile registers and queues a file, Update advances the
 * queue head until it stops short of loaded, and Unlink takes a file off again. File-scope
 * variables carry the installed-data mode, the stick state and a reload request between the free
 * functions and the pump, so a removal noted by FileStickRemoved reaches the queue at the next
 * Update.
 */
#include "standard/sys/FileManager.h"

#include <cstring>

#include "platform/umd/Umd.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/ids/FileIdTable.h"

const char* const kFileInstallFailedText1 = "インストールデータをロードできませんでした。";
const char* const kFileInstallFailedText2 = "以降はUMD®からのみロードを行ないます。";

namespace {

int32_t gInstalledDataMode = 0;
void (*gTextDialog)(const char* text, int32_t keepMemory, uint32_t options) = nullptr;
int32_t gStickWatch = 0;
int32_t gReloadRequest = 0;
volatile int32_t* gDiscChanged = nullptr;

// A separate node puts a file on the preload list without using the links inside the file. The
// list owns the node; Term or ReleasePreloads deletes it.
struct PreloadNode {
    DECLARE_HEAP_ALLOCATED
    FileBase* file = nullptr;
    ListLink link;
};
static_assert(sizeof(void*) != 8 || sizeof(PreloadNode) >= 20);

}  // namespace

FileManager::FileManager() {
    FileClearCheckBuffers();
}

FileManager::~FileManager() {
    Term();
}

// Frees the preload nodes only; unlike ReleasePreloads it does not release the files they point
// to.
void FileManager::Term() {
    while (preloads_.first != nullptr) {
        PreloadNode* node = preloads_.first->Get<PreloadNode>();
        // The link lives inside the node, so it must leave the list before the node is deleted.
        node->link.Unlink();
        delete node;
    }
    queue_.Clear();
    registry_.Clear();
}

void FileManager::SetTextDialog(void (*show)(const char*, int32_t, uint32_t)) {
    gTextDialog = show;
}

void FileManager::SetDiscChangedFlag(volatile int32_t* flag) {
    gDiscChanged = flag;
}

void FileManager::AddFile(FileBase* parent, FileBase* file) {
    if (file == nullptr) {
        return;
    }
    registry_.Append(&file->registryLink, file);
    Queue(file, false);
    if (parent != nullptr) {
        parent->children.Append(&file->siblingLink, file);
        file->parent = parent;
    }
}

// Puts the file first, before the first plain file not yet started, or last, depending on front
// and its flags. Memory and no-queue files are left out.
void FileManager::Queue(FileBase* file, bool front) {
    if ((file->flags & (FileBase::kFlagMemory | FileBase::kFlagNoQueue)) != 0) {
        return;
    }
    // A file that is already queued is moved, not linked twice.
    file->queueLink.Unlink();
    ListLink* before = nullptr;
    if (front) {
        before = queue_.first;
    } else if ((file->flags & FileBase::kFlagPriority) != 0) {
        // Started plain files and other priority files are passed over. With started plain A,
        // priority B and new plain C queued, a priority file goes between B and C.
        for (ListLink* l = queue_.first; l != nullptr; l = l->next) {
            FileBase* q = l->Get<FileBase>();
            if ((q->flags & FileBase::kFlagPriority) == 0 && q->state == FileBase::kNew) {
                before = l;
                break;
            }
        }
    }
    // Also the path for a front request on an empty queue.
    if (before == nullptr) {
        queue_.Append(&file->queueLink, file);
        return;
    }
    // prevNext addresses the pointer that leads to a link, so the same writes work at the head.
    // The new link must copy before's prevNext before that is overwritten.
    ListLink* link = &file->queueLink;
    link->prevNext = before->prevNext;
    link->next = before;
    *before->prevNext = link;
    before->prevNext = &link->next;
    link->list = &queue_;
    link->object = file;
}

void FileManager::Unlink(FileBase* file) {
    if (file == nullptr) {
        return;
    }
    file->Query();
    file->registryLink.Unlink();
    file->queueLink.Unlink();
    // The head is read afresh each time; the loop ends only because each release takes its child
    // off this list.
    while (file->children.first != nullptr) {
        FileRelease(file->children.first->Get<FileBase>());
    }
    file->siblingLink.Unlink();
    file->parent = nullptr;
}

FileBase* FileManager::QueueHead() const {
    return queue_.first != nullptr ? queue_.first->Get<FileBase>() : nullptr;
}

// The hash weeds out most mismatches and strcmp settles collisions. AddFile accepts duplicate
// paths; the earliest in list order is found.
FileBase* FileManager::FindByPath(const char* path) const {
    int32_t hash = FilePathHash(path);
    for (const ListLink* l = registry_.first; l != nullptr; l = l->next) {
        FileBase* f = l->Get<FileBase>();
        if (f->pathHash == hash && std::strcmp(f->path, path) == 0) {
            return f;
        }
    }
    return nullptr;
}

FileBase* FileManager::FindById(int32_t fileId) const {
    char path[kFileIdPathSize];
    FilePathById(path, fileId);
    return FindByPath(path);
}

void FileManager::AddPreload(FileBase* file) {
    PreloadNode* node;
    {
        // The node comes from the resident heap, whichever heap is current for the caller.
        HeapScope scope(MemRootHeap(kHeapResident));
        node = new PreloadNode;
    }
    // Without a node the file is not tracked, so ReleasePreloads will not release it.
    if (node == nullptr) {
        return;
    }
    node->file = file;
    preloads_.Append(&node->link, node);
}

void FileManager::ReleasePreloads() {
    while (preloads_.first != nullptr) {
        PreloadNode* node = preloads_.first->Get<PreloadNode>();
        node->link.Unlink();
        FileRelease(node->file);
        delete node;
    }
}

// True for an empty list.
bool FileManager::ArePreloadsLoaded() const {
    for (const ListLink* l = preloads_.first; l != nullptr; l = l->next) {
        if (!FileBase::IsLoaded(l->Get<PreloadNode>()->file)) {
            return false;
        }
    }
    return true;
}

// Reads the next link after Cancel, so Cancel must leave the file on the queue.
void FileManager::CancelInstalledLoads() {
    for (ListLink* l = queue_.first; l != nullptr; l = l->next) {
        FileBase* f = l->Get<FileBase>();
        if ((f->flags & FileBase::kFlagInstalled) != 0) {
            f->Cancel();
        }
    }
}

// A reload request is served and the disc flag cleared even while the drive is not ready; no file
// is stepped until it is. Several files may finish in one call.
void FileManager::Update() {
    if (gReloadRequest != 0) {
        CancelInstalledLoads();
        gReloadRequest = 0;
    }
    if (gDiscChanged != nullptr) {
        *gDiscChanged = 0;
    }
    if ((sceUmdGetDriveStat() & PSP_UMD_READY) == 0) {
        return;
    }
    FileBase* stopped = nullptr;
    while (queue_.first != nullptr) {
        FileBase* f = queue_.first->Get<FileBase>();
        if (f->state == FileBase::kLoaded) {
            f->queueLink.Unlink();
            continue;
        }
        // Makes the file's own heap current, so that what Step allocates from the current heap
        // comes from there.
        if (f->heap != nullptr) {
            HeapScope scope(f->heap);
            f->Step();
        } else {
            f->Step();
        }
        if (f->state == FileBase::kLoaded) {
            f->queueLink.Unlink();
            continue;
        }
        stopped = f;
        break;
    }
    if (stopped != nullptr && stopped->state == FileBase::kError &&
        (stopped->flags & (FileBase::kFlagInstalled | FileBase::kFlagInstallFailed)) != 0 &&
        gInstalledDataMode != 0) {
        char text[256];
        std::memset(text, 0, sizeof text);
        // Each bound is the space left less one byte for the terminator.
        std::strncat(text, kFileInstallFailedText1, sizeof text - 1);
        std::strncat(text, "\n", sizeof text - 1 - std::strlen(text));
        std::strncat(text, kFileInstallFailedText2, sizeof text - 1 - std::strlen(text));
        std::strncat(text, "\n", sizeof text - 1 - std::strlen(text));
        if (gTextDialog != nullptr) {
            gTextDialog(text, 0, 160);
        }
        // Switching the mode off keeps the message from returning next frame, until
        // FileSetInstalledDataMode turns it on again.
        gInstalledDataMode = 0;
    }
}

// Restarts from the head because releasing one file may take its children off the registry too.
void FileManager::ReleaseAll() {
    while (registry_.first != nullptr) {
        FileRelease(registry_.first->Get<FileBase>());
    }
}

FileBase* FileFindByPath(const char* path) {
    return gFileManager != nullptr ? gFileManager->FindByPath(path) : nullptr;
}

FileBase* FileGetById(int32_t fileId) {
    return gFileManager != nullptr ? gFileManager->FindById(fileId) : nullptr;
}

bool FileLoadedData(int32_t fileId, const void** data, uint32_t* size) {
    if (data != nullptr) {
        *data = nullptr;
    }
    if (size != nullptr) {
        *size = 0;
    }
    const FileBase* file = FileGetById(fileId);
    if (!FileBase::IsLoaded(file) || file->GetData() == nullptr || file->GetSize() <= 0) {
        return false;
    }
    if (data != nullptr) {
        *data = file->GetData();
    }
    if (size != nullptr) {
        *size = static_cast<uint32_t>(file->GetSize());
    }
    return true;
}

// Asks the device rather than the registry, so the file need not be registered; -1 without a
// device.
int32_t FileSizeById(int32_t fileId) {
    char path[kFileIdPathSize];
    FilePathById(path, fileId);
    return gFileDevice != nullptr ? gFileDevice->GetFileSize(path) : -1;
}

void FileSetInstalledDataMode(int32_t value) {
    gInstalledDataMode = value;
}

int32_t FileIsInstalledDataMode() {
    return gInstalledDataMode;
}

void FileSetStickWatch(int32_t state) {
    gStickWatch = state;
}

bool FileIsStickWatched() {
    return gStickWatch != 0;
}

int32_t FileGetStickWatch() {
    return gStickWatch;
}

// State 2 still counts as watched, since FileIsStickWatched tests only for nonzero.
void FileStickRemoved() {
    gStickWatch = 2;
    gReloadRequest = 1;
}

void FileStickInserted() {
    gStickWatch = 1;
}

// Reading clears the request, so an Update that follows will not cancel installed loads for it.
int32_t FileTakeReloadRequest() {
    int32_t r = gReloadRequest;
    gReloadRequest = 0;
    return r;
}

int32_t FileGetReloadRequest() {
    return gReloadRequest;
}
