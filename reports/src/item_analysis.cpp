#include "reports/item_analysis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <utility>

#include "quizdata/result_file.h"
#include "reports/group_stats.h"

namespace reports {
namespace {

namespace st = quizdata::status;

constexpr double kNoScore = std::numeric_limits<double>::quiet_NaN();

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

}  // namespace

std::optional<double> ItemScore(const quizdata::ResultRecord& record, int number) {
  if (number < 1 || number > quizdata::kEntryCount) return std::nullopt;
  if (number > record.ReachedEntries()) return std::nullopt;
  return ReachedItemScore(record.View(number));
}

std::optional<double> ReachedItemScore(quizdata::EntryView entry) {
  const Fraction f = EntryScore(entry);
  if (!f.Den) return std::nullopt;
  return Value(f.Num, f.Den);
}

namespace {

__extension__ using Int128 = __int128;

// Item scores in whole units: a fraction of at most 10 statements is a whole
// number of 1/2520ths.
constexpr int64_t kUnit = 2520;
// Totals are bucketed by eighths of a point to count who chose what in each
// third: only the records in the bucket where a third ends are read again.
constexpr int64_t kBucketWidth = kUnit / 8;
constexpr int kLineSlots = quizdata::kStatementSlots;

// Every item score there can be (c / t, t <= 10), in increasing order, in units.
struct ScoreValues {
  std::array<int64_t, 64> Value{};
  int Count = 0;
  std::array<int8_t, kUnit + 1> IndexOf{};
  ScoreValues() {
    IndexOf.fill(-1);
    for (int64_t u = 0; u <= kUnit; ++u)
      for (int64_t t = 1; t <= kLineSlots; ++t)
        if (u * t % kUnit == 0) {
          IndexOf[static_cast<size_t>(u)] = 0;
          break;
        }
    for (int64_t u = 0; u <= kUnit; ++u)
      if (IndexOf[static_cast<size_t>(u)] == 0) {
        IndexOf[static_cast<size_t>(u)] = static_cast<int8_t>(Count);
        Value[static_cast<size_t>(Count++)] = u;
      }
  }
};
const ScoreValues& Scores() {
  static const ScoreValues values;
  return values;
}

int64_t Gcd(int64_t a, int64_t b) {
  while (b) a = std::exchange(b, a % b);
  return a;
}

// n * sum of squares - square of the sum: n times the sum of squared deviations, exactly.
Int128 Spread(int64_t n, Int128 sum_of_products, Int128 sum_a, Int128 sum_b) {
  return static_cast<Int128>(n) * sum_of_products - sum_a * sum_b;
}

double ToDouble(Int128 v) { return static_cast<double>(v); }

}  // namespace

struct ItemAnalysisBuilder::State {
  // How many times each value was met, values being multiples of a step
  // that follows the finest one met so far (choice questions, whole points,
  // need one slot a point). Few values are kept by value, so a class of 30
  // costs little; past kFew the counts take one slot a step, whatever the
  // number of records.
  struct Histogram {
    static constexpr size_t kFew = 512;
    std::unordered_map<uint32_t, uint32_t> Few;
    std::vector<uint32_t> Slots;  // once dense
    bool Dense = false;

    void Add(int64_t value, int64_t step) {
      const auto i = static_cast<uint32_t>(step == 1 ? value : value / step);
      if (Dense) {
        if (i >= Slots.size()) Slots.resize(i + 1, 0);
        ++Slots[i];
        return;
      }
      ++Few[i];
      if (Few.size() > kFew) {
        Dense = true;
        for (const auto& [at, count] : Few) {
          if (at >= Slots.size()) Slots.resize(at + 1, 0);
          Slots[at] += count;
        }
        Few = {};
      }
    }
    // The step becomes step / factor: every slot moves to factor times its index.
    void Refine(int64_t factor) {
      if (factor == 1) return;
      const auto f = static_cast<uint32_t>(factor);
      if (!Dense) {
        std::unordered_map<uint32_t, uint32_t> moved;
        for (const auto& [at, count] : Few) moved[at * f] = count;
        Few = std::move(moved);
        return;
      }
      if (Slots.empty()) return;
      const size_t old = Slots.size();
      Slots.resize((old - 1) * f + 1, 0);
      for (size_t i = old - 1; i > 0; --i) {
        Slots[i * f] = Slots[i];
        Slots[i] = 0;
      }
    }
    // (slot, count) of every value met, in increasing order.
    std::vector<std::pair<uint32_t, uint32_t>> Sorted() const {
      std::vector<std::pair<uint32_t, uint32_t>> out;
      if (Dense) {
        for (size_t i = 0; i < Slots.size(); ++i)
          if (Slots[i]) out.emplace_back(static_cast<uint32_t>(i), Slots[i]);
      } else {
        out.assign(Few.begin(), Few.end());
        std::sort(out.begin(), out.end());
      }
      return out;
    }
  };

