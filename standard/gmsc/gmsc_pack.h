#pragma once
// Readers of the packs the match scenes load: an entry of a checked pack with its size, a
// member's size from an archive directory, the entries of an override list, and the one-time
// report of data the scenes cannot use.
// Module of the match scene scripts.
#include <cstdint>

// Entry `i` of a pack that passed DataPack::Check, its size in `size`; null past its entries.
const uint8_t* GmscPackEntry(const uint8_t* pack, uint32_t i, uint32_t* size);
// The byte size of member `member` of an archive directory (a pack header of `size` bytes with
// its offsets inline, the data in the archive); -1 outside it or for a bad directory.
int64_t GmscArchiveMemberSize(const void* directory, uint32_t size, int64_t member);
// The entries of an override list (a count, then int16 table indexes) that its `size` bytes
// hold; a count past them, or negative, is cut (and reported once).
int32_t GmscOverrideCount(const uint8_t* list, uint32_t size);
// Writes `text` to the error stream the first time `said` is false.
void GmscSayOnce(bool* said, const char* text);
