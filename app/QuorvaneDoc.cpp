#include "app/QuorvaneDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "app/FileDialog.h"
#include "app/FrameworkTexts.h"
#include "view/CommandIds.h"
#include "view/FileError.h"
#include "view/FrameHost.h"
#include "view/QuorvaneView.h"

namespace {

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

bool CQuorvaneDoc::CanOpen(const std::string& path) const {
    if (const int error = ReadableError(path); error != 0) {
        AfxMessageBox(OpenFailureText(error, path), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CQuorvaneDoc::OnOpenDocument(const std::string& path) {
    if (!CanOpen(path)) {
        return false;
    }
    AfxSetStatusText(kLoadingFile);
    return true;
}

bool CQuorvaneDoc::OnSaveDocument(const std::string& path) {
    return SaveDocument(path, nullptr);
}

bool CQuorvaneDoc::SaveDocument(const std::string& path, std::string* reason) {
    CQuorvaneView* view = GetFirstView();
    return view != nullptr && view->SaveWorldTo(path, reason);
}

// A world that came from elsewhere (an Anchor, a typed URL) is never
// written over the document's file without asking.
void CQuorvaneDoc::OnFileSave() {
    DoSave(ShowsItsWorld() ? GetPathName() : std::string());
}

bool CQuorvaneDoc::ShowsItsWorld() const {
    const CQuorvaneView* view = GetFirstView();
    return !GetPathName().empty() && view != nullptr && view->m_pControl &&
           view->m_pControl->GetUrl() == GetWorldUrl();
}

std::string CQuorvaneDoc::SuggestedSavePath() const {
    if (!GetPathName().empty()) {
        return GetPathName();
    }
    return QDir::homePath().toStdString() + "/" + kUntitled;
}

void CQuorvaneDoc::OnFileSaveAs() {
    DoSave(std::string());
}

bool CQuorvaneDoc::DoSave(const std::string& path) {
    std::string target = path;
    if (target.empty()) {
        QWidget* parent = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->MainWindow() : nullptr;
        target = AfxPromptFileName(FileDialogKind::SaveAs, SuggestedSavePath(), parent);
        if (target.empty()) {
            return false;
        }
    }
    std::string reason;
    if (!SaveDocument(target, &reason)) {
        AfxMessageBox(reason.empty() ? std::string(kFailedToSaveDoc)
                                     : std::string(kFailedToSaveDoc) + "\n" + reason,
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (const CQuorvaneView* view = GetFirstView(); view != nullptr && view->m_pControl) {
        SetWorldUrl(view->m_pControl->GetUrl());
    }
    if (target != GetPathName()) {
        SetPathName(target);
        if (m_pathAdded) {
            m_pathAdded(GetPathName());
        }
    }
    return true;
}
