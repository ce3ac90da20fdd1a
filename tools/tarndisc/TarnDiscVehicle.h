#pragma once
// The sample disc's vehicle parts, in "data/resource/vehicle": the parts record the vehicle
// checker builds first (body 0, turret 100, colour 52) as model files of our own (a hull block,
// a turret block with its gun on top, an empty palette container) and their colour packs (one
// texture each: the olive hull, the darker turret).
// Module of the tools; it may use tools/kitbuilders and tools/tarnfixtures.
#include <vector>

#include "tools/kitbuilders/KitBuilders.h"

std::vector<kitbuild::CpkFile> sampleVehicleParts();
