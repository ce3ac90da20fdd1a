#pragma once
// Path handling of the file devices: splitting "device:path", normalising the path, and
// mapping it under the device's host folder so that it can never lead out of it.
// Part of platform/io; it uses only the C++ standard library.
#include <string>
#include <vector>

namespace host::iopath {

constexpr size_t kMaxPathLength = 1024;
constexpr size_t kMaxNameLength = 255;

struct ParsedPath {
    std::string device;              // with its colon, as "ms0:"
    std::vector<std::string> parts;  // folder and file names below the device root
};

// Splits a console path into device and names. Separators are "/" and "\"; empty and "."
// names are dropped. A path without a device, or with a ".." name, is refused with the
// bad-path code; a name longer than 255 characters with the name-too-long code. Returns 0.
int parse(const char* path, ParsedPath& out);

// Names of a path without a device, taken from `folder` (from its device root when the path
// starts with a separator). Here ".." steps to the parent folder; a step above the device root
// is refused with the bad-path code, as is a device name. Returns 0.
int parseFrom(const ParsedPath& folder, const char* path, ParsedPath& out);

// Maps names under `root` (a canonical host folder) to a host path. Existing names are matched
// without regard to case when there is no exact match (the console's media ignore case); the
// first match in byte order wins. A link is followed only when its target lies inside the root;
// any other link is refused with the bad-path code. Returns 0.
int resolve(const std::string& root, const std::vector<std::string>& parts, std::string& hostPath);

// True when `path` is `root` or lies below it (both canonical).
bool isWithin(const std::string& path, const std::string& root);

// The console's code for a host errno value.
int errnoToCode(int err);

}  // namespace host::iopath
