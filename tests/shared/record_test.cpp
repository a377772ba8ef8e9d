/*
 * Pins the byte layout of a result record and the conversion of its dates, since files already
 * written depend on both. Fields are set through the record's methods and then looked up at fixed
 * offsets in its raw bytes, or the raw bytes are filled and read back through the methods. Entries
 * count from 1 to 100 and statement slots from 1 to 10; numbers outside these ranges must write
 * nothing and read as zero. Dates are days since 30 December 1899 with the time of day as the
 * fraction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "quizdata/oledate.h"
#include "quizdata/record.h"

using namespace quizdata;

namespace {

// Reads four bytes, lowest first. The last one is cast before its shift because a uint8_t is
// promoted to int, where a byte of 0x80 or more shifted by 24 would not fit.
uint32_t U32At(const ResultRecord& r, size_t at) {
  const auto& b = r.bytes();
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

TEST(Record, FieldsSitAtTheirOffsets) {
  ResultRecord r;
  r.SetStartTime(1.5);  // 0x3FF8000000000000
  r.SetEndTime(-2.0);   // 0xC000000000000000
  r.SetTitle("Les capitales");
  r.SetQuestionnairePath("/classe/capitales.txt");
  r.SetGroup("4B");
  r.SetStudentName("DUPONT Marie");
  r.SetSingleStudent(true);
  r.SetInOrder(false);
  r.SetWithCorrection(true);
  r.SetTimed(true);
  r.SetTimedMinutes(1);
  r.SetTimedSeconds(30);
  r.SetQuestionCount(-3);
  r.SetStatus(1, 2);
  r.SetChoiceCount(1, 3);
  r.SetStatementCode(2, 10, 13);
  r.SetAnswerText(100, "Oslo");

  const auto& b = r.bytes();
  // Doubles are stored lowest byte first, so the sign and exponent of 1.5 end up in the last two
  // bytes of the field, 6 and 7.
  EXPECT_EQ(b[7], 0x3F);
  EXPECT_EQ(b[6], 0xF8);
  EXPECT_EQ(b[15], 0xC0);
  // Texts are a length byte followed by the characters: the 13 characters of the title start at
  // 17.
  EXPECT_EQ(b[16], 13);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[17]), 13), "Les capitales");
  EXPECT_EQ(b[47], 21);
  EXPECT_EQ(b[298], 2);
  EXPECT_EQ(b[299], '4');
  EXPECT_EQ(b[309], 12);
  EXPECT_EQ(b[310], 'D');
  EXPECT_EQ(b[325], 1);
  EXPECT_EQ(b[326], 0);
  EXPECT_EQ(b[327], 1);
  EXPECT_EQ(b[328], 1);
  EXPECT_EQ(b[329], 1);
  EXPECT_EQ(b[330], 30);
  // Entry k starts at 331 + (k - 1) * 266. It holds ten slots of one byte, then the length of the
  // typed answer at offset 10 and its text from 11 on.
  EXPECT_EQ(b[331], 2);                      // entry 1, status
  EXPECT_EQ(b[332], 3);                      // entry 1, choice count
  EXPECT_EQ(b[331 + 266 + 9], 13);           // entry 2, statement 10
  EXPECT_EQ(b[331 + 99 * 266 + 10], 4);      // entry 100, answer length
  EXPECT_EQ(b[331 + 99 * 266 + 11], 'O');
  EXPECT_EQ(U32At(r, 26932), 0xFFFFFFFDu);
  EXPECT_EQ(r.QuestionCount(), -3);
  EXPECT_EQ(r.StartTime(), 1.5);
  EXPECT_EQ(r.EndTime(), -2.0);
}

TEST(Record, ArbitraryBytesRoundTripExactly) {
  std::mt19937 rng(11);
  ResultRecord::Bytes raw;
  for (auto& byte : raw) byte = static_cast<uint8_t>(rng());
  const ResultRecord r = ResultRecord::FromBytes(raw);
  EXPECT_EQ(r.bytes(), raw);
  // An entry decoded and encoded again keeps every meaningful byte.
  ResultRecord copy = r;
  for (int k = 1; k <= kEntryCount; ++k) {
    const QuestionEntry e = r.Entry(k);
    copy.SetEntry(k, e);
    const auto a = r.EntryBytes(k), b = copy.EntryBytes(k);
    // Compares the ten slots, the length byte and the a[10] characters in use. Bytes behind a
    // shorter text carry no meaning and need not survive.
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 11 + a[10], b.begin())) << "entry " << k;
  }
}

TEST(Record, TextsAreCutToTheirCapacityAndLengthBytesAreNotTrusted) {
  ResultRecord r;
  r.SetTitle(std::string(40, 'T'));
  r.SetStudentName("ABCDEFGHIJKLMNOPQRST");
  r.SetGroup("GROUPE TROP LONG");
  r.SetAnswerText(3, std::string(300, 'x'));
  EXPECT_EQ(r.Title(), std::string(30, 'T'));
  EXPECT_EQ(r.StudentName(), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(r.Group(), "GROUPE TRO");
  EXPECT_EQ(r.AnswerText(3).size(), 255u);
  // A length byte larger than its field reads no further than the field.
  r.bytes()[16] = 200;
  r.bytes()[309] = 255;
  EXPECT_EQ(r.Title().size(), 30u);
  EXPECT_EQ(r.StudentName().size(), 15u);
}

TEST(Record, NoWriteOutsideTheHundredEntriesOrTenSlots) {
  ResultRecord r;
  const auto before = r.bytes();
  r.SetStatus(0, 99);
  r.SetStatus(101, 99);
  r.SetStatementCode(1, 11, 12);
  r.SetStatementCode(1, 0, 12);
  r.SetAnswerText(101, "x");
  // Comparing the whole record shows a stray write wherever it lands, not just in the neighbouring
  // entry.
  EXPECT_EQ(r.bytes(), before);
  EXPECT_EQ(r.Status(101), 0);
}

TEST(Record, EntriesAreReachedUpToTheFirstStop) {
  struct Case {
    const char* Name;
    std::vector<std::pair<int, uint8_t>> Statuses;  // entry, status
    // The number of entries before the first status 98 or 99. What follows a stop does not count,
    // and a status left at 0 is no stop, so a record without one gives 100.
    int Reached;
  };
  const Case cases[] = {
      {"stopped at entry 3", {{1, 1}, {2, 4}, {3, 98}, {4, 1}}, 2},
      {"ended at entry 1", {{1, 99}}, 0},
      {"never stopped", {{1, 1}, {100, 6}}, 100},
      {"an odd code is no stop", {{1, 97}, {2, 99}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ResultRecord r;
    for (const auto& [k, s] : c.Statuses) r.SetStatus(k, s);
    EXPECT_EQ(r.ReachedEntries(), c.Reached);
    for (const auto& [k, s] : c.Statuses) EXPECT_EQ(r.View(k).Status(), s);
  }
  // Outside the hundred entries a view is empty, never bytes beside the record.
  ResultRecord full;
  // A non-zero filling, so that an empty view cannot be mistaken for bytes that merely happened to
  // be zero.
  full.bytes().fill(0xEE);
  EXPECT_EQ(full.View(0).Status(), 0);
  EXPECT_EQ(full.View(101).Code(9), 0);
  EXPECT_EQ(full.View(100).Code(9), 0xEE);
}

TEST(Record, ClearingEntrySlotsKeepsTheTypedAnswers) {
  ResultRecord r;
  for (int k = 1; k <= kEntryCount; ++k) {
    for (int i = 1; i <= 10; ++i) r.SetStatementCode(k, i, 11);
    r.SetAnswerText(k, "garde");
  }
  r.ClearEntrySlots();
  for (int k = 1; k <= kEntryCount; ++k) {
    EXPECT_EQ(r.Entry(k).StatementCount(), 0);
    EXPECT_EQ(r.AnswerText(k), "garde");
  }
}

// The sign belongs to the day alone: -1.25 is one day before the start plus a quarter of a day
// forward, 6:00 on 29 December. Each row is checked in both directions.
TEST(OleDate, DaysSinceTheEndOf1899) {
  const struct {
    DateTimeParts parts;
    double ole;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{2000, 1, 1, 0, 0, 0, 0}, 36526.0},
      {{2026, 12, 15, 12, 0, 0, 0}, 46371.5},
      {{2026, 12, 15, 18, 0, 0, 0}, 46371.75},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before the epoch the hours still count forward
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(OleFromParts(c.parts), c.ole);
    EXPECT_EQ(OleToParts(c.ole), c.parts) << c.ole;
  }
  EXPECT_EQ(OleToIso(46371.5), "2026-12-15T12:00:00");
}

TEST(OleDate, DurationsReadAsATimeOfDay) {
  const double start = OleFromParts({2026, 12, 15, 9, 50, 0, 0});
  EXPECT_EQ(DurationText(start, OleFromParts({2026, 12, 15, 10, 0, 0, 0})), "00:10:00");
  EXPECT_EQ(DurationText(start, start + 1 + 1.0 / 24), "01:00:00");  // 25 hours wrap
  EXPECT_EQ(DurationText(start, start), "00:00:00");
}
