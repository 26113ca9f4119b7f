#include "view/Document.h"

#include <QFileInfo>
#include <utility>

void CDocument::SetPathName(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    m_strPathName = info.absoluteFilePath().toStdString();
    m_strTitle = info.fileName().toStdString();
}

void CDocument::DeleteContents() {
    m_strPathName.clear();
    m_strTitle.clear();
    m_strOpeningPath.clear();
    m_strWorldUrl.clear();
}

void CDocument::EndOpen(bool shown) {
    const std::string path = std::exchange(m_strOpeningPath, std::string());
    if (path.empty()) {
        return;
    }
    if (shown) {
        SetPathName(path);
        m_strWorldUrl = path;
    }
    if (m_openEnded) {
        m_openEnded(path, shown);
    }
}

void CDocument::OnWorldEvent(const vrml::BrowserEvent& event) {
    using Kind = vrml::BrowserEvent::Kind;
    if (!IsOpening()) {
        return;
    }
    const bool ours = event.url == m_strOpeningPath;
    if (event.kind == Kind::UrlChanged && ours) {
        EndOpen(true);
    } else if ((event.kind == Kind::Failed && ours) || (event.kind == Kind::LoadStarted && !ours)) {
        EndOpen(false);
    }
}
