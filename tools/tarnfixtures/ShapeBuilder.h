#pragma once
// Builder of "HSHP" shadow shape chunks for tests: an "SVSH" record followed by "SVSS" and
// "SVSG" sections. Tool module; it may use tools/tarnfixtures.
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// "HSHP" whose children are "SVSH" (own data `shape`) and then the given sections in order
// (each tagged "SVSS" or "SVSG", own data as given).
Chunk hshp(const Bytes& shape, const std::vector<Chunk>& sections);
Chunk shapeSection(const char* tag, const Bytes& data);

}  // namespace tarnfix