  struct Item {
    bool Seen = false, List = false;
    int Lines = 0;
    int64_t Records = 0, SumX = 0, SumXX = 0, SumY = 0;
    Int128 SumYY = 0, SumXY = 0;
    std::array<int64_t, 64> ByScore{};  // records per item score (index into Scores())
    Histogram Rest;                     // the rest of the test (total - score)
    // By total bucket: records with a score, then those that chose each line.
    std::unordered_map<uint32_t, std::array<uint32_t, kLineSlots + 1>> ByBucket;
    // Records of the current alpha candidates (those with every item so far).
    int64_t AlphaX = 0, AlphaXX = 0;
    // Counts of the records read again that fall in the top or bottom third.
    std::array<int64_t, kLineSlots + 1> EdgeTop{}, EdgeBottom{};
  };
  std::array<Item, quizdata::kEntryCount> Items;
  int ItemsSeen = 0;
  int64_t Records = 0;
  Int128 SumT = 0, SumTT = 0;
  int64_t Step = kUnit;  // the histograms' step: every total and score met is a multiple
  Histogram Totals;
  // Per record: where it is and its total.
  std::vector<int32_t> Places;
  std::vector<uint32_t> TotalOf;
  // Alpha: the records with a score for each of the AlphaItems items met so far.
  int AlphaItems = 0;
  int64_t AlphaRecords = 0;
  Int128 AlphaT = 0, AlphaTT = 0;
  struct Edges {
    int64_t Third = 0;
    int64_t Top = 0, TopAbove = 0;                        // the lowest total in the top third; records above it
    int64_t Bottom = 0, BottomBelow = 0, BottomTies = 0;  // likewise from below; records at it
  };
  Edges Thirds() const;
  // Read again: how many records at each edge so far.
  int64_t TopTiesSeen = 0, BottomTiesSeen = 0;
  size_t Revisited = 0;
  Edges RevisitEdges;  // worked out at the first record read again

  // One record's item scores as the analysis reads them.
  struct Scored {
    uint8_t Q;
    uint16_t X;       // item score in units
    uint16_t Chosen;  // bit j: line or statement j + 1 chosen
  };
  int Read(const quizdata::ResultRecord& record, std::array<Scored, quizdata::kEntryCount>& out, int64_t& total,
           bool learn);
  void SetStep(int64_t value);
};

int ItemAnalysisBuilder::State::Read(const quizdata::ResultRecord& record,
                                     std::array<Scored, quizdata::kEntryCount>& out, int64_t& total, bool learn) {
  int k = 0;
  total = 0;
  for (int n = 1; n <= quizdata::kEntryCount; ++n) {
    const quizdata::EntryView e = record.View(n);
    if (e.Stops()) break;
    const Fraction f = EntryScore(e);
    if (!f.Den) continue;
    const uint8_t s = e.Status();
    const auto i = static_cast<size_t>(n - 1);
    Scored& sc = out[static_cast<size_t>(k++)];
    sc.Q = static_cast<uint8_t>(i);
    sc.X = static_cast<uint16_t>(f.Num * (kUnit / f.Den));
    sc.Chosen = 0;
    total += sc.X;
    Item& item = Items[i];
    const bool list = s >= 10;
    if (learn && !item.Seen) {
      item.Seen = true;
      item.List = list;
      ++ItemsSeen;
    }
    if (list) {
      int count = 0;
      for (; count < quizdata::kStatementSlots && e.Code(count) != 0; ++count)
        if (e.Code(count) == st::TrueTicked || e.Code(count) == st::FalseTicked)
          sc.Chosen |= static_cast<uint16_t>(1u << count);
      if (learn) item.Lines = std::max(item.Lines, count);
    } else {
      if (s <= st::WrongChoice3) sc.Chosen = static_cast<uint16_t>(1u << (s - 1));
      const int offered = std::min<int>(e.ChoiceCount(), quizdata::kStatementSlots);
      if (learn) item.Lines = std::max({item.Lines, offered, s <= st::WrongChoice3 ? static_cast<int>(s) : 0});
    }
  }
  return k;
}

void ItemAnalysisBuilder::State::SetStep(int64_t value) {
  if (Step == 1 || value % Step == 0) return;
  const int64_t finer = Gcd(Step, value);
  const int64_t factor = Step / finer;
  Step = finer;
  Totals.Refine(factor);
  for (Item& item : Items) item.Rest.Refine(factor);
}

ItemAnalysisBuilder::State::Edges ItemAnalysisBuilder::State::Thirds() const {
  Edges e;
  e.Third = (Records + 2) / 3;
  const auto h = Totals.Sorted();
  int64_t above = 0;
  for (size_t i = h.size(); i-- > 0;) {
    if (above + h[i].second >= e.Third) {
      e.Top = h[i].first * Step;
      e.TopAbove = above;
      break;
    }
    above += h[i].second;
  }
  int64_t below = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    if (below + h[i].second >= e.Third) {
      e.Bottom = h[i].first * Step;
      e.BottomBelow = below;
      e.BottomTies = h[i].second;
      break;
    }
    below += h[i].second;
  }
  return e;
}

