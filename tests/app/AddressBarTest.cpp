#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <fstream>

#include <unistd.h>

#include "AppFixture.h"
#include "app/AddressBar.h"
#include "app/MainFrame.h"
#include "app/UrlComboBox.h"
#include "support/TempDir.h"
#include "view/AddressState.h"
#include "view/CommandIds.h"
#include "view/HistoryFile.h"
#include "view/QuorvaneView.h"

namespace apptest {
namespace {

class AddressBarTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        combo = Frame().AddressBar()->UrlCombo();
        ASSERT_NE(combo, nullptr);
        View().m_pControl->SetEventCallback([this](const vrml::BrowserEvent& event) {
            if (event.kind == vrml::BrowserEvent::Kind::LoadStarted) {
                loads.push_back(event.url);
            }
        });
    }
    std::string History() const { return qvtest::readFile(g_strHistoryPath); }
    void WriteHistory(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            text += (i == 1 ? "" : "\r\n") + ("http://h/" + std::to_string(i));
        }
        dir.write("bin/history.txt", text);
    }
    std::vector<std::string> ListItems() const {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i) {
            items.push_back(combo->itemText(i).toStdString());
        }
        return items;
    }
    void Type(const QString& text) {
        combo->lineEdit()->setText(text);
        RunIdle();
    }
    void Go() {
        RunIdle();
        Frame().AddressBar()->ActionOf(ID_ADDRESS_GO)->trigger();
    }

    CUrlComboBox* combo = nullptr;
    std::vector<std::string> loads;
};

TEST_F(AddressBarTest, OpeningTheListWithoutAHistoryFileShowsNothingAndEmptiesTheField) {
    Type("typed");
    combo->showPopup();
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(g_strAddressText, "typed");  // it stays for Go
    combo->hidePopup();
}

TEST_F(AddressBarTest, TheListShowsTheTwentyNewestNewestFirst) {
    WriteHistory(25);
    combo->showPopup();
    const std::vector<std::string> items = ListItems();
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items.front(), "http://h/25");
    EXPECT_EQ(items.back(), "http://h/6");
    EXPECT_EQ(combo->currentText(), "");
    combo->hidePopup();
}

TEST_F(AddressBarTest, CloseUpWithoutAPickBeforeAnyPickAddsAnEmptyItemAndChoosesEmpty) {
    WriteHistory(2);
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"http://h/2", "http://h/1", ""}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(g_strAddressUrl, "");
}

TEST_F(AddressBarTest, APickIsTheChosenURLWhetherOrNotTheFieldShowsIt) {
    WriteHistory(3);
    for (bool fieldShowsIt : {false, true}) {
        SCOPED_TRACE(fieldShowsIt);
        SetAddressUrl("");
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->model()->index(1, 0));
        if (fieldShowsIt) {
            combo->lineEdit()->setText(combo->itemText(1));
        }
        combo->hidePopup();
        EXPECT_EQ(g_strAddressUrl, "http://h/2");
    }
    EXPECT_EQ(Frame().AddressBar()->m_strLastPick, "http://h/2");
    // The next close-up without a pick selects the last pick again.
    combo->showPopup();
    combo->hidePopup();
    EXPECT_EQ(g_strAddressUrl, "http://h/2");
    EXPECT_EQ(combo->currentText(), "http://h/2");
}

TEST_F(AddressBarTest, IdlePassesCopyTheFieldExceptFudgeFirstAndAnEmptiedField) {
    struct Step {
        const char* typed;
        const char* text;  // g_strAddressText afterwards
    };
    for (const Step& step : {Step{"fudge", ""}, Step{"http://a/", "http://a/"},
                             Step{"", "http://a/"}, Step{"fudge", "fudge"}}) {
        SCOPED_TRACE(step.typed);
        Type(step.typed);
        EXPECT_EQ(g_strAddressText, step.text);
    }
}

