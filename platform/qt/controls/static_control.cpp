/*
 * Shows static controls as either a QFrame, for shades, rectangles and outlines, or a QLabel, for
 * text and icons. The constructor picks one from the class name and style, and that choice holds
 * for the control's life. Only labels are watched for events and only text labels react to setText
 * or setBuddy, both of which end in showText. The text itself is kept in text_ with its mnemonic
 * markers, whatever is on screen.
 */
#include "platform/qt/controls/control_kit.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <cstring>

#include "platform/qt/device_context.h"

namespace winsys::qt {

namespace {

class StaticControl : public NativeControl {
public:
    StaticControl(Window& w, const std::string& cls, QWidget* parent)
        : NativeControl(w.hwnd), text_(w.title) {
        DWORD type = w.style & SS_TYPEMASK;
        if (cls == "BorShade") {
            auto* frame = new QFrame(parent);
            switch (w.style & 0x0F) {
            case BSS_HDIP:
                frame->setFrameStyle(QFrame::HLine | QFrame::Sunken);
                break;
            case BSS_VDIP:
                frame->setFrameStyle(QFrame::VLine | QFrame::Sunken);
                break;
            case BSS_HBUMP:
                frame->setFrameStyle(QFrame::HLine | QFrame::Raised);
                break;
            case BSS_VBUMP:
                frame->setFrameStyle(QFrame::VLine | QFrame::Raised);
                break;
            case BSS_RGROUP:
                frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
                break;
            default:
                frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
                break;
            }
            // Mouse events pass through the decoration to whatever lies beneath it.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget_ = frame;
            return;
        }
        // Relies on these style values being consecutive, with the filled rectangles up to
        // SS_WHITERECT and the outlines after it. SS_GRAYFRAME, for example, matches neither black
        // nor white, so it is gray, and lies past SS_WHITERECT, so it is drawn as a box.
        if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
            auto* frame = new QFrame(parent);
            QColor colour = type == SS_BLACKRECT || type == SS_BLACKFRAME   ? Qt::black
                            : type == SS_WHITERECT || type == SS_WHITEFRAME ? Qt::white
                                                                            : Qt::gray;
            if (type <= SS_WHITERECT) {
                // A plain widget does not paint its palette's Window colour unless background
                // filling is on.
                frame->setAutoFillBackground(true);
                QPalette palette = frame->palette();
                palette.setColor(QPalette::Window, colour);
                frame->setPalette(palette);
            } else {
                frame->setFrameStyle(QFrame::Box | QFrame::Plain);
                QPalette palette = frame->palette();
                // A plain frame draws its line in the WindowText colour, so that role is set here
                // and not Window.
                palette.setColor(QPalette::WindowText, colour);
                frame->setPalette(palette);
            }
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget_ = frame;
            return;
        }
        label_ = new QLabel(parent);
        label_->setTextFormat(Qt::PlainText);
        if (type == SS_ICON) {
            // For an icon control the window's title names the icon resource and is not text to
            // display.
            HICON icon = LoadIcon(w.instance, w.title.c_str());
            if (icon)
                label_->setPixmap(iconOf(icon).pixmap(32, 32));
            // Set even when no icon was loaded, so that setText never shows the resource name as
            // text.
            icon_ = true;
        } else {
            Qt::Alignment align = type == SS_CENTER  ? Qt::AlignHCenter
                                  : type == SS_RIGHT ? Qt::AlignRight
                                                     : Qt::AlignLeft;
            label_->setAlignment(align | Qt::AlignTop);
            label_->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
            // Must be set before showText, which reads it to decide how to treat the ampersands.
            noPrefix_ = (w.style & SS_NOPREFIX) != 0;
            showText();
        }
        widget_ = label_;
        watch(label_);
    }

    QWidget* widget() const override { return widget_; }
    // The text label, null for an icon or a frame.
    bool hidesMnemonic() const override { return noPrefix_; }
    // Does nothing for icons, frames and SS_NOPREFIX labels. Otherwise the text is shown again,
    // because having a buddy changes how the ampersand is treated.
    void setBuddy(QWidget* buddy) override {
        if (icon_ || !label_ || noPrefix_)
            return;
        label_->setBuddy(buddy);
        showText();
    }
    std::string text() const override { return text_; }
    void setText(const std::string& text) override {
        text_ = text;
        if (label_ && !icon_)
            showText();
    }
    LRESULT handle(UINT, WPARAM, LPARAM, bool& handled) override {
        handled = false;
        return 0;
    }
    // QLabel turns an ampersand into an underlined shortcut only when it has a buddy. So "&Name"
    // is passed unchanged with a buddy and goes through withoutMnemonic without one; under
    // SS_NOPREFIX the ampersand is shown literally.
    void showText() {
        QString text = toQt(text_);
        if (!noPrefix_ && label_->buddy()) {
            label_->setTextFormat(Qt::PlainText);
            label_->setText(text);
        } else {
            label_->setText(noPrefix_ ? text : withoutMnemonic(text));
        }
    }

private:
    std::string text_;
    QWidget* widget_ = nullptr;
    // Null for frames, which is why the methods that change the text test it first.
    QLabel* label_ = nullptr;
    bool icon_ = false;
    bool noPrefix_ = false;
};

} // namespace

std::unique_ptr<NativeControl> makeStaticControl(Window& window, const std::string& className,
                                                 QWidget* parent) {
    return std::make_unique<StaticControl>(window, className, parent);
}

} // namespace winsys::qt
