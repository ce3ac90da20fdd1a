#pragma once
// The log: every diagnostic line of the program with its message level (1 fatal, 2 error,
// 3 warning), dropped above the output level and written to the console (standard output);
// and the error trap that stops on a broken invariant.
#include <cstdarg>
#include <cstdint>

void YqLogInit();
void YqLogTerm();
void YqLogWrite(const char* text, int level);
void YqLogGraphicsPrint(const char* text);
void YqLogSetOutputLevel(int level);
void YqLogSetPrintLevel(int level);
int YqLogGetOutputLevel();
int YqLogGetPrintLevel();
// Output flags: bit 0 writes to the console.
void YqLogSetOutputFlags(uint32_t flags);

void YqPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void YqPrintWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "%08x/" caller prefix, the text and "\n" at level 2 (respectively 1 for fatal).
void YqPrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void YqPrintFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// `object` is the address of the object's tag word (its first data member).
void YqPrintTagged(const void* object, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void YqPrintObjectError(const void* object, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The same prints with the caller's code address given (for checks that print on behalf of
// their caller, and for tests).
void YqPrintErrorV(uint32_t caller, const char* format, va_list args);
void YqPrintFatalV(uint32_t caller, const char* format, va_list args);
void YqPrintErrorAt(uint32_t caller, const char* format, ...) __attribute__((format(printf, 2, 3)));
void YqPrintFatalAt(uint32_t caller, const char* format, ...) __attribute__((format(printf, 2, 3)));
void YqPrintObjectErrorAt(uint32_t caller, const void* object, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Prints "YqErrorTrap: Stop.\n" through the graphics debug print and stops the thread at a
// breakpoint. A trap hook, when set, runs before the breakpoint; a hook that returns does not
// prevent the stop (tests install one that throws).
using YqErrorTrapHook = void (*)();
[[noreturn]] void YqErrorTrap();
YqErrorTrapHook YqSetErrorTrapHook(YqErrorTrapHook hook);
