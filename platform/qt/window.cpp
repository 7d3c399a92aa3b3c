/*
 * Implements window classes, window creation and destruction, and the calls that query, move, show
 * and message windows. A handle is a 16-bit key into one registry, and find turns it into a live
 * Window or null. createWindowWith picks native control, MDI client or painted frame by the
 * class's procedure, then sends the first messages. SendMessage calls the window's procedure
 * directly, and DefWindowProc supplies the default behaviour. Because any message can run program
 * code that destroys windows, functions look handles up again afterwards; destroyed records wait
 * in a graveyard until flushDeferredDeletes.
 */
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>
#include <unordered_map>

#include "platform/core/text.h"
#include "platform/qt/controls.h"
#include "platform/qt/device_context.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

// Owns the windows and classes. Both are held by pointer, so a Window or WindowClass keeps its
// address while the containers grow or rehash.
struct Registry {
    std::unordered_map<WORD, std::unique_ptr<Window>> windows;
    // Destroyed windows stay allocated here, since code further up the call stack may still hold a
    // reference to them.
    std::vector<std::unique_ptr<Window>> graveyard;
    std::vector<std::unique_ptr<WindowClass>> classes;
    // The next handle to try; 0 is skipped because it is the null handle.
    WORD next = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

const char* const kHandleProperty = "winsys.hwnd";

// Built-in classes: the standard controls, BWCC's controls and dialog class, the MDI client.
void registerBuiltIns() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The procedure does double duty: createWindowWith compares it with controlWindowProc and
    // mdiClientProc to decide which widgets to build. BorDlg matches neither and gets a frame like
    // the program's own classes.
    auto add = [](const char* name, WNDPROC proc) {
        auto cls = std::make_unique<WindowClass>();
        cls->name = name;
        cls->proc = proc;
        cls->builtIn = true;
        cls->background = sysColorBrush(COLOR_BTNFACE);
        registry().classes.push_back(std::move(cls));
    };
    for (const char* name : {"BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR",
                             "BorBtn", "BorCheck", "BorRadio", "BorShade", "BorStatic"})
        add(name, controlWindowProc);
    add("MDICLIENT", mdiClientProc);
    add("BorDlg", dialogWindowProc);
}

// The frame of a window the program paints: its menu bar, its surface and its scroll bars.
class FrameWidget : public QWidget {
public:
    FrameWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), hwnd_(hwnd) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        grid_ = new QGridLayout;
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setSpacing(0);
        outer->addLayout(grid_, 1);
    }
    QGridLayout* grid() { return grid_; }

protected:
    // Qt must not close the frame by itself. The request goes to the program as SC_CLOSE, which
    // DefWindowProc turns into WM_CLOSE and then DestroyWindow, so the program can refuse at
    // either step.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (qt::find(hwnd_))
            SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void moveEvent(QMoveEvent*) override {
        // Only a top-level frame reports from here, with the screen position of its client area; a
        // child's surface sends its own WM_MOVE.
        if (Window* w = qt::find(hwnd_); w && isWindow()) {
            RECT r;
            GetClientRect(hwnd_, &r);
            POINT origin{0, 0};
            ClientToScreen(hwnd_, &origin);
            SendMessage(hwnd_, WM_MOVE, 0,
                        MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
        }
    }

private:
    HWND hwnd_;
    QGridLayout* grid_;
};

