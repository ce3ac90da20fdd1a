/*
 * Looks up construction names by number in a pack of message tables. The name functions go through
 * Text, which asks TextTable for the table again on each call, so no state is kept here and a
 * lookup that came too early can succeed once the file is loaded.
 */
#include "standard/menu/club/ConstructionTexts.h"

#include <algorithm>

#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"

namespace construction {

namespace {

const char16_t* Text(int32_t entry, int32_t id) {
    const MessageTable table = TextTable(entry);
    int32_t length = 0;
    return MessageTable::GetText(&table, id, &length);
}

}  // namespace

MessageTable TextTable(int32_t entry) {
    const FileBase* f = FileGetById(kTextFile);
    if (!FileBase::IsLoaded(f)) {
        return MessageTable();
    }
    const uint32_t size = static_cast<uint32_t>(f->GetSize());
    // The pack is checked before its count is read. The unsigned cast turns a negative entry into
    // a huge number, so the one comparison rejects it as well.
    if (!DataPack::Check(f->GetData(), size) ||
        static_cast<uint32_t>(entry) >= DataPack::GetCount(f->GetData())) {
        return MessageTable();
    }
    const auto i = static_cast<uint16_t>(entry);
    return MessageTable(DataPack::GetEntry(f->GetData(), i),
                        static_cast<uint32_t>(DataPack::GetEntrySize(f->GetData(), i)));
}

const char16_t* StadiumFacilityName(int32_t type) {
    // An id outside the table takes the nearest end: -1 reads name 0 and 50 reads name 39.
    return Text(0, std::clamp(type, 0, 39));
}
const char16_t* ClubhouseFacilityName(int32_t type) {
    return Text(2, std::clamp(type, 0, 33));
}
const char16_t* StadiumName(int32_t id) {
    return Text(4, std::clamp(id, 0, 10));
}
const char16_t* FacilityEffectName(int32_t category) {
    return Text(5, std::clamp(category, 0, 9));
}
const char16_t* ClubhouseLevelName(int32_t level) {
    return Text(6, std::clamp(level, 0, 2));
}
const char16_t* RoofName(int32_t level) {
    return Text(7, level);
}
const char16_t* ExpansionName(int32_t level) {
    return Text(8, level);
}

}  // namespace construction
