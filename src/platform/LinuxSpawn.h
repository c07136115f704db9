#pragma once
// The process start of the Linux services: the spawn toolkit and the PATH rule of the base
// library (foundation/Spawn.h), with the descriptor owner they hand out.

#include "foundation/Spawn.h"
#include "foundation/UniqueFd.h"
