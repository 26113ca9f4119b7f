#pragma once
// Puts what an update handler said onto a menu item or button.
class CCmdUI;
class QAction;

// Changes only what differs, so an idle pass that changes nothing causes
// no repaint (and so no further idle pass).
void ApplyCmdUI(QAction& action, const CCmdUI& ui);
