#pragma once
// The recent-file list: the newest first, at most a given number of
// entries, kept in the settings between runs.
#include <string>
#include <vector>

class CRecentFileList {
  public:
    explicit CRecentFileList(int size) : m_nSize(size) {}

    void ReadList();
    void WriteList() const;
    // Puts path first; a path already listed moves up, the oldest falls out.
    void Add(const std::string& path);
    void Remove(int index);
    const std::vector<std::string>& Files() const { return m_files; }
    int GetSize() const { return m_nSize; }

  private:
    int m_nSize;
    std::vector<std::string> m_files;
};
