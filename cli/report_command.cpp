#include "cli/report_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_balance_report.h"
#include "main/reports/report_font.h"
#include "main/reports/report_printing.h"
#include "main/reports/transaction_report.h"
#include "platform/core/profile.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/printing.h"
#include "platform/qt/window_system.h"

namespace {

constexpr int kDocumentName = 11;
constexpr int kDefaultTenths = 100;

int printPdf(const ReportItems& items, const std::string& path, std::ostream& err) {
    // The PDF printer draws without a screen; the command line never shows a window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    winsys::qt::ensureApplication();
    winsys::FileChooser previous =
        winsys::installFileChooser([path](winsys::OPENFILENAME& ofn, bool) -> winsys::BOOL {
            if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile)
                return winsys::FALSE;
            std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
            return winsys::TRUE;
        });
    int result = kExitOk;
    winsys::HDC dc =
        winsys::CreateDC(winsys::kPdfDriver, winsys::kPdfDevice, winsys::kPdfPort, nullptr);
    const char* name = messages().text(kDocumentName);
    if (!dc) {
        err << "varnolt-cli: the PDF printer cannot be opened\n";
        result = kExitUnreadable;
    } else if (winsys::Escape(dc, winsys::STARTDOC, static_cast<int>(std::strlen(name)), name,
                              nullptr) <= 0) {
        err << "varnolt-cli: " << path << ": not written\n";
        result = kExitFindings;
    } else {
        char face[winsys::LF_FACESIZE] = {};
        winsys::GetProfileString("Varnolt", "ScreenTypeFace", "", face, sizeof face);
        const int points = static_cast<int>(winsys::GetProfileInt("Varnolt", "ScreenTypeSize", 0));
        const ReportFont* font =
            reportFonts().fromFace(face, points > 0 ? points * 10 : kDefaultTenths);
        std::uint16_t printing = 1;
        printReportItems(dc, items, *font, &printing);
    }
    if (dc)
        winsys::DeleteDC(dc);
    winsys::installFileChooser(std::move(previous));
    reportFonts().clear();
    return result;
}

} // namespace

bool makeTransactionSettings(const ReportRequest& request, TransactionReportParameters& settings,
                             std::string& error) {
    const int defaultTitle =
        request.detail ? msg::kTransactionDetailTitle : msg::kTransactionSummaryTitle;
    settings.setTitle(request.titleGiven ? request.title.c_str() : messages().text(defaultTitle));
    // The defaults of the report dialog's first use: this month up to today.
    settings.rangeEnd = today();
    if (!request.to.empty() && !isoDate(request.to, settings.rangeEnd)) {
        error = "not a date (YYYY-MM-DD): " + request.to;
        return false;
    }
    settings.rangeStart = settings.rangeEnd;
    settings.rangeStart.day = 1;
    if (!request.from.empty() && !isoDate(request.from, settings.rangeStart)) {
        error = "not a date (YYYY-MM-DD): " + request.from;
        return false;
    }
    settings.showIncome = request.income ? 1 : 0;
    settings.showDetail = request.detail ? 1 : 0;
    settings.byCategory = request.byCategory ? 1 : 0;
    if (!request.select.empty()) {
        const RecordList& list = request.byCategory ? budget().categories : budget().accounts;
        const BudgetRecord* record = list.findByKey(request.select.c_str());
        if (!record) {
            error = std::string(request.byCategory ? "no category" : "no account") + " named \"" +
                    request.select + "\"";
            return false;
        }
        settings.select(record->id);
    }
    return true;
}

bool buildRequestedReport(const ReportRequest& request, ReportItems& items, std::string& error) {
    items.reserve();
    if (request.kind == ReportRequest::accounts) {
        buildAccountBalanceReport(items, kTextMetrics);
        return true;
    }
    TransactionReportParameters settings;
    if (!makeTransactionSettings(request, settings, error))
        return false;
    buildTransactionReport(settings, items);
    return true;
}

int printReport(const ReportRequest& request, std::ostream& out, std::ostream& err) {
    ReportItems items;
    std::string error;
    if (!buildRequestedReport(request, items, error)) {
        err << "varnolt-cli: " << error << '\n';
        return kExitUsage;
    }
    if (!request.pdf.empty())
        return printPdf(items, request.pdf, err);
    out << reportText(items);
    return kExitOk;
}
