#pragma once
// The error dialog of the system processes: a fault is reported with its number and a short
// upper-case text. Reports are logged at error level; the last one is kept so that the debug
// tools (and tests) can show it.
#include <cstdint>

void ErrorDialogReport(int32_t code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The last report: its number (0 when none since the last clear), its text, and how many came.
int32_t ErrorDialogLastCode();
const char* ErrorDialogLastText();
int32_t ErrorDialogReportCount();
void ErrorDialogClear();
