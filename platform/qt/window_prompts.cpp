/*
 * Shows message boxes, beeps, the wait cursor and progress displays through Qt, behind the
 * PromptTable interface that makeWindowPrompts hands out. The box, the beep and the cursor first
 * run ensureApplication, so they also work before the program has made a QApplication. A message
 * box turns Windows type bits into Qt buttons, runs modally, and turns the clicked button back
 * into a Windows id. Progress displays come from a factory given at construction.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/gui/window_prompts.h"
#include "platform/qt/modal.h"
#include "platform/qt/window_system.h"

namespace winsys {

using namespace winsys::qt;

namespace {

class WindowPrompts final : public PromptTable {
public:
    explicit WindowPrompts(ProgressFactory progress) : progress_(std::move(progress)) {}

    int messageBox(HWND owner, const char* text, const char* caption, UINT type) override {
        ensureApplication();
        QMessageBox box(modalParent(owner));
        box.setWindowTitle(toQt(caption ? caption : "Error"));
        box.setText(toQt(text ? text : ""));
        switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONASTERISK:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        // Pairs a Qt button with the Windows id the caller expects, so that one list drives the
        // buttons shown, the default, the Esc answer and the result.
        struct Choice {
            QMessageBox::StandardButton button;
            int id;
        };
        std::vector<Choice> choices;
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            choices = {{QMessageBox::Abort, IDABORT},
                       {QMessageBox::Retry, IDRETRY},
                       {QMessageBox::Ignore, IDIGNORE}};
            break;
        case MB_YESNOCANCEL:
            choices = {{QMessageBox::Yes, IDYES},
                       {QMessageBox::No, IDNO},
                       {QMessageBox::Cancel, IDCANCEL}};
            break;
        case MB_YESNO:
            choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
            break;
        case MB_RETRYCANCEL:
            choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
            break;
        // MB_OK lands here, and so does a type value with no case above, so the list is never
        // empty.
        default:
            choices = {{QMessageBox::Ok, IDOK}};
            break;
        }
        QMessageBox::StandardButtons buttons;
        for (const Choice& c : choices)
            buttons |= c.button;
        box.setStandardButtons(buttons);
        int wanted = defaultButton(type);
        for (const Choice& c : choices)
            if (c.id == wanted)
                box.setDefaultButton(c.button);
        // Esc answers as Windows let it: Cancel where there is one, OK when it stands alone.
        for (const Choice& c : choices)
            if (c.id == IDCANCEL || (choices.size() == 1 && c.id == IDOK))
                box.setEscapeButton(c.button);
        runModal(box, owner);
        const QMessageBox::StandardButton answer = box.standardButton(box.clickedButton());
        for (const Choice& c : choices)
            if (c.button == answer)
                return c.id;
        // Reached when the box ended without one of the listed buttons: a lone OK counts as
        // pressed, anything else as cancelled.
        return choices.size() == 1 ? IDOK : IDCANCEL;
    }

    void messageBeep(UINT) override {
        ensureApplication();
        QApplication::beep();
    }

    LocalTime now() override { return systemLocalTime(); }

    // Qt stacks override cursors, so two calls with true need two with false before the old cursor
    // returns. The check makes a surplus false do nothing.
    void setWaitCursor(bool on) override {
        ensureApplication();
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Returns null when no factory was given, so callers must be ready to go on without a display.
    std::unique_ptr<Progress> beginProgress(const ProgressRequest& request) override {
        return progress_ ? progress_(request) : nullptr;
    }

private:
    ProgressFactory progress_;
};

} // namespace

std::unique_ptr<PromptTable> makeWindowPrompts(ProgressFactory progress) {
    return std::make_unique<WindowPrompts>(std::move(progress));
}

} // namespace winsys