// The title bar of a child window with a caption (the chart legend): its title, a close box
// when it has a system menu, and dragging it moves the window within its parent.
class ChildCaption : public QWidget {
public:
    ChildCaption(HWND hwnd, bool closeBox, QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(4, 1, 1, 1);
        row->setSpacing(2);
        title_ = new QLabel(this);
        QFont font = title_->font();
        font.setBold(true);
        title_->setFont(font);
        row->addWidget(title_, 1);
        if (closeBox) {
            auto* close = new QToolButton(this);
            close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
            close->setAutoRaise(true);
            close->setFixedSize(16, 16);
            row->addWidget(close);
            // Posted rather than sent, so that the button's click is over before the program can
            // destroy the window holding it. The handle is captured, not a pointer, and may be
            // stale by then.
            QObject::connect(close, &QToolButton::clicked, close,
                             [hwnd] { PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
        }
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
        palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
        setPalette(palette);
    }
    void setTitle(const QString& text) { title_->setText(text); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Screen coordinates are kept because the caption moves along with the drag, which would
        // shift positions measured within it.
        grab_ = event->globalPosition().toPoint();
        start_ = parentWidget()->pos();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        QWidget* frame = parentWidget();
        // The new place is the frame's start plus the pointer's travel: from (20, 20), a pointer
        // going from (300, 300) to (310, 295) gives (30, 15).
        QPoint to = start_ + event->globalPosition().toPoint() - grab_;
        if (QWidget* host = frame->parentWidget()) {
            // Keeps the frame inside its host: 150 wide in a host of 400, x stays within 0 and
            // 250. A frame wider than its host is held at 0, since clamp needs an upper bound not
            // below the lower one.
            to.setX(std::clamp(to.x(), 0, std::max(0, host->width() - frame->width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, host->height() - frame->height())));
        }
        frame->move(to);
    }

private:
    QLabel* title_;
    QPoint grab_;
    QPoint start_;
};

// The bar starts hidden and without a parent; buildFrame puts it in the frame's grid. Its callback
// captures the handle rather than the Window, so a late signal for a destroyed window ends in
// SendMessage finding nothing.
QScrollBar* makeWindowScrollBar(Window& w, Qt::Orientation orientation) {
    auto* bar = new QScrollBar(orientation);
    bar->setVisible(false);
    HWND hwnd = w.hwnd;
    UINT message = orientation == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    connectScrollBar(bar, [hwnd, message](WPARAM code, int pos) {
        SendMessage(hwnd, message, code, MAKELPARAM(static_cast<WORD>(pos), 0));
    });
    return bar;
}

// Three quarters of the available screen, with an eighth left on each side: an area of 1600 by 800
// at the origin gives (200, 100) and 1200 by 600.
QRect defaultTopLevelRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return QRect(area.x() + area.width() / 8, area.y() + area.height() / 8, area.width() * 3 / 4,
                 area.height() * 3 / 4);
}

} // namespace

// The one way from a handle to its record. Callers must expect null for a window that has been
// destroyed, even if its handle was good a moment ago.
Window* find(HWND hwnd) {
    auto key = reinterpret_cast<std::uintptr_t>(hwnd);
    // Larger values are refused before the cast to WORD, which would cut them down to a number
    // that may belong to another window.
    if (key == 0 || key > 0xFFFF)
        return nullptr;
    auto& windows = registry().windows;
    auto it = windows.find(static_cast<WORD>(key));
    return it == windows.end() || it->second->destroyed ? nullptr : it->second.get();
}

Window& newWindow() {
    auto& r = registry();
    // The counter is a WORD and wraps to 0, so it steps over 0 and over handles still in use.
    // Handles of destroyed windows can therefore come back for new ones.
    while (r.next == 0 || r.windows.count(r.next))
        ++r.next;
    auto w = std::make_unique<Window>();
    w->hwnd = hwndFromWord(r.next);
    Window& ref = *w;
    r.windows.emplace(r.next, std::move(w));
    ++r.next;
    return ref;
}

// Climbs from a widget to the nearest tagged one. The climb ends at the first tag, so a widget of
// a destroyed window gives null and not the window around it.
Window* windowOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kHandleProperty);
        if (v.isValid())
            return find(hwndFromWord(static_cast<WORD>(v.toUInt())));
        // A window of Qt's own (a message box, a file chooser) is not part of the window that
        // owns it, which a modal window disables; only a pop-up (a drop-down list, a menu)
        // belongs to the window it drops from.
        if (w->isWindow() && w->windowType() != Qt::Popup)
            return nullptr;
    }
    return nullptr;
}

void tagWidget(QWidget* widget, HWND hwnd) {
    // The tag is the handle's number and not a pointer, so a widget that outlives its window leads
    // to a failed lookup.
    widget->setProperty(kHandleProperty, static_cast<unsigned>(handleWord(hwnd)));
}

// The widget whose coordinates serve as the window's client area and in which its children are
// placed: the painted surface, an MDI client's viewport, or the control itself.
QWidget* childHost(Window& window) {
    if (window.surface)
        return window.surface;
    if (auto* area = qobject_cast<QMdiArea*>(window.outer.data()))
        return area->viewport();
    return window.outer;
}

// Follows parents through child windows and stops at the first that is not a child; owners are not
// followed. Gives null if a parent on the way is gone.
Window* topLevelOf(Window& window) {
    Window* w = &window;
    while (w && (w->style & WS_CHILD) && w->parent)
        w = find(w->parent);
    return w;
}

