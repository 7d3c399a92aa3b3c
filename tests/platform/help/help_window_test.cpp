// The help window behind WinHelp, over the shipped VARNOLT.HLP: it opens at a context number or
// at the index, follows links with Back and Forward, searches, shows pop-up topics that close on
// a click or a key, and closes on HELP_QUIT.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

#include "platform/core/scripted_prompts.h"
#include "platform/qt/help_window.h"
#include "platform/qt/window_system.h"

namespace {

using winsys::DWORD;
using winsys::FALSE;
using winsys::HELP_CONTEXT;
using winsys::HELP_CONTEXTPOPUP;
using winsys::HELP_INDEX;
using winsys::HELP_QUIT;
using winsys::TRUE;
using winsys::WinHelp;
using winsys::qt::HelpPopup;
using winsys::qt::HelpWindow;

constexpr const char* kHelpFile = "VARNOLT.HLP";

// Finds a window the way a user would, by what is on the screen, because WinHelp returns no
// pointer to it. Hidden widgets are passed over, as a closed one stays in Qt's list until it is
// deleted. Null means that none is showing.
template <typename Widget>
Widget* shown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<Widget*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// Deferred deletions are sent by name, because processEvents() alone leaves them waiting when no
// event loop is running. Without this a QPointer to a closed window would not turn null within a
// test.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Runs each test with the real help window behind WinHelp. SetUp keeps the viewer that was
// installed before and TearDown restores it, so other tests of the same program see no change.
class HelpWindowTest : public testing::Test {
protected:
    void SetUp() override {
        winsys::qt::ensureApplication();
        previous_ = winsys::installHelpWindow();
    }
    void TearDown() override {
        // HELP_QUIT has to go out while the help window is still the installed viewer. Restoring
        // the old one first would send the command there and leave the windows open for the next
        // test.
        WinHelp(nullptr, kHelpFile, HELP_QUIT, 0);
        settle();
        winsys::installHelpViewer(previous_);
    }

    // Expects TRUE for unknown numbers as well, since those open the index. The window returned
    // may be null, so callers check it before use.
    HelpWindow* openAt(DWORD context) {
        EXPECT_EQ(WinHelp(nullptr, kHelpFile, HELP_CONTEXT, context), TRUE);
        return shown<HelpWindow>();
    }
    static QString pageText(HelpWindow* window) { return window->page()->toPlainText(); }

    winsys::HelpViewer previous_;
};

TEST_F(HelpWindowTest, OpensAtTheContextAsked) {
    HelpWindow* window = openAt(18);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentPage(), 18u);
    EXPECT_TRUE(pageText(window).contains("Entering a transaction"));
    EXPECT_TRUE(window->windowTitle().contains("Entering a transaction"));

    // A second number of the same page opens it under its own number.
    EXPECT_EQ(openAt(72), window);
    // Asked for 72, the window reports 157, the number the page goes by.
    EXPECT_EQ(window->currentPage(), 157u);

    // A dialog's page shows its fields' pop-up texts.
    openAt(10);
    EXPECT_TRUE(pageText(window).contains("The first day the report covers."));
}

TEST_F(HelpWindowTest, UnknownContextAndIndexOpenTheIndex) {
    HelpWindow* window = openAt(9999);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentPage(), HelpWindow::kIndexPage);
    EXPECT_TRUE(pageText(window).contains("Contents"));
    EXPECT_TRUE(pageText(window).contains("Reconciling cheques"));

    openAt(1);
    // Topic 1 was opened just before, so that the index is a real change and not the page left
    // over from 9999.
    EXPECT_EQ(WinHelp(nullptr, kHelpFile, HELP_INDEX, 0), TRUE);
    EXPECT_EQ(window->currentPage(), HelpWindow::kIndexPage);
}

TEST_F(HelpWindowTest, LinksLeadOnAndBackReturns) {
    HelpWindow* window = openAt(1);
    ASSERT_NE(window, nullptr);
    // Emitting the browser's signal stands in for a click on the link, with no need to find its
    // place on the page.
    emit window->page()->anchorClicked(QUrl("topic:1001"));
    EXPECT_EQ(window->currentPage(), 1001u);
    emit window->page()->anchorClicked(QUrl("topic:14"));
    // An address that is not a topic must leave the page alone: the window still shows 14
    // afterwards.
    emit window->page()->anchorClicked(QUrl("https://example.org"));
    EXPECT_EQ(window->currentPage(), 14u);

    // The pages visited are 1, 1001 and 14, so two steps back lead to 1001 and then 1, and one
    // step forward to 1001 again with 14 still ahead.
    window->back();
    EXPECT_EQ(window->currentPage(), 1001u);
    window->back();
    EXPECT_EQ(window->currentPage(), 1u);
    EXPECT_TRUE(window->canGoForward());
    window->forward();
    EXPECT_EQ(window->currentPage(), 1001u);

    // A new page drops the pages ahead.
    window->showTopic(22);
    EXPECT_FALSE(window->canGoForward());
    // Page 22 has taken the place of 14 after 1001, so one step back returns to 1001.
    window->back();
    EXPECT_EQ(window->currentPage(), 1001u);
}

