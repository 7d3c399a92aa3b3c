/*
 * Implements Windows menus as item records of its own and shows them through QMenu and QMenuBar.
 * An HMENU is a 16-bit key into one table of menus; the menu functions read and change the records
 * there, and changed() then rebuilds the Qt actions from them. Signal handlers hold handles and
 * look them up anew, because a menu may be destroyed between two events. Chosen items are posted
 * to the menu's owner window as WM_COMMAND or WM_SYSCOMMAND, so a tree must have its owner set by
 * setOwner before it is used.
 */
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <map>
#include <unordered_map>

#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

struct MenuItemRecord {
    UINT flags = 0;
    UINT id = 0;
    // A handle rather than a pointer, so a popup destroyed elsewhere is simply not found.
    HMENU popup = nullptr;
    std::string text;
};

struct Menu {
    HMENU handle = nullptr;
    // Set by LoadMenu and CreateMenu; a change then rebuilds the owner window's menu bar instead
    // of a QMenu.
    bool bar = false;
    std::vector<MenuItemRecord> items;
    // Made on first need by qmenuFor, or taken from the sub-window for a system menu. It turns
    // null by itself if Qt deletes the menu.
    QPointer<QMenu> qmenu;
    int keptActions = 0;  // a system menu's own entries, kept ahead of ours
    HWND owner = nullptr; // the window the menu belongs to while shown
    // The menu that holds this one, or null at the top. positionIn and the closing message depend
    // on it.
    HMENU parent = nullptr;
    bool systemMenu = false;
};

struct Menus {
    // The menus live behind pointers, so a reference from newMenu stays good while further menus
    // are added, as buildFromTemplate needs.
    std::unordered_map<WORD, std::unique_ptr<Menu>> byHandle;
    WORD next = 0x1000;
};

Menus& menus() {
    static Menus m;
    return m;
}

Menu* findMenu(HMENU handle) {
    auto key = reinterpret_cast<std::uintptr_t>(handle);
    // Larger values are refused before the cast, which would drop their upper bits: 0x11000 would
    // be taken for menu 0x1000.
    if (key == 0 || key > 0xFFFF)
        return nullptr;
    auto it = menus().byHandle.find(static_cast<WORD>(key));
    return it == menus().byHandle.end() ? nullptr : it->second.get();
}

Menu& newMenu(bool bar) {
    Menus& m = menus();
    // Menu handles stay at 0x1000 and above, clear of every command number.
    while (m.next < 0x1000 || m.byHandle.count(m.next))
        m.next = static_cast<WORD>(m.next < 0x1000 ? 0x1000 : m.next + 1);
    auto menu = std::make_unique<Menu>();
    menu->handle = hmenuFromWord(m.next);
    menu->bar = bar;
    Menu& ref = *menu;
    m.byHandle.emplace(m.next, std::move(menu));
    // After 0xFFFF this wraps to 0, and the loop above takes the next call back to 0x1000 and past
    // handles still in use.
    ++m.next;
    return ref;
}

// QMenu puts the text after a tab in its shortcut column, so a backspace used as the divider
// becomes a tab.
QString actionText(const std::string& text) {
    std::string converted = text;
    for (char& c : converted)
        if (c == '\b')
            c = '\t';
    return toQt(converted);
}

void syncMenu(Menu& menu);
void rebuildBar(Window& window);

// Finds the item by command (searching popups) or by position; returns its menu too.
MenuItemRecord* locate(Menu& menu, UINT item, UINT flags, Menu** holder) {
    // A position counts within this menu alone; popups are searched only for a command.
    if (flags & MF_BYPOSITION) {
        if (item >= menu.items.size())
            return nullptr;
        *holder = &menu;
        return &menu.items[item];
    }
    for (auto& record : menu.items) {
        // Popups and separators never match by command. Popups are entered in item order, so of
        // two items with the same command the first one met wins.
        if (!(record.flags & MF_POPUP) && !(record.flags & MF_SEPARATOR) && record.id == item) {
            *holder = &menu;
            return &record;
        }
        if (record.flags & MF_POPUP)
            if (Menu* sub = findMenu(record.popup))
                if (MenuItemRecord* found = locate(*sub, item, flags, holder))
                    return found;
    }
    return nullptr;
}

