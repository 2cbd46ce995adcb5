/*
 * Keeps one result per benchmark key, passes results between processes as text, and turns them
 * into a closing list of named figures. ReportRuns fills _results from live runs and Load fills it
 * from another reporter's Save; PrintSummary and Save only read it. Both sides share the key
 * spelling, such as "crowd/enemies:100", so a renamed benchmark turns its figures into reasons
 * instead of numbers. A non-empty skipped text marks a result without a usable time, and it
 * travels through the calculations to the printed line.
 */
#include "SummaryReporter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <unistd.h>

namespace bench {

namespace {

// A figure or the reason there is none.
struct Figure {
    // Empty exactly when why holds the reason, so test it before dereferencing.
    std::optional<double> value;
    std::string why;
};

Figure Missing(const std::string& benchmark) { return {std::nullopt, "not run: " + benchmark}; }

}  // namespace

// OO_Defaults is colour plus tabular, so the other branch loses the colour but keeps the columns.
SummaryReporter::SummaryReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // Aggregates such as mean and median arrive as runs too; they would otherwise compete with
        // the real repetitions under the same key.
        if (run.run_type != Run::RT_Iteration) continue;
        std::string key = run.run_name.function_name;
        if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
        Result result;
        if (run.error_occurred) {
            // An empty text means success everywhere else, so a failure without a message needs a
            // word of its own.
            result.skipped = run.error_message.empty() ? "skipped" : run.error_message;
        } else {
            // The adjusted time is per iteration but in the run's own unit. For 2 s over 1000
            // iterations shown in microseconds it is 2000, and dividing by 1e6 gives 0.002 s.
            result.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) result.counters[name] = counter.value;
            result.highest = result.counters;
        }
        // Of repeated runs the fastest is kept: on a shared machine the
        // others measure the neighbours too.
        auto [it, fresh] = _results.try_emplace(key, result);
        // A first result is stored whole, its highest readings being its own counters.
        if (fresh) continue;
        // Merged in a copy because a faster run replaces the whole stored Result, highest
        // included. If the first repetition counts 12 allocations and a faster second counts 0,
        // counters ends with 0 and highest with 12.
        std::map<std::string, double> highest = it->second.highest;
        for (const auto& [name, value] : result.counters) {
            auto [h, added] = highest.try_emplace(name, value);
            if (!added && value > h->second) h->second = value;
        }
        // A failed run never displaces anything, and a good run always displaces a failed one.
        // Between two good runs the new one must be strictly faster, so a tie keeps the earlier.
        // Runs of 3 ms, skipped, 2 ms end as 2 ms.
        const bool faster = result.skipped.empty() && (!it->second.skipped.empty() || result.seconds < it->second.seconds);
        if (faster) it->second = std::move(result);
        // Put back whichever run won, since a slower run may still have raised a reading.
        it->second.highest = std::move(highest);
    }
}

