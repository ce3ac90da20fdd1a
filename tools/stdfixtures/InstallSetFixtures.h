#pragma once
// Builders of the sample disc's remaining installed data files: the 2D emblem and test
// images, the 3D appearance, uniform, stadium, trophy and photo files, the event scripts, the
// message files and text packs, and the few plain files, each in the container its readers
// take (entry packs, archives of members laid end to end at 16 bytes, texture images, model
// images, message tables). Files whose inner format no reader fixes are the smallest valid
// container of their kind (an empty entry pack, one text line).
// Tool module; it uses the pack, texture, model, text and pose builders of stdfixtures.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

// The files by id, for the ids of the installed-file table that no other builder writes.
std::vector<std::pair<int32_t, Bytes>> installSetFiles();

// File 33: the ending photo's scene blocks, kinds 0-13.
Bytes endingDataFile();

// File 38: the photo pack's backdrop, players' overlay and others' overlay end to end.
Bytes humanPhotoFile();

// File 32: the face maker's head shape and head model, then the face images and palettes.
Bytes editFaceFile();

// A file without a directory of its own: the entries laid end to end, each padded with zeros
// to its size (an entry larger than its size is refused: empty result).
Bytes fixedEntryFile(const std::vector<Bytes>& entries, const std::vector<uint32_t>& sizes);

}  // namespace stdfix
