#pragma once
// The message tables of a text file that is a pack of tables (the analysis and training texts,
// the competition information's templates): the application frame's reader.
#include "standard/app/MenuTextFile.h"