// Brings the Qt side of a changed menu up to date: its own popup, or the bar it shows in.
void changed(Menu& menu) {
    // A bar that no window shows needs no Qt work, as it is built from the records when SetMenu
    // attaches it.
    if (menu.bar) {
        if (Window* w = find(menu.owner); w && w->menu == menu.handle)
            rebuildBar(*w);
        return;
    }
    syncMenu(menu);
}

// Walks down the whole tree, since each popup sends its messages to its own recorded owner and
// finds its position through its recorded parent.
void setOwner(Menu& menu, HWND owner, HMENU parent) {
    menu.owner = owner;
    menu.parent = parent;
    if (menu.qmenu)
        menu.qmenu->setProperty("winsys.owner", static_cast<unsigned>(handleWord(owner)));
    for (auto& item : menu.items)
        if (item.flags & MF_POPUP)
            if (Menu* sub = findMenu(item.popup))
                setOwner(*sub, owner, menu.handle);
}

// Gives 0 as well when there is no parent or the popup is not in it.
int positionIn(HMENU parent, HMENU popup) {
    Menu* p = findMenu(parent);
    if (!p)
        return 0;
    for (std::size_t i = 0; i < p->items.size(); ++i)
        if (p->items[i].popup == popup)
            return static_cast<int>(i);
    return 0;
}

QMenu* qmenuFor(Menu& menu);

QAction* makeAction(Menu& menu, const MenuItemRecord& item, QWidget* parent) {
    HMENU handle = menu.handle;
    if (item.flags & MF_SEPARATOR) {
        auto* separator = new QAction(parent);
        separator->setSeparator(true);
        return separator;
    }
    QAction* action = nullptr;
    if (item.flags & MF_POPUP) {
        Menu* sub = findMenu(item.popup);
        if (!sub)
            return nullptr;
        // A popup's action belongs to its QMenu and is used again at each rebuild, unlike the
        // other actions, which are made anew.
        QMenu* q = qmenuFor(*sub);
        q->setTitle(actionText(item.text));
        action = q->menuAction();
        HMENU popup = item.popup;
        // The action may still carry the connection from an earlier rebuild. Without this,
        // hovering would send WM_MENUSELECT once for each rebuild so far.
        QObject::disconnect(action, &QAction::hovered, nullptr, nullptr);
        QObject::connect(action, &QAction::hovered, action, [handle, popup] {
            Menu* m = findMenu(handle);
            if (!m)
                return;
            SendMessage(m->owner, WM_MENUSELECT, handleWord(popup),
                        MAKELPARAM(static_cast<WORD>(MF_POPUP | MF_HILITE), handleWord(handle)));
        });
    } else {
        action = new QAction(actionText(item.text), parent);
        UINT id = item.id;
        bool system = menu.systemMenu;
        QObject::connect(action, &QAction::triggered, action, [handle, id, system] {
            Menu* m = findMenu(handle);
            if (!m)
                return;
            // Posted, so the command runs from the message loop once Qt is done with the click.
            // WM_MENUSELECT below is sent, so the owner reacts while the item is highlighted.
            PostMessage(m->owner, system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
        });
        QObject::connect(action, &QAction::hovered, action, [handle, id, system] {
            Menu* m = findMenu(handle);
            if (!m)
                return;
            UINT flags = MF_HILITE | (system ? MF_SYSMENU : 0);
            SendMessage(m->owner, WM_MENUSELECT, id,
                        MAKELPARAM(static_cast<WORD>(flags), handleWord(handle)));
        });
        bool checked = (item.flags & MF_CHECKED) != 0;
        // Checkable only while checked, so plain items show no box. Qt unchecks a checked action
        // when it is clicked; the record is unaffected, and the next sync restores the state from
        // it.
        action->setCheckable(checked);
        action->setChecked(checked);
    }
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    return action;
}

QMenu* qmenuFor(Menu& menu) {
    if (menu.qmenu)
        return menu.qmenu;
    auto* q = new QMenu;
    // Stored before syncMenu is called, which does nothing for a menu without a QMenu.
    menu.qmenu = q;
    HMENU handle = menu.handle;
    q->setProperty("winsys.owner", static_cast<unsigned>(handleWord(menu.owner)));
    QObject::connect(q, &QMenu::aboutToShow, q, [handle] {
        Menu* m = findMenu(handle);
        if (!m)
            return;
        // Sent before the popup appears, so the owner can still check, grey or add items. The
        // handler may also destroy the menu, hence the second lookup before the actions are
        // rebuilt.
        SendMessage(
            m->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle),
            MAKELPARAM(static_cast<WORD>(positionIn(m->parent, handle)), m->systemMenu ? 1 : 0));
        if ((m = findMenu(handle)))
            syncMenu(*m);
    });
    QObject::connect(q, &QMenu::aboutToHide, q, [handle] {
        Menu* m = findMenu(handle);
        // A popup inside another menu stays silent here; one without a parent reports that the
        // menu has closed, with flags 0xFFFF and a null menu.
        if (m && !m->parent)
            SendMessage(m->owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    });
    syncMenu(menu);
    return q;
}

void syncMenu(Menu& menu) {
    QMenu* q = menu.qmenu;
    if (!q)
        return;
    QList<QAction*> actions = q->actions();
    // The list is a copy, so removing actions does not shift the indexes. The first keptActions
    // entries are the sub-window's own and stay.
    for (int i = menu.keptActions; i < actions.size(); ++i) {
        q->removeAction(actions[i]);
        // Popup actions are left alone because their QMenu owns them. The rest are deleted later
        // rather than now, since a WM_MENUSELECT handler can bring us here while one of them is
        // still emitting its signal.
        if (!actions[i]->menu() && actions[i]->parent() == q)
            actions[i]->deleteLater();
    }
    // Divides the system menu's own entries from the added ones, unless the added ones begin with
    // a separator themselves.
    if (menu.keptActions > 0 && !menu.items.empty() && !(menu.items.front().flags & MF_SEPARATOR))
        q->addSeparator();
    for (const auto& item : menu.items)
        if (QAction* action = makeAction(menu, item, q))
            q->addAction(action);
}

void rebuildBar(Window& window) {
    Menu* menu = findMenu(window.menu);
    if (!window.menuBar || !menu)
        return;
    QMenuBar* bar = window.menuBar;
    for (QAction* action : bar->actions()) {
        bar->removeAction(action);
        if (!action->menu() && action->parent() == bar)
            action->deleteLater();
    }
    // Set at each rebuild, so popups added since the last one learn their window and parent before
    // their actions are made.
    setOwner(*menu, window.hwnd, nullptr);
    for (const auto& item : menu->items)
        if (QAction* action = makeAction(*menu, item, bar))
            bar->addAction(action);
}

// Destroys the popups below first, then the menu itself. The pointer is dead after the erase, so
// callers must not use it again.
void destroyMenu(Menu* menu) {
    if (!menu)
        return;
    for (auto& item : menu->items)
        if (item.flags & MF_POPUP)
            destroyMenu(findMenu(item.popup));
    // A system menu's QMenu is left to its sub-window; just the records go.
    if (menu->qmenu && !menu->systemMenu)
        menu->qmenu->deleteLater();
    menus().byHandle.erase(handleWord(menu->handle));
}

// Fills in records and handles only. Owner and parent stay null until rebuildBar walks the
// finished tree.
void buildFromTemplate(Menu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        MenuItemRecord record;
        record.flags = item.flags;
        record.id = item.id;
        record.text = item.text;
        if (item.isPopup()) {
            Menu& sub = newMenu(false);
            buildFromTemplate(sub, item.items);
            record.popup = sub.handle;
        }
        menu.items.push_back(record);
    }
}

} // namespace

