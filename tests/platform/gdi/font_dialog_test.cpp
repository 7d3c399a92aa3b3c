/*
 * Checks the font dialog's round trip from a LOGFONT to the user's choice and back, its cancel
 * path, and the hook that replaces the dialog. ChooseFont blocks until the dialog closes, so each
 * dialog test first queues an action that runs inside the dialog's event loop, changes the
 * selection and accepts or rejects. The results are examined after the call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QTimer>

#include <cstring>
#include <functional>

#include "platform/gui/font_dialog.h"
#include "tests/platform/gdi/gdi_test_support.h"

using namespace winsys;

namespace {

// Acts on the font dialog once it is up, as a user would.
void whenDialogShows(std::function<void(QDialog&, QFontDialog&, QComboBox*)> act) {
    // The zero timer is queued before the dialog exists and fires once its modal loop runs. By
    // then this function has returned, so the action is captured by copy.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* fonts = dialog->findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        // The search stays with direct children, so a combo box inside the QFontDialog itself is
        // not mistaken for the colour list. It yields null when no colour list is offered.
        act(*dialog, *fonts, dialog->findChild<QComboBox*>("", Qt::FindDirectChildrenOnly));
    });
}

LOGFONT startingFont() {
    LOGFONT lf;
    // A negative height is a character height in pixels: 16 x 72 / 96 = 12 points.
    lf.lfHeight = -16; // 12 points on the screen
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    return lf;
}

TEST(ChooseFont, StartsFromTheLogFontAndReturnsTheChoice) {
    ensureTestApplication();
    LOGFONT lf = startingFont();
    CHOOSEFONT cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_FORCEFONTEXIST;
    cf.rgbColors = RGB(0, 0, 128);
    QString shownFamily;
    double shownPoints = 0;
    QString shownColor;
    // Capturing locals by reference works because ChooseFont does not return before the dialog has
    // closed.
    whenDialogShows([&](QDialog& dialog, QFontDialog& fonts, QComboBox* colors) {
        shownFamily = fonts.currentFont().family();
        shownPoints = fonts.currentFont().pointSizeF();
        ASSERT_NE(colors, nullptr);
        shownColor = colors->currentText();
        QFont chosen("DejaVu Serif");
        chosen.setPointSize(14);
        chosen.setBold(true);
        chosen.setUnderline(true);
        fonts.setCurrentFont(chosen);
        colors->setCurrentIndex(colors->findText("Red"));
        dialog.accept();
    });
    ASSERT_TRUE(ChooseFont(&cf));
    EXPECT_EQ(shownFamily, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(shownPoints, 12.0);
    EXPECT_EQ(shownColor, "Navy");
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Serif");
    // 14 x 96 / 72 is 18.67, rounded to 19 and negative for a character height. The iPointSize
    // below is in tenths of a point, hence 140.
    EXPECT_EQ(lf.lfHeight, -19); // 14 points at 96 pixels per inch
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(cf.iPointSize, 140);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
}

TEST(ChooseFont, CancelLeavesEverythingAsItWas) {
    ensureTestApplication();
    LOGFONT lf = startingFont();
    const LOGFONT before = lf;
    CHOOSEFONT cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT;
    whenDialogShows([](QDialog& dialog, QFontDialog& fonts, QComboBox* colors) {
        EXPECT_EQ(colors, nullptr); // no effects asked for, no colour offered
        // A different font is picked before rejecting, to show that the pick is dropped and
        // neither structure is written.
        fonts.setCurrentFont(QFont("DejaVu Serif"));
        dialog.reject();
    });
    EXPECT_FALSE(ChooseFont(&cf));
    EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);
    EXPECT_EQ(cf.iPointSize, 0);
}

TEST(ChooseFont, AnInstalledChooserAnswersInsteadOfTheDialog) {
    LOGFONT lf = startingFont();
    CHOOSEFONT cf;
    cf.lpLogFont = &lf;
    // The chooser edits the request in place and its return value becomes ChooseFont's. The
    // previous chooser is kept and put back below, since the hook outlives this test.
    FontChooser previous = installFontChooser([](CHOOSEFONT& request) {
        request.lpLogFont->lfWeight = FW_BOLD;
        request.iPointSize = 100;
        return TRUE;
    });
    EXPECT_TRUE(ChooseFont(&cf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(cf.iPointSize, 100);
    installFontChooser(previous);
    EXPECT_FALSE(ChooseFont(nullptr));
}

} // namespace
