/*
 * Presents a Windows combo box through a QComboBox and carries out the CB_ messages on the Qt
 * model, which is the one place the lines are kept. User actions arrive as Qt signals and leave as
 * CBN_ notifications; changes made by messages run under a ProgramChange, so the signal handlers
 * stay quiet. Owner-drawn boxes draw both the open list and the closed field through drawItem.
 * Lines go in through insert(), which keeps Qt from selecting one by itself, and each carries its
 * item data in Qt::UserRole.
 */
#include "platform/qt/controls/control_kit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cstring>

#include "platform/qt/device_context.h"

namespace winsys::qt {

namespace {

// Adds two hooks to QComboBox: one that runs just before the list opens and one that draws the
// closed field.
class WinComboBox : public QComboBox {
public:
    WinComboBox(QWidget* parent) : QComboBox(parent) {}
    std::function<void()> onDropDown;
    // Left empty unless the box is owner-drawn and not editable; paintEvent then uses Qt's normal
    // painting.
    std::function<void(QPainter*, const QRect&)> drawCurrent;

    void showPopup() override {
        // Runs before the list is shown, so a program that fills the box on CBN_DROPDOWN has its
        // lines in place when the list opens.
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!drawCurrent) {
            QComboBox::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        // The style draws the box itself. The program then draws the current item in the edit
        // field's rectangle, which leaves out the arrow.
        style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                              QStyle::SC_ComboBoxEditField, this);
        drawCurrent(&painter, field);
    }
};

class ComboBoxControl : public NativeControl {
public:
    ComboBoxControl(Window& w, QWidget* parent) : NativeControl(w.hwnd), style_(w.style) {
        combo_ = new WinComboBox(parent);
        DWORD type = w.style & CBS_TYPEMASK;
        editable_ = type == CBS_DROPDOWN || type == CBS_SIMPLE;
        combo_->setEditable(editable_);
        // Otherwise Return in the field would add the typed text to the list.
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setMaxVisibleItems(12);
        if (editable_) {
            // Qt's completer would finish the user's typing with lines of the list.
            combo_->setCompleter(nullptr);
            QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this,
                             [this](const QString&) {
                                 if (!programChange_)
                                     notify(CBN_EDITCHANGE);
                             });
        }
        ownerDraw_ = (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
        // An owner-drawn box without CBS_HASSTRINGS has no texts: the lParam of an added line is
        // its item data. Any other box stores strings.
        hasStrings_ = !ownerDraw_ || (w.style & CBS_HASSTRINGS);
        int drawnHeight = 0;
        if (ownerDraw_) {
            int height = measureItemHeight(w, ODT_COMBOBOX, combo_->fontMetrics().height() + 2, 0);
            drawnHeight = height;
            // The delegate becomes a child of combo_, which deletes it.
            combo_->setItemDelegate(new OwnerDrawDelegate(
                combo_, height,
                [this](QPainter* p, UINT item, UINT state, const QRect& rect, LONG_PTR data) {
                    drawItem(p, ODT_COMBOBOX, item, ODA_DRAWENTIRE, state, rect, data);
                }));
            if (!editable_)
                combo_->drawCurrent = [this](QPainter* painter, const QRect& rect) {
                    // With nothing selected the program is asked to draw item -1 with data 0,
                    // which lets it paint an empty field.
                    int current = combo_->currentIndex();
                    UINT state = combo_->hasFocus() ? (ODS_SELECTED | ODS_FOCUS) : 0;
                    if (!combo_->isEnabled())
                        state |= ODS_DISABLED;
                    drawItem(painter, ODT_COMBOBOX, current < 0 ? UINT(-1) : UINT(current),
                             ODA_DRAWENTIRE, state, rect, current < 0 ? 0 : itemData(current));
                };
        }
        // A drop-down box's height in its template includes the list it opens; on screen
        // only the closed field shows.
        if (type != CBS_SIMPLE) {
            // drawnHeight is 0 unless the box is owner-drawn. With a measured height of 24 and a
            // size hint of 22 the field becomes max(22, 30) = 30 high.
            combo_->setFixedHeight(std::max(combo_->sizeHint().height(), drawnHeight + 6));
        }
        combo_->onDropDown = [this] { notify(CBN_DROPDOWN); };
        // Qt emits this for changes from code as well, so the programChange_ test is what limits
        // CBN_SELCHANGE to the user's choices.
        QObject::connect(combo_, &QComboBox::currentIndexChanged, this, [this](int) {
            if (!programChange_)
                notify(CBN_SELCHANGE);
        });
        // The lookups read the widget's model at each call, so there is no second list to keep in
        // step.
        items_.count = [this] { return combo_->count(); };
        items_.text = [this](int i) { return fromQt(combo_->itemText(i)); };
        watch(combo_);
        // In an editable box the inner line edit takes the keyboard focus, so it has to be watched
        // as well as the box.
        if (editable_)
            watch(combo_->lineEdit());
    }

