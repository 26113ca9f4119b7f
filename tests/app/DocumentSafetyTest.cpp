// A file is the document only once the control shows it: a failed open
// leaves title, path and recent files as they were, and Save never writes a
// world over a file it was not loaded from without asking.
#include <QDir>
#include <QFile>

#include "AppFixture.h"
#include "app/FileDialog.h"
#include "app/MainFrame.h"
#include "app/QuorvaneDoc.h"
#include "app/StatusBar.h"
#include "support/Images.h"
#include "view/CommandIds.h"
#include "view/QuorvaneView.h"
#include "vrml/Browser.h"

namespace apptest {
namespace {

class DocumentSafetyTest : public AppTest {
  protected:
    // The box world opened as the document, shown.
    std::string OpenBox() {
        const std::string path = WriteWorld("box.wrl");
        EXPECT_TRUE(app->OpenDocumentFile(path));
        EXPECT_TRUE(WaitForDocument(path));
        return path;
    }
    // Waits until the control has reported the end of what it was doing.
    void WaitForOutcome() {
        WaitFor([this] { return !app->GetDocument()->IsOpening(); });
        WaitForLoad();
        RunIdle();
    }
    std::vector<std::string> asked;  // what the Save As dialogs suggested
};

TEST_F(DocumentSafetyTest, AFailedOpenLeavesTheDocumentAsItWas) {
    ASSERT_TRUE(Start());
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a world that does not parse", "wip.wrl", "#VRML V2.0 utf8\nShape { geometry Box {"},
        {"not a world at all", "photo.jpg", qvtest::pngBytes(qRgb(0, 0, 255))},
    };
    const std::string box = OpenBox();
    const std::vector<std::string> recent = app->RecentFiles().Files();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write(c.name, c.bytes);
        ASSERT_TRUE(app->OpenDocumentFile(path));
        WaitForOutcome();
        EXPECT_EQ(StatusText().rfind("Could not load " + path, 0), 0u) << StatusText();
        EXPECT_EQ(app->GetDocument()->GetPathName(), box);
        EXPECT_EQ(Frame().windowTitle().toStdString(), "box.wrl - Quorvane");
        EXPECT_EQ(app->RecentFiles().Files(), recent);

        // Ctrl+S saves the world on screen to the file it came from.
        Frame().OnCommand(ID_FILE_SAVE);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(qvtest::readFile(path), c.bytes);
        EXPECT_NE(qvtest::readFile(box).find("Box"), std::string::npos);
    }
}

TEST_F(DocumentSafetyTest, AFailedFirstOpenLeavesAnUntitledDocumentThatSaveAsks) {
    const std::string picture = dir.write("photo.jpg", qvtest::pngBytes(qRgb(0, 0, 255)));
    ASSERT_TRUE(Start({QString::fromStdString(picture)}));
    WaitForOutcome();
    EXPECT_EQ(app->GetDocument()->GetPathName(), "");
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Untitled - Quorvane");
    EXPECT_TRUE(app->RecentFiles().Files().empty());
    AfxSetFileDialogHandler([this](FileDialogKind, const std::string& suggested) {
        asked.push_back(suggested);
        return std::string();  // cancelled
    });
    Frame().OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(asked, std::vector<std::string>{QDir::homePath().toStdString() + "/Untitled"});
    EXPECT_EQ(qvtest::readFile(picture), qvtest::pngBytes(qRgb(0, 0, 255)));
}

TEST_F(DocumentSafetyTest, AfterTheControlMovedToAnotherWorldSaveAsksInTheDocumentsFolder) {
    ASSERT_TRUE(Start());
    const std::string box = OpenBox();
    const std::string before = qvtest::readFile(box);
    const std::string other = dir.write(
        "elsewhere/other.wrl", "#VRML V2.0 utf8\nShape { geometry Sphere { radius 7 } }\n");
    View().LoadUrl(other);  // as an Anchor or a typed address does
    WaitForLoad();
    EXPECT_EQ(app->GetDocument()->GetPathName(), box);

    const std::string copy = dir.file("copy.wrl");
    AfxSetFileDialogHandler([&](FileDialogKind kind, const std::string& suggested) {
        EXPECT_EQ(kind, FileDialogKind::SaveAs);
        asked.push_back(suggested);
        return asked.size() == 1 ? std::string() : copy;  // cancel, then a new name
    });
    Frame().OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(asked, std::vector<std::string>{box});  // the document's folder and name
    EXPECT_EQ(qvtest::readFile(box), before);

    Frame().OnCommand(ID_FILE_SAVE);
    EXPECT_NE(qvtest::readFile(copy).find("Sphere"), std::string::npos);
    EXPECT_EQ(qvtest::readFile(box), before);
    EXPECT_EQ(app->GetDocument()->GetPathName(), copy);
    // The copy holds the world shown: Save writes it without asking.
    Frame().OnCommand(ID_FILE_SAVE);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentSafetyTest, AFailedSaveShowsTheControlsReason) {
    ASSERT_TRUE(Start());
    OpenBox();
    const std::string target = dir.file("no such folder/saved.wrl");
    nextFileNames = {target};
    Frame().OnCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Failed to save document.\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("Could not write " + target), std::string::npos) << boxes[0];
}

TEST_F(DocumentSafetyTest, LoadingFileShowsUntilTheControlsFirstReport) {
    ASSERT_TRUE(Start());
    const std::string world = WriteWorld("shown.wrl");
    nextFileNames = {world};
    Frame().OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(StatusText(), "Loading File...");
    ASSERT_TRUE(WaitForDocument(world));
    EXPECT_TRUE(WaitFor([this] { return StatusText().rfind("Loaded", 0) == 0; })) << StatusText();
}

}  // namespace
}  // namespace apptest
