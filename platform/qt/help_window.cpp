/*
 * Shows a help file in a window with a topic tree, a search field and a page, or a single topic in
 * a pop-up. A WinHelp request reaches HelpSystem::answer, which loads the file if needed and picks
 * the pop-up or the window. Topics are turned into HTML by the functions at the top, and links in
 * it carry topic numbers that come back through followLink. Clicks, links and requests for a page
 * all end in go, which records the page in the history, and display, which draws the current entry
 * and updates title, buttons and tree.
 */
#include "platform/qt/help_window.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "platform/core/prompts.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

constexpr const char* kWindowTitle = "Varnolt Help";
// Written into links by spansHtml and indexHtml and checked by followLink; a link looks like
// "topic:12", with the topic's number after the colon.
constexpr const char* kLinkScheme = "topic";
constexpr int kPopupWidth = 380;

// The pages' look: plain and quiet, one accent colour for titles and links.
constexpr const char* kPageStyle = R"(
body { color: #1f2328; }
h1 { font-size: x-large; color: #1d4170; margin-top: 2px; margin-bottom: 2px; }
h2 { font-size: large; color: #1d4170; margin-top: 16px; margin-bottom: 4px; }
h3 { font-size: medium; color: #1d4170; margin-top: 14px; margin-bottom: 2px; }
p { margin-top: 3px; margin-bottom: 7px; }
li { margin-top: 1px; margin-bottom: 4px; }
a { color: #1a5fb4; text-decoration: none; }
.subject { color: #6e7781; }
.field { font-weight: bold; }
)";

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString escaped(const std::string& text) {
    return fromUtf8(text).toHtmlEscaped();
}

// Words are escaped before any tag is put around them, so a "<" in the help text shows as a
// character. The link's values go into one arg call because chained calls would also replace a
// "%1" that the help text itself contains.
QString spansHtml(const HelpFile& file, const std::vector<HelpSpan>& spans, bool links) {
    QString html;
    for (const HelpSpan& span : spans) {
        const QString words = escaped(file.spanText(span));
        switch (span.kind) {
        case HelpSpan::Kind::text:
            html += words;
            break;
        case HelpSpan::Kind::bold:
            html += QStringLiteral("<b>%1</b>").arg(words);
            break;
        case HelpSpan::Kind::link:
            // A pop-up closes at the first click, so it names the topic without linking to it.
            html += links
                        ? QStringLiteral("<a href=\"%1:%2\">%3</a>")
                              .arg(QLatin1String(kLinkScheme), QString::number(span.target), words)
                        : QStringLiteral("<i>%1</i>").arg(words);
            break;
        }
    }
    return html;
}

// The example's line breaks and spacing survive because of the pre element. The shading is a table
// cell with a background colour, which Qt's rich text can pad.
QString exampleHtml(const std::string& text) {
    return QStringLiteral("<table width=\"100%\" cellpadding=\"8\" cellspacing=\"0\" "
                          "bgcolor=\"#f2f4f7\" style=\"margin-top: 4px; margin-bottom: 10px;\">"
                          "<tr><td><pre style=\"margin: 0px;\">%1</pre></td></tr></table>")
        .arg(escaped(text));
}

// The blocks of a topic. Lists gather their items; a field list shows the listed topics as a
// table of names and explanations (their own field lists are not followed).
QString blocksHtml(const HelpFile& file, const std::vector<HelpBlock>& blocks, bool links,
                   bool fields) {
    QString html;
    // The tag of the list now open, or null. Neighbouring items of one kind share a list; a change
    // of kind or any other block closes it first, so bullet, bullet, numbered gives one ul with
    // two items and then an ol.
    const char* openList = nullptr;
    auto closeList = [&] {
        if (openList)
            html += QStringLiteral("</%1>").arg(QLatin1String(openList));
        openList = nullptr;
    };
    auto listOf = [&](const char* tag) {
        if (openList == tag)
            return;
        closeList();
        html += QStringLiteral("<%1>").arg(QLatin1String(tag));
        openList = tag;
    };
    for (const HelpBlock& block : blocks) {
        switch (block.kind) {
        case HelpBlock::Kind::bullet:
            listOf("ul");
            html += QStringLiteral("<li>%1</li>").arg(spansHtml(file, block.spans, links));
            continue;
        case HelpBlock::Kind::numbered:
            listOf("ol");
            html += QStringLiteral("<li>%1</li>").arg(spansHtml(file, block.spans, links));
            continue;
        default:
            break;
        }
        closeList();
        switch (block.kind) {
        case HelpBlock::Kind::heading:
            html += QStringLiteral("<h3>%1</h3>").arg(spansHtml(file, block.spans, links));
            break;
        case HelpBlock::Kind::example:
            if (!block.spans.empty())
                html += exampleHtml(block.spans.front().text);
            break;
        case HelpBlock::Kind::fields: {
            // The nested call below passes false for fields, so the tables go one level deep.
            // Without that, a topic that lists itself, directly or through another, would recurse
            // without end.
            if (!fields)
                break;
            html += QStringLiteral("<table width=\"100%\" cellpadding=\"5\" cellspacing=\"0\" "
                                   "style=\"margin-top: 6px; margin-bottom: 10px;\">");
            bool shaded = false;
            for (DWORD context : block.fields) {
                const HelpTopic* shown = file.topic(context);
                if (!shown)
                    continue;
                html +=
                    QStringLiteral("<tr%1><td width=\"28%\" valign=\"top\" class=\"field\">"
                                   "%2</td><td valign=\"top\">%3</td></tr>")
                        .arg(shaded ? QStringLiteral(" bgcolor=\"#f6f8fa\"") : QString(),
                             escaped(shown->title), blocksHtml(file, shown->blocks, links, false));
                // Flipped only for rows really written, so a number without a topic leaves no gap
                // in the alternating shades.
                shaded = !shaded;
            }
            html += QStringLiteral("</table>");
            break;
        }
        default:
            html += QStringLiteral("<p>%1</p>").arg(spansHtml(file, block.spans, links));
            break;
        }
    }
    closeList();
    return html;
}

// Empty for pop-up topics and for a subject index out of range; topicHtml then leaves the subject
// line out.
QString subjectOf(const HelpFile& file, const HelpTopic& topic) {
    if (topic.popup || topic.subject >= file.subjects().size())
        return {};
    return escaped(file.subjects()[topic.subject].title);
}

QTreeWidgetItem* findItem(QTreeWidget* list, DWORD page) {
    for (int s = 0; s < list->topLevelItemCount(); ++s) {
        QTreeWidgetItem* subject = list->topLevelItem(s);
        for (int t = 0; t < subject->childCount(); ++t)
            if (subject->child(t)->data(0, Qt::UserRole).toUInt() == page)
                return subject->child(t);
    }
    return nullptr;
}

} // namespace

QString topicHtml(const HelpFile& file, const HelpTopic& topic) {
    QString html;
    if (const QString subject = subjectOf(file, topic); !subject.isEmpty())
        html += QStringLiteral("<p class=\"subject\">%1</p>").arg(subject);
    html += QStringLiteral("<h1>%1</h1>").arg(escaped(topic.title));
    html += blocksHtml(file, topic.blocks, true, true);
    return html;
}

// Only the paragraph tags written by blocksHtml can match the replacement, since a "<p>" in the
// help text has already been escaped. Links and field tables are left out.
QString popupHtml(const HelpFile& file, const HelpTopic& topic) {
    // A label has no style sheet for its text: the paragraphs are kept close by hand.
    return QStringLiteral("<p style=\"margin: 0px;\"><b>%1</b></p>%2")
        .arg(escaped(topic.title),
             blocksHtml(file, topic.blocks, false, false)
                 .replace(QStringLiteral("<p>"),
                          QStringLiteral("<p style=\"margin-top: 4px; margin-bottom: 0px;\">")));
}

QString indexHtml(const HelpFile& file) {
    QString html = QStringLiteral(
        "<h1>Contents</h1><p>Choose a topic below, or type a word in the search field at the "
        "left. While you work, press <b>F1</b> on a highlighted menu command, or in any dialog, "
        "to read about it.</p>");
    // Two columns, balanced by the number of lines each subject takes.
    const auto& subjects = file.subjects();
    // A subject counts as its topics plus 2 for its heading and spacing. It goes into the left
    // column while less than half the total is filled: subjects of 3, 5 and 2 topics weigh 5, 7
    // and 4 of 16, so the first two go left (0 and 5 filled) and the third, at 12, goes right.
    std::size_t total = 0;
    for (const HelpSubject& subject : subjects)
        total += subject.topics.size() + 2;
    QString columns[2];
    std::size_t filled = 0;
    for (const HelpSubject& subject : subjects) {
        QString& column = columns[filled * 2 < total ? 0 : 1];
        column += QStringLiteral("<h2>%1</h2><ul>").arg(escaped(subject.title));
        for (std::size_t t : subject.topics) {
            const HelpTopic& topic = file.topics()[t];
            column += QStringLiteral("<li><a href=\"%1:%2\">%3</a></li>")
                          .arg(QLatin1String(kLinkScheme), QString::number(topic.context()),
                               escaped(topic.title));
        }
        column += QStringLiteral("</ul>");
        filled += subject.topics.size() + 2;
    }
    html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                           "<td width=\"50%\" valign=\"top\">%1</td>"
                           "<td width=\"50%\" valign=\"top\">%2</td></tr></table>")
                .arg(columns[0], columns[1]);
    return html;
}

HelpWindow::HelpWindow(std::shared_ptr<const HelpFile> file) : file_(std::move(file)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    resize(920, 660);

    // One lower-case text for each topic, in the order of file_->topics(). The search finds a
    // topic's text by its index there, so the two must stay in step.
    for (const HelpTopic& topic : file_->topics())
        searchText_.push_back(fromUtf8(file_->plainText(topic)).toLower());

    auto* contents = new QToolButton;
    contents->setText(QStringLiteral("Contents"));
    contents->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    backButton_ = new QToolButton;
    backButton_->setText(QStringLiteral("Back"));
    backButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    forwardButton_ = new QToolButton;
    forwardButton_->setText(QStringLiteral("Forward"));
    forwardButton_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    for (QToolButton* button : {contents, backButton_, forwardButton_}) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
    }
    connect(contents, &QToolButton::clicked, this, [this] { showIndex(); });
    connect(backButton_, &QToolButton::clicked, this, [this] { back(); });
    connect(forwardButton_, &QToolButton::clicked, this, [this] { forward(); });

    searchField_ = new QLineEdit;
    searchField_->setPlaceholderText(QStringLiteral("Search the help"));
    searchField_->setClearButtonEnabled(true);
    connect(searchField_, &QLineEdit::textChanged, this,
            [this](const QString& words) { search(words); });

    list_ = new QTreeWidget;
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(true);
    list_->setUniformRowHeights(true);
    list_->setIndentation(14);
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent())
            showTopic(item->data(0, Qt::UserRole).toUInt());
        else
            item->setExpanded(!item->isExpanded());
    });
    // Covers opening a topic from the keyboard. Where one mouse action sends both signals, the
    // second showTopic changes nothing, because go ignores the page already shown.
    connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item->parent())
            showTopic(item->data(0, Qt::UserRole).toUInt());
    });

    page_ = new QTextBrowser;
    // Links carry topic numbers, not addresses of documents, so the browser must not try to load
    // them itself; it only reports the click.
    page_->setOpenLinks(false);
    page_->setFrameShape(QFrame::NoFrame);
    // Qt applies a default style sheet only to HTML set after it, so this has to come before the
    // first display.
    page_->document()->setDefaultStyleSheet(QString::fromLatin1(kPageStyle));
    page_->document()->setDocumentMargin(18);
    QFont font = page_->font();
    font.setPointSizeF(font.pointSizeF() * 1.1);
    page_->setFont(font);
    connect(page_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { followLink(url); });

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(6, 0, 0, 6);
    leftLayout->setSpacing(4);
    leftLayout->addWidget(searchField_);
    leftLayout->addWidget(list_);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(left);
    split->addWidget(page_);
    split->setStretchFactor(1, 1);
    split->setSizes({270, 650});
    split->setChildrenCollapsible(false);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 2);
    bar->addWidget(contents);
    bar->addWidget(backButton_);
    bar->addWidget(forwardButton_);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(split, 1);

    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, this, [this] { back(); });
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, this, [this] { forward(); });
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        searchField_->setFocus();
        searchField_->selectAll();
    });

    // The order matters: display marks the current page in the tree and reads the history, so both
    // must be filled first. The contents page is the first entry, which makes it the place that
    // Back ends at.
    fillList();
    history_.push_back(kIndexPage);
    display();
}

