/*
 * Turns a window of one of the button classes into the matching Qt widget and answers the BM_
 * messages for it. The style bits read in the constructor decide the widget, its role, and whether
 * Qt or this code changes the check state. A user's click and a program's click() both end in Qt's
 * clicked signal and then in userClicked, which settles the radio group before it notifies
 * BN_CLICKED. Radio buttons reach one another through BM_SETCHECK messages, not through Qt's
 * grouping. A group box leaves button_ null, and the message code allows for that.
 */
#include "platform/qt/controls/control_kit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <cstring>

#include "platform/qt/device_context.h"

namespace winsys::qt {

namespace {

// Qt calls nextCheckState during a click, before it emits clicked. With an empty override the mark
// stays put: BS_CHECKBOX and BS_3STATE wait for the program's BM_SETCHECK, and BS_AUTORADIOBUTTON
// is set by checkInGroup.
template <typename Base>
class ManualButton : public Base {
public:
    using Base::Base;

protected:
    // The control's check state changes only as the Windows button kind says (see click).
    void nextCheckState() override {}
};

// Translates the widget's down, focus and enabled state into ODS_ bits and leaves the drawing to
// the callback. A focused button that is held down gets ODS_SELECTED | ODS_FOCUS.
class OwnerDrawButton : public QAbstractButton {
public:
    explicit OwnerDrawButton(QWidget* parent) : QAbstractButton(parent) {}
    std::function<void(QPainter*, UINT state, const QRect&)> draw;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        UINT state = 0;
        if (isDown())
            state |= ODS_SELECTED;
        if (hasFocus())
            state |= ODS_FOCUS;
        if (!isEnabled())
            state |= ODS_DISABLED;
        if (draw)
            draw(&painter, state, rect());
    }
    // There is no label or icon to derive a size from, so the present size is also the wanted one.
    QSize sizeHint() const override { return size(); }
};

class ButtonControl : public NativeControl {
public:
    ButtonControl(Window& w, const std::string& cls, QWidget* parent)
        : NativeControl(w.hwnd), style_(w.style), text_(w.title) {
        DWORD type = w.style & BS_TYPEMASK;
        // The Borland classes imply a kind. A BorCheck whose type bits say BS_PUSHBUTTON becomes
        // BS_AUTOCHECKBOX, while an explicit BS_CHECKBOX or three-state type stands; BorRadio is
        // treated alike.
        if (cls == "BorCheck" && type != BS_CHECKBOX && type != BS_3STATE && type != BS_AUTO3STATE)
            type = BS_AUTOCHECKBOX;
        if (cls == "BorRadio" && type != BS_RADIOBUTTON)
            type = BS_AUTORADIOBUTTON;
        type_ = type;
        QString label = toQt(w.title);
        switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            // The automatic kinds keep Qt's own toggling, so their state has already changed when
            // BN_CLICKED goes out.
            auto* box = type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE
                            ? new QCheckBox(label, parent)
                            : new ManualButton<QCheckBox>(label, parent);
            box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
            // The mirrored layout puts the box to the right of its text.
            if (w.style & BS_LEFTTEXT)
                box->setLayoutDirection(Qt::RightToLeft);
            button_ = box;
            role_ = ButtonRole::Check;
            break;
        }
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: {
            auto* radio = new ManualButton<QRadioButton>(label, parent);
            // Qt would otherwise group the radio buttons of one parent by itself and refuse to
            // clear the checked one with setChecked(false), which checkInGroup depends on.
            radio->setAutoExclusive(false);
            button_ = radio;
            role_ = ButtonRole::Radio;
            break;
        }
        case BS_GROUPBOX: {
            group_ = new QGroupBox(withoutMnemonic(label), parent);
            // The frame may cover other controls, so mouse events have to pass through it.
            group_->setAttribute(Qt::WA_TransparentForMouseEvents);
            group_->setFocusPolicy(Qt::NoFocus);
            role_ = ButtonRole::Group;
            // Skips the code after the switch, which needs a button to connect to; button_ stays
            // null for a group box.
            return;
        }
        case BS_OWNERDRAW: {
            auto* od = new OwnerDrawButton(parent);
            // The callback holds a bare this, so the control must live as long as the widget can
            // still paint.
            od->draw = [this](QPainter* painter, UINT state, const QRect& rect) {
                drawItem(painter, ODT_BUTTON, 0, ODA_DRAWENTIRE, state, rect, 0);
            };
            button_ = od;
            role_ = ButtonRole::OwnerDraw;
            break;
        }
        default: {
            auto* push = new QPushButton(parent);
            // In a dialog, Qt would let an autoDefault button take over the default role along
            // with the focus. Here the role comes from the style or from BM_SETSTYLE.
            push->setAutoDefault(false);
            push->setDefault(type == BS_DEFPUSHBUTTON);
            role_ = type == BS_DEFPUSHBUTTON ? ButtonRole::DefaultPush : ButtonRole::Push;
            if (cls == "BorBtn")
                dressBorlandButton(push, w);
            else
                push->setText(label);
            button_ = push;
            break;
        }
        }
        watch(button_);
        QObject::connect(button_, &QAbstractButton::clicked, this, [this] { userClicked(); });
    }

    QWidget* widget() const override {
        return group_ ? static_cast<QWidget*>(group_) : static_cast<QWidget*>(button_);
    }
    ButtonRole role() const override { return role_; }
    std::string text() const override { return text_; }
    void setText(const std::string& text) override {
        // text_ keeps the program's text even when the widget shows a picture instead, so text()
        // returns what was last set.
        text_ = text;
        if (group_)
            group_->setTitle(withoutMnemonic(toQt(text)));
        else if (button_ && !imageButton_)
            button_->setText(toQt(text));
    }

    void click() override {
        // Runs the same path as a mouse click, down to userClicked and its notification.
        if (button_ && button_->isEnabled())
            button_->click();
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM, bool& handled) override {
        handled = true;
        switch (message) {
        case BM_GETCHECK:
            return checkState();
        case BM_SETCHECK: {
            // Ties in with the programChange_ test in userClicked: a state set by message must not
            // be reported as a click.
            ProgramChange change(*this);
            setCheckState(static_cast<UINT>(wParam));
            return 0;
        }
        case BM_GETSTATE:
            // Combines the check state with the pressed and focus bits. A checked button that has
            // the focus but is not down gives 1 | 8 = 9.
            return checkState() | (button_ && button_->isDown() ? 0x0004 : 0) |
                   (button_ && button_->hasFocus() ? 0x0008 : 0);
        case BM_SETSTATE:
            if (button_)
                button_->setDown(wParam != 0);
            return 0;
        case BM_SETSTYLE:
            // The cast yields null for check boxes, radio buttons, owner-drawn buttons and group
            // boxes, so for them the message changes nothing.
            if (auto* push = qobject_cast<QPushButton*>(button_)) {
                bool isDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
                push->setDefault(isDefault);
                role_ = isDefault ? ButtonRole::DefaultPush : ButtonRole::Push;
            }
            return 0;
        default:
            handled = false;
            return 0;
        }
    }