void attachMenuBar(Window& window) {
    if (!window.outer || (window.style & WS_CHILD))
        return;
    if (!window.menuBar) {
        auto* bar = new QMenuBar(window.outer);
        // Keeps the bar inside the window on platforms that would otherwise move it to a shared
        // bar of the desktop.
        bar->setNativeMenuBar(false);
        if (auto* layout = qobject_cast<QVBoxLayout*>(window.outer->layout()))
            layout->insertWidget(0, bar);
        window.menuBar = bar;
    }
    // Without a menu the bar is hidden but kept, ready for the next SetMenu.
    window.menuBar->setVisible(window.menu != nullptr);
    rebuildBar(window);
}

void detachMenuBar(Window& window) {
    // Empties the bar on the Qt side; the records and the window's menu handle remain.
    if (window.menuBar)
        window.menuBar->clear();
}

void destroyWindowMenus(Window& window) {
    // A window's menu bar and its system menu go with the window.
    if (Menu* m = findMenu(window.menu))
        destroyMenu(m);
    if (Menu* s = findMenu(window.systemMenu))
        destroyMenu(s);
    window.menu = nullptr;
    window.systemMenu = nullptr;
}

HMENU systemMenuFor(Window& window) {
    if (Menu* existing = findMenu(window.systemMenu))
        return existing->handle;
    // Only a window with an MDI sub-window gets a system menu here; others get null.
    if (!window.subWindow)
        return nullptr;
    Menu& menu = newMenu(false);
    menu.systemMenu = true;
    menu.owner = window.hwnd;
    menu.qmenu = window.subWindow->systemMenu();
    if (!menu.qmenu) {
        menu.qmenu = new QMenu(window.subWindow);
        window.subWindow->setSystemMenu(menu.qmenu);
    }
    // Counted before anything is added, because syncMenu treats this many leading actions as not
    // its own.
    menu.keptActions = static_cast<int>(menu.qmenu->actions().size());
    menu.qmenu->setProperty("winsys.owner", static_cast<unsigned>(handleWord(window.hwnd)));
    window.systemMenu = menu.handle;
    return menu.handle;
}

