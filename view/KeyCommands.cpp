// The view's key-down message: the key's virtual-key code in the status bar.
#include <QKeyEvent>

#include "view/FrameHost.h"
#include "view/QuorvaneView.h"
#include "view/VirtualKeys.h"

constexpr char kKeyDown[] = "Key down:";

void CQuorvaneView::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    const int code = VirtualKeyOf(event->key(), event->modifiers());
    if (code != VK_NONE) {
        OnKeyDown(static_cast<unsigned>(code));
    }
}

void CQuorvaneView::OnKeyDown(unsigned nChar) {
    AfxSetStatusText(kKeyDown + std::to_string(nChar));
}
