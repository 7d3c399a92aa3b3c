#pragma once

#include <cstdint>

#include "classlib/framework/dialog.h"
#include "platform/gui/dialog.h"

// Wrappers of one dialog control each, found by identifier. Each operation is the matching
// message or call on the control, so that the program's dialogs never send raw messages.
// A wrapper is made only while its dialog exists (during WM_INITDIALOG or later).
class WinDlgCtl : public WinWindow {
public:
    WinDlgCtl(WinDialog* dialog, int id);
    // Windows paints the controls.
    void paint() override {}

    std::int16_t id = 0;
    WinDialog* dialog = nullptr;
    winsys::DWORD controlStyle = 0;

protected:
    winsys::LRESULT Send(winsys::UINT message, winsys::WPARAM wParam, winsys::LPARAM lParam);
    winsys::HWND dialogWindow() const { return dialog ? dialog->hwnd : nullptr; }
};

// The operations list boxes and combo boxes share; the concrete classes give the message of
// each.
class BoxCtl : public WinDlgCtl {
public:
    using WinDlgCtl::WinDlgCtl;

    virtual int kind() const = 0;
    virtual winsys::UINT msgAddString() const = 0;
    virtual winsys::UINT msgDeleteString() const = 0;
    virtual winsys::UINT msgDir() const = 0;
    virtual winsys::UINT msgFindString() const = 0;
    virtual winsys::UINT msgGetCount() const = 0;
    virtual winsys::UINT msgGetCurSel() const = 0;
    virtual winsys::UINT msgGetItemData() const = 0;
    virtual winsys::UINT msgGetText() const = 0;
    virtual winsys::UINT msgGetTextLen() const = 0;
    virtual winsys::UINT msgReset() const = 0;
    virtual winsys::UINT msgSelectString() const = 0;
    virtual winsys::UINT msgSetCurSel() const = 0;
    virtual winsys::UINT msgSetItemData() const = 0;

    winsys::LRESULT AddString(const char* text);
    winsys::LRESULT DeleteString(int index);
    winsys::LRESULT Dir(winsys::UINT attributes, const char* pattern);
    winsys::LRESULT FindString(int start, const char* text);
    winsys::LRESULT GetCount();
    winsys::LRESULT GetCurSel();
    winsys::LRESULT GetItemData(int index);
    // `buffer` must hold GetTextLen(index) + 1 bytes.
    winsys::LRESULT GetText(int index, char* buffer);
    winsys::LRESULT GetTextLen(int index);
    winsys::LRESULT Reset();
    winsys::LRESULT SelectString(int start, const char* text);
    winsys::LRESULT SetCurSel(int index);
    winsys::LRESULT SetItemData(int index, winsys::LONG_PTR value);
};

class ListBox : public BoxCtl {
public:
    using BoxCtl::BoxCtl;

    int kind() const override { return 1; }
    winsys::UINT msgAddString() const override { return winsys::LB_ADDSTRING; }
    winsys::UINT msgDeleteString() const override { return winsys::LB_DELETESTRING; }
    winsys::UINT msgDir() const override { return winsys::LB_DIR; }
    winsys::UINT msgFindString() const override { return winsys::LB_FINDSTRING; }
    winsys::UINT msgGetCount() const override { return winsys::LB_GETCOUNT; }
    winsys::UINT msgGetCurSel() const override { return winsys::LB_GETCURSEL; }
    winsys::UINT msgGetItemData() const override { return winsys::LB_GETITEMDATA; }
    winsys::UINT msgGetText() const override { return winsys::LB_GETTEXT; }
    winsys::UINT msgGetTextLen() const override { return winsys::LB_GETTEXTLEN; }
    winsys::UINT msgReset() const override { return winsys::LB_RESETCONTENT; }
    winsys::UINT msgSelectString() const override { return winsys::LB_SELECTSTRING; }
    winsys::UINT msgSetCurSel() const override { return winsys::LB_SETCURSEL; }
    winsys::UINT msgSetItemData() const override { return winsys::LB_SETITEMDATA; }

    winsys::LRESULT GetSelCount();
    // Non-zero when the line is selected.
    winsys::LRESULT GetSelValue(int index);
    winsys::LRESULT SetSel(int flag, int index);
    winsys::LRESULT SelectAll();
};

