#pragma once
// Starting external scripts: a command line split into arguments by the
// rules of the Windows C runtime, and the program started directly with
// them (never through a shell), detached and never waited for.
#include <string>
#include <vector>

// Blanks and tabs separate arguments; double quotes group; 2n backslashes
// before a quote give n backslashes and the quote groups, 2n+1 give n and a
// literal quote; other backslashes stand for themselves; inside quotes, two
// quotes give one literal quote. Line feeds are ordinary characters.
std::vector<std::string> SplitCommandLine(const std::string& line);

// Starts program (searched on PATH when it has no '/') with the arguments of
// commandLine after its first word, which names the program. The child runs
// in a session of its own with standard input from /dev/null and the
// default signal handling; nobody waits for it. False when the program
// cannot be found or started.
bool StartDetached(const std::string& program, const std::string& commandLine);

// The full path of program: itself when it holds a '/', else the first
// executable of that name on PATH; empty when there is none.
std::string FindProgram(const std::string& program);
