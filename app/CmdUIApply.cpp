#include "app/CmdUIApply.h"

#include <QAction>

#include "view/CmdUI.h"

void ApplyCmdUI(QAction& action, const CCmdUI& ui) {
    if (action.isEnabled() != ui.IsEnabled()) {
        action.setEnabled(ui.IsEnabled());
    }
    if (ui.Check()) {
        const bool checked = *ui.Check() != 0;
        if (!action.isCheckable()) {
            action.setCheckable(true);
        }
        if (action.isChecked() != checked) {
            action.setChecked(checked);
        }
    }
    if (ui.Text()) {
        const QString text = QString::fromStdString(*ui.Text());
        if (action.text() != text) {
            action.setText(text);
        }
    }
}