// A window counts as its own descendant here, which IsChild rules out. An owned dialog is not a
// descendant of its owner, since the climb ends at a window without WS_CHILD.
bool isDescendant(HWND ancestor, HWND hwnd) {
    for (Window* w = find(hwnd); w; w = (w->style & WS_CHILD) ? find(w->parent) : nullptr)
        if (w->hwnd == ancestor)
            return true;
    return false;
}

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<std::pair<WORD, HWND>> found;
    for (auto& [key, w] : registry().windows)
        if (!w->destroyed && (w->style & WS_CHILD) && w->parent == parent)
            found.emplace_back(key, w->hwnd);
    // The map has no order of its own. Sorting by handle gives the order of creation as long as
    // the handle counter has not wrapped.
    std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<HWND> out;
    for (auto& f : found)
        out.push_back(f.second);
    return out;
}

// Names match without regard to case. The pointer stays good until UnregisterClass removes the
// class.
const WindowClass* findClass(const char* name) {
    registerBuiltIns();
    if (!name)
        return nullptr;
    for (auto& cls : registry().classes)
        if (equalNoCase(cls->name, name))
            return cls.get();
    return nullptr;
}

// Deletes the waiting widgets first and the records after them, so a widget's destructor still
// runs while its window's record exists. No caller up the stack may go on using a destroyed Window
// after this.
void flushDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registry().graveyard.clear();
}

QColor classBackground(const Window& window) {
    if (window.kind == Kind::Dialog)
        return QApplication::palette().color(QPalette::Window);
    HBRUSH brush = window.cls ? window.cls->background : nullptr;
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Windows lets a class give a system colour index plus one in place of a brush, so a value of
    // 6 means system colour 5. Such a value must not be treated as a brush handle.
    if (value > 0 && value <= 64)
        return toQColor(GetSysColor(static_cast<int>(value) - 1));
    QColor c = brushColor(brush);
    return c.isValid() ? c : QApplication::palette().color(QPalette::Base);
}

