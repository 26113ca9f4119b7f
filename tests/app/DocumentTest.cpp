#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "AppFixture.h"
#include "app/FrameMenu.h"
#include "app/MainFrame.h"
#include "app/QuorvaneDoc.h"
#include "app/RecentFileList.h"
#include "app/StatusBar.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"
#include "vrml/Browser.h"

namespace apptest {
namespace {

TEST_F(AppTest, TheNinthOpenedFilePushesTheOldestOutOfTheRecentList) {
    ASSERT_TRUE(Start());
    std::vector<std::string> worlds;
    for (int i = 1; i <= 9; ++i) {
        worlds.push_back(WriteWorld("w" + std::to_string(i) + ".wrl"));
        nextFileNames = {worlds.back()};
        Frame().OnCommand(ID_FILE_OPEN);
    }
    ASSERT_TRUE(WaitForDocument(worlds.back()));  // each shown in turn
    const std::vector<std::string> newestFirst(worlds.rbegin(), worlds.rbegin() + 8);
    EXPECT_EQ(app->RecentFiles().Files(), newestFirst);

    CRecentFileList stored(8);  // kept in the settings for the next run
    stored.ReadList();
    EXPECT_EQ(stored.Files(), newestFirst);

    // The File menu lists them in place of "Recent File"; the second opens w8.
    QMenu* file = Frame().menuBar()->actions().front()->menu();
    Frame().Menu()->UpdatePopup(file);
    QAction* second = Frame().Menu()->ActionOf(ID_FILE_MRU_FILE1 + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text().toStdString(), "&2 " + worlds[7]);
    EXPECT_TRUE(second->isEnabled());
    second->trigger();
    EXPECT_TRUE(WaitForDocument(worlds[7]));
    EXPECT_EQ(app->RecentFiles().Files().front(), worlds[7]);
}

TEST_F(AppTest, ADropShowsDroppedAndOpensEveryFileInTurn) {
    ASSERT_TRUE(Start());
    const std::string missing = dir.file("missing.wrl");
    const std::string world = WriteWorld("dropped.wrl");
    std::string statusDuringFirstOpen;
    onBox = [&](const std::string&) { statusDuringFirstOpen = StatusText(); };

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(missing)),
                  QUrl::fromLocalFile(QString::fromStdString(world))});
    const QPoint centre = Frame().rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);

    EXPECT_EQ(statusDuringFirstOpen, "DROPPED");
    EXPECT_EQ(boxes.size(), 1u);  // the missing file, reported; the next still opened
    EXPECT_TRUE(WaitForDocument(world));
    EXPECT_NE(WaitForLoad().find("dropped.wrl"), std::string::npos);
}

TEST_F(AppTest, SaveAsWritesAWorldThatLoadsAgain) {
    ASSERT_TRUE(Start({QString::fromStdString(WriteWorld("box.wrl"))}));
    ASSERT_FALSE(WaitForLoad().empty());
    const std::string copy = dir.file("copy.wrl");
    nextFileNames = {copy};
    Frame().OnCommand(ID_FILE_SAVE_AS);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(copy)));
    RunIdle();  // the caption follows at the next idle pass
    EXPECT_EQ(Frame().windowTitle().toStdString(), "copy.wrl - Quorvane");
    EXPECT_EQ(app->RecentFiles().Files().front(), copy);

    Frame().OnCommand(ID_FILE_NEW);
    RunIdle();
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Untitled - Quorvane");
    ASSERT_TRUE(app->OpenDocumentFile(copy));
    EXPECT_NE(WaitForLoad().find("copy.wrl"), std::string::npos);
    EXPECT_EQ(View().m_pControl->GetBrowser()->boundingBox()[3], 1.5f);
}

TEST_F(AppTest, CancelledDialogsChangeNothing) {
    ASSERT_TRUE(Start());
    Frame().OnCommand(ID_FILE_OPEN);
    Frame().OnCommand(ID_FILE_SAVE);  // untitled: asks for a name
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(app->GetDocument()->GetPathName(), "");
}

}  // namespace
}  // namespace apptest
