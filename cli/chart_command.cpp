/*
 * Draws a trend graph or pie chart from a budget file, or gives its data. runChart works in fixed
 * stages: check the options, load the file, turn the options or a memorized setting into
 * parameters, build the chart data from budget(), and hand one ChartRequest to drawChart. Option
 * syntax is checked before loading, but category names and memorized titles can only be checked
 * afterwards, so those too end as usage errors. The request points at locals of runChart, which
 * must live until drawChart returns.
 */
#include "cli/chart_command.h"

#include <cstdio>
#include <memory>
#include <optional>

#include <CLI/CLI.hpp>

#include "cli/arguments.h"
#include "cli/chart_output.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"

const char* const kChartUsage =
    "       varnolt-cli chart trends FILE [--from YYYY-MM] [--to YYYY-MM] [--income] [--total]\n"
    "                   [--budget-lines] [--select NAME]... [--memorized TITLE] [--title TEXT]\n"
    "                   [--ticks N --tick-value V] [--size WxH] [--no-legend] [--png OUT]\n"
    "                   [--svg OUT] [--pdf OUT] [--data] [--hit X,Y]...\n"
    "       varnolt-cli chart pie FILE [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--income]\n"
    "                   [--select NAME]... [--memorized TITLE] [--title TEXT] [--size WxH]\n"
    "                   [--no-legend] [--png OUT] [--svg OUT] [--pdf OUT] [--data] [--hit "
    "X,Y]...\n";

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kSmallestSide = 50;
constexpr int kLargestSide = 8000;
// Five months back plus the end month make six.
constexpr int kTrendMonthsBack = 5;

// Holds the options as typed; the code below takes an empty text as not given. Dates stay text
// because their form depends on the chart kind, which is known only after parsing.
struct ChartOptions {
    std::string kind;
    std::string file;
    std::string from;
    std::string to;
    bool income = false;
    bool total = false;
    bool budgetLines = false;
    std::vector<std::string> select;
    std::string memorized;
    std::string title;
    std::optional<int> ticks;
    // Optional, so that a tick value of 0 can be told from none given.
    std::optional<std::int64_t> tickValue;
    std::string size;
    bool noLegend = false;
    std::string png;
    std::string svg;
    std::string pdf;
    bool data = false;
    std::vector<std::string> hits;
    // Options that choose the data, refused beside --memorized.
    bool choosesData = false;
};

int usage(std::ostream& err, const std::string& problem) {
    err << "varnolt-cli: chart: " << problem << "\nusage:\n" << kChartUsage;
    return kExitUsage;
}

// "YYYY-MM" as the first of that month.
bool isoMonth(const std::string& text, Date& month) {
    int year = 0;
    int number = 0;
    char rest = 0;
    // The length and dash tests force a two-digit month, so 2001-3 is refused. month is written
    // only on success.
    if (text.size() != 7 || text[4] != '-' ||
        std::sscanf(text.c_str(), "%4d-%2d%c", &year, &number, &rest) != 2 || number < 1 ||
        number > 12 || year < 1)
        return false;
    month = Date(static_cast<std::int8_t>(number), 1, static_cast<std::int16_t>(year));
    return true;
}

// Accepts 640x480 but not 640x480px, where %c converts a third item. width and height may be
// overwritten even when the result is false.
bool parseSize(const std::string& text, int& width, int& height) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2 &&
           width >= kSmallestSide && width <= kLargestSide && height >= kSmallestSide &&
           height <= kLargestSide;
}

// Negative coordinates are accepted, and the point is not compared with the chart's size here.
bool parsePoint(const std::string& text, std::array<int, 2>& point) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%d,%d%c", &point[0], &point[1], &rest) == 2;
}

