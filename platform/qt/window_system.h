#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

class QMdiSubWindow;
class QMenuBar;
class QScrollBar;

// The window system's own records behind the handles, shared by the Qt part's sources.
namespace winsys::qt {

// Makes the QApplication when the program has not made one yet.
void ensureApplication();

// The program's 8-bit texts are Windows-1252, the code page its files were written in.
QString toQt(const char* text, int length = -1);
QString toQt(const std::string& text);
std::string fromQt(const QString& text);
// Copies `text` into out[size] with a NUL, cut to size - 1 bytes; returns the bytes copied.
int copyOut(const std::string& text, char* out, int size);

class NativeControl;
class WinWidget;

enum class Kind { Custom, Dialog, Control, MdiClient };

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int extraBytes = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool builtIn = false;
};

struct ScrollState {
    int min = 0;
    int max = 0;
    int pos = 0;
};

struct Window {
    HWND hwnd = nullptr;
    const WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    Kind kind = Kind::Custom;
    DWORD style = 0;
    int id = 0;
    HWND parent = nullptr; // child windows
    HWND owner = nullptr;  // top-level windows
    HMENU menu = nullptr;
    HMENU systemMenu = nullptr;
    HINSTANCE instance = nullptr;
    std::vector<LONG_PTR> extra;
    std::string title;
    bool enabled = true;
    bool destroyed = false;
    bool acceptsFiles = false;

    // The outermost widget (top-level frame, MDI sub-window's content, child container or
    // the control itself) and, for windows the program paints, the painted surface.
    QPointer<QWidget> outer;
    QPointer<WinWidget> surface;
    QPointer<QMenuBar> menuBar;
    QPointer<QScrollBar> hbar;
    QPointer<QScrollBar> vbar;
    ScrollState hscroll;
    ScrollState vscroll;
    QPointer<QMdiSubWindow> subWindow;
    std::unique_ptr<NativeControl> control;

    // Dialogs.
    DLGPROC dlgProc = nullptr;
    QFont font;
    QSize baseUnits{6, 13};
    bool modal = false;
    bool ended = false;
    int result = 0;
    HWND lastFocus = nullptr;
    // The template's default push button, which is the default again whenever the focus is
    // on a control other than a push button.
    int defaultId = 0;
    HMENU dialogMenu = nullptr;

    // MDI client.
    HMENU windowMenu = nullptr;
    UINT firstChildId = 0;
    std::vector<HWND> mdiChildren;
    HWND mdiActive = nullptr;
    bool mdiListAdded = false;
};

Window* find(HWND hwnd);
// The window a widget belongs to (the widget itself or its nearest registered ancestor).
Window* windowOf(const QWidget* widget);
// The widget children of the window are placed in.
QWidget* childHost(Window& window);
// The top-level window that holds `window` (itself when it is one).
Window* topLevelOf(Window& window);
bool isDescendant(HWND ancestor, HWND hwnd);
std::vector<HWND> childrenOf(HWND parent);
const WindowClass* findClass(const char* name);
// Marks a widget as the window's, for windowOf.
void tagWidget(QWidget* widget, HWND hwnd);
// Allocates the record and its handle.
Window& newWindow();
// CreateWindow with a step that fills in the record before its widgets are made.
HWND createWindowWith(const char* className, const char* title, DWORD style, int x, int y,
                      int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                      void* param, const std::function<void(Window&)>& prepare);

LRESULT sendNotify(Window& control, WORD code);
// Whether the user's input may reach `window`: its top-level window is enabled, and while a
// progress display pumps its own messages, only that display takes input.
bool inputAllowed(Window& window);
// Sends WM_SETCURSOR for the pointer being over `window`.
void setCursorFor(Window& window, QWidget* widget, UINT mouseMessage);

// The surface a custom window or dialog paints on, with its kept image, so that GetDC can
// draw outside WM_PAINT and a partial repaint keeps the rest.
class WinWidget : public QWidget {
public:
    explicit WinWidget(HWND hwnd, QWidget* parent);

    HWND hwnd() const { return hwnd_; }
    QImage& image() { return image_; }
    void invalidate(const QRegion& region, bool erase);
    void validate(const QRegion& region);
    const QRegion& invalidRegion() const { return invalid_; }
    bool eraseNeeded() const { return erase_; }
    void clearErase() { erase_ = false; }
    void scrollImage(int dx, int dy, const QRect& area);
    // Outstanding device contexts on the image; the first one owns the painter.
    HDC imageDC = nullptr;
    int imageDCUses = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void sendMouse(UINT message, QMouseEvent* event);

    static constexpr int kWheelNotch = 120;
    static constexpr int kWheelLines = 3;

    HWND hwnd_;
    // The part of a wheel turn that has not made a whole notch yet (fine-grained wheels).
    int wheelRest_ = 0;
    QImage image_;
    QRegion invalid_;
    bool erase_ = true;
};

// A picture of the resource library at `size` (its natural size when empty); null when the
// library has none of that name or number.
QImage resourceImage(HINSTANCE library, ImageKind kind, const char* name, QSize size);

// Painting support for paint.cpp and the widgets.
void paintWindow(WinWidget& widget);
QColor classBackground(const Window& window);

// Keyboard input through the queue.
void installInputFilter();
int keyToVirtualKey(int qtKey);
// Delivers a queued keyboard message to a Qt control as the key event it came from.
bool redeliverKey(const MSG& msg);
void noteKeyState(int vk, bool down);
// While set, only this window's tree takes the user's input.
void setInputRestriction(HWND hwnd);
HWND inputRestriction();
int& loopDepth();
void flushDeferredDeletes();

// Menus.
void attachMenuBar(Window& window);
bool openMenuByKey(Window& window, int virtualKey);
void detachMenuBar(Window& window);
void destroyWindowMenus(Window& window);
HMENU systemMenuFor(Window& window);
// The popup of the menu `bar` that holds `command`, and the popup's position in its parent.
bool popupHolding(HMENU bar, UINT command, HMENU& popup, int& position);

// MDI.
LRESULT mdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void mdiChildGone(Window& client, HWND child);
// Brings the window list and the activation messages up to date after a change.
void refreshWindowList(Window& client);
// Puts a new child's frame into the MDI client as a sub-window.
void adoptMdiChild(Window& client, Window& child, QWidget* frame, int x, int y, int width,
                   int height);

// Dialogs.
LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The focus moved to `control` of `dialog`: a push button that has the focus is the one Enter
// presses, and is drawn so; elsewhere the template's default button is.
void focusMovedInDialog(Window& dialog, Window& control);
QFont dialogFont(const std::string& face, int points);
QSize baseUnitsOf(const QFont& font);

// Timers.
void killTimersOf(HWND hwnd);
// Whether a WM_TIMER of this timer already waits in the queue: at most one does.
bool timerMessageWaiting(HWND hwnd, UINT id);

} // namespace winsys::qt
