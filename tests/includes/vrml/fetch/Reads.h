#pragma once
#include "vrml/fetch/Other.h"
#include "vrml/load/Parses.h"
