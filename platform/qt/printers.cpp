#include "platform/qt/printers.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/immortal.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "platform/qt/modal.h"
#include "platform/qt/window_system.h"

namespace winsys::qt::printers {
namespace {

// Half an inch all round: clear of what any printer cannot reach, and a comfortable margin
// for reports that start writing at the printable area's edge.
constexpr LONG kDefaultMargin = 127;

struct PrinterTables {
    std::map<std::uintptr_t, std::unique_ptr<DEVMODE>> blocks;
    // Handles are counted numbers, not addresses: the first one given out is 0x40010. They are
    // only looked up in `blocks`, so a freed handle finds nothing instead of reaching old memory.
    std::uintptr_t next = 0x40000;
    // The settings a DM_UPDATE made the defaults of a device, for the rest of the run.
    std::map<QString, DEVMODE> defaults;
    PrinterSettingsAnswerer answerer;
};

PrinterTables& tables() {
    static Immortal<PrinterTables> t;
    return *t;
}

// The profile can be read before the Qt application exists. Qt is not asked then, and the devices
// section holds just the PDF printer.
QStringList systemPrinters() {
    if (!QGuiApplication::instance())
        return {};
    return QPrinterInfo::availablePrinterNames();
}

QString systemDefaultPrinter() {
    if (!QGuiApplication::instance())
        return {};
    return QPrinterInfo::defaultPrinterName();
}

// True means the section is answered here, false that it is none of ours. A devices entry maps a
// name to "driver,port"; the windows section's device entry puts the name in front, as
// "name,driver,port".
bool answerPrinterSection(const char* section,
                          std::vector<std::pair<std::string, std::string>>& entries) {
    if (!section)
        return false;
    const std::string systemEntry = std::string(kSystemDriver) + "," + kSystemPort;
    if (equalNoCase(section, "devices")) {
        for (const QString& name : systemPrinters())
            entries.emplace_back(fromQt(name), systemEntry);
        entries.emplace_back(kPdfDevice, std::string(kPdfDriver) + "," + kPdfPort);
        return true;
    }
    if (equalNoCase(section, "windows")) {
        const QString name = systemDefaultPrinter();
        if (!name.isEmpty())
            entries.emplace_back("device", fromQt(name) + "," + systemEntry);
        else
            entries.emplace_back("device",
                                 std::string(kPdfDevice) + "," + kPdfDriver + "," + kPdfPort);
        return true;
    }
    return false;
}

void copyName(char (&out)[80], const QString& name) {
    std::memset(out, 0, sizeof out);
    // At most 79 bytes are copied, so the last of the 80 stays NUL even for a longer name.
    std::strncpy(out, fromQt(name).c_str(), sizeof out - 1);
}

DEVMODE driverDefaults(const PrinterIdentity& who) {
    // Settings kept by an earlier DM_UPDATE win over anything the printer itself reports.
    if (auto it = tables().defaults.find(who.device); it != tables().defaults.end())
        return it->second;
    DEVMODE mode;
    copyName(mode.dmDeviceName, who.device);
    mode.dmSpecVersion = kDeviceModeVersion;
    mode.dmSize = sizeof(DEVMODE);
    // The locale's usual paper, which stands for the PDF printer and for a printer that reports no
    // valid size of its own.
    QPageSize paper(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                        ? QPageSize::Letter
                        : QPageSize::A4);
    if (!who.pdf) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(who.device);
        if (!info.isNull()) {
            if (info.defaultPageSize().isValid())
                paper = info.defaultPageSize();
            mode.dmColor =
                info.defaultColorMode() == QPrinter::GrayScale ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
            switch (info.defaultDuplexMode()) {
            case QPrinter::DuplexLongSide:
                mode.dmDuplex = DMDUP_VERTICAL;
                break;
            case QPrinter::DuplexShortSide:
                mode.dmDuplex = DMDUP_HORIZONTAL;
                break;
            default:
                mode.dmDuplex = DMDUP_SIMPLEX;
                break;
            }
        }
    }
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    // Sizes are held in tenths of a millimetre, so A4 gives 2100 by 2970. Adding 0.5 rounds, so a
    // product just under a whole number does not lose a unit.
    mode.dmPaperWidth = static_cast<LONG>(mm.width() * 10 + 0.5);
    mode.dmPaperLength = static_cast<LONG>(mm.height() * 10 + 0.5);
    std::fill(std::begin(mode.dmMargins), std::end(mode.dmMargins), kDefaultMargin);
    return mode;
}

// A block the program kept is used as it stands only when it is whole and of this layout;
// its values are held to what a page can be.
bool usable(const DEVMODE* mode) {
    return mode && mode->dmSpecVersion == kDeviceModeVersion && mode->dmSize == sizeof(DEVMODE);
}

// Brings every field into a range layoutOf and the print job can work with. Values that are not
// known ones fall back to portrait, colour and one-sided.
void sanitize(DEVMODE& mode) {
    mode.dmPaperWidth = std::clamp<LONG>(mode.dmPaperWidth, 250, 20000);
    mode.dmPaperLength = std::clamp<LONG>(mode.dmPaperLength, 250, 20000);
    // A quarter of the shorter side is the most a margin may take, 525 (52.5 mm) on A4, so
    // opposite margins together leave at least half the sheet.
    const LONG narrowest = std::min(mode.dmPaperWidth, mode.dmPaperLength);
    for (LONG& m : mode.dmMargins)
        m = std::clamp<LONG>(m, 0, narrowest / 4);
    mode.dmCopies = std::clamp<short>(mode.dmCopies, 1, 999);
    if (mode.dmOrientation != DMORIENT_LANDSCAPE)
        mode.dmOrientation = DMORIENT_PORTRAIT;
    if (mode.dmColor != DMCOLOR_MONOCHROME)
        mode.dmColor = DMCOLOR_COLOR;
    if (mode.dmDuplex != DMDUP_VERTICAL && mode.dmDuplex != DMDUP_HORIZONTAL)
        mode.dmDuplex = DMDUP_SIMPLEX;
    // A block filled by the program may have no NUL in its name field.
    mode.dmDeviceName[sizeof mode.dmDeviceName - 1] = '\0';
}

// The page setup dialog of the platform, on a printer set up from `mode`.
bool runSettingsDialog(HWND owner, const PrinterIdentity& who, DEVMODE& mode) {
    // An installed answerer takes the dialog's place and changes `mode` itself; its result counts
    // as OK or Cancel.
    if (tables().answerer)
        return tables().answerer(fromQt(who.device).c_str(), mode);
    ensureApplication();
    QPrinter printer(QPrinter::HighResolution);
    if (who.pdf)
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(who.device);
    // Set before the dialog is made, so that it opens on the current settings.
    printer.setPageLayout(layoutOf(mode));
    QPageSetupDialog dialog(&printer, modalParent(owner));
    if (runModal(dialog, owner) != QDialog::Accepted)
        return false;
    // Paper, orientation and margins are read back; copies, colour and duplex keep the values that
    // came in. The page size is that of the unturned sheet, so landscape A4 still gives 2100 by
    // 2970. A cancelled dialog leaves `mode` untouched.
    const QPageLayout layout = printer.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    mode.dmPaperWidth = static_cast<LONG>(mm.width() * 10 + 0.5);
    mode.dmPaperLength = static_cast<LONG>(mm.height() * 10 + 0.5);
    mode.dmOrientation =
        layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    mode.dmMargins[0] = static_cast<LONG>(margins.left() * 10 + 0.5);
    mode.dmMargins[1] = static_cast<LONG>(margins.top() * 10 + 0.5);
    mode.dmMargins[2] = static_cast<LONG>(margins.right() * 10 + 0.5);
    mode.dmMargins[3] = static_cast<LONG>(margins.bottom() * 10 + 0.5);
    return true;
}

} // namespace

