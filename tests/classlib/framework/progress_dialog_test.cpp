/*
 * Tests a progress dialog that shows a percentage and a bar and tells the running operation
 * whether the user has cancelled. Most tests open it through OpenProgress, which closes it at the
 * end of the scope, then report work with IncrNumObjects and read the display back from the
 * controls. The last test goes through the prompt table instead and checks what happens to the
 * messages and clicks of other windows while an operation runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "classlib/framework/progress_dialog.h"
#include "platform/gui/dialog.h"
#include "platform/qt/device_context.h"
#include "platform/qt/window_system.h"

using namespace winsys;

namespace {

// Reads the percentage the user sees, from control 6 of the template, so the tests check the
// display and not an internal counter.
std::string percentText(const WinProgressDialog& dialog) {
    char text[16] = {};
    GetDlgItemText(dialog.hwnd, 6, text, sizeof text);
    return text;
}

struct OpenProgress {
    std::unique_ptr<WinProgressDialog, void (*)(WinProgressDialog*)> dialog;
    OpenProgress(std::int32_t total, std::int32_t step, const char* caption = nullptr,
                 const char* message = nullptr)
        : dialog(new WinProgressDialog(total, step, RGB(0, 0, 255), caption, message, nullptr),
                 [](WinProgressDialog* d) {
                     // The dialog must be ended before the object is deleted: a cancel leaves the
                     // window open, so it may still be there at this point.
                     d->EndDialog();
                     delete d;
                 }) {}
    WinProgressDialog* operator->() { return dialog.get(); }
};

TEST(ProgressDialogTest, OpensFromTheLibraryTemplateWithCaptionAndMessage) {
    OpenProgress run(10, 1, "File Save Progress", "Saving File HOUSE.BGT");
    ASSERT_NE(run->hwnd, nullptr);
    char text[64];
    GetWindowText(run->hwnd, text, sizeof text);
    EXPECT_STREQ(text, "File Save Progress");
    GetDlgItemText(run->hwnd, 5, text, sizeof text);
    EXPECT_STREQ(text, "Saving File HOUSE.BGT");
    EXPECT_EQ(percentText(*run.dialog), "0%");
    // Control 7 is the bar; the object keeps its handle, and the class name shows which control
    // the template put there.
    EXPECT_EQ(run->bar, GetDlgItem(run->hwnd, 7));
    GetClassName(run->bar, text, sizeof text);
    EXPECT_STREQ(text, "PctGraph");
}

TEST(ProgressDialogTest, TheDisplayMovesInSteps) {
    OpenProgress run(200, 20);
    // Starts with the text shown before any report; the loop adds a text only when it differs from
    // the last one. With 200 objects and a step of 20 each change is worth 10%, which makes eleven
    // texts.
    std::vector<std::string> shown{percentText(*run.dialog)};
    for (int i = 1; i <= 200; ++i) {
        run->IncrNumObjects(1);
        if (shown.back() != percentText(*run.dialog)) {
            shown.push_back(percentText(*run.dialog));
            EXPECT_EQ(i % 20, 0) << "changed after object " << i;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "10%", "20%", "30%", "40%", "50%", "60%",
                                               "70%", "80%", "90%", "100%"}));
}

TEST(ProgressDialogTest, PercentagesRoundHalfUpAndStopAtAHundred) {
    struct Case {
        std::int32_t total;
        std::int32_t step;
        std::vector<std::int32_t> increments;
        std::vector<std::string> expected;
    };
    // Increments add up within a case: 3 of 5 gives 60%, and 4 more make 7, which is held at 100%.
    // In the last case 1500000000 x 100 is 150000000000, far beyond 32 bits.
    const Case cases[] = {
        {3, 1, {1, 1, 1}, {"34%", "67%", "100%"}},
        {4, 0, {1, 1, 1}, {"25%", "50%", "75%"}}, // step 0: every call
        {5, 1, {3, 4}, {"60%", "100%"}},          // more than the total
        {0, 1, {1}, {"100%"}},                    // nothing to do is done
        {2000000000, 1, {1500000000}, {"75%"}},   // no overflow of done x 100
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog, so its count starts at zero.
        OpenProgress run(c.total, c.step);
        std::vector<std::string> shown;
        for (std::int32_t n : c.increments) {
            run->IncrNumObjects(n);
            shown.push_back(percentText(*run.dialog));
        }
        EXPECT_EQ(shown, c.expected) << "total " << c.total;
    }
}

TEST(ProgressDialogTest, TheBarFillsWithTheColour) {
    OpenProgress run(4, 1);
    RECT r;
    GetWindowRect(run->bar, &r);
    int width = r.right - r.left;
    // Only the size is taken from the screen rectangle, because the pixel is read in the bar's own
    // coordinates.
    int y = (r.bottom - r.top) / 2;
    auto pixel = [&](int x) {
        return qt::fromQColor(qt::find(run->bar)->surface->image().pixelColor(x, y));
    };
    // Two of four objects fill half the bar, so a quarter of the way along is coloured and three
    // quarters is not.
    run->IncrNumObjects(2);
    EXPECT_EQ(pixel(width / 4), RGB(0, 0, 255));
    EXPECT_NE(pixel(width * 3 / 4), RGB(0, 0, 255));
    // The total reported is now 7 of 4.
    run->IncrNumObjects(5);
    EXPECT_EQ(pixel(width - 2), RGB(0, 0, 255)) << "more than the total fills the whole bar";
}

TEST(ProgressDialogTest, CancelIsSeenAtTheNextReportAndLeavesTheDialogOpen) {
    OpenProgress run(10, 1);
    EXPECT_EQ(run->IncrNumObjects(1), 0);
    // The command only records the wish to cancel; the operation learns of it from the return
    // value of its next report, 0 before and 1 after.
    SendMessage(run->hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(run->hwnd));
    EXPECT_EQ(run->IncrNumObjects(1), 1);
    EXPECT_TRUE(IsWindow(run->hwnd)) << "only EndDialog closes it";
    SendMessage(run->hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(run->hwnd)) << "closing is a cancel too";
}

int otherClicks = 0;

LRESULT otherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN)
        ++otherClicks;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(ProgressDialogTest, ThePromptTablesProgressPumpsOnlyItsOwnMessages) {
    installWindowPrompts();
    WNDCLASS wc;
    wc.lpfnWndProc = otherProc;
    wc.lpszClassName = "TEST:OTHER";
    RegisterClass(&wc);
    HWND other = CreateWindow("TEST:OTHER", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
    ProgressRequest request;
    request.total = 10;
    request.step = 1;
    request.caption = "Transaction Import";
    std::unique_ptr<Progress> progress = prompts().beginProgress(request);
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->increment(5));
    // Both the message and the click below must be waiting before pumpMessages runs, or the test
    // would not show what it does with them.
    PostMessage(other, WM_USER + 9, 0, 0);
    // A click on another window while the operation runs goes nowhere.
    otherClicks = 0;
    // The click is posted to the Qt widget behind the window, so it takes the route of real input
    // and not that of a posted window message.
    QWidget* surface = qt::find(other)->surface;
    QCoreApplication::postEvent(surface, new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2),
                                                         QPointF(2, 2), Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    progress->pumpMessages();
    EXPECT_EQ(otherClicks, 0);
    MSG msg;
    // The filter names the window and the one message, so this finds the message only if
    // pumpMessages left it in the queue.
    EXPECT_TRUE(PeekMessage(&msg, other, WM_USER + 9, WM_USER + 9, PM_REMOVE))
        << "another window's message waits for the operation to end";
    // Destroying the progress object ends the operation; it has to happen before the second click
    // is posted.
    progress.reset();
    QCoreApplication::postEvent(surface, new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2),
                                                         QPointF(2, 2), Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    // This call gives the posted Qt event its chance to reach the window; PM_NOREMOVE leaves
    // window messages in the queue.
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(otherClicks, 1) << "afterwards the window takes clicks again";
    // The prompt table is global, so it is put back for the tests that run later.
    installPrompts(nullptr);
    DestroyWindow(other);
}

} // namespace
