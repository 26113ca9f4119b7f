#include "view/CmdUI.h"

void CCmdUI::Enable(bool on) {
    m_bEnabled = on;
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check) {
    m_check = check;
}

void CCmdUI::SetText(const std::string& text) {
    m_text = text;
}
