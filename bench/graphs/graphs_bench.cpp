// Speed of the trend bar graph: a year by every category of a budget of 32,000 transactions,
// its numbers gathered, and the chart filled and drawn into a 1920 x 1080 memory context.
#include <benchmark/benchmark.h>

#include <QImage>

#include "bench/reports/large_budget.h"
#include "main/document/report_parameters.h"
#include "main/graphs/graph_data.h"
#include "main/graphs/graph_fill.h"
#include "platform/qt/device_context.h"
#include "platform/qt/window_system.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Must be called after largeBudget(), because it selects the categories the budget holds at that
// moment.
TrendGraphParameters yearByEveryCategory() {
    TrendGraphParameters settings("Spending of 2025");
    // The budget's dates run from 1 January 2016 to 29 December 2025, so this year holds about a
    // tenth of them, some 3,200 transactions.
    settings.rangeStart = Date(1, 1, 2025);
    settings.rangeEnd = Date(12, 31, 2025);
    settings.showBudgetLine = 1;
    for (BudgetRecord* record : budget().categories)
        settings.select(record->id);
    return settings;
}

void BM_TrendGraphData(benchmark::State& state) {
    largeBudget(kLargeBudget);
    const TrendGraphParameters settings = yearByEveryCategory();
    for (auto _ : state) {
        TrendGraphData data;
        if (buildTrendGraphData(budget(), settings, data) != GraphDataResult::ok)
            state.SkipWithError("the span was refused");
        benchmark::DoNotOptimize(data.series.data());
    }
    // Counts the whole budget, not just the transactions that fall within the year.
    state.SetItemsProcessed(state.iterations() * kLargeBudget);
}
BENCHMARK(BM_TrendGraphData)->Unit(benchmark::kMillisecond);

void BM_TrendGraphDrawn(benchmark::State& state) {
    // The last argument 0 keeps a platform that is already set. It has to come before
    // ensureApplication(), as Qt reads the variable when the application is created.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    winsys::qt::ensureApplication();
    largeBudget(kLargeBudget);
    const TrendGraphParameters settings = yearByEveryCategory();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        // Gathered again in each round, so this time includes the work of BM_TrendGraphData as
        // well as the drawing.
        TrendGraphData data;
        buildTrendGraphData(budget(), settings, data);
        const auto chart = makeTrendGraph(data, nullptr);
        image.fill(Qt::white);
        winsys::HDC dc = winsys::qt::createDeviceDC(&image, winsys::qt::DeviceKind::Memory);
        // Nonzero lets the drawing go on; the axis loops of AxisChart stop once it is zero.
        std::uint16_t status = 1;
        chart->WriteToDC(dc, status, winsys::SIZE{kWidth, kHeight});
        chart->PrintLegend(dc, status, winsys::SIZE{kWidth, kHeight});
        winsys::qt::releaseDC(dc);
        // Keeps the time of an empty chart from passing as a result.
        if (chart->Segments().empty())
            state.SkipWithError("no bar was drawn");
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TrendGraphDrawn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
