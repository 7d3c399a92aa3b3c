/*
 * Presents Qt widgets as Windows controls that a program drives with messages. createNativeControl
 * picks a control object by class name; controlWindowProc offers messages to its handle and
 * answers the common text messages when handle declines. In the other direction, Qt signals and
 * the event filter become WM_COMMAND, WM_DRAWITEM and scroll messages to the parent. Many changes
 * made for the program run under a ProgramChange, and the selection and text signals test
 * programChange_ before they notify. Controls keep the window handle and look up the Window when
 * they need it.
 */
#include "platform/qt/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include <algorithm>
#include <cstring>

#include "platform/qt/device_context.h"

namespace winsys::qt {

namespace {

// A null lParam reads as the empty string, so the message handlers can build a std::string from it
// without a test of their own.
const char* textArg(LPARAM lParam) {
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

// List boxes that sort compare as Windows' sorted lists did: letters without regard to case.
int compareNoCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for letters beyond ASCII.
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter text sorts first, so "Ab" comes before "abc",
    // while "AB" and "ab" count as equal.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    // The length test comes first, so a text shorter than the prefix fails at once. An empty
    // prefix matches any text.
    return text.size() >= prefix.size() &&
           compareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Windows' edit controls end lines with CR LF; Qt's with LF.
std::string toWindowsLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // "a\nb" grows from 3 to 4 characters. Text that already holds CR LF would get a second
        // CR, so the input must be in Qt's form.
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

// Drops each CR, also one without an LF after it: "a\r\nb" becomes "a\nb".
std::string fromWindowsLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out.push_back(c);
    return out;
}

// Strips the "&" mnemonic marks for widgets that show no mnemonics.
QString withoutMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the mark and lets the next character through unexamined, so "&File" gives "File"
        // and "A && B" gives "A & B". A single "&" at the very end has nothing to mark and stays.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        out.append(text[i]);
    }
    return out;
}

// Shared list work of list boxes and combo boxes, over the model of the Qt widget.
struct ListItems {
    // The owning control sets both functions in its constructor. They ask the live widget at each
    // call, so no second copy of the lines has to be kept in step.
    std::function<int()> count;
    std::function<std::string(int)> text;
    // Lines that start with `prefix` (exact: equal to it), searched after `start` and round.
    int find(int start, const std::string& what, bool exact) const {
        int n = count();
        if (n == 0)
            return -1;
        int first = (start < -1 || start >= n) ? 0 : start + 1;
        for (int k = 0; k < n; ++k) {
            int i = (first + k) % n;
            std::string line = text(i);
            if (exact ? compareNoCase(line, what) == 0 : startsWithNoCase(line, what))
                return i;
        }
        return -1;
    }
    int sortedPosition(const std::string& what) const {
        int n = count();
        // Stops at the first line that sorts after the new one, so equal lines keep their order of
        // arrival: "pear" put into "apple", "Pear", "plum" lands at 2. The result is in order only
        // if the lines already were.
        for (int i = 0; i < n; ++i)
            if (compareNoCase(text(i), what) > 0)
                return i;
        return n;
    }
};

// Lists the entries for LB_DIR and CB_DIR: file names first, then directories in square brackets.
// The pattern may carry a path, which chooses the directory; its last part is the filter for the
// files.
std::vector<std::string> directoryLines(UINT attributes, const char* pattern) {
    QString spec = toQt(pattern ? pattern : "*.*");
    QFileInfo info(spec);
    QDir dir = info.dir();
    QString filter = info.fileName().isEmpty() ? "*" : info.fileName();
    // In Windows "*.*" matches names without a dot too; Qt's wildcard would insist on the dot.
    if (filter == "*.*")
        filter = "*";
    std::vector<std::string> lines;
    // Files are left out just when DDL_EXCLUSIVE and DDL_DIRECTORY are both set; DDL_EXCLUSIVE
    // alone still lists them.
    if (!(attributes & DDL_EXCLUSIVE) || !(attributes & DDL_DIRECTORY)) {
        for (const QString& name :
             dir.entryList(QStringList{filter}, QDir::Files | QDir::CaseSensitive, QDir::Name))
            lines.push_back(fromQt(name));
    }
    if (attributes & DDL_DIRECTORY) {
        // The file filter does not apply to directories. NoDot removes "." but leaves "..", so the
        // way up can appear as "[..]".
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDot, QDir::Name))
            lines.push_back("[" + fromQt(name) + "]");
    }
    return lines;
}

// Owner-drawn lines: each line is drawn by the dialog through WM_DRAWITEM.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The owner becomes the delegate's Qt parent and deletes it. The height is measured once by
    // the caller and holds for each line.
    OwnerDrawDelegate(QObject* owner, int height,
                      std::function<void(QPainter*, UINT, UINT, const QRect&, LONG_PTR)> draw)
        : QStyledItemDelegate(owner), height_(height), draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        // The row's UserRole value goes along as item data. The insert methods and the SETITEMDATA
        // messages of the boxes store it there.
        draw_(painter, static_cast<UINT>(index.row()), state, option.rect,
              static_cast<LONG_PTR>(index.data(Qt::UserRole).toLongLong()));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The width follows the view; the height is the one the parent window gave when the
        // control was created.
        return QSize(option.rect.width(), height_);
    }

private:
    int height_;
    std::function<void(QPainter*, UINT, UINT, const QRect&, LONG_PTR)> draw_;
};

// Asks the parent for the line height through WM_MEASUREITEM. The structure is filled with the
// default first, so a parent that does not change itemHeight gets that height.
int measureItemHeight(Window& window, UINT type, int defaultHeight, int width) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = type;
    mis.CtlID = static_cast<UINT>(window.id);
    mis.itemWidth = static_cast<UINT>(width);
    mis.itemHeight = static_cast<UINT>(defaultHeight);
    SendMessage(window.parent, WM_MEASUREITEM, static_cast<WPARAM>(window.id),
                reinterpret_cast<LPARAM>(&mis));
    // A height of 0, or one that turns negative in the conversion, would leave lines with no room,
    // so the least is 1.
    return std::max(1, static_cast<int>(mis.itemHeight));
}

// ---- Buttons ----

template <typename Base>
class ManualButton : public Base {
public:
    using Base::Base;

protected:
    // The control's check state changes only as the Windows button kind says (see click).
    void nextCheckState() override {}
};

// A button whose whole face is painted by the draw function, which ButtonControl points at
// WM_DRAWITEM. Until draw is set it paints nothing. A button held down is reported as
// ODS_SELECTED.
class OwnerDrawButton : public QAbstractButton {
public:
    explicit OwnerDrawButton(QWidget* parent) : QAbstractButton(parent) {}
    std::function<void(QPainter*, UINT state, const QRect&)> draw;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        UINT state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (hasFocus())
            state |= ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        if (draw)
            draw(&painter, state, rect());
    }
    // There is no text or picture to measure, so the button asks for the size it already has.
    QSize sizeHint() const override { return size(); }
};

