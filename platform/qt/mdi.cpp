/*
 * Provides the Windows multiple-document interface on top of QMdiArea. A child's frame is wrapped
 * in a QMdiSubWindow whose close and move events come back as window messages, while the client
 * procedure turns WM_MDI messages into calls on the area. refreshWindowList compares Qt's current
 * sub-window with the recorded active child, sends WM_MDIACTIVATE on a change and rebuilds the
 * window menu's list, so creation, activation and removal call it afterwards. Picking a list entry
 * reaches DefFrameProc, which finds the child by the number given to it there.
 */
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/qt/device_context.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

// Null when the outer widget is gone or is not a QMdiArea; callers then do nothing or fall back on
// default handling.
QMdiArea* areaOf(Window& client) {
    return qobject_cast<QMdiArea*>(client.outer.data());
}

Window* clientOf(HWND child) {
    Window* w = find(child);
    Window* client = w ? find(w->parent) : nullptr;
    return client && client->kind == Kind::MdiClient ? client : nullptr;
}

HWND activeChild(Window& client) {
    QMdiArea* area = areaOf(client);
    if (!area)
        return nullptr;
    // currentSubWindow still names the child while another top-level window is active, when
    // activeSubWindow would give null. Opening a dialog therefore does not look like a
    // deactivation.
    QMdiSubWindow* sub = area->currentSubWindow();
    if (!sub || sub->isHidden())
        return nullptr;
    Window* w = windowOf(sub->widget());
    return w ? w->hwnd : nullptr;
}

// The sub-window's frame events as the child's messages: close through the system command,
// moves as WM_MOVE in the client's coordinates.
class SubWindowEvents : public QObject {
public:
    // The sub-window owns its filter, so both go together. The filter keeps the handle rather than
    // a Window pointer, so an event that arrives after the child is gone finds nothing and is left
    // to Qt.
    SubWindowEvents(HWND child, QObject* owner) : QObject(owner), child_(child) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        Window* w = find(child_);
        if (!w)
            return false;
        // The close is refused and swallowed, so the sub-window stays until the child itself
        // answers SC_CLOSE. Posting the command lets Qt finish with this event before the child
        // can be destroyed.
        if (event->type() == QEvent::Close) {
            event->ignore();
            PostMessage(child_, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        if (event->type() == QEvent::Move && w->surface && w->subWindow) {
            QWidget* viewport =
                w->subWindow->mdiArea() ? w->subWindow->mdiArea()->viewport() : nullptr;
            // Both corners are measured in the top-level window and subtracted: a surface at (110,
            // 150) with the viewport at (100, 80) gives (10, 70).
            QPoint at = viewport ? w->surface->mapTo(w->subWindow->window(), QPoint(0, 0)) -
                                       viewport->mapTo(viewport->window(), QPoint(0, 0))
                                 : QPoint();
            // Negative coordinates, from a child dragged past the left or top edge, keep their low
            // 16 bits: -5 travels as 0xFFFB, so the receiver must read signed words.
            SendMessage(child_, WM_MOVE, 0,
                        MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
        }
        return false;
    }

private:
    HWND child_;
};

} // namespace

void adoptMdiChild(Window& client, Window& child, QWidget* frame, int x, int y, int width,
                   int height) {
    QMdiArea* area = areaOf(client);
    if (!area)
        return;
    auto* sub = new QMdiSubWindow;
    sub->setWidget(frame);
    // Closing must not delete the sub-window, because the child's own message handling decides
    // when it ends.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    area->addSubWindow(sub);
    sub->setWindowTitle(toQt(child.title));
    if (child.cls && child.cls->icon)
        sub->setWindowIcon(iconOf(child.cls->icon));
    sub->installEventFilter(new SubWindowEvents(child.hwnd, sub));
    tagWidget(sub, child.hwnd);
    child.subWindow = sub;
    client.mdiChildren.push_back(child.hwnd);
    QSize viewport = area->viewport()->size();
    // The width alone selects the default size, and the height passed in is then ignored. The
    // default is two thirds of the viewport but at least 320 by 200: a viewport of 900 by 240
    // gives 600 by 200.
    if (width == CW_USEDEFAULT || width <= 0)
        sub->resize(std::max(viewport.width() * 2 / 3, 320),
                    std::max(viewport.height() * 2 / 3, 200));
    else
        sub->resize(width, height);
    if (x != CW_USEDEFAULT) {
        sub->move(x, y);
    } else {
        // Default positions step down and right, starting over after eight children. The new child
        // is already in the list, hence the minus one: with a caption height of 20 the third child
        // goes to (48, 48) and the ninth to (0, 0).
        int n = static_cast<int>(client.mdiChildren.size()) - 1;
        int step = GetSystemMetrics(SM_CYCAPTION) + 4;
        sub->move((n % 8) * step, (n % 8) * step);
    }
}

// Takes a child out of the client's books and the area, then activates the first sub-window still
// shown. The sub-window is hidden here, not deleted.
void mdiChildGone(Window& client, HWND child) {
    auto& list = client.mdiChildren;
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
    Window* w = find(child);
    if (w && w->subWindow) {
        if (QMdiArea* area = areaOf(client))
            area->removeSubWindow(w->subWindow);
        w->subWindow->hide();
    }
    // Cleared before refreshWindowList runs, so that the departing child is not sent a
    // deactivation message.
    if (client.mdiActive == child)
        client.mdiActive = nullptr;
    if (QMdiArea* area = areaOf(client)) {
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (!sub->isHidden()) {
                area->setActiveSubWindow(sub);
                break;
            }
        }
    }
    refreshWindowList(client);
}

