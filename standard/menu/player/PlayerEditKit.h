#pragma once
// What the player edit's screens share: the edit texts (file 426 "TXT_PLEDIT_DATA", a pack of
// message tables) taken from the owner task and waited for, the layout animation ids, and the
// rest test of a layout instance's animation.
// Module of the player management screens.
#include <cstdint>

#include "standard/sys/MessageTable.h"

class DrawObjectQlvBase;
class FileBase;
class MenuScreen;
struct EditPlayerRecord;
struct SquadMember;

constexpr int32_t kEditTextFile = 426;
constexpr int32_t kAnimShown = 0x10001;
constexpr int32_t kAnimOpening = 0x10002;
constexpr int32_t kAnimClosing = 0x10003;
constexpr int32_t kEditCancel = 10000;

class EditTextFile {
  public:
    void Acquire(MenuScreen& screen, int32_t id = kEditTextFile);
    void Release(MenuScreen& screen);
    // Table n of the pack; empty while the file is not loaded.
    MessageTable Table(int32_t n) const;
    // Text id of table n; null when missing.
    const char16_t* Text(int32_t n, int32_t id) const;
    // Text id of a plain message file (no pack of tables).
    const char16_t* PlainText(int32_t id) const;
    FileBase* File() const { return file_; }

  private:
    FileBase* file_ = nullptr;
};

// True when the instance plays no animation or stands at frame 0 or at its end (null too): an
// instance that has run its animation through starts it again from frame 0.
bool AnimAtRest(const DrawObjectQlvBase* instance);

// The edit player being made: the mission's work records, null while none runs.
EditPlayerRecord* EditRecord();
SquadMember* EditMember();