// Covers the button kinds with one of two widgets: group_ for a group box, button_ for the others.
// QGroupBox is no QAbstractButton, so code that uses button_ must allow for null.
class ButtonControl : public NativeControl {
public:
    ButtonControl(Window& w, const std::string& cls, QWidget* parent)
        : NativeControl(w.hwnd), style_(w.style), text_(w.title) {
        DWORD type = w.style & BS_TYPEMASK;
        // The Borland classes fix the family of the button, whatever the style says: a BorCheck
        // whose type bits are none of those listed here becomes an automatic check box, and a
        // BorRadio becomes an automatic radio button unless it is a BS_RADIOBUTTON.
        if (cls == "BorCheck" && type != BS_CHECKBOX && type != BS_3STATE && type != BS_AUTO3STATE)
            type = BS_AUTOCHECKBOX;
        if (cls == "BorRadio" && type != BS_RADIOBUTTON)
            type = BS_AUTORADIOBUTTON;
        type_ = type;
        QString label = toQt(w.title);
        switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            // An automatic box is a plain QCheckBox, which Qt toggles before it emits clicked. In
            // the manual kinds a click just notifies, and the mark changes when the program sends
            // BM_SETCHECK.
            auto* box = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE
                            ? new QCheckBox(label, parent)
                            : new ManualButton<QCheckBox>(label, parent);
            // setCheckState later asks isTristate to decide whether the third state can be shown.
            box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            if (w.style & BS_LEFTTEXT)
                box->setLayoutDirection(Qt::RightToLeft);
            button_ = box;
            role_ = ButtonRole::Check;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            // Even the automatic radio button is a manual one for Qt, because checkInGroup does
            // the checking by WS_GROUP. Qt's own exclusivity would join the radio buttons of the
            // same parent widget into one group, so it is switched off as well.
            auto* radio = new ManualButton<QRadioButton>(label, parent);
            radio->setAutoExclusive(false);
            button_ = radio;
            role_ = ButtonRole::Radio;
            break;
        }
        case BS_GROUPBOX: {
            group_ = new QGroupBox(withoutMnemonic(label), parent);
            // A group box lies over the area of the controls it frames; letting the mouse through
            // keeps it from taking their clicks.
            group_->setAttribute(Qt::WA_TransparentForMouseEvents);
            group_->setFocusPolicy(Qt::NoFocus);
            role_ = ButtonRole::Group;
            // Leaves before watch and connect below, which need a button_.
            return;
        }
        case BS_OWNERDRAW: {
            auto* od = new OwnerDrawButton(parent);
            od->draw = [this](QPainter* painter, UINT state, const QRect& rect) {
                drawItem(painter, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, rect, 0);
            };
            button_ = od;
            role_ = ButtonRole::OwnerDraw;
            break;
        }
        default: {
            auto* push = new QPushButton(parent);
            // With autoDefault on, a push button in a QDialog becomes the default when it gets the
            // focus. Here the default follows the style and BM_SETSTYLE instead.
            push->setAutoDefault(false);
            push->setDefault(type == BS_DEFPUSHBUTTON);
            role_ = type == BS_DEFPUSHBUTTON ? ButtonRole::DefaultPush : ButtonRole::Push;
            if (cls == "BorBtn")
                dressBorlandButton(push, w);
            else
                push->setText(label);
            button_ = push;
            break;
        }
        }
        watch(button_);
        // Mouse, keyboard and click() all arrive here, since Qt emits clicked for each of them.
        QObject::connect(button_, &QAbstractButton::clicked, this, [this] { userClicked(); });
    }

    QWidget* widget() const override {
        return group_ ? static_cast<QWidget*>(group_) : static_cast<QWidget*>(button_);
    }
    ButtonRole role() const { return role_; }
    // Returns the stored text and not what the face shows, which can differ: a Borland OK button
    // shows "&OK" whatever its title, and a picture button shows no text.
    std::string text() const override { return text_; }
    void setText(const std::string& text) override {
        text_ = text;
        if (group_)
            group_->setTitle(withoutMnemonic(toQt(text)));
        else if (button_ && !imageButton_)
            button_->setText(toQt(text));
    }

    // Goes through Qt's click, so the check state, the group handling and BN_CLICKED follow as for
    // a mouse click. A disabled button or a group box ignores it.
    void click() {
        if (button_ && button_->isEnabled())
            button_->click();
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM, bool& handled) override {
        handled = true;
        switch (message) {
        case BM_GETCHECK:
            return checkState();
        case BM_SETCHECK: {
            ProgramChange change(*this);
            setCheckState(static_cast<UINT>(wParam));
            return 0;
        }
        case BM_GETSTATE:
            // Adds to the check value 4 while the button is held down and 8 while it has the
            // focus: a checked button with both gives 1 + 4 + 8 = 13.
            return checkState() | (button_ && button_->isDown() ? 0x0004 : 0) |
                   (button_ && button_->hasFocus() ? 0x0008 : 0);
        case BM_SETSTATE:
            if (button_)
                button_->setDown(wParam != 0);
            return 0;
        case BM_SETSTYLE:
            // Moves the default mark between push buttons; other kinds ignore the message. role_
            // must change along with it, because buttonRole reports role_ and not the widget's
            // state.
            if (auto* push = qobject_cast<QPushButton*>(button_)) {
                bool isDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
                push->setDefault(isDefault);
                role_ = isDefault ? ButtonRole::DefaultPush : ButtonRole::Push;
            }
            return 0;
        default:
            handled = false;
            return 0;
        }
    }

private:
    UINT checkState() const {
        // The third state is tested first because Qt's isChecked is also true for a partly checked
        // box, which would then be reported as BST_CHECKED.
        auto* box = qobject_cast<QCheckBox*>(button_);
        if (box && box->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        return button_ && button_->isCheckable() && button_->isChecked() ? BST_CHECKED
                                                                         : BST_UNCHECKED;
    }
    void setCheckState(UINT state) {
        if (!button_ || !button_->isCheckable())
            return;
        // In a three-state box any value other than 0 and BST_INDETERMINATE means checked. In a
        // two-state box BST_INDETERMINATE means checked as well.
        if (auto* box = qobject_cast<QCheckBox*>(button_); box && box->isTristate()) {
            box->setCheckState(state == BST_INDETERMINATE ? Qt::PartiallyChecked
                               : state                    ? Qt::Checked
                                                          : Qt::Unchecked);
            return;
        }
        button_->setChecked(state != BST_UNCHECKED);
    }

    void userClicked() {
        if (programChange_)
            return;
        // The group is brought up to date before BN_CLICKED goes out, so a parent that asks for
        // the check states in its handler gets the new ones.
        if (type_ == BS_AUTORADIOBUTTON)
            checkInGroup();
        notify(BN_CLICKED);
    }

    // An automatic radio button checks itself and clears the others of its group: the
    // controls from the last WS_GROUP at or before it up to the next WS_GROUP.
    void checkInGroup() {
        // Depends on childrenOf giving the siblings in their dialog order. With A (WS_GROUP), B, C
        // and D (WS_GROUP), a click on C walks back to A, then forward over A, B and C, and stops
        // at D.
        Window* self = find(hwnd_);
        if (!self)
            return;
        std::vector<HWND> siblings = childrenOf(self->parent);
        auto at = std::find(siblings.begin(), siblings.end(), hwnd_);
        if (at == siblings.end())
            return;
        auto first = at;
        // The clicked button is tested first, so one that carries WS_GROUP itself starts its own
        // group. With no WS_GROUP before it the group starts at the first sibling.
        while (first != siblings.begin()) {
            Window* w = find(*first);
            if (w && (w->style & WS_GROUP))
                break;
            --first;
        }
        for (auto it = first; it != siblings.end(); ++it) {
            Window* w = find(*it);
            if (!w)
                continue;
            // The first control is exempt from the test, since it normally carries the WS_GROUP
            // that opened the group.
            if (it != first && (w->style & WS_GROUP))
                break;
            // Other controls may stand between the radio buttons and are passed over. The marks
            // are set by message, so they go through each button's own handling.
            if (buttonRole(*w) == ButtonRole::Radio)
                SendMessage(*it, BM_SETCHECK, *it == hwnd_ ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }

    // BWCC's buttons: OK, Cancel and Help with their standard pictures, the others with the
    // pictures "n + 1000" of the resource library.
    void dressBorlandButton(QPushButton* push, Window& w) {
        QStyle* style = QApplication::style();
        // For these three ids the picture and the caption are fixed; the window's title still goes
        // into text_ and is what WM_GETTEXT returns.
        switch (w.id) {
        case IDOK:
            push->setIcon(style->standardIcon(QStyle::SP_DialogOkButton));
            push->setText(QStringLiteral("&OK"));
            return;
        case IDCANCEL:
            push->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton));
            push->setText(QStringLiteral("&Cancel"));
            return;
        case 998:
            push->setIcon(style->standardIcon(QStyle::SP_DialogHelpButton));
            push->setText(QStringLiteral("&Help"));
            return;
        default:
            break;
        }
        // A button with id 5 looks for bitmap 1005 in the resources of the window's instance.
        QImage image = resourceImage(w.instance, ImageKind::Bitmap,
                                     MAKEINTRESOURCE(static_cast<WORD>(w.id + 1000)), QSize());
        if (image.isNull()) {
            push->setText(toQt(w.title));
            return;
        }
        // From here on setText keeps the title off the face, where it would stand beside the
        // picture. The title set at creation is shown as the tool tip.
        imageButton_ = true;
        push->setIcon(QIcon(QPixmap::fromImage(image)));
        push->setIconSize(image.size());
        push->setToolTip(withoutMnemonic(toQt(w.title)));
        image_ = image;
    }

    DWORD style_;
    // The kind after the adjustment for the Borland classes. It stays as created: BM_SETSTYLE
    // changes role_ and not this.
    DWORD type_ = BS_PUSHBUTTON;
    std::string text_;
    QAbstractButton* button_ = nullptr;
    QGroupBox* group_ = nullptr;
    ButtonRole role_ = ButtonRole::Push;
    bool imageButton_ = false;
    QImage image_;
};

