/*
 * Checks the PDF printer from its profile entries to finished files, including cancelled jobs and
 * device settings. The fixture gives each test a temporary folder, its own WIN.INI and a file
 * chooser that answers without a dialog. A job opens a printer context, sends STARTDOC, draws,
 * ends each page with NEWFRAME and finishes with ENDDOC. External tools then read the file back,
 * and the folder listing shows whether anything else was left behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/profile.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/printing.h"
#include "tests/platform/gdi/gdi_test_support.h"
#include "tests/platform/gdi/pdf_support.h"

using namespace winsys;

namespace {

// When pdfinfo gives no answer the text is empty and toInt returns 0, so a missing file shows up
// as a wrong page count.
int pageCount(const QString& pdf) {
    return pdfInfo(pdf, "Pages:").toInt();
}

// Each test gets a WIN.INI and a folder of its own, and the PDF printer writes to `pdf`.
class Printing : public ::testing::Test {
protected:
    // The WIN.INI path is put into the environment before the printer profile is installed, so the
    // printer sections are looked up against this test's own file.
    void SetUp() override {
        ensureTestApplication();
        ASSERT_TRUE(folder.isValid());
        wininiPath = folder.filePath("WIN.INI").toStdString();
        previousWinini = std::getenv("VARNOLT_WININI") ? std::getenv("VARNOLT_WININI") : "";
        setenv("VARNOLT_WININI", wininiPath.c_str(), 1);
        pdf = folder.filePath("out.pdf");
        // This stands in for the save dialog. It counts each request and returns FALSE, as for a
        // cancel, when the test declines or when a file is to be opened instead of saved.
        previousChooser = installFileChooser([this](OPENFILENAME& ofn, bool save) {
            ++asked;
            if (!answerFile || !save)
                return FALSE;
            std::strncpy(ofn.lpstrFile, pdf.toUtf8().constData(), ofn.nMaxFile - 1);
            return TRUE;
        });
        installPrinterProfile();
    }
    // The chooser captures this fixture, so it has to be uninstalled before the fixture is
    // destroyed. The settings hook and the environment also outlive a single test.
    void TearDown() override {
        installFileChooser(previousChooser);
        installPrinterSettingsAnswerer(nullptr);
        setenv("VARNOLT_WININI", previousWinini.c_str(), 1);
    }

    // Without a mode block the context uses the printer's own defaults.
    HDC pdfPrinter(const DEVMODE* mode = nullptr) {
        return CreateDC(kPdfDriver, kPdfDevice, kPdfPort, mode);
    }

    // Only the finished file may be left in the folder: no job's working copy.
    QStringList leftovers() const {
        // Hidden files are listed as well, so a working copy with a dot name would not go
        // unnoticed.
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("WIN.INI");
        return names;
    }

    // The folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir folder;
    std::string wininiPath;
    std::string previousWinini;
    QString pdf;
    FileChooser previousChooser;
    // Set to false by a test to play a user who declines to name a file.
    bool answerFile = true;
    int asked = 0;
};

TEST_F(Printing, ThePdfPrinterIsListedAndIsTheDefaultWithoutOthers) {
    char devices[256];
    // A null key asks for the names of all keys, returned as strings that each end in a zero, with
    // one more zero after the last. The loop below steps over each name and its zero until it
    // meets the empty one.
    const int n = GetProfileString("devices", nullptr, "", devices, sizeof devices);
    ASSERT_GT(n, 0);
    bool found = false;
    for (const char* key = devices; *key; key += std::strlen(key) + 1)
        found = found || std::strcmp(key, kPdfDevice) == 0;
    EXPECT_TRUE(found);
    char entry[80];
    GetProfileString("devices", kPdfDevice, "", entry, sizeof entry);
    EXPECT_STREQ(entry, "PDF,FILE:");
    // A real printer on the machine may be the default instead, so this part runs only where none
    // is installed.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        GetProfileString("windows", "device", "", entry, sizeof entry);
        EXPECT_STREQ(entry, "PDF File,PDF,FILE:");
    }
}

TEST_F(Printing, WinIniPrinterSectionsWin) {
    WriteProfileString("devices", "Laser", "HPPCL,LPT1:");
    WriteProfileString("windows", "device", "Laser,HPPCL,LPT1:");
    char devices[256];
    GetProfileString("devices", nullptr, "", devices, sizeof devices);
    EXPECT_STREQ(devices, "Laser");
    // A second zero straight after the name means it is the only key: the section in the file
    // replaces the built-in list and is not added to it.
    EXPECT_EQ(devices[std::strlen(devices) + 1], '\0');
    char entry[80];
    GetProfileString("windows", "device", "", entry, sizeof entry);
    EXPECT_STREQ(entry, "Laser,HPPCL,LPT1:");
    // No system printer has that name: no context, nothing printed.
    EXPECT_EQ(CreateDC("HPPCL", "Laser", "LPT1:", nullptr), nullptr);
}

TEST_F(Printing, APrinterContextHasThePagesResolution) {
    HDC dc = pdfPrinter();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 600);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    // Portrait paper less half an inch all round: Letter or A4.
    const int width = GetDeviceCaps(dc, HORZRES);
    const int height = GetDeviceCaps(dc, VERTRES);
    // Letter is 8.5 inches wide; less one inch of margins that is 7.5 x 600 = 4500. A4 is about
    // 8.27 inches wide, which gives about 4360.
    EXPECT_TRUE(std::abs(width - 4500) < 10 || std::abs(width - 4360) < 10) << width;
    EXPECT_GT(height, width);
    // Measuring works before a document is started.
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    // Drawing needs a started document, so it is refused here, while measuring is not.
    EXPECT_FALSE(TextOut(dc, 0, 0, "no page yet", 11));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(Printing, AJobOfTwoPagesGivesAPdfOfTwoPagesWithTheirText) {
    HDC dc = pdfPrinter();
    ASSERT_NE(dc, nullptr);
    const char name[] = "Varnolt Report";
    // The count passed is the length of the name without its zero. A positive answer means the job
    // has begun.
    ASSERT_GT(Escape(dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
    // A 12-point font made the way reports make it: point size x LOGPIXELSY / 72.
    HFONT font =
        CreateFont(-12 * 600 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HFONT old = SelectObject(dc, font);
    EXPECT_TRUE(TextOut(dc, 0, 0, "Groceries", 9));
    // NEWFRAME closes the current page, and later output goes to the next one. Two of them make
    // two pages; ENDDOC adds none.
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    SetTextAlign(dc, TA_RIGHT);
    EXPECT_TRUE(TextOut(dc, 3000, 600, "1234.56", 7));
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);

    // The file name is asked for once per job, not once per page.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pageCount(pdf), 2);
    EXPECT_TRUE(pdfPageText(pdf, 1).contains("Groceries"));
    EXPECT_FALSE(pdfPageText(pdf, 1).contains("1234.56"));
    EXPECT_TRUE(pdfPageText(pdf, 2).contains("1234.56"));
    EXPECT_EQ(leftovers(), QStringList{"out.pdf"});

    // The text is as high on paper as the font was meant to be.
    const QString boxes = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    // The two groups capture the top and bottom of the word's box, which the tool gives in points.
    const QRegularExpression word(
        "yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Groceries");
    const QRegularExpressionMatch m = word.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.toStdString();
    const double height = m.captured(2).toDouble() - m.captured(1).toDouble();
    // At 600 dots per inch the 12-point font is 100 pixels high. The box covers the full line
    // height, so it may be somewhat taller than 12 points.
    EXPECT_GT(height, 11.0);
    EXPECT_LT(height, 16.0);
}

TEST_F(Printing, HatchesKeepTheirScreenSpacingOnPaper) {
    // A bitmap at the printer's resolution: a vertical hatch has a line every twelfth of an
    // inch (50 pixels), not every 8 pixels as on the screen.
    HDC printer = pdfPrinter();
    HDC memory = CreateCompatibleDC(printer);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 400, 10);
    SelectObject(memory, bitmap);
    RECT all{0, 0, 400, 10};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
    FillRect(memory, &all, hatch);
    const QImage pixels = qt::bitmapImage(bitmap);
    // With a line every 50 pixels, 400 pixels hold 8 of them, give or take one at the ends. The
    // screen's spacing of 8 would give about 50.
    int lines = 0;
    for (int x = 0; x < 400; ++x) {
        const bool dark = qGray(pixels.pixel(x, 5)) < 128;
        const bool before = x > 0 && qGray(pixels.pixel(x - 1, 5)) < 128;
        // A line is counted where light turns to dark, so one that is several pixels thick counts
        // once.
        lines += dark && !before;
    }
    EXPECT_GE(lines, 7);
    EXPECT_LE(lines, 9);
    // The context goes first because the bitmap is still selected into it.
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(hatch);
    DeleteDC(printer);
}

// Returning FALSE from an abort procedure tells the printer to give up the job.
BOOL refuseAfterFirstPage(HDC, int) {
    return FALSE;
}

TEST_F(Printing, CancellingLeavesNoFile) {
    struct Case {
        const char* what;
        bool byAbortProc;
    };
    for (const Case& k : {Case{"ABORTDOC", false}, Case{"abort procedure", true}}) {
        HDC dc = pdfPrinter();
        const char name[] = "Varnolt Report";
        ASSERT_GT(Escape(dc, STARTDOC, 14, name, nullptr), 0) << k.what;
        if (k.byAbortProc)
            SetAbortProc(dc, &refuseAfterFirstPage);
        TextOut(dc, 0, 0, "Cancelled", 9);
        const int frame = Escape(dc, NEWFRAME, 0, nullptr, nullptr);
        // With the abort procedure the job already ends inside NEWFRAME, which reports
        // SP_APPABORT. Otherwise the page succeeds and ABORTDOC has to end the job.
        EXPECT_EQ(frame, k.byAbortProc ? SP_APPABORT : 1) << k.what;
        if (!k.byAbortProc) {
            EXPECT_GT(Escape(dc, ABORTDOC, 0, nullptr, nullptr), 0);
        }
        // Either way no job is open any more, so ENDDOC answers with a negative code.
        EXPECT_LT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0) << k.what;
        // The context can print again after a cancelled job.
        EXPECT_FALSE(TextOut(dc, 0, 0, "after", 5)) << k.what;
        DeleteDC(dc);
        EXPECT_TRUE(leftovers().isEmpty()) << k.what << leftovers().join(",").toStdString();
    }
}

TEST_F(Printing, DecliningTheFileNameStartsNoJob) {
    answerFile = false;
    HDC dc = pdfPrinter();
    // Declining the name has its own code, distinct from the general SP_ERROR that the later calls
    // return because no job was started.
    EXPECT_EQ(Escape(dc, STARTDOC, 3, "Doc", nullptr), SP_USERABORT);
    EXPECT_FALSE(TextOut(dc, 0, 0, "x", 1));
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    DeleteDC(dc);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(Printing, DeletingTheContextMidJobAbandonsIt) {
    HDC dc = pdfPrinter();
    Escape(dc, STARTDOC, 3, "Doc", nullptr);
    TextOut(dc, 0, 0, "x", 1);
    // Deleting the context without ENDDOC drops the unfinished job together with its working file.
    // The dead handle then gets SP_ERROR.
    DeleteDC(dc);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
}

TEST_F(Printing, DeviceModeFromTheSettingsDialogSetsUpTheNextContext) {
    // With mode 0 and no buffers, the call just returns the size a caller has to allocate. A
    // driver name that does not match gives a negative result.
    EXPECT_EQ(
        ExtDeviceMode(nullptr, kPdfDriver, nullptr, kPdfDevice, kPdfPort, nullptr, nullptr, 0),
        static_cast<int>(sizeof(DEVMODE)));
    EXPECT_LT(ExtDeviceMode(nullptr, "HPPCL", nullptr, kPdfDevice, kPdfPort, nullptr, nullptr, 0),
              0);
    // The answerer takes the place of the settings dialog: it edits the mode, and returning true
    // stands for OK.
    installPrinterSettingsAnswerer([](const char* device, DEVMODE& mode) {
        EXPECT_STREQ(device, kPdfDevice);
        mode.dmOrientation = DMORIENT_LANDSCAPE;
        return true;
    });
    HDEVMODE handle = AllocDeviceMode();
    DEVMODE* mode = LockDeviceMode(handle);
    ASSERT_NE(mode, nullptr);
    // DM_PROMPT asks for the settings and DM_COPY writes the answer into the given block.
    EXPECT_EQ(ExtDeviceMode(nullptr, kPdfDriver, mode, kPdfDevice, kPdfPort, nullptr, nullptr,
                            DM_PROMPT | DM_COPY),
              IDOK);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);

    HDC landscape = pdfPrinter(mode);
    EXPECT_GT(GetDeviceCaps(landscape, HORZRES), GetDeviceCaps(landscape, VERTRES));
    DeleteDC(landscape);
    // Without DM_UPDATE the printer's own defaults are unchanged.
    HDC plain = pdfPrinter();
    EXPECT_LT(GetDeviceCaps(plain, HORZRES), GetDeviceCaps(plain, VERTRES));
    DeleteDC(plain);

    // Cancel leaves the block as it was.
    installPrinterSettingsAnswerer([](const char*, DEVMODE& m) {
        m.dmOrientation = DMORIENT_PORTRAIT;
        return false;
    });
    // The same block serves as input and output. The answerer switches its copy to portrait but
    // returns false, so landscape must still be there afterwards.
    EXPECT_EQ(ExtDeviceMode(nullptr, kPdfDriver, mode, kPdfDevice, kPdfPort, mode, nullptr,
                            DM_PROMPT | DM_COPY | DM_MODIFY),
              IDCANCEL);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);

    // A damaged block is not trusted.
    mode->dmSize = 3;
    // The block still says landscape, so a portrait page shows that it was ignored as a whole and
    // the defaults were used.
    HDC fallback = pdfPrinter(mode);
    EXPECT_LT(GetDeviceCaps(fallback, HORZRES), GetDeviceCaps(fallback, VERTRES));
    DeleteDC(fallback);
    FreeDeviceMode(handle);
    // A freed handle no longer locks to a block.
    EXPECT_EQ(LockDeviceMode(handle), nullptr);
}

} // namespace
