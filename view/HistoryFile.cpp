#include "view/HistoryFile.h"

#include <QList>
#include <QString>
#include <fstream>
#include <vector>

#include "view/ReplaceFile.h"

std::string g_strHistoryPath;

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Applies the splitting rule to the bytes as they come.
class CHistorySplitter {
  public:
    void Feed(std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\r');
            Take(bytes.substr(0, end));
            if (end == std::string_view::npos) {
                return;
            }
            EndPiece();
            bytes.remove_prefix(end + 1);
        }
    }
    CHistoryWindow Finish() {
        EndPiece();
        return std::move(m_window);
    }

  private:
    // Bytes of the current piece up to the next CR; past the cut they are
    // only skipped.
    void Take(std::string_view part) {
        for (std::size_t i = 0; i < part.size() && m_piece.size() < kHistoryEntryMaxBytes; ++i) {
            if (part[i] != '\n') {
                m_piece += part[i];
            }
        }
    }
    void EndPiece() {
        if (!m_piece.empty()) {
            m_window.Push(
                QString::fromLatin1(m_piece.data(), static_cast<qsizetype>(m_piece.size()))
                    .toStdString());
        }
        m_piece.clear();
    }

    CHistoryWindow m_window;
    std::string m_piece;
};

// One entry as bytes of the file.
std::string EntryBytes(const std::string& text) {
    std::string bytes;
    for (const char32_t c : QString::fromStdString(text).toUcs4()) {
        if (c <= 0xFF) {
            bytes += static_cast<char>(c);
            continue;
        }
        for (const char b : QString::fromUcs4(&c, 1).toUtf8()) {
            const auto u = static_cast<unsigned char>(b);
            bytes += {'%', kHexDigits[u >> 4], kHexDigits[u & 0xF]};
        }
    }
    return bytes;
}

}  // namespace

void CHistoryWindow::Push(std::string entry) {
    if (m_places.size() == kHistoryWindowSize) {
        m_places.pop_front();
    }
    m_places.push_back(std::move(entry));
}

CHistoryWindow SplitHistory(std::string_view bytes) {
    CHistorySplitter splitter;
    splitter.Feed(bytes);
    return splitter.Finish();
}

std::string ComposeHistory(const CHistoryWindow& window) {
    const auto& places = window.Places();
    std::string text;
    for (std::size_t i = 0; i + 1 < places.size(); ++i) {
        if (!places[i].empty()) {
            text += EntryBytes(places[i]) + "\r\n";
        }
    }
    if (!places.empty()) {
        text += EntryBytes(places.back());
    }
    return text;
}

CHistoryWindow ReadHistoryWindow(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    CHistorySplitter splitter;
    std::vector<char> chunk(kReadChunk);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        splitter.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    }
    return splitter.Finish();
}

std::string ReadLastHistoryUrl() {
    const CHistoryWindow window = ReadHistoryWindow(g_strHistoryPath);
    return window.Places().empty() ? std::string() : window.Places().back();
}

void AppendHistoryUrl(std::string url) {
    CHistoryWindow window = ReadHistoryWindow(g_strHistoryPath);
    window.Push(std::move(url));
    ReplaceFileContent(g_strHistoryPath, ComposeHistory(window));
}
