#pragma once
// ScheduleMessages: a message file of the schedule area (by default 391,
// "SCHEDULE_INFORMATION") that a controller takes through the screen resource registry and
// waits for, read as a message table once loaded, with the guide line and the timed notices
// shown from it.
// Module of the club management menus; it uses the screen framework's resources and controllers.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MessageWindow.h"

class FileBase;
class MenuCtrl;

class ScheduleMessages {
  public:
    static constexpr int32_t kScheduleFile = 391;

    // Takes the file on the controller's heap and puts it on the controller's wait list.
    void Acquire(MenuCtrl& ctrl, int32_t fileId = kScheduleFile);
    void Release(MenuCtrl& ctrl);
    // The table, once the file has loaded (else empty).
    void Read();
    const MessageTable& Table() const { return table_; }
    FileBase* File() const { return file_; }
    // Message `id` as the guide line, or for 60 frames with its sound.
    void Guide(MenuCtrl& ctrl, int32_t id);
    // Message `id` as guide line `index` of the controller.
    void GuideAt(MenuCtrl& ctrl, int32_t index, int32_t id);
    void Timed(MenuCtrl& ctrl, int32_t id);

  private:
    FileBase* file_ = nullptr;
    MessageTable table_;
    MessageWindow::Message guide_;
    MessageWindow::Message notice_;
};
