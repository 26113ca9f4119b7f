// A save is whole or nothing: when it cannot be written, it says why and a
// file already at the place is left as it was, with no leftovers beside it.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <memory>

#include "WorldWriterFixture.h"

namespace {

constexpr const char* kPrevious = "#VRML V2.0 utf8\n# the world saved before\n";
constexpr const char* kWorld = R"(
DEF Entry Viewpoint { position 0 0 10 description "Entry" }
Shape { geometry IndexedFaceSet {
  coord Coordinate { point [0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1, 1 0 1, 1 1 1, 0 1 1] }
  coordIndex [0 1 2 3 -1, 4 5 6 7 -1, 0 1 5 4 -1, 3 2 6 7 -1] } }
)";

// Files beyond this size cannot grow, as on a full disk (the signal the
// kernel sends then is ignored, so the write itself fails).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

class WorldWriterFailureTest : public qvtest::WorldWriterFixture {
  protected:
    QStringList filesIn(const std::string& folder) const {
        return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(WorldWriterFailureTest, AFailedSaveSaysWhyAndLeavesTheOldFile) {
    ASSERT_TRUE(loadAll(world("w.wrl", kWorld)));
    const struct {
        const char* what;
        std::function<std::string()> place;  // where to save; may put an old file there
        bool diskFull;
    } cases[] = {
        {"the folder is missing", [&] { return dir.file("missing/saved.wrl"); }, false},
        {"the path is a folder", [&] { return folder("taken"); }, false},
        {"the folder cannot be written", [] { return std::string("/proc/quorvane-saved.wrl"); },
         false},
        {"the disk is full", [&] { return dir.write("full/saved.wrl", kPrevious); }, true},
        {"the file is read-only (also for a user who may write anything)",
         [&] {
             const std::string path = dir.write("read-only/saved.wrl", kPrevious);
             QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner);
             return path;
         },
         false},
    };
    for (const auto& c : cases) {
        const std::string path = c.place();
        const std::string folderPath = QFileInfo(QString::fromStdString(path)).path().toStdString();
        const bool hadFile = QFileInfo(QString::fromStdString(path)).isFile();
        const QStringList filesBefore = filesIn(folderPath);
        std::string error;
        bool saved = false;
        {
            std::unique_ptr<FileSizeLimit> full;
            if (c.diskFull) {
                full = std::make_unique<FileSizeLimit>(64);
            }
            saved = browser->save(path, &error);
        }
        EXPECT_FALSE(saved) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        if (hadFile) {
            EXPECT_EQ(qvtest::readFile(path), kPrevious) << c.what;
        }
        EXPECT_EQ(filesIn(folderPath), filesBefore) << c.what;
    }
    EXPECT_TRUE(QFileInfo(QString::fromStdString(dir.file("taken"))).isDir());
    EXPECT_EQ(QFile::permissions(QString::fromStdString(dir.file("read-only/saved.wrl"))) &
                  QFileDevice::Permissions(0x7077),
              QFileDevice::ReadOwner);
}

TEST_F(WorldWriterFailureTest, AVrml1WorldWithAddedNodesIsNotSaved) {
    ASSERT_TRUE(loadAll(dir.write("v1.wrl", "#VRML V1.0 ascii\nSeparator { Cube {} }\n")));
    browser->recordViewpoint("Later");
    const std::string path = dir.write("saved.wrl", kPrevious);
    std::string error;
    EXPECT_FALSE(browser->save(path, &error));
    EXPECT_NE(error.find("VRML 1.0"), std::string::npos) << error;
    EXPECT_EQ(qvtest::readFile(path), kPrevious);
}

TEST_F(WorldWriterFailureTest, ASaveReplacesTheOldFileWholeAndKeepsItsPermissions) {
    ASSERT_TRUE(loadAll(world("w.wrl", kWorld)));
    const std::string path = dir.write("saved.wrl", std::string(100000, '#'));
    const auto kept = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(QString::fromStdString(path), kept);
    const std::string text = save(path);
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8", 0), 0u);
    EXPECT_EQ(text.find("####"), std::string::npos);
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFile::permissions(QString::fromStdString(path)) & ownerGroupOther, kept);
    EXPECT_EQ(filesIn(dir.path()), QStringList({"saved.wrl", "w.wrl"}));
    // A new file is made as any other file is, readable by others.
    save(dir.file("new.wrl"));
    EXPECT_TRUE(QFile::permissions(QString::fromStdString(dir.file("new.wrl"))) &
                QFileDevice::ReadOther);
}

}  // namespace