// Finds the popup that directly holds the command, and that popup's position in its own parent. If
// popup 2 of the bar has a submenu at position 4 with the command, the result is the submenu and
// 4, not 2. Both outputs stay untouched when the command is not found.
bool popupHolding(HMENU bar, UINT command, HMENU& popup, int& position) {
    Menu* menu = findMenu(bar);
    if (!menu)
        return false;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const auto& item = menu->items[i];
        if (!(item.flags & MF_POPUP))
            continue;
        Menu* sub = findMenu(item.popup);
        Menu* holder = nullptr;
        if (sub && locate(*sub, command, MF_BYCOMMAND, &holder)) {
            popup = holder->handle;
            position =
                holder == sub ? static_cast<int>(i) : positionIn(holder->parent, holder->handle);
            return true;
        }
    }
    return false;
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

// Each call builds a separate menu from the template, so changes to one do not show in another.
HMENU LoadMenu(HINSTANCE library, const char* name) {
    const MenuTemplate* tmpl = findMenu(library, name);
    if (!tmpl)
        return nullptr;
    Menu& menu = newMenu(true);
    buildFromTemplate(menu, tmpl->items);
    return menu.handle;
}

HMENU CreateMenu() {
    return newMenu(true).handle;
}
HMENU CreatePopupMenu() {
    return newMenu(false).handle;
}

BOOL DestroyMenu(HMENU handle) {
    Menu* menu = qt::findMenu(handle);
    if (!menu)
        return FALSE;
    destroyMenu(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return qt::findMenu(menu) ? TRUE : FALSE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = find(hwnd);
    return w ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU handle) {
    Window* w = find(hwnd);
    if (!w || (w->style & WS_CHILD))
        return FALSE;
    Menu* menu = qt::findMenu(handle);
    if (handle && !menu)
        return FALSE;
    // The menu set before is not destroyed, so the caller can put it back later or destroy it.
    w->menu = handle;
    if (menu)
        menu->owner = hwnd;
    attachMenuBar(*w);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    rebuildBar(*w);
    return TRUE;
}

HMENU GetSubMenu(HMENU handle, int position) {
    Menu* menu = qt::findMenu(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return nullptr;
    const auto& item = menu->items[static_cast<std::size_t>(position)];
    return (item.flags & MF_POPUP) ? item.popup : nullptr;
}

int GetMenuItemCount(HMENU handle) {
    Menu* menu = qt::findMenu(handle);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
    Menu* menu = qt::findMenu(handle);
    if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size())
        return static_cast<UINT>(-1);
    const auto& item = menu->items[static_cast<std::size_t>(position)];
    // A popup has no command number and answers -1, the same as a bad position.
    return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : item.id;
}

int GetMenuString(HMENU handle, UINT item, char* out, int size, UINT flags) {
    Menu* menu = qt::findMenu(handle);
    Menu* holder = nullptr;
    MenuItemRecord* record = menu ? locate(*menu, item, flags, &holder) : nullptr;
    if (!record) {
        if (out && size > 0)
            out[0] = '\0';
        return 0;
    }
    return copyOut(record->text, out, size);
}

UINT GetMenuState(HMENU handle, UINT item, UINT flags) {
    Menu* menu = qt::findMenu(handle);
    Menu* holder = nullptr;
    MenuItemRecord* record = menu ? locate(*menu, item, flags, &holder) : nullptr;
    // The value for a missing item has all bits set and would pass any flag test, so callers need
    // to rule it out first.
    return record ? record->flags : static_cast<UINT>(-1);
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, std::uintptr_t item, const char* text) {
    Menu* menu = qt::findMenu(handle);
    if (!menu)
        return FALSE;
    MenuItemRecord record;
    // MF_BYPOSITION says how to read the position argument and is no property of the item, so it
    // is not stored.
    record.flags = flags & ~MF_BYPOSITION;
    record.text = text ? text : "";
    if (flags & MF_POPUP) {
        record.popup = reinterpret_cast<HMENU>(item);
        Menu* sub = qt::findMenu(record.popup);
        // Checked before the menu is touched, so a failed insert leaves it unchanged.
        if (!sub)
            return FALSE;
        setOwner(*sub, menu->owner, handle);
    } else {
        record.id = static_cast<UINT>(item);
    }
    std::size_t at = menu->items.size();
    if (flags & MF_BYPOSITION) {
        // A position past the end appends: 9 in a menu of three items gives 3.
        at = std::min<std::size_t>(position, menu->items.size());
    } else if (position != static_cast<UINT>(-1)) {
        // The command is looked for in this menu only, not in its popups. If it is not there, the
        // new item goes at the end.
        for (std::size_t i = 0; i < menu->items.size(); ++i)
            if (!(menu->items[i].flags & MF_POPUP) && menu->items[i].id == position) {
                at = i;
                break;
            }
    }
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), record);
    changed(*menu);
    return TRUE;
}

