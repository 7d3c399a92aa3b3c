/*
 * Backs a Windows-style list box with a QListWidget. LB_ messages reach handle(), which reads or
 * changes the widget directly, so the rows, their text and their selection live in Qt and no
 * second copy is kept. Each row also carries one pointer-sized value under Qt::UserRole, which
 * stands in for the text when an owner-drawn list has no strings. User actions travel the other
 * way: Qt signals become LBN_ notifications to the parent, but only with LBS_NOTIFY set and no
 * program change in progress.
 */
#include "platform/qt/controls/control_kit.h"

#include <QListWidget>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "platform/qt/device_context.h"

namespace winsys::qt {

namespace {

class ListBoxControl : public NativeControl {
public:
    ListBoxControl(Window& w, QWidget* parent) : NativeControl(w.hwnd), style_(w.style) {
        list_ = new QListWidget(parent);
        list_->setUniformItemSizes(true);
        list_->setSelectionMode((w.style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                                : (w.style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                              : QAbstractItemView::SingleSelection);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ownerDraw_ = (w.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
        // Only an owner-drawn list without LBS_HASSTRINGS lacks strings; for it, the lParam of an
        // add or insert is the row's data, not a pointer to text.
        hasStrings_ = !ownerDraw_ || (w.style & LBS_HASSTRINGS);
        if (ownerDraw_) {
            // The height is settled once, here, and given to the delegate; the font height plus 2
            // pixels is passed in as the starting value.
            int height = measureItemHeight(w, ODT_LISTBOX, list_->fontMetrics().height() + 2, 0);
            list_->setItemDelegate(new OwnerDrawDelegate(
                list_, height,
                [this](QPainter* p, UINT item, UINT state, const QRect& rect, LONG_PTR data) {
                    // The action is ODA_DRAWENTIRE on every call, so the parent is asked to paint
                    // the whole row even when only its selection changed.
                    drawItem(p, ODT_LISTBOX, item, ODA_DRAWENTIRE, state, rect, data);
                }));
        }
        QObject::connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
            if (!programChange_ && (style_ & LBS_NOTIFY))
                notify(LBN_SELCHANGE);
        });
        QObject::connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
            if (!programChange_ && (style_ & LBS_NOTIFY))
                notify(LBN_DBLCLK);
        });
        // ListItems reaches the rows through these two callbacks, so its searches and sorted
        // positions work on the widget's current content.
        items_.count = [this] { return list_->count(); };
        items_.text = [this](int i) { return lineText(i); };
        watch(list_);
    }

    QWidget* widget() const override { return list_; }

    // QListWidget::item gives null for a row out of range, which becomes an empty string here.
    std::string lineText(int i) const {
        QListWidgetItem* item = list_->item(i);
        return item ? fromQt(item->text()) : std::string();
    }

