#pragma once
// The framework's File Open and Save As dialogs, replaceable in tests.
#include <functional>
#include <string>

class QWidget;

enum class FileDialogKind { Open, SaveAs };

// The chosen path, or empty when the user cancelled.
std::string AfxPromptFileName(FileDialogKind kind, const std::string& suggested, QWidget* parent);

using FileDialogHandler =
    std::function<std::string(FileDialogKind kind, const std::string& suggested)>;
// Returns the handler in place; an empty handler restores the dialogs.
FileDialogHandler AfxSetFileDialogHandler(FileDialogHandler handler);
