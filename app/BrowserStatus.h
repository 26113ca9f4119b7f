#pragma once
// What the status bar's message pane says about an event of the control.
#include <optional>
#include <string>

#include "vrml/BrowserEvent.h"

// The message-pane text, or nothing when the event changes no text.
std::optional<std::string> StatusTextOf(const vrml::BrowserEvent& event);
// True while a world is being fetched after this event.
bool FetchGoesOn(const vrml::BrowserEvent& event);
// True when this event ends the fetch of a world (loaded or failed).
bool FetchEnds(const vrml::BrowserEvent& event);