    bool wantsCharacters() const override { return true; }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        // Assumed handled until the default branch clears it; controlWindowProc then tries its own
        // handling of the message.
        handled = true;
        ProgramChange change(*this);
        int count = list_->count();
        // Going through intptr_t keeps the sign, so a wParam of -1 arrives as index -1 and not as
        // a large positive number.
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        bool multi = list_->selectionMode() != QAbstractItemView::SingleSelection;
        switch (message) {
        case LB_ADDSTRING: {
            std::string text = hasStrings_ ? textArg(lParam) : std::string();
            // Sorting needs text to compare, so a list without strings appends even with LBS_SORT.
            int at = (style_ & LBS_SORT) && hasStrings_ ? items_.sortedPosition(text) : count;
            return insert(at, text, hasStrings_ ? 0 : lParam);
        }
        case LB_INSERTSTRING:
            // An index equal to count is valid and appends, as does any negative one. With 3 rows,
            // 3 and -1 both insert at row 3, while 4 fails.
            if (index > count)
                return LB_ERR;
            return insert(index < 0 ? count : index, hasStrings_ ? textArg(lParam) : "",
                          hasStrings_ ? 0 : lParam);
        case LB_DELETESTRING:
            if (index < 0 || index >= count)
                return LB_ERR;
            // takeItem hands ownership of the row to the caller, so it must be deleted here. The
            // count is then read again because the local one still includes the removed row.
            delete list_->takeItem(index);
            return list_->count();
        case LB_RESETCONTENT:
            list_->clear();
            return 0;
        case LB_SETSEL: {
            if (!multi)
                return LB_ERR;
            int at = static_cast<int>(lParam);
            // -1 addresses all rows and has to be tested before the range check, which would
            // reject it.
            if (at == -1) {
                for (int i = 0; i < count; ++i)
                    list_->item(i)->setSelected(wParam != 0);
                return 0;
            }
            if (at < 0 || at >= count)
                return LB_ERR;
            list_->item(at)->setSelected(wParam != 0);
            return 0;
        }
        case LB_SETCURSEL:
            if (multi)
                return LB_ERR;
            // An index out of range, -1 included, removes the selection and still returns LB_ERR.
            // The current row is reset too, because LB_GETCURSEL reads that row, not the
            // selection, in a single-selection list.
            if (index < 0 || index >= count) {
                list_->clearSelection();
                list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
                return LB_ERR;
            }
            list_->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
            list_->scrollToItem(list_->item(index));
            return index;
        case LB_GETSEL:
            if (index < 0 || index >= count)
                return LB_ERR;
            return list_->item(index)->isSelected() ? 1 : 0;
        case LB_GETCURSEL: {
            if (multi)
                return list_->currentRow() < 0 ? LB_ERR : list_->currentRow();
            auto selected = list_->selectedItems();
            return selected.isEmpty() ? LB_ERR : list_->row(selected.first());
        }
        case LB_GETTEXT: {
            if (index < 0 || index >= count || !lParam)
                return LB_ERR;
            // Without strings the caller's buffer receives the row's data value, and the result is
            // the size of that value.
            if (!hasStrings_) {
                *reinterpret_cast<LONG_PTR*>(lParam) = itemData(index);
                return sizeof(LONG_PTR);
            }
            std::string text = lineText(index);
            // Copies the terminating zero as well, so the caller's buffer must hold one byte more
            // than LB_GETTEXTLEN reports.
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        case LB_GETTEXTLEN:
            if (index < 0 || index >= count)
                return LB_ERR;
            return static_cast<LRESULT>(lineText(index).size());
        case LB_GETCOUNT:
            return count;
        case LB_SELECTSTRING:
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT: {
            int found = items_.find(index, textArg(lParam), message == LB_FINDSTRINGEXACT);
            if (found < 0)
                return LB_ERR;
            // A multiple-selection list only gets the found index back; its selection stays as it
            // was.
            if (message == LB_SELECTSTRING && !multi)
                list_->setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
            return found;
        }
        case LB_DIR: {
            LRESULT last = LB_ERR;
            for (const std::string& line :
                 directoryLines(static_cast<UINT>(wParam), textArg(lParam))) {
                // The count is read afresh for each line because the list grows inside this loop.
                // The result is the position of the last line inserted, or LB_ERR when there were
                // no lines.
                int at = (style_ & LBS_SORT) ? items_.sortedPosition(line) : list_->count();
                last = insert(at, line, 0);
            }
            return last;
        }
        case LB_GETTOPINDEX: {
            // The top row is whichever one covers a point just inside the viewport's corner; with
            // no row there the answer is 0.
            QListWidgetItem* top = list_->itemAt(2, 2);
            return top ? list_->row(top) : 0;
        }
        case LB_SETTOPINDEX:
            if (index < 0 || index >= count)
                return LB_ERR;
            list_->scrollToItem(list_->item(index), QAbstractItemView::PositionAtTop);
            return 0;
        case LB_GETSELCOUNT:
            if (!multi)
                return LB_ERR;
            return list_->selectedItems().size();
        case LB_GETSELITEMS: {
            if (!multi || !lParam)
                return LB_ERR;
            auto* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            // Here wParam is the capacity of the output array, not a row. With rows 1, 3 and 4
            // selected and a capacity of 2, it writes 1 and 3 and returns 2.
            for (int i = 0; i < count && n < index; ++i)
                if (list_->item(i)->isSelected())
                    out[n++] = i;
            return n;
        }
        case LB_GETITEMDATA:
            if (index < 0 || index >= count)
                return LB_ERR;
            return itemData(index);
        case LB_SETITEMDATA:
            if (index < 0 || index >= count)
                return LB_ERR;
            list_->item(index)->setData(Qt::UserRole, static_cast<qlonglong>(lParam));
            return 0;
        case LB_SELITEMRANGE: {
            if (!multi)
                return LB_ERR;
            // The low word is the first row and the high word the last, cut to the end of the
            // list. In a list of 5 rows, words 2 and 9 affect rows 2 to 4; in an empty list last
            // is -1 and the loop does not run.
            int first = LOWORD(static_cast<std::uintptr_t>(lParam));
            int last =
                std::min(static_cast<int>(HIWORD(static_cast<std::uintptr_t>(lParam))), count - 1);
            for (int i = first; i <= last; ++i)
                list_->item(i)->setSelected(wParam != 0);
            return 0;
        }
        default:
            handled = false;
            return 0;
        }
    }

protected:
    void focusChanged(bool gained) override {
        if (style_ & LBS_NOTIFY)
            notify(gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    }

private:
    // Expects a position from 0 to count, since that number is returned as the row's index. The
    // list widget takes ownership of the item.
    int insert(int at, const std::string& text, LPARAM data) {
        auto* item = new QListWidgetItem(toQt(text));
        item->setData(Qt::UserRole, static_cast<qlonglong>(data));
        list_->insertItem(at, item);
        return at;
    }
    // The index must already be checked, because the item pointer is used without a null test.
    LONG_PTR itemData(int index) const {
        return static_cast<LONG_PTR>(list_->item(index)->data(Qt::UserRole).toLongLong());
    }

    // Copied at construction, so later changes to the window's style are not seen here.
    DWORD style_;
    QListWidget* list_;
    bool ownerDraw_ = false;
    bool hasStrings_ = true;
    ListItems items_;
};

} // namespace

std::unique_ptr<NativeControl> makeListBoxControl(Window& window, QWidget* parent) {
    return std::make_unique<ListBoxControl>(window, parent);
}

} // namespace winsys::qt
