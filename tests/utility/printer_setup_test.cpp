/*
 * Checks the choice of a printer in the setup dialog, the reading of printer entries from WIN.INI,
 * and the file selection. Profile entries go to a temporary file named by an environment variable.
 * The dialog tests first schedule what the user does, then call runSetup, which returns when the
 * dialog has ended, and then look at the printer, mode and handle kept in the fixture. The file
 * selection test needs no fixture and puts a callback in place of the file dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/profile.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/dialog.h"
#include "platform/gui/printing.h"
#include "platform/qt/window_system.h"
#include "tests/platform/gdi/test_application.h"
#include "utility/file_selection.h"
#include "utility/printer_setup.h"

using namespace winsys;

namespace {

// Each test has a WIN.INI of its own, naming two printers: the PDF printer and a "Laser" on a
// driver this platform does not have.
class PrinterSetup : public ::testing::Test {
protected:
    void SetUp() override {
        ensureTestApplication();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("WIN.INI").toStdString();
        // The old value is copied into a string because setenv may invalidate the pointer from
        // getenv, and a null pointer must not reach std::string.
        previous = std::getenv("VARNOLT_WININI") ? std::getenv("VARNOLT_WININI") : "";
        // This has to come before the profile writes, which would otherwise go to another WIN.INI.
        setenv("VARNOLT_WININI", path.c_str(), 1);
        // An entry under "devices" reads driver,port. The default printer under "windows" has the
        // device name in front of these.
        WriteProfileString("devices", "PDF File", "PDF,FILE:");
        WriteProfileString("devices", "Laser", "HPPCL,LPT1:");
        WriteProfileString("windows", "device", "PDF File,PDF,FILE:");
    }
    void TearDown() override {
        installPrinterSettingsAnswerer(nullptr);
        if (handle)
            FreeDeviceMode(handle);
        setenv("VARNOLT_WININI", previous.c_str(), 1);
    }

    // Acts on the dialog once it runs, as the user would.
    static void whenDialogRuns(std::function<void(HWND)> act, int tries = 50) {
        // Call this before the dialog is opened. It looks again every 10 ms, up to 50 more times,
        // and holds its own copy of the action because the timer fires after this function has
        // returned.
        QTimer::singleShot(10, [act, tries] {
            HWND dialog = runningDialog();
            if (!dialog && tries > 0)
                return whenDialogRuns(act, tries - 1);
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
    }
    static HWND runningDialog() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Other top-level widgets may be around, so a widget counts only if it is visible and
            // belongs to a dialog that has not been destroyed.
            qt::Window* window = widget->isVisible() ? qt::windowOf(widget) : nullptr;
            if (window && window->kind == qt::Kind::Dialog && !window->destroyed)
                return window->hwnd;
        }
        return nullptr;
    }
    static void select(HWND dialog, const char* prefix) {
        // Control 4 is the printer list. Starting at -1 searches it from the top, and a prefix is
        // enough: "Laser" finds "Laser ON LPT1:".
        SendDlgItemMessage(dialog, 4, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(prefix));
    }
    static std::string selected(HWND dialog) {
        const LRESULT index = SendDlgItemMessage(dialog, 4, LB_GETCURSEL, 0, 0);
        if (index == LB_ERR)
            return {};
        char text[128] = {};
        SendDlgItemMessage(dialog, 4, LB_GETTEXT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(text));
        return text;
    }
    // A press that ends the dialog is followed by an empty message, so that the dialog's loop
    // wakes up to see it ended (the press comes from outside the loop here).
    static void press(HWND dialog, int id) {
        SendMessage(dialog, WM_COMMAND, id, 0);
        PostMessage(dialog, WM_NULL, 0, 0);
    }

    // The fixture's members are passed in and changed, so a second run in the same test starts
    // with the printer and device mode left by the first.
    int runSetup() { return PRTSETUP(nullptr, nullptr, printer, &mode, &handle); }

    QTemporaryDir folder;
    std::string path;
    std::string previous;
    char printer[kPrinterNameSize] = {};
    DEVMODE* mode = nullptr;
    HDEVMODE handle = nullptr;
};

TEST_F(PrinterSetup, TheDefaultPrinterIsNamedDeviceOnPort) {
    struct Case {
        const char* device;
        const char* name;
    };
    const Case cases[] = {
        {"Laser,HPPCL,LPT1:", "Laser ON LPT1:"},
        {"Laser,HPPCL,LPT1:,COM2:", "Laser ON LPT1:,COM2:"},
        {"Laser,HPPCL", "Laser"}, // no port: the device alone
        {"Laser", "Laser"},
    };
    for (const Case& k : cases) {
        WriteProfileString("windows", "device", k.device);
        char name[kPrinterNameSize];
        GETDEFAULTPRINTER(name);
        EXPECT_STREQ(name, k.name) << k.device;
    }
    // The whole name would take 70 + 4 + 30 = 104 characters. Only the first 74 are compared,
    // since the port may be cut to fit the buffer.
    const std::string longDevice = std::string(70, 'D') + ",DRV," + std::string(30, 'P');
    WriteProfileString("windows", "device", longDevice.c_str());
    char name[kPrinterNameSize];
    GETDEFAULTPRINTER(name);
    EXPECT_LE(std::strlen(name), static_cast<std::size_t>(kPrinterNameSize - 1));
    EXPECT_EQ(std::string(name).substr(0, 74), std::string(70, 'D') + " ON ");
}

TEST_F(PrinterSetup, NextPrinterWalksTheDeviceList) {
    WriteProfileString("devices", "Laser", "HPPCL,LPT1:,LPT2:");
    WriteProfileString("devices", "Dot", "EPSON9");
    // The literal's own NUL follows the one after "Gone", and this empty name ends the list.
    const char list[] = "Laser\0Dot\0Gone\0";
    std::uint16_t position = 0;
    char name[kPrinterNameSize];
    GETNEXTPRT(list, name, position);
    EXPECT_STREQ(name, "Laser ON LPT1:,LPT2:"); // both ports, as the entry lists them
    // The position moves past the name and its NUL: 5 + 1 = 6 here, then 6 + 3 + 1 = 10 after
    // "Dot". After the last name it rests on the NUL that ends the list.
    EXPECT_EQ(position, 6);
    GETNEXTPRT(list, name, position);
    EXPECT_STREQ(name, "Dot");
    EXPECT_EQ(position, 10);
    GETNEXTPRT(list, name, position);
    EXPECT_STREQ(name, "Gone"); // no entry at all
    EXPECT_EQ(list[position], '\0');
}

TEST_F(PrinterSetup, OpensWithTheDefaultSelectedAndOkChoosesIt) {
    std::string shown;
    whenDialogRuns([&](HWND dialog) {
        shown = selected(dialog);
        // The two entries written by SetUp.
        EXPECT_EQ(SendDlgItemMessage(dialog, 4, LB_GETCOUNT, 0, 0), 2);
        press(dialog, IDOK);
    });
    EXPECT_EQ(runSetup(), 1);
    EXPECT_EQ(shown, "PDF File ON FILE:");
    EXPECT_STREQ(printer, "PDF File ON FILE:");
}

TEST_F(PrinterSetup, AnotherPrinterIsChosenOnlyWithOk) {
    // A name set beforehand shows that Cancel leaves the caller's buffer alone even after the
    // selection has moved.
    std::strcpy(printer, "PDF File ON FILE:");
    whenDialogRuns([&](HWND dialog) {
        select(dialog, "Laser");
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(runSetup(), 0);
    EXPECT_STREQ(printer, "PDF File ON FILE:");

    whenDialogRuns([&](HWND dialog) {
        select(dialog, "Laser");
        press(dialog, IDOK);
    });
    EXPECT_EQ(runSetup(), 1);
    EXPECT_STREQ(printer, "Laser ON LPT1:");
}

TEST_F(PrinterSetup, OkWithoutASelectionKeepsTheDialogOpen) {
    WriteProfileString("windows", "device", "Elsewhere,X,Y:"); // nothing in the list matches
    bool stillOpen = false;
    whenDialogRuns([&](HWND dialog) {
        EXPECT_EQ(selected(dialog), "");
        press(dialog, IDOK);
        // SendMessage returns only after the command has been handled, so the state can be read at
        // once. The Cancel below is still needed to let runSetup return.
        stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(runSetup(), 0);
    EXPECT_TRUE(stillOpen);
}

TEST_F(PrinterSetup, SetupKeepsItsDeviceModeWhenAnotherPrinterIsChosen) {
    // Answers for the user in the printer's settings. The device name arrives without its " ON
    // FILE:" part.
    installPrinterSettingsAnswerer([](const char* device, DEVMODE& m) {
        EXPECT_STREQ(device, "PDF File");
        m.dmOrientation = DMORIENT_LANDSCAPE;
        return true;
    });
    whenDialogRuns([&](HWND dialog) {
        press(dialog, 3);              // Setup... for the selected PDF printer
        EXPECT_TRUE(IsWindow(dialog)); // the dialog stays open
        select(dialog, "Laser");
        press(dialog, IDOK);
    });
    EXPECT_EQ(runSetup(), 1);
    EXPECT_STREQ(printer, "Laser ON LPT1:");
    ASSERT_NE(handle, nullptr);
    // The mode pointer refers to the memory behind the handle, so it must not be used once the
    // handle is freed.
    ASSERT_EQ(mode, LockDeviceMode(handle));
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    // The device mode belongs to the printer that was set up, which need not be the one chosen
    // with OK.
    EXPECT_STREQ(mode->dmDeviceName, "PDF File");

    // Setup for a printer whose driver this platform lacks does nothing.
    HDEVMODE before = handle;
    // The list opens on the Laser, chosen in the first run. The answerer is still installed and
    // would fail its name check if Setup asked it about that printer.
    whenDialogRuns([&](HWND dialog) {
        press(dialog, 3);
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(runSetup(), 0);
    EXPECT_EQ(handle, before);
    // The block can still be locked, so the cancelled run did not free it.
    EXPECT_NE(LockDeviceMode(before), nullptr);
}

TEST_F(PrinterSetup, TheDriverOfAPrinterNameComesFromItsDevicesEntry) {
    WriteProfileString("devices", "Plain", "NOCOMMA");
    // The name is looked up by the part before " ON ", and the port comes from the profile entry.
    // That is why "Plain ON X:" below has an empty port, not "X:". A printer without an entry
    // keeps its name and gets an empty driver.
    const PrinterDriver pdf = findPrinterDriver("PDF File ON FILE:");
    EXPECT_EQ(pdf.device, "PDF File");
    EXPECT_EQ(pdf.driver, "PDF");
    EXPECT_EQ(pdf.port, "FILE:");
    const PrinterDriver plain = findPrinterDriver("Plain ON X:");
    EXPECT_EQ(plain.driver, "NOCOMMA");
    EXPECT_EQ(plain.port, "");
    const PrinterDriver missing = findPrinterDriver("Nowhere");
    EXPECT_EQ(missing.device, "Nowhere");
    EXPECT_EQ(missing.driver, "");
}

TEST(SelFile, OpensTheRightDialogWithItsTitleAndExtension) {
    struct Seen {
        bool save = false;
        DWORD flags = 0;
        std::string title;
        std::string extension;
    } seen;
    // The callback refers to a local variable, so it must be replaced before the test ends.
    FileChooser previous = installFileChooser([&](OPENFILENAME& ofn, bool save) {
        // The texts are copied into strings so that they can be checked after SELFILE has
        // returned.
        seen = {save, ofn.Flags, ofn.lpstrTitle, ofn.lpstrDefExt};
        EXPECT_EQ(ofn.nMaxFile, static_cast<DWORD>(kFileNameSize));
        EXPECT_EQ(ofn.lpstrFilter, nullptr);
        std::strcpy(ofn.lpstrFile, "/home/user/budget.exp");
        return TRUE;
    });
    char name[kFileNameSize] = "*.EXP";
    // A last argument of 1 asks for the open dialog, 0 for the save dialog.
    EXPECT_TRUE(SELFILE(nullptr, 0, name, "Export", "EXP", 1));
    EXPECT_FALSE(seen.save);
    EXPECT_TRUE(seen.flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(seen.title, "Export");
    EXPECT_EQ(seen.extension, "EXP");
    EXPECT_STREQ(name, "/home/user/budget.exp");
    EXPECT_TRUE(SELFILE(nullptr, 0, name, "Save", "BGT", 0));
    EXPECT_TRUE(seen.save);
    EXPECT_TRUE(seen.flags & OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(seen.flags & OFN_FILEMUSTEXIST);
    // A chooser that returns FALSE acts as a cancelled dialog, and SELFILE passes that on.
    installFileChooser([](OPENFILENAME&, bool) { return FALSE; });
    EXPECT_FALSE(SELFILE(nullptr, 0, name, "Save", "BGT", 0));
    installFileChooser(previous);
}

} // namespace