// One line per result and one per counter, fields apart by tabs; numbers as
// hexadecimal floats, which read back to the same double.
void SummaryReporter::Save(std::ostream& out) const {
    // Counter lines carry no benchmark name: they belong to the result line before them, so this
    // order is part of the format.
    for (const auto& [key, result] : _results) {
        std::string why = result.skipped;
        // A tab or newline inside the reason would split the field or the line and make Load
        // refuse the whole text.
        std::replace_if(why.begin(), why.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
        // The last field is empty for a run that succeeded, but its tab is still written because
        // Load expects four fields.
        out << fmt::format("result\t{}\t{:a}\t{}\n", key, result.seconds, why);
        for (const auto& [name, value] : result.counters) out << fmt::format("counter\t{}\t{:a}\n", name, value);
        for (const auto& [name, value] : result.highest) out << fmt::format("highest\t{}\t{:a}\n", name, value);
    }
    // Load takes nothing in until it meets this line, which is how it tells a complete text from a
    // cut one.
    out << "end\n";
    out.flush();
}

bool SummaryReporter::Load(std::istream& in) {
    // Gathered apart from _results, so that a bad line halfway through leaves the reporter as it
    // was.
    std::map<std::string, Result> loaded;
    // Points into loaded; a std::map does not move its entries as others are added, so it stays
    // valid.
    Result* current = nullptr;
    std::string line;
    // The whole field must be a number: "0x1p-1" reads as 0.5, while "12x" and an empty field are
    // refused.
    const auto number = [](const std::string& text, double& value) {
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        return end && *end == '\0' && end != text.c_str();
    };
    while (std::getline(in, line)) {
        if (line == "end") {
            // A key already held is replaced whole; unlike in ReportRuns, the times are not
            // compared.
            for (auto& [key, result] : loaded) _results[key] = std::move(result);
            return true;
        }
        std::vector<std::string> fields;
        // Empty fields are kept, so "a", two tabs and "b" give three. Even an empty line gives one
        // field, which makes fields[0] valid below.
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        double value = 0.0;
        if (fields[0] == "result" && fields.size() == 4 && number(fields[2], value)) {
            current = &loaded[fields[1]];
            current->seconds = value;
            current->skipped = fields[3];
        } else if ((fields[0] == "counter" || fields[0] == "highest") && fields.size() == 3 && current && number(fields[2], value)) {
            (fields[0] == "counter" ? current->counters : current->highest)[fields[1]] = value;
        } else {
            // Also reached by a counter line that comes before any result line.
            return false;
        }
    }
    // Cut short: the process that ran it did not finish.
    return false;
}

// Callers must tell two cases apart: nullptr for a key never seen, and a result whose skipped text
// is set.
const SummaryReporter::Result* SummaryReporter::Find(const std::string& name) const {
    auto it = _results.find(name);
    return it == _results.end() ? nullptr : &it->second;
}

void SummaryReporter::PrintSummary(std::ostream& out) const {
    // Scale turns seconds into the printed unit: 0.002 s times 1e6 is 2000 microseconds. The
    // skipped test comes first because a skipped result's seconds are 0 and would pass for a
    // measurement.
    auto time = [&](const std::string& name, double scale) -> Figure {
        const Result* r = Find(name);
        if (!r) return Missing(name);
        if (!r->skipped.empty()) return {std::nullopt, r->skipped};
        return {r->seconds * scale, {}};
    };
    // Reads the counters of the fastest run, so they belong to the same repetition as the time.
    auto counter = [&](const std::string& name, const std::string& which) -> Figure {
        const Result* r = Find(name);
        if (!r) return Missing(name);
        if (!r->skipped.empty()) return {std::nullopt, r->skipped};
        auto it = r->counters.find(which);
        if (it == r->counters.end()) return {std::nullopt, "no counter " + which + " in " + name};
        return {it->second, {}};
    };
    // Reads the peak over all repetitions, which may come from a different run than the time.
    auto highest = [&](const std::string& name, const std::string& which) -> Figure {
        const Result* r = Find(name);
        if (!r) return Missing(name);
        if (!r->skipped.empty()) return {std::nullopt, r->skipped};
        auto it = r->highest.find(which);
        if (it == r->highest.end()) return {std::nullopt, "no counter " + which + " in " + name};
        return {it->second, {}};
    };
    // The first missing operand is returned as it is, so the printed line names the benchmark at
    // fault. A divisor of zero or below gives a reason too, which can happen with a marginal cost
    // when the larger size measured faster.
    auto ratio = [](const Figure& a, const Figure& b) -> Figure {
        if (!a.value) return a;
        if (!b.value) return b;
        if (*b.value <= 0.0) return {std::nullopt, "division by zero"};
        return {*a.value / *b.value, {}};
    };

    const Figure frame = time("late_game_frame", 1e6);
    const Figure physics = time("physics_only", 1e6);
    // Cost per enemy: the frame's time divided by the enemies on the field.
    auto perEnemy = [&](int enemies) -> Figure {
        Figure f = time(fmt::format("scaling/enemies:{}", enemies), 1e6);
        // Spreads the frame's fixed cost over the enemies as well: 500 microseconds at 100 enemies
        // gives 5 each.
        if (f.value) *f.value /= enemies;
        return f;
    };
    const Figure perEnemy100 = perEnemy(100);
    const Figure perEnemy10000 = perEnemy(10000);
    // What one more enemy costs between two sizes, in microseconds.
    auto marginal = [&](int from, int to) -> Figure {
        // The difference cancels the fixed cost. With 400 microseconds at 100 enemies and 2200 at
        // 1000, it is 1800 / 900 = 2 per added enemy.
        const Figure a = time(fmt::format("scaling/enemies:{}", from), 1e6);
        const Figure b = time(fmt::format("scaling/enemies:{}", to), 1e6);
        if (!a.value) return a;
        if (!b.value) return b;
        return {(*b.value - *a.value) / static_cast<double>(to - from), {}};
    };
    const Figure marginal100 = marginal(100, 1000);
    const Figure marginal3000 = marginal(3000, 10000);

    const Figure bare = time("bare_box2d_floor", 1e6);
    // A benchmark's frame at one size, and the marginal microseconds per
    // enemy between two sizes.
    auto at = [&](const std::string& name, int enemies) { return time(fmt::format("{}/enemies:{}", name, enemies), 1e6); };
    auto marginalOf = [&](const std::string& name, int from, int to) -> Figure {
        const Figure a = at(name, from);
        const Figure b = at(name, to);
        if (!a.value) return a;
        if (!b.value) return b;
        return {(*b.value - *a.value) / static_cast<double>(to - from), {}};
    };
    std::vector<std::pair<std::string, Figure>> crowdFigures;
    // Each name is paired with its "bare_" counterpart, and their rows are added side by side for
    // comparison.
    for (const char* crowd : {"crowd", "pressed"}) {
        const std::string game = crowd;
        const std::string floor = std::string("bare_") + crowd;
        for (int n : {100, 1000, 3000, 10000}) {
            crowdFigures.emplace_back(fmt::format("{}_frame_us_{}", game, n), at(game, n));
            crowdFigures.emplace_back(fmt::format("{}_frame_us_{}", floor, n), at(floor, n));
            crowdFigures.emplace_back(fmt::format("{}_touching_per_enemy_{}", game, n), counter(fmt::format("{}/enemies:{}", game, n), "touching_per_enemy"));
            // The floor's beside it: the two carry the same load only if
            // their crowds are as dense.
            crowdFigures.emplace_back(fmt::format("{}_touching_per_enemy_{}", floor, n), counter(fmt::format("{}/enemies:{}", floor, n), "touching_per_enemy"));
        }
        // The first element spells out std::pair because the braced ones after it take their type
        // from it.
        for (auto [from, to] : {std::pair{100, 1000}, {1000, 3000}, {3000, 10000}}) {
            crowdFigures.emplace_back(fmt::format("{}_marginal_us_per_enemy_{}_to_{}", game, from, to), marginalOf(game, from, to));
            crowdFigures.emplace_back(fmt::format("{}_marginal_us_per_enemy_{}_to_{}", floor, from, to), marginalOf(floor, from, to));
        }
        // Near 1 means an added enemy costs the same in a large crowd as in a small one; 3
        // microseconds against 2 gives 1.5.
        crowdFigures.emplace_back(fmt::format("{}_marginal_ratio_3000_10000_vs_100_1000", game),
                                  ratio(marginalOf(game, 3000, 10000), marginalOf(game, 100, 1000)));
        crowdFigures.emplace_back(fmt::format("{}_marginal_ratio_3000_10000_vs_100_1000", floor),
                                  ratio(marginalOf(floor, 3000, 10000), marginalOf(floor, 100, 1000)));
        crowdFigures.emplace_back(fmt::format("{}_10000_over_bare_floor_10000", game), ratio(at(game, 10000), at(floor, 10000)));
    }

    // The order here is the order printed. Allocation counts go through highest, so a costly first
    // repetition still shows.
    std::vector<std::pair<std::string, Figure>> figures{
        {"late_game_frame_us", frame},
        {"late_game_frame_window_spread", counter("late_game_frame", "window_spread")},
        {"physics_only_us", physics},
        {"frame_over_physics", ratio(frame, physics)},
        {"bare_box2d_floor_us", bare},
        {"frame_over_bare_floor", ratio(frame, bare)},
        {"physics_only_over_bare_floor", ratio(physics, bare)},
        {"frame_median_us", counter("frame_distribution", "median_us")},
        {"frame_p99_us", counter("frame_distribution", "p99_us")},
        {"frame_max_us", counter("frame_distribution", "max_us")},
        {"frame_max_over_median", counter("frame_distribution", "max_over_median")},
        {"frame_own_max_us", counter("frame_distribution", "own_max_us")},
        {"frame_own_max_over_median", counter("frame_distribution", "own_max_over_median")},
        {"cost_per_enemy_ratio_10000_vs_100", ratio(perEnemy10000, perEnemy100)},
        {"marginal_us_per_enemy_100_to_1000", marginal100},
        {"marginal_us_per_enemy_3000_to_10000", marginal3000},
        {"marginal_ratio_3000_10000_vs_100_1000", ratio(marginal3000, marginal100)},
        {"allocs_per_frame", highest("allocs_per_frame", "allocs_per_frame")},
        {"allocs_max_frame", highest("allocs_per_frame", "allocs_max_frame")},
        {"operator_new_per_frame", highest("allocs_per_frame", "new_per_frame")},
        {"operator_new_max_frame", highest("allocs_per_frame", "new_max_frame")},
        {"save_60_cards_ms", time("store/save_60_cards", 1e3)},
        {"hand_over_60_cards_us", time("store/hand_over_60_cards", 1e6)},
        {"hand_over_frame_thread_allocs", highest("store/hand_over_60_cards", "frame_thread_allocs_per_save")},
        {"startup_headless_ms", time("startup/headless", 1e3)},
        {"startup_render_ms", time("startup/render", 1e3)},
        {"startup_headless_late_ms", time("startup/headless_late", 1e3)},
        {"startup_render_late_ms", time("startup/render_late", 1e3)},
        {"render_frame_ms", time("render_frame", 1e3)},
        {"render_enemies_drawn", counter("render_frame", "enemies_drawn")},
        {"draw_calls", counter("render_frame", "draw_calls")},
        {"texture_switches", counter("render_frame", "texture_switches")},
        // The same frame as the browser's WebGL draws it.
        {"render_frame_gles_ms", time("render_frame_gles", 1e3)},
        {"draw_calls_per_frame", counter("render_frame_gles", "draw_calls")},
        {"texture_switches_gles", counter("render_frame_gles", "texture_switches")},
        {"late_battle_hour_wall_s", time("late_battle_hour", 1.0)},
        {"late_battle_game_s_per_wall_s", counter("late_battle_hour", "game_seconds_per_wall_second")},
        {"late_battle_game_s_per_cpu_s", counter("late_battle_hour", "game_seconds_per_cpu_second")},
    };
    // The crowd's figures after the old scaling's.
    const auto after = std::find_if(figures.begin(), figures.end(), [](const auto& f) { return f.first == "marginal_ratio_3000_10000_vs_100_1000"; });
    // Insertion happens before the given position, hence the + 1; end() must not be advanced, so
    // without that row the crowd's figures go last.
    figures.insert(after == figures.end() ? after : after + 1, crowdFigures.begin(), crowdFigures.end());
    out << "\nsummary\n";
    for (const auto& [name, figure] : figures) {
        if (figure.value) {
            // Four significant digits: 1234.56 prints as 1235 and 12345.6 as 1.235e+04.
            out << fmt::format("{} {:.4g}\n", name, *figure.value);
        } else {
            out << fmt::format("{} {}\n", name, figure.why);
        }
    }
    out.flush();
}

}  // namespace bench