ItemAnalysisBuilder::ItemAnalysisBuilder() : s_(std::make_unique<State>()) {}
ItemAnalysisBuilder::~ItemAnalysisBuilder() = default;
ItemAnalysisBuilder::ItemAnalysisBuilder(ItemAnalysisBuilder&&) noexcept = default;
ItemAnalysisBuilder& ItemAnalysisBuilder::operator=(ItemAnalysisBuilder&&) noexcept = default;

void ItemAnalysisBuilder::Add(const quizdata::ResultRecord& record, int32_t place) {
  State& s = *s_;
  std::array<State::Scored, quizdata::kEntryCount> scored;
  int64_t total = 0;
  const int k = s.Read(record, scored, total, true);
  if (k == 0) return;
  s.SetStep(total);
  for (int i = 0; i < k; ++i) s.SetStep(scored[static_cast<size_t>(i)].X);
  s.Totals.Add(total, s.Step);
  ++s.Records;
  s.SumT += total;
  s.SumTT += static_cast<Int128>(total) * total;
  s.Places.push_back(place);
  s.TotalOf.push_back(static_cast<uint32_t>(total));

  // A record can only count for alpha with a score for every item met: one
  // that brings a new item leaves out every candidate before it.
  if (s.ItemsSeen != s.AlphaItems) {
    s.AlphaItems = s.ItemsSeen;
    s.AlphaRecords = 0;
    s.AlphaT = s.AlphaTT = 0;
    for (State::Item& item : s.Items) item.AlphaX = item.AlphaXX = 0;
  }
  const bool complete = k == s.ItemsSeen;
  if (complete) {
    ++s.AlphaRecords;
    s.AlphaT += total;
    s.AlphaTT += static_cast<Int128>(total) * total;
  }
  const auto bucket = static_cast<size_t>(total / kBucketWidth);
  const ScoreValues& values = Scores();
  for (int i = 0; i < k; ++i) {
    const State::Scored& sc = scored[static_cast<size_t>(i)];
    State::Item& item = s.Items[sc.Q];
    const int64_t x = sc.X, y = total - x;
    ++item.Records;
    item.SumX += x;
    item.SumXX += x * x;
    item.SumY += y;
    item.SumYY += static_cast<Int128>(y) * y;
    item.SumXY += static_cast<Int128>(x) * y;
    ++item.ByScore[static_cast<size_t>(values.IndexOf[static_cast<size_t>(x)])];
    item.Rest.Add(y, s.Step);
    if (complete) {
      item.AlphaX += x;
      item.AlphaXX += x * x;
    }
    std::array<uint32_t, kLineSlots + 1>& counts = item.ByBucket[static_cast<uint32_t>(bucket)];
    ++counts[0];
    for (unsigned chosen = sc.Chosen; chosen != 0; chosen &= chosen - 1) ++counts[1 + std::countr_zero(chosen)];
  }
}