// The PDF driver takes any non-empty device name, while a system printer must match a listed name
// exactly, case included. `out` is written only on success.
bool identify(const char* driver, const char* device, PrinterIdentity& out) {
    if (!driver || !device || !*device)
        return false;
    if (equalNoCase(driver, kPdfDriver)) {
        out = {true, toQt(device)};
        return true;
    }
    // Any other driver names a printer of the system by its device name, so that entries
    // written for other drivers still find a printer of that name.
    const QString name = toQt(device);
    if (!systemPrinters().contains(name))
        return false;
    out = {false, name};
    return true;
}

DEVMODE settingsFor(const PrinterIdentity& who, const DEVMODE* mode) {
    DEVMODE settings = driverDefaults(who);
    if (usable(mode)) {
        // One byte longer than the field, so a name that fills it without a NUL still ends.
        char name[sizeof mode->dmDeviceName + 1] = {};
        std::memcpy(name, mode->dmDeviceName, sizeof mode->dmDeviceName);
        // Settings made for another printer do not fit this one.
        if (toQt(name) == who.device)
            settings = *mode;
    }
    sanitize(settings);
    return settings;
}

// The way back from tenths to millimetres: a margin of 127 becomes 12.7. The margins stand in the
// order left, top, right, bottom, as runSettingsDialog stores them.
QPageLayout layoutOf(const DEVMODE& mode) {
    const QPageSize paper(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0),
                          QPageSize::Millimeter);
    const QMarginsF margins(mode.dmMargins[0] / 10.0, mode.dmMargins[1] / 10.0,
                            mode.dmMargins[2] / 10.0, mode.dmMargins[3] / 10.0);
    return QPageLayout(paper,
                       mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait,
                       margins, QPageLayout::Millimeter);
}

} // namespace winsys::qt::printers

