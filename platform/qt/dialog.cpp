/*
 * Builds dialogs from resource templates out of ordinary windows and runs them, modeless or modal.
 * createDialogWindow makes the frame, its controls and menu, then hands the dialog to the
 * program's procedure with WM_INITDIALOG. CreateDialogParam shows it if the template says so and
 * returns, while DialogBoxParam pumps messages until EndDialog has set the window's ended flag. In
 * that loop IsDialogMessage sees a message first and turns Esc, Enter and mnemonic letters into
 * commands, clicks or focus moves. State lives in the Window record that find() looks up, and
 * handles are looked up again after calls into program code that may have destroyed the window.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/qt/controls.h"
#include "platform/qt/modal.h"
#include "platform/qt/window_system.h"

namespace winsys::qt {

namespace {

// A horizontal dialog unit is a quarter of the base width: with a base width of 8, x = 10 gives 10
// * 8 / 4 = 20 pixels. Multiplying before dividing loses no more than the last fraction.
int dluX(const Window& w, int x) {
    return x * w.baseUnits.width() / 4;
}
// A vertical unit is an eighth of the base height: with a height of 16, y = 14 gives 14 * 16 / 8 =
// 28 pixels.
int dluY(const Window& w, int y) {
    return y * w.baseUnits.height() / 8;
}

// Asks isHidden() rather than isVisible(), because a control that was never hidden itself must
// count even while its dialog is not on the screen yet, as when createDialogWindow picks the first
// focus.
bool isTabStop(const Window& control) {
    return (control.style & WS_TABSTOP) && control.enabled && control.outer &&
           !control.outer->isHidden();
}

// The order childrenOf returns decides where the focus starts; null when no control qualifies.
HWND firstTabStop(HWND dialog) {
    for (HWND child : childrenOf(dialog))
        if (Window* c = find(child); c && isTabStop(*c))
            return child;
    return nullptr;
}

// The control a mnemonic names: the control whose text has "&c", or for a static text or a
// group box the next control that can take the focus.
// Whether the text's mnemonic (the letter after a single '&') is `key`.
bool hasMnemonic(const std::string& text, char key) {
    // Stopping one short of the end means an '&' is always followed by a character to look at; an
    // empty text never enters the loop.
    for (std::size_t k = 0; k + 1 < text.size(); ++k) {
        if (text[k] != '&')
            continue;
        // A doubled "&&" stands for a plain ampersand, so both characters are passed over: "R&&D
        // &Plan" answers to P, not to D.
        if (text[k + 1] == '&') {
            ++k;
            continue;
        }
        // The first single '&' decides, and later ones are not looked at. The casts keep toupper
        // defined for characters above 127, which may be negative as char.
        return std::toupper(static_cast<unsigned char>(text[k + 1])) ==
               std::toupper(static_cast<unsigned char>(key));
    }
    return false;
}

// Takes null, so a find() result can be passed straight in. Unlike isTabStop it does not ask for
// WS_TABSTOP, so a mnemonic can reach a control that Tab passes over.
bool usable(const Window* w) {
    return w && w->enabled && w->outer && !w->outer->isHidden();
}

// The control a mnemonic moves to: the control itself for a button, else the next control
// that takes the focus. When several controls share the key, the one after the focused
// control is chosen, wrapping round, and `unique` is false.
HWND mnemonicTarget(HWND dialog, char key, bool& unique) {
    std::vector<HWND> children = childrenOf(dialog);
    // Holds matches, not distinct controls: a group box and the first button after it that share a
    // letter enter that button twice, and `unique` is then false.
    std::vector<std::pair<std::size_t, HWND>> targets;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Window* c = find(children[i]);
        if (!usable(c) || !hasMnemonic(controlText(*c), key))
            continue;
        ButtonRole role = buttonRole(*c);
        if (role != ButtonRole::None && role != ButtonRole::Group) {
            targets.emplace_back(i, children[i]);
            continue;
        }
        // A label or group box cannot take the focus itself, so its key goes to the nearest later
        // control that can. With none after it, the match adds no target.
        for (std::size_t j = i + 1; j < children.size(); ++j)
            if (Window* next = find(children[j]); usable(next) &&
                                                  next->outer->focusPolicy() != Qt::NoFocus &&
                                                  buttonRole(*next) != ButtonRole::Group) {
                targets.emplace_back(j, children[j]);
                break;
            }
    }
    unique = targets.size() == 1;
    if (targets.empty())
        return nullptr;
    // If the focus is on none of the direct children, the search starts at index 0. With targets
    // at 2 and 5 and the focus at 2, `after` is 3 and 5 is chosen; with the focus at 5, `after` is
    // 6, nothing is left, and the first target, 2, is taken.
    const auto focused = std::find(children.begin(), children.end(), GetFocus());
    const std::size_t after =
        focused == children.end() ? 0 : static_cast<std::size_t>(focused - children.begin()) + 1;
    for (const auto& [index, target] : targets)
        if (index >= after)
            return target;
    return targets.front().second;
}

// Reads the buttons' present roles, which focusMovedInDialog changes as the focus moves. The
// button the dialog started with is kept apart, in defaultId.
HWND defaultButton(HWND dialog) {
    for (HWND child : childrenOf(dialog))
        if (Window* c = find(child); c && buttonRole(*c) == ButtonRole::DefaultPush)
            return child;
    return nullptr;
}

// Moves the focus as the dialog itself does (its first field, a mnemonic): a field comes
// with its text selected, so typing replaces it, as when the user tabs into it.
void focusField(HWND control) {
    SetFocus(control);
    char className[16] = {};
    GetClassName(control, className, sizeof className);
    // lParam carries the range, start 0 in the low word and end 65535 in the high word, which
    // takes in the whole text of a field up to that length.
    if (QString::fromLatin1(className).compare("EDIT", Qt::CaseInsensitive) == 0)
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// Sends the WM_COMMAND a click on the item would send, without needing the item: if the dialog has
// no control of that id, the command still goes out with a null control.
void sendButtonCommand(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A disabled button swallows its command, so Esc does nothing while Cancel is greyed.
    if (Window* b = find(button); b && !b->enabled)
        return;
    // A dialog whose item of that id is no button (a list sharing Cancel's id) hears the
    // command without a control, so that it can tell Esc from the list's own notifications.
    if (Window* b = find(button); b && buttonRole(*b) == ButtonRole::None)
        button = nullptr;
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                MAKELPARAM(handleWord(button), BN_CLICKED));
}

// Returns null when the template, a class or a control is lacking, or when the dialog is gone
// after WM_INITDIALOG. A dialog that is returned is not shown here; that is left to the callers.
HWND createDialogWindow(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc,
                        LPARAM param) {
    ensureApplication();
    const DialogTemplate* tmpl = findDialogTemplate(library, templateName);
    if (!tmpl)
        return nullptr;
    std::string className = tmpl->className.empty() ? "BorDlg" : tmpl->className;
    const WindowClass* cls = findClass(className.c_str());
    if (!cls)
        return nullptr;
    // Every control class must exist before anything is made, as a dialog with an unknown
    // control class cannot be created.
    for (const DialogControl& c : tmpl->controls)
        if (!findClass(c.className.c_str()))
            return nullptr;

    QFont font = dialogFont(tmpl->fontName, tmpl->fontSize);
    QSize units = baseUnitsOf(font);
    // The scaling functions read their base units from a Window, and the real one does not exist
    // yet, so this one lends them the units.
    Window scale;
    scale.baseUnits = units;
    int width = dluX(scale, tmpl->cx);
    int height = dluY(scale, tmpl->cy);
    int x = dluX(scale, tmpl->x);
    int y = dluY(scale, tmpl->y);
    // The window must not appear before its controls exist and WM_INITDIALOG has run.
    // CreateDialogParam reads the bit from the template again to decide on showing it.
    DWORD style = tmpl->style & ~WS_VISIBLE;
    Window* ownerWindow = find(owner);
    if (!(style & WS_CHILD)) {
        style |= WS_POPUP;
        POINT origin{x, y};
        // The template's position counts from the owner's client area, or from the screen with
        // DS_ABSALIGN. Without an owner it is dropped and the dialog is centred: on an area of
        // 1920 by 1080 at 0,0 a dialog 400 wide gets x = 959 - 200 = 759.
        if (ownerWindow && !(tmpl->style & DS_ABSALIGN)) {
            ClientToScreen(owner, &origin);
        } else if (!ownerWindow) {
            QScreen* screen = QGuiApplication::primaryScreen();
            QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
            origin = POINT{area.center().x() - width / 2, area.center().y() - height / 2};
        }
        x = origin.x;
        y = origin.y;
    }
    // The base units stored here must be the ones the frame was scaled with, since the controls
    // below and MapDialogRect scale by them.
    HWND hdlg = createWindowWith(className.c_str(), tmpl->caption.c_str(), style, x, y, width,
                                 height, owner, nullptr, library, nullptr, [&](Window& w) {
                                     w.kind = Kind::Dialog;
                                     w.dlgProc = proc;
                                     w.font = font;
                                     w.baseUnits = units;
                                 });
    Window* dialog = find(hdlg);
    if (!dialog)
        return nullptr;
    if (dialog->outer)
        dialog->outer->setFont(font);

    std::vector<HWND> made;
    for (const DialogControl& c : tmpl->controls) {
        // A child window's id travels in the menu argument. The WORD cast keeps 16 bits, so an id
        // of -1 goes in as 65535; GetDlgItem compares the same 16 bits and finds it under either
        // number.
        HWND control = CreateWindow(
            c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, dluX(*dialog, c.x),
            dluY(*dialog, c.y), dluX(*dialog, c.cx), dluY(*dialog, c.cy), hdlg,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(static_cast<WORD>(c.id))), library,
            nullptr);
        if (!control) {
            // Destroying the frame undoes a half-built dialog, so callers get a whole one or null.
            DestroyWindow(hdlg);
            return nullptr;
        }
        made.push_back(control);
        if (Window* cw = find(control); cw && cw->outer)
            cw->outer->setFont(font);
    }
    // A static text's mnemonic moves the focus to the control after it; the text may get
    // its mnemonic only later, from the program.
    for (std::size_t i = 0; i + 1 < made.size(); ++i) {
        Window* label = find(made[i]);
        if (!label)
            continue;
        // The search passes over controls that cannot take the focus and does not wrap round, so a
        // label with nothing suitable after it gets no buddy.
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            Window* next = find(made[j]);
            if (next && next->control &&
                next->control->focusWidget()->focusPolicy() != Qt::NoFocus) {
                setLabelBuddy(*label, next->control->focusWidget());
                break;
            }
        }
    }
    if (!tmpl->menu.empty()) {
        if (HMENU menu = LoadMenu(library, tmpl->menu.c_str())) {
            SetMenu(hdlg, menu);
            // Looked up again after SetMenu. The height then grows by the menu bar's, so the
            // controls keep the room the template gave them: 200 pixels with a bar of 22 become
            // 222.
            dialog = find(hdlg);
            if (dialog && dialog->outer && dialog->menuBar)
                dialog->outer->resize(width, height + dialog->menuBar->sizeHint().height());
        }
    }
    // Must follow the menu's resize, because a fixed size would hold the old height.
    if (!(tmpl->style & WS_CHILD) && dialog && dialog->outer)
        dialog->outer->setFixedSize(dialog->outer->size());

    // Noted before the focus first moves, since focusMovedInDialog goes back to this id whenever
    // the focus is not on a push button.
    if (HWND def = defaultButton(hdlg))
        dialog->defaultId = find(def)->id;
    HWND focus = firstTabStop(hdlg);
    // A nonzero answer lets the dialog set the focus itself; zero means the procedure has placed
    // it. The procedure may also have destroyed the control, hence the second lookup.
    if (proc && proc(hdlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param) && find(focus)) {
        focusField(focus);
    }
    // The procedure may have destroyed the dialog during WM_INITDIALOG, and callers rely on
    // getting a live handle or null.
    if (!find(hdlg))
        return nullptr;
    return hdlg;
}

} // namespace

QFont dialogFont(const std::string& face, int points) {
    QFont font = QApplication::font();
    // The old bitmap faces map to the desktop's own sans-serif face; a point smaller than 9
    // is hard to read on today's screens.
    if (!face.empty() && face != "Helv" && face != "MS Sans Serif" && face != "System" &&
        face != "MS Shell Dlg")
        font.setFamily(toQt(face));
    // A missing size counts as 8 before the floor applies, so 0 and 8 both give 9, while 12 stays
    // 12.
    font.setPointSize(std::max(points > 0 ? points : 8, 9));
    return font;
}

QSize baseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width is the average letter width rounded to the nearest pixel: 52 letters measuring 390
    // pixels give 390 / 26 = 15 per pair, and (15 + 1) / 2 = 8.
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

// The default look follows the focus among push buttons and otherwise returns to the dialog's own
// default. With defaultId 1, focus on Cancel (id 2) makes Cancel the default and OK plain; moving
// on to a text field makes `wanted` 1 again and swaps them back.
void focusMovedInDialog(Window& dialog, Window& control) {
    const ButtonRole role = buttonRole(control);
    const bool pushButton = role == ButtonRole::Push || role == ButtonRole::DefaultPush;
    const int wanted = pushButton ? control.id : dialog.defaultId;
    for (HWND child : childrenOf(dialog.hwnd)) {
        Window* c = find(child);
        if (!c)
            continue;
        const ButtonRole r = buttonRole(*c);
        if (r != ButtonRole::Push && r != ButtonRole::DefaultPush)
            continue;
        // An id of 0 means the dialog has no default, so buttons whose own id is 0 must not match
        // it.
        const bool isDefault = wanted != 0 && c->id == wanted;
        // Only buttons whose state differs get the message, which spares the others a needless
        // redraw.
        if ((r == ButtonRole::DefaultPush) != isDefault)
            SendMessage(child, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

LRESULT dialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, message, wParam, lParam);
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(dialog);
    if (!w)
        return 0;
    // The program's procedure sees a message first, and a nonzero answer ends the matter and
    // becomes the result. WM_INITDIALOG is kept from it here because createDialogWindow calls the
    // procedure with it directly.
    if (w->dlgProc && message != WM_INITDIALOG) {
        if (BOOL handled = w->dlgProc(dialog, message, wParam, lParam))
            return handled;
        // The procedure may have destroyed the dialog, so the old pointer cannot be used any
        // further.
        w = find(dialog);
        if (!w)
            return 0;
    }
    switch (message) {
    // Closing the frame counts as Cancel: the dialog's procedure decides what happens, and nothing
    // is destroyed here.
    case WM_CLOSE:
        sendButtonCommand(dialog, IDCANCEL);
        return 0;
    case WM_SETFOCUS: {
        // The focus goes back to the control that had it last, or to the first tab stop if that
        // control no longer exists.
        HWND target = find(w->lastFocus) ? w->lastFocus : firstTabStop(dialog);
        if (target)
            SetFocus(target);
        return 0;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

HWND CreateDialog(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(library, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc,
                       LPARAM param) {
    HWND hdlg = createDialogWindow(library, templateName, owner, proc, param);
    const DialogTemplate* tmpl = findDialogTemplate(library, templateName);
    if (hdlg && tmpl && (tmpl->style & WS_VISIBLE))
        ShowWindow(hdlg, SW_SHOWNORMAL);
    return hdlg;
}

int DialogBox(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(library, templateName, owner, proc, 0);
}

// Returns the value given to EndDialog, -1 if the dialog could not be made, or 0 if its window
// vanished or the program is quitting.
int DialogBoxParam(HINSTANCE library, const char* templateName, HWND owner, DLGPROC proc,
                   LPARAM param) {
    HWND hdlg = createDialogWindow(library, templateName, owner, proc, param);
    if (!hdlg)
        return -1;
    Window* w = find(hdlg);
    // Set only after creation, so an EndDialog called during WM_INITDIALOG still finds it false.
    // `ended` is then already true, the dialog is never shown, and the loop leaves on its first
    // pass.
    w->modal = true;
    int result = 0;
    {
        // The inner braces make `run` last through the loop and DestroyWindow and end before the
        // result is returned.
        ModalRun run(owner, w->outer, hdlg);
        if (!w->ended)
            ShowWindow(hdlg, SW_SHOWNORMAL);
        MSG msg;
        for (;;) {
            // Each pass looks the window up afresh, since the message just dispatched may have
            // destroyed it.
            w = find(hdlg);
            if (!w)
                break;
            if (w->ended) {
                result = w->result;
                break;
            }
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                // The program is ending: leave the quit for the outer loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // TRUE means the message has been dealt with, dispatch included. Only messages for
            // windows outside the dialog are dispatched here.
            if (!IsDialogMessage(hdlg, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        DestroyWindow(hdlg);
    }
    return result;
}

// Only records the end. The loop in DialogBoxParam notices it once the current message is finished
// and destroys the window then, so the handler that called this still has a live dialog. A
// modeless dialog is hidden and remains for the program to destroy.
BOOL EndDialog(HWND dialog, int result) {
    Window* w = find(dialog);
    if (!w || w->kind != Kind::Dialog)
        return FALSE;
    w->ended = true;
    w->result = result;
    if (!w->modal && w->outer)
        w->outer->hide();
    return TRUE;
}

// Returns TRUE for a message it has handled or dispatched, and the caller must not dispatch that
// one again. Messages for windows outside the dialog give FALSE and are left alone.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    Window* dlg = find(dialog);
    if (!dlg || !msg || !msg->hwnd || !isDescendant(dialog, msg->hwnd))
        return FALSE;
    if (CallMsgFilter(msg, static_cast<int>(MSGF_DIALOGBOX)))
        return TRUE;
    Window* target = find(msg->hwnd);
    if (target && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
        int vk = static_cast<int>(msg->wParam);
        bool alt = msg->message == WM_SYSKEYDOWN;
        if (vk == VK_ESCAPE && !alt) {
            sendButtonCommand(dialog, IDCANCEL);
            return TRUE;
        }
        // A control that wants Enter for itself keeps it. Otherwise a focused button is clicked,
        // and from elsewhere the command of the default button is sent, or IDOK when there is
        // none.
        if (vk == VK_RETURN && !alt && !wantsReturn(*target)) {
            ButtonRole role = buttonRole(*target);
            if (role == ButtonRole::Push || role == ButtonRole::DefaultPush ||
                role == ButtonRole::OwnerDraw) {
                clickButton(*target);
            } else {
                Window* def = find(defaultButton(dialog));
                sendButtonCommand(dialog, def ? def->id : IDOK);
            }
            return TRUE;
        }
        bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
        // With Alt a mnemonic works from anywhere in the dialog; a plain letter counts only where
        // the focused control does not take typed characters. The key codes of letters and digits
        // equal their ASCII capitals and digits, so the cast below gives the character.
        if (letter && (alt || !wantsCharacters(*target))) {
            bool unique = true;
            if (HWND hit = mnemonicTarget(dialog, static_cast<char>(vk), unique)) {
                Window* c = find(hit);
                ButtonRole role = buttonRole(*c);
                focusField(hit);
                // A key several controls share only moves the focus among them.
                if (unique && (role == ButtonRole::Push || role == ButtonRole::DefaultPush ||
                               role == ButtonRole::Check || role == ButtonRole::Radio ||
                               role == ButtonRole::OwnerDraw))
                    clickButton(*c);
                return TRUE;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

// Compares the low 16 bits only, so -1 and 65535 name the same control. If several share an id,
// the first in child order is returned.
HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child : childrenOf(dialog))
        if (Window* c = find(child); c && (c->id & 0xFFFF) == (id & 0xFFFF))
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    Window* w = find(control);
    return w ? w->id : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, char* out, int size) {
    // Emptied first, so a missing control leaves an empty string and not old contents.
    if (out && size > 0)
        out[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    return control ? GetWindowText(control, out, size) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // Only 16 bits of the value are written: 65535 becomes "-1" when signed and "65535" when not.
    std::string text = isSigned ? std::to_string(static_cast<int>(static_cast<short>(value)))
                                : std::to_string(value & 0xFFFF);
    return SetDlgItemText(dialog, id, text.c_str());
}

// A return of 0 can mean failure or a real zero; only `translated` tells them apart. Spaces on
// either side and, if signed, one leading minus are accepted; other characters fail.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    char text[64];
    HWND control = GetDlgItem(dialog, id);
    // The text and its closing null must fit the buffer, so 63 characters is the longest text
    // read.
    if (!control || GetWindowTextLength(control) >= static_cast<int>(sizeof text))
        return 0;
    GetWindowText(control, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        // Checked after each digit, so a long row of digits stops early and cannot overflow
        // `value`.
        if (value > 65535)
            return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p != '\0')
        return 0;
    if (negative)
        value = -value;
    // The range depends on the sign: "40000" is good unsigned but fails when signed, and "-32768"
    // just passes.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(isSigned ? static_cast<int>(value) : value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT state) {
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessage(control, BM_SETCHECK, state, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessage(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int id) {
    // Writes every button in the range and skips ids with no control. An `id` outside the range
    // therefore clears them all.
    for (int i = first; i <= last; ++i)
        if (HWND control = GetDlgItem(dialog, i))
            SendMessage(control, BM_SETCHECK, i == id ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    ensureApplication();
    // A size of 8 is raised to 9 by dialogFont, so these units match a template that names no font
    // and 9 points or less.
    QSize units = baseUnitsOf(dialogFont("", 8));
    return MAKELONG(static_cast<WORD>(units.width()), static_cast<WORD>(units.height()));
}

// Converts in place by this dialog's own base units: at 8 by 16, left 4 becomes 8 and top 8
// becomes 16.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    Window* w = find(dialog);
    if (!w || !rect)
        return FALSE;
    rect->left = dluX(*w, rect->left);
    rect->right = dluX(*w, rect->right);
    rect->top = dluY(*w, rect->top);
    rect->bottom = dluY(*w, rect->bottom);
    return TRUE;
}

} // namespace winsys
