#pragma once

#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/controls.h"

// The pieces the standard controls share: list lookups without regard to case, owner-drawn
// lines, and texts as Windows hands them over.
namespace winsys::qt {

const char* textArg(LPARAM lParam);
// List boxes that sort compare as Windows' sorted lists did: letters without regard to case.
int compareNoCase(const std::string& a, const std::string& b);
bool startsWithNoCase(const std::string& text, const std::string& prefix);
// Strips the "&" mnemonic marks for widgets that show no mnemonics.
QString withoutMnemonic(const QString& text);
std::vector<std::string> directoryLines(UINT attributes, const char* pattern);
int measureItemHeight(Window& window, UINT type, int defaultHeight, int width);

// Shared list work of list boxes and combo boxes, over the model of the Qt widget.
struct ListItems {
    std::function<int()> count;
    std::function<std::string(int)> text;
    // Lines that start with `prefix` (exact: equal to it), searched after `start` and round.
    int find(int start, const std::string& what, bool exact) const {
        int n = count();
        if (n == 0)
            return -1;
        int first = (start < -1 || start >= n) ? 0 : start + 1;
        for (int k = 0; k < n; ++k) {
            int i = (first + k) % n;
            std::string line = text(i);
            if (exact ? compareNoCase(line, what) == 0 : startsWithNoCase(line, what))
                return i;
        }
        return -1;
    }
    int sortedPosition(const std::string& what) const {
        int n = count();
        for (int i = 0; i < n; ++i)
            if (compareNoCase(text(i), what) > 0)
                return i;
        return n;
    }
};

// Owner-drawn lines: each line is drawn by the dialog through WM_DRAWITEM.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(QObject* owner, int height,
                      std::function<void(QPainter*, UINT, UINT, const QRect&, LONG_PTR)> draw)
        : QStyledItemDelegate(owner), height_(height), draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        UINT state = 0;
        if (option.state & QStyle::State_Selected)
            state |= ODS_SELECTED;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        if (!(option.state & QStyle::State_Enabled))
            state |= ODS_DISABLED;
        draw_(painter, static_cast<UINT>(index.row()), state, option.rect,
              static_cast<LONG_PTR>(index.data(Qt::UserRole).toLongLong()));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), height_);
    }

private:
    int height_;
    std::function<void(QPainter*, UINT, UINT, const QRect&, LONG_PTR)> draw_;
};

// One maker per control family; createNativeControl picks by window class.
std::unique_ptr<NativeControl> makeButtonControl(Window& window, const std::string& className,
                                                 QWidget* parent);
std::unique_ptr<NativeControl> makeEditControl(Window& window, QWidget* parent);
std::unique_ptr<NativeControl> makeStaticControl(Window& window, const std::string& className,
                                                 QWidget* parent);
std::unique_ptr<NativeControl> makeListBoxControl(Window& window, QWidget* parent);
std::unique_ptr<NativeControl> makeComboBoxControl(Window& window, QWidget* parent);
std::unique_ptr<NativeControl> makeScrollBarControl(Window& window, QWidget* parent);

} // namespace winsys::qt
