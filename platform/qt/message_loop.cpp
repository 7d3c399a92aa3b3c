/*
 * Bridges Qt's event delivery to a Win32-style message queue. An application-wide filter turns key
 * events and file drops into queued messages and swallows input for windows that may not take it.
 * GetMessage, PeekMessage and pumpOnce run Qt's event processing and take messages from that
 * queue. TranslateMessage and DispatchMessage then handle a message, and a key meant for a Qt
 * control goes back to it as a real Qt event. All of this shares one Loop object, in which a
 * serial number ties a queued key to its saved Qt event. TranslateMessage has to run before
 * DispatchMessage, which discards that saved event.
 */
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBasicTimer>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>
#include <QUrl>

#include <deque>
#include <map>

#include "platform/qt/controls.h"
#include "platform/qt/device_context.h"
#include "platform/qt/modal.h"
#include "platform/qt/shell_drop.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

// What is needed to rebuild a Qt key event later, since the event object itself does not outlive
// the filter call. The target is a QPointer because the widget can be deleted while the key waits
// in the queue.
struct SavedKey {
    QPointer<QWidget> target;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
};

// State shared by the filter and the message functions. A quit request is a flag beside the queue,
// not an entry in it, so messages already posted are handed out first.
struct Loop {
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    // Keyed by MSG::inputSerial. Serial 0 is never stored, as it marks a message with no saved
    // key.
    std::map<std::uint32_t, SavedKey> keys;
    std::uint32_t nextSerial = 1;
    // Serial of the key being sent back to its control, 0 when there is none. While it is set, the
    // filter lets key events through instead of queuing them again.
    std::uint32_t redelivering = 0;
    // Counts the nested calls that are processing Qt events for a message loop. At 0 nobody would
    // fetch a queued key, so the filter leaves keys to Qt.
    int depth = 0;
    // When set, only this window and its descendants may take input; null means no restriction.
    HWND restriction = nullptr;
    bool keyDown[256] = {};
    // The modifiers as of the keyboard message last taken from the queue, which is what the
    // program asks about while it handles that message.
    Qt::KeyboardModifiers messageModifiers;
    // False makes GetKeyState ask Qt for the live modifiers instead.
    bool haveMessageModifiers = false;
    QElapsedTimer clock;
};

Loop& loop() {
    static Loop l;
    return l;
}

// Milliseconds since the first call, which starts the clock. The cast to DWORD makes the value
// wrap after about 49.7 days, so compare times by unsigned subtraction.
DWORD messageTime() {
    if (!loop().clock.isValid())
        loop().clock.start();
    return static_cast<DWORD>(loop().clock.elapsed());
}

struct KeyMap {
    int qt;
    int vk;
};

// Several Qt keys can share one code. Shift+Tab reaches Qt as Key_Backtab and becomes VK_TAB, so
// the program tells it from Tab by the Shift state. Redelivery uses the saved Qt key, so a control
// still sees the difference.
constexpr KeyMap kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};

bool isOurs(QObject* object, Window*& window) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return false;
    window = windowOf(widget);
    return window != nullptr;
}

// The events withheld from a window that may not take input. Mouse moves are not among them and
// still pass.
bool isInputEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool keysWaiting(const Loop& l) {
    for (const MSG& m : l.posted)
        if (m.inputSerial != 0)
            return true;
    return false;
}

