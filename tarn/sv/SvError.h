#pragma once
// Numbered error reports of the graphics library: the core and object-layer message tables,
// linked into hash chains at start-up, and the reporter that forwards to an optional hook.
#include <cstdint>

struct SvErrorEntry {
    int32_t code;
    const char* message;
    SvErrorEntry* next;  // chain link inside the bucket, written at start-up
};

// Error codes of the core table used by the chunk code.
constexpr int kSvErrBadChunkResolve = 41;  // broken chunk or bad packed value
constexpr int kSvErrPointerNotFound = 38;
constexpr int kSvErrPointerApplied = 39;
constexpr int kSvErrPointerNotApplied = 40;
constexpr int kSvErrEndianNotFound = 42;
constexpr int kSvErrBadEndian = 43;
constexpr int kSvErrColorNotFound = 44;
constexpr int kSvErrBadColor = 45;
constexpr int kSvErrInvertedNotFound = 46;
constexpr int kSvErrBadInverted = 47;

using SvErrorHook = void (*)(int severity, int code);
using SvPrintFunction = void (*)(const char* text);

constexpr int kSvErrorBuckets = 32;

// Core table: links every entry (up to the sentinel 109) on the front of its bucket; sets the
// reporting levels 3 and 1 and clears the print function and the error hook.
void SvInitErrorTables();
void SvTermErrorTables();
// Forwards (severity, code) to the hook when one is installed; never stops the caller.
void SvReportError(int severity, int code);
void SvSetErrorHook(SvErrorHook hook);
SvErrorHook SvGetErrorHook();
void SvSetPrintFunction(SvPrintFunction fn);
SvPrintFunction SvGetPrintFunction();
// Text of a core code by its bucket chain, or null (no entry, or tables not linked).
const char* SvFindErrorMessage(int code);

// Object-layer table (sentinel 154) and its reporter, which forwards to its own hook when one
// is installed (none by default).
void SvInitObjectErrorTable();
void SvTermObjectErrorTable();
void SvReportObjectError(int severity, int code);
void SvSetObjectErrorHook(SvErrorHook hook);
const char* SvFindObjectErrorMessage(int code);
