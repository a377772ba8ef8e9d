#include "reports/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

#include "quizdata/result_file.h"
#include "reports/group_stats.h"

namespace reports {
namespace {

namespace st = quizdata::status;

constexpr double kNoScore = std::numeric_limits<double>::quiet_NaN();
// Sums of item scores (thirds, halves) are not exact in binary: a variance
// this small is no variance.
constexpr double kNoVariance = 1e-12;

// The score of one reached entry as a fraction; a zero denominator when it has none.
struct Fraction {
  uint8_t Num = 0, Den = 0;
};
Fraction EntryScore(quizdata::EntryView e) {
  const uint8_t s = e.Status();
  if (s == st::RightChoice) return {1, 1};
  if (s >= st::WrongChoice2 && s <= st::TimedOut) return {0, 1};
  if (s < 10) return {};  // nothing recorded, a typed answer, or a code no player writes
  uint8_t t = 0, c = 0;
  for (int k = 0; k < quizdata::kStatementSlots && e.Code(k) != 0; ++k) {
    if (e.Code(k) == st::TrueTicked || e.Code(k) == st::TrueUnticked) ++t;
    if (e.Code(k) == st::TrueTicked) ++c;
  }
  return t == 0 ? Fraction{0, 1} : Fraction{c, t};
}

double Value(uint8_t num, uint8_t den) { return den ? static_cast<double>(num) / den : kNoScore; }

double Mean(std::span<const double> v) { return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size()); }

// Sum of the products of deviations.
double CoSum(std::span<const double> x, std::span<const double> y) {
  const double mx = Mean(x), my = Mean(y);
  double s = 0;
  for (size_t i = 0; i < x.size(); ++i) s += (x[i] - mx) * (y[i] - my);
  return s;
}

std::optional<double> SampleStdDev(std::span<const double> v) {
  if (v.size() < 2) return std::nullopt;
  return std::sqrt(std::max(0.0, CoSum(v, v) / static_cast<double>(v.size() - 1)));
}

std::optional<double> Median(std::vector<double> v) {
  if (v.empty()) return std::nullopt;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

}  // namespace

std::optional<double> ItemScore(const quizdata::ResultRecord& record, int number) {
  if (number < 1 || number > quizdata::kEntryCount) return std::nullopt;
  if (number > record.ReachedEntries()) return std::nullopt;
  const Fraction f = EntryScore(record.View(number));
  if (!f.Den) return std::nullopt;
  return Value(f.Num, f.Den);
}

void ItemAnalysisBuilder::Add(const quizdata::ResultRecord& record) {
  Row row;
  bool any = false;
  const int reached = record.ReachedEntries();
  for (int n = 1; n <= reached; ++n) {
    const quizdata::EntryView e = record.View(n);
    const uint8_t s = e.Status();
    const Fraction f = EntryScore(e);
    if (!f.Den) continue;
    const auto i = static_cast<size_t>(n - 1);
    Cell& cell = row.Q[i];
    any = true;
    cell.Num = f.Num;
    cell.Den = f.Den;
    row.Total += Value(f.Num, f.Den);
    const bool list = s >= 10;
    if (!kind_known_[i]) {
      kind_known_[i] = true;
      list_[i] = list;
    }
    if (list) {
      int count = 0;
      for (; count < quizdata::kStatementSlots && e.Code(count) != 0; ++count)
        if (e.Code(count) == st::TrueTicked || e.Code(count) == st::FalseTicked)
          cell.Chosen |= static_cast<uint16_t>(1u << count);
      lines_[i] = std::max(lines_[i], count);
    } else {
      if (s <= st::WrongChoice3) cell.Chosen = static_cast<uint16_t>(1u << (s - 1));
      const int offered = std::min<int>(e.ChoiceCount(), quizdata::kStatementSlots);
      lines_[i] = std::max({lines_[i], offered, s <= st::WrongChoice3 ? static_cast<int>(s) : 0});
    }
  }
  if (any) rows_.push_back(row);
}

ItemAnalysis ItemAnalysisBuilder::Result() const {
  ItemAnalysis out;
  const size_t n = rows_.size();
  TestStats& test = out.Test;
  test.Records = static_cast<int32_t>(n);
  if (n == 0) return out;
  const size_t third = (n + 2) / 3;
  test.ThirdSize = static_cast<int32_t>(third);

  std::vector<double> totals(n);
  for (size_t r = 0; r < n; ++r) totals[r] = rows_[r].Total;
  test.Mean = Mean(totals);
  test.Median = Median(totals);
  test.StdDev = SampleStdDev(totals);

  // Highest total first; a stable sort keeps the earlier record ahead among equals.
  std::vector<size_t> rank(n);
  std::iota(rank.begin(), rank.end(), size_t{0});
  std::stable_sort(rank.begin(), rank.end(), [&](size_t a, size_t b) { return totals[a] > totals[b]; });
  std::vector<uint8_t> in_top(n, 0), in_bottom(n, 0);
  for (size_t i = 0; i < third; ++i) {
    in_top[rank[i]] = 1;
    in_bottom[rank[n - 1 - i]] = 1;
  }

  std::vector<int> items;
  std::vector<double> x, y, xs, ys;
  std::vector<int32_t> top_chose, bottom_chose;
  for (int q = 0; q < quizdata::kEntryCount; ++q) {
    x.clear();
    y.clear();
    const size_t lines = static_cast<size_t>(lines_[q]);
    top_chose.assign(lines, 0);
    bottom_chose.assign(lines, 0);
    int32_t top = 0, bottom = 0;
    for (size_t r = 0; r < n; ++r) {
      const Cell& c = rows_[r].Q[q];
      if (!c.Den) continue;
      const double score = Value(c.Num, c.Den);
      x.push_back(score);
      y.push_back(rows_[r].Total - score);
      top += in_top[r];
      bottom += in_bottom[r];
      if (!in_top[r] && !in_bottom[r]) continue;
      for (size_t j = 0; j < lines; ++j) {
        const int chose = (c.Chosen >> j) & 1;
        if (in_top[r]) top_chose[j] += chose;
        if (in_bottom[r]) bottom_chose[j] += chose;
      }
    }
    if (x.empty()) continue;
    items.push_back(q);
    ItemStats item;
    item.Number = q + 1;
    item.Kind = list_[q] ? ItemKind::List : ItemKind::Choice;
    item.Records = static_cast<int32_t>(x.size());
    item.Facility = Mean(x) * 100;
    item.StdDev = SampleStdDev(x);
    if (x.size() >= 2) {
      const double sxx = CoSum(x, x), syy = CoSum(y, y), sxy = CoSum(x, y);
      if (sxx > kNoVariance && syy > kNoVariance) item.Discrimination = sxy / std::sqrt(sxx * syy) * 100;
      // The largest covariance two sets of values allow pairs them both in order.
      xs = x;
      ys = y;
      std::sort(xs.begin(), xs.end());
      std::sort(ys.begin(), ys.end());
      const double most = CoSum(xs, ys);
      if (most > kNoVariance) item.Efficiency = sxy / most * 100;
    }
    item.Lines.resize(lines);
    for (size_t j = 0; j < lines; ++j) {
      if (top) item.Lines[j].Top = 100.0 * top_chose[j] / top;
      if (bottom) item.Lines[j].Bottom = 100.0 * bottom_chose[j] / bottom;
    }
    out.Items.push_back(std::move(item));
  }
  test.Items = static_cast<int32_t>(items.size());

  // Alpha on the records that answered every item: no guessing of the others.
  std::vector<size_t> complete;
  for (size_t r = 0; r < n; ++r)
    if (std::all_of(items.begin(), items.end(), [&](int q) { return rows_[r].Q[q].Den != 0; }))
      complete.push_back(r);
  test.AlphaRecords = static_cast<int32_t>(complete.size());
  const size_t k = items.size();
  if (k >= 2 && complete.size() >= 2) {
    std::vector<double> v(complete.size());
    double item_variances = 0;
    for (const int q : items) {
      for (size_t i = 0; i < complete.size(); ++i) {
        const Cell& c = rows_[complete[i]].Q[q];
        v[i] = Value(c.Num, c.Den);
      }
      item_variances += CoSum(v, v);
    }
    for (size_t i = 0; i < complete.size(); ++i) v[i] = totals[complete[i]];
    const double total_variance = CoSum(v, v);
    if (total_variance > kNoVariance)
      test.Alpha = static_cast<double>(k) / static_cast<double>(k - 1) * (1 - item_variances / total_variance);
  }
  return out;
}

ItemAnalysis AnalyseItems(std::span<const quizdata::ResultRecord> records) {
  ItemAnalysisBuilder b;
  for (const auto& r : records) b.Add(r);
  return b.Result();
}

ItemAnalysis CollectItemAnalysis(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                                 quizdata::Cp1252View path, quizdata::Cp1252View replacement) {
  ItemAnalysisBuilder b;
  ForEachGroupRecord(result_file, positions, path, replacement, [&](const quizdata::ResultRecord& r) { b.Add(r); });
  return b.Result();
}

std::string AnalysisValue(const std::optional<double>& value, int decimals, const std::string& decimal_separator) {
  if (!value || !std::isfinite(*value)) return kUndefinedValue;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  std::string s = text;
  // A tiny negative rounds to "-0.0", which reads as a sign where there is none.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  if (const size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, decimal_separator);
  return s;
}

}  // namespace reports