// Builds the widgets of a custom window or dialog and files them under the window.
void buildFrame(Window& w, Window* parentWindow, int x, int y, int width, int height) {
    // A child needs a non-null parentWindow, which createWindowWith has checked.
    bool child = (w.style & WS_CHILD) != 0;
    QWidget* parentWidget = nullptr;
    Qt::WindowFlags flags = Qt::Widget;
    if (child) {
        parentWidget = childHost(*parentWindow);
    } else {
        Window* owner = find(w.owner);
        // Qt ties a window to a top-level one, so an owner that is itself a child is replaced by
        // the frame around it.
        parentWidget = owner ? topLevelOf(*owner)->outer.data() : nullptr;
        flags = w.kind == Kind::Dialog ? Qt::Dialog : Qt::Window;
        if (w.kind == Kind::Dialog)
            flags |= Qt::MSWindowsFixedSizeDialogHint;
        // WS_CAPTION consists of two bits, one of them WS_BORDER, so all of it is compared; a
        // plain test would take a bordered window for one with a caption.
        if ((w.style & WS_CAPTION) != WS_CAPTION)
            flags |= Qt::FramelessWindowHint;
        else if (!(w.style & WS_SYSMENU))
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        else if (w.kind == Kind::Dialog)
            // A dialog's frame has its title and close box only: it is neither minimized nor
            // maximized.
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint;
    }
    bool inMdi = parentWindow && parentWindow->kind == Kind::MdiClient;
    // A frame for an MDI child starts without a parent and is handed to adoptMdiChild instead.
    auto* frame = new FrameWidget(w.hwnd, inMdi ? nullptr : parentWidget, flags);
    tagWidget(frame, w.hwnd);
    if (inMdi)
        adoptMdiChild(*parentWindow, w, frame, x, y, width, height);
    if (child && !inMdi && (w.style & WS_CAPTION) == WS_CAPTION) {
        auto* caption = new ChildCaption(w.hwnd, (w.style & WS_SYSMENU) != 0, frame);
        caption->setTitle(toQt(w.title));
        // The name is how DefWindowProc and GetClientRect find the caption again.
        caption->setObjectName(QStringLiteral("winsys.caption"));
        static_cast<QVBoxLayout*>(frame->layout())->insertWidget(0, caption);
        frame->setAutoFillBackground(true);
    }
    if (child && !inMdi && (w.style & (WS_BORDER | WS_THICKFRAME)))
        frame->setContentsMargins(1, 1, 1, 1);
    auto* surface = new WinWidget(w.hwnd, frame);
    // The surface has cell (0, 0), the vertical bar the column to its right and the horizontal bar
    // the row below, so a bar takes up room only while it is shown.
    frame->grid()->addWidget(surface, 0, 0);
    if (w.style & WS_VSCROLL) {
        w.vbar = makeWindowScrollBar(w, Qt::Vertical);
        frame->grid()->addWidget(w.vbar, 0, 1);
    }
    if (w.style & WS_HSCROLL) {
        w.hbar = makeWindowScrollBar(w, Qt::Horizontal);
        frame->grid()->addWidget(w.hbar, 1, 0);
    }
    w.outer = frame;
    w.surface = surface;
    // WinWidget reads this mark in mouseDoubleClickEvent to send a second press in place of a
    // double click.
    if (w.cls && (w.cls->style & CS_DBLCLKS) == 0)
        surface->setProperty("winsys.noDoubleClicks", true);

    if (!child) {
        frame->setWindowTitle(toQt(w.title));
        if (w.cls && w.cls->icon)
            frame->setWindowIcon(iconOf(w.cls->icon));
        // Starts from the default rectangle and replaces the parts the caller gave. With x at
        // CW_USEDEFAULT the frame is sized but not moved, which leaves its place to the window
        // system, and y is ignored.
        QRect rect = defaultTopLevelRect();
        if (x != CW_USEDEFAULT)
            rect.moveTo(x, y);
        if (width != CW_USEDEFAULT && width > 0)
            rect.setSize(QSize(width, height));
        frame->resize(rect.size());
        if (x != CW_USEDEFAULT)
            frame->move(rect.topLeft());
        if (w.menu)
            attachMenuBar(w);
    } else if (!inMdi) {
        // Children have no default place or size; CW_USEDEFAULT in x or width sets both values of
        // its pair to 0.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        frame->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    }
}

// Alt and a letter open the menu bar's popup with that mnemonic, F10 the first one, Alt+F4
// closes the window: the keys Windows gave its menu bars.
bool openMenuByKey(Window& window, int vk) {
    // Menu keys belong to the top-level window, whichever child received the key. The result tells
    // whether the key was used. Nothing here checks for Alt, so the caller passes only keys that
    // arrived as system keys.
    Window* top = topLevelOf(window);
    if (!top)
        return false;
    // Tested ahead of the menu bar, so that a window without one can be closed by key too.
    if (vk == VK_F4) {
        PostMessage(top->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    QMenuBar* bar = top->menuBar;
    if (!bar || !bar->isVisible() || bar->actions().isEmpty())
        return false;
    if (vk == VK_F10) {
        bar->setActiveAction(bar->actions().first());
        return true;
    }
    for (QAction* action : bar->actions()) {
        QString text = action->text();
        int at = text.indexOf('&');
        // Virtual key codes of letters equal their capitals in ASCII, so the character after the
        // ampersand is compared in upper case: "&File" yields F, 0x46, the code of the F key.
        if (at >= 0 && at + 1 < text.size() && text[at + 1].toUpper().unicode() == vk &&
            action->isEnabled()) {
            bar->setActiveAction(action);
            return true;
        }
    }
    return false;
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

// Returns 0 when the name or procedure is missing or the name is taken, with built-in classes
// counted and case ignored.
ATOM RegisterClass(const WNDCLASS* wc) {
    ensureApplication();
    registerBuiltIns();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || findClass(wc->lpszClassName))
        return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    // A negative count would turn into an enormous size when createWindowWith allocates the extra
    // words.
    cls->extraBytes = std::max(wc->cbWndExtra, 0);
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    registry().classes.push_back(std::move(cls));
    return static_cast<ATOM>(0xC000 + registry().classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    auto& classes = registry().classes;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (!(*it)->builtIn && equalNoCase((*it)->name, className ? className : "")) {
            // A class stays while a live window uses it, because Window::cls points straight at
            // it.
            for (auto& [key, w] : registry().windows)
                if (w->cls == it->get() && !w->destroyed)
                    return FALSE;
            classes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
    const WindowClass* cls = findClass(className);
    if (!cls || !out)
        return FALSE;
    out->style = cls->style;
    out->lpfnWndProc = cls->proc;
    out->cbWndExtra = cls->extraBytes;
    out->hInstance = cls->instance;
    out->hIcon = cls->icon;
    out->hCursor = cls->cursor;
    out->hbrBackground = cls->background;
    // The name points into the class's own string, so it is good only until the class is
    // unregistered.
    out->lpszClassName = cls->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, char* out, int size) {
    Window* w = find(hwnd);
    if (!w || !w->cls)
        return 0;
    // A combo box's class is reported as Windows names it, for the help filter's climb.
    std::string name = w->cls->name == "COMBOBOX" ? "ComboBox" : w->cls->name;
    return copyOut(name, out, size);
}

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    // The final null makes an empty function, so no prepare step runs.
    return qt::createWindowWith(className, title, style, x, y, width, height, parent, menu,
                                instance, param, nullptr);
}

} // namespace winsys

namespace winsys::qt {

// Creates the record, lets prepare adjust it, builds the widgets, then sends WM_CREATE and the
// first WM_SIZE and shows the window last. Null comes back for an unknown class, for a child
// without a live parent, when a control can't be made, and when the program refuses or destroys
// the window during creation.
HWND createWindowWith(const char* className, const char* title, DWORD style, int x, int y,
                      int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                      void* param, const std::function<void(Window&)>& prepare) {
    ensureApplication();
    installInputFilter();
    const WindowClass* cls = findClass(className);
    if (!cls)
        return nullptr;
    Window* parentWindow = find(parent);
    if ((style & WS_CHILD) && !parentWindow)
        return nullptr;

    Window& w = newWindow();
    HWND hwnd = w.hwnd;
    w.cls = cls;
    w.proc = cls->proc;
    w.style = style;
    w.instance = instance;
    w.title = title ? title : "";
    // Rounds the byte count up to whole slots of four: 6 bytes make (6 + 3) / 4 = 2 slots.
    // GetWindowLong and SetWindowLong address them by byte offset.
    w.extra.assign(static_cast<std::size_t>((cls->extraBytes + 3) / 4), 0);
    if (style & WS_CHILD) {
        w.parent = parent;
        // As on Windows, the menu argument of a child holds its control id, of which the low 16
        // bits are kept.
        w.id = static_cast<int>(reinterpret_cast<std::uintptr_t>(menu) & 0xFFFF);
    } else {
        w.owner = parent;
        w.menu = menu;
    }

    // Runs before any widget or message exists, so what it sets in the record, such as the kind or
    // procedure, is in force for both.
    if (prepare)
        prepare(w);
    if (cls->proc == controlWindowProc) {
        w.kind = Kind::Control;
        w.control = createNativeControl(w, cls->name, childHost(*parentWindow));
        // The record is already in the registry, so a failure has to go through DestroyWindow to
        // take it out again.
        if (!w.control) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        w.outer = w.control->widget();
        tagWidget(w.outer, hwnd);
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        w.outer->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
        // The first control of a template lies on top, as Windows stacks them.
        w.outer->lower();
    } else if (cls->proc == mdiClientProc) {
        w.kind = Kind::MdiClient;
        auto* area = new QMdiArea(childHost(*parentWindow));
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
        area->setActivationOrder(QMdiArea::CreationOrder);
        w.outer = area;
        tagWidget(area, hwnd);
        tagWidget(area->viewport(), hwnd);
        if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(param)) {
            w.windowMenu = ccs->hWindowMenu;
            w.firstChildId = ccs->idFirstChild;
        }
        area->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                          width == CW_USEDEFAULT ? 0 : width, height == CW_USEDEFAULT ? 0 : height);
        // The handle is captured and looked up at each signal, as the area can outlive its
        // window's record in the registry until its deferred deletion.
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [hwnd](QMdiSubWindow*) {
            if (Window* client = find(hwnd))
                refreshWindowList(*client);
        });
    } else {
        buildFrame(w, parentWindow, x, y, width, height);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = style;
    cs.lpszName = title;
    cs.lpszClass = className;
    // Controls and MDI clients are built by this code and get no WM_CREATE. For other windows a
    // result of -1 refuses the creation.
    if (w.kind != Kind::Control && w.kind != Kind::MdiClient &&
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The program may have destroyed the window while handling WM_CREATE without returning -1, so
    // only the fresh lookup may be used from here on.
    Window* made = find(hwnd);
    if (!made)
        return nullptr;
    // Qt delivers no resize event to a hidden widget until it is shown, so the program is told its
    // first client size here.
    if (made->surface) {
        RECT r;
        GetClientRect(hwnd, &r);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(r.right), static_cast<WORD>(r.bottom)));
    }
    if (style & WS_DISABLED)
        EnableWindow(hwnd, FALSE);
    // Shown only after the program has set itself up. Hiding matters as well: Qt shows children
    // along with their parent unless they were hidden explicitly.
    if (made->outer && !made->subWindow)
        made->outer->setVisible((style & WS_VISIBLE) != 0);
    return hwnd;
}

} // namespace winsys::qt

