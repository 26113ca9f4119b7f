#include "view/CmdRouter.h"

#include <exception>
#include <utility>

#include "view/FrameHost.h"

namespace {

// Runs work; an exception out of it ends it and is shown to the user.
template <class F>
bool RunReported(F&& work) {
    try {
        return std::forward<F>(work)();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

}  // namespace

void CCmdRouter::SetChain(std::vector<CCmdTarget*> chain) {
    m_chain = std::move(chain);
}

bool CCmdRouter::Route(unsigned id, CmdPhase phase, CCmdUI* ui) const {
    for (CCmdTarget* target : m_chain) {
        if (target != nullptr && target->OnCmdMsg(id, phase, ui)) {
            return true;
        }
    }
    return false;
}

bool CCmdRouter::HasHandler(unsigned id) const {
    return Route(id, CmdPhase::Probe, nullptr);
}

void CCmdRouter::UpdateCmdUI(CCmdUI& ui) const {
    RunReported([&] { return Route(ui.m_nID, CmdPhase::Update, &ui); });
    if (!ui.EnableChanged()) {
        ui.Enable(HasHandler(ui.m_nID));
    }
}

bool CCmdRouter::Execute(unsigned id) const {
    CCmdUI state(id);
    UpdateCmdUI(state);
    if (!state.IsEnabled()) {
        return false;
    }
    return RunReported([&] { return Route(id, CmdPhase::Execute, nullptr); });
}
