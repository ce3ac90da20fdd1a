#pragma once
// The type tables that tell a scene how to bind each package item: the map parameter types,
// the merge types and the game-information types (constant; each ends with a null-name row).
#include "tarn/framework/KdScene.h"

const KdSceneTypeRow* BmGetMapParameterTypeTable();
const KdSceneTypeRow* BmGetMergeTypeTable();
const KdSceneTypeRow* BmGetGameInfoTypeTable();
