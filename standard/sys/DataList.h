#pragma once
// The "data.list" text of a layout pack: one resource a line, "type:name:entry", lines ended
// by a line feed or a carriage return (a line feed right after the ending character belongs to
// the same end). Reading stops at the first line with another number of ':' and at the end of
// the text; a last line without a line break is not read.
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

struct DataListLine {
    char type[64];
    char name[256];
    char entry[256];
};

// Calls `line` for each resource line of the `size` bytes of text, in order, with the fields
// cut to their buffers; stops early when `line` returns false. Returns the lines read.
uint32_t DataListParse(const char* text, uint32_t size,
                       bool (*line)(const DataListLine& fields, void* context), void* context);
