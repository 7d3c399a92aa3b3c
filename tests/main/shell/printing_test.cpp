/*
 * Prints a small made-up window through printWindow and checks the PDF, the window and
 * printerState() afterwards. The fixture sets up a WIN.INI in a temporary folder that names the
 * PDF printer, and it answers the file chooser with a path in the same folder, so filesLeft()
 * tells what a job left behind. During a job PagesWindow::print() records what it sees, because
 * the printing box is gone once printWindow returns. Its beforeNewFrame hook lets a test cancel
 * between drawing a page and ending it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "main/shell/printing.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/core/scripted_prompts.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/dialog.h"
#include "platform/qt/window_system.h"
#include "tests/platform/gdi/pdf_support.h"

#include "tests/platform/gdi/test_application.h"
#include <sys/stat.h>

using namespace winsys;

namespace {

LRESULT plainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A window that prints `pages` pages, each with its number, as the report windows do: it
// checks the flag before each page, ends each with NEWFRAME, and ends the document.
class PagesWindow final : public PrintableWindow {
public:
    explicit PagesWindow(int pageCount) : pages(pageCount) {
        WNDCLASS wc;
        wc.lpfnWndProc = plainProc;
        wc.lpszClassName = "TEST:PAGES";
        RegisterClass(&wc);
        hwnd = CreateWindow("TEST:PAGES", "Report", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100,
                            nullptr, nullptr, nullptr, nullptr);
    }
    ~PagesWindow() override { DestroyWindow(hwnd); }

    HWND windowHandle() const override { return hwnd; }

    void print(HDC hdc, std::uint16_t* printing) override {
        ++printCalls;
        enabledWhilePrinting = IsWindowEnabled(hwnd) != FALSE;
        box = printerState().printingBox;
        // The text has to be copied out here, while the box still exists; after the job its handle
        // is dead.
        char shown[128] = {};
        GetDlgItemText(box, 1, shown, sizeof shown);
        boxText = shown;
        // The flag is read again through the pointer on each pass, since a cancel handled while a
        // page is being ended can clear it.
        for (int page = 1; page <= pages && *printing; ++page) {
            const std::string text = "Page " + std::to_string(page) + " of the report";
            TextOut(hdc, 100, 100, text.c_str(), static_cast<int>(text.size()));
            // The page's text is already out but the page is not yet ended, so a cancel made here
            // makes this page's own NEWFRAME fail.
            if (beforeNewFrame)
                beforeNewFrame(page);
            if (Escape(hdc, NEWFRAME, 0, nullptr, nullptr) < 0)
                break;
            // Reached only when NEWFRAME succeeded: a cancel on page 2 leaves the count at 1.
            ++pagesEnded;
        }
        if (!*printing)
            Escape(hdc, ABORTDOC, 0, nullptr, nullptr);
        Escape(hdc, ENDDOC, 0, nullptr, nullptr);
    }

    HWND hwnd = nullptr;
    int pages;
    int printCalls = 0;
    int pagesEnded = 0;
    // Starts true, so a test that expects false also fails when print() never ran.
    bool enabledWhilePrinting = true;
    // Kept after the job only to ask IsWindow about it.
    HWND box = nullptr;
    std::string boxText;
    std::function<void(int)> beforeNewFrame;
};

class ShellPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTestApplication();
        resources = LoadLibrary("VNRSCENU");
        ASSERT_NE(resources, nullptr);
        ASSERT_TRUE(folder.isValid());
        winini = folder.filePath("WIN.INI").toStdString();
        // Copied into a string before setenv, which may invalidate the pointer getenv gave. An
        // unset variable is remembered as empty, because a string cannot be built from null.
        previous = std::getenv("VARNOLT_WININI") ? std::getenv("VARNOLT_WININI") : "";
        setenv("VARNOLT_WININI", winini.c_str(), 1);
        // The variable must already point at the temporary file, or these entries would go to
        // another profile. The value holds device, driver and port, from which the name "PDF File
        // ON FILE:" is made.
        WriteProfileString("windows", "device", "PDF File,PDF,FILE:");
        WriteProfileString("devices", "PDF File", "PDF,FILE:");
        pdf = folder.filePath("report.pdf");
        // The chooser captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previousChooser = installFileChooser([this](OPENFILENAME& ofn, bool) {
            std::strncpy(ofn.lpstrFile, pdf.toUtf8().constData(), ofn.nMaxFile - 1);
            return TRUE;
        });
        resetPrinterState();
    }
    void TearDown() override {
        resetPrinterState();
        installFileChooser(previousChooser);
        FreeLibrary(resources);
        setenv("VARNOLT_WININI", previous.c_str(), 1);
    }

    // Hidden files are listed too, so that a temporary file left beside the PDF is noticed. The
    // profile is taken out because the fixture itself put it there.
    QStringList filesLeft() const {
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("WIN.INI");
        return names;
    }

    // Collects the message boxes shown during a test, whose text, caption and type can then be
    // checked.
    ScopedScriptedPrompts prompts;
    HINSTANCE resources = nullptr;
    QTemporaryDir folder;
    std::string winini;
    std::string previous;
    QString pdf;
    FileChooser previousChooser;
};

TEST_F(ShellPrinting, WithNoPrinterChosenTheDefaultIsUsed) {
    ensurePrinter();
    EXPECT_STREQ(printerState().name, "PDF File ON FILE:");
    // A name that is already set must survive the second call; only an empty one is replaced by
    // the default.
    std::strcpy(printerState().name, "Chosen ON LPT1:");
    ensurePrinter();
    EXPECT_STREQ(printerState().name, "Chosen ON LPT1:");
}

TEST_F(ShellPrinting, AWindowPrintedToThePdfPrinterGivesItsPages) {
    PagesWindow window(3);
    ensurePrinter();
    printWindow(window, printerState().name, resources);
    EXPECT_EQ(window.printCalls, 1);
    EXPECT_FALSE(window.enabledWhilePrinting);
    EXPECT_EQ(window.boxText, "PDF File ON FILE:");
    EXPECT_FALSE(IsWindow(window.box)); // the job destroyed the box
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
    EXPECT_EQ(printerState().printingBox, nullptr);
    EXPECT_EQ(pdfInfo(pdf, "Pages:"), "3");
    EXPECT_EQ(pdfInfo(pdf, "Title:"), "Varnolt Report");
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfPageText(pdf, page);
        EXPECT_TRUE(text.contains(QString("Page %1 of the report").arg(page))) << page;
    }
    // Comparing the whole list proves both that the PDF is there and that nothing else stayed
    // behind.
    EXPECT_EQ(filesLeft(), QStringList{"report.pdf"});
    // The document has the mode any file the user makes has, not a temporary file's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(pdf.toUtf8().constData(), &info), 0);
    // The mask can be read only by setting another, hence the two umask calls above. With a mask
    // of 022 the expected mode is 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(ShellPrinting, ClickingCancelInThePrintingBoxEndsTheJobCleanly) {
    PagesWindow window(5);
    // The user clicks Cancel while the first page spools.
    window.beforeNewFrame = [&](int page) {
        if (page != 1)
            return;
        // The Cancel button is clicked through its Qt widget, so the press takes the path of a
        // real mouse click rather than of a message sent by the test.
        qt::Window* cancel = qt::find(GetDlgItem(printerState().printingBox, IDCANCEL));
        // A failed ASSERT leaves only this lambda; the job itself would go on printing.
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel->outer, Qt::LeftButton);
    };
    printWindow(window, "PDF File ON FILE:", resources);
    EXPECT_EQ(window.pagesEnded, 0); // the abort procedure stopped the first page
    EXPECT_TRUE(filesLeft().isEmpty());
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
    EXPECT_FALSE(IsWindow(window.box));
    EXPECT_EQ(printerState().printing, 0);
}

TEST_F(ShellPrinting, ACancelWaitingInTheQueueReachesTheBoxThroughTheAbortProcedure) {
    PagesWindow window(5);
    window.beforeNewFrame = [&](int page) {
        // Posting only queues the command. It is handled when NEWFRAME for page 2 lets the abort
        // procedure run the queue, so page 1 has ended and page 2 has not.
        if (page == 2)
            PostMessage(printerState().printingBox, WM_COMMAND, IDCANCEL, 0);
    };
    printWindow(window, "PDF File ON FILE:", resources);
    EXPECT_EQ(window.pagesEnded, 1);
    EXPECT_TRUE(filesLeft().isEmpty());
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
}

TEST_F(ShellPrinting, APrinterThatCannotBeOpenedIsReportedAndPrintsNothing) {
    // The part before the comma is the driver, which is the name the error message must show.
    WriteProfileString("devices", "Laser", "HPPCL,LPT1:");
    PagesWindow window(1);
    printWindow(window, "Laser ON LPT1:", resources);
    EXPECT_EQ(window.printCalls, 0);
    // An ASSERT, because the lines below index the first box.
    ASSERT_EQ(prompts->boxes().size(), 1u);
    EXPECT_EQ(prompts->boxes()[0].text, "Unable to load driver HPPCL");
    EXPECT_EQ(prompts->boxes()[0].caption, "Varnolt");
    // The mask leaves only the icon bits, so the kind of buttons does not matter.
    EXPECT_EQ(prompts->boxes()[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
}

TEST_F(ShellPrinting, ADevicesEntryWithoutACommaIsAllDriver) {
    // With no comma the whole value "PDF" is the driver and there is no port, so the printer name
    // has no " ON " part either.
    WriteProfileString("devices", "Plain PDF", "PDF");
    PagesWindow window(1);
    printWindow(window, "Plain PDF", resources);
    EXPECT_EQ(window.printCalls, 1);
    EXPECT_EQ(pdfInfo(pdf, "Pages:"), "1");
}

TEST_F(ShellPrinting, TheDeviceModeOfPrinterSetupIsUsedByTheNextPrint) {
    PrinterState& state = printerState();
    state.deviceModeHandle = AllocDeviceMode();
    state.deviceMode = LockDeviceMode(state.deviceModeHandle);
    // Answers the setup prompt in place of a user by choosing landscape.
    installPrinterSettingsAnswerer([](const char*, DEVMODE& mode) {
        mode.dmOrientation = DMORIENT_LANDSCAPE;
        return true;
    });
    // DM_PROMPT asks the answerer and DM_COPY stores the result in the third argument, which is
    // the mode printerState() holds.
    ExtDeviceMode(nullptr, kPdfDriver, state.deviceMode, kPdfDevice, kPdfPort, nullptr, nullptr,
                  DM_PROMPT | DM_COPY);
    // Taken out before printing, so landscape can reach the job only through the stored device
    // mode.
    installPrinterSettingsAnswerer(nullptr);
    PagesWindow window(1);
    printWindow(window, "PDF File ON FILE:", resources);
    // A size such as "792 x 612 pts" splits into the width at 0, the "x" at 1 and the height at 2.
    const QStringList size = pdfInfo(pdf, "Page size:").split(' ');
    ASSERT_GE(size.size(), 3);
    EXPECT_GT(size[0].toDouble(), size[2].toDouble()); // wider than high
}

TEST_F(ShellPrinting, DecliningThePdfFileNameEndsTheJobWithoutPrinting) {
    // Replaces the fixture's chooser; TearDown still restores the one that was there before SetUp.
    installFileChooser([](OPENFILENAME&, bool) { return FALSE; });
    PagesWindow window(1);
    printWindow(window, "PDF File ON FILE:", resources);
    EXPECT_EQ(window.printCalls, 0);
    EXPECT_TRUE(IsWindowEnabled(window.hwnd));
    EXPECT_EQ(printerState().printingBox, nullptr);
    EXPECT_TRUE(filesLeft().isEmpty());
}

} // namespace
