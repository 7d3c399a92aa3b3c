/*
 * Each call asks Qt afresh, so nothing is cached and a change of style or screen shows in the next
 * answer.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "platform/qt/window_system.h"

// The sizes Windows reports for the screen and its frames, from the screen and Qt's style.
namespace winsys {

using namespace winsys::qt;

int GetSystemMetrics(int index) {
    ensureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the size falls back to 1024 by 768, so layout arithmetic still has
    // something to work with.
    QSize size = screen ? screen->size() : QSize(1024, 768);
    QStyle* style = QApplication::style();
    switch (index) {
    case SM_CXSCREEN:
        return size.width();
    case SM_CYSCREEN:
        return size.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return style->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CYCAPTION:
        return style->pixelMetric(QStyle::PM_TitleBarHeight);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
        // A style may report a frame width of 0; the floor gives frames at least one pixel.
        return std::max(1, style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CYMENU:
        return style->pixelMetric(QStyle::PM_MenuBarItemSpacing) +
               QFontMetrics(QApplication::font()).height() + 8;
    // An index not listed gives 0, which a caller can't tell from a real zero.
    default:
        return 0;
    }
}

} // namespace winsys