void HelpWindow::fillList() {
    QFont bold = list_->font();
    bold.setBold(true);
    for (const HelpSubject& subject : file_->subjects()) {
        auto* heading = new QTreeWidgetItem(list_, {fromUtf8(subject.title)});
        heading->setFont(0, bold);
        // Enabled but not selectable: a subject has no page of its own, and a click on it just
        // opens or closes its branch.
        heading->setFlags(Qt::ItemIsEnabled);
        for (std::size_t t : subject.topics) {
            const HelpTopic& topic = file_->topics()[t];
            auto* item = new QTreeWidgetItem(heading, {fromUtf8(topic.title)});
            // The topic number is how the tree refers back to the file. Clicks, findItem, search
            // and listedTopics all read it from this role.
            item->setData(0, Qt::UserRole, static_cast<uint>(topic.context()));
            item->setToolTip(0, fromUtf8(topic.title));
        }
    }
}

void HelpWindow::showTopic(DWORD context) {
    const HelpTopic* topic = file_->topic(context);
    // An unknown number leads to the contents page. For a known one the topic's own number is
    // stored, the same one the tree items carry, so that the page can be found in the list.
    go(topic ? topic->context() : kIndexPage);
}

void HelpWindow::showIndex() {
    go(kIndexPage);
}

void HelpWindow::go(DWORD page) {
    // Asking again for the page on show adds no entry, so Back does not stop at the same page
    // twice in a row.
    if (page == currentPage())
        return;
    // A new page drops everything ahead of the current one. With the contents, 5 and 9 in the
    // history and 5 on show, going to 12 leaves the contents, 5 and 12, and Forward has nowhere to
    // go.
    history_.resize(position_ + 1);
    history_.push_back(page);
    position_ = history_.size() - 1;
    display();
}

