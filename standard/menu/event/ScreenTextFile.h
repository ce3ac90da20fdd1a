#pragma once
// ScreenTextFile: a message file a screen takes from its owner task's registry and waits for,
// read as one table or as a pack of tables. ScreenPack: a layout pack taken the same way.
// Module of the event menus, shared with the records and magazine; it uses the screen
// framework's resources.
#include <cstdint>

#include "standard/sys/MessageTable.h"

class FileBase;
class MenuScreen;

class ScreenTextFile {
  public:
    void Acquire(MenuScreen& screen, int32_t id);
    void Release(MenuScreen& screen);
    // The file as one table, or table n of a pack of tables; empty while absent or loading.
    MessageTable Table() const;
    MessageTable Set(int32_t n) const;
    FileBase* File() const { return file_; }

  private:
    FileBase* file_ = nullptr;
};

class ScreenPack {
  public:
    void Acquire(MenuScreen& screen, int32_t id);
    void Release(MenuScreen& screen);
    FileBase* File() const { return file_; }

  private:
    FileBase* file_ = nullptr;
};
