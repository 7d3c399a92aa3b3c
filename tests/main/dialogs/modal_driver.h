#pragma once

#include <deque>
#include <functional>

#include "platform/gui/window.h"

// Drives a modal dialog that the code under test opens and waits for: each step is posted to a
// window of the test's own before the dialog is opened, and runs from inside the dialog's
// message loop, where it sets the dialog's controls and ends it.
class ModalDriver {
public:
    ModalDriver() {
        static bool registered = false;
        if (!registered) {
            winsys::WNDCLASS wc;
            wc.lpfnWndProc = proc;
            wc.lpszClassName = kClass;
            winsys::RegisterClass(&wc);
            registered = true;
        }
        hwnd_ =
            winsys::CreateWindow(kClass, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        current() = this;
    }
    ~ModalDriver() {
        winsys::DestroyWindow(hwnd_);
        current() = nullptr;
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // The next modal dialog opened runs `step`.
    void next(std::function<void()> step) {
        steps_.push_back(std::move(step));
        winsys::PostMessage(hwnd_, winsys::WM_USER, 0, 0);
    }
    int pending() const { return static_cast<int>(steps_.size()); }

private:
    static constexpr const char* kClass = "VarnoltTestModalDriver";
    static ModalDriver*& current() {
        static ModalDriver* driver = nullptr;
        return driver;
    }
    static winsys::LRESULT proc(winsys::HWND hwnd, winsys::UINT message, winsys::WPARAM wParam,
                                winsys::LPARAM lParam) {
        ModalDriver* driver = current();
        if (message == winsys::WM_USER && driver && !driver->steps_.empty()) {
            auto step = std::move(driver->steps_.front());
            driver->steps_.pop_front();
            step();
            return 0;
        }
        return winsys::DefWindowProc(hwnd, message, wParam, lParam);
    }

    winsys::HWND hwnd_ = nullptr;
    std::deque<std::function<void()>> steps_;
};