namespace winsys {

using namespace winsys::qt::printers;

void installPrinterProfile() {
    setProfileSectionSource(&answerPrinterSection);
}

namespace {

// Whatever part of the program reads the printer sections first, the system's printers are
// there to answer: the answer is installed as the window system is loaded.
[[maybe_unused]] const bool printerProfileInstalled = (installPrinterProfile(), true);

} // namespace

HDEVMODE AllocDeviceMode() {
    PrinterTables& t = tables();
    t.next += 0x10;
    auto block = std::make_unique<DEVMODE>();
    // Without version and size, usable() would refuse the block and the program's settings would
    // be passed over for the defaults.
    block->dmSpecVersion = kDeviceModeVersion;
    block->dmSize = sizeof(DEVMODE);
    t.blocks.emplace(t.next, std::move(block));
    return reinterpret_cast<HDEVMODE>(t.next);
}

// The table keeps ownership. The pointer holds until FreeDeviceMode, since adding other blocks
// does not move this one.
DEVMODE* LockDeviceMode(HDEVMODE handle) {
    PrinterTables& t = tables();
    auto it = t.blocks.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.blocks.end() ? nullptr : it->second.get();
}

void FreeDeviceMode(HDEVMODE handle) {
    tables().blocks.erase(reinterpret_cast<std::uintptr_t>(handle));
}

bool IsPrinterDriver(const char* driver) {
    return driver && (equalNoCase(driver, kPdfDriver) || equalNoCase(driver, kSystemDriver));
}

PrinterSettingsAnswerer installPrinterSettingsAnswerer(PrinterSettingsAnswerer answerer) {
    // Returns the answerer that was there before, so the caller can put it back.
    return std::exchange(tables().answerer, std::move(answerer));
}

int ExtDeviceMode(HWND owner, const char* driver, DEVMODE* out, const char* device, const char*,
                  const DEVMODE* in, const char*, WORD mode) {
    if (!IsPrinterDriver(driver))
        return -1;
    // The size question is answered before the device is looked up, so it works for a printer that
    // does not exist.
    if (mode == 0)
        return static_cast<int>(sizeof(DEVMODE));
    PrinterIdentity who;
    if (!identify(driver, device, who))
        return -1;
    DEVMODE settings = settingsFor(who, nullptr);
    if ((mode & DM_MODIFY) && usable(in)) {
        // A block handed in for modification is taken whatever printer it was made for.
        settings = *in;
        // The block now bears this printer's name, so a later settingsFor for the same printer
        // accepts it.
        copyName(settings.dmDeviceName, who.device);
        sanitize(settings);
    }
    int result = IDOK;
    if (mode & DM_PROMPT) {
        if (!runSettingsDialog(owner, who, settings))
            result = IDCANCEL;
        // The dialog or the answerer may have left values beyond the limits.
        sanitize(settings);
    }
    // After Cancel neither the caller's block nor the kept defaults change.
    if (result == IDOK) {
        if ((mode & DM_COPY) && out)
            *out = settings;
        if (mode & DM_UPDATE)
            tables().defaults[who.device] = settings;
    }
    return result;
}

HDC CreateDC(const char* driver, const char* device, const char*, const DEVMODE* mode) {
    installPrinterProfile();
    PrinterIdentity who;
    if (!identify(driver, device, who))
        return nullptr;
    return createPrinterContext(who, settingsFor(who, mode));
}

} // namespace winsys
