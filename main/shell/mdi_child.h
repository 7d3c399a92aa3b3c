#pragma once

#include <string>

#include "classlib/framework/window.h"
#include "platform/gui/menu.h"

class FrameWindow;
class ReportParameters;

// The base of the frame's MDI child windows: report windows, bar graphs, pie charts and the
// calendar. The frame and VNCHILDWNDPROC call these operations; each kind of child overrides
// what it does.
class MdiChildWindow : public WinWindow {
public:
    enum Kind { report = 1, barGraph = 2, pieChart = 3, calendar = 4 };

    MdiChildWindow(FrameWindow* frame, const char* className, const char* title);
    ~MdiChildWindow() override;

    virtual void setTitle(const char* text);
    // Asks the MDI client to destroy the window.
    virtual void close();
    virtual void size(int x, int y, int width, int height);
    virtual int kind() const = 0;
    virtual void verticalScroll(winsys::WPARAM /*code*/, winsys::LPARAM /*lParam*/) {}
    virtual void horizontalScroll(winsys::WPARAM /*code*/, winsys::LPARAM /*lParam*/) {}
    virtual void keyPressed(int /*key*/) {}
    virtual void print() {}
    virtual void prepareForRemoval() {}
    virtual void copyToClipboard() {}
    virtual void setScreenFont(const winsys::LOGFONT& /*font*/) {}
    // A mouse message at `point`; answers whether the point is one that can be magnified.
    virtual bool mouseEvent(winsys::UINT /*message*/, winsys::POINT /*point*/) { return false; }
    virtual void afterCreation() {}
    // Any other message; true when handled (its result in `result`).
    virtual bool otherMessage(winsys::UINT /*message*/, winsys::WPARAM /*wParam*/,
                              winsys::LPARAM /*lParam*/, winsys::LRESULT& /*result*/) {
        return false;
    }
    // Charts: the series for the category styles popup, and the legend window.
    virtual int seriesCount() const { return 0; }
    virtual std::string seriesName(int /*index*/) const { return {}; }
    virtual bool legendShown() const { return false; }

    // The report settings this child was made from (it owns them), or null.
    virtual ReportParameters* reportParameters() const { return nullptr; }

    FrameWindow* frame = nullptr;
};

// The window procedure of every MDI child class.
winsys::LRESULT VNCHILDWNDPROC(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                               winsys::LPARAM lParam);