namespace winsys {

// Destroys owned windows, then hides the window, sends WM_DESTROY, destroys the children, and
// finally drops timers, menus and record. Program code can run at several of these steps and may
// destroy the same window, so it is looked up again after them, and FALSE is returned if it has
// gone.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    // Owned windows (dialogs and popups) go first, as Windows destroys them with their owner.
    std::vector<HWND> owned;
    // Handles are collected first, because each destruction erases from the map and would upset
    // this loop.
    for (auto& [key, other] : registry().windows)
        if (!other->destroyed && !(other->style & WS_CHILD) && other->owner == hwnd)
            owned.push_back(other->hwnd);
    for (HWND other : owned)
        DestroyWindow(other);
    w = find(hwnd);
    if (!w)
        return FALSE;
    if (w->outer)
        w->outer->hide();
    // Sent while the children still exist, so the handler can still read its controls.
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : childrenOf(hwnd))
        DestroyWindow(child);
    w = find(hwnd);
    if (!w)
        return FALSE;
    killTimersOf(hwnd);
    // The MDI client is told while the child's handle still resolves.
    if (w->parent)
        if (Window* parent = find(w->parent); parent && parent->kind == Kind::MdiClient)
            mdiChildGone(*parent, hwnd);
    destroyWindowMenus(*w);
    w->destroyed = true;
    w->ended = true;
    // Deletion is deferred because this call may come from within an event handler of the very
    // widget. Where there is a sub-window, it is the one scheduled, in place of the frame.
    if (w->subWindow)
        w->subWindow->deleteLater();
    else if (w->outer)
        w->outer->deleteLater();
    auto& windows = registry().windows;
    auto it = windows.find(handleWord(hwnd));
    if (it != windows.end()) {
        // Only the map entry goes now; the record moves to the graveyard so that w and references
        // further up stay valid until flushDeferredDeletes.
        registry().graveyard.push_back(std::move(it->second));
        windows.erase(it);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return find(hwnd) ? TRUE : FALSE;
}

