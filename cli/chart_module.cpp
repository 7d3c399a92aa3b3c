/*
 * Draws a trend bar graph or a pie chart without a window and gives it out as data lines, hit-test
 * answers and PNG, SVG or PDF files. varnolt_draw_chart builds one chart from the request and
 * draws it on an image; the data lines and hit tests follow that drawing, and the PNG is the same
 * image saved. The SVG and PDF writers then draw the same chart object again on contexts of their
 * own, so they come last. One picture that fails does not stop the others.
 */
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QFileInfo>
#include <QImage>
#include <QSvgGenerator>

#include "classlib/charts/bar_graph.h"
#include "classlib/charts/pie_chart.h"
#include "cli/chart_output.h"
#include "cli/commands.h"
#include "cli/pdf_job.h"
#include "main/graphs/graph_fill.h"
#include "platform/gui/printing.h"
#include "platform/qt/device_context.h"
#include "platform/qt/window_system.h"

using namespace winsys;

namespace {

constexpr char kTab = '\t';

// The chart on a page of the given size, as printing lays it out: the chart over the whole
// page and the legend framed at its top left.
void drawPage(Graph& chart, HDC hdc, SIZE size) {
    // The fill comes first because a new QImage holds uninitialised pixels, and a later fill would
    // cover the chart.
    const RECT all{0, 0, size.cx, size.cy};
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(hdc, &all, background);
    DeleteObject(background);
    std::uint16_t status = 1;
    chart.WriteToDC(hdc, status, size);
    if (chart.legendWanted)
        chart.PrintLegend(hdc, status, size);
}

// The height must be the one drawPage was given: ticks and reference lines are worked out from it
// here, while the segments come from the chart itself.
void writeTrendLines(std::ostream& out, const TrendGraphData& data, BarGraph& chart, int height) {
    out << "margin" << kTab << chart.GetAxisMargin() << '\n';
    out << "scale" << kTab << chart.scaleMaximum << kTab << chart.tickIntervals << '\n';
    for (const AxisChart::Tick& tick : chart.Ticks(height))
        out << "tick" << kTab << tick.value << kTab << tick.y << '\n';
    // Group centres are evenly spaced: with a first centre of 60 and a pitch of 80, group 2 is
    // written at 60 + 2 * 80 = 220.
    for (int g = 0; g < chart.GetGroupCount(); ++g)
        out << "group" << kTab << g << kTab
            << chart.GetFirstGroupCentre() + g * chart.GetGroupPitch() << kTab << chart.GetXLabel(g)
            << '\n';
    for (int k = 0; k < chart.GetCategoryCount(); ++k)
        out << "category" << kTab << k << kTab << chart.GetCatName(k) << kTab << chart.GetCatRef(k)
            << '\n';
    for (int k = 0; k < chart.GetCategoryCount(); ++k) {
        // A reference of zero or less gets no line, nor does one above the top of the scale; one
        // equal to scaleMaximum still does.
        const std::int64_t reference = chart.GetCatRef(k);
        if (reference > 0 && reference <= chart.scaleMaximum)
            out << "refline" << kTab << k << kTab << chart.ValueY(reference, height) << '\n';
    }
    // The series are indexed by category and then group, but GetAmount takes the group first.
    for (int g = 0; g < chart.GetGroupCount(); ++g)
        for (int k = 0; k < chart.GetCategoryCount(); ++k)
            out << "bar" << kTab << g << kTab << k << kTab
                << data.series[static_cast<std::size_t>(k)].totals[static_cast<std::size_t>(g)]
                << kTab << chart.GetAmount(g, k) << '\n';
    for (const auto& segment : chart.Segments()) {
        const RECT& r = dynamic_cast<const BarRect&>(*segment).Rect();
        out << "segment" << kTab << segment->Category() << kTab << segment->Group() << kTab
            << r.left << kTab << r.top << kTab << r.right << kTab << r.bottom << '\n';
    }
}

void writePieLines(std::ostream& out, const PieChartData& data, PieChart& chart) {
    out << "grand" << kTab << data.grandTotal << '\n';
    out << "threshold" << kTab << data.threshold << '\n';
    for (int k = 0; k < chart.GetCategoryCount(); ++k)
        out << "slice" << kTab << k << kTab << chart.GetCatName(k) << kTab
            << data.slices[static_cast<std::size_t>(k)].total << kTab << chart.GetAmount(k) << '\n';
    for (const auto& segment : chart.Segments()) {
        // The reference cast throws std::bad_cast for a segment of another type, so the chart must
        // be a pie.
        const auto& seg = dynamic_cast<const PieSeg&>(*segment);
        char angle[32] = {};
        std::snprintf(angle, sizeof angle, "%.5f", seg.EndAngle());
        out << "segment" << kTab << seg.Category() << kTab << seg.Centre().x << kTab
            << seg.Centre().y << kTab << seg.Radius() << kTab << angle << '\n';
    }
}

bool writeSvg(Graph& chart, const ChartRequest& r) {
    QSvgGenerator generator;
    generator.setFileName(QString::fromStdString(r.svg));
    generator.setSize(QSize(r.width, r.height));
    // The view box repeats the size, so chart coordinates map one to one onto the picture.
    generator.setViewBox(QRect(0, 0, r.width, r.height));
    generator.setTitle(QString::fromLatin1(chart.GetTitle()));
    HDC hdc = qt::createDeviceDC(&generator, qt::DeviceKind::Memory);
    if (!hdc)
        return false;
    drawPage(chart, hdc, SIZE{r.width, r.height});
    // Released before the file is examined, because QSvgGenerator completes its output only when
    // painting ends.
    qt::releaseDC(hdc);
    const QFileInfo written(QString::fromStdString(r.svg));
    return written.exists() && written.size() > 0;
}

bool writePdf(Graph& chart, const ChartRequest& r) {
    // The job counts as drawn only if NEWFRAME ends the page and ENDDOC then ends the document;
    // after a failed NEWFRAME, ENDDOC is not sent.
    const PdfJob job = printPdfJob(r.pdf, r.documentName, [&chart](HDC dc) {
        std::uint16_t status = 1;
        chart.Print(dc, status);
        return Escape(dc, NEWFRAME, 0, nullptr, nullptr) > 0 &&
               Escape(dc, ENDDOC, 0, nullptr, nullptr) > 0;
    });
    const QFileInfo file(QString::fromStdString(r.pdf));
    return job == PdfJob::written && file.exists() && file.size() > 0;
}

} // namespace