// Fills o and makes the checks that need no budget. On false, problem holds the text for the usage
// message.
bool parseOptions(const std::vector<std::string>& args, ChartOptions& o, std::string& problem) {
    CLI::App app("varnolt-cli chart");
    ownOptions(app);
    std::vector<std::string> words;
    std::vector<CLI::Option*> dataOptions = {
        app.add_option("--from", o.from),
        app.add_option("--to", o.to),
        app.add_flag("--income", o.income),
        app.add_flag("--total", o.total),
        app.add_flag("--budget-lines", o.budgetLines),
        app.add_option("--select", o.select)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll),
    };
    app.add_option("--memorized", o.memorized);
    app.add_option("--title", o.title);
    CLI::Option* ticks = app.add_option("--ticks", o.ticks);
    CLI::Option* tickValue = app.add_option("--tick-value", o.tickValue);
    app.add_option("--size", o.size);
    app.add_flag("--no-legend", o.noLegend);
    app.add_option("--png", o.png);
    app.add_option("--svg", o.svg);
    app.add_option("--pdf", o.pdf);
    app.add_flag("--data", o.data);
    app.add_option("--hit", o.hits)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    if (!parseOwnOptions(app, args, words, problem))
        return false;
    if (words.size() != 2 || (words[0] != "trends" && words[0] != "pie")) {
        problem = "takes trends or pie and one file";
        return false;
    }
    o.kind = words[0];
    o.file = words[1];
    // Goes by whether an option was given and not by its value, so runChart can refuse it beside
    // --memorized.
    for (const CLI::Option* option : dataOptions)
        o.choosesData = o.choosesData || option->count() > 0;
    const bool pie = o.kind == "pie";
    // --income and --select are not in this test because both kinds of chart use them.
    if (pie && (o.total || o.budgetLines || ticks->count() || tickValue->count())) {
        problem = "--total, --budget-lines, --ticks and --tick-value are for trends";
        return false;
    }
    // runChart reads tickValue whenever ticks is set, so one without the other must not get past
    // here.
    if (ticks->count() != tickValue->count()) {
        problem = "--ticks and --tick-value go together";
        return false;
    }
    if (o.ticks && *o.ticks < 1) {
        problem = "--ticks takes a number of 1 or more";
        return false;
    }
    if (o.tickValue && *o.tickValue < 0) {
        problem = "--tick-value takes a number of 0 or more";
        return false;
    }
    // A throwaway, as the texts are only tested here. trendSettings and pieSettings parse them
    // again and ignore the result, which relies on this check.
    Date date;
    for (const std::string* text : {&o.from, &o.to}) {
        if (text->empty())
            continue;
        if (!pie && !isoMonth(*text, date)) {
            problem = "not a month (YYYY-MM): " + *text;
            return false;
        }
        if (pie && !isoDate(*text, date)) {
            problem = "not a date (YYYY-MM-DD): " + *text;
            return false;
        }
    }
    return true;
}

// Gives the first memorized report of the wanted type with exactly this title, or null.
// dynamic_cast passes over the other types in the list, so a trend graph and a pie chart may share
// a title. The pointer is to the stored record itself, so callers clone it before they change
// anything.
template <typename Settings>
Settings* memorizedSettings(const std::string& title) {
    for (BudgetRecord* record : budget().memorizedReports) {
        auto* settings = dynamic_cast<Settings*>(record);
        if (settings && title == settings->title)
            return settings;
    }
    return nullptr;
}

// The ids of the categories named, which must be of the kind charted.
bool selectNamed(const std::vector<std::string>& names, bool expenses,
                 CategorySetParameters& settings, std::string& problem) {
    // Categories are selected as the names are read, so a bad name leaves the earlier ones
    // selected; both callers then drop the settings.
    const std::int16_t kind = expenses ? CategoryBase::kExpense : CategoryBase::kIncome;
    for (const std::string& name : names) {
        const auto* category =
            dynamic_cast<const CategoryBase*>(budget().categories.findByKey(name.c_str()));
        if (!category) {
            problem = "no category named \"" + name + "\"";
            return false;
        }
        if (category->kind != kind) {
            problem = "\"" + name + "\" is not an " + std::string(expenses ? "expense" : "income") +
                      " category";
            return false;
        }
        settings.select(category->id);
    }
    return true;
}

// Makes the parameters from a memorized graph or from the options, never a mix, except that
// --title applies to both. Returns null with problem set when a title or category is not found or
// nothing was chosen to chart.
std::unique_ptr<TrendGraphParameters> trendSettings(const ChartOptions& o, std::string& problem) {
    auto made = std::make_unique<TrendGraphParameters>();
    TrendGraphParameters& settings = *made;
    if (!o.memorized.empty()) {
        const TrendGraphParameters* stored = memorizedSettings<TrendGraphParameters>(o.memorized);
        if (!stored) {
            problem = "no memorized trend graph titled \"" + o.memorized + "\"";
            return nullptr;
        }
        // A copy in no list: the stored setting stays as it is.
        made.reset(static_cast<decltype(made)::element_type*>(stored->clone().release()));
    } else {
        if (o.select.empty() && !o.total) {
            problem = "trends needs --select or --total";
            return nullptr;
        }
        settings.setTitle(messages().text(msg::kTrendGraphTitle));
        // The dialog's first graph: the six months ending with this one.
        Date end = today();
        if (!o.to.empty())
            isoMonth(o.to, end);
        // The start is counted from the end, so --to alone moves the whole range.
        Date start = end;
        start.add_mon(-kTrendMonthsBack);
        if (!o.from.empty())
            isoMonth(o.from, start);
        // Whole months are charted, so the ends go to the first and last day: --to 2001-03 alone
        // gives 2000-10-01 to 2001-03-31.
        start.day = 1;
        end.day = static_cast<std::int8_t>(end.days_in_mon());
        settings.rangeStart = start;
        settings.rangeEnd = end;
        settings.showExpenses = o.income ? 0 : 1;
        settings.showTotal = o.total ? 1 : 0;
        settings.showBudgetLine = o.budgetLines ? 1 : 0;
        // With --total, names given by --select are not looked up.
        if (!o.total && !selectNamed(o.select, !o.income, settings, problem))
            return nullptr;
    }
    // Goes through made, since settings refers to the object that the memorized branch has
    // replaced.
    if (!o.title.empty())
        made->setTitle(o.title.c_str());
    return made;
}

