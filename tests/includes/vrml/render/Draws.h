#pragma once
#include "vrml/write/Writes.h"
