#include "app/simulate/ProgressChart.h"

#include <plplot.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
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
    const PLFLT xStep = NiceStep(xMax, 10);
    const auto n = static_cast<PLINT>(rows.size());
    const auto top = [](const std::vector<PLFLT>& v, PLFLT least) {
        return std::max<PLFLT>(least, *std::max_element(v.begin(), v.end()) * 1.08);
    };

    plsdev("pngcairo");
    plsfnam(file.c_str());
    plspage(0, 0, Width, Height, 0, 0);
    plscol0(Paper, 255, 255, 255);
    plscol0(Ink, 40, 40, 40);
    plscol0(StagePen, 31, 119, 180);
    plscol0(EarnedPen, 214, 130, 20);
    plscol0(HeldPen, 120, 90, 30);
    plscol0(GridPen, 220, 220, 220);
    plinit();
    pladv(0);
    plschr(0.0, 1.0);

    // One panel per quantity on a shared time axis, each on its own scale:
    // the gold held between purchases is a few thousand beside millions
    // earned (since the start of the run), and a curve needs no legend that
    // could hide it when its panel's axis names it.
    struct Panel {
        const std::vector<PLFLT>& values;
        PLFLT yMax;
        Pen pen;
        PLFLT width;
        const char* label;
        bool gold;
        PLFLT bottom, top;  // of the viewport, in page fractions
    };
    const Panel panels[] = {
        {stage, top(stage, 5.0), StagePen, 3.0, "stage on screen", false, 0.6, 0.92},
        {earned, top(earned, 1000.0), EarnedPen, 2.5, "gold earned", true, 0.36, 0.56},
        {held, top(held, 100.0), HeldPen, 2.0, "gold held", true, 0.11, 0.31},
    };
    for (const Panel& panel : panels) {
        const bool last = &panel == &panels[std::size(panels) - 1];
        plvpor(0.1, 0.97, panel.bottom, panel.top);
        plwind(0.0, xMax, 0.0, panel.yMax);
        const PLFLT yStep = NiceStep(panel.yMax, panel.gold ? 4 : 8);
        plcol0(GridPen);
        plwidth(1.0);
        plbox("g", xStep, 0, "g", yStep, 0);
        plcol0(Ink);
        if (panel.gold) plslabelfunc(GoldLabel, nullptr);
        plbox(last ? "bcnst" : "bcst", xStep, 0, panel.gold ? "bcnstvo" : "bcnstv", yStep, 0);
        plslabelfunc(nullptr, nullptr);
        plcol0(panel.pen);
        plwidth(panel.width);
        plline(n, hours.data(), panel.values.data());
        plwidth(1.0);
        plmtex("l", 5.2, 0.5, 0.5, panel.label);
    }

    plcol0(Ink);
    plmtex("b", 3.2, 0.5, 0.5, "play time (hours)");
    plvpor(0.1, 0.97, panels[0].bottom, panels[0].top);
    plmtex("t", 1.2, 0.5, 0.5, title.c_str());
    plend();
    return true;
}

}  // namespace sim
