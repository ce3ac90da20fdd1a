/*
 * Refuses an entry whose archive header is missing, with a message on stderr and a null result the
 * caller must expect; otherwise it passes the request on, with a null argument so that no buffer
 * is supplied.
 */
#include "standard/sys/LoadArchiveEntryFile.h"

#include <cstdio>

FileFromArchive* LoadArchiveEntryFile(FileBase* parent, int32_t archiveFileId, const void* header,
                                      uint16_t entry, const uint32_t* adlerTable, CHeap* heap,
                                      uint32_t flags) {
    if (header == nullptr) {
        std::fprintf(stderr, "file: entry %u of archive %d asked without its header; not loaded\n",
                     unsigned(entry), archiveFileId);
        return nullptr;
    }
    // The member kind reads into a buffer of the entry's own size.
    return FileLoadArchiveMember(parent, archiveFileId, header, entry, adlerTable, nullptr, heap,
                                 flags);
}