private:
    UINT checkState() const {
        auto* box = qobject_cast<QCheckBox*>(button_);
        // Must come before the isChecked test, because Qt also reports a partially checked box as
        // checked.
        if (box && box->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        return button_ && button_->isCheckable() && button_->isChecked() ? BST_CHECKED
                                                                         : BST_UNCHECKED;
    }
    void setCheckState(UINT state) {
        if (!button_ || !button_->isCheckable())
            return;
        // Three-state boxes tell BST_INDETERMINATE from the other nonzero values. A two-state
        // button takes any nonzero state as checked, so a state of 2 checks it.
        if (auto* box = qobject_cast<QCheckBox*>(button_); box && box->isTristate()) {
            box->setCheckState(state == BST_INDETERMINATE ? Qt::PartiallyChecked
                               : state                    ? Qt::Checked
                                                          : Qt::Unchecked);
            return;
        }
        button_->setChecked(state != BST_UNCHECKED);
    }

    void userClicked() {
        if (programChange_)
            return;
        // The group is settled first, so a program that asks for the check states while handling
        // BN_CLICKED finds the new ones.
        if (type_ == BS_AUTORADIOBUTTON)
            checkInGroup();
        notify(BN_CLICKED);
    }

    // An automatic radio button checks itself and clears the others of its group: the
    // controls from the last WS_GROUP at or before it up to the next WS_GROUP.
    void checkInGroup() {
        Window* self = find(hwnd_);
        if (!self)
            return;
        std::vector<HWND> siblings = childrenOf(self->parent);
        auto at = std::find(siblings.begin(), siblings.end(), hwnd_);
        if (at == siblings.end())
            return;
        // Walks back to the start of the group. With A (WS_GROUP), B, C, D (WS_GROUP) and a click
        // on C, it stops at A; without any WS_GROUP it stops at the first sibling.
        auto first = at;
        while (first != siblings.begin()) {
            Window* w = find(*first);
            if (w && (w->style & WS_GROUP))
                break;
            --first;
        }
        for (auto it = first; it != siblings.end(); ++it) {
            Window* w = find(*it);
            if (!w)
                continue;
            // The first control may carry WS_GROUP itself, so only a later one ends the group. In
            // the example above A, B and C are visited and D ends the loop.
            if (it != first && (w->style & WS_GROUP))
                break;
            // Group members of other kinds are passed over. The clicked button gets its own mark
            // here too, since its nextCheckState does nothing.
            if (buttonRole(*w) == ButtonRole::Radio)
                SendMessage(*it, BM_SETCHECK, *it == hwnd_ ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }

    // BWCC's buttons: OK, Cancel and Help with their standard pictures, the others with the
    // pictures "n + 1000" of the resource library.
    void dressBorlandButton(QPushButton* push, Window& w) {
        QStyle* style = QApplication::style();
        switch (w.id) {
        case IDOK:
            push->setIcon(style->standardIcon(QStyle::SP_DialogOkButton));
            push->setText(QStringLiteral("&OK"));
            return;
        case IDCANCEL:
            push->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton));
            push->setText(QStringLiteral("&Cancel"));
            return;
        case 998:
            push->setIcon(style->standardIcon(QStyle::SP_DialogHelpButton));
            push->setText(QStringLiteral("&Help"));
            return;
        default:
            break;
        }
        // The picture's number is the control id plus 1000, so id 5 looks for bitmap 1005. If
        // there is none, the button falls back to its title as a label.
        QImage image = resourceImage(w.instance, ImageKind::Bitmap,
                                     MAKEINTRESOURCE(static_cast<WORD>(w.id + 1000)), QSize());
        if (image.isNull()) {
            push->setText(toQt(w.title));
            return;
        }
        // From here on setText leaves the widget alone; otherwise a label would appear beside the
        // picture. The title remains readable as the tool tip.
        imageButton_ = true;
        push->setIcon(QIcon(QPixmap::fromImage(image)));
        push->setIconSize(image.size());
        push->setToolTip(withoutMnemonic(toQt(w.title)));
        image_ = image;
    }

    DWORD style_;
    // The kind after the Borland adjustment, which may differ from the type bits in the window's
    // style.
    DWORD type_ = BS_PUSHBUTTON;
    std::string text_;
    // Null for a group box, in which case group_ is set instead; widget() relies on one of the two
    // being there.
    QAbstractButton* button_ = nullptr;
    QGroupBox* group_ = nullptr;
    ButtonRole role_ = ButtonRole::Push;
    bool imageButton_ = false;
    QImage image_;
};

} // namespace

// The caller owns the control object, while the Qt widget it creates becomes a child of `parent`.
std::unique_ptr<NativeControl> makeButtonControl(Window& window, const std::string& className,
                                                 QWidget* parent) {
    return std::make_unique<ButtonControl>(window, className, parent);
}

} // namespace winsys::qt
