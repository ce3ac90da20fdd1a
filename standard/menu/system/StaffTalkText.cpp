/*
 * Looks the person id up in the talk file's first table, giving an empty string, not null, when
 * there is no table.
 */
#include "standard/menu/system/StaffTalkText.h"

#include "standard/app/MenuTextFile.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/MessageTexts.h"

const char16_t* StaffTalkText(int32_t personId) {
    const FileBase* file =
        gFileManager != nullptr ? gFileManager->FindById(kStaffTalkFile) : nullptr;
    const MessageTable table = PackMessageTable(file, 0);
    return table.IsNull() ? u"" : MessageTableGetTextOrBlank(table, personId);
}