// ---- Edit ----

class WinLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

// Wraps one of two widgets, chosen once by ES_MULTILINE: multi_ for several lines, line_ for one;
// the other pointer stays null. Towards the program, text, positions and the limit of a multi-line
// edit count a line end as CR LF, while the widget holds a single LF.
class EditControl : public NativeControl {
public:
    EditControl(Window& w, QWidget* parent) : NativeControl(w.hwnd), style_(w.style) {
        if (w.style & ES_MULTILINE) {
            multi_ = new QPlainTextEdit(parent);
            // Tab moves to the next control of the dialog instead of being typed into the text.
            multi_->setTabChangesFocus(true);
            multi_->setLineWrapMode((w.style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                           : QPlainTextEdit::WidgetWidth);
            multi_->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
            multi_->setReadOnly(w.style & ES_READONLY);
            QObject::connect(multi_, &QPlainTextEdit::textChanged, this,
                             [this] { multiChanged(); });
            watch(multi_);
        } else {
            line_ = new WinLineEdit(parent);
            line_->setMaxLength(32767);
            line_->setReadOnly(w.style & ES_READONLY);
            if (w.style & ES_PASSWORD)
                line_->setEchoMode(QLineEdit::Password);
            if ((w.style & 3) == ES_RIGHT)
                line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            else if ((w.style & 3) == ES_CENTER)
                line_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            if (!(w.style & WS_BORDER))
                line_->setFrame(false);
            // textEdited is not raised by QLineEdit's setText. That is why setText below calls
            // applyCase itself, and why applyCase can put the changed text back without being
            // called again.
            QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString&) {
                applyCase();
                if (!programChange_)
                    notify(EN_CHANGE);
            });
            watch(line_);
        }
        // The title takes the same way as later texts, so line ends, case and limit apply to it,
        // and it runs under a ProgramChange.
        setText(w.title);
    }

    QWidget* widget() const override {
        return multi_ ? static_cast<QWidget*>(multi_) : static_cast<QWidget*>(line_);
    }

    std::string text() const override {
        if (multi_)
            return toWindowsLines(fromQt(multi_->toPlainText()));
        return fromQt(line_->text());
    }
    void setText(const std::string& text) override {
        ProgramChange change(*this);
        if (multi_) {
            multi_->setPlainText(toQt(fromWindowsLines(text)));
        } else {
            line_->setText(toQt(text));
            applyCase();
        }
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        handled = true;
        switch (message) {
        case EM_LIMITTEXT: {
            // A value of 0 means 32767, and larger ones are capped at 65535. QPlainTextEdit has no
            // limit of its own, so for multi_ the new value takes effect when multiChanged next
            // runs.
            limit_ = wParam == 0 ? 32767 : static_cast<int>(std::min<WPARAM>(wParam, 65535));
            if (line_)
                line_->setMaxLength(limit_);
            return 0;
        }
        case EM_GETSEL: {
            auto [start, end] = selection();
            // The start goes into the low word and the end into the high word: a selection from 3
            // to 7 gives 0x00070003.
            return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
        }
        case EM_SETSEL: {
            // Reading the words as signed lets 0xFFFF mean -1. An lParam of 0xFFFF0000 is start 0
            // and end -1, which selects the whole text; a start of -1 removes the selection.
            int start = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            int end = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            select(start, end);
            return TRUE;
        }
        case EM_REPLACESEL: {
            QString text = toQt(fromWindowsLines(textArg(lParam)));
            // Keeps EN_CHANGE from going out for text the program puts in itself. The limit still
            // holds, since multiChanged checks it before it looks at programChange_.
            ProgramChange change(*this);
            if (multi_)
                multi_->textCursor().insertText(text);
            else
                line_->insert(text);
            return 0;
        }
        case EM_GETMODIFY:
            return line_ ? line_->isModified() : multi_->document()->isModified();
        case EM_SETMODIFY:
            if (line_)
                line_->setModified(wParam != 0);
            else
                multi_->document()->setModified(wParam != 0);
            return 0;
        case EM_CANUNDO:
            return line_ ? line_->isUndoAvailable() : multi_->document()->isUndoAvailable();
        // There is no ProgramChange here or in the clipboard messages below, so a change of text
        // that they cause can be reported with EN_CHANGE like typing.
        case EM_UNDO:
        case WM_UNDO:
            if (line_)
                line_->undo();
            else
                multi_->undo();
            return TRUE;
        case EM_SETREADONLY:
            if (line_)
                line_->setReadOnly(wParam != 0);
            else
                multi_->setReadOnly(wParam != 0);
            return TRUE;
        case WM_CUT:
            if (line_)
                line_->cut();
            else
                multi_->cut();
            return 0;
        case WM_COPY:
            if (line_)
                line_->copy();
            else
                multi_->copy();
            return 0;
        case WM_PASTE:
            if (line_)
                line_->paste();
            else
                multi_->paste();
            return 0;
        case WM_CLEAR:
            if (line_)
                line_->del();
            else
                multi_->textCursor().removeSelectedText();
            return 0;
        default:
            handled = false;
            return 0;
        }
    }

    // A single-line edit answers false even with ES_WANTRETURN, since Enter cannot add a line to
    // it.
    bool wantsReturn() const { return multi_ && (style_ & ES_WANTRETURN); }

protected:
    void focusChanged(bool gained) override { notify(gained ? EN_SETFOCUS : EN_KILLFOCUS); }