std::vector<int32_t> ItemAnalysisBuilder::PlacesToRevisit() const {
  const State& s = *s_;
  std::vector<int32_t> places;
  if (s.Records == 0) return places;
  const State::Edges e = s.Thirds();
  const int64_t top = e.Top / kBucketWidth, bottom = e.Bottom / kBucketWidth;
  for (size_t r = 0; r < s.Places.size(); ++r) {
    const int64_t b = s.TotalOf[r] / kBucketWidth;
    if (b == top || b == bottom) places.push_back(s.Places[r]);
  }
  return places;
}

void ItemAnalysisBuilder::Revisit(const quizdata::ResultRecord& record) {
  State& s = *s_;
  std::array<State::Scored, quizdata::kEntryCount> scored;
  int64_t total = 0;
  const int k = s.Read(record, scored, total, false);
  if (k == 0) return;
  if (s.Revisited++ == 0) s.RevisitEdges = s.Thirds();
  const State::Edges& e = s.RevisitEdges;
  const int64_t b = total / kBucketWidth;
  bool in_top = false, in_bottom = false;
  if (b == e.Top / kBucketWidth) {
    // Among equal totals the record met first ranks higher.
    if (total > e.Top) in_top = true;
    else if (total == e.Top) in_top = s.TopTiesSeen++ < e.Third - e.TopAbove;
  }
  if (b == e.Bottom / kBucketWidth) {
    if (total < e.Bottom) in_bottom = true;
    else if (total == e.Bottom) in_bottom = s.BottomTiesSeen++ >= e.BottomTies - (e.Third - e.BottomBelow);
  }
  for (int i = 0; i < k; ++i) {
    const State::Scored& sc = scored[static_cast<size_t>(i)];
    State::Item& item = s.Items[sc.Q];
    for (int j = 0; j <= item.Lines; ++j) {
      const int64_t one = j == 0 || ((sc.Chosen >> (j - 1)) & 1) ? 1 : 0;
      item.EdgeTop[static_cast<size_t>(j)] += in_top ? one : 0;
      item.EdgeBottom[static_cast<size_t>(j)] += in_bottom ? one : 0;
    }
  }
}

