/*
 * Gives dialogs one interface to a list of records, whether the control is a list box or a combo
 * box, with single or multiple selection. The constructor picks the wrapper from the window class,
 * and the selection methods branch on multipleSelection(). Records are tied to lines by text
 * alone: fill() writes listText() and recordAt() looks the record up by it. The icon functions at
 * the end turn icon codes into lines and back.
 */
#include "main/dialogs/record_list_control.h"

#include <strings.h>

#include <vector>

#include "main/document/budget_record.h"
#include "main/document/program_state.h"
#include "main/document/record_list.h"
#include "main/document/user_icon.h"

using namespace winsys;

namespace {

// Window class names do not depend on case, so neither does the comparison. If the name cannot be
// read, the buffer stays empty and the control is taken for a list box.
bool isComboBoxWindow(HWND control) {
    char name[32] = {};
    GetClassName(control, name, sizeof name);
    return strcasecmp(name, "COMBOBOX") == 0;
}

} // namespace

RecordListControl::RecordListControl(WinDialog* dialog, int id) {
    HWND control = GetDlgItem(dialog ? dialog->hwnd : nullptr, id);
    if (isComboBoxWindow(control))
        box_ = std::make_unique<ComboBox>(dialog, id);
    else
        box_ = std::make_unique<ListBox>(dialog, id);
}

// Adds to the lines already there; a caller that wants a fresh list calls clear() first.
void RecordListControl::fill(const RecordList& list, int kind, int filter, int id) {
    for (BudgetRecord* record : list)
        if (record->matchesKind(kind, filter, id))
            addText(record->listText().c_str());
}

int RecordListControl::addText(const char* text) {
    return static_cast<int>(box_->AddString(text));
}

BudgetRecord* RecordListControl::selectedRecord(const RecordList& list) {
    const int index = selectedIndex();
    return index < 0 ? nullptr : recordAt(list, index);
}

// Looking up by text works even when the lines are a filtered part of the list, where positions
// differ. The text is the key, so records must have distinct lines to be told apart.
BudgetRecord* RecordListControl::recordAt(const RecordList& list, int index) {
    if (index < 0 || index >= count())
        return nullptr;
    return list.findByListText(textAt(index).c_str());
}

int RecordListControl::count() {
    return static_cast<int>(box_->GetCount());
}

void RecordListControl::select(int index) {
    // SetSel adds the line to those already selected, while SetCurSel moves the single selection.
    // The cast holds because multipleSelection() is false for a combo box.
    if (multipleSelection())
        static_cast<ListBox&>(*box_).SetSel(TRUE, index);
    else
        box_->SetCurSel(index);
}

int RecordListControl::selectedIndex() {
    if (multipleSelection()) {
        // A multiple-selection list box has no current selection of its own: the first
        // selected line stands for it.
        for (int i = 0; i < count(); ++i)
            if (isSelected(i))
                return i;
        return -1;
    }
    const auto index = box_->GetCurSel();
    return index < 0 ? -1 : static_cast<int>(index);
}

std::string RecordListControl::textAt(int index) {
    // The length leaves out the terminator, hence the extra byte below. It is negative for a line
    // that does not exist, which gives an empty text.
    const auto length = box_->GetTextLen(index);
    if (length < 0)
        return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    box_->GetText(index, buffer.data());
    return buffer.data();
}

// Compares whole lines, including case, so a line that merely begins with the text does not match.
int RecordListControl::find(const std::string& text) {
    const int lines = count();
    for (int i = 0; i < lines; ++i)
        if (textAt(i) == text)
            return i;
    return -1;
}

bool RecordListControl::selectText(const std::string& text) {
    const int index = find(text);
    if (index < 0)
        return false;
    select(index);
    return true;
}

void RecordListControl::remove(int index) {
    box_->DeleteString(index);
}

void RecordListControl::clear() {
    box_->Reset();
}

// For a single selection, the test for index >= 0 is needed because selectedIndex() gives -1 when
// nothing is selected, and index -1 would then count as selected.
bool RecordListControl::isSelected(int index) {
    if (!multipleSelection())
        return index >= 0 && index == selectedIndex();
    return static_cast<ListBox&>(*box_).GetSelValue(index) > 0;
}

int RecordListControl::selectedCount() {
    if (!multipleSelection())
        return selectedIndex() < 0 ? 0 : 1;
    const auto selected = static_cast<ListBox&>(*box_).GetSelCount();
    // A negative count is the control's error value and is reported as nothing selected.
    return selected < 0 ? 0 : static_cast<int>(selected);
}

bool RecordListControl::multipleSelection() const {
    // The combo box is ruled out first because these style bits have their meaning only for a list
    // box.
    return !isComboBox() && (box_->controlStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

void fillIconList(RecordListControl& list) {
    const Budget& b = budget();
    // User icons come first, and codes without an icon are skipped. The second bound keeps the
    // index within the codes allowed, whatever the highest code says.
    for (int code = 1; code <= b.highestUserIconCode && code <= UserIcon::kMaxCode; ++code)
        if (b.icons[static_cast<std::size_t>(code)])
            list.addText(iconItemText(static_cast<std::uint8_t>(code)).c_str());
    // The built-in codes are characters: '1' to '9' and then 'A' to 'O', 9 + 15 = 24 lines.
    for (char code = '1'; code <= '9'; ++code)
        list.addText(iconItemText(static_cast<std::uint8_t>(code)).c_str());
    for (char code = 'A'; code <= 'O'; ++code)
        list.addText(iconItemText(static_cast<std::uint8_t>(code)).c_str());
}

// Undoes iconItemText(): " &A" has three characters and gives 'A', which is 65. Text of any other
// shape gives 0, the value the merge dialog also uses for no icon.
std::uint8_t iconCodeOfItem(const std::string& item) {
    if (item.size() != 3 || item[0] != ' ' || item[1] != '&')
        return 0;
    return static_cast<std::uint8_t>(item[2]);
}

std::string iconItemText(std::uint8_t code) {
    return std::string(" &") + static_cast<char>(code);
}
