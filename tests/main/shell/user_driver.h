#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/window.h"
#include "platform/qt/controls.h"
#include "platform/qt/window_system.h"

// Plays a user at the keyboard and mouse against the real program while its own message loop
// runs: each step waits until what the user would see is there (a dialog, a message box, the
// frame) and then presses keys or clicks through Qt's window-system input, so that the input
// meets Qt's modality, focus and the program's input filter as a real user's does.
class UserDriver {
public:
    using Check = std::function<bool()>;
    using Action = std::function<void()>;

    UserDriver() {
        QObject::connect(&tick_, &QTimer::timeout, [this] { poll(); });
        tick_.start(15);
        sinceStep_.start();
    }

    // When `ready` holds, `act`.
    UserDriver& then(std::string what, Check ready, Action act) {
        steps_.push_back(Step{std::move(what), std::move(ready), std::move(act)});
        return *this;
    }

    bool finished() const { return next_ == steps_.size(); }
    // The step the user was left waiting at, or empty when every step was taken.
    const std::string& stuckAt() const { return stuck_; }

    // ---- What the user sees ----

    static QWidget* activeWindow() { return QApplication::activeWindow(); }
    static bool activeTitle(const QString& title) {
        QWidget* w = activeWindow();
        return w && w->isVisible() && w->windowTitle() == title && !messageBox();
    }
    static bool activeTitleStarts(const QString& prefix) {
        QWidget* w = activeWindow();
        return w && w->isVisible() && w->windowTitle().startsWith(prefix) && !messageBox() &&
               !QApplication::activePopupWidget();
    }
    // The message box on the screen, if any.
    static QMessageBox* messageBox() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }
    static bool messageBoxSays(const QString& text) {
        QMessageBox* box = messageBox();
        return box && box->text() == text && activeWindow() == box;
    }
    static bool menuOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // ---- What the user does ----

    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (QWindow* window = inputWindow())
            QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
    }
    static void type(const QString& text) {
        for (QChar c : text)
            if (QWindow* window = inputWindow())
                QTest::keyClick(window, c.toLatin1());
    }
    // Clicks the push button of the active window whose text, without its mnemonic, is `text`.
    static bool click(const QString& text) {
        QWidget* top = activeWindow();
        if (!top)
            return false;
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || QString(button->text()).remove('&') != text)
                continue;
            const QPoint at = button->mapTo(top, button->rect().center());
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
        return false;
    }
    // Clicks the program's control `control` (a toolbar or dialog button) where it is drawn.
    static bool clickControl(winsys::HWND control) {
        winsys::qt::Window* w = winsys::qt::find(control);
        QWidget* widget = w && w->control ? w->control->widget() : nullptr;
        if (!widget || !widget->isVisible())
            return false;
        QWidget* top = widget->window();
        const QPoint at = widget->mapTo(top, widget->rect().center());
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }
    // Turns the mouse wheel by `notches` (towards the user when negative) over `widget`.
    static void wheel(QWidget* widget, int notches) {
        const QPoint local = widget->rect().center();
        QWheelEvent event(QPointF(local), QPointF(widget->mapToGlobal(local)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(widget, &event);
    }
    // The close box of the active window, as the window manager sends it.
    static void closeBox() {
        if (QWidget* top = activeWindow())
            top->windowHandle()->close();
    }

private:
    struct Step {
        std::string what;
        Check ready;
        Action act;
    };

    static QWindow* inputWindow() {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        if (QWindow* focus = QGuiApplication::focusWindow())
            return focus;
        QWidget* top = activeWindow();
        return top ? top->windowHandle() : nullptr;
    }

    // An action runs from a timer of its own: it may open a modal window whose loop goes on
    // inside it, and Qt never fires a timer again while its own handler runs, so this one must
    // stay free to take the next steps.
    void poll() {
        if (!stuck_.empty() || acting_)
            return;
        if (next_ < steps_.size() && steps_[next_].ready()) {
            const std::size_t taken = next_++;
            sinceStep_.restart();
            acting_ = true;
            QTimer::singleShot(0, [this, taken] {
                acting_ = false;
                steps_[taken].act();
            });
            return;
        }
        if (next_ < steps_.size() && sinceStep_.elapsed() > kPatienceMs)
            giveUp();
    }

    // The program stopped answering: note where, and close whatever is open so that the test
    // ends and reports the hang instead of waiting for ever.
    void giveUp() {
        stuck_ = steps_[next_].what + " (" + screenNow() + ")";
        tick_.stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        winsys::PostQuitMessage(0);
    }

    // What was on the screen, for the report of a hang.
    static std::string screenNow() {
        QStringList seen;
        QWidget* active = activeWindow();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                seen << (w == active ? "*" : "") + QString("'%1'").arg(w->windowTitle()) +
                            (w->isEnabled() ? "" : " disabled");
        if (QMessageBox* box = messageBox())
            seen << "box: " + box->text();
        if (QWidget* popup = QApplication::activePopupWidget())
            seen << QString("popup ") + popup->metaObject()->className();
        return seen.join(", ").toStdString();
    }

    static constexpr qint64 kPatienceMs = 8000;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    // A step's action is waiting for its turn.
    bool acting_ = false;
    std::string stuck_;
    QTimer tick_;
    QElapsedTimer sinceStep_;
};
