#include "standard/menu/event/ReportTexts.h"

#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"

MessageTable ReportPackTable(const FileBase* file, uint32_t n) {
    if (!FileBase::IsLoaded(file) || file->GetSize() <= 0) {
        return MessageTable();
    }
    const void* pack = file->GetData();
    if (!DataPack::Check(pack, static_cast<uint32_t>(file->GetSize())) ||
        n >= DataPack::GetCount(pack)) {
        return MessageTable();
    }
    const int32_t size = DataPack::GetEntrySize(pack, static_cast<uint16_t>(n));
    return size > 0 ? MessageTable(DataPack::GetEntry(pack, n), static_cast<uint32_t>(size))
                    : MessageTable();
}

const char16_t* ReportSpeakerName(int32_t group, int32_t player) {
    return group == 0   ? SysMsgTable21Current()
           : group == 1 ? SysMsgTable6Current()
                        : PersonName(player);
}
