#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "view/FileError.h"
#include "view/HistoryFile.h"

namespace {

std::string Entries(int from, int to) {  // "uFROM\r\n...\r\nuTO"
    std::string text;
    for (int i = from; i <= to; ++i) {
        text += (i == from ? "" : "\r\n") + ("u" + std::to_string(i));
    }
    return text;
}

class HistoryFileTest : public ::testing::Test {
  protected:
    void SetUp() override { g_strHistoryPath = dir.file("history.txt"); }
    void TearDown() override { g_strHistoryPath.clear(); }
    std::string Content() const { return qvtest::readFile(g_strHistoryPath); }

    qvtest::TempDir dir;
};

struct AppendCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    std::string url;
    std::string after;
    std::string newest;  // what ReadLastHistoryUrl gives afterwards
};

TEST_F(HistoryFileTest, AppendRewritesTheFileByteForByte) {
    const std::vector<AppendCase> cases = {
        {"missing file", std::nullopt, "a", "a", "a"},
        {"one entry", "a", "b", "a\r\nb", "b"},
        {"twenty plus one drops the oldest", Entries(1, 20), "new", Entries(2, 20) + "\r\nnew",
         "new"},
        {"LF-only lines are one entry", "a\nb\nc", "d", "abc\r\nd", "d"},
        {"blank lines and a final break take no place", "a\r\n\r\n\r\nb\r\n", "c", "a\r\nb\r\nc",
         "c"},
        {"more than twenty by hand keeps the newest nineteen", Entries(1, 25), "z",
         Entries(7, 25) + "\r\nz", "z"},
        {"the same URL twice is listed twice", "a", "a", "a\r\na", "a"},
        {"empty URL takes the newest place", "a\r\nb", "", "a\r\nb\r\n", "b"},
        {"empty URL pushes out the oldest of twenty", Entries(1, 20), "", Entries(2, 20) + "\r\n",
         "u20"},
    };
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(g_strHistoryPath.c_str());
        if (c.before) {
            dir.write("history.txt", *c.before);
        }
        AppendHistoryUrl(c.url);
        EXPECT_EQ(Content(), c.after);
        EXPECT_EQ(ReadLastHistoryUrl(), c.newest);
    }
}

TEST_F(HistoryFileTest, ReadersSplitByTheRule) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},           {"\r\n\r\n", {}},
        {"one", {"one"}},   {"one\r\ntwo\r\nthree", {"one", "two", "three"}},
        {"x\ny\n", {"xy"}}, {"\ra\rb\r", {"a", "b"}},
    };
    for (const auto& [bytes, entries] : cases) {
        SCOPED_TRACE(bytes);
        const CHistoryWindow window = SplitHistory(bytes);
        const auto& places = window.Places();
        EXPECT_EQ(std::vector<std::string>(places.begin(), places.end()), entries);
    }
    const CHistoryWindow window = SplitHistory(Entries(1, 30));
    const auto& newest = window.Places();
    ASSERT_EQ(newest.size(), kHistoryWindowSize);
    EXPECT_EQ(newest.front(), "u11");
    EXPECT_EQ(newest.back(), "u30");
}

TEST_F(HistoryFileTest, TheFileIsSingleByteTextEveryByteOfWhichSurvivesARewrite) {
    std::string every;  // all bytes but CR and LF
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') {
            every += static_cast<char>(b);
        }
    }
    dir.write("history.txt", every);
    EXPECT_EQ(ReadLastHistoryUrl(), QString::fromLatin1(every.data(), every.size()).toStdString());
    AppendHistoryUrl("next");
    EXPECT_EQ(Content(), every + "\r\nnext");
    // A character beyond one byte is written as its UTF-8 escapes.
    AppendHistoryUrl("http://h/\u65e5\u672c.wrl");
    EXPECT_EQ(Content(), every + "\r\nnext\r\nhttp://h/%E6%97%A5%E6%9C%AC.wrl");
}

TEST_F(HistoryFileTest, AnOverlongEntryKeepsItsStart) {
    const std::string longEntry = "http://h/" + std::string(3 * kHistoryEntryMaxBytes, 'x');
    dir.write("history.txt", "a\r\n" + longEntry + "\r\nb");
    const CHistoryWindow window = ReadHistoryWindow(g_strHistoryPath);
    ASSERT_EQ(window.Places().size(), 3u);
    EXPECT_EQ(window.Places()[1], longEntry.substr(0, kHistoryEntryMaxBytes));
    EXPECT_EQ(window.Places()[2], "b");  // the split goes on after the cut
}

TEST_F(HistoryFileTest, AFileThatIsNotWritableIsKeptAndARewriteKeepsTheMode) {
    const std::string old = Entries(1, 3);
    dir.write("history.txt", old);
    const QString file = QString::fromStdString(g_strHistoryPath);
    // The mode bits only: what the current user may do depends on who runs.
    const auto mode = [&] { return QFile::permissions(file) & QFileDevice::Permissions(0x7077); };
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(file, readOnly);
    try {
        AppendHistoryUrl("new");
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Access to " + g_strHistoryPath + " was denied.");
    }
    EXPECT_EQ(Content(), old);
    EXPECT_EQ(mode(), readOnly);

    const auto ownerAndGroup = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(file, ownerAndGroup);
    AppendHistoryUrl("new");
    EXPECT_EQ(Content(), old + "\r\nnew");
    EXPECT_EQ(mode(), ownerAndGroup);
}

TEST_F(HistoryFileTest, MissingFileReadsEmpty) {
    EXPECT_EQ(ReadLastHistoryUrl(), "");
    EXPECT_TRUE(ReadHistoryWindow(dir.file("nothing.txt")).Places().empty());
}

// Files may grow to limit bytes only, for the life of the object (root too).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

TEST_F(HistoryFileTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    const std::string old = Entries(1, 20);
    dir.write("history.txt", old);
    {
        FileSizeLimit limit(8);
        try {
            AppendHistoryUrl("http://example.invalid/a-long-world-address.wrl");
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_NE(std::string(e.what()).find(g_strHistoryPath), std::string::npos);
        }
    }
    EXPECT_EQ(Content(), old);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files).size(), 1);
}

TEST_F(HistoryFileTest, FailedWriteThroughAFileInPlaceOfTheFolder) {
    // Works as root too: a path through a regular file cannot be created.
    const std::string blocker = dir.write("blocker", "x");
    g_strHistoryPath = blocker + "/history.txt";
    EXPECT_THROW(AppendHistoryUrl("new"), CFileException);
    EXPECT_EQ(qvtest::readFile(blocker), "x");
}

TEST(FileErrorTest, NamesThePathInTheFrameworkText) {
    EXPECT_EQ(FileErrorText(EACCES, "/a/b"), "Access to /a/b was denied.");
    EXPECT_EQ(FileErrorText(ENOENT, "/a/b"), "/a/b was not found.");
    EXPECT_EQ(FileErrorText(EBADMSG, "p"), "An unexpected error occurred while accessing p.");
}

}  // namespace