private:
    std::pair<int, int> selection() const {
        if (line_) {
            int start = line_->selectionStart();
            // QLineEdit gives -1 when nothing is selected; the cursor position then serves as both
            // ends of an empty range.
            if (start < 0)
                return {line_->cursorPosition(), line_->cursorPosition()};
            return {start, start + static_cast<int>(line_->selectedText().size())};
        }
        QTextCursor c = multi_->textCursor();
        // Positions count CR LF as two characters, as the program counts them.
        auto windowsPos = [this](int pos) {
            // The block number equals the count of line ends before pos, and each of them is one
            // character longer for the program. In "ab\ncd" the "c" is at 3 for Qt and at 3 + 1 =
            // 4 for the program.
            return pos + multi_->document()->findBlock(pos).blockNumber();
        };
        return {windowsPos(c.selectionStart()), windowsPos(c.selectionEnd())};
    }
    void select(int start, int end) {
        if (line_) {
            int length = static_cast<int>(line_->text().size());
            if (start < 0) {
                line_->deselect();
                return;
            }
            // A negative end, or one beyond the text, means the end of the text: 2 and -1 in
            // "hello" select 3 characters from position 2.
            if (end < 0 || end > length)
                end = length;
            start = std::min(start, length);
            line_->setSelection(start, end - start);
            return;
        }
        QString plain = multi_->toPlainText();
        auto qtPos = [&plain](int pos) {
            int q = 0;
            // Undoes windowsPos by walking the text and counting 2 for each line end: position 4
            // in "ab\ncd" passes a, b and the line end and gives 3. A position between CR and LF
            // lands after the line end, and one past the end stops at the end.
            for (int w = 0; q < plain.size() && w < pos; ++q)
                w += plain[q] == '\n' ? 2 : 1;
            return q;
        };
        QTextCursor c = multi_->textCursor();
        if (start < 0) {
            c.clearSelection();
        } else {
            int e = end < 0 ? static_cast<int>(plain.size()) : qtPos(end);
            // The first call places cursor and anchor together; the second moves the cursor alone
            // and so spans the selection.
            c.setPosition(qtPos(start));
            c.setPosition(e, QTextCursor::KeepAnchor);
        }
        // textCursor returned a copy, so the widget sees the change when the copy is set.
        multi_->setTextCursor(c);
    }
    void applyCase() {
        if (!line_ || !(style_ & (ES_UPPERCASE | ES_LOWERCASE)))
            return;
        // setText moves the cursor to the end, which would throw off a user typing in the middle
        // of the text, so the position is kept and restored.
        int cursor = line_->cursorPosition();
        QString text = line_->text();
        QString changed = (style_ & ES_UPPERCASE) ? text.toUpper() : text.toLower();
        // Text already in the right case is left alone, because setText also clears QLineEdit's
        // undo history and its modified mark.
        if (changed != text) {
            line_->setText(changed);
            line_->setCursorPosition(cursor);
        }
    }
    // Keeps a multi-line edit within its limit, counting line ends as Windows does.
    void multiChanged() {
        std::string windows = text();
        if (static_cast<int>(windows.size()) > limit_) {
            // setPlainText raises textChanged and so enters this method again. The shortened text
            // passes the limit there, and the ProgramChange keeps that inner call from notifying.
            ProgramChange change(*this);
            std::string cut = windows.substr(0, static_cast<std::size_t>(limit_));
            // The limit can fall between CR and LF: 3 characters of "ab\r\nc" are "ab\r", and the
            // half line end goes too, leaving "ab".
            if (!cut.empty() && cut.back() == '\r')
                cut.pop_back();
            multi_->setPlainText(toQt(fromWindowsLines(cut)));
            // setPlainText puts the cursor at the start of the text; typing should go on at the
            // end.
            multi_->moveCursor(QTextCursor::End);
            return;
        }
        if (!programChange_)
            notify(EN_CHANGE);
    }

    DWORD style_;
    WinLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    // Counted in the text as the program sees it, with each line end as two. For line_ the
    // widget's own maximum length enforces it.
    int limit_ = 32767;
};

// ---- Static texts, icons, frames and BWCC's shades ----

class StaticControl : public NativeControl {
public:
    // Builds a frame for BorShade and for the rectangle and frame styles, and a label for the
    // rest. widget_ is set in each case; label_ stays null for frames, so for them setText just
    // stores the text.
    StaticControl(Window& w, const std::string& cls, QWidget* parent)
        : NativeControl(w.hwnd), text_(w.title) {
        DWORD type = w.style & SS_TYPEMASK;
        if (cls == "BorShade") {
            auto* frame = new QFrame(parent);
            switch (w.style & 0x0F) {
            case BSS_HDIP:
                frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
                break;
            case BSS_VDIP:
                frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
                break;
            case BSS_HBUMP:
                frame->setFrameStyle(QFrame::HLine | QFrame::Raised);
                break;
            case BSS_VBUMP:
                frame->setFrameStyle(QFrame::VLine | QFrame::Raised);
                break;
            case BSS_RGROUP:
                frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
                break;
            default:
                frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
                break;
            }
            // A shade often lies behind other controls, so the mouse must pass through to them.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget_ = frame;
            return;
        }
        // Relies on the order of the constants: the three filled rectangles come first, then the
        // three outlines, each as black, gray, white.
        if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
            auto* frame = new QFrame(parent);
            QColor colour = type == SS_BLACKRECT || type == SS_BLACKFRAME   ? Qt::black
                            : type == SS_WHITERECT || type == SS_WHITEFRAME ? Qt::white
                                                                            : Qt::gray;
            if (type <= SS_WHITERECT) {
                // A QFrame does not fill its background by itself. Filled rectangles take their
                // colour from the Window role, while a plain box line is drawn in WindowText, as
                // in the branch below.
                frame->setAutoFillBackground(true);
                QPalette palette = frame->palette();
                palette.setColor(QPalette::Window, colour);
                frame->setPalette(palette);
            } else {
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
                QPalette palette = frame->palette();
                palette.setColor(QPalette::WindowText, colour);
                frame->setPalette(palette);
            }
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget_ = frame;
            return;
        }
        label_ = new QLabel(parent);
        // Without this QLabel guesses the format and would show text that looks like markup as
        // rich text.
        label_->setTextFormat(Qt::PlainText);
        if (type == SS_ICON) {
            // For SS_ICON the title names the icon resource and is not shown as text. icon_ is set
            // even when no icon loads, so that setText never replaces the label's content with a
            // name.
            HICON icon = LoadIcon(w.instance, w.title.c_str());
            if (icon)
                label_->setPixmap(iconOf(icon).pixmap(32, 32));
            icon_ = true;
        } else {
            Qt::Alignment align = type == SS_CENTER  ? Qt::AlignHCenter
                                  : type == SS_RIGHT ? Qt::AlignRight
                                                     : Qt::AlignLeft;
            label_->setAlignment(align | Qt::AlignTop);
            label_->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
            noPrefix_ = (w.style & SS_NOPREFIX) != 0;
            showText();
        }
        widget_ = label_;
        watch(label_);
    }

    QWidget* widget() const override { return widget_; }
    // The text label, null for an icon or a frame.
    QLabel* label() const { return icon_ ? nullptr : label_; }
    bool noPrefix() const { return noPrefix_; }
    std::string text() const override { return text_; }
    void setText(const std::string& text) override {
        text_ = text;
        if (label_ && !icon_)
            showText();
    }
    LRESULT handle(UINT, WPARAM, LPARAM, bool& handled) override {
        // Statics take no messages of their own; WM_SETTEXT and WM_GETTEXT reach text and setText
        // through controlWindowProc.
        handled = false;
        return 0;
    }
    void showText() {
        QString text = toQt(text_);
        // QLabel underlines the letter after "&" just when it has a buddy; otherwise it would show
        // the "&" itself, so the marks are taken out. With SS_NOPREFIX an "&" is an ordinary
        // character and stays.
        if (!noPrefix_ && label_->buddy()) {
            label_->setTextFormat(Qt::PlainText);
            label_->setText(text);
        } else {
            label_->setText(noPrefix_ ? text : withoutMnemonic(text));
        }
    }

