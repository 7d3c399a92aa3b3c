/*
 * Exercises clipboard, dropped files, help, file dialogs and message boxes through their
 * Windows-style calls, with Qt underneath. The fixture makes sure a Qt application exists before
 * each test body runs. Clipboard contents and installed handlers outlive a single call, so tests
 * empty the clipboard before filling it and put the previous viewer or chooser back at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>

#include "platform/gui/clipboard.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/help.h"
#include "platform/gui/shell.h"
#include "platform/gui/window_prompts.h"
#include "platform/qt/shell_drop.h"
#include "platform/qt/window_system.h"

using namespace winsys;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { qt::ensureApplication(); }
};

TEST_F(ServicesTest, ClipboardCarriesTextAndRegisteredFormats) {
    UINT format = RegisterClipboardFormat("VARNOLT:TRANSACTION");
    // Registered formats get numbers from 0xC000 up, which keeps them apart from predefined ones
    // such as CF_TEXT. The same name in another case must give the same number.
    EXPECT_GE(format, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("varnolt:transaction"), format);
    EXPECT_NE(RegisterClipboardFormat("OTHER"), format);

    EXPECT_FALSE(SetClipboardData(CF_TEXT, "x", 2)) << "only while open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "one opener at a time";
    EmptyClipboard();
    // The record has zero bytes inside it, so it survives only if the clipboard goes by the given
    // size and not by a terminator.
    const char record[6] = {1, 0, 2, 0, 0, 3};
    EXPECT_TRUE(SetClipboardData(format, record, sizeof record));
    // Eleven characters and the terminator make 12 bytes. The read below expects all 12 back, with
    // the tab, the line end and the 0xE9 byte unchanged.
    EXPECT_TRUE(SetClipboardData(CF_TEXT, "Caf\xe9\tRent\r\n", 12));
    CloseClipboard();

    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    std::string bytes;
    EXPECT_FALSE(GetClipboardData(format, bytes)) << "only while open";
    OpenClipboard(nullptr);
    ASSERT_TRUE(GetClipboardData(format, bytes));
    EXPECT_EQ(bytes, std::string(record, sizeof record));
    ASSERT_TRUE(GetClipboardData(CF_TEXT, bytes));
    EXPECT_EQ(bytes, std::string("Caf\xe9\tRent\r\n", 11) + '\0');
    CloseClipboard();

    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, "plain", 6);
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(format)) << "emptying removed the record";
}

TEST_F(ServicesTest, DroppedFilesAreCountedAndNamed) {
    HDROP drop = qt::makeDrop({"/tmp/a.EXP", "/tmp/b.BGT"});
    // Index 0xFFFF asks for the number of files; other indexes pick one file, counted from 0.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
    char name[8];
    // Without a buffer the call returns the length needed, less the terminator: "/tmp/b.BGT" has
    // 10 characters. With 8 bytes it stores 7 and a terminator.
    EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 10u);
    EXPECT_EQ(DragQueryFile(drop, 1, name, sizeof name), 7u) << "cut to the buffer";
    EXPECT_STREQ(name, "/tmp/b.");
    EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof name), 0u);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0u) << "a finished drop is gone";
}

TEST_F(ServicesTest, HelpGoesToTheInstalledViewer) {
    EXPECT_FALSE(WinHelp(nullptr, "VARNOLT.HLP", HELP_CONTEXT, 13));
    UINT command = 0;
    std::uintptr_t topic = 0;
    // The lambda holds references to command and topic, so it must be uninstalled before this test
    // returns.
    HelpViewer previous = installHelpViewer([&](HWND, const char* file, UINT c, std::uintptr_t d) {
        EXPECT_STREQ(file, "VARNOLT.HLP");
        command = c;
        topic = d;
        return TRUE;
    });
    EXPECT_TRUE(WinHelp(nullptr, "VARNOLT.HLP", HELP_CONTEXTPOPUP, 113));
    EXPECT_EQ(command, HELP_CONTEXTPOPUP);
    EXPECT_EQ(topic, 113u);
    installHelpViewer(previous);
}

TEST_F(ServicesTest, FileDialogsCanBeAnsweredByAChooser) {
    FileChooser previous = installFileChooser([](OPENFILENAME& ofn, bool save) {
        EXPECT_TRUE(save);
        EXPECT_STREQ(ofn.lpstrFile, "*.BGT");
        // The chosen path goes into the caller's own buffer, here the 80 bytes of name, which is
        // why the test finds it there afterwards.
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "/home/me/HOUSE.BGT");
        return TRUE;
    });
    char name[80] = "*.BGT";
    OPENFILENAME ofn;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrFilter = "Budget Files (*.BGT)\0*.BGT\0\0";
    EXPECT_TRUE(GetSaveFileName(&ofn));
    EXPECT_STREQ(name, "/home/me/HOUSE.BGT");
    installFileChooser(previous);
}

TEST_F(ServicesTest, MessageBoxesShowTheirIconAndAnswerWithTheButtonPressed) {
    auto table = makeWindowPrompts(nullptr);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    // messageBox does not return until a button is pressed, so the click is queued beforehand and
    // runs once the box is processing events.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                icon = box->icon();
                text = box->text();
                box->button(QMessageBox::No)->click();
            }
    });
    int answer = table->messageBox(nullptr, "Save File Prior to Exit?", "Varnolt",
                                   MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(text, QStringLiteral("Save File Prior to Exit?"));
    EXPECT_EQ(table->beginProgress(ProgressRequest{}), nullptr) << "no display installed";
}

} // namespace