TEST_F(AddressBarTest, GoWithNothingTypedLoadsTheDefaultWorldAndRecordsIt) {
    Go();
    EXPECT_EQ(History(), "http://127.0.0.1:17480/plat/mp3.wrl");
    EXPECT_EQ(loads, std::vector<std::string>{"http://127.0.0.1:17480/plat/mp3.wrl"});
}

TEST_F(AddressBarTest, GoLoadsTheTypedURLEvenAfterTheFieldWasEmptied) {
    const std::string world = WriteWorld("typed.wrl");
    Type(QString::fromStdString(world));
    Type("");
    Go();
    EXPECT_EQ(History(), world);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads[0].find("typed.wrl"), std::string::npos);
    EXPECT_NE(WaitForLoad().find("typed.wrl"), std::string::npos);
}

TEST_F(AddressBarTest, AFailedHistoryWriteShowsTheErrorAndLoadsNothing) {
    g_strHistoryPath = dir.write("blocker", "x") + "/history.txt";
    Type("http://a/");
    Go();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(g_strHistoryPath), std::string::npos);
    EXPECT_TRUE(loads.empty());
}

TEST_F(AddressBarTest, TheFieldScrollsForLongURLsAndStays600PixelsWide) {
    const QString longUrl = "http://127.0.0.1:17480/" + QString(400, 'x') + ".wrl";
    combo->lineEdit()->setFocus();
    combo->lineEdit()->setText(longUrl);
    combo->lineEdit()->end(false);
    combo->lineEdit()->insert("y");
    EXPECT_EQ(combo->currentText(), longUrl + "y");
    EXPECT_EQ(combo->width(), kUrlComboWidth);
}

TEST_F(AddressBarTest, EnterInTheFieldDoesWhatGoDoes) {
    const std::string world = WriteWorld("entered.wrl");
    // The key reaches the field or, passed on, the box: Go runs once.
    for (QWidget* target :
         {static_cast<QWidget*>(combo->lineEdit()), static_cast<QWidget*>(combo)}) {
        loads.clear();
        ::unlink(g_strHistoryPath.c_str());
        combo->lineEdit()->setText(QString::fromStdString(world));  // no idle pass in between
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(History(), world);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_NE(loads[0].find("entered.wrl"), std::string::npos);
    }
}

TEST_F(AddressBarTest, EveryByteOfAHistoryEntrySurvivesAPickAndGo) {
    dir.write("bin/history.txt", "http://h/caf\xE9.wrl\r\nhttp://h/b.wrl");
    combo->showPopup();
    EXPECT_EQ(ListItems(), (std::vector<std::string>{"http://h/b.wrl", "http://h/caf\u00e9.wrl"}));
    combo->view()->setCurrentIndex(combo->model()->index(1, 0));
    combo->hidePopup();
    Go();
    EXPECT_EQ(History(), "http://h/caf\xE9.wrl\r\nhttp://h/b.wrl\r\nhttp://h/caf\xE9.wrl");
}

TEST_F(AddressBarTest, AHugeHistoryEntryIsListedCutToItsStart) {
    // 100 MB, one entry: the list shows its start, quickly and in little memory.
    {
        std::ofstream out(dir.file("bin/history.txt"), std::ios::binary);
        out << "http://h/";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 100; ++i) {
            out << block;
        }
    }
    combo->showPopup();
    ASSERT_EQ(combo->count(), 1);
    const QString item = combo->itemText(0);
    EXPECT_EQ(static_cast<std::size_t>(item.size()), kHistoryEntryMaxBytes);
    EXPECT_TRUE(item.startsWith("http://h/xxx"));
    combo->hidePopup();
}

TEST_F(AddressBarTest, TheButtonBarHasNoURLBox) {
    EXPECT_EQ(Frame().ButtonBar()->UrlCombo(), nullptr);
    EXPECT_EQ(Frame().ButtonBar()->CommandToIndex(ID_URL_COMBO), -1);
    CAddressBar unknown;
    EXPECT_FALSE(unknown.LoadToolBar(999));
}

}  // namespace
}  // namespace apptest
