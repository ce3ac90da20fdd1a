#pragma once
// The message tables of a text file that is a pack of tables (the analysis and training texts,
// the competition information's templates).
// Module of the club management menus; it uses the file layer's packs.
#include <cstdint>

#include "standard/sys/MessageTable.h"

class FileBase;

// Table n of the pack (empty when the file is not loaded, is no pack or lacks the entry).
MessageTable PackMessageTable(const FileBase* file, uint32_t n);