void HelpWindow::back() {
    if (!canGoBack())
        return;
    --position_;
    display();
}

void HelpWindow::forward() {
    if (!canGoForward())
        return;
    ++position_;
    display();
}

DWORD HelpWindow::currentPage() const {
    return history_[position_];
}

// Draws whatever the history's current entry says and changes no history itself, so go, back and
// forward set the position first and then call it. A number without a topic is drawn as the
// contents page.
void HelpWindow::display() {
    const HelpTopic* topic = file_->topic(currentPage());
    page_->setHtml(topic ? topicHtml(*file_, *topic) : indexHtml(*file_));
    setWindowTitle(topic ? QStringLiteral("%1 - %2").arg(QString::fromLatin1(kWindowTitle),
                                                         fromUtf8(topic->title))
                         : QString::fromLatin1(kWindowTitle));
    backButton_->setEnabled(canGoBack());
    forwardButton_->setEnabled(canGoForward());
    markInList(currentPage());
}

void HelpWindow::markInList(DWORD page) {
    QTreeWidgetItem* item = page == kIndexPage ? nullptr : findItem(list_, page);
    // Holds back the tree's signals while the selection follows the page, so that this is not
    // announced as a choice by the user. On the contents page the null item clears the selection.
    QSignalBlocker quiet(list_);
    list_->setCurrentItem(item);
    if (item) {
        item->parent()->setExpanded(true);
        list_->scrollToItem(item);
    }
}