// Returns whether the window was visible before the call, not whether the call worked.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = find(hwnd);
    if (!w || !w->outer)
        return FALSE;
    // For an MDI child the sub-window carries the position and the minimized or maximized state,
    // so it is handled in place of the frame inside it.
    QWidget* widget = w->subWindow ? static_cast<QWidget*>(w->subWindow.data()) : w->outer.data();
    BOOL wasVisible = widget->isVisible();
    switch (command) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        widget->showNormal();
        break;
    default:
        widget->show();
        break;
    }
    // Showing an MDI child also makes it the active one, except for the two commands that promise
    // to leave activation alone.
    if (command != SW_HIDE && w->subWindow) {
        if (Window* client = find(w->parent))
            if (auto* area = qobject_cast<QMdiArea*>(client->outer.data());
                area && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA)
                area->setActiveSubWindow(w->subWindow);
    }
    if (command != SW_HIDE && !(w->style & WS_CHILD) && command != SW_SHOWNOACTIVATE &&
        command != SW_SHOWNA) {
        widget->raise();
        widget->activateWindow();
    }
    // The style bit is kept in step for readers of GWL_STYLE. It records what was asked for,
    // whereas IsWindowVisible also depends on the parents being shown.
    if (command == SW_HIDE)
        w->style &= ~WS_VISIBLE;
    else
        w->style |= WS_VISIBLE;
    return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || !w->outer)
        return FALSE;
    // repaint runs the paint event before it returns, and through it the program's painting. A
    // window with nothing invalid is not painted.
    if (w->surface && !w->surface->invalidRegion().isEmpty() && w->surface->isVisible())
        w->surface->repaint();
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->outer && w->outer->isVisible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* widget = w->subWindow ? static_cast<QWidget*>(w->subWindow.data()) : w->outer.data();
    return widget->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* widget = w->subWindow ? static_cast<QWidget*>(w->subWindow.data()) : w->outer.data();
    return widget->isMaximized() ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = find(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* widget = w->subWindow ? static_cast<QWidget*>(w->subWindow.data()) : w->outer.data();
    // Negative sizes count as 0.
    widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
    // The whole client area becomes invalid, not only what the new size uncovers.
    if (repaint && w->surface)
        w->surface->invalidate(w->surface->rect(), true);
    if (!widget->isVisible() && w->surface) {
        // Hidden widgets hear of their new size only when shown; the program hears now.
        RECT r;
        GetClientRect(hwnd, &r);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(r.right), static_cast<WORD>(r.bottom)));
    }
    return TRUE;
}