TEST_F(HelpWindowTest, SearchNarrowsTheTopicList) {
    HelpWindow* window = openAt(1);
    ASSERT_NE(window, nullptr);
    const auto all = window->listedTopics();
    // Reads a second copy of the file, so the window's list is compared with the file and not with
    // itself.
    const winsys::HelpFile file = *winsys::loadHelpFile(winsys::findHelpFile(kHelpFile));
    EXPECT_EQ(all.size(), static_cast<std::size_t>(std::count_if(
                              file.topics().begin(), file.topics().end(),
                              [](const winsys::HelpTopic& topic) { return !topic.popup; })));

    // The capitals are deliberate, as the search must not depend on case. Page 22 has to stay in
    // the list and page 13 has to drop out.
    window->search("BANK statement");
    const auto found = window->listedTopics();
    EXPECT_NE(std::find(found.begin(), found.end(), 22u), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), 13u), found.end());
    EXPECT_LT(found.size(), all.size());

    // Words of a dialog's field pop-ups find the dialog's page.
    window->search("included");
    const auto fields = window->listedTopics();
    EXPECT_NE(std::find(fields.begin(), fields.end(), 10u), fields.end());

    window->search("");
    // Compares the whole list, so clearing the search must also bring back the original order.
    EXPECT_EQ(window->listedTopics(), all);
}

TEST_F(HelpWindowTest, PopupShowsAndClosesOnAKey) {
    EXPECT_EQ(WinHelp(nullptr, kHelpFile, HELP_CONTEXTPOPUP, 113), TRUE);
    // A QPointer turns null when its widget is deleted, so the check at the end proves the pop-up
    // is gone and not merely hidden.
    QPointer<HelpPopup> popup = shown<HelpPopup>();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->text().startsWith("Start Date"));
    // Asking for a pop-up must not bring up the help window as well.
    EXPECT_EQ(shown<HelpWindow>(), nullptr);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    // Sent straight to the pop-up, so the test does not depend on which window has the keyboard
    // focus.
    QApplication::sendEvent(popup, &key);
    settle();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(HelpWindowTest, PopupClosesOnAClickAndGivesWayToTheNext) {
    WinHelp(nullptr, kHelpFile, HELP_CONTEXTPOPUP, 161);
    QPointer<HelpPopup> first = shown<HelpPopup>();
    ASSERT_FALSE(first.isNull());
    // Asked for while the first pop-up is still open. The first must be deleted, so that two are
    // not left on the screen.
    WinHelp(nullptr, kHelpFile, HELP_CONTEXTPOPUP, 162);
    settle();
    EXPECT_TRUE(first.isNull());
    QPointer<HelpPopup> second = shown<HelpPopup>();
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->text().startsWith("Original Loan Amount"));

    const QPointF inside(5, 5);
    // The event carries the point twice, in the pop-up's coordinates and in those of the screen.
    // sendEvent() does not take ownership, so it can live on the stack.
    QMouseEvent click(QEvent::MouseButtonPress, inside, second->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(second, &click);
    settle();
    EXPECT_TRUE(second.isNull());
}

// A number without a topic falls back to the index in the help window, the same as HELP_CONTEXT
// does, and no empty pop-up appears.
TEST_F(HelpWindowTest, PopupWithoutATopicOpensTheIndex) {
    EXPECT_EQ(WinHelp(nullptr, kHelpFile, HELP_CONTEXTPOPUP, 4242), TRUE);
    EXPECT_EQ(shown<HelpPopup>(), nullptr);
    HelpWindow* window = shown<HelpWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentPage(), HelpWindow::kIndexPage);
}

TEST_F(HelpWindowTest, PopupStaysOnTheScreen) {
    const winsys::HelpFile file = *winsys::loadHelpFile(winsys::findHelpFile(kHelpFile));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    auto* below = new HelpPopup(file, *file.topic(163));
    // The control starts 40 below the top and is 20 high, so the pop-up may begin at 60 at the
    // earliest without covering it.
    below->popUp(QRect(screen.left() + 40, screen.top() + 40, 120, 20));
    EXPECT_GE(below->geometry().top(), screen.top() + 60);
    EXPECT_TRUE(screen.contains(below->geometry()));
    below->close();

    // Near the bottom it opens above the control; near the right edge it moves left.
    auto* above = new HelpPopup(file, *file.topic(163));
    // The control starts 10 from the right edge and 30 from the bottom. The pop-up must end above
    // that line and still lie wholly on the screen.
    above->popUp(QRect(screen.right() - 10, screen.bottom() - 30, 120, 20));
    EXPECT_LE(above->geometry().bottom(), screen.bottom() - 30);
    EXPECT_TRUE(screen.contains(above->geometry()));
    above->close();
    settle();
}