void HelpWindow::followLink(const QUrl& url) {
    if (url.scheme() != QLatin1String(kLinkScheme))
        return;
    bool ok = false;
    // For "topic:12" the path is "12". Anything that is not a whole number is ignored, and a
    // number without a topic ends at the contents page.
    const uint context = url.path().toUInt(&ok);
    if (ok)
        showTopic(context);
}

void HelpWindow::search(const QString& words) {
    // Differs only when the search comes from code instead of the field. The field is then brought
    // into line with its signals blocked, or setText would start the same search a second time.
    if (searchField_->text() != words) {
        QSignalBlocker quiet(searchField_);
        searchField_->setText(words);
    }
    // A topic matches when it contains every word, in any order and also inside longer words: "pri
    // set" finds a topic with "print" and "settings". An empty field gives no words, so every
    // topic matches and is shown again.
    const QStringList wanted = words.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int s = 0; s < list_->topLevelItemCount(); ++s) {
        QTreeWidgetItem* subject = list_->topLevelItem(s);
        bool any = false;
        for (int t = 0; t < subject->childCount(); ++t) {
            QTreeWidgetItem* item = subject->child(t);
            const HelpTopic* topic = file_->topic(item->data(0, Qt::UserRole).toUInt());
            // The topic's distance from the start of the topics array is its index in searchText_.
            // This relies on file_->topic returning a pointer into that same array.
            const QString& text =
                searchText_[static_cast<std::size_t>(topic - file_->topics().data())];
            bool match = true;
            for (const QString& word : wanted)
                match = match && text.contains(word);
            item->setHidden(!match);
            any = any || match;
        }
        subject->setHidden(!any);
        // Subjects with hits are opened to show them. When the search is cleared, the branches
        // stay as they are.
        if (!wanted.isEmpty())
            subject->setExpanded(any);
    }
}