void refreshWindowList(Window& client) {
    HWND client_hwnd = client.hwnd;
    HWND active = activeChild(client);
    if (active != client.mdiActive) {
        HWND previous = client.mdiActive;
        // Recorded before the messages go out, so a handler that leads back here sees no change
        // and does not send them again.
        client.mdiActive = active;
        // Both messages carry the same pair, the newly active child in the low word and the
        // previous one in the high word.
        LPARAM lParam = MAKELPARAM(handleWord(active), handleWord(previous));
        if (find(previous))
            SendMessage(previous, WM_MDIACTIVATE, FALSE, lParam);
        if (find(active))
            SendMessage(active, WM_MDIACTIVATE, TRUE, lParam);
    }
    // The activation handlers may have destroyed the client, so it is looked up again and the
    // reference passed in is not used from here on.
    Window* c = find(client_hwnd);
    if (!c || !IsMenu(c->windowMenu))
        return;
    HMENU menu = c->windowMenu;
    for (UINT i = 0; i < 10; ++i)
        DeleteMenu(menu, c->firstChildId + i, MF_BYCOMMAND);
    if (c->mdiListAdded) {
        // With the entries deleted first, the separator added with them is the last item. The
        // check on its flags spares an item that was appended after the list.
        int last = GetMenuItemCount(menu) - 1;
        if (last >= 0 &&
            (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
            DeleteMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
        c->mdiListAdded = false;
    }
    std::vector<HWND> shown;
    for (HWND child : c->mdiChildren)
        if (Window* w = find(child); w && w->subWindow && !w->subWindow->isHidden())
            shown.push_back(child);
    if (shown.empty())
        return;
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    c->mdiListAdded = true;
    for (std::size_t i = 0; i < shown.size() && i < 9; ++i) {
        Window* w = find(shown[i]);
        std::string text = "&" + std::to_string(i + 1) + " " + w->title;
        // The child takes the number of its menu entry, which is how DefFrameProc finds it again.
        // With firstChildId 5000, the third child shown gets 5002 and an entry starting with "&3".
        w->id = static_cast<int>(c->firstChildId + i);
        AppendMenu(menu, MF_STRING | (shown[i] == active ? MF_CHECKED : 0), c->firstChildId + i,
                   text.c_str());
    }
}

LRESULT mdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* client = find(hwnd);
    QMdiArea* area = client ? areaOf(*client) : nullptr;
    if (!area)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto childFrom = [](WPARAM w) { return find(reinterpret_cast<HWND>(w)); };
    switch (message) {
    case WM_MDICREATE: {
        auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lParam);
        if (!mcs)
            return 0;
        DWORD style = mcs->style | WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                      WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        UINT id = client->firstChildId + static_cast<UINT>(client->mdiChildren.size());
        HWND child = CreateWindow(
            mcs->szClass, mcs->szTitle, style, mcs->x, mcs->y, mcs->cx, mcs->cy, hwnd,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), mcs->hOwner, mcs);
        if (child) {
            ShowWindow(child, (mcs->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
            // Creating and showing the child runs window procedures, so the client is looked up
            // again before its list is refreshed.
            if (Window* c = find(hwnd))
                refreshWindowList(*c);
        }
        return reinterpret_cast<LRESULT>(child);
    }
    case WM_MDIDESTROY:
        if (childFrom(wParam))
            DestroyWindow(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        if (Window* w = childFrom(wParam); w && w->subWindow)
            area->setActiveSubWindow(w->subWindow);
        // The children get WM_MDIACTIVATE from this call, and only if the active child really
        // changed.
        refreshWindowList(*client);
        return 0;
    case WM_MDIGETACTIVE: {
        HWND active = activeChild(*client);
        Window* w = find(active);
        bool maximized = w && w->subWindow && w->subWindow->isMaximized();
        return MAKELONG(handleWord(active), maximized ? 1 : 0);
    }
    case WM_MDICASCADE:
        area->cascadeSubWindows();
        return TRUE;
    case WM_MDITILE:
        area->tileSubWindows();
        return TRUE;
    case WM_MDIICONARRANGE: {
        // Minimized windows line up along the bottom of the client area.
        int x = 0;
        int bottom = area->viewport()->height();
        for (QMdiSubWindow* sub : area->subWindowList()) {
            if (!sub->isMinimized())
                continue;
            QSize size = sub->size();
            // A row that is full continues one window height higher. In a viewport 500 wide,
            // windows 200 wide go to x 0 and 200, and the third starts the next row at 0.
            if (x + size.width() > area->viewport()->width()) {
                x = 0;
                bottom -= size.height();
            }
            sub->move(x, bottom - size.height());
            x += size.width();
        }
        return 0;
    }
    case WM_MDINEXT:
        if (lParam)
            area->activatePreviousSubWindow();
        else
            area->activateNextSubWindow();
        refreshWindowList(*client);
        return 0;
    case WM_MDIMAXIMIZE:
        if (Window* w = childFrom(wParam); w && w->subWindow)
            w->subWindow->showMaximized();
        return 0;
    case WM_MDIRESTORE:
        if (Window* w = childFrom(wParam); w && w->subWindow)
            w->subWindow->showNormal();
        return 0;
    // Both menus arrive as 16-bit handles packed in lParam; a null one leaves that menu as it is.
    // The answer is the frame's previous menu.
    case WM_MDISETMENU: {
        HMENU frameMenu = hmenuFromWord(LOWORD(static_cast<std::uintptr_t>(lParam)));
        HMENU windowMenu = hmenuFromWord(HIWORD(static_cast<std::uintptr_t>(lParam)));
        Window* top = topLevelOf(*client);
        HMENU previous = top ? top->menu : nullptr;
        if (windowMenu && windowMenu != client->windowMenu) {
            // The list moves from the old window menu to the new one.
            std::vector<HWND> children = client->mdiChildren;
            // With no children to list, refreshWindowList just strips the entries and separator
            // from the old menu. The children must be back before the last refresh fills the new
            // one.
            client->mdiChildren.clear();
            refreshWindowList(*client);
            client->mdiChildren = children;
            client->windowMenu = windowMenu;
        }
        if (frameMenu && top)
            SetMenu(top->hwnd, frameMenu);
        if (Window* c = find(hwnd))
            refreshWindowList(*c);
        return static_cast<LRESULT>(handleWord(previous));
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

LRESULT DefFrameProc(HWND frame, HWND mdiClient, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* client = find(mdiClient);
    if (client && client->kind == Kind::MdiClient) {
        switch (message) {
        case WM_COMMAND: {
            UINT id = LOWORD(wParam);
            // A number in the list's range that matches no child falls through to default
            // handling, like other commands.
            if (id >= client->firstChildId && id < client->firstChildId + 9) {
                for (HWND child : client->mdiChildren) {
                    Window* w = find(child);
                    if (w && static_cast<UINT>(w->id) == id && w->subWindow) {
                        if (w->subWindow->isMinimized())
                            w->subWindow->showNormal();
                        // Going through the client's message, rather than straight to the area,
                        // also refreshes the list and its check mark.
                        SendMessage(mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
                        return 0;
                    }
                }
            }
            break;
        }
        case WM_SIZE:
            MoveWindow(mdiClient, 0, 0, LOWORD(static_cast<std::uintptr_t>(lParam)),
                       HIWORD(static_cast<std::uintptr_t>(lParam)), TRUE);
            return 0;
        case WM_SETFOCUS:
            if (HWND active = activeChild(*client)) {
                SetFocus(active);
                return 0;
            }
            break;
        default:
            break;
        }
    }
    return DefWindowProc(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    Window* client = clientOf(hwnd);
    if (!w || !client || !w->subWindow)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE:
        // The client is asked to destroy the child, so a child that wants to refuse closing must
        // handle WM_CLOSE before passing it here.
        SendMessage(client->hwnd, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    case WM_SYSCOMMAND:
        // Close, minimise, maximise and restore are the window's own (through its sub-window).
        if ((wParam & 0xFFF0) == SC_NEXTWINDOW) {
            SendMessage(client->hwnd, WM_MDINEXT, 0, 0);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL TranslateMDISysAccel(HWND mdiClient, const MSG* msg) {
    Window* client = find(mdiClient);
    if (!client || client->kind != Kind::MdiClient || !msg)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    // GetKeyState sets the top bit for a key held down, so a value of zero or more means Ctrl is
    // up.
    if (GetKeyState(VK_CONTROL) >= 0)
        return FALSE;
    HWND active = activeChild(*client);
    if (!active)
        return FALSE;
    if (msg->wParam == VK_F4) {
        // Posted, so the child is not destroyed while the caller's message loop is still handling
        // this key. TRUE tells that loop the key is used up.
        PostMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }
    if (msg->wParam == VK_F6) {
        // The child's DefMDIChildProc turns this into WM_MDINEXT for the client.
        PostMessage(active, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace winsys
