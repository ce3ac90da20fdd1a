#pragma once
// Scratch folder of the running test case: TEST_TMP_ROOT names it. Each process and each case
// gets a folder of its own below the program's scratch root, so cases run side by side by
// `ctest -j` never share files. Forced into every test program by cmake/Folders.cmake.

namespace testsupport {
extern const char* const kSourceRoot;   // the repository root
extern const char* const kTestTmpBase;  // the test program's scratch root

// "<program scratch root>/<pid>/<Suite.Case>" (or "<pid>/_process" outside a case); the folder
// exists on return and the pointer stays valid for the process's lifetime.
const char* testTmpRoot();
}  // namespace testsupport

#define TEST_TMP_ROOT (::testsupport::testTmpRoot())
#define SOURCE_ROOT (::testsupport::kSourceRoot)