BOOL AppendMenu(HMENU handle, UINT flags, std::uintptr_t item, const char* text) {
    return InsertMenu(handle, static_cast<UINT>(-1), flags & ~MF_BYPOSITION, item, text);
}

namespace {

BOOL takeOut(HMENU handle, UINT item, UINT flags, bool destroyPopup) {
    Menu* menu = qt::findMenu(handle);
    Menu* holder = nullptr;
    MenuItemRecord* record = menu ? locate(*menu, item, flags, &holder) : nullptr;
    if (!record)
        return FALSE;
    // Read before the erase, after which the record pointer no longer refers to this item.
    HMENU popup = (record->flags & MF_POPUP) ? record->popup : nullptr;
    holder->items.erase(holder->items.begin() + (record - holder->items.data()));
    // DeleteMenu destroys the popup with its item, while RemoveMenu leaves it alive under its
    // handle for the caller to use again or destroy.
    if (popup && destroyPopup)
        destroyMenu(qt::findMenu(popup));
    changed(*holder);
    return TRUE;
}

} // namespace

BOOL DeleteMenu(HMENU handle, UINT item, UINT flags) {
    return takeOut(handle, item, flags, true);
}
BOOL RemoveMenu(HMENU handle, UINT item, UINT flags) {
    return takeOut(handle, item, flags, false);
}

// The flags argument serves twice: MF_BYPOSITION tells how to find the item, MF_CHECKED is the new
// state. Qt is updated only when the state differs.
DWORD CheckMenuItem(HMENU handle, UINT item, UINT flags) {
    Menu* menu = qt::findMenu(handle);
    Menu* holder = nullptr;
    MenuItemRecord* record = menu ? locate(*menu, item, flags, &holder) : nullptr;
    if (!record)
        return static_cast<DWORD>(-1);
    DWORD previous = record->flags & MF_CHECKED;
    record->flags = (record->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    if (previous != (record->flags & MF_CHECKED))
        changed(*holder);
    return previous;
}

BOOL EnableMenuItem(HMENU handle, UINT item, UINT flags) {
    Menu* menu = qt::findMenu(handle);
    Menu* holder = nullptr;
    MenuItemRecord* record = menu ? locate(*menu, item, flags, &holder) : nullptr;
    // Distinguishes a missing item from 0, which means the item was enabled before.
    if (!record)
        return -1;
    BOOL previous = static_cast<BOOL>(record->flags & (MF_GRAYED | MF_DISABLED));
    // Flags with neither bit set enable the item, since the new state is then 0.
    UINT state = flags & (MF_GRAYED | MF_DISABLED);
    if ((record->flags & (MF_GRAYED | MF_DISABLED)) != state) {
        record->flags = (record->flags & ~(MF_GRAYED | MF_DISABLED)) | state;
        changed(*holder);
    }
    return previous;
}

HMENU GetSystemMenu(HWND hwnd, BOOL) {
    Window* w = find(hwnd);
    return w ? systemMenuFor(*w) : nullptr;
}

} // namespace winsys
