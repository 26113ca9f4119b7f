#pragma once
// Starts the scene engine once per process.

namespace vrml {

// Sets the engine's run-time library names, initialises it, installs the
// node types the browser replaces and, when a Qt application exists, drives
// the engine's sensor queues from Qt's event loop. Safe to call again.
void initEngine();

// The engine alone, as a program without the browser would start it: its
// library names set and initialised, with none of the browser's node types
// (benchmarks compare against it). Not together with initEngine.
void initBareEngine();

// Runs due timer and delay sensors now (tests use it to step animations).
void processSensors();

// Sensors were queued while the engine ran a queue of its own, which then
// tells nobody: the event loop runs them soon.
void wakeSensors();

// The engine's clock ticks only while some user needs it (a world with
// TimeSensors), so an idle world wakes nothing up.
void useClock(const void* user, bool needed);
bool clockRunning();

}  // namespace vrml
