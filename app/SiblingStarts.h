#pragma once
// The other starts of this program that began at about the same moment as
// this one (a file manager opening several selected files starts one
// program for each): those still running may yet hand a file over.
#include <vector>

// Processes of the same user running the same executable with the same
// settings folder, started within windowMs of this process (before or
// after), this one left out.
std::vector<long long> SiblingStarts(int windowMs);
