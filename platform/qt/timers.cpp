/*
 * Keeps a map from Qt timer numbers to window and timer id. SetTimer adds an entry, timerEvent
 * turns each tick into a posted message, and KillTimer or killTimersOf stops the Qt timer and
 * drops its entry. Ticks for a window that is gone are ignored.
 */
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <map>

#include "platform/core/immortal.h"
#include "platform/qt/window_system.h"

// Timers: a Qt timer per window timer, each posting WM_TIMER as Windows' timers do.
namespace winsys::qt {

namespace {

class TimerHost : public QObject {
public:
    struct Entry {
        HWND hwnd;
        UINT id;
    };
    std::map<int, Entry> byQtId;

protected:
    void timerEvent(QTimerEvent* event) override {
        auto it = byQtId.find(event->timerId());
        if (it == byQtId.end())
            return;
        Entry e = it->second;
        if (!find(e.hwnd))
            return;
        // At most one WM_TIMER of a timer waits in the queue.
        if (timerMessageWaiting(e.hwnd, e.id))
            return;
        PostMessage(e.hwnd, WM_TIMER, e.id, 0);
    }
};

TimerHost& timers() {
    static Immortal<TimerHost> host;
    return *host;
}

} // namespace

void killTimersOf(HWND hwnd) {
    auto& map = timers().byQtId;
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.hwnd == hwnd) {
            timers().killTimer(it->first);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace winsys::qt

namespace winsys {

using namespace winsys::qt;

UINT SetTimer(HWND hwnd, UINT id, UINT ms, void*) {
    ensureApplication();
    if (!find(hwnd) || id == 0)
        return 0;
    // Setting a pair of window and id again replaces its timer; otherwise two Qt timers would tick
    // for it.
    KillTimer(hwnd, id);
    // In Qt an interval of 0 fires whenever the event loop is idle, so the shortest is 1 ms.
    int qtId = timers().startTimer(static_cast<int>(std::max<UINT>(ms, 1)));
    if (qtId == 0)
        return 0;
    timers().byQtId[qtId] = TimerHost::Entry{hwnd, id};
    return id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& map = timers().byQtId;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second.hwnd == hwnd && it->second.id == id) {
            timers().killTimer(it->first);
            map.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace winsys
