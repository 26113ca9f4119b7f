#include "view/FrameHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <optional>
#include <utility>

namespace {

constexpr char kMessageBoxCaption[] = "Quorvane";

IFrameHost* g_pMainWnd = nullptr;
std::optional<std::string> g_pendingStatusText;
MessageBoxHandler g_messageBoxHandler;

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & 0xF0) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::Warning;
    }
}

int StandardMessageBox(const std::string& text, unsigned type) {
    QWidget* parent = g_pMainWnd != nullptr ? g_pMainWnd->MainWindow() : nullptr;
    QMessageBox box(IconOf(type), kMessageBoxCaption, QString::fromStdString(text), QMessageBox::Ok,
                    parent);
    box.exec();
    return IDOK;
}

}  // namespace

IFrameHost* AfxGetMainWnd() {
    return g_pMainWnd;
}

void AfxSetMainWnd(IFrameHost* frame) {
    g_pMainWnd = frame;
    if (frame != nullptr && g_pendingStatusText) {
        frame->SetStatusText(*g_pendingStatusText);
        g_pendingStatusText.reset();
    }
}

void AfxSetStatusText(const std::string& text) {
    if (g_pMainWnd != nullptr) {
        g_pMainWnd->SetStatusText(text);
    } else {
        g_pendingStatusText = text;
    }
}

int AfxMessageBox(const std::string& text, unsigned type) {
    if (g_messageBoxHandler) {
        return g_messageBoxHandler(text, type);
    }
    return StandardMessageBox(text, type);
}

MessageBoxHandler AfxSetMessageBoxHandler(MessageBoxHandler handler) {
    return std::exchange(g_messageBoxHandler, std::move(handler));
}
