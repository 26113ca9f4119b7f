#pragma once
// The URL history file: entries oldest first, CR LF between them, none
// after the newest; at most 20 are kept. The file is single-byte (Latin-1)
// text: every byte of it comes back as it was after a rewrite. In the
// program an entry is UTF-8 text; a character beyond Latin-1 is written as
// the percent escapes of its UTF-8 bytes, which address the same URL.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

// Full path of the history file; set by the view at every initial update.
extern std::string g_strHistoryPath;

constexpr std::size_t kHistoryWindowSize = 20;
// An entry longer than this (in bytes of the file) keeps only its start.
constexpr std::size_t kHistoryEntryMaxBytes = 4096;

// The newest entries, oldest first, in a window of kHistoryWindowSize.
class CHistoryWindow {
  public:
    void Push(std::string entry);  // drops the oldest place when full
    const std::deque<std::string>& Places() const { return m_places; }

  private:
    std::deque<std::string> m_places;
};

// Splits file bytes: LF is ignored, CR ends a piece, empty pieces take no
// place; each piece is cut to kHistoryEntryMaxBytes and read as Latin-1.
CHistoryWindow SplitHistory(std::string_view bytes);
// The file content for a window: each non-empty older place followed by
// CR LF, then the newest place without a line break.
std::string ComposeHistory(const CHistoryWindow& window);
// The window of the file at path, read piece by piece (a huge file costs
// no more memory than the window); a file that cannot be read is empty.
CHistoryWindow ReadHistoryWindow(const std::string& path);

// The newest entry of the file at g_strHistoryPath, or empty.
std::string ReadLastHistoryUrl();
// Rewrites the file at g_strHistoryPath with url as its newest entry.
// Throws CFileException when it cannot be written; the old file then stays.
void AppendHistoryUrl(std::string url);
