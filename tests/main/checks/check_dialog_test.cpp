// The cheque layout dialogs driven through their templates, and cheques printed through the PDF
// printer.

#include "main/checks/check_dialog.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstring>

#include "classlib/values/regional_settings.h"
#include "main/checks/check_printing.h"
#include "main/checks/install.h"
#include "main/dialogs/account_dialog.h"
#include "main/shell/printing.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/gui/commdlg.h"
#include "tests/main/dialogs/modal_driver.h"
#include "tests/main/dialogs/record_dialog_fixture.h"
#include "tests/main/shell/shell_test_support.h"
#include "tests/platform/gdi/pdf_support.h"

using namespace winsys;

namespace {

// Opens the cheque dialogs from their real templates and sends them messages directly. Message
// boxes are answered by the base fixture's prompts, and printing ends in a PDF file whose text can
// be read back.
class CheckDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        // The settings are written before the reload and before the base fixture starts, so that
        // both find them. The PDF printer sits on FILE:, which makes printing ask for a file name.
        ini_.write("[intl]\nsShortDate=M/d/yy\niCurrDigits=2\nsDecimal=.\niMeasure=1\n"
                   "[windows]\ndevice=PDF File,PDF,FILE:\n[devices]\nPDF File=PDF,FILE:\n");
        reloadRegionalSettings();
        RecordDialogTest::SetUp();
        shell().programResources = libraryResources("VARNOLT");
        installChecks();
        resetPrinterState();
        pdf_ = folder_.filePath("cheque.pdf");
        // Answers the file question with pdf_, as if the user had chosen it. The chooser replaced
        // here is kept so that TearDown can put it back.
        previousChooser_ = installFileChooser([this](OPENFILENAME& ofn, bool) {
            std::strncpy(ofn.lpstrFile, pdf_.toUtf8().constData(), ofn.nMaxFile - 1);
            return TRUE;
        });
        checking_ = addAccount("Checking", Account::kBank, 10000);
    }
    void TearDown() override {
        // Some tests destroy their dialogs themselves, so the handles are checked before use.
        for (HWND dialog : layoutDialogs_)
            if (IsWindow(dialog))
                DestroyWindow(dialog);
        installFileChooser(previousChooser_);
        resetPrinterState();
        // The editor set by a test can hold references to that test's local variables, so it must
        // not outlive the test.
        checkLayoutEditor() = nullptr;
        RecordDialogTest::TearDown();
        reloadRegionalSettings();
    }

    // The request reaches CHECKDIALOGPROC by address as the dialog's creation parameter, and OK
    // stores into the layout it points to. The dialog is modeless, so the test keeps control, and
    // TearDown closes it if it is still open.
    HWND openLayout(CheckDialogRequest& request) {
        HWND dialog = CreateDialogParam(shell().programResources, "VARNOLT_DEFINE_CHECK", nullptr,
                                        CHECKDIALOGPROC, reinterpret_cast<LPARAM>(&request));
        EXPECT_NE(dialog, nullptr);
        layoutDialogs_.push_back(dialog);
        return dialog;
    }
    static std::string caption(HWND dialog) {
        char text[128] = {};
        GetWindowText(dialog, text, sizeof text);
        return text;
    }
    // Relies on the control ids from kAreaWidth to kAreaTop being consecutive. The To area, for
    // example, gives 350, 20, 100, 120, with the left edge third.
    static std::vector<std::string> areaTexts(HWND dialog) {
        std::vector<std::string> out;
        for (int id = check_ids::kAreaWidth; id <= check_ids::kAreaTop; ++id)
            out.push_back(text(dialog, id));
        return out;
    }
    // The sample cheque's area `index` as a click on it reports it.
    static void clickArea(HWND dialog, int index, UINT mouse) {
        SendMessage(dialog, kCheckAreaClicked, static_cast<WPARAM>(index),
                    static_cast<LPARAM>(mouse));
    }
    QString pdfText() const { return pdfPageText(pdf_, 1); }

    ScopedWinIni ini_;
    QTemporaryDir folder_;
    QString pdf_;
    FileChooser previousChooser_;
    Account* checking_ = nullptr;
    std::vector<HWND> layoutDialogs_;
};

