#pragma once
// The base of the view's scene command objects: answers commands from the
// class's own table and reaches the control through the view.
#include "view/CmdTarget.h"
#include "view/QuorvaneView.h"

// T names its table in a static GetMessageMap().
template <class T>
class CSceneCommand : public CCmdTarget {
  public:
    explicit CSceneCommand(CQuorvaneView& view) : m_view(view) {}

    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override {
        return DispatchCmdMap(static_cast<T&>(*this), T::GetMessageMap(), id, phase, pCmdUI);
    }

  protected:
    // The view's control; null when it did not start or is gone.
    CVrmlControl* Control() const { return m_view.m_pControl.get(); }

    CQuorvaneView& m_view;
};
