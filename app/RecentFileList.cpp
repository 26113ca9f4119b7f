#include "app/RecentFileList.h"

#include <QSettings>
#include <algorithm>

#include "view/AppSettings.h"

namespace {

constexpr char kSection[] = "Recent File List";
constexpr char kEntryPrefix[] = "File";

QString EntryKey(int index) {
    return QString("%1/%2%3").arg(kSection).arg(kEntryPrefix).arg(index + 1);
}

}  // namespace

void CRecentFileList::ReadList() {
    const auto settings = OpenAppSettings();
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        const QString path = settings->value(EntryKey(i)).toString();
        if (!path.isEmpty()) {
            m_files.push_back(path.toStdString());
        }
    }
}

void CRecentFileList::WriteList() const {
    const auto settings = OpenAppSettings();
    settings->remove(kSection);
    for (int i = 0; i < static_cast<int>(m_files.size()); ++i) {
        settings->setValue(EntryKey(i), QString::fromStdString(m_files[i]));
    }
}

void CRecentFileList::Add(const std::string& path) {
    std::erase(m_files, path);
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_nSize) {
        m_files.resize(m_nSize);
    }
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < static_cast<int>(m_files.size())) {
        m_files.erase(m_files.begin() + index);
    }
}
