#pragma once
#include "vrml/Browser.h"
#include "vrml/fetch/Reads.h"