// The corner is at (0, 0), so right and bottom are the width and height. An MDI client is measured
// by its viewport.
BOOL GetClientRect(HWND hwnd, RECT* out) {
    Window* w = find(hwnd);
    if (!w || !out)
        return FALSE;
    QWidget* widget = w->surface ? static_cast<QWidget*>(w->surface.data()) : w->outer.data();
    if (auto* area = qobject_cast<QMdiArea*>(widget))
        widget = area->viewport();
    QSize size = widget ? widget->size() : QSize();
    // With a frame of 400 by 300, margins of 1, a menu bar 20 high and a vertical bar 16 wide, the
    // client area is 398 - 16 = 382 by 298 - 20 = 278.
    if (w->surface && w->outer && !w->outer->isVisible()) {
        // Layouts settle only when shown: take the frame's size less the bars it shows.
        QSize frame = w->outer->size();
        int menu = w->menuBar ? w->menuBar->sizeHint().height() : 0;
        if (auto* caption = w->outer->findChild<ChildCaption*>(QStringLiteral("winsys.caption")))
            menu += caption->sizeHint().height();
        QMargins margins = w->outer->contentsMargins();
        frame -= QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
        // A scroll bar takes room only if its range is not empty.
        int vbar = w->vbar && w->vscroll.max > w->vscroll.min ? w->vbar->sizeHint().width() : 0;
        int hbar = w->hbar && w->hscroll.max > w->hscroll.min ? w->hbar->sizeHint().height() : 0;
        size = QSize(std::max(frame.width() - vbar, 0), std::max(frame.height() - menu - hbar, 0));
    }
    *out = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* out) {
    Window* w = find(hwnd);
    if (!w || !w->outer || !out)
        return FALSE;
    QWidget* widget = w->subWindow ? static_cast<QWidget*>(w->subWindow.data()) : w->outer.data();
    // A top-level window is measured with its title bar and borders; a child's place is relative
    // to its parent and has to be mapped to the screen.
    QRect frame = widget->isWindow() ? widget->frameGeometry() : widget->geometry();
    QPoint topLeft =
        widget->isWindow() ? frame.topLeft() : widget->parentWidget()->mapToGlobal(frame.topLeft());
    *out =
        RECT{topLeft.x(), topLeft.y(), topLeft.x() + frame.width(), topLeft.y() + frame.height()};
    return TRUE;
}

// Measures from the same widget that holds the window's children, so the results fit the client
// coordinates of mouse messages. The point is changed in place.
BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point)
        return FALSE;
    QWidget* widget = childHost(*w);
    QPoint p = widget->mapToGlobal(QPoint(point->x, point->y));
    point->x = p.x();
    point->y = p.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Window* w = find(hwnd);
    if (!w || !point)
        return FALSE;
    QWidget* widget = childHost(*w);
    QPoint p = widget->mapFromGlobal(QPoint(point->x, point->y));
    point->x = p.x();
    point->y = p.y();
    return TRUE;
}

// Over another program's window Qt finds no widget, and windowOf turns that null into a null
// handle.
HWND WindowFromPoint(POINT screenPoint) {
    QWidget* widget = QApplication::widgetAt(screenPoint.x, screenPoint.y);
    Window* w = windowOf(widget);
    return w ? w->hwnd : nullptr;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    // The text travels as a message, so the window's own procedure can act on it or replace the
    // default in DefWindowProc.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                        : FALSE;
}

