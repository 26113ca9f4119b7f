#pragma once
// How the view and the scene commands reach the main frame without knowing
// it: status text, browser events, message boxes and the main window.
#include <functional>
#include <string>

#include "vrml/BrowserEvent.h"

class QWidget;

class IFrameHost {
  public:
    virtual ~IFrameHost() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void ShowBrowserEvent(const vrml::BrowserEvent& event) = 0;
    virtual QWidget* MainWindow() = 0;
};

// The application's main frame; null before it is set and after it is gone.
IFrameHost* AfxGetMainWnd();
// Sets the main frame and shows a status text that was asked for before.
void AfxSetMainWnd(IFrameHost* frame);
// Status text on the main frame; kept until a frame exists when there is none.
void AfxSetStatusText(const std::string& text);

// Message-box types and answers.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Shows a modal message box over the main window and returns the answer.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK);

// Replaces how message boxes are shown (tests answer or record them);
// returns the handler that was in place. An empty handler restores the
// standard one.
using MessageBoxHandler = std::function<int(const std::string& text, unsigned type)>;
MessageBoxHandler AfxSetMessageBoxHandler(MessageBoxHandler handler);
