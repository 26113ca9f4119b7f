#include "app/QuorvaneDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

#include "app/FileDialog.h"
#include "app/FrameworkTexts.h"
#include "view/CommandIds.h"
#include "view/FileError.h"
#include "view/FrameHost.h"
#include "view/QuorvaneView.h"

namespace {

constexpr char kLoadingFile[] = "Loading File...";

// 0 when path can be opened for reading as a file, the errno value otherwise.
int ReadableError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno : (S_ISDIR(info.st_mode) ? EISDIR : 0);
    ::close(fd);
    return error;
}

std::string OpenFailureText(int error, const std::string& path) {
    if (error == ENOENT || error == ENOTDIR || path.empty()) {
        std::string text = kFailedInvalidPath;
        text.replace(text.find("%1"), 2, path);
        return text;
    }
    return FileErrorText(error, path);
}

}  // namespace

std::span<const CmdEntry<CQuorvaneDoc>> CQuorvaneDoc::GetMessageMap() {
    static const CmdEntry<CQuorvaneDoc> map[] = {
        {ID_FILE_SAVE, &CQuorvaneDoc::OnFileSave},
        {ID_FILE_SAVE_AS, &CQuorvaneDoc::OnFileSaveAs},
    };
    return map;
}

bool CQuorvaneDoc::OnCmdMsg(unsigned id, CmdPhase phase, CCmdUI* pCmdUI) {
    return DispatchCmdMap(*this, GetMessageMap(), id, phase, pCmdUI);
}

bool CQuorvaneDoc::OnNewDocument() {
    DeleteContents();
    return true;
}

bool CQuorvaneDoc::OnOpenDocument(const std::string& path) {
    if (const int error = ReadableError(path); error != 0) {
        AfxMessageBox(OpenFailureText(error, path), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    AfxSetStatusText(kLoadingFile);
    return true;
}

bool CQuorvaneDoc::OnSaveDocument(const std::string& path) {
    CQuorvaneView* view = GetFirstView();
    return view != nullptr && view->SaveWorldTo(path);
}

void CQuorvaneDoc::OnFileSave() {
    DoSave(GetPathName());
}

void CQuorvaneDoc::OnFileSaveAs() {
    DoSave(std::string());
}

bool CQuorvaneDoc::DoSave(const std::string& path) {
    std::string target = path;
    if (target.empty()) {
        const std::string suggested = GetTitle().empty() ? kUntitled : GetTitle();
        QWidget* parent = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->MainWindow() : nullptr;
        target = AfxPromptFileName(FileDialogKind::SaveAs, suggested, parent);
        if (target.empty()) {
            return false;
        }
    }
    if (!OnSaveDocument(target)) {
        AfxMessageBox(kFailedToSaveDoc, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (target != GetPathName()) {
        SetPathName(target);
        if (m_pathAdded) {
            m_pathAdded(GetPathName());
        }
    }
    return true;
}
