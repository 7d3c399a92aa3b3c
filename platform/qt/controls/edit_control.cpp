/*
 * Runs a Windows edit control on a QLineEdit, or on a QPlainTextEdit when the style has
 * ES_MULTILINE, and maps EM_ and clipboard messages onto whichever exists. Multi-line text is kept
 * with LF and converted to CR LF on its way to the program, so positions and the length limit are
 * converted as well. Typing comes in through Qt's signals, is adjusted for case or length, and
 * then goes out as EN_CHANGE. Changes under a ProgramChange pass through the same handlers without
 * that notification.
 */
#include "platform/qt/controls/control_kit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstring>

#include "platform/qt/device_context.h"

namespace winsys::qt {

namespace {

// Windows' edit controls end lines with CR LF; Qt's with LF.
std::string toWindowsLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Expects lines that end in a bare LF, as Qt's plain text has them; "a\nb" grows from 3 to
        // 4 characters.
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

// Drops every CR, also one without an LF after it.
std::string fromWindowsLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out.push_back(c);
    return out;
}

class WinLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

class EditControl : public NativeControl {
public:
    EditControl(Window& w, QWidget* parent) : NativeControl(w.hwnd), style_(w.style) {
        // From here on exactly one of multi_ and line_ is set, and the other methods choose their
        // branch by it.
        if (w.style & ES_MULTILINE) {
            multi_ = new QPlainTextEdit(parent);
            // Tab moves on to the next control, as in a dialog, instead of entering a tab
            // character.
            multi_->setTabChangesFocus(true);
            // Lines wrap at the widget's width unless the style asks for horizontal scrolling.
            multi_->setLineWrapMode((w.style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                           : QPlainTextEdit::WidgetWidth);
            multi_->setVerticalScrollBarPolicy((w.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
            multi_->setReadOnly(w.style & ES_READONLY);
            // textChanged also fires for changes made by code, so multiChanged has to test
            // programChange_ itself.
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
            QObject::connect(line_, &QLineEdit::textEdited, this, [this](const QString&) {
                // The case is settled first, so a program that reads the text on EN_CHANGE gets
                // the converted form.
                applyCase();
                if (!programChange_)
                    notify(EN_CHANGE);
            });
            watch(line_);
        }
        // Comes after the widget is set up and connected, so the initial text passes through the
        // same case and length rules as later ones.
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
            // QLineEdit::setText does not emit textEdited, so the handler that converts the case
            // would not run by itself.
            applyCase();
        }
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        handled = true;
        switch (message) {
        case EM_LIMITTEXT: {
            // A limit of 0 restores the default of 32767. For a multi-line edit the new limit
            // takes effect at its next change, in multiChanged.
            limit_ = wParam == 0 ? 32767 : static_cast<int>(std::min<WPARAM>(wParam, 65535));
            if (line_)
                line_->setMaxLength(limit_);
            return 0;
        }
        case EM_GETSEL: {
            auto [start, end] = selection();
            return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
        }
        case EM_SETSEL: {
            // Signed 16-bit halves: 0xFFFF is read as -1, which select() treats as no selection
            // for the start and as the end of the text for the end.
            int start = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            int end = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            select(start, end);
            return TRUE;
        }
        case EM_REPLACESEL: {
            QString text = toQt(fromWindowsLines(textArg(lParam)));
            // Marks the insertion as the program's own, so no EN_CHANGE follows it.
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
        case EM_UNDO:
        case WM_UNDO:
            // Undo, cut, paste and clear run without a ProgramChange, so the edits they make are
            // reported like typing.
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

    // A single-line edit never claims Return, even with ES_WANTRETURN set.
    bool wantsReturn() const override { return multi_ && (style_ & ES_WANTRETURN); }
    bool wantsCharacters() const override { return true; }

protected:
    void focusChanged(bool gained) override { notify(gained ? EN_SETFOCUS : EN_KILLFOCUS); }

private:
    std::pair<int, int> selection() const {
        if (line_) {
            int start = line_->selectionStart();
            // QLineEdit reports -1 when nothing is selected; the cursor position then serves as
            // both ends.
            if (start < 0)
                return {line_->cursorPosition(), line_->cursorPosition()};
            return {start, start + static_cast<int>(line_->selectedText().size())};
        }
        QTextCursor c = multi_->textCursor();
        // Positions count CR LF as two characters, as the program counts them.
        auto windowsPos = [this](int pos) {
            // The block number equals the count of line ends before pos. In "ab\ncd" the "c" is at
            // 3 in block 1, which gives 4, its place in "ab\r\ncd".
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
            // An end that is negative or too large selects up to the end of the text.
            if (end < 0 || end > length)
                end = length;
            start = std::min(start, length);
            line_->setSelection(start, end - start);
            return;
        }
        QString plain = multi_->toPlainText();
        // The inverse of windowsPos: walks the text and counts each LF as two. In "ab\ncd"
        // position 4 leads back to 3, and position 3, between CR and LF, also lands after the line
        // end. A position past the text stops at its end.
        auto qtPos = [&plain](int pos) {
            int q = 0;
            for (int w = 0; q < plain.size() && w < pos; ++q)
                w += plain[q] == '\n' ? 2 : 1;
            return q;
        };
        QTextCursor c = multi_->textCursor();
        if (start < 0) {
            c.clearSelection();
        } else {
            int e = end < 0 ? static_cast<int>(plain.size()) : qtPos(end);
            // The first setPosition places the anchor and the second, with KeepAnchor, stretches
            // the selection from it, so their order matters.
            c.setPosition(qtPos(start));
            c.setPosition(e, QTextCursor::KeepAnchor);
        }
        multi_->setTextCursor(c);
    }
    void applyCase() {
        if (!line_ || !(style_ & (ES_UPPERCASE | ES_LOWERCASE)))
            return;
        // setText moves the cursor to the end, which would disturb typing in the middle of a word,
        // so the position is saved and put back.
        int cursor = line_->cursorPosition();
        QString text = line_->text();
        QString changed = (style_ & ES_UPPERCASE) ? text.toUpper() : text.toLower();
        // setText is skipped when the case is already right, which leaves the cursor and the undo
        // history alone.
        if (changed != text) {
            line_->setText(changed);
            line_->setCursorPosition(cursor);
        }
    }
    // Keeps a multi-line edit within its limit, counting line ends as Windows does.
    void multiChanged() {
        std::string windows = text();
        if (static_cast<int>(windows.size()) > limit_) {
            // setPlainText emits textChanged and enters this method again; the shortened text then
            // fits the limit, and the guard holds back EN_CHANGE.
            ProgramChange change(*this);
            std::string cut = windows.substr(0, static_cast<std::size_t>(limit_));
            // The cut may fall between CR and LF. With a limit of 5, "abcd\r\nx" is cut to
            // "abcd\r", and the lone CR goes too.
            if (!cut.empty() && cut.back() == '\r')
                cut.pop_back();
            multi_->setPlainText(toQt(fromWindowsLines(cut)));
            // setPlainText puts the cursor at the start, so it is moved back to the end of the
            // text.
            multi_->moveCursor(QTextCursor::End);
            return;
        }
        if (!programChange_)
            notify(EN_CHANGE);
    }

    DWORD style_;
    WinLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    // Counted with CR LF as two characters for a multi-line edit; it starts at the same value that
    // the constructor gives line_.
    int limit_ = 32767;
};

} // namespace

std::unique_ptr<NativeControl> makeEditControl(Window& window, QWidget* parent) {
    return std::make_unique<EditControl>(window, parent);
}

} // namespace winsys::qt
