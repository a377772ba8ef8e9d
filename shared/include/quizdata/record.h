#pragma once
// The 26936-byte result record, little-endian, kept as its exact bytes so that
// records are copied, appended and rewritten byte for byte; the accessors
// encode and decode the fields.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quizdata/text.h"

namespace quizdata {

constexpr size_t kRecordSize = 26936;
constexpr size_t kEntrySize = 266;
constexpr int kEntryCount = 100;
constexpr int kStatementSlots = 10;

namespace status {
constexpr uint8_t NoAnswer = 0;
constexpr uint8_t RightChoice = 1;
constexpr uint8_t WrongChoice2 = 2;
constexpr uint8_t WrongChoice3 = 3;
constexpr uint8_t Skipped = 4;
constexpr uint8_t TimedOut = 5;
constexpr uint8_t OpenAnswer = 6;
constexpr uint8_t FalseUnticked = 10;
constexpr uint8_t TrueTicked = 11;
constexpr uint8_t FalseTicked = 12;
constexpr uint8_t TrueUnticked = 13;
constexpr uint8_t ListSkipped = 14;
constexpr uint8_t ListTimedOut = 15;
constexpr uint8_t StoppedHere = 98;
constexpr uint8_t EndMarker = 99;
}  // namespace status

// The record's layout, written once: where each field starts, and how many
// bytes a short string holds after its length byte.
namespace offsets {
constexpr size_t StartTime = 0, EndTime = 8, Title = 16, QuestionnairePath = 47, Group = 298,
                 StudentName = 309, SingleStudent = 325, InOrder = 326, WithCorrection = 327, Timed = 328,
                 TimedMinutes = 329, TimedSeconds = 330, Entries = 331, Unused = 26931, QuestionCount = 26932;
// Within an entry: the status, choice count and statement codes come first.
constexpr size_t AnswerText = 10;
}  // namespace offsets

namespace capacity {
constexpr size_t Title = 30, QuestionnairePath = 250, Group = 10, StudentName = 15, AnswerText = 255;
}  // namespace capacity

static_assert(offsets::Title + 1 + capacity::Title == offsets::QuestionnairePath);
static_assert(offsets::QuestionnairePath + 1 + capacity::QuestionnairePath == offsets::Group);
static_assert(offsets::Group + 1 + capacity::Group == offsets::StudentName);
static_assert(offsets::StudentName + 1 + capacity::StudentName == offsets::SingleStudent);
static_assert(offsets::AnswerText + 1 + capacity::AnswerText == kEntrySize);
static_assert(offsets::Entries + kEntryCount * kEntrySize == offsets::Unused);
static_assert(offsets::QuestionCount + 4 == kRecordSize);

// One question's part of a record, decoded.
struct QuestionEntry {
  std::array<uint8_t, kStatementSlots> Codes{};  // byte 0 is the status, byte 1 the choice count
  Cp1252String AnswerText;                       // at most capacity::AnswerText bytes

  uint8_t Status() const { return Codes[0]; }
  uint8_t ChoiceCount() const { return Codes[1]; }
  // Statement codes up to the first 0, at most 10.
  int StatementCount() const;

  static QuestionEntry Decode(std::span<const uint8_t, kEntrySize> bytes);
  void Encode(std::span<uint8_t, kEntrySize> bytes) const;
  bool operator==(const QuestionEntry&) const = default;
};

// One question's entry read in place, without a copy: the view grading,
// counting and export walk.
class EntryView {
 public:
  explicit EntryView(const uint8_t* bytes) : bytes_(bytes) {}
  uint8_t Status() const { return bytes_[0]; }
  uint8_t ChoiceCount() const { return bytes_[1]; }
  // Byte i of the statement codes, i = 0..9 (byte 0 is also the status).
  uint8_t Code(int i) const { return bytes_[i]; }
  // The run stopped here, or ended before: no later entry was reached.
  bool Stops() const { return Status() == status::StoppedHere || Status() == status::EndMarker; }
  // The typed answer in place; its length byte is never trusted past the field.
  Cp1252View AnswerText() const {
    const uint8_t* field = bytes_ + offsets::AnswerText;
    return Cp1252View(reinterpret_cast<const char*>(field + 1),
                      std::min<size_t>(field[0], capacity::AnswerText));
  }

