/*
 * Carries out the report commands on the active window and connects the reports to the document
 * layer. installReports fills two hooks and the command table; the window commands then reach
 * their function through onActiveChild, which supplies the window. Refresh, Recreate and the
 * balance report call generate on a settings object, and Recreate first lets the user edit it.
 * Memorize and Recall share the budget's list of memorized reports.
 */
#include "main/reports/report_commands.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "main/dialogs/select_dialog.h"
#include "main/document/budget.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/reports/account_history_dialog.h"
#include "main/reports/install.h"
#include "main/reports/report_dialog.h"
#include "main/reports/report_generate.h"
#include "main/reports/search_dialog.h"
#include "main/reports/trends_dialog.h"
#include "main/shell/frame_window.h"
#include "main/shell/mdi_child.h"
#include "main/shell/shell_state.h"
#include "resources/help/help_contexts.h"

using namespace winsys;

namespace {

constexpr int kRecallHelp = help_contexts::dialogTopic("VARNOLT_REPORT_SELECT");

// With no active child the command does nothing, so the functions passed here can take the window
// by reference.
void onActiveChild(FrameWindow& frameWindow, void (*command)(MdiChildWindow&)) {
    if (MdiChildWindow* child = frameWindow.activeChild())
        command(*child);
}

} // namespace

void retitleWindow(MdiChildWindow& child) {
    char text[ReportParameters::kTitleSize] = {};
    // The dialog edits this copy in place, so any result but 1 leaves the caption alone. A longer
    // caption is cut to fit.
    std::snprintf(text, sizeof text, "%s", child.title);
    if (DialogBoxParam(shell().resources, "VARNOLT_NEW_REPORT_TITLE", frame().window,
                       NEWREPORTTITLEPROC, reinterpret_cast<LPARAM>(text)) == 1)
        child.setTitle(text);
}

void memorizeWindow(MdiChildWindow& child) {
    ReportParameters* settings = child.reportParameters();
    if (!settings)
        return;
    RecordList& memorized = budget().memorizedReports;
    if (memorized.findOther(settings->title, nullptr, nullptr)) {
        showMessage(msg::kDuplicateDescription, MB_OK | MB_ICONSTOP);
        return;
    }
    // The list keeps a copy of its own: it must outlive the window, and the window's later
    // Title or Recreate leave the memorized report as it was memorized.
    ReportParameters* stored = copyIntoStore(*settings);
    if (!stored || !stored->insertInto(memorized)) {
        showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
        return;
    }
    // A memorized report is part of the budget: without this a Memorize followed by Exit would
    // lose it without a question.
    budget().modified = true;
}

void refreshWindow(MdiChildWindow& child) {
    if (ReportParameters* settings = child.reportParameters())
        settings->generate(child.hwnd);
}

void recreateWindow(MdiChildWindow& child) {
    ReportParameters* settings = child.reportParameters();
    // Flag 0 marks settings that belong to a window. Settings that no edit hook takes yield 0, and
    // the window then stays as it is.
    if (settings && settings->editParameters(0) == 1)
        settings->generate(child.hwnd);
}

void recallReports(FrameWindow& frameWindow) {
    SelectParameters parameters;
    parameters.caption = messages().text(msg::kRecallReportTitle);
    parameters.list = &budget().memorizedReports;
    parameters.recordType = kReportRecord;
    parameters.helpContext = kRecallHelp;
    openSelectionList(frameWindow.hwnd, "VARNOLT_REPORT_SELECT", parameters);
}

void showAccountBalances() {
    auto settings =
        std::make_unique<AccountBalanceParameters>(messages().text(msg::kAccountBalanceTitle));
    // A result of 1 means the settings have been taken over, by a new window or, when a window of
    // that caption was open already, by the generator, which has then deleted them. The pointer
    // must be let go without being touched; on 0 it is still owned here.
    if (settings->generate(nullptr) == 1)
        settings.release();
}

void installReports() {
    DocumentDialogs& hooks = dialogs();
    // The old hook is read before it is replaced and captured by value; read later, the lambda
    // would call itself.
    auto previousGenerate = hooks.generateReport;
    hooks.generateReport = [previousGenerate](ReportParameters& settings, HWND window) {
        if (settings.kind == ReportParameters::kAccountBalance ||
            settings.kind == ReportParameters::kTransactionReport)
            return generateReportWindow(settings, window);
        return previousGenerate ? previousGenerate(settings, window) : 0;
    };
    auto previousEdit = hooks.editReportParameters;
    hooks.editReportParameters = [previousEdit](ReportParameters& settings, int flag) {
        // The type decides here, not the kind, so account balance settings go on to the earlier
        // hook, or give 0 without one.
        if (auto* transactions = dynamic_cast<TransactionReportParameters*>(&settings))
            return openReportDialog(transactions, flag);
        return previousEdit ? previousEdit(settings, flag) : 0;
    };

    auto& commands = shell().commands;
    commands[cmd::kTransactionReport] = [](FrameWindow&, int) { openReportDialog(nullptr, 0); };
    commands[cmd::kAccountsReport] = [](FrameWindow&, int) { showAccountBalances(); };
    commands[cmd::kClipboard] = [](FrameWindow& f, int) {
        onActiveChild(f, [](MdiChildWindow& child) { child.copyToClipboard(); });
    };
    commands[cmd::kRetitleWindow] = [](FrameWindow& f, int) { onActiveChild(f, retitleWindow); };
    commands[cmd::kMemorizeWindow] = [](FrameWindow& f, int) { onActiveChild(f, memorizeWindow); };
    commands[cmd::kRefreshWindow] = [](FrameWindow& f, int) { onActiveChild(f, refreshWindow); };
    commands[cmd::kRecallReport] = [](FrameWindow& f, int) { recallReports(f); };
    commands[cmd::kRecreateWindow] = [](FrameWindow& f, int) { onActiveChild(f, recreateWindow); };
    installTrendsReport();
    installAccountHistoryReport();
    installTransactionSearch();
}
