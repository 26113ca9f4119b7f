#include "view/Document.h"

#include <QFileInfo>

void CDocument::SetPathName(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    m_strPathName = info.absoluteFilePath().toStdString();
    m_strTitle = info.fileName().toStdString();
}

void CDocument::DeleteContents() {
    m_strPathName.clear();
    m_strTitle.clear();
}
