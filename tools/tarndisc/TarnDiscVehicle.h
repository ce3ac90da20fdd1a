#pragma once
// The sample disc's vehicle parts, in "data/resource/vehicle": the parts record the vehicle
// checker builds first (body 0, turret 100, colour 52) as model files of our own (a hull block,
// a turret block with its gun on top, an empty palette container) and their colour packs (one
// texture each: the olive hull, the darker turret). The palette container holds the seven
// palettes a battle vehicle blends (hit-point palettes 0..4, mix palettes 5 and 6).
// The battle's fixed vehicle (vehicle 3) draws "tv_03_m.mlx" of "data/resource/qz", which its
// unit resource record names: a hull and a turret whose texture (texture 1 of the container) has
// three surfaces, the olive hull colour, and two 4-bit surfaces whose colours come from the
// vehicle's hit-point palette (model palette slot 1: the turret) and mixed palette (slot 2: the
// gun).
// Module of the tools; it may use tools/kitbuilders and tools/tarnfixtures.
#include <vector>

#include "tools/kitbuilders/KitBuilders.h"

std::vector<kitbuild::CpkFile> sampleVehicleParts();

// The battle vehicle's model container file name and its bytes.
constexpr const char* kSampleBattleVehicleModel = "tv_03_m.mlx";
kitbuild::Bytes sampleBattleVehicleModel();