TEST_F(CheckDialogTest, OpensOnTheLayoutInTheUnitOfTheMoment) {
    for (const char* measure : {"1", "0"}) {
        // The setting changes with no call to reloadRegionalSettings, and the dialogs opened below
        // must still follow it.
        WriteProfileString("intl", "iMeasure", measure);
        CheckLayout seen;
        // Stands in for the layout dialog: it notes the layout the account dialog passes on and
        // returns at once, so no modal dialog holds up the test.
        checkLayoutEditor() = [&](HWND, const char*, CheckLayout& layout) {
            seen = layout;
            return 0;
        };
        Account fresh;
        HWND account = open("VARNOLT_ACCOUNT", ACCTPROC, &fresh);
        command(account, account_ids::kChecks);
        const CheckUnit unit = measure[0] == '1' ? CheckUnit::hundredthInch : CheckUnit::millimetre;
        EXPECT_TRUE(seen == defaultCheckLayout(unit)) << "a new account's layout, " << measure;

        CheckDialogRequest request{"Checking", &seen};
        HWND dialog = openLayout(request);
        EXPECT_EQ(caption(dialog), "Define Check Attributes for Checking");
        // The millimetre defaults are values of their own and not exact conversions: 6 inches are
        // 152.4 mm, shown as 152, but 2.8 inches are 71.12 mm, while the height is 70.
        EXPECT_EQ(text(dialog, check_ids::kWidth),
                  unit == CheckUnit::hundredthInch ? "600" : "152");
        EXPECT_EQ(text(dialog, check_ids::kHeight),
                  unit == CheckUnit::hundredthInch ? "280" : "70");
        EXPECT_EQ(text(dialog, check_ids::kUnitText),
                  unit == CheckUnit::hundredthInch
                      ? "All dimension below are measured in 1/100 of an inch"
                      : "All dimension below are measured in millimeters");
        // The order of the list is the order of the area indexes, so index 2 is the To area in
        // clickArea and in layout.areas.
        EXPECT_EQ(lines(dialog, check_ids::kAreaList),
                  (std::vector<std::string>{"Check Date Area", "Check Year Area", "Check To Area",
                                            "Check Amount Area", "Check Amount (Character) Area"}));
        EXPECT_EQ(text(dialog, check_ids::kAreaWidth), "") << "no area is selected";
    }
}

TEST_F(CheckDialogTest, ClickingAnAreaSelectsItAndADoubleClickEditsIt) {
    CheckLayout layout = defaultCheckLayout(CheckUnit::hundredthInch);
    CheckDialogRequest request{"Checking", &layout};
    HWND dialog = openLayout(request);
    clickArea(dialog, 2, WM_LBUTTONDOWN);
    EXPECT_EQ(SendDlgItemMessage(dialog, check_ids::kAreaList, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(areaTexts(dialog), (std::vector<std::string>{"350", "20", "100", "120"}));

    ModalDriver driver;
    std::string areaCaption;
    // The double click below doesn't return until the area dialog has closed, so the step that
    // works that dialog has to be queued beforehand.
    driver.next([&] {
        HWND area = newestCheckAreaDialog();
        ASSERT_NE(area, nullptr);
        areaCaption = caption(area);
        EXPECT_EQ(text(area, check_area_ids::kUnitText),
                  "All above units are measured in 1/100 of an inch");
        // A bad number keeps the area dialog open and puts the focus back on its field. The second
        // OK, with 125, is accepted and ends the modal loop.
        setText(area, check_area_ids::kLeft, "x1");
        command(area, IDOK);
        EXPECT_EQ(boxTexts().back(), "Invalid Distance from Left Edge");
        EXPECT_EQ(focusedId(), check_area_ids::kLeft);
        setText(area, check_area_ids::kLeft, "125");
        command(area, IDOK);
    });
    clickArea(dialog, 2, WM_LBUTTONDBLCLK);
    // Shows that the queued step really ran; otherwise the checks inside it would be missed
    // without a failure.
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(areaCaption, "Define Check Attributes for Check To Area");
    EXPECT_EQ(areaTexts(dialog), (std::vector<std::string>{"350", "20", "125", "120"}));
    EXPECT_EQ(layout.areas[2].left, 100) << "the caller's layout waits for OK";
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog));
    EXPECT_EQ(layout.areas[2].left, 125);
}

