/*
 * Runs two nested modal dialogs over a cheque layout: the outer edits the cheque's size and picks
 * an area, the inner edits that area's four numbers. The outer one works on its own copy, and the
 * inner one writes into that copy, so a confirmed area edit reaches the caller only if the outer
 * dialog also ends with OK. Choices in the list and clicks on the sample share one selected index,
 * which the area fields and the inner dialog follow.
 */
#include "main/checks/check_dialog.h"

#include <cstdint>
#include <limits>
#include <string>

#include "main/checks/check_fields.h"
#include "main/checks/check_printing.h"
#include "main/checks/sample_check.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/shell/shell_state.h"

using namespace winsys;

namespace {

// The position here is also the index into CheckLayout::areas, so the two orders must change
// together.
constexpr const char* kAreaNames[CheckLayout::kAreaCount] = {"Check Date Area", "Check Year Area",
                                                             "Check To Area", "Check Amount Area",
                                                             "Check Amount (Character) Area"};

constexpr int kLayoutButtons[] = {IDOK, IDCANCEL, check_ids::kEditArea, check_ids::kTestPrint,
                                  kHelpButton};
constexpr DialogTraits kLayoutTraits = {
    help_contexts::dialogTopic("VARNOLT_DEFINE_CHECK"), kLayoutButtons, {}};
constexpr int kAreaButtons[] = {IDOK, IDCANCEL, kHelpButton};
constexpr DialogTraits kAreaTraits = {
    help_contexts::dialogTopic("VARNOLT_DEFINE_CHECK_AREA"), kAreaButtons, {}};

void setCaption(HWND dialog, const char* name) {
    const std::string caption = formatMessage(messages().text(msg::kCheckAttributesFor), {name});
    SetWindowText(dialog, caption.c_str());
}

// Two lookups: the unit's name comes first, then goes into the sentence `format` names. The text
// is set when a dialog opens and isn't refreshed later.
void setUnitText(HWND dialog, int id, int format) {
    const int unit =
        currentCheckUnit() == CheckUnit::hundredthInch ? msg::kHundredthInch : msg::kMillimetres;
    const std::string text = formatMessage(messages().text(format), {messages().text(unit)});
    SetDlgItemText(dialog, id, text.c_str());
}

// Going through 16 unsigned bits keeps a negative value from widening to 32 bits: -1 shows as
// 65535, not 4294967295. readNumber() would refuse that text.
void setNumber(HWND dialog, int id, std::int16_t value) {
    SetDlgItemInt(dialog, id, static_cast<UINT>(static_cast<std::uint16_t>(value)), FALSE);
}

// An unsigned number that the layout's 16-bit word holds; the stop box `message` and false
// otherwise.
bool readNumber(HWND dialog, int id, int message, std::int16_t& value) {
    // GetDlgItemInt returns 0 both for a typed 0 and for text it can't read; only this flag tells
    // them apart.
    BOOL translated = FALSE;
    const UINT number = GetDlgItemInt(dialog, id, &translated, FALSE);
    // 32767 is accepted and 32768 refused, since the cast below would make it negative. On refusal
    // `value` keeps what it had.
    if (!translated || number > static_cast<UINT>(std::numeric_limits<std::int16_t>::max())) {
        refuse(dialog, message, id);
        return false;
    }
    value = static_cast<std::int16_t>(number);
    return true;
}

struct AreaDialog final : ProgramDialog {
    AreaDialog(HWND hwnd, CheckAreaRequest& wanted) : ProgramDialog(hwnd), request(wanted) {}
    DialogTraits traits() const override { return kAreaTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    // A reference to the opener's request, which must outlive the dialog. editArea() keeps it on
    // its stack while the modal call runs.
    CheckAreaRequest& request;
};

bool AreaDialog::open() {
    using namespace check_area_ids;
    const HWND hdlg = hwnd();
    setCaption(hdlg, request.name);
    // The index isn't checked here; the opener must pass one from 0 to kAreaCount - 1.
    const CheckArea& area = request.layout->areas[request.index];
    setNumber(hdlg, kWidth, area.width);
    setNumber(hdlg, kHeight, area.height);
    setNumber(hdlg, kLeft, area.left);
    setNumber(hdlg, kTop, area.top);
    setUnitText(hdlg, kUnitText, msg::kCheckUnitsAbove);
    return true;
}

bool AreaDialog::command(int id, WORD, HWND) {
    using namespace check_area_ids;
    if (id != IDOK)
        return false;
    const HWND hdlg = hwnd();
    // Values gather in a local area, so a refusal at the third field leaves the layout without a
    // half-made change.
    CheckArea read;
    // The chain stops at the first bad field, so one OK shows at most one stop box. Returning true
    // without EndDialog keeps the dialog open for correction.
    if (!readNumber(hdlg, kWidth, msg::kInvalidWidth, read.width) ||
        !readNumber(hdlg, kHeight, msg::kInvalidHeight, read.height) ||
        !readNumber(hdlg, kLeft, msg::kInvalidLeftDistance, read.left) ||
        !readNumber(hdlg, kTop, msg::kInvalidTopDistance, read.top))
        return true;
    request.layout->areas[request.index] = read;
    EndDialog(hdlg, 1);
    return true;
}

struct LayoutDialog final : ProgramDialog {
    LayoutDialog(HWND hwnd, CheckDialogRequest& wanted)
        : ProgramDialog(hwnd), request(wanted), working(*wanted.layout) {}
    DialogTraits traits() const override { return kLayoutTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    bool message(UINT message, WPARAM wParam, LPARAM lParam) override;

    void select(int index);
    void showArea();
    void editArea();
    void accept();

    CheckDialogRequest& request;
    // Copied back over the caller's layout only on OK.
    CheckLayout working;
    // None until the user picks one.
    int selected = -1;
};

bool LayoutDialog::open() {
    using namespace check_ids;
    const HWND hdlg = hwnd();
    setCaption(hdlg, request.name);
    setNumber(hdlg, kWidth, working.checkWidth);
    setNumber(hdlg, kHeight, working.checkHeight);
    // select() takes the list position as the area index, so the list must keep these names in the
    // order they are added.
    for (const char* name : kAreaNames)
        SendDlgItemMessage(hdlg, kAreaList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    setUnitText(hdlg, kUnitText, msg::kCheckUnitsBelow);
    return true;
}

void LayoutDialog::showArea() {
    using namespace check_ids;
    // With no area picked there is no index to read, and -1 would reach before the array.
    if (selected < 0)
        return;
    const CheckArea& area = working.areas[selected];
    const std::pair<int, std::int16_t> values[] = {{kAreaWidth, area.width},
                                                   {kAreaHeight, area.height},
                                                   {kAreaLeft, area.left},
                                                   {kAreaTop, area.top}};
    // Unlike setNumber(), this keeps the sign: a left distance of -5 shows as -5.
    for (const auto& [id, value] : values)
        SetDlgItemText(hwnd(), id, std::to_string(value).c_str());
}

void LayoutDialog::select(int index) {
    // CB_GETCURSEL gives -1 when the list has no choice; the check drops it, and the former
    // selection stays.
    if (index < 0 || index >= CheckLayout::kAreaCount)
        return;
    selected = index;
    showArea();
}

void LayoutDialog::editArea() {
    if (selected < 0)
        return;
    // Points at the working copy, not the caller's layout, so Cancel in the outer dialog also
    // discards area edits confirmed in the inner one.
    CheckAreaRequest area{kAreaNames[selected], &working, selected};
    DialogBoxParam(shell().resources, "VARNOLT_DEFINE_CHECK_AREA", hwnd(), CHECKAREADIALOGPROC,
                   reinterpret_cast<LPARAM>(&area));
    // Runs after Cancel too, when it just writes the unchanged values again.
    showArea();
}

void LayoutDialog::accept() {
    using namespace check_ids;
    const HWND hdlg = hwnd();
    // Reads straight into the working copy. If the width passes and the height is refused, the
    // copy holds the new width, but the caller's layout is still untouched.
    if (!readNumber(hdlg, kWidth, msg::kInvalidWidth, working.checkWidth) ||
        !readNumber(hdlg, kHeight, msg::kInvalidHeight, working.checkHeight))
        return;
    *request.layout = working;
    EndDialog(hdlg, 1);
}

bool LayoutDialog::command(int id, WORD code, HWND) {
    using namespace check_ids;
    switch (id) {
    case kAreaList:
        // Other notifications from the list are taken as handled without changing the selection.
        if (code == CBN_SELCHANGE)
            select(static_cast<int>(SendDlgItemMessage(hwnd(), kAreaList, CB_GETCURSEL, 0, 0)));
        return true;
    case kEditArea:
        editArea();
        return true;
    case kTestPrint:
        // Prints the working copy, so confirmed area edits show on paper before OK has stored
        // anything.
        printTestCheck(working, hwnd());
        return true;
    case IDOK:
        accept();
        return true;
    default:
        return false;
    }
}

bool LayoutDialog::message(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kCheckAreaClicked)
        return false;
    const int index = static_cast<int>(wParam);
    // Windows sends a plain press before the double click, and that press has already selected the
    // area, so editArea() can use the current selection.
    if (lParam == WM_LBUTTONDBLCLK) {
        editArea();
    } else if (index != selected) {
        select(index);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the list and `selected` have to be updated
        // separately.
        SendDlgItemMessage(hwnd(), check_ids::kAreaList, CB_SETCURSEL, wParam, 0);
    }
    return true;
}

} // namespace

const char* checkAreaName(int index) {
    return index >= 0 && index < CheckLayout::kAreaCount ? kAreaNames[index] : "";
}

BOOL CHECKDIALOGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<LayoutDialog, CheckDialogRequest>);
}

BOOL CHECKAREADIALOGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<AreaDialog, CheckAreaRequest>);
}

HWND newestCheckLayoutDialog() {
    return openDialogs().newestWindow<LayoutDialog>();
}

HWND newestCheckAreaDialog() {
    return openDialogs().newestWindow<AreaDialog>();
}

int editCheckLayout(HWND owner, const char* name, CheckLayout& layout) {
    // Comes before the dialog is created, because a template that names an unregistered window
    // class can't open.
    registerCheckClasses();
    CheckDialogRequest request{name ? name : "", &layout};
    return static_cast<int>(DialogBoxParam(shell().programResources, "VARNOLT_DEFINE_CHECK", owner,
                                           CHECKDIALOGPROC, reinterpret_cast<LPARAM>(&request)));
}