 private:
  const uint8_t* bytes_;
};

class ResultRecord {
 public:
  using Bytes = std::array<uint8_t, kRecordSize>;

  ResultRecord() { bytes_.fill(0); }
  static ResultRecord FromBytes(std::span<const uint8_t, kRecordSize> bytes);
  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  double StartTime() const;
  void SetStartTime(double ole);
  double EndTime() const;
  void SetEndTime(double ole);

  // Short strings: never more than the field's capacity is read or written.
  Cp1252String Title() const;
  void SetTitle(Cp1252View s);
  Cp1252String QuestionnairePath() const;
  void SetQuestionnairePath(Cp1252View s);
  Cp1252String Group() const;
  void SetGroup(Cp1252View s);
  Cp1252String StudentName() const;
  void SetStudentName(Cp1252View s);

  bool SingleStudent() const { return bytes_[offsets::SingleStudent] != 0; }
  void SetSingleStudent(bool v) { bytes_[offsets::SingleStudent] = v ? 1 : 0; }
  bool InOrder() const { return bytes_[offsets::InOrder] != 0; }
  void SetInOrder(bool v) { bytes_[offsets::InOrder] = v ? 1 : 0; }
  bool WithCorrection() const { return bytes_[offsets::WithCorrection] != 0; }
  void SetWithCorrection(bool v) { bytes_[offsets::WithCorrection] = v ? 1 : 0; }
  bool Timed() const { return bytes_[offsets::Timed] != 0; }
  void SetTimed(bool v) { bytes_[offsets::Timed] = v ? 1 : 0; }
  uint8_t TimedMinutes() const { return bytes_[offsets::TimedMinutes]; }
  void SetTimedMinutes(uint8_t v) { bytes_[offsets::TimedMinutes] = v; }
  uint8_t TimedSeconds() const { return bytes_[offsets::TimedSeconds]; }
  void SetTimedSeconds(uint8_t v) { bytes_[offsets::TimedSeconds] = v; }

  int32_t QuestionCount() const;
  void SetQuestionCount(int32_t n);

  // Entries are numbered 1..100 like the questions; a write outside that
  // range is ignored and a read gives 0, so no record is written past its end.
  uint8_t Status(int k) const { return EntryByte(k, 0); }
  void SetStatus(int k, uint8_t s) { SetEntryByte(k, 0, s); }
  uint8_t ChoiceCount(int k) const { return EntryByte(k, 1); }
  void SetChoiceCount(int k, uint8_t n) { SetEntryByte(k, 1, n); }
  uint8_t StatementCode(int k, int i) const;  // i = 1..10
  void SetStatementCode(int k, int i, uint8_t code);
  Cp1252String AnswerText(int k) const;
  void SetAnswerText(int k, Cp1252View s);
  QuestionEntry Entry(int k) const;
  void SetEntry(int k, const QuestionEntry& e);
  std::span<const uint8_t, kEntrySize> EntryBytes(int k) const;
  // Entry k (1..100) in place; outside that range an empty entry.
  EntryView View(int k) const;
  // How many entries the run reached: those before the first that stops.
  int ReachedEntries() const;

  // Zeroes bytes 0 to 9 of all 100 entries; the typed answers stay.
  void ClearEntrySlots();

  bool operator==(const ResultRecord& o) const { return bytes_ == o.bytes_; }

 private:
  uint8_t EntryByte(int k, int offset) const;
  void SetEntryByte(int k, int offset, uint8_t v);

  Bytes bytes_;
};

// Bytes that can be a record: every length byte within its field's capacity,
// both dates finite and in the years 1900 to 2200 (or 0, a date never set).
// Status codes are not judged: readers show odd ones as they are.
bool LooksLikeRecord(const ResultRecord& record);

Cp1252String ReadShortString(const uint8_t* field, size_t capacity);
void WriteShortString(uint8_t* field, size_t capacity, Cp1252View s);

}  // namespace quizdata
