/*
 * Keeps preload files in a list whose links sit inside the nodes, for polling and for release
 * together.
 */
#include "standard/app/MissionBase.h"

#include "standard/sys/FileBase.h"

MissionBase::~MissionBase() {
    preloads.Clear();
}

void MissionBase::AddPreload(FileBase* file) {
    MissionPreload* p = new MissionPreload;
    if (p == nullptr) {
        return;
    }
    p->file = file;
    preloads.Append(&p->link, p);
}

void MissionBase::ReleaseFiles() {
    // The first node is read again on each pass because the one just handled is unlinked and
    // deleted.
    while (preloads.first != nullptr) {
        MissionPreload* p = preloads.first->Get<MissionPreload>();
        FileRelease(p->file);
        p->link.Unlink();
        delete p;
    }
}

bool MissionBase::AreFilesLoaded() const {
    for (ListLink* l = preloads.first; l != nullptr; l = l->next) {
        const MissionPreload* p = l->Get<MissionPreload>();
        // A null file does not hold up loading, and an empty list counts as loaded.
        if (p->file != nullptr && !p->file->IsLoaded()) {
            return false;
        }
    }
    return true;
}
