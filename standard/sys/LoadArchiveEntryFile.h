#pragma once
// The load of one entry of a picture archive: an archive file with no header of its own whose
// directory (`ImageArchiveHeader`: a pack header whose offset table lies before it in memory
// and whose Adler-32 table follows its seven words) is kept by the program.
// Module of the system services; it uses the archive file kinds.
#include <cstdint>

#include "standard/sys/FileArchive.h"

// Creates and queues (under `parent`) a file object that loads exactly the bytes of entry
// `entry` (an entry at or past the header's count reads entry 0). An installed copy's entry
// is checked against its Adler-32 value; one that fails is read from the disc instead. None
// without a header.
FileFromArchive* LoadArchiveEntryFile(FileBase* parent, int32_t archiveFileId, const void* header,
                                      uint16_t entry, const uint32_t* adlerTable, CHeap* heap,
                                      uint32_t flags);
