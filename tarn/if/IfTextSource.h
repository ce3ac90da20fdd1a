#pragma once
// Texts by id for interface requests and text parts. The text packs sit above the interface
// folder; their server installs itself here as the source.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

class WjString;

// One value a formatted text takes: an integer or a text.
struct IfTextArg {
    enum Kind : int32_t { kInt, kText } kind;
    int32_t i = 0;
    const char* s = nullptr;

    IfTextArg(int32_t v) : kind(kInt), i(v) {}
    IfTextArg(const char* v) : kind(kText), s(v) {}
};

struct IfTextSource {
    bool (*available)();               // the source can answer now
    const char* (*text)(uint32_t id);  // the text of an id, or null
    // `out` becomes the text of an id formatted with the values (empty when the text is
    // missing or could not be made).
    void (*format)(WjString* out, uint32_t id, const IfTextArg* args, size_t count);
};

// Installs the source (null: none).
void IfSetTextSource(const IfTextSource* source);
// True when a source is installed and can answer.
bool IfTextAvailable();
// The text of an id; null without a source.
const char* IfGetText(uint32_t id);
// `out` becomes the formatted text of an id; false (out untouched) without a source that formats.
bool IfFormatText(WjString* out, uint32_t id, std::initializer_list<IfTextArg> args);
