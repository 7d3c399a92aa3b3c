#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classlib/framework/controls.h"

class BudgetRecord;
class RecordList;

// A list box or drop-down list of a dialog that shows records by their list texts and maps a
// line back to its record by that text. Made during WM_INITDIALOG or later.
class RecordListControl {
public:
    // Wraps control `id` of `dialog`: a list box or a combo box, told apart by its class.
    RecordListControl(WinDialog* dialog, int id);

    // Adds the list text of each record of `list`, in list order, whose
    // matchesKind(kind, filter, id) holds.
    void fill(const RecordList& list, int kind, int filter = 0, int id = 0);
    // Adds a line; returns its index.
    int addText(const char* text);
    // The record whose list text is the selected line's; null when no line is selected.
    BudgetRecord* selectedRecord(const RecordList& list);
    // The record whose list text is the line at `index`; null when there is none.
    BudgetRecord* recordAt(const RecordList& list, int index);
    int count();
    // Selects the line; in a multiple-selection list box, adds it to the selection.
    void select(int index);

    // The selected line, or -1.
    int selectedIndex();
    std::string textAt(int index);
    // The line whose text is exactly `text`, or -1.
    int find(const std::string& text);
    // Selects the line whose text is exactly `text`; false when there is none.
    bool selectText(const std::string& text);
    void remove(int index);
    void clear();
    // Multiple-selection list boxes: whether line `index` is selected, and how many are.
    bool isSelected(int index);
    int selectedCount();

    BoxCtl& box() { return *box_; }
    winsys::HWND hwnd() const { return box_->hwnd; }
    bool isComboBox() const { return box_->kind() == 2; }
    bool multipleSelection() const;

private:
    std::unique_ptr<BoxCtl> box_;
};

// The items of an icon list: " &" and the code as a character for each loaded user icon
// (codes 1 up to the highest given), then the 24 built-in icons '1' to '9', 'A' to 'O'.
void fillIconList(RecordListControl& list);
// The icon code an icon list item names; 0 for anything else.
std::uint8_t iconCodeOfItem(const std::string& item);
// The icon list item of `code`.
std::string iconItemText(std::uint8_t code);
