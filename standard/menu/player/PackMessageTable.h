#pragma once
// The message table of one entry of a loaded text pack (a pack of message tables), the pack
// and the entry checked against the data's size; empty when either fails.
// Module of the player management menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"

MessageTable PackEntryTable(const void* data, uint32_t size, uint32_t entry);