// Installed on the application object, so it sees an event before the target widget does.
// Returning true from eventFilter ends delivery; returning false lets Qt carry on.
class InputFilter : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        QEvent::Type type = event->type();
        // Done before any window check, so the key table also follows keys that go to menus or are
        // swallowed below. Otherwise a key released over a disabled window would stay marked as
        // down.
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (int vk = keyToVirtualKey(key->key()))
                noteKeyState(vk, type == QEvent::KeyPress);
            if (type == QEvent::KeyPress && key->key() == Qt::Key_F1 && !key->isAutoRepeat())
                menuHelpKey();
        }
        Window* window = nullptr;
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
            return handleDrop(object, event);
        if (!isInputEvent(type) || !isOurs(object, window))
            return false;
        if (!inputAllowed(*window)) {
            if (type != QEvent::Close)
                return true;
            // A close event starts out accepted, and Qt closes the window if it stays so.
            // Swallowing it is not enough; it must be ignored too.
            event->ignore();
            return true;
        }
        // Accepting the override makes Qt send the key as an ordinary KeyPress instead of trying
        // its shortcuts. That KeyPress comes back through this filter and is queued below.
        if (type == QEvent::ShortcutOverride)
            return claimDialogMnemonic(*window, *static_cast<QKeyEvent*>(event));
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        Loop& l = loop();
        if (l.depth == 0 || QApplication::activePopupWidget())
            return false;
        // The open list of a combo box takes its keys itself: Esc and Enter close the list,
        // not the dialog.
        if (auto* widget = qobject_cast<QWidget*>(object);
            widget && widget->window()->windowType() == Qt::Popup)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // This is the event redeliverKey is sending. Queuing it again would send it round for
        // ever.
        if (l.redelivering)
            return false;
        int vk = keyToVirtualKey(key->key());
        // A key the program has no code for ("." or "/") goes straight to its control, unless
        // keys typed before it still wait in the queue: then it waits behind them, so that
        // "7.25" typed quickly does not arrive as ".725".
        if (vk == 0 && !keysWaiting(l))
            return false;
        // The key goes through the queue, so that the program's loop sees it first.
        MSG msg;
        msg.hwnd = window->hwnd;
        bool alt = key->modifiers() & Qt::AltModifier;
        msg.message = type == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                               : (alt ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = static_cast<WPARAM>(vk);
        // Follows the Win32 layout of lParam for key messages, with a repeat count of 1 even for
        // auto-repeat. Releasing a key with Alt held gives 1 | 0x20000000 | 0xC0000000 =
        // 0xE0000001.
        DWORD flags = 1;
        if (alt)
            flags |= 0x20000000u;
        if (type == QEvent::KeyRelease)
            flags |= 0xC0000000u;
        msg.lParam = static_cast<LPARAM>(static_cast<LONG>(flags));
        msg.time = messageTime();
        QPoint cursor = QCursor::pos();
        msg.pt = POINT{cursor.x(), cursor.y()};
        msg.inputSerial = l.nextSerial++;
        // Skips 0 when the counter wraps, because 0 means that no key was saved.
        if (l.nextSerial == 0)
            l.nextSerial = 1;
        l.keys[msg.inputSerial] = SavedKey{qobject_cast<QWidget*>(object),
                                           type,
                                           key->key(),
                                           key->modifiers(),
                                           key->text(),
                                           key->isAutoRepeat()};
        // Keys nobody took are forgotten after a while, so the table stays small.
        while (l.keys.size() > 256)
            l.keys.erase(l.keys.begin());
        l.posted.push_back(msg);
        return true;
    }

private:
    // Alt and a letter in a dialog is the dialog's mnemonic, which the dialog's own key
    // handling resolves as Windows did (keys several controls share move round them); Qt's
    // shortcuts for button and label texts would give up on such a key as ambiguous.
    static bool claimDialogMnemonic(Window& window, QKeyEvent& key) {
        // The keypad flag is dropped so that Alt with a keypad digit counts as well. The
        // comparison with Alt is exact, so Alt+Shift+A is not claimed.
        const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
        const bool letter = (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) ||
                            (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9);
        Window* top = topLevelOf(window);
        if (modifiers != Qt::AltModifier || !letter || !top || top->kind != Kind::Dialog)
            return false;
        key.accept();
        return true;
    }

    // F1 while one of the program's menus is open asks its window for help mode, as the
    // menu's idle message did on Windows.
    void menuHelpKey() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QVariant owner = menu->property("winsys.owner");
        if (!owner.isValid())
            return;
        HWND hwnd = hwndFromWord(static_cast<WORD>(owner.toUInt()));
        SendMessage(hwnd, WM_ENTERIDLE, MSGF_MENU, MAKELPARAM(0, 0));
    }

    // Returning false leaves the event to Qt. Enter and move events are accepted as soon as URLs
    // are present; the drop itself keeps only local files and, if none remain, is not taken.
    bool handleDrop(QObject* object, QEvent* event) {
        Window* window = nullptr;
        if (!isOurs(object, window))
            return false;
        Window* top = topLevelOf(*window);
        if (!top || !top->acceptsFiles || !inputAllowed(*window))
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls())
            return false;
        if (event->type() != QEvent::Drop) {
            drop->acceptProposedAction();
            return true;
        }
        std::vector<std::string> files;
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                files.push_back(fromQt(url.toLocalFile()));
        if (files.empty())
            return false;
        drop->acceptProposedAction();
        // Posted rather than sent, so the program handles the files from its own message loop
        // after Qt has finished the drop. The message goes to the top-level window, whichever
        // child the files landed on.
        PostMessage(top->hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop(std::move(files))),
                    0);
        return true;
    }
};