ItemAnalysis ItemAnalysisBuilder::Result() const {
  const State& s = *s_;
  ItemAnalysis out;
  const int64_t n = s.Records;
  TestStats& test = out.Test;
  test.Records = static_cast<int32_t>(n);
  if (n == 0) return out;
  const State::Edges edges = s.Thirds();
  test.ThirdSize = static_cast<int32_t>(edges.Third);
  const double unit = static_cast<double>(kUnit);

  test.Mean = ToDouble(s.SumT) / (unit * static_cast<double>(n));
  {
    // The totals of ranks (n - 1) / 2 and n / 2, from the lowest.
    int64_t low = -1, high = -1, seen = 0;
    for (const auto& [slot, count] : s.Totals.Sorted()) {
      seen += count;
      if (low < 0 && seen > (n - 1) / 2) low = slot * s.Step;
      if (seen > n / 2) {
        high = slot * s.Step;
        break;
      }
    }
    test.Median = n % 2 ? static_cast<double>(low) / unit : static_cast<double>(low + high) / (2 * unit);
  }
  if (n >= 2)
    test.StdDev = std::sqrt(ToDouble(Spread(n, s.SumTT, s.SumT, s.SumT)) /
                            (static_cast<double>(n) * static_cast<double>(n - 1))) / unit;

  const int64_t top_bucket = edges.Top / kBucketWidth, bottom_bucket = edges.Bottom / kBucketWidth;
  const ScoreValues& values = Scores();
  for (int q = 0; q < quizdata::kEntryCount; ++q) {
    const State::Item& it = s.Items[static_cast<size_t>(q)];
    if (it.Records == 0) continue;
    const int64_t m = it.Records;
    ItemStats item;
    item.Number = q + 1;
    item.Kind = it.List ? ItemKind::List : ItemKind::Choice;
    item.Records = static_cast<int32_t>(m);
    // Percentages are divided last, so that an exact share (28.75) is exact.
    item.Facility = static_cast<double>(it.SumX * 100) / (unit * static_cast<double>(m));
    if (m >= 2) {
      const Int128 sxx = Spread(m, it.SumXX, it.SumX, it.SumX), syy = Spread(m, it.SumYY, it.SumY, it.SumY),
                   sxy = Spread(m, it.SumXY, it.SumX, it.SumY);
      item.StdDev = std::sqrt(ToDouble(sxx) / (static_cast<double>(m) * static_cast<double>(m - 1))) / unit;
      if (sxx > 0 && syy > 0) item.Discrimination = ToDouble(sxy) / std::sqrt(ToDouble(sxx) * ToDouble(syy)) * 100;
      // The largest covariance two sets of values allow pairs them both in
      // order: the lowest scores with the lowest rests.
      Int128 paired = 0;
      const auto rest = it.Rest.Sorted();
      size_t at = 0;
      int64_t left = rest.empty() ? 0 : rest[0].second;
      for (int v = 0; v < values.Count; ++v) {
        int64_t need = it.ByScore[static_cast<size_t>(v)];
        Int128 rests = 0;
        while (need > 0) {
          while (left == 0) left = rest[++at].second;
          const int64_t take = std::min(need, left);
          rests += static_cast<Int128>(take) * (static_cast<int64_t>(rest[at].first) * s.Step);
          need -= take;
          left -= take;
        }
        paired += rests * values.Value[static_cast<size_t>(v)];
      }
      const Int128 most = Spread(m, paired, it.SumX, it.SumY);
      if (most > 0) item.Efficiency = ToDouble(sxy * 100) / ToDouble(most);
    }
    // Who chose each line in each third: whole buckets, then the records read again at the edges.
    std::array<int64_t, kLineSlots + 1> top{}, bottom{};
    for (const auto& [b, counts] : it.ByBucket)
      for (size_t j = 0; j < counts.size(); ++j) {
        if (static_cast<int64_t>(b) > top_bucket) top[j] += counts[j];
        if (static_cast<int64_t>(b) < bottom_bucket) bottom[j] += counts[j];
      }
    for (size_t j = 0; j < top.size(); ++j) {
      top[j] += it.EdgeTop[j];
      bottom[j] += it.EdgeBottom[j];
    }
    item.Lines.resize(static_cast<size_t>(it.Lines));
    for (size_t j = 0; j < item.Lines.size(); ++j) {
      if (top[0]) item.Lines[j].Top = 100.0 * static_cast<double>(top[j + 1]) / static_cast<double>(top[0]);
      if (bottom[0]) item.Lines[j].Bottom = 100.0 * static_cast<double>(bottom[j + 1]) / static_cast<double>(bottom[0]);
    }
    out.Items.push_back(std::move(item));
  }
  test.Items = static_cast<int32_t>(out.Items.size());

  // Alpha on the records that answered every item: no guessing of the others.
  const int64_t c = s.AlphaItems == test.Items ? s.AlphaRecords : 0;
  test.AlphaRecords = static_cast<int32_t>(c);
  const int64_t k = test.Items;
  if (k >= 2 && c >= 2) {
    Int128 item_spreads = 0;
    for (const State::Item& it : s.Items)
      if (it.Records) item_spreads += Spread(c, static_cast<Int128>(it.AlphaXX), it.AlphaX, it.AlphaX);
    const Int128 total_spread = Spread(c, s.AlphaTT, s.AlphaT, s.AlphaT);
    if (total_spread > 0)
      test.Alpha = static_cast<double>(k) / static_cast<double>(k - 1) *
                   (1 - ToDouble(item_spreads) / ToDouble(total_spread));
  }
  return out;
}

ItemAnalysis AnalyseItems(std::span<const quizdata::ResultRecord> records) {
  ItemAnalysisBuilder b;
  for (size_t i = 0; i < records.size(); ++i) b.Add(records[i], static_cast<int32_t>(i));
  for (const int32_t i : b.PlacesToRevisit()) b.Revisit(records[static_cast<size_t>(i)]);
  return b.Result();
}

ItemAnalysis CollectItemAnalysis(const std::filesystem::path& result_file, std::span<const int32_t> positions,
                                 quizdata::Cp1252View path, quizdata::Cp1252View replacement) {
  ItemAnalysisBuilder b;
  ForEachGroupRecordAt(result_file, positions, path, replacement,
                       [&](int32_t position, const quizdata::ResultRecord& r) { b.Add(r, position); });
  FinishItemAnalysis(result_file, b);
  return b.Result();
}

void FinishItemAnalysis(const std::filesystem::path& result_file, ItemAnalysisBuilder& builder) {
  const std::vector<int32_t> places = builder.PlacesToRevisit();
  quizdata::ReadRecordsAt(result_file, places, [&](int32_t, const quizdata::ResultRecord& r) { builder.Revisit(r); });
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
