/*
 * Lets the user set up a transaction search, runs it a step at a time and shows what a step found.
 * The dialog is filled from the settings kept in transactionSearch(); OK writes them back, calls
 * begin() and takes the first step. Next takes further steps on the same shared state without the
 * dialog, so what OK stored stays in force between commands. installTransactionSearch() hooks both
 * commands into the shell.
 */
#include "main/reports/search_dialog.h"

#include <memory>
#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/report_window.h"
#include "main/reports/transaction_search.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"

using namespace winsys;

namespace {

// Transaction "&Search..." and "&Next".

namespace ids {
// CheckRadioButton clears every button whose id lies between the first and last it is given, so 3
// and 4 have to stay neighbours, and so do 9 and 10.
constexpr int kExact = 3;
constexpr int kContaining = 4;
constexpr int kDescription = 5;
constexpr int kPayee = 6;
constexpr int kText = 7;
constexpr int kIgnoreCase = 8;
constexpr int kForward = 9;
constexpr int kBackward = 10;
constexpr int kFindAll = 11;
constexpr int kStart = 12;
constexpr int kEnd = 13;
} // namespace ids

constexpr int kSearchHelp = 30;
// Room for a four-digit year: 12/31/2026.
constexpr int kDateChars = 10;

constexpr int kButtons[] = {IDOK, IDCANCEL, kHelpButton};

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void writeDate(HWND dialog, int id, const Date& date) {
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    SetDlgItemText(dialog, id, text);
}

// An empty field leaves `empty` set; false after the message when the text is not a date.
bool readDate(HWND dialog, int id, Date& date, bool& empty) {
    const std::string text = controlText(dialog, id, kDateChars);
    // A field of nothing but spaces counts as empty too: no other character is found, which gives
    // npos.
    empty = text.find_first_not_of(' ') == std::string::npos;
    if (empty) {
        date = Date();
        return true;
    }
    Date read;
    if (!read.set_date(text.c_str())) {
        refuse(dialog, id == ids::kStart ? msg::kInvalidStartDate : msg::kInvalidEndDate, id);
        return false;
    }
    date = read;
    return true;
}

struct SearchDialog final : ProgramDialog {
    explicit SearchDialog(HWND hwnd) : ProgramDialog(hwnd) {}
    DialogTraits traits() const override { return DialogTraits{kSearchHelp, kButtons, {}}; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
};

bool SearchDialog::open() {
    const HWND hdlg = hwnd();
    const SearchSettings& s = transactionSearch().settings;
    SendDlgItemMessage(hdlg, ids::kText, EM_LIMITTEXT, SearchSettings::kMaxText, 0);
    SendDlgItemMessage(hdlg, ids::kStart, EM_LIMITTEXT, kDateChars, 0);
    SendDlgItemMessage(hdlg, ids::kEnd, EM_LIMITTEXT, kDateChars, 0);
    SetDlgItemText(hdlg, ids::kText, s.text.c_str());
    CheckDlgButton(hdlg, ids::kIgnoreCase, s.ignoreCase ? BST_CHECKED : 0);
    // Find All starts out clear whatever the last search used; the other choices come back as they
    // were stored.
    CheckDlgButton(hdlg, ids::kFindAll, 0);
    CheckRadioButton(hdlg, ids::kExact, ids::kContaining,
                     s.exactMatch ? ids::kExact : ids::kContaining);
    CheckDlgButton(hdlg, ids::kDescription, s.description ? BST_CHECKED : 0);
    CheckDlgButton(hdlg, ids::kPayee, s.payee ? BST_CHECKED : 0);
    CheckRadioButton(hdlg, ids::kForward, ids::kBackward,
                     s.backward ? ids::kBackward : ids::kForward);
    if (!s.start.empty())
        writeDate(hdlg, ids::kStart, s.start);
    if (s.hasEnd)
        writeDate(hdlg, ids::kEnd, s.end);
    return true;
}

// Handles OK alone and returns false for other ids. A refused field also returns true: the command
// was dealt with, and the dialog stays open because EndDialog was not called.
bool SearchDialog::command(int id, WORD, HWND) {
    if (id != IDOK)
        return false;
    const HWND hdlg = hwnd();
    TransactionSearch& search = transactionSearch();
    SearchSettings& s = search.settings;
    bool startEmpty = false;
    bool endEmpty = false;
    Date start;
    Date end;
    // Both dates are parsed before a setting is touched, so a bad date leaves the kept search as
    // it was. Once the start is refused the end is not read, and the user gets one message.
    if (!readDate(hdlg, ids::kStart, start, startEmpty) ||
        !readDate(hdlg, ids::kEnd, end, endEmpty))
        return true;
    s.start = start;
    s.hasEnd = !endEmpty;
    s.end = end;
    s.ignoreCase = checked(hdlg, ids::kIgnoreCase);
    s.exactMatch = checked(hdlg, ids::kExact);
    s.description = checked(hdlg, ids::kDescription);
    s.payee = checked(hdlg, ids::kPayee);
    if (!s.description && !s.payee) {
        refuse(hdlg, msg::kNoField, ids::kDescription);
        return true;
    }
    s.backward = checked(hdlg, ids::kBackward);
    s.text = controlText(hdlg, ids::kText, static_cast<int>(SearchSettings::kMaxText));
    if (s.text.empty()) {
        refuse(hdlg, msg::kTextRequired, ids::kText);
        return true;
    }
    s.findAll = checked(hdlg, ids::kFindAll);
    // begin() comes after the last setting is stored. OK calls it and Next does not, which makes
    // OK a new search and Next a continuation.
    search.begin();
    if (runSearchStep() == 1)
        EndDialog(hdlg, 1);
    return true;
}

// Gives 0 when there is no frame, the items cannot be reserved or the window cannot be made. The
// null settings leave the window without report parameters. open() takes over the window, so
// `made` must not be used after it.
int showResults(const std::vector<Transaction*>& hits) {
    if (!shell().frame)
        return 0;
    auto made =
        std::make_unique<ReportWindow>(shell().frame, messages().text(msg::kResultsTitle), nullptr);
    if (!made->reserveItems())
        return 0;
    buildSearchResults(hits, made->items());
    made->items().trim();
    return ReportWindow::open(std::move(made), TransactionReportParameters::kSystemPlaced,
                              TransactionReportParameters::kSystemPlaced)
               ? 1
               : 0;
}

} // namespace

// When a results window fails to open, its 0 is returned without the message below, which is for a
// step that found nothing.
int runSearchStep() {
    const TransactionSearch::Result result = transactionSearch().step();
    switch (result.outcome) {
    case TransactionSearch::Outcome::hit:
        result.hit->edit(frame().window);
        return 1;
    case TransactionSearch::Outcome::all:
        return showResults(result.hits);
    case TransactionSearch::Outcome::nothing:
        break;
    }
    showMessage(msg::kUnableToFind, MB_OK | MB_ICONSTOP);
    return 0;
}

BOOL SEARCHPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     [](HWND hwnd, LPARAM) -> std::unique_ptr<ProgramDialog> {
                         return std::make_unique<SearchDialog>(hwnd);
                     });
}

HWND newestSearchDialog() {
    return openDialogs().newestWindow<SearchDialog>();
}

void installTransactionSearch() {
    auto& commands = shell().commands;
    commands[cmd::kSearch] = [](FrameWindow&, int) {
        DialogBoxParam(shell().resources, "VARNOLT_SEARCH", frame().window, SEARCHPROC, 0);
    };
    commands[cmd::kSearchNext] = [](FrameWindow&, int) {
        // Next does nothing while a search dialog is open or when no search text is stored.
        if (!newestSearchDialog() && !transactionSearch().settings.text.empty())
            runSearchStep();
    };
    shell().searchCanContinue = [] {
        return transactionSearch().started() && !transactionSearch().settings.text.empty();
    };
}
