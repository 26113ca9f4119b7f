#pragma once
// Numbers printed as the C runtime's "%f" prints them, whatever the locale.
#include <string>

// Six decimals, rounded to nearest; a negative zero keeps its sign.
std::string PrintFixed(double value);
