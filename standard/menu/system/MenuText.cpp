/*
 * Finds menu texts in files that were loaded elsewhere. Nothing is loaded or cached here: each
 * call asks the file layer again and builds a table over the data. A failed step yields an empty
 * table.
 */
#include "standard/menu/system/MenuText.h"

#include "standard/sys/DataPack.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/MessageTable.h"

namespace {

MessageTable FileTable(int32_t fileId) {
    const void* data = nullptr;
    uint32_t size = 0;
    return FileLoadedData(fileId, &data, &size) ? MessageTable(data, size) : MessageTable();
}

// Entry n of a loaded pack, checked against the file's size.
MessageTable PackTable(int32_t fileId, uint32_t n) {
    const void* data = nullptr;
    uint32_t size = 0;
    // The order matters: the entry count is read only after Check has accepted the data.
    if (!FileLoadedData(fileId, &data, &size) || !DataPack::Check(data, size) ||
        n >= DataPack::GetCount(data)) {
        return MessageTable();
    }
    const int32_t entrySize = DataPack::GetEntrySize(data, static_cast<uint16_t>(n));
    // A negative size would turn into a huge unsigned one in the cast below.
    if (entrySize <= 0) {
        return MessageTable();
    }
    return MessageTable(DataPack::GetEntry(data, n), static_cast<uint32_t>(entrySize));
}

const char16_t* TextOf(const MessageTable& table, int32_t id) {
    return MessageTable::GetText(&table, id, nullptr);
}

}  // namespace

const char16_t* MenuText::Table426(int32_t n) {
    // For example, n = 5 reads message 105.
    return TextOf(PackTable(426, 1), n + 100);
}

const char16_t* MenuText::Table357(int32_t n) {
    return TextOf(FileTable(357), n);
}

const char16_t* MenuText::Table364(int32_t n) {
    return TextOf(FileTable(364), n);
}

MessageTable ClubEditMsgTable() {
    return PackTable(417, 5);
}

const char16_t* ClubEditMsgText(int32_t n) {
    return TextOf(ClubEditMsgTable(), n);
}

const char16_t* CommitmentTitle(int32_t kind) {
    const MessageTable table = PackTable(420, 0);
    // Kind -3 reads title 0 and kind 200 reads title 138.
    return table.IsNull() ? u"" : TextOf(table, kind < 0 ? 0 : (kind > 138 ? 138 : kind));
}