    QWidget* widget() const override { return combo_; }
    QWidget* focusWidget() const override {
        return editable_ ? static_cast<QWidget*>(combo_->lineEdit()) : combo_;
    }
    bool editable() const { return editable_; }

    std::string text() const override {
        if (editable_)
            return fromQt(combo_->lineEdit()->text());
        return combo_->currentIndex() < 0 ? std::string() : fromQt(combo_->currentText());
    }
    void setText(const std::string& text) override {
        ProgramChange change(*this);
        // A box without an edit field ignores the text; its selection changes through CB_SETCURSEL
        // or CB_SELECTSTRING.
        if (editable_)
            combo_->lineEdit()->setText(toQt(text));
    }

    bool wantsCharacters() const override { return true; }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override {
        handled = true;
        // Covers the whole switch, because inserting, removing and selecting lines can all make Qt
        // emit currentIndexChanged.
        ProgramChange change(*this);
        // Taken before the message acts, so a case that changes the list has to ask for the count
        // again.
        int count = combo_->count();
        // Goes through a signed type of pointer size, so a wParam of -1 arrives as -1.
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        switch (message) {
        case CB_ADDSTRING: {
            std::string text = hasStrings_ ? textArg(lParam) : std::string();
            // Sorting needs texts to compare; without them a new line goes to the end.
            int at = (style_ & CBS_SORT) && hasStrings_ ? items_.sortedPosition(text) : count;
            return insert(at, text, hasStrings_ ? 0 : lParam);
        }
        case CB_INSERTSTRING:
            // An index equal to count is still valid and appends, as does a negative one. With 3
            // lines, 3 and -1 both insert at 3, while 4 fails.
            if (index > count)
                return CB_ERR;
            return insert(index < 0 ? count : index, hasStrings_ ? textArg(lParam) : "",
                          hasStrings_ ? 0 : lParam);
        case CB_DELETESTRING:
            if (index < 0 || index >= count)
                return CB_ERR;
            combo_->removeItem(index);
            return combo_->count();
        case CB_RESETCONTENT:
            combo_->clear();
            if (editable_)
                combo_->lineEdit()->clear();
            return CB_OKAY;
        case CB_GETCOUNT:
            return count;
        case CB_GETCURSEL:
            return combo_->currentIndex() < 0 ? CB_ERR : combo_->currentIndex();
        case CB_SETCURSEL:
            // An index of -1 is the usual way to clear the selection, and the answer is CB_ERR in
            // that case too.
            if (index < 0 || index >= count) {
                combo_->setCurrentIndex(-1);
                if (editable_)
                    combo_->lineEdit()->clear();
                return CB_ERR;
            }
            combo_->setCurrentIndex(index);
            return index;
        case CB_GETLBTEXT: {
            if (index < 0 || index >= count || !lParam)
                return CB_ERR;
            // Without strings the caller receives the item data in place of a text, and the size
            // of that value as the length.
            if (!hasStrings_) {
                *reinterpret_cast<LONG_PTR*>(lParam) = itemData(index);
                return sizeof(LONG_PTR);
            }
            std::string text = fromQt(combo_->itemText(index));
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        case CB_GETLBTEXTLEN:
            if (index < 0 || index >= count)
                return CB_ERR;
            // Leaves out the terminating zero that CB_GETLBTEXT also writes: "abc" answers 3 but
            // fills 4 bytes.
            return static_cast<LRESULT>(fromQt(combo_->itemText(index)).size());
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            int found = items_.find(index, textArg(lParam), message == CB_FINDSTRINGEXACT);
            if (found < 0)
                return CB_ERR;
            if (message == CB_SELECTSTRING)
                combo_->setCurrentIndex(found);
            return found;
        }
        case CB_GETITEMDATA:
            if (index < 0 || index >= count)
                return CB_ERR;
            return itemData(index);
        case CB_SETITEMDATA:
            if (index < 0 || index >= count)
                return CB_ERR;
            combo_->setItemData(index, static_cast<qlonglong>(lParam), Qt::UserRole);
            return CB_OKAY;
        case CB_LIMITTEXT:
            if (!editable_)
                return FALSE;
            // A limit of 0 asks for the largest one, and larger values are capped at the same
            // 32767.
            combo_->lineEdit()->setMaxLength(
                wParam == 0 ? 32767 : static_cast<int>(std::min<WPARAM>(wParam, 32767)));
            return TRUE;
        case CB_SHOWDROPDOWN:
            if (wParam)
                combo_->showPopup();
            else
                combo_->hidePopup();
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return combo_->view()->isVisible() ? TRUE : FALSE;
        case CB_DIR: {
            LRESULT last = CB_ERR;
            for (const std::string& line :
                 directoryLines(static_cast<UINT>(wParam), textArg(lParam))) {
                // Worked out anew for each name, since the line inserted before it may have
                // shifted the positions.
                int at = (style_ & CBS_SORT) ? items_.sortedPosition(line) : combo_->count();
                last = insert(at, line, 0);
            }
            // The index of the last line added, or CB_ERR if no name matched.
            return last;
        }
        case CB_GETEDITSEL: {
            if (!editable_)
                return CB_ERR;
            QLineEdit* edit = combo_->lineEdit();
            // Qt reports -1 when nothing is selected. Start and end then both become the cursor
            // position.
            int start =
                edit->selectionStart() < 0 ? edit->cursorPosition() : edit->selectionStart();
            int end = start + static_cast<int>(edit->selectedText().size());
            return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
        }
        case CB_SETEDITSEL: {
            if (!editable_)
                return CB_ERR;
            QLineEdit* edit = combo_->lineEdit();
            // The halves are read as signed 16-bit numbers, so 0xFFFF becomes -1: as a start it
            // removes the selection, as an end it means the end of the text.
            int start = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            int end = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
            int length = static_cast<int>(edit->text().size());
            if (start < 0)
                edit->deselect();
            else
                edit->setSelection(std::min(start, length),
                                   (end < 0 || end > length ? length : end) -
                                       std::min(start, length));
            return TRUE;
        }
        default:
            handled = false;
            return 0;
        }
    }

protected:
    void focusChanged(bool gained) override { notify(gained ? CBN_SETFOCUS : CBN_KILLFOCUS); }

private:
    int insert(int at, const std::string& text, LPARAM data) {
        // Adding a line leaves the selection as it was; Qt would select the first line put
        // into an empty box, and fill an editable box's field with it.
        const bool hadSelection = combo_->currentIndex() >= 0;
        // Read before insertItem, which may overwrite the field.
        const QString typed = editable_ ? combo_->lineEdit()->text() : QString();
        // This overload stores the data under Qt::UserRole, the role that itemData() and the
        // owner-draw delegate read.
        combo_->insertItem(at, toQt(text), static_cast<qlonglong>(data));
        if (!hadSelection) {
            combo_->setCurrentIndex(-1);
            if (editable_)
                combo_->lineEdit()->setText(typed);
        }
        return at;
    }
    LONG_PTR itemData(int index) const {
        return static_cast<LONG_PTR>(combo_->itemData(index, Qt::UserRole).toLongLong());
    }

    DWORD style_;
    // A child of the parent widget, created first in the constructor because everything after it
    // there uses it.
    WinComboBox* combo_;
    bool editable_ = false;
    bool ownerDraw_ = false;
    bool hasStrings_ = true;
    ListItems items_;
};

} // namespace

std::unique_ptr<NativeControl> makeComboBoxControl(Window& window, QWidget* parent) {
    return std::make_unique<ComboBoxControl>(window, parent);
}

} // namespace winsys::qt
