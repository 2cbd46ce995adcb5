/*
 * Draws a run's stage and gold over play time into a PNG file with PLplot. Write first rules out
 * what PLplot would handle badly, a missing device or a file it cannot open, then copies the rows
 * into one array per curve. The stage and the two gold curves share one viewport and the same
 * hours but have different vertical scales, so the window is set twice. PLplot keeps its state
 * globally, which makes the order of the calls matter: pen, width and window apply to whatever is
 * drawn after them.
 */
#include "app/simulate/ProgressChart.h"

#include <plplot.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace sim {

namespace {

// Colour map 0 entries used here.
enum Pen : PLINT { Paper = 0, Ink = 1, StagePen = 2, EarnedPen = 3, HeldPen = 4, GridPen = 5 };

// Gold ticks read as 250k, 1.5M rather than in powers of ten.
void GoldLabel(PLINT axis, PLFLT value, char* label, PLINT length, PLPointer) {
    // Returning here leaves the label of any other axis untouched.
    if (axis != PL_Y_AXIS) return;
    const double v = std::abs(value);
    std::string text;
    if (v >= 1e6) {
        text = fmt::format("{:g}M", value / 1e6);
    } else if (v >= 1e3) {
        text = fmt::format("{:g}k", value / 1e3);
    } else {
        text = fmt::format("{:g}", value);
    }
    std::snprintf(label, static_cast<size_t>(length), "%s", text.c_str());
}

// A round step that gives about `ticks` intervals over `range`.
double NiceStep(double range, int ticks) {
    // For a range of 1080 and 8 ticks, raw is 135 and power is 100; 1 x 100 is too small, 2 x 100
    // is enough, so the step is 200. The range must be above zero because its logarithm is taken.
    const double raw = range / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10.0 * power;
}

// Whether PLplot can draw PNG files here; without its cairo driver it would
// ask on the terminal for another device.
bool HasPngDevice() {
    // The caller gives room for the names; PLplot says how many it filled.
    std::vector<PLCHAR_VECTOR> menus(256), names(256);
    PLCHAR_VECTOR* menuData = menus.data();
    PLCHAR_VECTOR* nameData = names.data();
    int count = static_cast<int>(names.size());
    plgDevs(&menuData, &nameData, &count);
    // The count is checked against the array size as well, so the loop stays inside the room that
    // was given.
    for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i) {
        if (nameData[i] && std::string_view(nameData[i]) == "pngcairo") return true;
    }
    return false;
}

}  // namespace

