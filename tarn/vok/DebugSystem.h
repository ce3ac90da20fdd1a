#pragma once
// "DebugSystem": the first-level process that owns the debug tools and prints the numbered
// error report. While it lives, ErrorDialogPrintf reaches it.
#include <cstdint>

#include "tarn/framework/Task.h"

class DebugSystem : public Task {
  public:
    DebugSystem(Task* parent, int32_t first = 0, int32_t second = 0);
    ~DebugSystem() override;

    static DebugSystem* GetInstance();
    // Whether the frame step holds the frame; the delivered tools never do.
    int IsFrameHeld() const { return 0; }
    // Prints one report with the next report id; 1.
    int ErrorDialog(int32_t code, const char* message, uint32_t pc);
    int32_t GetReportId() const { return reportId_; }

  private:
    int32_t reportId_ = 0;
};

Task* DebugSystemCreate(Task* parent, const char* name, int32_t first, int32_t second);
// Keeps the process entry linked into programs that use the debug system.
void DebugSystemLink();
