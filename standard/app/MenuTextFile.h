#pragma once
// A controller's own message file: acquired from its owner task and waited for on creation,
// read as a message table on start, and handed back on release.
#include <cstdint>

#include "standard/sys/MessageTable.h"

class FileBase;
class MenuCtrl;

// File `id` of the controller's owner, added to the files it waits for; null without an owner
// or when the owner has no such file.
FileBase* AcquireMenuTextFile(MenuCtrl& ctrl, int32_t id);
// Stops waiting for the file, gives it back to the owner and clears the pointer (a null file
// is left alone).
void ReleaseMenuTextFile(MenuCtrl& ctrl, FileBase*& file);
// The file's message table; empty while the file is absent or not loaded.
MessageTable MenuTextFileTable(FileBase* file);
// Table n of a text file that is a pack of tables; empty when the file is not loaded, is no
// pack or lacks the entry.
MessageTable PackMessageTable(const FileBase* file, uint32_t n);