private:
    std::string text_;
    QWidget* widget_ = nullptr;
    QLabel* label_ = nullptr;
    bool icon_ = false;
    bool noPrefix_ = false;
};

// ---- List boxes ----

class ListBoxControl : public NativeControl {
public:
    ListBoxControl(Window& w, QWidget* parent) : NativeControl(w.hwnd), style_(w.style) {
        list_ = new QListWidget(parent);
        list_->setUniformItemSizes(true);
        // LBS_EXTENDEDSEL wins when both styles are set. The message handler asks this mode later
        // to tell single from multiple selection.
        list_->setSelectionMode((w.style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                                : (w.style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                              : QAbstractItemView::SingleSelection);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ownerDraw_ = (w.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
        // An owner-drawn box without LBS_HASSTRINGS holds no text: the lParam of an added line is
        // then a value for the parent to draw from, and must not be read as a pointer to
        // characters.
        hasStrings_ = !ownerDraw_ || (w.style & LBS_HASSTRINGS);
        if (ownerDraw_) {
            int height = measureItemHeight(w, ODT_LISTBOX, list_->fontMetrics().height() + 2, 0);
            list_->setItemDelegate(new OwnerDrawDelegate(
                list_, height,
                [this](QPainter* p, UINT item, UINT state, const QRect& rect, LONG_PTR data) {
                    drawItem(p, ODT_LISTBOX, item, ODA_DRAWENTIRE, state, rect, data);
                }));
        }
        QObject::connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
            // Changes made by messages run under the ProgramChange in handle and are not reported;
            // the user's are, provided the box has LBS_NOTIFY.
            if (!programChange_ && (style_ & LBS_NOTIFY))
                notify(LBN_SELCHANGE);
        });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
            if (!programChange_ && (style_ & LBS_NOTIFY))
                notify(LBN_DBLCLK);
        });
        items_.count = [this] { return list_->count(); };
        items_.text = [this](int i) { return lineText(i); };
        watch(list_);
    }

    QWidget* widget() const override { return list_; }

    std::string lineText(int i) const {
        QListWidgetItem* item = list_->item(i);
        return item ? fromQt(item->text()) : std::string();
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        handled = true;
        // Covers the whole switch, so that no case has to guard its own change of selection or
        // content.
        ProgramChange change(*this);
        int count = list_->count();
        // Taking wParam through a signed type keeps -1 as -1, which several messages use for
        // "none" or "at the end".
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        bool multi = list_->selectionMode() != QAbstractItemView::SingleSelection;
        switch (message) {
        case LB_ADDSTRING: {
            std::string text = hasStrings_ ? textArg(lParam) : std::string();
            int at = (style_ & LBS_SORT) && hasStrings_ ? items_.sortedPosition(text) : count;
            return insert(at, text, hasStrings_ ? 0 : lParam);
        }
        case LB_INSERTSTRING:
            // An index equal to count is still valid and appends, as does a negative one. LBS_SORT
            // plays no part here; the caller's position holds.
            if (index > count)
                return LB_ERR;
            return insert(index < 0 ? count : index, hasStrings_ ? textArg(lParam) : "",
                          hasStrings_ ? 0 : lParam);
        case LB_DELETESTRING:
            if (index < 0 || index >= count)
                return LB_ERR;
            // takeItem removes the item from the list and gives up its ownership, so it must be
            // deleted here.
            delete list_->takeItem(index);
            return list_->count();
        case LB_RESETCONTENT:
            list_->clear();
            return 0;
        case LB_SETSEL: {
            if (!multi)
                return LB_ERR;
            // LB_SETSEL carries the flag in wParam and the line in lParam, the other way round
            // from the index read above. Line -1 means all lines.
            int at = static_cast<int>(lParam);
            if (at == -1) {
                for (int i = 0; i < count; ++i)
                    list_->item(i)->setSelected(wParam != 0);
                return 0;
            }
            if (at < 0 || at >= count)
                return LB_ERR;
            list_->item(at)->setSelected(wParam != 0);
            return 0;
        }
        case LB_SETCURSEL:
            if (multi)
                return LB_ERR;
            // An index of -1 is the way to clear the selection, and LB_ERR is the answer then too,
            // so a caller cannot take it as failure.
            if (index < 0 || index >= count) {
                list_->clearSelection();
                list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
                return LB_ERR;
            }
            list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            list_->scrollToItem(list_->item(index));
            return index;
        case LB_GETSEL:
            if (index < 0 || index >= count)
                return LB_ERR;
            return list_->item(index)->isSelected() ? 1 : 0;
        case LB_GETCURSEL: {
            if (multi)
                return list_->currentRow() < 0 ? LB_ERR : list_->currentRow();
            // In a single-selection box the current row may be unselected, so the selection itself
            // is asked. With multiple selection the current row is returned, selected or not.
            auto selected = list_->selectedItems();
            return selected.isEmpty() ? LB_ERR : list_->row(selected.first());
        }
        case LB_GETTEXT: {
            if (index < 0 || index >= count || !lParam)
                return LB_ERR;
            // Without strings the caller gets the item's value, and lParam must point to room for
            // a LONG_PTR.
            if (!hasStrings_) {
                *reinterpret_cast<LONG_PTR*>(lParam) = itemData(index);
                return sizeof(LONG_PTR);
            }
            std::string text = lineText(index);
            // The message carries no buffer size: the caller must provide text.size() + 1 bytes.
            // LB_GETTEXTLEN returns the length without the terminator, so one byte has to be added
            // to it.
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        case LB_GETTEXTLEN:
            if (index < 0 || index >= count)
                return LB_ERR;
            return static_cast<LRESULT>(lineText(index).size());
        case LB_GETCOUNT:
            return count;
        case LB_SELECTSTRING:
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: {
            // The search starts after index and wraps, so -1 searches from the top. Only
            // LB_FINDSTRINGEXACT compares the whole line; the other two are content with its
            // beginning.
            int found = items_.find(index, textArg(lParam), message == LB_FINDSTRINGEXACT);
            if (found < 0)
                return LB_ERR;
            if (message == LB_SELECTSTRING && !multi)
                list_->setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
            return found;
        }
        case LB_DIR: {
            LRESULT last = LB_ERR;
            for (const std::string& line :
                 directoryLines(static_cast<UINT>(wParam), textArg(lParam))) {
                // Asks the list again for its length, because count was read before the loop and
                // each insert adds a line. The result is the place of the last line added, or
                // LB_ERR if nothing matched.
                int at = (style_ & LBS_SORT) ? items_.sortedPosition(line) : list_->count();
                last = insert(at, line, 0);
            }
            return last;
        }
        case LB_GETTOPINDEX: {
            // Finds the item just inside the top left corner of the view; an empty list gives 0.
            QListWidgetItem* top = list_->itemAt(2, 2);
            return top ? list_->row(top) : 0;
        }
        case LB_SETTOPINDEX:
            if (index < 0 || index >= count)
                return LB_ERR;
            list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
            return 0;
        case LB_GETSELCOUNT:
            if (!multi)
                return LB_ERR;
            return list_->selectedItems().size();
        case LB_GETSELITEMS: {
            if (!multi || !lParam)
                return LB_ERR;
            auto* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            // wParam is the number of ints the caller has room for. With 4 selected lines and room
            // for 3, the first 3 are written and 3 is returned.
            for (int i = 0; i < count && n < index; ++i)
                if (list_->item(i)->isSelected())
                    out[n++] = i;
            return n;
        }
        case LB_GETITEMDATA:
            if (index < 0 || index >= count)
                return LB_ERR;
            return itemData(index);
        case LB_SETITEMDATA:
            if (index < 0 || index >= count)
                return LB_ERR;
            list_->item(index)->setData(Qt::UserRole, static_cast<qlonglong>(lParam));
            return 0;
        case LB_SELITEMRANGE: {
            if (!multi)
                return LB_ERR;
            int first = LOWORD(static_cast<std::uintptr_t>(lParam));
            // Clamping to count - 1 makes a range past the end stop at the last line; in an empty
            // box last is -1 and the loop does not run.
            int last =
                std::min(static_cast<int>(HIWORD(static_cast<std::uintptr_t>(lParam))), count - 1);
            for (int i = first; i <= last; ++i)
                list_->item(i)->setSelected(wParam != 0);
            return 0;
        }
        default:
            handled = false;
            return 0;
        }
    }

protected:
    void focusChanged(bool gained) override {
        if (style_ & LBS_NOTIFY)
            notify(gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    }

private:
    int insert(int at, const std::string& text, LPARAM data) {
        auto* item = new QListWidgetItem(toQt(text));
        // The value goes in before the item joins the list, so the delegate finds it from the
        // first painting on.
        item->setData(Qt::UserRole, static_cast<qlonglong>(data));
        // The list takes ownership of the item. The caller must give a position from 0 to the
        // number of lines, since that same number is returned as the new index.
        list_->insertItem(at, item);
        return at;
    }
    LONG_PTR itemData(int index) const {
        return static_cast<LONG_PTR>(list_->item(index)->data(Qt::UserRole).toLongLong());
    }

    DWORD style_;
    QListWidget* list_;
    bool ownerDraw_ = false;
    bool hasStrings_ = true;
    ListItems items_;
};

// ---- Combo boxes ----

class WinComboBox : public QComboBox {
public:
    WinComboBox(QWidget* parent) : QComboBox(parent) {}
    std::function<void()> onDropDown;
    std::function<void(QPainter*, const QRect&)> drawCurrent;

    void showPopup() override {
        // Runs before the list opens, so a parent that fills the box on CBN_DROPDOWN has its lines
        // in place when the popup is laid out.
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!drawCurrent) {
            QComboBox::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // With text and icon removed the style draws just the frame and the arrow; drawCurrent
        // then paints the chosen line into the field.
        option.currentText.clear();
        option.currentIcon = QIcon();
        style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, this);
        drawCurrent(&painter, field);
    }
};