TEST_F(CheckDialogTest, BadNumbersAreRefusedAndOnlyOkStoresTheLayout) {
    // The letter O in place of zeros, an empty field, a negative number and a number too large for
    // the field.
    const struct {
        int field;
        const char* value;
        const char* message;
    } cases[] = {{check_ids::kWidth, "6OO", "Invalid Width"},
                 {check_ids::kHeight, "", "Invalid Height"},
                 {check_ids::kHeight, "-5", "Invalid Height"},
                 {check_ids::kWidth, "40000", "Invalid Width"}};
    CheckLayout layout = defaultCheckLayout(CheckUnit::hundredthInch);
    for (const auto& c : cases) {
        CheckDialogRequest request{"Checking", &layout};
        HWND dialog = openLayout(request);
        setText(dialog, c.field, c.value);
        command(dialog, IDOK);
        EXPECT_FALSE(ended(dialog)) << c.value;
        EXPECT_EQ(boxTexts().back(), c.message);
        EXPECT_EQ(focusedId(), c.field) << c.value;
        // A refused OK leaves the dialog open, so it is closed here before the next case opens its
        // own.
        DestroyWindow(dialog);
    }
    EXPECT_TRUE(layout == defaultCheckLayout(CheckUnit::hundredthInch));

    // Through the account: Cancel in the layout dialog leaves the account as it was, OK there
    // and in the account dialog stores it.
    checkLayoutEditor() = editCheckLayout;
    // Cancel has to come first: both rounds use the same account, and once OK has stored a layout
    // the null check could no longer hold.
    for (const int answer : {IDCANCEL, IDOK}) {
        ModalDriver driver;
        // Queued before the Checks command, which returns only when the layout dialog has been
        // answered.
        driver.next([answer] {
            HWND checks = newestCheckLayoutDialog();
            ASSERT_NE(checks, nullptr);
            EXPECT_EQ(caption(checks), "Define Check Attributes for Checking");
            setText(checks, check_ids::kWidth, "640");
            command(checks, answer);
        });
        HWND account = open("VARNOLT_ACCOUNT", ACCTPROC, checking_);
        ASSERT_TRUE(enabled(account, account_ids::kChecks));
        command(account, account_ids::kChecks);
        command(account, IDOK);
        ASSERT_TRUE(ended(account)) << boxTexts().back();
        if (answer == IDCANCEL) {
            EXPECT_EQ(checking_->checkLayout, nullptr);
        } else {
            ASSERT_NE(checking_->checkLayout, nullptr);
            EXPECT_EQ(checking_->checkLayout->checkWidth, 640);
            // The whole layout is stored and not just the width that was typed: the words area
            // keeps its default 400.
            EXPECT_EQ(checking_->checkLayout->areas[4].width, 400);
        }
    }
}

TEST_F(CheckDialogTest, TheTestPrintWritesTheVoidChequeOnThePrinter) {
    CheckLayout layout = defaultCheckLayout(CheckUnit::hundredthInch);
    CheckDialogRequest request{"Checking", &layout};
    HWND dialog = openLayout(request);
    // The question comes up while the command is being handled, so its answer must be waiting
    // already.
    prompts_->answerNext(IDYES);
    command(dialog, check_ids::kTestPrint);
    EXPECT_EQ(boxTexts().back(), "OK to print check on PDF File ON FILE: ?");
    const QString page = pdfText();
    for (const char* text : {"**VOID**", "100.00", "One hundred", "0/100", "Mar 16", "95"})
        EXPECT_TRUE(page.contains(text)) << text << "\n" << page.toStdString();
    // The dialog has to be usable again after printing and must not have closed.
    EXPECT_TRUE(IsWindowEnabled(dialog));
    EXPECT_FALSE(ended(dialog));
}

TEST_F(CheckDialogTest, ChequesThatCannotBePrintedSaySo) {
    const CheckLayout layout = defaultCheckLayout(CheckUnit::hundredthInch);
    // Declined: nothing printed.
    prompts_->answerNext(IDNO);
    EXPECT_EQ(printCheckContent(layout, {Date(3, 1, 1995), "Grocer", 1000}, nullptr), 0);
    EXPECT_FALSE(QFile::exists(pdf_));
    // Too large: refused before the question.
    const std::size_t before = boxTexts().size();
    // Amounts are in hundredths, so this is 1,000,000.00, one step above the largest that can be
    // spelled. No answer is queued; the single new box is the refusal itself.
    EXPECT_EQ(printCheckContent(layout, {Date(3, 1, 1995), "Builder", 100000000}, nullptr), 0);
    ASSERT_EQ(boxTexts().size(), before + 1);
    EXPECT_EQ(boxTexts().back(), "Check Amount too large to print");
    // The mask leaves the icon bits of the box type, so its buttons don't matter here.
    EXPECT_EQ(prompts_->boxes().back().type & MB_ICONMASK, MB_ICONSTOP);
    // A printer that cannot be opened.
    WriteProfileString("devices", "Laser", "HPPCL,LPT1:");
    // The printer is named in the form "device ON port", matching the entry just added to
    // [devices]. The question is asked and accepted before the driver fails to load, and the
    // result is 0, as for a declined cheque.
    std::strcpy(printerState().name, "Laser ON LPT1:");
    prompts_->answerNext(IDYES);
    EXPECT_EQ(printCheckContent(layout, {Date(3, 1, 1995), "Grocer", 1000}, nullptr), 0);
    EXPECT_EQ(boxTexts().back(), "Unable to load driver HPPCL");
    EXPECT_FALSE(QFile::exists(pdf_));
}

} // namespace