std::vector<DWORD> HelpWindow::listedTopics() const {
    std::vector<DWORD> shown;
    for (int s = 0; s < list_->topLevelItemCount(); ++s) {
        const QTreeWidgetItem* subject = list_->topLevelItem(s);
        if (subject->isHidden())
            continue;
        for (int t = 0; t < subject->childCount(); ++t)
            if (!subject->child(t)->isHidden())
                shown.push_back(subject->child(t)->data(0, Qt::UserRole).toUInt());
    }
    return shown;
}

HelpPopup::HelpPopup(const HelpFile& file, const HelpTopic& topic) : QFrame(nullptr, Qt::Popup) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("helpPopup"));
    setStyleSheet(QStringLiteral("#helpPopup { background-color: #fffbe6; "
                                 "border: 1px solid #b8a35c; }"));
    label_ = new QLabel(popupHtml(file, topic));
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    label_->setStyleSheet(QStringLiteral("color: #1f2328; background: transparent;"));
    // A short text gets a box just wide enough for it on one line, a longer one the full width and
    // wrapping: 200 pixels of text give 208, and 900 give 380. The width is fixed so that the
    // height can follow from it.
    const QFontMetrics metrics(label_->font());
    const int natural = metrics.horizontalAdvance(fromUtf8(file.plainText(topic)));
    label_->setFixedWidth(std::min(kPopupWidth, natural + 8));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 9, 12, 9);
    layout->addWidget(label_);
    text_ = fromUtf8(file.plainText(topic));
    setAccessibleName(fromUtf8(topic.title));
}

