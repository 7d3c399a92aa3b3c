/*
 * Asks for a cutoff date, an optional maximum amount and a per-account choice, then hands them to
 * consolidate(). CONSOLPROC sends its messages to the shared engine, which makes the dialog
 * object, has open() fill the controls and passes button presses to command(). OK leads to
 * accept(), which checks both typed values before it consolidates, so a refused value leaves the
 * dialog open and the transactions as they were.
 */
#include "main/dialogs/consolidation_dialog.h"

#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/consolidation.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace consolidation_ids;

namespace {

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_CONSOL");
constexpr int kButtons[] = {IDOK, IDCANCEL, kHelpButton};
constexpr int kMaximumChars = 7;

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

// Consolidation: the cutoff date, the largest amount kept apart, and whether each account keeps
// its own consolidated transactions.
struct ConsolidationDialog final : ProgramDialog {
    using ProgramDialog::ProgramDialog;
    DialogTraits traits() const override { return kTraits; }

    bool open() override {
        char text[Date::kShortTextSize] = {};
        defaultConsolidationCutoff(today()).get_date(text);
        // Room for a four-digit year as well as the short form shown.
        SendDlgItemMessage(hwnd(), kCutoff, EM_LIMITTEXT, Date::kMaxShortText, 0);
        SendDlgItemMessage(hwnd(), kMaximum, EM_LIMITTEXT, kMaximumChars, 0);
        SetDlgItemText(hwnd(), kCutoff, text);
        SetDlgItemText(hwnd(), kMaximum, "");
        CheckDlgButton(hwnd(), kTrackByAccount, 0);
        return true;
    }

    // False for anything but OK lets the engine answer Cancel and Help.
    bool command(int id, WORD, HWND) override {
        if (id != IDOK)
            return false;
        accept();
        return true;
    }

    void accept() {
        const HWND hdlg = hwnd();
        Date cutoff;
        if (!cutoff.set_date(controlText(hdlg, kCutoff, Date::kMaxShortText).c_str())) {
            refuse(hdlg, msg::kInvalidDate, kCutoff);
            return;
        }
        const std::string maximumText = controlText(hdlg, kMaximum, kMaximumChars);
        DollarAmount maximum;
        // A blank maximum is valid and skips the conversion; other text must convert, or the
        // dialog stays open with the focus on that field.
        if (!maximumText.empty() && !maximum.CvtDollarAmount(maximumText.c_str())) {
            refuse(hdlg, msg::kInvalidMaximum, kMaximum);
            return;
        }
        // The null pointer tells consolidate() that no maximum was typed, which keeps a blank
        // field distinct from an amount of zero.
        consolidate(cutoff, maximumText.empty() ? nullptr : &maximum,
                    IsDlgButtonChecked(hdlg, kTrackByAccount) != 0, helpOwner(hdlg));
        // Ends with 1 after the work is done; Cancel ends with 0 through the engine.
        EndDialog(hdlg, 1);
    }
};

} // namespace

BOOL CONSOLPROC(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(hdlg, message, wParam, lParam, makePlain<ConsolidationDialog>);
}

void installConsolidationCommand() {
    shell().commands[cmd::kConsolidate] = [](FrameWindow&, int) {
        DialogBox(shell().resources, "VARNOLT_CONSOL", frame().window, CONSOLPROC);
    };
}
