#include "view/ModuleValues.h"

std::string g_strRestorePending = "yes";
