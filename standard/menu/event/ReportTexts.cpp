/*
 * Reads message tables out of pack files and picks speaker name plates for the reports.
 */
#include "standard/menu/event/ReportTexts.h"

#include "standard/menu/player/PackMessageTable.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"

MessageTable ReportPackTable(const FileBase* file, uint32_t n) {
    // The size is checked while still signed, since a negative one would turn huge in the unsigned
    // cast.
    if (!FileBase::IsLoaded(file) || file->GetSize() <= 0) {
        return MessageTable();
    }
    return PackEntryTable(file->GetData(), static_cast<uint32_t>(file->GetSize()), n);
}

const char16_t* ReportSpeakerName(int32_t group, int32_t player) {
    return group == 0   ? SysMsgTable21Current()
           : group == 1 ? SysMsgTable6Current()
                        : PersonName(player);
}