extern "C" int varnolt_draw_chart(const ChartRequest* request) {
    const ChartRequest& r = *request;
    std::ostream& out = *r.out;
    std::ostream& err = *r.err;
    // The chart is drawn without a screen; the command line never shows a window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt reads the platform name when the application is created, so it is set before this call; a
    // value already in the environment is kept.
    qt::ensureApplication();

    std::unique_ptr<Graph> chart;
    BarGraph* bars = nullptr;
    PieChart* pie = nullptr;
    if (r.trends) {
        auto made = makeTrendGraph(*r.trends, nullptr);
        // The raw pointer stays valid after the move below, which passes on only the ownership.
        bars = made.get();
        if (r.ticksSet) {
            bars->tickIntervals = r.tickIntervals;
            // The top of the scale follows from the ticks: 4 intervals of 250 give 1000.
            bars->scaleMaximum = r.tickValue * r.tickIntervals;
        }
        chart = std::move(made);
    } else {
        auto made = makePieChart(*r.pie, nullptr);
        pie = made.get();
        chart = std::move(made);
    }
    chart->legendWanted = r.legend;

    // The drawing the data lines and the hit tests describe, and the PNG picture.
    QImage image(r.width, r.height, QImage::Format_RGB32);
    HDC dc = qt::createDeviceDC(&image, qt::DeviceKind::Memory);
    if (!dc) {
        err << "varnolt-cli: the chart cannot be drawn\n";
        return kExitFindings;
    }
    drawPage(*chart, dc, SIZE{r.width, r.height});
    if (r.data) {
        out << "chart" << kTab << (bars ? "trends" : "pie") << '\n';
        out << "title" << kTab << chart->GetTitle() << '\n';
        out << "size" << kTab << r.width << kTab << r.height << '\n';
        out << "band" << kTab << chart->GetTitleBand() << '\n';
        if (bars)
            writeTrendLines(out, *r.trends, *bars, r.height);
        else
            writePieLines(out, *r.pie, *pie);
    }
    for (const auto& [x, y] : r.hits) {
        int category = 0;
        int group = 0;
        out << "hit" << kTab << x << kTab << y << kTab;
        if (chart->FindGraphCat(POINT{x, y}, category, group, dc))
            out << category << kTab << group << '\n';
        else
            out << "none\n";
    }
    // The hit tests above still need this context, and painting on the image must be over before
    // it is saved.
    qt::releaseDC(dc);

    int result = kExitOk;
    if (!r.png.empty() && !image.save(QString::fromStdString(r.png), "PNG")) {
        err << "varnolt-cli: " << r.png << ": not written\n";
        result = kExitFindings;
    }
    if (!r.svg.empty() && !writeSvg(*chart, r)) {
        err << "varnolt-cli: " << r.svg << ": not written\n";
        result = kExitFindings;
    }
    if (!r.pdf.empty() && !writePdf(*chart, r)) {
        err << "varnolt-cli: " << r.pdf << ": not written\n";
        result = kExitFindings;
    }
    return result;
}
