/*
 * Runs three modal dialogs that edit the chart of one ChartWindow. An opener passes the window, or
 * a request naming window and category, as the dialog parameter, and the matching procedure hands
 * it to runDialog with a factory for the dialog's class. open() fills the controls from the chart,
 * drawItem() paints the lines of the owner-drawn lists, and command() acts on OK. Fields that can
 * be refused are checked before the chart is fetched again and changed. List lines carry numbers
 * instead of strings, so filling, painting and reading must agree on what a number means.
 */
#include "main/graphs/chart_dialogs.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "classlib/charts/axis_chart.h"
#include "classlib/charts/graph.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/program_state.h"
#include "main/graphs/chart_window.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "resources/help/help_contexts.h"

using namespace winsys;

namespace {

constexpr int kTitleHelp = help_contexts::dialogTopic("VARNOLT_SET_NEW_TITLE_DIALOG");
constexpr int kOptionsHelp = help_contexts::dialogTopic("VARNOLT_GRAPH_OPTIONS");
constexpr int kStyleHelp = help_contexts::dialogTopic("VARNOLT_SET_BAR_DIALOG");
constexpr int kButtons[] = {kHelpButton, IDOK, IDCANCEL};

bool isSelected(const DRAWITEMSTRUCT& item) {
    return (item.itemState & ODS_SELECTED) != 0;
}

// The line's background: highlighted while it is the chosen line of an open list.
void fillBackground(const DRAWITEMSTRUCT& item) {
    // FillRect takes the brush directly, without selecting it into the context, so it can be
    // deleted right after the fill.
    HBRUSH background =
        CreateSolidBrush(GetSysColor(isSelected(item) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(item.hDC, &item.rcItem, background);
    DeleteObject(background);
}

// Gives CB_ERR, which is -1, while no line is chosen; the OK handlers test for a negative result.
int selection(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0));
}

// The item data is the number given to CB_ADDSTRING: a pen width, a colour or a hatch style. Check
// selection() first, because without a chosen line there is no item to ask about.
LONG_PTR selectedData(HWND dialog, int id) {
    return SendDlgItemMessage(dialog, id, CB_GETITEMDATA,
                              static_cast<WPARAM>(selection(dialog, id)), 0);
}

// A whole number typed in a field: an empty field is 0; false for anything but digits.
bool readCount(HWND dialog, int id, std::int64_t& value) {
    const std::string text = controlText(dialog, id, 18);
    value = 0;
    if (text.empty())
        return true;
    // from_chars stops at the first character that doesn't fit, so "12a" fails the end test. It
    // does accept a minus sign, so "-5" parses and is refused by the sign test. A number too large
    // for 64 bits sets the error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// ---- Title ----

namespace title_ids {
constexpr int kTitle = 3;
} // namespace title_ids

// Holds the window by reference, which works because the dialog is modal and the caller's window
// stays in place around it. An empty title is accepted.
struct GraphTitleDialog final : ProgramDialog {
    GraphTitleDialog(HWND hwnd, ChartWindow& given) : ProgramDialog(hwnd), window(given) {}
    DialogTraits traits() const override { return DialogTraits{kTitleHelp, kButtons, {}}; }
    bool open() override {
        // EM_LIMITTEXT restricts typing only; the same length is used again when the text is read
        // back on OK.
        SendDlgItemMessage(hwnd(), title_ids::kTitle, EM_LIMITTEXT, Graph::kTitleLength, 0);
        if (Graph* chart = window.chart())
            SetDlgItemText(hwnd(), title_ids::kTitle, chart->GetTitle());
        return true;
    }
    bool command(int id, WORD, HWND) override {
        // False leaves other commands, Cancel and Help among them, to the caller.
        if (id != IDOK)
            return false;
        const std::string text = controlText(hwnd(), title_ids::kTitle, Graph::kTitleLength);
        if (Graph* chart = window.chart())
            chart->SetTitle(text.c_str());
        // EndDialog only marks the dialog for closing and returns, so the repaint below still
        // runs.
        EndDialog(hwnd(), 1);
        window.redraw();
        return true;
    }

    ChartWindow& window;
};

// ---- Options ----

namespace option_ids {
constexpr int kAxisWidth = 3;
constexpr int kBarWidth = 4;
constexpr int kTickCount = 5;
constexpr int kTickValue = 6;
} // namespace option_ids

// Widths run from 1 to this number. Width w sits on list line w - 1 and in pens[w - 1], so both
// lists and the pen array depend on the same offset.
constexpr int kWidths = 5;

// Owns one pen for each width from open() until destruction, so that drawItem() can use them on
// every repaint of a list line.
struct GraphOptionsDialog final : ProgramDialog {
    GraphOptionsDialog(HWND hwnd, ChartWindow& given) : ProgramDialog(hwnd), window(given) {}
    // Entries are still null when open() returned early or a pen could not be created.
    ~GraphOptionsDialog() override {
        for (HPEN pen : pens)
            if (pen)
                DeleteObject(pen);
    }
    DialogTraits traits() const override { return DialogTraits{kOptionsHelp, kButtons, {}}; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    bool drawItem(const DRAWITEMSTRUCT& item) override;

    ChartWindow& window;
    std::array<HPEN, kWidths> pens{};
};

bool GraphOptionsDialog::open() {
    // Only charts with axes have these settings; for another kind this is null and the dialog
    // gives up before making any pen.
    AxisChart* chart = window.axisChart();
    if (!chart)
        return false;
    const HWND hdlg = hwnd();
    // The width itself goes in as the string parameter. That relies on owner-drawn boxes that hold
    // no strings, where the value becomes the item data.
    for (int width = 1; width <= kWidths; ++width) {
        pens[static_cast<std::size_t>(width - 1)] = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
        for (int id : {option_ids::kBarWidth, option_ids::kAxisWidth})
            SendDlgItemMessage(hdlg, id, CB_ADDSTRING, 0, width);
    }
    SendDlgItemMessage(hdlg, option_ids::kBarWidth, CB_SETCURSEL,
                       static_cast<WPARAM>(chart->GetRectPenWidth() - 1), 0);
    SendDlgItemMessage(hdlg, option_ids::kAxisWidth, CB_SETCURSEL,
                       static_cast<WPARAM>(chart->GetScalePenWidth() - 1), 0);
    const int intervals = chart->tickIntervals;
    SetDlgItemText(hdlg, option_ids::kTickCount, std::to_string(intervals).c_str());
    // The field shows the value of one interval: a maximum of 1000 over 4 intervals gives 250.
    // Without intervals it shows 0 instead of dividing by zero.
    const std::int64_t step = intervals > 0 ? chart->scaleMaximum / intervals : 0;
    SetDlgItemText(hdlg, option_ids::kTickValue, std::to_string(step).c_str());
    return true;
}

bool GraphOptionsDialog::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != option_ids::kBarWidth && item.CtlID != option_ids::kAxisWidth)
        return false;
    fillBackground(item);
    const auto width = static_cast<int>(item.itemData);
    // An item number of -1 means the box is empty, so only the background is painted. The range
    // test keeps the index into pens within bounds.
    if (item.itemID == UINT(-1) || width < 1 || width > kWidths)
        return true;
    const RECT& r = item.rcItem;
    const int y = (r.top + r.bottom) / 2;
    // The pens belong to the dialog, so the earlier pen is put back: a pen still selected into a
    // context can't be deleted properly later.
    HPEN previous = SelectObject(item.hDC, pens[static_cast<std::size_t>(width - 1)]);
    MoveToEx(item.hDC, r.left + 4, y, nullptr);
    LineTo(item.hDC, r.right - 4, y);
    SelectObject(item.hDC, previous);
    return true;
}

bool GraphOptionsDialog::command(int id, WORD, HWND) {
    if (id != IDOK)
        return false;
    const HWND hdlg = hwnd();
    // Every check comes before the first change, so a refused field leaves the chart as it was and
    // the dialog open.
    for (int box : {option_ids::kBarWidth, option_ids::kAxisWidth}) {
        if (selection(hdlg, box) < 0) {
            refuse(hdlg, msg::kWidthNotSelected, box);
            return true;
        }
    }
    // An empty field reads as 0 and is refused here, since at least one interval is needed. The
    // upper bound is 32767.
    std::int64_t intervals = 0;
    if (!readCount(hdlg, option_ids::kTickCount, intervals) || intervals < 1 ||
        intervals > INT16_MAX) {
        refuse(hdlg, msg::kTickMarksInvalid, option_ids::kTickCount);
        return true;
    }
    // Here an empty field is accepted and counts as 0.
    std::int64_t step = 0;
    if (!readCount(hdlg, option_ids::kTickValue, step)) {
        refuse(hdlg, msg::kTickValueInvalid, option_ids::kTickValue);
        return true;
    }
    // Fetched anew rather than kept from open(), because replacing the window's chart destroys the
    // old one.
    AxisChart* chart = window.axisChart();
    if (chart) {
        chart->SetScalePenWidth(static_cast<int>(selectedData(hdlg, option_ids::kAxisWidth)));
        chart->SetRectPenWidth(static_cast<int>(selectedData(hdlg, option_ids::kBarWidth)));
        // The product below reverses the division in open(): 4 intervals of 250 give a maximum of
        // 1000.
        chart->tickIntervals = static_cast<int>(intervals);
        // A value of 0 gives the automatic scale back.
        chart->scaleMaximum = step * intervals;
    }
    EndDialog(hdlg, 1);
    window.redraw();
    return true;
}

// ---- Category style ----

namespace style_ids {
constexpr int kColor = 3;
constexpr int kPattern = 4;
constexpr int kHeading = 5;
constexpr int kName = 6;
} // namespace style_ids

// The position in this table is also the line number in the list, so the box must keep the order
// in which lines are added.
constexpr std::array<COLORREF, 8> kColors = {
    RGB(0, 0, 0),   RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
// The HS_ hatch styles start at 0, so -1 can't be mistaken for one of them.
constexpr int kSolid = -1;
constexpr std::array<int, 7> kPatterns = {kSolid,       HS_BDIAGONAL,  HS_CROSS,   HS_DIAGCROSS,
                                          HS_FDIAGONAL, HS_HORIZONTAL, HS_VERTICAL};

// Keeps its own copy of the request, but the window inside it is only pointed to, not owned.
struct CategoryStyleDialog final : ProgramDialog {
    CategoryStyleDialog(HWND hwnd, const CategoryStyleRequest& given)
        : ProgramDialog(hwnd), request(given) {}
    DialogTraits traits() const override { return DialogTraits{kStyleHelp, kButtons, {}}; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;
    bool drawItem(const DRAWITEMSTRUCT& item) override;

    CategoryStyleRequest request;
};

bool CategoryStyleDialog::open() {
    // The category must be an existing index of the current chart; otherwise the dialog gives up
    // before touching a control.
    Graph* chart = request.window ? request.window->chart() : nullptr;
    if (!chart || request.category < 0 || request.category >= chart->GetCategoryCount())
        return false;
    const HWND hdlg = hwnd();
    const char* name = chart->GetCatName(request.category);
    const std::string heading =
        formatMessage(messages().text(msg::kSpecifyCharacteristics), {MessageArg(name)});
    SetDlgItemText(hdlg, style_ids::kHeading, heading.c_str());
    SendDlgItemMessage(hdlg, style_ids::kName, EM_LIMITTEXT, Graph::kNameLength, 0);
    SetDlgItemText(hdlg, style_ids::kName, name);
    LOGBRUSH current;
    chart->GetRectBrush(request.category, current);
    // lbHatch means a hatch style only for a hatched brush, so any other style is shown as solid.
    const int hatch = current.lbStyle == BS_HATCHED ? current.lbHatch : kSolid;
    // When the current colour isn't in the table, no line gets selected here, and OK is refused
    // until the user picks one.
    for (std::size_t i = 0; i < kColors.size(); ++i) {
        SendDlgItemMessage(hdlg, style_ids::kColor, CB_ADDSTRING, 0,
                           static_cast<LPARAM>(kColors[i]));
        if (kColors[i] == current.lbColor)
            SendDlgItemMessage(hdlg, style_ids::kColor, CB_SETCURSEL, i, 0);
    }
    // The solid entry passes -1 as item data; drawItem() and command() cast it back to int before
    // comparing it with kSolid.
    for (std::size_t i = 0; i < kPatterns.size(); ++i) {
        SendDlgItemMessage(hdlg, style_ids::kPattern, CB_ADDSTRING, 0, kPatterns[i]);
        if (kPatterns[i] == hatch)
            SendDlgItemMessage(hdlg, style_ids::kPattern, CB_SETCURSEL, i, 0);
    }
    return true;
}

bool CategoryStyleDialog::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID != style_ids::kColor && item.CtlID != style_ids::kPattern)
        return false;
    fillBackground(item);
    if (item.itemID == UINT(-1))
        return true;
    // A swatch of a fixed size in dialog units, kept inside the line.
    const LONG units = GetDialogBaseUnits();
    // Base units are the size of an average character: a quarter of the width and an eighth of the
    // height make one dialog unit. With base units of 8 by 16 the swatch is 100 by 26 pixels,
    // unless the line is smaller; then 4 pixels are kept free in each direction.
    const int width = std::min<int>(LOWORD(static_cast<std::uint32_t>(units)) / 4 * 50,
                                    item.rcItem.right - item.rcItem.left - 4);
    const int height = std::min<int>(HIWORD(static_cast<std::uint32_t>(units)) / 8 * 13,
                                     item.rcItem.bottom - item.rcItem.top - 4);
    // Centres the swatch: in a line from 0 to 30 a height of 26 puts it from 2 to 28.
    const int top = (item.rcItem.top + item.rcItem.bottom - height) / 2;
    RECT swatch{item.rcItem.left + 2, top, item.rcItem.left + 2 + width, top + height};
    // The item data is a colour in one list and a pattern in the other, so the control decides how
    // it is read. Patterns are shown in black whatever colour is chosen.
    HBRUSH brush = nullptr;
    if (item.CtlID == style_ids::kColor)
        brush = CreateSolidBrush(static_cast<COLORREF>(item.itemData));
    else if (static_cast<int>(item.itemData) == kSolid)
        brush = CreateSolidBrush(RGB(0, 0, 0));
    else
        brush = CreateHatchBrush(static_cast<int>(item.itemData), RGB(0, 0, 0));
    HBRUSH previousBrush = SelectObject(item.hDC, brush);
    // A stock pen is not ours to delete; only the brush is.
    HPEN previousPen = SelectObject(item.hDC, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    Rectangle(item.hDC, swatch.left, swatch.top, swatch.right, swatch.bottom);
    // Both old objects go back before DeleteObject, because a brush can't be deleted while it is
    // selected.
    SelectObject(item.hDC, previousPen);
    SelectObject(item.hDC, previousBrush);
    DeleteObject(brush);
    return true;
}

bool CategoryStyleDialog::command(int id, WORD, HWND) {
    if (id != IDOK)
        return false;
    const HWND hdlg = hwnd();
    // Both lists need a chosen line before their item data is read below.
    if (selection(hdlg, style_ids::kColor) < 0) {
        refuse(hdlg, msg::kColorNotSelected, style_ids::kColor);
        return true;
    }
    if (selection(hdlg, style_ids::kPattern) < 0) {
        refuse(hdlg, msg::kPatternNotSelected, style_ids::kPattern);
        return true;
    }
    const auto color = static_cast<COLORREF>(selectedData(hdlg, style_ids::kColor));
    const auto hatch = static_cast<int>(selectedData(hdlg, style_ids::kPattern));
    const std::string name = controlText(hdlg, style_ids::kName, Graph::kNameLength);
    ChartWindow& window = *request.window;
    if (Graph* chart = window.chart()) {
        LOGBRUSH brush;
        // kSolid is this dialog's own marker and must not reach the chart as a hatch style, so a
        // solid brush gets hatch 0.
        brush.lbStyle = hatch == kSolid ? BS_SOLID : BS_HATCHED;
        brush.lbColor = color;
        brush.lbHatch = hatch == kSolid ? 0 : hatch;
        chart->SetRectBrush(request.category, brush);
        chart->SetCatName(request.category, name.c_str());
    }
    EndDialog(hdlg, 1);
    window.redraw();
    // The Category Styles popup shows the new name.
    if (window.frame)
        window.frame->switchMenu();
    return true;
}

} // namespace

int openGraphTitleDialog(ChartWindow& window) {
    return DialogBoxParam(shell().resources, "VARNOLT_SET_NEW_TITLE_DIALOG", frame().window,
                          NEWGRAPHTITLEPROC, reinterpret_cast<LPARAM>(&window));
}

int openGraphOptionsDialog(ChartWindow& window) {
    // A chart without axes gives 0, the same answer as Cancel.
    if (!window.axisChart())
        return 0;
    return DialogBoxParam(shell().resources, "VARNOLT_GRAPH_OPTIONS", frame().window,
                          GRAPHOPTIONPROC, reinterpret_cast<LPARAM>(&window));
}

int openCategoryStyleDialog(ChartWindow& window, int category) {
    // A local is enough, since DialogBoxParam returns only after the dialog has closed.
    CategoryStyleRequest request{&window, category};
    return DialogBoxParam(shell().resources, "VARNOLT_SET_BAR_DIALOG", frame().window, GRAPHBARPROC,
                          reinterpret_cast<LPARAM>(&request));
}

BOOL NEWGRAPHTITLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<GraphTitleDialog, ChartWindow>);
}

BOOL GRAPHOPTIONPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<GraphOptionsDialog, ChartWindow>);
}

// The type named in the factory must match what the opener passed as lParam: the request here, the
// window itself in the two procedures above.
BOOL GRAPHBARPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam,
                     makeWithParameter<CategoryStyleDialog, CategoryStyleRequest>);
}
