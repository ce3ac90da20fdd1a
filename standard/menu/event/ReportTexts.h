#pragma once
// What the awakening and special training reports share of their texts: a table of a text file
// that is a pack of tables (the practice texts) and the name plate of a message group.
// Module of the event and report menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"

class FileBase;

// Table n of the pack (empty when the file is not loaded, is no pack or lacks the entry).
MessageTable ReportPackTable(const FileBase* file, uint32_t n);
// The name plate of message group k: 0 the secretary, 1 the manager, 2 the player.
const char16_t* ReportSpeakerName(int32_t group, int32_t player);
