#pragma once
// CCmdUI: what a command-update handler says about one menu item or button.
// It only records; the menu or bar that asked applies the result.
#include <optional>
#include <string>

class CCmdUI {
  public:
    explicit CCmdUI(unsigned id) : m_nID(id) {}

    void Enable(bool on = true);
    void SetCheck(int check = 1);
    void SetText(const std::string& text);

    bool IsEnabled() const { return m_bEnabled; }
    bool EnableChanged() const { return m_bEnableChanged; }
    const std::optional<int>& Check() const { return m_check; }
    const std::optional<std::string>& Text() const { return m_text; }

    const unsigned m_nID;

  private:
    bool m_bEnabled = true;
    bool m_bEnableChanged = false;
    std::optional<int> m_check;
    std::optional<std::string> m_text;
};
