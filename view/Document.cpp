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
    m_strOpeningUrl.clear();
    m_strWorldUrl.clear();
}

void CDocument::BeginOpen(const std::string& world, bool file) {
    m_strOpeningPath = world;
    m_bOpeningFile = file;
    m_strOpeningUrl.clear();
}

void CDocument::EndOpen(bool shown) {
    const std::string path = std::exchange(m_strOpeningPath, std::string());
    const std::string url = std::exchange(m_strOpeningUrl, std::string());
    if (path.empty()) {
        return;
    }
    if (shown && m_bOpeningFile) {
        SetPathName(path);
        m_strWorldUrl = url.empty() ? path : url;
    }
    if (m_openEnded) {
        m_openEnded(path, shown);
    }
}

// The first load the control starts after the open began is the open's
// (under the control's own spelling of the address); another load after it
// replaces it.
void CDocument::OnWorldEvent(const vrml::BrowserEvent& event) {
    using Kind = vrml::BrowserEvent::Kind;
    if (!IsOpening()) {
        return;
    }
    if (event.kind == Kind::LoadStarted && m_strOpeningUrl.empty()) {
        m_strOpeningUrl = event.url;
        return;
    }
    const bool ours = event.url == m_strOpeningUrl;
    if (event.kind == Kind::UrlChanged && ours) {
        EndOpen(true);
    } else if ((event.kind == Kind::Failed && ours) || (event.kind == Kind::LoadStarted && !ours)) {
        EndOpen(false);
    }
}
