/*
 * Finds one message table inside a pack, returning an empty table for input it rejects.
 */
#include "standard/menu/player/PackMessageTable.h"

#include "standard/sys/DataPack.h"

MessageTable PackEntryTable(const void* data, uint32_t size, uint32_t entry) {
    // The order matters: the count is read from the data only after the null test and Check pass.
    if (data == nullptr || !DataPack::Check(data, size) || entry >= DataPack::GetCount(data)) {
        return MessageTable();
    }
    const int32_t entrySize = DataPack::GetEntrySize(data, static_cast<uint16_t>(entry));
    return entrySize > 0
               ? MessageTable(DataPack::GetEntry(data, entry), static_cast<uint32_t>(entrySize))
               : MessageTable();
}
