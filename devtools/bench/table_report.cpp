/*
 * Turns Google Benchmark runs into Markdown table rows and appends them to a file. TTableReporter
 * passes each batch of runs to the console reporter and keeps one row per iteration run, which
 * RowOf builds from the run's label and counters; it appends all rows at Finalize. AppendRows and
 * the formatting helpers also serve benchmarks that write rows of their own to the path kept by
 * SetTablePath.
 */
#include "devtools/bench/table_report.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace bench {

namespace {

std::string Cell(const std::string& text) {
  std::string cell;
  for (char c : text) {
    // A backslash before each '|' keeps it from ending the Markdown cell: "a|b" becomes "a\|b".
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

std::string Format(const char* format, double value) {
  char text[64];
  // snprintf cuts any text beyond 63 characters.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool Has(const benchmark::UserCounters& counters, const char* name) {
  return counters.find(name) != counters.end();
}

double Value(const benchmark::UserCounters& counters, const char* name) {
  return counters.at(name).value;
}

TTableRow RowOf(const benchmark::BenchmarkReporter::Run& run) {
  TTableRow row;
  const std::string& label = run.report_label;
  const std::size_t bar = label.find('|');
  // An empty label gives the benchmark's name; a label without '|' is all operation, with an empty
  // baseline.
  row.Operation = label.empty() ? run.benchmark_name() : label.substr(0, bar);
  const std::string baseline = bar == std::string::npos ? "" : label.substr(bar + 1);
  if (run.error_occurred) {
    row.Ours = "skipped: " + run.error_message;
    row.Baseline = baseline;
    row.Ratio = row.Goal = row.Met = "—";
    return row;
  }
  const benchmark::UserCounters& c = run.counters;
  // A grid row must set cells along with reads, because at() throws std::out_of_range for a
  // missing counter; a timing row likewise needs ours_ms, ratio and base_ms.
  if (Has(c, "reads")) {
    const double reads = Value(c, "reads");
    const double cells = Value(c, "cells");
    row.Ours = Format("%.0f cell reads", reads);
    row.Baseline =
        Format("%.0f cells on screen", cells) + (baseline.empty() ? "" : ", " + baseline);
    row.Ratio = Times(reads / cells);
    row.Goal = "reads only the cells painted";
    // Reading 1,200 cells with 1,000 on screen gives a ratio of 1.20× and "no".
    row.Met = reads <= cells ? "yes" : "no";
    return row;
  }
  const double ours = Value(c, "ours_ms");
  const double ratio = Value(c, "ratio");
  row.Ours = Milliseconds(ours);
  row.Baseline = Milliseconds(Value(c, "base_ms")) + " (" + baseline + ")";
  row.Ratio = Times(ratio);
  // A row may set a time, a ratio, or both; both must be met.
  std::vector<std::string> goals;
  bool met = true;
  if (Has(c, "goal_ms")) {
    const double goal = Value(c, "goal_ms");
    goals.push_back(Format("< %.0f ms", goal));
    // The time goal is strict and the ratio goal is not: with goal_ms 50 and goal_ratio 1.5, a run
    // of 40 ms at 2.00× reads "< 50 ms and ≤ 1.50× baseline" and is not met.
    met = met && ours < goal;
  }
  if (Has(c, "goal_ratio")) {
    const double goal = Value(c, "goal_ratio");
    goals.push_back("≤ " + Times(goal) + " baseline");
    met = met && ratio <= goal;
  }
  for (const std::string& goal : goals) row.Goal += (row.Goal.empty() ? "" : " and ") + goal;
  // A comparison kept only to show where a figure stands has no goal to meet.
  if (goals.empty()) {
    row.Goal = row.Met = "—";
    return row;
  }
  row.Met = met ? "yes" : "no";
  return row;
}

}  // namespace

std::string MarkdownRow(const TTableRow& row) {
  return "| " + Cell(row.Operation) + " | " + Cell(row.Ours) + " | " + Cell(row.Baseline) + " | " +
         Cell(row.Ratio) + " | " + Cell(row.Goal) + " | " + Cell(row.Met) + " |";
}

void AppendRows(const std::string& path, const std::vector<TTableRow>& rows) {
  // Opened for appending, so rows from several runs gather in one file; a failed open also makes
  // the flush fail.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  for (const TTableRow& row : rows) out << MarkdownRow(row) << '\n';
  if (!out.flush()) throw std::runtime_error("cannot write the table rows to " + path);
}

namespace {
// Shared by every caller in the process, with no locking.
std::string gTablePath;
}  // namespace

const std::string& TablePath() {
  return gTablePath;
}

void SetTablePath(std::string path) {
  gTablePath = std::move(path);
}

std::string Milliseconds(double ms) {
  // 3.456 gives "3.46 ms" and 12.34 gives "12.3 ms".
  return Format(ms < 10 ? "%.2f ms" : "%.1f ms", ms);
}

std::string Megabytes(double bytes) {
  // Counts 1,048,576 bytes to the megabyte: 5,242,880 bytes give "5.0 MB".
  const double mb = bytes / (1024.0 * 1024.0);
  return Format(mb < 10 ? "%.1f MB" : "%.0f MB", mb);
}

std::string Times(double ratio) {
  return Format("%.2f×", ratio);
}

TTableReporter::TTableReporter(std::string tablePath)
    : ConsoleReporter(OO_Tabular), FTablePath(std::move(tablePath)) {}

void TTableReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs)
    if (run.run_type == Run::RT_Iteration) FRows.push_back(RowOf(run));
}

void TTableReporter::Finalize() {
  ConsoleReporter::Finalize();
  // Rows go to the file all at once, after the console's last output.
  if (!FTablePath.empty()) AppendRows(FTablePath, FRows);
}

}  // namespace bench
