#pragma once
// The command layer: a table per class maps command identifiers to handlers
// and update handlers; a target answers from its own table and may route on.
#include <span>

#include "view/CmdUI.h"

enum class CmdPhase {
    Execute,  // run the command handler
    Update,   // run the command-update handler
    Probe,    // only say whether a command handler exists
};

template <class T>
struct CmdEntry {
    unsigned id;
    void (T::*onCommand)() = nullptr;
    void (T::*onUpdate)(CCmdUI*) = nullptr;
};

class CCmdTarget {
  public:
    virtual ~CCmdTarget() = default;
    // True when this target (or one it routes to) has an entry of that kind.
    virtual bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI);
};

// Looks id up in one class's table and, when found, does what phase asks.
template <class T>
bool DispatchCmdMap(T& self, std::span<const CmdEntry<T>> map, unsigned id, CmdPhase phase,
                    CCmdUI* pCmdUI) {
    for (const CmdEntry<T>& entry : map) {
        if (entry.id != id) {
            continue;
        }
        if (phase == CmdPhase::Update && entry.onUpdate != nullptr && pCmdUI != nullptr) {
            (self.*entry.onUpdate)(pCmdUI);
            return true;
        }
        if (phase == CmdPhase::Execute && entry.onCommand != nullptr) {
            (self.*entry.onCommand)();
            return true;
        }
        if (phase == CmdPhase::Probe && entry.onCommand != nullptr) {
            return true;
        }
    }
    return false;
}
