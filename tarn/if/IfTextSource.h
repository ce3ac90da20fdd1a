#pragma once
// Texts by id for interface requests and text parts. The text packs sit above the interface
// folder; their server installs itself here as the source.
#include <cstdint>

struct IfTextSource {
    bool (*available)();               // the source can answer now
    const char* (*text)(uint32_t id);  // the text of an id, or null
};

// Installs the source (null: none).
void IfSetTextSource(const IfTextSource* source);
// True when a source is installed and can answer.
bool IfTextAvailable();
// The text of an id; null without a source.
const char* IfGetText(uint32_t id);
