#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/core/help_file.h"
#include "platform/gui/help.h"

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace winsys {

// Makes the help window below the viewer behind WinHelp (platform/gui/help.h); returns the
// viewer it replaces. WinHelp then answers:
// - HELP_CONTEXT: the help window at that topic; a number without a topic opens the index;
// - HELP_INDEX: the help window at the index;
// - HELP_CONTEXTPOPUP: the topic in a small pop-up beside the control that has the focus,
//   closed by a click or a key;
// - HELP_QUIT: closes the window and the pop-up.
// The help file is looked for as findHelpFile says; when it cannot be read, a message box
// says so and WinHelp answers FALSE.
HelpViewer installHelpWindow();

} // namespace winsys

namespace winsys::qt {

// A topic, or the index, as the rich text the help window and the pop-up show.
QString topicHtml(const HelpFile& file, const HelpTopic& topic);
QString popupHtml(const HelpFile& file, const HelpTopic& topic);
QString indexHtml(const HelpFile& file);

// The desktop help viewer: the topics by subject at the left, with a search field; the page at
// the right, with Contents, Back and Forward above it. Links between topics are followed in
// the window. It deletes itself when it is closed.
class HelpWindow : public QWidget {
public:
    // The page shown for the index.
    static constexpr DWORD kIndexPage = 0;

    explicit HelpWindow(std::shared_ptr<const HelpFile> file);

    // Shows the topic with this context number; a number without a topic shows the index.
    void showTopic(DWORD context);
    void showIndex();
    void back();
    void forward();

    // The page shown: a topic's own (first) context number, or kIndexPage.
    DWORD currentPage() const;
    bool canGoBack() const { return position_ > 0; }
    bool canGoForward() const { return position_ + 1 < history_.size(); }
    // Narrows the topic list to the topics whose words hold every word of `words`.
    void search(const QString& words);
    // The topics the list shows now, by their context numbers.
    std::vector<DWORD> listedTopics() const;
    QTextBrowser* page() const { return page_; }

private:
    void go(DWORD page);
    void display();
    void followLink(const QUrl& url);
    void fillList();
    void markInList(DWORD page);

    std::shared_ptr<const HelpFile> file_;
    std::vector<QString> searchText_; // per topic, lower case
    std::vector<DWORD> history_;
    std::size_t position_ = 0;
    QTreeWidget* list_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QTextBrowser* page_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* forwardButton_ = nullptr;
};

// A pop-up topic: a small pale box beside the control it explains, closed by a click anywhere
// or by any key. It deletes itself when it closes.
class HelpPopup : public QFrame {
public:
    HelpPopup(const HelpFile& file, const HelpTopic& topic);

    // Shows the box below `anchor` (global coordinates), kept on the screen.
    void popUp(const QRect& anchor);
    QString text() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* label_ = nullptr;
    QString text_;
};

} // namespace winsys::qt
