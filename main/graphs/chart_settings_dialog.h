#pragma once

#include <algorithm>
#include <iterator>
#include <memory>

#include "main/document/budget.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "platform/gui/dialog.h"

// What the settings dialogs of the trend graph and the pie chart share once their fields are
// read into new settings.

// The block a chart settings dialog is opened with: the settings (null for a new chart) and
// the flag (0: recreate from a window, 1: edit from the list of memorized reports).
template <class Settings>
struct ChartDialogRequest {
    Settings* settings = nullptr;
    int flag = 0;
};

// Titles of charts are held to the chart's title field.
inline constexpr int kChartTitleLimit = 39;

// The title, dates and categories of `from` into `to`, which keeps its id and its place in the
// list of memorized reports.
void assignCategorySet(CategorySetParameters& to, const CategorySetParameters& from);

enum class ChartSettingsOutcome {
    // A refusal was shown, or the settings were memorized: the dialog stays.
    stay,
    // The given settings took the new values: the dialog ends with 1.
    applied,
    // A new chart is shown and owns the settings: the dialog ends with 1.
    shown,
};

// OK (memorize false) or Memorize of a chart settings dialog with the settings `made` from its
// fields: "Duplicate Description" for a title the memorized reports already hold (except when
// recreating a window's chart), a copy into the memorized reports, the new values into the
// given settings (`assign` copies the kind's options), or a new chart window.
template <class Settings, class Assign>
ChartSettingsOutcome finishChartSettings(std::unique_ptr<Settings>& made,
                                         const ChartDialogRequest<Settings>& request, bool memorize,
                                         Assign assign) {
    Settings* given = request.settings;
    if ((memorize || given) && (!given || request.flag == 1) &&
        budget().memorizedReports.findOther(made->title, nullptr, nullptr)) {
        showMessage(msg::kDuplicateDescription, winsys::MB_OK | winsys::MB_ICONSTOP);
        return ChartSettingsOutcome::stay;
    }
    if (memorize && !given) {
        ReportParameters* stored = copyIntoStore(*made);
        if (!stored || !stored->insertInto(budget().memorizedReports)) {
            showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
            return ChartSettingsOutcome::stay;
        }
        budget().modified = true;
        return ChartSettingsOutcome::stay;
    }
    if (given) {
        assignCategorySet(*given, *made);
        assign(*given, *made);
        // A memorized report edited in place is part of the budget.
        if (request.flag == 1)
            budget().modified = true;
        return ChartSettingsOutcome::applied;
    }
    if (made->generate(nullptr) != 1)
        return ChartSettingsOutcome::stay;
    // The new window owns the settings now.
    made.release();
    return ChartSettingsOutcome::shown;
}