TEST_F(HelpWindowTest, QuitClosesEverything) {
    // Both kinds of window are open when HELP_QUIT comes, and both must be deleted by it.
    QPointer<HelpWindow> window = openAt(1);
    WinHelp(nullptr, kHelpFile, HELP_CONTEXTPOPUP, 113);
    QPointer<HelpPopup> popup = shown<HelpPopup>();
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(WinHelp(nullptr, kHelpFile, HELP_QUIT, 0), TRUE);
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(popup.isNull());

    // Closed by the user or by HELP_QUIT, the window comes back at the next request.
    EXPECT_NE(openAt(5), nullptr);
}

TEST_F(HelpWindowTest, MissingFileSaysSo) {
    // Catches the message box and records its text. A real one would wait for somebody to press a
    // button.
    winsys::ScopedScriptedPrompts prompts;
    EXPECT_EQ(WinHelp(nullptr, "NOSUCH.HLP", HELP_CONTEXT, 1), FALSE);
    // Exactly one message, and an assertion, because boxes()[0] is read next.
    ASSERT_EQ(prompts->boxes().size(), 1u);
    EXPECT_NE(prompts->boxes()[0].text.find("NOSUCH.HLP"), std::string::npos);
    EXPECT_EQ(shown<HelpWindow>(), nullptr);
    EXPECT_EQ(WinHelp(nullptr, kHelpFile, 0x0105, 0), FALSE); // a command it does not know
}

// The marks %1 and %2 look like the place holders of QString::arg(). If text from the file went in
// before a later arg() call, they would be replaced, so they have to come out unchanged. The
// characters &, < and > must be escaped, or the browser would take them for markup.
TEST(HelpHtmlTest, TextIsShownAsWritten) {
    const winsys::HelpFile file =
        winsys::HelpFile::parse("@subject Rates & <fees>\n@topic 1 Rate 5%2 up\n@fields 2\n"
                                "@popup 2 Field %1\nText %1 and <b>not bold</b>.\n");
    const QString page = winsys::qt::topicHtml(file, *file.topic(1));
    EXPECT_TRUE(page.contains("Rate 5%2 up"));
    EXPECT_TRUE(page.contains("Field %1"));
    EXPECT_TRUE(page.contains("Text %1 and &lt;b&gt;not bold&lt;/b&gt;."));
    EXPECT_TRUE(page.contains("Rates &amp; &lt;fees&gt;"));
    // The pop-up is built by another function than the page, so the same marks are checked there
    // too.
    const QString popup = winsys::qt::popupHtml(file, *file.topic(2));
    EXPECT_TRUE(popup.contains("Field %1"));
    EXPECT_TRUE(popup.contains("Text %1 and"));
}

// Not a check: writes pictures of the window for a person to look at, when
// VARNOLT_HELP_SCREENSHOTS names a folder (run under xvfb-run with QT_QPA_PLATFORM=xcb).
TEST_F(HelpWindowTest, Screenshots) {
    const char* folder = std::getenv("VARNOLT_HELP_SCREENSHOTS");
    // Skipping also leaves the test function, so nothing below runs without a folder.
    if (!folder || !*folder)
        GTEST_SKIP() << "set VARNOLT_HELP_SCREENSHOTS to a folder to write them";
    QDir().mkpath(folder);
    auto save = [&](QWidget* widget, const char* name) {
        // Several rounds, because handling one event can post others, such as layout and paint
        // requests, that must be done before the picture is taken.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        widget->grab().save(QDir(folder).filePath(name));
    };
    HelpWindow* window = openAt(18);
    ASSERT_NE(window, nullptr);
    save(window, "help-topic.png");
    window->showTopic(10);
    save(window, "help-dialog.png");
    window->showTopic(71);
    save(window, "help-example.png");
    window->showIndex();
    save(window, "help-index.png");
    window->search("cheque");
    save(window, "help-search.png");
    // Shown last, with the help window still open. TearDown closes both with HELP_QUIT.
    WinHelp(nullptr, kHelpFile, HELP_CONTEXTPOPUP, 113);
    save(shown<HelpPopup>(), "help-popup.png");
}

} // namespace
