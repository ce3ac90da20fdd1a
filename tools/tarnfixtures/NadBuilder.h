#pragma once
// Assembler of tarn_psp AI scripts (".nad"): readable command lines become the little-endian
// image (16-byte chunk header, data block, main and score command tables). A line is a
// command name (or a code such as 0x01020003) and its operands: "vN" a variable, "aN" a
// sub-module argument, "qN" a query, "-" absent, "K:V" an operand of kind K, anything else an
// immediate integer. A trailing "!" sets the command's no-wait flag.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

Bytes nadScript(const std::vector<std::string>& main, const std::vector<std::string>& score = {});
// The sample disc's common unit script "default.nad": no action, then the think's end; its
// score table adds 1.
Bytes sampleCommonScript();
// The sample disc's unit script of the computer's soldier ("ai_unit_00_001.nad"): an offensive
// move toward the first target with 60 % of its action points, then an attack on it; its score
// table adds 1.
Bytes sampleUnitScript();
// Offset of command `index` of the main table in the image.
uint32_t nadMainCommand(const Bytes& image, uint32_t index);

}  // namespace tarnfix
