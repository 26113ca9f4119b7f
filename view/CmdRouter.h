#pragma once
// The router: asks its targets in order (view, document, frame, application)
// and stops at the first that answers.
#include <vector>

#include "view/CmdTarget.h"

class CCmdRouter {
  public:
    void SetChain(std::vector<CCmdTarget*> chain);

    // Runs the update handler; without one, the item is enabled exactly
    // when somebody handles the command. A failing handler is reported.
    void UpdateCmdUI(CCmdUI& ui) const;
    // Runs the command unless its update says it is disabled. A control
    // operation that throws ends the command and is reported in a message
    // box. False when the command was disabled or nobody handled it.
    bool Execute(unsigned id) const;
    bool HasHandler(unsigned id) const;

  private:
    bool Route(unsigned id, CmdPhase phase, CCmdUI* ui) const;

    std::vector<CCmdTarget*> m_chain;
};