// A null window matches messages for any window, and a range of 0 to 0 matches any message.
// Otherwise both ends are included, so first = last = WM_TIMER matches WM_TIMER alone.
bool matches(const MSG& msg, HWND hwnd, UINT first, UINT last) {
    if (hwnd && !isDescendant(hwnd, msg.hwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

// Copies out the first message that matches, in queue order, and skips others without disturbing
// them. With remove false the message stays queued, yet a peeked key still sets the modifiers
// GetKeyState reports, while peeking at a message without a saved key leaves them alone.
bool takeMessage(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    Loop& l = loop();
    for (auto it = l.posted.begin(); it != l.posted.end(); ++it) {
        if (it->hwnd && !find(it->hwnd)) {
            // Messages for windows that are gone are dropped.
            l.keys.erase(it->inputSerial);
            it = l.posted.erase(it);
            if (it == l.posted.end())
                break;
            --it;
            continue;
        }
        if (!matches(*it, hwnd, first, last))
            continue;
        *out = *it;
        if (auto key = l.keys.find(it->inputSerial); key != l.keys.end()) {
            l.messageModifiers = key->second.modifiers;
            l.haveMessageModifiers = true;
        } else if (remove) {
            l.haveMessageModifiers = false;
        }
        if (remove)
            l.posted.erase(it);
        return true;
    }
    return false;
}

} // namespace

// Two separate conditions: the top-level window must be enabled, and the window must lie within
// the current restriction, if there is one.
bool inputAllowed(Window& window) {
    Window* top = topLevelOf(window);
    if (top && !top->enabled)
        return false;
    HWND only = loop().restriction;
    return !only || isDescendant(only, window.hwnd);
}

// Compares the window exactly, unlike takeMessage, which also accepts descendants.
bool timerMessageWaiting(HWND hwnd, UINT id) {
    for (const MSG& m : loop().posted)
        if (m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id)
            return true;
    return false;
}

// Called on each pass of the message functions, so the flag keeps a second filter from queuing
// every key twice. The application object must already exist, which is why callers run
// ensureApplication first.
void installInputFilter() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto* filter = new InputFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// Returns 0 for a key without a code, which the filter relies on. Letters, digits and function
// keys are computed from their offset: Key_C gives 'A' + 2 = 'C', and Key_F5 gives VK_F1 + 4.
int keyToVirtualKey(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyMap& k : kKeys)
        if (k.qt == qtKey)
            return k.vk;
    return 0;
}

void noteKeyState(int vk, bool down) {
    if (vk > 0 && vk < 256)
        loop().keyDown[vk] = down;
}

// Sends a saved key to its control as a Qt event. Returns false if the key is no longer saved or
// its widget is gone.
bool redeliverKey(const MSG& msg) {
    Loop& l = loop();
    auto it = l.keys.find(msg.inputSerial);
    if (it == l.keys.end())
        return false;
    // Copied and erased before sending, because the control's handler may run a nested message
    // loop that changes the table and would invalidate the iterator.
    SavedKey saved = it->second;
    l.keys.erase(it);
    if (!saved.target)
        return false;
    QKeyEvent event(saved.type, saved.key, saved.modifiers, saved.text, saved.autoRepeat);
    // Restored afterwards rather than set to 0, so that a redelivery nested inside another does
    // not end the outer one early.
    std::uint32_t previous = l.redelivering;
    l.redelivering = msg.inputSerial;
    QApplication::sendEvent(saved.target, &event);
    l.redelivering = previous;
    return true;
}

// Does one step: dispatches a single queued message or, if there is none, waits for Qt events and
// processes them. It never consumes a quit request, so a caller that loops must check quitPending
// itself.
void pumpOnce() {
    ensureApplication();
    installInputFilter();
    Loop& l = loop();
    flushDeferredDeletes();
    MSG msg;
    if (takeMessage(&msg, nullptr, 0, 0, true)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        return;
    }
    ++l.depth;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    --l.depth;
}

bool quitPending() {
    return loop().quit;
}

void setInputRestriction(HWND hwnd) {
    loop().restriction = hwnd;
}
HWND inputRestriction() {
    return loop().restriction;
}
// Returned by reference so that other loops can raise it while they process events. Each raise
// needs a matching decrease, or the filter would go on queuing keys with no loop to fetch them.
int& loopDepth() {
    return loop().depth;
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

// A null window is allowed and the message is queued, but DispatchMessage drops it, so the
// program's loop must handle it before dispatching.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !find(hwnd))
        return FALSE;
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = messageTime();
    QPoint cursor = QCursor::pos();
    msg.pt = POINT{cursor.x(), cursor.y()};
    loop().posted.push_back(msg);
    // A loop may be blocked in processEvents waiting for Qt events, and a push onto the queue is
    // not one. Without the wake-up the message would sit there until something else happened.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    return TRUE;
}

// Only records the request. A second call before it is fetched replaces the exit code.
void PostQuitMessage(int exitCode) {
    loop().quit = true;
    loop().quitCode = exitCode;
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

// Blocks until a matching message or a quit request arrives. The queue is searched first, so
// WM_QUIT comes only when no matching message is left, and then regardless of the window and range
// asked for. Fetching it clears the request, so one PostQuitMessage ends one loop.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    ensureApplication();
    installInputFilter();
    if (!msg)
        return FALSE;
    Loop& l = loop();
    ++l.depth;
    BOOL result = TRUE;
    for (;;) {
        flushDeferredDeletes();
        if (takeMessage(msg, hwnd, first, last, true))
            break;
        if (l.quit) {
            l.quit = false;
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(l.quitCode);
            result = FALSE;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    --l.depth;
    return result;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    ensureApplication();
    installInputFilter();
    Loop& l = loop();
    ++l.depth;
    // While events are processed for a single window, the filter swallows input for windows
    // outside it. The earlier restriction is put back so that nested calls keep theirs.
    HWND previous = l.restriction;
    if (hwnd)
        l.restriction = hwnd;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    l.restriction = previous;
    --l.depth;
    MSG local;
    if (!msg)
        msg = &local;
    if (takeMessage(msg, hwnd, first, last, (remove & PM_REMOVE) != 0))
        return TRUE;
    // Unlike GetMessage, reports quit only when no window was named. Without PM_REMOVE the request
    // stays pending for the next call.
    if (l.quit && !hwnd) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(l.quitCode);
        if (remove & PM_REMOVE)
            l.quit = false;
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    auto it = loop().keys.find(msg->inputSerial);
    // Keys without text, such as arrows, and those whose text is a control character produce no
    // character message.
    if (it == loop().keys.end() || it->second.text.isEmpty() || !it->second.text[0].isPrint())
        return FALSE;
    Window* w = find(msg->hwnd);
    // Qt's own controls type their characters from the key itself; the program's windows get
    // WM_CHAR.
    if (!w || w->kind == Kind::Control)
        return FALSE;
    std::string bytes = fromQt(it->second.text.left(1));
    MSG ch = *msg;
    ch.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Going through unsigned char keeps a byte of 128 or more from becoming a huge sign-extended
    // value.
    ch.wParam = static_cast<WPARAM>(static_cast<unsigned char>(bytes[0]));
    ch.inputSerial = 0;
    // Put at the front so the character follows its own key-down directly. With A and B both
    // queued, the program gets A down, A's character, then B down.
    loop().posted.push_front(ch);
    return TRUE;
}

// For a control, a key message with a serial is replaced by the saved Qt event, and no window
// message is sent. For other windows the saved event is dropped and the message itself goes to the
// window.
LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    bool keyboard = msg->message >= WM_KEYDOWN && msg->message <= WM_SYSCHAR;
    if (keyboard) {
        // While a menu is open, keys posted to its window drive the menu, as on Windows.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menu && msg->inputSerial == 0 &&
            (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
            int qtKey = msg->wParam == VK_RETURN   ? Qt::Key_Return
                        : msg->wParam == VK_ESCAPE ? Qt::Key_Escape
                                                   : 0;
            if (qtKey) {
                QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
                QApplication::sendEvent(menu, &press);
                return 0;
            }
        }
        Window* w = find(msg->hwnd);
        if (w && w->kind == Kind::Control && msg->inputSerial) {
            redeliverKey(*msg);
            return 0;
        }
        loop().keys.erase(msg->inputSerial);
    }
    if (msg->message == WM_TIMER && !find(msg->hwnd))
        return 0;
    if (!msg->hwnd)
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Sets only the high bit, so a pressed key reads as negative; the toggle state is not reported.
// Shift, Control and Alt come from the modifiers saved with the last key message, so fast typing
// does not pair a key with a later Shift state. Other keys come from the table the filter keeps.
short GetKeyState(int virtualKey) {
    Loop& l = loop();
    Qt::KeyboardModifiers modifiers =
        l.haveMessageModifiers ? l.messageModifiers : QGuiApplication::queryKeyboardModifiers();
    bool down = false;
    switch (virtualKey) {
    case VK_SHIFT:
        down = modifiers & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = modifiers & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = modifiers & Qt::AltModifier;
        break;
    default:
        down = virtualKey > 0 && virtualKey < 256 && l.keyDown[virtualKey];
        break;
    }
    return down ? static_cast<short>(0x8000) : 0;
}

} // namespace winsys