// Maps the combo box messages onto a QComboBox in much the same way as the list box above, with
// ListItems shared for searching and sorting. An editable box has a line edit of its own, which
// holds the text; in the others the text is that of the chosen line.
class ComboBoxControl : public NativeControl {
public:
    ComboBoxControl(Window& w, QWidget* parent) : NativeControl(w.hwnd), style_(w.style) {
        combo_ = new WinComboBox(parent);
        DWORD type = w.style & CBS_TYPEMASK;
        editable_ = type == CBS_DROPDOWN || type == CBS_SIMPLE;
        combo_->setEditable(editable_);
        // By default QComboBox adds typed text to the list on Enter; here the lines change by the
        // program's messages alone.
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setMaxVisibleItems(12);
        if (editable_) {
            // Qt's completer would finish the user's typing, which a Windows combo box does not do
            // by itself.
            combo_->setCompleter(nullptr);
            QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this,
                             [this](const QString&) {
                                 if (!programChange_)
                                     notify(CBN_EDITCHANGE);
                             });
        }
        ownerDraw_ = (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
        // As in the list box: without strings the lParam of a new line is a value and not text.
        hasStrings_ = !ownerDraw_ || (w.style & CBS_HASSTRINGS);
        int drawnHeight = 0;
        if (ownerDraw_) {
            int height = measureItemHeight(w, ODT_COMBOBOX, combo_->fontMetrics().height() + 2, 0);
            drawnHeight = height;
            combo_->setItemDelegate(new OwnerDrawDelegate(
                combo_, height,
                [this](QPainter* p, UINT item, UINT state, const QRect& rect, LONG_PTR data) {
                    drawItem(p, ODT_COMBOBOX, item, ODA_DRAWENTIRE, state, rect, data);
                }));
            // An editable box shows its text through the line edit, so the field is drawn by the
            // parent just for the drop-down list kind. With nothing chosen the item number is
            // UINT(-1) and the data 0.
            if (!editable_)
                combo_->drawCurrent = [this](QPainter* painter, const QRect& rect) {
                    int current = combo_->currentIndex();
                    UINT state = combo_->hasFocus() ? (ODS_SELECTED | ODS_FOCUS) : 0;
                    if (!combo_->isEnabled())
                        state |= ODS_DISABLED;
                    drawItem(painter, ODT_COMBOBOX, current < 0 ? UINT(-1) : UINT(current),
                             ODA_DRAWENTIRE, state, rect, current < 0 ? 0 : itemData(current));
                };
        }
        // A drop-down box's height in its template includes the list it opens; on screen
        // only the closed field shows.
        if (type != CBS_SIMPLE) {
            // Leaves room for a drawn line: a measured height of 30 makes the box at least 36
            // high, even if Qt would ask for less.
            combo_->setFixedHeight(std::max(combo_->sizeHint().height(), drawnHeight + 6));
        }
        // Not held back by programChange_: CB_SHOWDROPDOWN opens the list through the same
        // showPopup, so it sends CBN_DROPDOWN too.
        combo_->onDropDown = [this] { notify(CBN_DROPDOWN); };
        QObject::connect(combo_, &QComboBox::currentIndexChanged, this, [this](int) {
            if (!programChange_)
                notify(CBN_SELCHANGE);
        });
        items_.count = [this] { return combo_->count(); };
        items_.text = [this](int i) { return fromQt(combo_->itemText(i)); };
        watch(combo_);
        // The field is a widget of its own, and mouse moves over it do not reach a filter set on
        // the box.
        if (editable_)
            watch(combo_->lineEdit());
    }

    QWidget* widget() const override { return combo_; }
    QWidget* focusWidget() const override {
        return editable_ ? static_cast<QWidget*>(combo_->lineEdit()) : combo_;
    }
    bool editable() const { return editable_; }

