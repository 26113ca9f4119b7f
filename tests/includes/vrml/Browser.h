#pragma once
#include "control/Control.h"
#include "vrml/write/Writes.h"