bool ProgressChart::Write(const std::filesystem::path& file, const std::vector<ProgressRow>& rows,
                          const std::string& title, std::string& error) {
    // A line needs two points, and the back() and max_element calls below need at least one row.
    if (rows.size() < 2) {
        error = "too short a run for a chart";
        return false;
    }
    if (!HasPngDevice()) {
        error = "PLplot has no pngcairo device (scripts/install-deps installs plplot-driver-cairo)";
        return false;
    }
    // PLplot reports a file it cannot open by exiting, so try it first.
    if (!std::ofstream(file)) {
        error = fmt::format("cannot write {}", file.string());
        return false;
    }
    std::vector<PLFLT> hours, stage, earned, held;
    for (const ProgressRow& r : rows) {
        hours.push_back(r.minute / 60.0);
        stage.push_back(r.stage);
        earned.push_back(static_cast<PLFLT>(r.goldEarned));
        held.push_back(r.gold);
    }
    const PLFLT xMax = hours.back();
    // Leaves 8 percent of headroom, so a top stage of 100 gives an axis up to 108. The floor of 5,
    // like the 1000 for gold, keeps the axis from collapsing when the values stay at zero.
    const PLFLT stageMax = std::max<PLFLT>(5.0, *std::max_element(stage.begin(), stage.end()) * 1.08);
    const PLFLT goldMax =
        std::max<PLFLT>(1000.0, std::max(*std::max_element(earned.begin(), earned.end()),
                                         *std::max_element(held.begin(), held.end())) * 1.08);
    const auto n = static_cast<PLINT>(rows.size());

    // The device, file name and page size have to be set before plinit, which opens the output
    // with them.
    plsdev("pngcairo");
    plsfnam(file.c_str());
    plspage(0, 0, Width, Height, 0, 0);
    plscol0(Paper, 255, 255, 255);
    plscol0(Ink, 40, 40, 40);
    plscol0(StagePen, 31, 119, 180);
    plscol0(EarnedPen, 214, 130, 20);
    plscol0(HeldPen, 150, 110, 40);
    plscol0(GridPen, 220, 220, 220);
    plinit();
    pladv(0);
    plschr(0.0, 1.1);
    plvpor(0.1, 0.89, 0.13, 0.88);

    // Stage, left axis, with a light grid under everything.
    plwind(0.0, xMax, 0.0, stageMax);
    const PLFLT xStep = NiceStep(xMax, 10);
    const PLFLT stageStep = NiceStep(stageMax, 8);
    plcol0(GridPen);
    plwidth(1.0);
    // The grid gets a call of its own, ahead of the curves, so that it has a lighter pen and lies
    // beneath them.
    plbox("g", xStep, 0, "g", stageStep, 0);
    plcol0(Ink);
    plbox("bcnst", xStep, 0, "bnstv", stageStep, 0);
    plcol0(StagePen);
    plwidth(3.0);
    plline(n, hours.data(), stage.data());
    plmtex("l", 4.2, 0.5, 0.5, "stage on screen");

    // Gold, right axis.
    plwind(0.0, xMax, 0.0, goldMax);
    // The new window keeps the range of hours and changes only the vertical scale, so gold lines
    // up with stage in time.
    plcol0(Ink);
    plwidth(1.0);
    plslabelfunc(GoldLabel, nullptr);
    // The "o" option makes this axis use GoldLabel, and "m" puts its labels on the right. The
    // function is removed straight afterwards so that it serves this axis alone.
    plbox("", 0, 0, "cmstvo", NiceStep(goldMax, 8), 0);
    plslabelfunc(nullptr, nullptr);
    plcol0(EarnedPen);
    plwidth(2.5);
    plline(n, hours.data(), earned.data());
    plcol0(HeldPen);
    plwidth(1.0);
    plline(n, hours.data(), held.data());
    plmtex("r", 4.5, 0.5, 0.5, "gold");

    plcol0(Ink);
    plmtex("b", 3.2, 0.5, 0.5, "play time (hours)");
    plmtex("t", 1.5, 0.5, 0.5, title.c_str());

    // Legend, top left inside the frame.
    PLINT opts[3] = {PL_LEGEND_LINE, PL_LEGEND_LINE, PL_LEGEND_LINE};
    PLINT textColors[3] = {Ink, Ink, Ink};
    PLINT lineColors[3] = {StagePen, EarnedPen, HeldPen};
    PLINT lineStyles[3] = {1, 1, 1};
    PLFLT lineWidths[3] = {3.0, 2.5, 1.0};
    const char* texts[3] = {"stage (left)", "gold earned in all (right)", "gold held (right)"};
    PLFLT legendWidth = 0, legendHeight = 0;
    pllegend(&legendWidth, &legendHeight, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             PL_POSITION_TOP | PL_POSITION_LEFT | PL_POSITION_INSIDE, 0.02, 0.02, 0.1, Paper, Ink, 1, 0, 0, 3, opts,
             1.0, 0.9, 2.0, 0.0, textColors, texts, nullptr, nullptr, nullptr, nullptr, lineColors, lineStyles,
             lineWidths, nullptr, nullptr, nullptr, nullptr);
    // Closes the file and ends the PLplot session, so the next chart can start again from plsdev.
    plend();
    return true;
}

}  // namespace sim
