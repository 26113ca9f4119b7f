#include "view/HistoryFile.h"

#include <fstream>
#include <iterator>

#include "view/FileError.h"
#include "view/ReplaceFile.h"

std::string g_strHistoryPath;

void CHistoryWindow::Push(std::string entry) {
    if (m_places.size() == kHistoryWindowSize) {
        m_places.pop_front();
    }
    m_places.push_back(std::move(entry));
}

CHistoryWindow SplitHistory(std::string_view bytes) {
    CHistoryWindow window;
    std::string piece;
    for (char c : bytes) {
        if (c == '\n') {
            continue;
        }
        if (c == '\r') {
            if (!piece.empty()) {
                window.Push(std::move(piece));
            }
            piece.clear();
            continue;
        }
        piece += c;
    }
    if (!piece.empty()) {
        window.Push(std::move(piece));
    }
    return window;
}

std::string ComposeHistory(const CHistoryWindow& window) {
    const auto& places = window.Places();
    std::string text;
    for (std::size_t i = 0; i + 1 < places.size(); ++i) {
        if (!places[i].empty()) {
            text += places[i] + "\r\n";
        }
    }
    if (!places.empty()) {
        text += places.back();
    }
    return text;
}

CHistoryWindow ReadHistoryWindow(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return SplitHistory(bytes);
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
