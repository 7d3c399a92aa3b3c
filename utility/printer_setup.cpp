/*
 * Lets the user pick a printer from the profile's "devices" section and edit its driver settings.
 * PRTSETUP wraps the caller's pointers in a SetupRequest on its own stack and passes its address
 * to the dialog; PSETUPPROC keeps it in activeRequest from WM_INITDIALOG on, and later commands
 * work through it. OK or a double-click copies the selected name out, while Setup changes the
 * caller's device mode at once.
 */
#include "utility/printer_setup.h"

#include <cstring>

#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "platform/gui/dialog.h"

using namespace winsys;

namespace {

constexpr int kEntrySize = 80;       // a "windows" or "devices" value, 79 characters
constexpr int kDeviceListSize = 256; // the key list of "devices", 255 bytes
constexpr std::size_t kPortMax = 11;
// joinName writes this text and findPrinterDriver searches for it, blanks and capitals included,
// so names split correctly only while both use the same constant.
constexpr const char* kOn = " ON ";

constexpr int kPrinterList = 4;
constexpr int kSetupButton = 3;

// What PRTSETUP hands the dialog: the caller's name buffer and device-mode variables.
struct SetupRequest {
    char* printerName;
    // The pointer and the handle describe the same block, so runDriverSetup clears and sets them
    // together.
    DEVMODE** deviceMode;
    HDEVMODE* deviceModeHandle;
};

// The request of the dialog now running; the dialog is modal, so there is one at most.
SetupRequest* activeRequest = nullptr;

// Cuts the name to 79 characters and always ends it, so `out` must hold kPrinterNameSize bytes.
void copyName(char* out, const std::string& name) {
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(kPrinterNameSize - 1));
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

// A null port means the device stands alone; an empty port still adds " ON ".
std::string joinName(const std::string& device, const char* port) {
    return port ? device + kOn + port : device;
}

// The printer name of the selected list line, or empty when none is selected.
std::string selectedPrinter(HWND dialog) {
    const LRESULT index = SendDlgItemMessage(dialog, kPrinterList, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR)
        return {};
    const LRESULT length =
        SendDlgItemMessage(dialog, kPrinterList, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0)
        return {};
    // The extra byte takes the NUL that LB_GETTEXT writes; the resize below then drops it from the
    // string.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessage(dialog, kPrinterList, LB_GETTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void fillPrinterList(HWND dialog) {
    char devices[kDeviceListSize] = {};
    // A null key asks for the section's key names instead of one value. The profile must be
    // installed already, which PRTSETUP does before it opens the dialog.
    GetProfileString("devices", nullptr, "", devices, kDeviceListSize);
    std::uint16_t position = 0;
    // An empty name marks the end of the list. For "AB", "CDE" and the closing NUL, position goes
    // 0, 3, 7 and stops there.
    while (position < kDeviceListSize && devices[position] != '\0') {
        char name[kPrinterNameSize];
        GETNEXTPRT(devices, name, position);
        SendDlgItemMessage(dialog, kPrinterList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

// Opens the printer's own settings dialog and keeps its result as the caller's device mode.
void runDriverSetup(HWND dialog, SetupRequest& request, const std::string& printer) {
    PrinterDriver driver = findPrinterDriver(printer.c_str());
    if (driver.port.size() > kPortMax)
        driver.port.resize(kPortMax);
    // Tested before anything is freed, so a printer without a usable driver leaves the caller's
    // block as it was.
    if (!IsPrinterDriver(driver.driver.c_str()))
        return;
    // The old block goes before the new one is asked for; a new block the dialog is
    // cancelled on holds no printer's settings and so leaves each printer at its defaults.
    if (*request.deviceModeHandle)
        FreeDeviceMode(*request.deviceModeHandle);
    *request.deviceModeHandle = nullptr;
    *request.deviceMode = nullptr;
    // Mode 0 only asks for the size of the block and shows no dialog. If that fails, the caller is
    // left with a null handle and a null pointer.
    if (ExtDeviceMode(dialog, driver.driver.c_str(), nullptr, driver.device.c_str(),
                      driver.port.c_str(), nullptr, nullptr, 0) <= 0)
        return;
    // The block stays locked on return, because the caller receives the pointer as well as the
    // handle.
    HDEVMODE handle = AllocDeviceMode();
    DEVMODE* block = LockDeviceMode(handle);
    *request.deviceModeHandle = handle;
    *request.deviceMode = block;
    ExtDeviceMode(dialog, driver.driver.c_str(), block, driver.device.c_str(), driver.port.c_str(),
                  nullptr, nullptr, DM_PROMPT | DM_COPY | DM_UPDATE);
}

} // namespace

// The port comes from the "devices" entry, not from the printer name: "X ON LPT1:" looks up "X",
// and its entry "DRV,LPT1:" gives driver "DRV" and port "LPT1:".
PrinterDriver findPrinterDriver(const char* printerName) {
    installPrinterProfile();
    PrinterDriver result;
    if (!printerName)
        return result;
    const std::string name = printerName;
    const std::size_t on = name.find(kOn);
    // When " ON " is absent, find returns npos and substr takes the whole name; the driver split
    // below relies on the same behaviour.
    result.device = name.substr(0, on);
    char entry[kEntrySize] = {};
    GetProfileString("devices", result.device.c_str(), "", entry, kEntrySize);
    const std::string text = entry;
    const std::size_t comma = text.find(',');
    result.driver = text.substr(0, comma);
    if (comma != std::string::npos)
        result.port = text.substr(comma + 1);
    return result;
}

// The "device" value is read as device, driver, port, so "X,DRV,LPT1:" gives "X ON LPT1:". With
// only one comma the port is treated as missing.
void GETDEFAULTPRINTER(char* printerName) {
    if (!printerName)
        return;
    installPrinterProfile();
    char entry[kEntrySize] = {};
    GetProfileString("windows", "device", "", entry, kEntrySize);
    const std::string text = entry;
    const std::size_t first = text.find(',');
    const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    const std::string device = text.substr(0, first);
    copyName(printerName,
             second == std::string::npos ? device : joinName(device, text.c_str() + second + 1));
}

// Start with `position` at 0 and call again with the value it leaves. Null text arguments return
// without moving it. Here the port follows the first comma, whereas the default printer's entry
// has it after the second.
void GETNEXTPRT(const char* devices, char* printerName, std::uint16_t& position) {
    if (!devices || !printerName)
        return;
    installPrinterProfile();
    const std::string device = devices + position;
    position = static_cast<std::uint16_t>(position + device.size() + 1);
    char entry[kEntrySize] = {};
    // At the end of the list the device is empty; the lookup is skipped and the caller gets an
    // empty name.
    if (!device.empty())
        GetProfileString("devices", device.c_str(), "", entry, kEntrySize);
    const char* comma = std::strchr(entry, ',');
    copyName(printerName, joinName(device, comma ? comma + 1 : nullptr));
}

BOOL PSETUPPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        activeRequest = reinterpret_cast<SetupRequest*>(lParam);
        // The list must be filled before LB_SELECTSTRING below can find the current printer in it.
        fillPrinterList(dialog);
        if (activeRequest) {
            if (activeRequest->printerName[0] == '\0')
                GETDEFAULTPRINTER(activeRequest->printerName);
            SendDlgItemMessage(dialog, kPrinterList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(activeRequest->printerName));
        }
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // The notification code is in the high word of lParam, as in 16-bit Windows messages.
        const WORD code = HIWORD(lParam);
        if (!activeRequest)
            return FALSE;
        if (id == IDOK || (id == kPrinterList && code == LBN_DBLCLK)) {
            const std::string chosen = selectedPrinter(dialog);
            // With nothing selected the command counts as handled but the dialog stays open.
            if (chosen.empty())
                return TRUE;
            copyName(activeRequest->printerName, chosen);
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (id == kSetupButton) {
            const std::string chosen = selectedPrinter(dialog);
            if (!chosen.empty())
                runDriverSetup(dialog, *activeRequest, chosen);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

int PRTSETUP(HWND owner, HINSTANCE, char* printerName, DEVMODE** deviceMode,
             HDEVMODE* deviceModeHandle) {
    if (!printerName || !deviceMode || !deviceModeHandle)
        return 0;
    installPrinterProfile();
    SetupRequest request{printerName, deviceMode, deviceModeHandle};
    // PSETUPPROC overwrites activeRequest with the address of the local request, so the earlier
    // value is put back before that local goes out of scope.
    SetupRequest* outer = activeRequest;
    const int result = DialogBoxParam(libraryResources("DRANVELL"), "PRINT_SETUP", owner,
                                      &PSETUPPROC, reinterpret_cast<LPARAM>(&request));
    activeRequest = outer;
    // Any result but 1, a dialog that could not be opened included, is reported as cancelled.
    return result == 1 ? 1 : 0;
}
