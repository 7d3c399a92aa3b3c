/*
 * Lets the user pick a font and carries the choice between Windows' LOGFONT and Qt's QFont.
 * ChooseFont first gives way to a replacement set through installFontChooser. Otherwise it builds
 * a modal dialog around QFontDialog, fills it from the caller's structure and, on acceptance,
 * writes font, size and colour back there. Cancelling the Qt dialog returns FALSE and leaves that
 * structure as it was.
 */
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/immortal.h"
#include "platform/gui/font_dialog.h"
#include "platform/qt/device_context.h"
#include "platform/qt/modal.h"
#include "platform/qt/window_system.h"

namespace winsys {
namespace {

// Created on first use and returned by reference, so that installFontChooser can swap the value in
// place and ChooseFont sees the change.
FontChooser& chooser() {
    static Immortal<FontChooser> c;
    return *c;
}

// The sixteen colours the system's font dialog offered for text.
struct NamedColor {
    const char* name;
    COLORREF color;
};
constexpr std::array<NamedColor, 16> kTextColors = {{
    {"Black", RGB(0, 0, 0)},
    {"Maroon", RGB(128, 0, 0)},
    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},
    {"Navy", RGB(0, 0, 128)},
    {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},
    {"Gray", RGB(128, 128, 128)},
    {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},
    {"Lime", RGB(0, 255, 0)},
    {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},
    {"Fuchsia", RGB(255, 0, 255)},
    {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
}};

constexpr double kScreenDpi = 96.0;

QFont fontFromLogFont(const LOGFONT& lf) {
    QFont font;
    // The extra zero byte ends a name that fills all LF_FACESIZE bytes.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    if (face[0])
        font.setFamily(qt::toQt(face));
    // The sign is dropped: -16 and 16 both give 16 * 72 / 96 = 12 points. A height of 0 keeps Qt's
    // default size.
    if (lf.lfHeight != 0)
        font.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / kScreenDpi);
    font.setWeight(static_cast<QFont::Weight>(lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

void logFontFromFont(const QFont& font, LOGFONT& lf) {
    // Zeroing first also ends the face name, since the strncpy below writes at most LF_FACESIZE -
    // 1 bytes.
    lf = LOGFONT{};
    // Whole pixels lose a little: 10 points are 13.33 pixels, stored as -13, which reads back as
    // 9.75 points.
    lf.lfHeight = static_cast<std::int16_t>(-std::lround(font.pointSizeF() * kScreenDpi / 72.0));
    lf.lfWeight = static_cast<std::int16_t>(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = QFontInfo(font).fixedPitch() ? FIXED_PITCH : VARIABLE_PITCH;
    std::strncpy(lf.lfFaceName, qt::fromQt(font.family()).c_str(), LF_FACESIZE - 1);
}

QIcon swatch(COLORREF color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(qt::toQColor(color));
    return QIcon(pixmap);
}

} // namespace

FontChooser installFontChooser(FontChooser replacement) {
    // The caller gets the previous chooser and can put it back later; an empty one brings back the
    // Qt dialog.
    return std::exchange(chooser(), std::move(replacement));
}

BOOL ChooseFont(CHOOSEFONT* cf) {
    if (!cf || !cf->lpLogFont)
        return FALSE;
    if (chooser())
        return chooser()(*cf);
    qt::ensureApplication();

    QDialog dialog(qt::modalParent(cf->hwndOwner));
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* layout = new QVBoxLayout(&dialog);
    // The platform's font chooser, embedded so that the text colour can sit beside it.
    auto* fonts = new QFontDialog(&dialog);
    // QFontDialog is a window of its own by default; as a plain widget it can sit in the layout.
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOption(QFontDialog::NoButtons);
    // Esc and Enter inside the chooser end the whole dialog, not just the embedded chooser.
    QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
    if (cf->Flags & CF_INITTOLOGFONTSTRUCT)
        fonts->setCurrentFont(fontFromLogFont(*cf->lpLogFont));
    layout->addWidget(fonts);
    QComboBox* colors = nullptr;
    if (cf->Flags & CF_EFFECTS) {
        colors = new QComboBox(&dialog);
        int current = 0;
        for (std::size_t i = 0; i < kTextColors.size(); ++i) {
            colors->addItem(swatch(kTextColors[i].color), QString::fromLatin1(kTextColors[i].name));
            // The mask leaves red, green and blue to compare. A colour outside the table selects
            // entry 0, Black.
            if (kTextColors[i].color == (cf->rgbColors & 0xFFFFFF))
                current = static_cast<int>(i);
        }
        colors->setCurrentIndex(current);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Color:"), colors);
        layout->addLayout(form);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (qt::runModal(dialog, cf->hwndOwner) != QDialog::Accepted)
        return FALSE;
    QFont chosen = fonts->currentFont();
    // Without CF_EFFECTS the caller did not ask for effects, so any set in the chooser are
    // dropped.
    if (!(cf->Flags & CF_EFFECTS)) {
        chosen.setUnderline(false);
        chosen.setStrikeOut(false);
    }
    logFontFromFont(chosen, *cf->lpLogFont);
    // Tenths of a point, taken from the QFont and not from the rounded height: 10 points give 100.
    cf->iPointSize = static_cast<int>(std::lround(chosen.pointSizeF() * 10));
    if (colors)
        cf->rgbColors = kTextColors[static_cast<std::size_t>(colors->currentIndex())].color;
    return TRUE;
}

} // namespace winsys