    std::string text() const override {
        if (editable_)
            return fromQt(combo_->lineEdit()->text());
        return combo_->currentIndex() < 0 ? std::string() : fromQt(combo_->currentText());
    }
    void setText(const std::string& text) override {
        ProgramChange change(*this);
        // A box without a field ignores the text; its line is chosen with CB_SETCURSEL or
        // CB_SELECTSTRING.
        if (editable_)
            combo_->lineEdit()->setText(toQt(text));
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        handled = true;
        ProgramChange change(*this);
        int count = combo_->count();
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        switch (message) {
        case CB_ADDSTRING: {
            std::string text = hasStrings_ ? textArg(lParam) : std::string();
            int at = (style_ & CBS_SORT) && hasStrings_ ? items_.sortedPosition(text) : count;
            return insert(at, text, hasStrings_ ? 0 : lParam);
        }
        case CB_INSERTSTRING:
            if (index > count)
                return CB_ERR;
            return insert(index < 0 ? count : index, hasStrings_ ? textArg(lParam) : "",
                          hasStrings_ ? 0 : lParam);
        case CB_DELETESTRING:
            if (index < 0 || index >= count)
                return CB_ERR;
            combo_->removeItem(index);
            return combo_->count();
        case CB_RESETCONTENT:
            combo_->clear();
            if (editable_)
                combo_->lineEdit()->clear();
            return CB_OKAY;
        case CB_GETCOUNT:
            return count;
        case CB_GETCURSEL:
            return combo_->currentIndex() < 0 ? CB_ERR : combo_->currentIndex();
        case CB_SETCURSEL:
            // Clears both the choice and the field, and answers CB_ERR also for the -1 that asks
            // for this.
            if (index < 0 || index >= count) {
                combo_->setCurrentIndex(-1);
                if (editable_)
                    combo_->lineEdit()->clear();
                return CB_ERR;
            }
            combo_->setCurrentIndex(index);
            return index;
        case CB_GETLBTEXT: {
            if (index < 0 || index >= count || !lParam)
                return CB_ERR;
            if (!hasStrings_) {
                *reinterpret_cast<LONG_PTR*>(lParam) = itemData(index);
                return sizeof(LONG_PTR);
            }
            std::string text = fromQt(combo_->itemText(index));
            // The caller must have room for text.size() + 1 bytes; CB_GETLBTEXTLEN gives the
            // length without the terminator.
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        case CB_GETLBTEXTLEN:
            if (index < 0 || index >= count)
                return CB_ERR;
            return static_cast<LRESULT>(fromQt(combo_->itemText(index)).size());
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            int found = items_.find(index, textArg(lParam), message == CB_FINDSTRINGEXACT);
            if (found < 0)
                return CB_ERR;
            if (message == CB_SELECTSTRING)
                combo_->setCurrentIndex(found);
            return found;
        }
        case CB_GETITEMDATA:
            if (index < 0 || index >= count)
                return CB_ERR;
            return itemData(index);
        case CB_SETITEMDATA:
            if (index < 0 || index >= count)
                return CB_ERR;
            combo_->setItemData(index, static_cast<qlonglong>(lParam), Qt::UserRole);
            return CB_OKAY;
        case CB_LIMITTEXT:
            if (!editable_)
                return FALSE;
            combo_->lineEdit()->setMaxLength(
                wParam == 0 ? 32767 : static_cast<int>(std::min<WPARAM>(wParam, 32767)));
            return TRUE;
        case CB_SHOWDROPDOWN:
            if (wParam)
                combo_->showPopup();
            else
                combo_->hidePopup();
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return combo_->view()->isVisible() ? TRUE : FALSE;
        case CB_DIR: {
            LRESULT last = CB_ERR;
            for (const std::string& line :
                 directoryLines(static_cast<UINT>(wParam), textArg(lParam))) {
                // The length is asked anew for each line, as count dates from before the loop.
                int at = (style_ & CBS_SORT) ? items_.sortedPosition(line) : combo_->count();
                last = insert(at, line, 0);
            }
            return last;
        }
        case CB_GETEDITSEL: {
            if (!editable_)
                return CB_ERR;
            QLineEdit* edit = combo_->lineEdit();
            int start =
                edit->selectionStart() < 0 ? edit->cursorPosition() : edit->selectionStart();
            int end = start + static_cast<int>(edit->selectedText().size());
            return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
        }
        case CB_SETEDITSEL: {
            if (!editable_)
                return CB_ERR;
            QLineEdit* edit = combo_->lineEdit();
            int start = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            int end = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            int length = static_cast<int>(edit->text().size());
            // The same rules as in EditControl::select: a start of -1 removes the selection, and
            // an end of -1 runs to the end. In "hello", 1 and -1 select 4 characters.
            if (start < 0)
                edit->deselect();
            else
                edit->setSelection(std::min(start, length),
                                   (end < 0 || end > length ? length : end) -
                                       std::min(start, length));
            return TRUE;
        }
        default:
            handled = false;
            return 0;
        }
    }

protected:
    void focusChanged(bool gained) override { notify(gained ? CBN_SETFOCUS : CBN_KILLFOCUS); }

private:
    int insert(int at, const std::string& text, LPARAM data) {
        // Adding a line leaves the selection as it was; Qt would select the first line put
        // into an empty box, and fill an editable box's field with it.
        const bool hadSelection = combo_->currentIndex() >= 0;
        const QString typed = editable_ ? combo_->lineEdit()->text() : QString();
        combo_->insertItem(at, toQt(text), static_cast<qlonglong>(data));
        // If a line was already chosen, Qt keeps it chosen, with its index one higher when the new
        // line goes in above it.
        if (!hadSelection) {
            combo_->setCurrentIndex(-1);
            if (editable_)
                combo_->lineEdit()->setText(typed);
        }
        return at;
    }
    LONG_PTR itemData(int index) const {
        return static_cast<LONG_PTR>(combo_->itemData(index, Qt::UserRole).toLongLong());
    }

    DWORD style_;
    WinComboBox* combo_;
    bool editable_ = false;
    bool ownerDraw_ = false;
    bool hasStrings_ = true;
    ListItems items_;
};

// ---- Scroll bar controls ----

class ScrollBarControl : public NativeControl {
public:
    // Reports to the parent with WM_VSCROLL or WM_HSCROLL. The scroll code goes in wParam; lParam
    // has the position in its low word and the control's handle in the high word.
    ScrollBarControl(Window& w, QWidget* parent) : NativeControl(w.hwnd) {
        bar_ = new QScrollBar((w.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        UINT message = (w.style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        // The callback keeps the handle and not a reference to the Window, so after the window is
        // gone the lookup fails and nothing is sent.
        HWND hwnd = w.hwnd;
        connectScrollBar(bar_, [hwnd, message](WPARAM code, int pos) {
            if (Window* self = find(hwnd))
                SendMessage(self->parent, message, code,
                            MAKELPARAM(static_cast<WORD>(pos), handleWord(hwnd)));
        });
        // Also stores the first "winsys.pos", the position that connectScrollBar reports and
        // restores.
        setScrollBarState(bar_, ScrollState{});
        watch(bar_);
    }
    QWidget* widget() const override { return bar_; }
    LRESULT handle(UINT, WPARAM, LPARAM, bool& handled) override {
        handled = false;
        return 0;
    }

private:
    QScrollBar* bar_;
};

} // namespace

// ---- NativeControl ----

void NativeControl::watch(QWidget* widget) {
    widget->installEventFilter(this);
    // Without tracking, Qt delivers mouse moves just while a button is held, and the cursor would
    // not follow the control under it.
    widget->setMouseTracking(true);
}

bool NativeControl::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (Window* w = find(hwnd_)) {
            if (Window* dialog = find(w->parent); dialog && dialog->kind == Kind::Dialog) {
                // The dialog's record is updated before focusChanged sends its notification, so
                // the parent's handler already finds the new focus there.
                dialog->lastFocus = hwnd_;
                focusMovedInDialog(*dialog, *w);
            }
        }
        focusChanged(true);
        break;
    case QEvent::FocusOut: {
        auto* focus = static_cast<QFocusEvent*>(event);
        // A combo box's list taking the focus is not the control losing it.
        if (focus->reason() != Qt::PopupFocusReason)
            focusChanged(false);
        break;
    }
    case QEvent::Enter:
    case QEvent::MouseMove:
        if (Window* w = find(hwnd_))
            setCursorFor(*w, static_cast<QWidget*>(watched), WM_MOUSEMOVE);
        break;
    default:
        break;
    }
    // The filter just observes; returning true would keep the event from the widget.
    return false;
}

