#pragma once
// CAddressBar: a tool bar that can carry the URL box in place of button
// 32793. The box's text reaches the view through g_strAddressText (copied
// at idle passes) and SetAddressUrl (at a close-up of the list).
#include <span>
#include <string>

#include "app/ToolBar.h"

class CUrlComboBox;

// The text last copied into g_strAddressText; starts as "fudge".
extern std::string g_strAddressSeen;

constexpr int kUrlComboWidth = 600;
constexpr int kUrlListRoom = 250;

class CAddressBar : public CToolBar {
    Q_OBJECT
  public:
    explicit CAddressBar(QWidget* parent = nullptr);

    // Loads the buttons, then puts the URL box over button 32793 when the
    // resource has it.
    bool LoadToolBar(unsigned resourceId);
    bool OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) override;

    CUrlComboBox* UrlCombo() const { return m_wndUrlCombo; }

    void OnDropdownUrlCombo();
    void OnCloseupUrlCombo();
    void OnUpdateUrlCombo(CCmdUI* pCmdUI);
    void OnEnterUrlCombo();

    std::string m_strLastPick;

  private:
    static std::span<const CmdEntry<CAddressBar>> GetMessageMap();
    void CreateUrlCombo(int index);

    CUrlComboBox* m_wndUrlCombo = nullptr;  // owned by the bar's widget action
};
