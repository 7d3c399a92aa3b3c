/*
 * Turns computed chart data into chart objects ready to draw. Each function gives the constructor
 * the counts, then fills the chart by index, so entry k of the data stays category k of the chart.
 * Exact totals are cut to whole units on the way: 1299 goes in as 12.
 */
#include "main/graphs/graph_fill.h"

std::unique_ptr<BarGraph> makeTrendGraph(const TrendGraphData& data, winsys::HWND parent) {
    const int categories = static_cast<int>(data.series.size());
    const int months = static_cast<int>(data.months.size());
    auto chart = std::make_unique<BarGraph>(data.title.c_str(), categories, months, parent);
    for (int m = 0; m < months; ++m)
        chart->SetXLabel(m, data.groupLabels[static_cast<std::size_t>(m)].c_str());
    for (int k = 0; k < categories; ++k) {
        const TrendGraphData::Series& series = data.series[static_cast<std::size_t>(k)];
        chart->SetCatName(k, series.name.c_str());
        for (int m = 0; m < months; ++m)
            chart->SetAmount(m, k, wholeUnits(series.totals[static_cast<std::size_t>(m)]));
        // Zero stands for no budget, so such a series gets no reference value at all.
        if (series.reference != 0)
            chart->SetCatRef(k, wholeUnits(series.reference));
    }
    return chart;
}

std::unique_ptr<PieChart> makePieChart(const PieChartData& data, winsys::HWND parent) {
    const int categories = static_cast<int>(data.slices.size());
    auto chart = std::make_unique<PieChart>(data.title.c_str(), categories, parent);
    for (int k = 0; k < categories; ++k) {
        const PieChartData::Slice& slice = data.slices[static_cast<std::size_t>(k)];
        // The percentage in the label was worked out from exact totals, so cutting the amounts
        // does not change it.
        chart->SetCatName(k, slice.label.c_str());
        chart->SetAmount(k, wholeUnits(slice.total));
    }
    return chart;
}
