#include "app/FileDialog.h"

#include <QFileDialog>
#include <utility>

#include "app/FrameworkTexts.h"

namespace {

constexpr char kOpenCaption[] = "Open";
constexpr char kSaveAsCaption[] = "Save As";

FileDialogHandler g_fileDialogHandler;

std::string RunDialog(FileDialogKind kind, const std::string& suggested, QWidget* parent) {
    const bool open = kind == FileDialogKind::Open;
    QFileDialog dialog(parent, open ? kOpenCaption : kSaveAsCaption,
                       QString::fromStdString(suggested), kFileFilter);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!open) {
        dialog.setDefaultSuffix(kFileExtension);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

std::string AfxPromptFileName(FileDialogKind kind, const std::string& suggested, QWidget* parent) {
    if (g_fileDialogHandler) {
        return g_fileDialogHandler(kind, suggested);
    }
    return RunDialog(kind, suggested, parent);
}

FileDialogHandler AfxSetFileDialogHandler(FileDialogHandler handler) {
    return std::exchange(g_fileDialogHandler, std::move(handler));
}