void NativeControl::notify(WORD code) {
    // A control whose window can no longer be found stays silent.
    if (Window* w = find(hwnd_))
        sendNotify(*w, code);
}

void NativeControl::drawItem(QPainter* painter, UINT type, UINT item, UINT action, UINT state,
                             const QRect& rect, LONG_PTR data) {
    Window* w = find(hwnd_);
    if (!w)
        return;
    // The parent draws on the painter that Qt has open for this paint event, so the device context
    // lasts for this one message and is released right after it.
    HDC hdc = createPainterDC(painter);
    if (!hdc)
        return;
    DRAWITEMSTRUCT dis;
    dis.CtlType = type;
    dis.CtlID = static_cast<UINT>(w->id);
    dis.itemID = item;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = hwnd_;
    dis.hDC = hdc;
    // QRect's right() and bottom() name the last pixel inside, RECT's the first one outside: a 10
    // pixel wide item at 0 has right() 9 and needs 10.
    dis.rcItem = RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    dis.itemData = data;
    HWND parent = w->parent;
    SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
    releaseDC(hdc);
}

LRESULT sendNotify(Window& control, WORD code) {
    // Packs the message in the 16-bit layout: wParam holds the id, and lParam the handle in its
    // low word and the code in its high word. The mask cuts the id to 16 bits, so -1 arrives as
    // 65535.
    return SendMessage(control.parent, WM_COMMAND, static_cast<WPARAM>(control.id & 0xFFFF),
                       MAKELPARAM(handleWord(control.hwnd), code));
}

// Class names are compared exactly, so they must arrive in these spellings. An unknown class gives
// null, and such a window is left to DefWindowProc by controlWindowProc.
std::unique_ptr<NativeControl> createNativeControl(Window& window, const std::string& className,
                                                   QWidget* parent) {
    std::unique_ptr<NativeControl> control;
    if (className == "BUTTON" || className == "BorBtn" || className == "BorCheck" ||
        className == "BorRadio")
        control = std::make_unique<ButtonControl>(window, className, parent);
    else if (className == "EDIT")
        control = std::make_unique<EditControl>(window, parent);
    else if (className == "STATIC" || className == "BorStatic" || className == "BorShade")
        control = std::make_unique<StaticControl>(window, className, parent);
    else if (className == "LISTBOX")
        control = std::make_unique<ListBoxControl>(window, parent);
    else if (className == "COMBOBOX")
        control = std::make_unique<ComboBoxControl>(window, parent);
    else if (className == "SCROLLBAR")
        control = std::make_unique<ScrollBarControl>(window, parent);
    // Without WS_TABSTOP the Tab key should pass the control by, though a click may still focus
    // it. Widgets with no focus at all, such as labels and group boxes, are left so, or a click
    // would give it to them.
    if (control && !(window.style & WS_TABSTOP) && control->widget()->focusPolicy() != Qt::NoFocus)
        control->widget()->setFocusPolicy(Qt::ClickFocus);
    return control;
}

LRESULT controlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w || !w->control)
        return DefWindowProc(hwnd, message, wParam, lParam);
    bool handled = false;
    // The control has the first word on each message; what follows is the common part for those it
    // declines.
    LRESULT result = w->control->handle(message, wParam, lParam, handled);
    if (handled)
        return result;
    switch (message) {
    case WM_SETTEXT: {
        std::string text = textArg(lParam);
        // The title is kept in step because controlText reads it and not the widget. Typing by the
        // user does not change it, so WM_GETTEXT asks the control.
        w->title = text;
        w->control->setText(text);
        return TRUE;
    }
    case WM_GETTEXT:
        return copyOut(w->control->text(), reinterpret_cast<char*>(lParam),
                       static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->control->text().size());
    // Qt paints the widget itself, so nothing is left for the default handling to draw.
    case WM_PAINT:
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void connectScrollBar(QScrollBar* bar, std::function<void(WPARAM code, int pos)> send) {
    // A Windows scroll bar stays where the program last put it. Qt has already moved the slider
    // when these signals arrive, so it is set back to "winsys.pos", read at that moment in case
    // the program changed it while answering.
    auto restore = [bar] { bar->setSliderPosition(bar->property("winsys.pos").toInt()); };
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, send, restore](int action) {
        WPARAM code = SB_ENDSCROLL;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            // During a drag the thumb follows the mouse, so there is no restore and no
            // SB_ENDSCROLL; both come when the slider is released.
            send(SB_THUMBTRACK, bar->sliderPosition());
            return;
        default:
            return;
        }
        // From position 10 a click on the arrow sends SB_LINEDOWN with 10, not 11. If the program
        // answers by setting 12 the bar goes to 12; if it does nothing the bar returns to 10.
        send(code, bar->property("winsys.pos").toInt());
        send(SB_ENDSCROLL, 0);
        restore();
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, send, restore] {
        send(SB_THUMBPOSITION, bar->sliderPosition());
        send(SB_ENDSCROLL, 0);
        restore();
    });
}

void setScrollBarState(QScrollBar* bar, const ScrollState& state) {
    // The program sets this state itself, so the bar must not signal it back as a user's action.
    QSignalBlocker block(bar);
    // The range must be set before the value, which Qt clamps to it. A max below min collapses the
    // range to min.
    bar->setRange(state.min, std::max(state.min, state.max));
    // A tenth of the range, at least 1: 0 to 100 gives 10, and 0 to 5 gives 1.
    bar->setPageStep(std::max(1, (state.max - state.min) / 10));
    bar->setValue(state.pos);
    bar->setProperty("winsys.pos", state.pos);
}

ButtonRole buttonRole(const Window& control) {
    // A window without a native control, or with one of another kind, has the role None.
    if (!control.control)
        return ButtonRole::None;
    if (auto* button = dynamic_cast<ButtonControl*>(control.control.get()))
        return button->role();
    return ButtonRole::None;
}

void clickButton(Window& control) {
    // The cast yields null for other controls and for none at all, and the call then does nothing.
    if (auto* button = dynamic_cast<ButtonControl*>(control.control.get()))
        button->click();
}

bool wantsReturn(const Window& control) {
    auto* edit = dynamic_cast<EditControl*>(control.control.get());
    return edit && edit->wantsReturn();
}

bool wantsCharacters(const Window& control) {
    // A window with no control object here handles its own input, so it is taken to want
    // characters. Of the controls, edits, list boxes and combo boxes do; buttons, statics and
    // scroll bars do not.
    if (!control.control)
        return true;
    NativeControl* c = control.control.get();
    if (dynamic_cast<EditControl*>(c) || dynamic_cast<ListBoxControl*>(c))
        return true;
    if (dynamic_cast<ComboBoxControl*>(c))
        return true;
    return false;
}

std::string controlText(const Window& control) {
    // In a static with SS_NOPREFIX an "&" marks no mnemonic, so the answer is empty; other windows
    // give their title with its marks.
    if (auto* label = dynamic_cast<StaticControl*>(control.control.get()))
        return label->noPrefix() ? std::string() : control.title;
    return control.title;
}

void setLabelBuddy(Window& label, QWidget* buddy) {
    // label() is null for icons and frames, which have no text to mark. The buddy must be set
    // before showText, which keeps the "&" for the underline just when it finds one.
    if (auto* s = dynamic_cast<StaticControl*>(label.control.get());
        s && s->label() && !s->noPrefix()) {
        s->label()->setBuddy(buddy);
        s->showText();
    }
}

} // namespace winsys::qt
