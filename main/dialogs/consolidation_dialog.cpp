#include "main/dialogs/consolidation_dialog.h"

#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/document/consolidation.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace consolidation_ids;

namespace {

constexpr int kHelpContext = 21;
constexpr int kButtons[] = {IDOK, IDCANCEL, kHelpButton};
constexpr int kMaximumChars = 7;
constexpr int kInvalidDate = 15;
constexpr int kInvalidMaximum = 16;

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

void open(HWND dialog) {
    char text[Date::kShortTextSize] = {};
    defaultConsolidationCutoff(today()).get_date(text);
    // Room for a four-digit year as well as the short form shown.
    SendDlgItemMessage(dialog, kCutoff, EM_LIMITTEXT, Date::kMaxShortText, 0);
    SendDlgItemMessage(dialog, kMaximum, EM_LIMITTEXT, kMaximumChars, 0);
    SetDlgItemText(dialog, kCutoff, text);
    SetDlgItemText(dialog, kMaximum, "");
    CheckDlgButton(dialog, kTrackByAccount, 0);
}

void accept(HWND dialog) {
    Date cutoff;
    if (!cutoff.set_date(controlText(dialog, kCutoff, Date::kMaxShortText).c_str())) {
        refuse(dialog, kInvalidDate, kCutoff);
        return;
    }
    const std::string maximumText = controlText(dialog, kMaximum, kMaximumChars);
    DollarAmount maximum;
    if (!maximumText.empty() && !maximum.CvtDollarAmount(maximumText.c_str())) {
        refuse(dialog, kInvalidMaximum, kMaximum);
        return;
    }
    consolidate(cutoff, maximumText.empty() ? nullptr : &maximum,
                IsDlgButtonChecked(dialog, kTrackByAccount) != 0, helpOwner(dialog));
    EndDialog(dialog, 1);
}

} // namespace

BOOL CONSOLPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        open(dialog);
        return TRUE;
    }
    if (handleCommonMessage(dialog, message, wParam, lParam, kTraits))
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        accept(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case kHelpButton:
        showDialogHelp(dialog, kHelpContext);
        return TRUE;
    default:
        return FALSE;
    }
}

void installConsolidationCommand() {
    shell().commands[21] = [](FrameWindow&, int) {
        DialogBox(shell().resources, "VARNOLT_CONSOL", frame().window, CONSOLPROC);
    };
}
