#pragma once
// Large file reads and copies split into shares that host threads do at once. The caller of a
// read gets what one pread loop would give it: the bytes up to the end of the file, or the
// error at the first offset that fails.
#include <sys/types.h>

#include <cstddef>

namespace host::splitread {

// Reads `size` bytes at `at` of `fd` into `out`, retrying short reads and EINTR, until the end
// of the file. Returns the bytes read, or -1 with errno set when a read fails before the end.
ssize_t readAll(int fd, void* out, size_t size, off_t at);

// A read as readAll's handed to the helpers now and taken later, while the caller does other
// work: begin() puts it out, in one share or more (false, with nothing begun, for a small read,
// or when another caller's shares are out); finish() does what the helpers have not taken yet,
// waits for the rest and returns readAll's result. One at a time, begun and finished on the same
// thread; the bytes at `out` may change until finish() returns.
bool begin(int fd, void* out, size_t size, off_t at);
ssize_t finish();

// Copies `size` bytes from `in` to `out` (which do not overlap); done when it returns.
void copyAll(void* out, const void* in, size_t size);

// The host read call of the shares (null: pread), for tests.
using ReadFunction = ssize_t (*)(int fd, void* data, size_t size, off_t at);
void setReadFunction(ReadFunction f);

}  // namespace host::splitread