int GetWindowText(HWND hwnd, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    // Ended before the message is sent, so a window that doesn't answer leaves an empty string and
    // not old bytes.
    out[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Returns whether the window was disabled before the call. A call that changes nothing sends no
// WM_ENABLE.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    bool on = enable != FALSE;
    if (w->enabled == on)
        return wasDisabled;
    w->enabled = on;
    if (on)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    // A disabled top-level window only stops taking input, as on Windows; controls also look
    // disabled.
    if ((w->style & WS_CHILD) && w->outer && w->kind == Kind::Control)
        w->outer->setEnabled(on);
    else if ((w->style & WS_CHILD) && w->outer && w->kind != Kind::MdiClient && !w->subWindow)
        w->outer->setEnabled(on);
    // Sent after flag, style and widget have changed, so a handler that asks sees the new state.
    SendMessage(hwnd, WM_ENABLE, on ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

// Returns the window that had the focus before, which is also the answer when the target can't be
// found.
HWND SetFocus(HWND hwnd) {
    HWND previous = GetFocus();
    Window* w = find(hwnd);
    if (!w || !w->outer)
        return previous;
    QWidget* target = w->control ? w->control->focusWidget() : childHost(*w);
    // Qt gives the keyboard to a widget only in the active window, so the top-level window is
    // activated first, unless it is hidden.
    if (Window* top = topLevelOf(*w); top && top->outer && top->outer->isVisible())
        top->outer->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus() {
    Window* w = windowOf(QApplication::focusWidget());
    return w ? w->hwnd : nullptr;
}

HWND GetActiveWindow() {
    Window* w = windowOf(QApplication::activeWindow());
    if (!w)
        return nullptr;
    Window* top = topLevelOf(*w);
    return top ? top->hwnd : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND previous = GetActiveWindow();
    if (Window* w = find(hwnd); w && w->outer) {
        Window* top = topLevelOf(*w);
        top->outer->raise();
        top->outer->activateWindow();
    }
    return previous;
}

BOOL BringWindowToTop(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || !w->outer)
        return FALSE;
    (w->subWindow ? static_cast<QWidget*>(w->subWindow.data()) : w->outer.data())->raise();
    return TRUE;
}

HWND GetParent(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return nullptr;
    // One call serves both relations: a child gives its parent, other windows their owner, which
    // may be null.
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    return parent != hwnd && isDescendant(parent, hwnd) ? TRUE : FALSE;
}

HWND GetDesktopWindow() {
    // The desktop has no record here. Its null handle makes find fail, and as an owner in
    // CreateWindow it means none.
    return nullptr;
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_ID:
        return w->id;
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    default:
        break;
    }
    // Extra words sit at byte offsets that are multiples of 4: a class with 8 extra bytes accepts
    // 0 and 4, while 2 and 8 give 0.
    if (index < 0 || index % 4 != 0 || static_cast<std::size_t>(index / 4) >= w->extra.size())
        return 0;
    return w->extra[static_cast<std::size_t>(index / 4)];
}

// Returns the old value. A 0 may thus mean either that the old value was 0 or that the handle or
// index was refused.
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // Changes the stored bits only; the widgets built from the earlier style stay as they are.
        w->style = static_cast<DWORD>(value);
        return old;
    case GWL_ID:
        w->id = static_cast<int>(value);
        return old;
    case GWL_WNDPROC:
        // From the next SendMessage on the new procedure gets the messages. The returned old one
        // is what it passes to CallWindowProc for those it doesn't handle.
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    default:
        break;
    }
    if (index < 0 || index % 4 != 0 || static_cast<std::size_t>(index / 4) >= w->extra.size())
        return 0;
    w->extra[static_cast<std::size_t>(index / 4)] = value;
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    if (index == GWW_HWNDPARENT)
        return handleWord(GetParent(hwnd));
    if (index == GWW_ID)
        return static_cast<WORD>(w->id);
    return 0;
}

// Calls the procedure at once and returns its result, without passing through the message queue. A
// message to a window that is gone yields 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // A program that wants to ask before closing handles WM_CLOSE itself and doesn't pass it on.
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
        QString text = toQt(w->title);
        // The title shows in one of three places: the MDI sub-window, the top-level frame, or the
        // caption of a child.
        if (w->subWindow)
            w->subWindow->setWindowTitle(text);
        else if (w->outer && w->outer->isWindow())
            w->outer->setWindowTitle(text);
        else if (w->outer)
            if (auto* caption =
                    w->outer->findChild<ChildCaption*>(QStringLiteral("winsys.caption")))
                caption->setTitle(text);
        // The client's window list shows the titles of its children, so it is rebuilt after a
        // change.
        if (w->parent)
            if (Window* client = find(w->parent); client && client->kind == Kind::MdiClient)
                refreshWindowList(*client);
        return TRUE;
    }
    case WM_GETTEXT:
        // wParam is the buffer's size with room for the final null, which the returned length
        // leaves out.
        return copyOut(w->title, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->title.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // On Windows the pair marks the area as painted; a program that ignores WM_PAINT relies on
        // this, or the area would stay invalid.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        QPainter* painter = painterOf(reinterpret_cast<HDC>(wParam));
        if (!painter || !w->surface)
            return 0;
        painter->fillRect(w->surface->rect(), classBackground(*w));
        // A result of 1 tells the sender that the background has been painted.
        return 1;
    }
    case WM_SETCURSOR: {
        // The parent is asked first, and a nonzero answer means it has set the cursor itself.
        if ((w->style & WS_CHILD) && w->parent &&
            SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The low word is a hit-test code, and some of those are negative, hence the cast to a
        // signed short.
        if (static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))) == HTCLIENT) {
            SetCursor(w->cls && w->cls->cursor ? w->cls->cursor : LoadCursor(nullptr, IDC_ARROW));
            return TRUE;
        }
        return FALSE;
    }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command for itself, so they are masked off: 0xF062
        // is still SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
        }
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SYSKEYDOWN:
        // Menu keys work in a window only if its procedure passes WM_SYSKEYDOWN on to here.
        openMenuByKey(*w, static_cast<int>(wParam));
        return 0;
    default:
        return 0;
    }
}

} // namespace winsys
