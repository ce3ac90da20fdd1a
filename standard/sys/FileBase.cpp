#include "standard/sys/FileBase.h"

#include "standard/app/AppGlobals.h"

FileBase::FileBase(int32_t id, CHeap* heap, uint32_t loadFlags, FileBase* source)
    : id_(id), heap_(heap), loadFlags_(loadFlags), source_(source) {}

FileBase::~FileBase() {
    managerLink.Unlink();
}

void FileRelease(FileBase* file) {
    if (file == nullptr) {
        return;
    }
    if (gFileManager != nullptr) {
        gFileManager->RemoveFile(file);
    }
    file->managerLink.Unlink();
    HeapScope scope(file->GetHeap());
    delete file;
}

FileManager::FileManager() = default;

FileManager::~FileManager() {
    files_.Clear();
}

void FileManager::Term() {
    files_.Clear();
}

void FileManager::AddFile(FileBase*, FileBase* file) {
    if (file != nullptr) {
        files_.Append(&file->managerLink, file);
    }
}

void FileManager::RemoveFile(FileBase* file) {
    if (file != nullptr && file->managerLink.list == &files_) {
        file->managerLink.Unlink();
    }
}

void FileManager::Update() {
    for (ListLink* l = files_.first; l != nullptr; l = l->next) {
        FileBase* f = l->Get<FileBase>();
        if (f->GetState() != FileBase::kLoaded && f->GetState() != FileBase::kFailed) {
            f->Step();
            return;
        }
    }
}

void FileManager::ReleaseAll() {
    while (files_.first != nullptr) {
        FileRelease(files_.first->Get<FileBase>());
    }
}