// Follows the course of trendSettings, but with exact days for the range and with --select left
// optional.
std::unique_ptr<PieChartParameters> pieSettings(const ChartOptions& o, std::string& problem) {
    auto made = std::make_unique<PieChartParameters>();
    PieChartParameters& settings = *made;
    if (!o.memorized.empty()) {
        const PieChartParameters* stored = memorizedSettings<PieChartParameters>(o.memorized);
        if (!stored) {
            problem = "no memorized pie chart titled \"" + o.memorized + "\"";
            return nullptr;
        }
        // A copy in no list: the stored setting stays as it is.
        made.reset(static_cast<decltype(made)::element_type*>(stored->clone().release()));
    } else {
        settings.setTitle(messages().text(msg::kPieChartTitle));
        // The dialog's first chart: from the first of this month to today.
        Date end = today();
        if (!o.to.empty())
            isoDate(o.to, end);
        // The start falls in the month of the end: --to 2001-03-20 alone gives 2001-03-01 to
        // 2001-03-20.
        Date start = end;
        start.day = 1;
        if (!o.from.empty())
            isoDate(o.from, start);
        settings.rangeStart = start;
        settings.rangeEnd = end;
        settings.showExpenses = o.income ? 0 : 1;
        if (o.select.empty()) {
            // Every simple category of the kind, never a major one.
            settings.allCategories = 1;
            // The ids are selected one by one in addition to the flag, so the selection is filled
            // whether or not names were given.
            const std::int16_t kind = o.income ? CategoryBase::kIncome : CategoryBase::kExpense;
            for (BudgetRecord* record : budget().categories) {
                const auto* category = dynamic_cast<const Category*>(record);
                if (category && category->kind == kind)
                    settings.select(category->id);
            }
        } else if (!selectNamed(o.select, !o.income, settings, problem)) {
            return nullptr;
        }
    }
    if (!o.title.empty())
        made->setTitle(o.title.c_str());
    return made;
}

} // namespace

int runChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ChartOptions o;
    std::string problem;
    if (!parseOptions(args, o, problem))
        return usage(err, problem);
    // --title, --size, --ticks and the output options may still go with a memorized setting, as
    // they leave its choice of data alone.
    if (!o.memorized.empty() && o.choosesData)
        return usage(err, "--memorized takes its data from the stored setting: --from, --to, "
                          "--income, --total, --budget-lines and --select are refused");
    ChartRequest request;
    request.width = kDefaultWidth;
    request.height = kDefaultHeight;
    if (!o.size.empty() && !parseSize(o.size, request.width, request.height))
        return usage(err, "--size takes WxH, each side 50 to 8000");
    // A malformed point is refused here, before the file is opened.
    for (const std::string& text : o.hits) {
        std::array<int, 2> point{};
        if (!parsePoint(text, point))
            return usage(err, "--hit takes X,Y");
        request.hits.push_back(point);
    }

    // Made before the load and kept to the end of the function, so it still exists while the chart
    // is drawn.
    CliSession session(err);
    LoadReport report;
    if (!load(o.file, report, err))
        return kExitUnreadable;
    // A file that loads but fails this test ends with the findings code and not the unreadable
    // one, and nothing is drawn.
    if (!loadedWhole(o.file, report, err))
        return kExitFindings;

    // Both are declared outside the branches because request keeps a pointer to the one that gets
    // filled.
    TrendGraphData trends;
    PieChartData pie;
    GraphDataResult result = GraphDataResult::ok;
    if (o.kind == "trends") {
        const auto settings = trendSettings(o, problem);
        if (!settings)
            return usage(err, problem);
        result = buildTrendGraphData(budget(), *settings, trends);
        request.trends = &trends;
    } else {
        const auto settings = pieSettings(o, problem);
        if (!settings)
            return usage(err, problem);
        result = buildPieChartData(budget(), *settings, pie);
        request.pie = &pie;
    }
    // The range is judged only now, as its ends may come from defaults or from a memorized
    // setting.
    if (result == GraphDataResult::dateRangeInvalid) {
        err << "varnolt-cli: " << dateRangeInvalidText() << '\n';
        return kExitFindings;
    }

    request.legend = !o.noLegend;
    // parseOptions lets the two tick options through only as a pair, so *o.tickValue has a value
    // here.
    if (o.ticks) {
        request.ticksSet = true;
        request.tickIntervals = *o.ticks;
        request.tickValue = *o.tickValue;
    }
    request.png = o.png;
    request.svg = o.svg;
    request.pdf = o.pdf;
    // With no output file named, the data is asked for even without --data, so a plain call still
    // gives a result.
    request.data = o.data || (o.png.empty() && o.svg.empty() && o.pdf.empty());
    // The local keeps the text behind documentName alive until drawChart returns.
    const std::string title = request.trends ? trends.title : pie.title;
    request.documentName = title.c_str();
    request.out = &out;
    request.err = &err;
    return drawChart(request, err);
}
