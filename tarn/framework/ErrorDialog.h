#pragma once
// The numbered error report: a fault is reported with its code and a short formatted text.
// While the debug system lives it prints one error-log line with a running report id and the
// address of the reporting call; before it exists and after it is gone a report is dropped.
// The last report is kept either way, so that the debug tools (and tests) can show it.
#include <cstdint>

// Prints the report through the live debug system; 1, or 0 when there is none.
int ErrorDialogPrintf(int32_t code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The debug system's report operation (code, message, caller address cut to 32 bits); it is
// installed by the debug system while it lives (null: none).
using ErrorDialogSink = int (*)(int32_t code, const char* message, uint32_t pc);
void ErrorDialogSetSink(ErrorDialogSink sink);
ErrorDialogSink ErrorDialogGetSink();

// The debug system's answer to whether the frame step holds this frame (null: never held).
using DebugFrameHoldQuery = int (*)();
void ErrorDialogSetFrameHoldQuery(DebugFrameHoldQuery query);
int ErrorDialogIsFrameHeld();

// Longest message a report carries; longer texts are cut.
constexpr int kErrorDialogMessageMax = 115;

// The last report: its number (0 when none since the last clear), its text, and how many came.
int32_t ErrorDialogLastCode();
const char* ErrorDialogLastText();
int32_t ErrorDialogReportCount();
void ErrorDialogClear();
