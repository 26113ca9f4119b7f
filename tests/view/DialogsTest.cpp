// The two dialogs: their templates, tab order, default buttons and data
// exchange, run modally as the user runs them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "view/FrameHost.h"
#include "view/OpenUrlDlg.h"
#include "view/SearchDlg.h"

namespace {

// The controls in tab order, each as its object name (the control id) and text.
std::vector<std::string> TabOrder(QDialog& dialog) {
    std::vector<std::string> order;
    QWidget* first = dialog.nextInFocusChain();
    for (QWidget* w = first; w != &dialog; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            order.push_back(w->objectName().toStdString());
        }
    }
    return order;
}

template <class F>
void WhileModal(F&& act) {
    QTimer::singleShot(0, [act = std::forward<F>(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// What the user sees of a dialog: every control inside it, none over
// another, each text whole in its control.
void ExpectLaidOutForTheEye(QDialog& dialog) {
    const auto controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(dialog.rect().contains(control->geometry()));
        for (QWidget* other : controls) {
            EXPECT_TRUE(other == control || !other->geometry().intersects(control->geometry()))
                << other->objectName().toStdString();
        }
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            text = button->text();
        }
        EXPECT_LE(control->fontMetrics().horizontalAdvance(text), control->width());
    }
}

TEST(OpenUrlDlg, ShowsItsPromptAnEditBoxOkAndCancel) {
    COpenUrlDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Open an Internet VRML Url");
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Enter a URL to open");
    auto* ok = dialog.findChild<QPushButton*>("1");
    auto* cancel = dialog.findChild<QPushButton*>("2");
    ASSERT_TRUE(ok && cancel && dialog.findChild<QLineEdit*>("1000"));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_LT(cancel->x(), ok->x());  // Cancel, then OK, at the right
    ExpectLaidOutForTheEye(dialog);
    EXPECT_EQ(TabOrder(dialog), (std::vector<std::string>{"1", "1000", "2"}));
}

TEST(OpenUrlDlg, OpensWithTheURLSelectedSoTypingReplacesIt) {
    COpenUrlDlg open;
    open.m_strUrl = "http://h/last.wrl";
    std::string selected;
    WhileModal([&](QDialog& d) {
        auto* edit = qobject_cast<QLineEdit*>(d.focusWidget());
        if (edit == nullptr) {
            ADD_FAILURE() << "the focus is not in the URL field";
            d.reject();
            return;
        }
        selected = edit->selectedText().toStdString();
        QTest::keyClicks(edit, "http://h/new.wrl");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(selected, "http://h/last.wrl");
    EXPECT_EQ(open.m_strUrl, "http://h/new.wrl");
}

TEST(SearchDlg, ShowsItsPromptAnEditBoxAndOkWithoutCancel) {
    CSearchDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Search Web in 3D");
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Enter a search Term");
    ASSERT_NE(dialog.findChild<QLineEdit*>("1002"), nullptr);
    auto* ok = dialog.findChild<QPushButton*>("1");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);
    ExpectLaidOutForTheEye(dialog);
    EXPECT_EQ(TabOrder(dialog), (std::vector<std::string>{"1002", "1"}));
}

TEST(DialogUnits, AreQuartersOfTheLetterWidthAndEighthsOfTheLineHeight) {
    const QFontMetrics metrics(DialogTemplateFont());
    const CDialogUnits units(DialogTemplateFont());
    const QSize four = units.ToPixels(QSize(4, 8));
    EXPECT_NEAR(four.width(), metrics.horizontalAdvance("abcdefghijklmnopqrstuvwxyz") / 26.0, 1);
    EXPECT_EQ(four.height(), metrics.height());
    // Every text of the templates fits its static control.
    EXPECT_LE(metrics.horizontalAdvance("Enter a search Term"),
              units.ToPixels(QSize(65, 8)).width());
}

TEST(Dialogs, ExchangeTheirTextOnOkAndKeepItOnCancel) {
    COpenUrlDlg open;
    open.m_strUrl = "http://h/last.wrl";
    std::string shown;
    WhileModal([&](QDialog& d) {
        shown = d.findChild<QLineEdit*>()->text().toStdString();
        d.findChild<QLineEdit*>()->setText(" typed as is ");
        QTest::keyClick(d.findChild<QLineEdit*>(), Qt::Key_Return);  // the default button
    });
    EXPECT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(shown, "http://h/last.wrl");
    EXPECT_EQ(open.m_strUrl, " typed as is ");

    CSearchDlg search;
    search.m_strSearchTerm = "kept";
    WhileModal([](QDialog& d) {
        d.findChild<QLineEdit*>()->setText("thrown away");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(search.DoModal(), IDCANCEL);
    EXPECT_EQ(search.m_strSearchTerm, "kept");

    WhileModal([](QDialog& d) {
        d.findChild<QLineEdit*>()->end(false);
        d.findChild<QLineEdit*>()->insert(QString::fromUtf8("caf\xC3\xA9"));
        QTest::keyClick(d.findChild<QLineEdit*>(), Qt::Key_Return);
    });
    EXPECT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(search.m_strSearchTerm, "keptcaf\xC3\xA9");
}

}  // namespace
