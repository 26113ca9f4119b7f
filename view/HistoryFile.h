#pragma once
// The URL history file: entries oldest first, CR LF between them, none
// after the newest; at most 20 are kept.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// Full path of the history file; set by the view at every initial update.
extern std::string g_strHistoryPath;

constexpr std::size_t kHistoryWindowSize = 20;

// The newest entries, oldest first, in a window of kHistoryWindowSize.
class CHistoryWindow {
  public:
    void Push(std::string entry);  // drops the oldest place when full
    const std::deque<std::string>& Places() const { return m_places; }

  private:
    std::deque<std::string> m_places;
};

// Splits file bytes: LF is ignored, CR ends a piece, empty pieces take no place.
CHistoryWindow SplitHistory(std::string_view bytes);
// The file content for a window: each non-empty older place followed by
// CR LF, then the newest place without a line break.
std::string ComposeHistory(const CHistoryWindow& window);
// The window of the file at path; a file that cannot be read is empty.
CHistoryWindow ReadHistoryWindow(const std::string& path);

// The newest entry of the file at g_strHistoryPath, or empty.
std::string ReadLastHistoryUrl();
// Rewrites the file at g_strHistoryPath with url as its newest entry.
// Throws CFileException when it cannot be written; the old file then stays.
void AppendHistoryUrl(std::string url);