void HelpPopup::popUp(const QRect& anchor) {
    // Shown first, so that the style has given the box its final size before it is placed.
    adjustSize();
    show();
    const QSize size = this->size();
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Six pixels below the anchor, or above it if the bottom would leave the screen. For an anchor
    // from 1000 to 1019, a box 100 high and a last screen row of 1039, 1025 does not fit and the
    // box goes to 894.
    QPoint at(anchor.left(), anchor.bottom() + 6);
    if (at.y() + size.height() > room.bottom())
        at.setY(anchor.top() - size.height() - 6);
    // std::clamp needs a lower bound no greater than the upper one. The inner max keeps that true
    // for a box wider than the screen, which then starts at the left edge.
    at.setX(
        std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(
        std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    move(at);
}

QString HelpPopup::text() const {
    return text_;
}

void HelpPopup::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

void HelpPopup::keyPressEvent(QKeyEvent* event) {
    event->accept();
    close();
}

namespace {

// What WinHelp works with: the file read once, the window while it is open, and the pop-up.
class HelpSystem {
public:
    BOOL answer(HWND owner, const char* name, UINT command, std::uintptr_t data) {
        // Answered before anything is loaded, so closing the help can never end in a message about
        // a missing file.
        if (command == HELP_QUIT) {
            quit();
            return TRUE;
        }
        if (command != HELP_CONTEXT && command != HELP_INDEX && command != HELP_CONTEXTPOPUP)
            return FALSE;
        // Needed before load, which may have to show a message box, as well as before any window.
        ensureApplication();
        if (!load(owner, name))
            return FALSE;
        // A value beyond 32 bits becomes 0 instead of being cut off, since cutting could hit an
        // unrelated topic: 0x100000005 would turn into 5.
        const DWORD context = data <= 0xFFFFFFFFu ? static_cast<DWORD>(data) : 0;
        if (command == HELP_CONTEXTPOPUP) {
            // A pop-up request for an unknown topic falls through to the window, where showTopic
            // turns it into the contents page, so the user still gets some help.
            if (const HelpTopic* topic = file_->topic(context)) {
                popUp(*topic);
                return TRUE;
            }
        }
        HelpWindow& shown = window();
        if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP)
            shown.showTopic(context);
        else
            shown.showIndex();
        return TRUE;
    }

private:
    bool load(HWND owner, const char* name) {
        const std::string path = findHelpFile(name);
        // The file is read again only when the name leads to another path.
        if (file_ && path == path_)
            return true;
        std::optional<HelpFile> read;
        if (!path.empty())
            read = loadHelpFile(path);
        // Returning here leaves path_ and file_ untouched, so after a failed request the file
        // loaded before still serves the next one.
        if (!read || read->empty()) {
            const std::string text = "Help is not available: the help file " +
                                     std::string(name ? name : "") + " cannot be found or read.";
            MessageBox(owner, text.c_str(), kWindowTitle, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        if (window_)
            window_->close();
        path_ = path;
        // A window holds its own share of the file it was built from, so replacing this pointer
        // does not free the file it is reading.
        file_ = std::make_shared<const HelpFile>(std::move(*read));
        return true;
    }

    HelpWindow& window() {
        if (!window_) {
            window_ = new HelpWindow(file_);
            placeOnScreen(*window_);
        }
        if (window_->isMinimized())
            window_->showNormal();
        window_->show();
        window_->raise();
        window_->activateWindow();
        return *window_;
    }

    // Whole on the screen the program is on, at most its natural size, in the middle.
    static void placeOnScreen(QWidget& window) {
        QScreen* screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen()
                                                       : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        // At most nine tenths of the free area each way. On an area of 1000 x 700 the window's 920
        // x 660 shrinks to 900 x 630; on a large screen it stays as it is.
        const QSize size = window.size().boundedTo(area.size() * 9 / 10);
        window.resize(size);
        window.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }

    // Beside the control that has the focus, or at the mouse pointer when none has.
    void popUp(const HelpTopic& topic) {
        if (popup_)
            popup_->close();
        // Worked out before the pop-up exists, because once shown it could take the focus itself
        // and be anchored to its own place.
        QRect anchor(QCursor::pos(), QSize(1, 1));
        if (QWidget* focus = QApplication::focusWidget(); focus && focus->isVisible())
            anchor = QRect(focus->mapToGlobal(QPoint(0, 0)), focus->size());
        popup_ = new HelpPopup(*file_, topic);
        popup_->popUp(anchor);
    }

    void quit() {
        if (popup_)
            popup_->close();
        if (window_)
            window_->close();
    }

    std::string path_;
    std::shared_ptr<const HelpFile> file_;
    // Both widgets are deleted by Qt after they close. QPointer turns null at that moment, where a
    // plain pointer would keep the old address.
    QPointer<HelpWindow> window_;
    QPointer<HelpPopup> popup_;
};

} // namespace

} // namespace winsys::qt

namespace winsys {

HelpViewer installHelpWindow() {
    // The callable owns the HelpSystem through its captured pointer, so the loaded file and the
    // window pointers last as long as the viewer or a copy of it does. The viewer installed before
    // is returned to the caller.
    auto system = std::make_shared<qt::HelpSystem>();
    return installHelpViewer(
        [system](HWND owner, const char* name, UINT command, std::uintptr_t data) {
            return system->answer(owner, name, command, data);
        });
}

} // namespace winsys
