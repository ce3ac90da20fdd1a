/*
 * Gives the player edit screens their shared access to message files, animation state and the
 * record being edited. An EditTextFile holds one file taken from a screen's owner task, from
 * Acquire until Release, and its lookups read from that file.
 */
#include "standard/menu/player/PlayerEditKit.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/MissionPlayerEdit.h"
#include "standard/app/TaskBase.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuScreen.h"

void EditTextFile::Acquire(MenuScreen& screen, int32_t id) {
    // A held file is kept, even if another id is asked for; call Release first to change files.
    if (file_ != nullptr || screen.owner == nullptr) {
        return;
    }
    file_ = screen.owner->AcquireFileResource(id, screen.heap, 0);
    if (file_ != nullptr) {
        HeapScope scope(screen.heap);
        screen.AddResourceWait(file_);
    }
}

void EditTextFile::Release(MenuScreen& screen) {
    if (file_ != nullptr && screen.owner != nullptr) {
        screen.owner->ReleaseResource(file_);
    }
    // Cleared even without an owner, so a second Release does nothing.
    file_ = nullptr;
}

MessageTable EditTextFile::Table(int32_t n) const {
    // A negative number must be caught before the cast, which would turn -1 into 4294967295.
    return n >= 0 ? PackMessageTable(file_, static_cast<uint32_t>(n)) : MessageTable();
}

const char16_t* EditTextFile::Text(int32_t n, int32_t id) const {
    const MessageTable table = Table(n);
    return MessageTable::GetText(&table, id, nullptr);
}

// Reads the whole file as a single table, where Text first picks table n from a pack.
const char16_t* EditTextFile::PlainText(int32_t id) const {
    const MessageTable table = MenuTextFileTable(file_);
    return MessageTable::GetText(&table, id, nullptr);
}

bool AnimAtRest(const DrawObjectQlvBase* instance) {
    if (instance == nullptr) {
        return true;
    }
    const QlvAnimationPlayer* player = instance->GetAnimationPlayer();
    const int32_t t = instance->GetLocalTime();
    // With an end frame of 30, times 0 and 30 are at rest and 12 is not.
    return player == nullptr || t == 0 || t >= player->GetEndFrame();
}

// Reads the global on each call, so a pointer kept by the caller does not follow later changes.
EditPlayerRecord* EditRecord() {
    return reinterpret_cast<EditPlayerRecord*>(gPlayerEditRecord);
}

SquadMember* EditMember() {
    return reinterpret_cast<SquadMember*>(gPlayerEditExtra);
}