class ComboBox : public BoxCtl {
public:
    using BoxCtl::BoxCtl;

    int kind() const override { return 2; }
    winsys::UINT msgAddString() const override { return winsys::CB_ADDSTRING; }
    winsys::UINT msgDeleteString() const override { return winsys::CB_DELETESTRING; }
    winsys::UINT msgDir() const override { return winsys::CB_DIR; }
    winsys::UINT msgFindString() const override { return winsys::CB_FINDSTRING; }
    winsys::UINT msgGetCount() const override { return winsys::CB_GETCOUNT; }
    winsys::UINT msgGetCurSel() const override { return winsys::CB_GETCURSEL; }
    winsys::UINT msgGetItemData() const override { return winsys::CB_GETITEMDATA; }
    winsys::UINT msgGetText() const override { return winsys::CB_GETLBTEXT; }
    winsys::UINT msgGetTextLen() const override { return winsys::CB_GETLBTEXTLEN; }
    winsys::UINT msgReset() const override { return winsys::CB_RESETCONTENT; }
    winsys::UINT msgSelectString() const override { return winsys::CB_SELECTSTRING; }
    winsys::UINT msgSetCurSel() const override { return winsys::CB_SETCURSEL; }
    winsys::UINT msgSetItemData() const override { return winsys::CB_SETITEMDATA; }

    // The edit field: size counts the terminator.
    int GetItem(char* buffer, int size);
    int GetItem(winsys::BOOL* translated);
    void SetItem(const char* text);
    void SetItem(int value, winsys::BOOL isSigned);
    winsys::LRESULT Limit(int n);
};

class EditControl : public WinDlgCtl {
public:
    using WinDlgCtl::WinDlgCtl;

    // Size counts the terminator.
    int GetItem(char* buffer, int size);
    // The text as a signed number; `translated` receives whether it was one.
    int GetItem(winsys::BOOL* translated);
    void SetItem(const char* text);
    void SetItem(int value, winsys::BOOL isSigned);
    winsys::LRESULT Limit(int n);
};

class StaticCtl : public WinDlgCtl {
public:
    using WinDlgCtl::WinDlgCtl;
    void SetItemData(const char* text);
};

class ButtonCtl : public WinDlgCtl {
public:
    using WinDlgCtl::WinDlgCtl;
    winsys::UINT Checked();
};

class BoxButtonCtl : public ButtonCtl {
public:
    using ButtonCtl::ButtonCtl;
    void Check(winsys::UINT state);
};

class RadioButtonCtl : public ButtonCtl {
public:
    RadioButtonCtl(WinDialog* dialog, int id, int first, int last);
    // Checks this button and clears the others of its group.
    void Check();

    std::int16_t first = 0;
    std::int16_t last = 0;
};

class ScrollBarCtl : public WinDlgCtl {
public:
    using WinDlgCtl::WinDlgCtl;

    int GetPos();
    void SetPos(int pos, winsys::BOOL redraw);
    void GetRange(int* min, int* max);
    void SetRange(int min, int max, winsys::BOOL redraw);
    // Moves the position as the scroll code asks, redraws, and returns the new position.
    int GotScroll(winsys::WPARAM code, winsys::LPARAM lParam);

    std::int16_t minimum = 0;
    std::int16_t maximum = 0;
    std::int16_t position = 0;
};

// A bitmap push button drawn with a three-dimensional frame, for an owner-drawn button.
class ODButtonCtl : public WinDlgCtl {
public:
    ODButtonCtl(WinDialog* dialog, int id, const char* bitmapName, winsys::HINSTANCE library);
    ~ODButtonCtl() override;

    // Draws the button for a WM_DRAWITEM of this control; 0 (drawing nothing) for another.
    int Draw(const winsys::DRAWITEMSTRUCT* drawItem);
    // Deletes the drawing objects all buttons share; the library calls it when it unloads.
    static void Cleanup();

    winsys::HBITMAP bitmap = nullptr;
    winsys::HDC memoryDC = nullptr;

    static winsys::HBRUSH hButtonFaceBrush;
    static winsys::HPEN hBorderPen;
    static winsys::HPEN hShadowPen;
    static winsys::HPEN hHighlightPen;
};
