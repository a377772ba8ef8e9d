/*
 * Reads and writes the fields of a result record directly in its fixed block of bytes, so the
 * record in memory is the same as on disk. Numbers are stored low byte first and strings as a
 * length byte followed by their text, through the small helpers at the top. Entries and their
 * statement slots are numbered from 1. Apart from EntryBytes, which clamps, access to an entry out
 * of range reads as zero or empty and writes nothing.
 */
#include "quizdata/record.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace quizdata {
namespace {

// Builds the value from its highest byte down, so the result does not depend on the byte order of
// the machine. Bytes 1, 2 and then zeroes give 513.
uint64_t LoadU64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void StoreU64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

double LoadDouble(const uint8_t* p) { return std::bit_cast<double>(LoadU64(p)); }
void StoreDouble(uint8_t* p, double d) { StoreU64(p, std::bit_cast<uint64_t>(d)); }

bool ValidEntry(int k) { return k >= 1 && k <= kEntryCount; }

// k must have passed ValidEntry or a clamp: the first entry is at offset 0 of the table, the third
// at twice kEntrySize, and 0 would wrap round.
size_t EntryOffset(int k) { return offsets::Entries + static_cast<size_t>(k - 1) * kEntrySize; }

}  // namespace

bool LooksLikeRecord(const ResultRecord& record) {
  const uint8_t* b = record.bytes().data();
  // Only the length bytes are tested: one larger than its field's capacity cannot come from
  // WriteShortString. A record full of zeroes passes.
  const std::pair<size_t, size_t> strings[] = {{offsets::Title, capacity::Title},
                                               {offsets::QuestionnairePath, capacity::QuestionnairePath},
                                               {offsets::Group, capacity::Group},
                                               {offsets::StudentName, capacity::StudentName}};
  for (const auto& [at, cap] : strings)
    if (b[at] > cap) return false;
  // 1 January 1900 to 31 December 2200, in days from 30 December 1899.
  constexpr double kFirstDay = 2, kPastLastDay = 109940;
  // 0 stands for a date not set. The range is tested in the negative so that a NaN, which fails
  // every comparison, is refused as well.
  for (const double date : {record.StartTime(), record.EndTime()})
    if (date != 0 && !(date >= kFirstDay && date < kPastLastDay)) return false;
  return true;
}

Cp1252String ReadShortString(const uint8_t* field, size_t capacity) {
  // The length byte comes from the file and may exceed the field; the limit keeps the read inside
  // it.
  const size_t len = std::min<size_t>(field[0], capacity);
  return Cp1252String(reinterpret_cast<const char*>(field + 1), len);
}

void WriteShortString(uint8_t* field, size_t capacity, Cp1252View s) {
  // Longer text is cut without notice. The field takes capacity + 1 bytes, and capacity must not
  // exceed 255 for the length to fit its byte.
  const size_t len = std::min(s.size(), capacity);
  field[0] = static_cast<uint8_t>(len);
  std::memcpy(field + 1, s.data(), len);
  // The tail is unspecified in the format; zeroes keep written files tidy.
  std::memset(field + 1 + len, 0, capacity - len);
}

int QuestionEntry::StatementCount() const {
  // Stops at the first zero, so codes 1, 2, 0, 3 count as 2.
  int n = 0;
  while (n < kStatementSlots && Codes[n] != 0) ++n;
  return n;
}

QuestionEntry QuestionEntry::Decode(std::span<const uint8_t, kEntrySize> bytes) {
  QuestionEntry e;
  // The codes fill the start of the entry and the text has its own offset; Encode must keep the
  // same layout.
  std::copy_n(bytes.begin(), kStatementSlots, e.Codes.begin());
  e.AnswerText = ReadShortString(bytes.data() + offsets::AnswerText, capacity::AnswerText);
  return e;
}

void QuestionEntry::Encode(std::span<uint8_t, kEntrySize> bytes) const {
  std::copy(Codes.begin(), Codes.end(), bytes.begin());
  WriteShortString(bytes.data() + offsets::AnswerText, capacity::AnswerText, AnswerText);
}

ResultRecord ResultRecord::FromBytes(std::span<const uint8_t, kRecordSize> bytes) {
  ResultRecord r;
  // Copied as they are, including whatever follows the end of each string, until a setter rewrites
  // that field.
  std::copy(bytes.begin(), bytes.end(), r.bytes_.begin());
  return r;
}

// Whole days from 30 December 1899, with the time of day as the fraction: 2.5 is noon on 1 January
// 1900.
double ResultRecord::StartTime() const { return LoadDouble(&bytes_[offsets::StartTime]); }
void ResultRecord::SetStartTime(double ole) { StoreDouble(&bytes_[offsets::StartTime], ole); }
double ResultRecord::EndTime() const { return LoadDouble(&bytes_[offsets::EndTime]); }
void ResultRecord::SetEndTime(double ole) { StoreDouble(&bytes_[offsets::EndTime], ole); }

Cp1252String ResultRecord::Title() const { return ReadShortString(&bytes_[offsets::Title], capacity::Title); }
void ResultRecord::SetTitle(Cp1252View s) { WriteShortString(&bytes_[offsets::Title], capacity::Title, s); }
Cp1252String ResultRecord::QuestionnairePath() const {
  return ReadShortString(&bytes_[offsets::QuestionnairePath], capacity::QuestionnairePath);
}
void ResultRecord::SetQuestionnairePath(Cp1252View s) {
  WriteShortString(&bytes_[offsets::QuestionnairePath], capacity::QuestionnairePath, s);
}
Cp1252String ResultRecord::Group() const { return ReadShortString(&bytes_[offsets::Group], capacity::Group); }
void ResultRecord::SetGroup(Cp1252View s) { WriteShortString(&bytes_[offsets::Group], capacity::Group, s); }
Cp1252String ResultRecord::StudentName() const { return ReadShortString(&bytes_[offsets::StudentName], capacity::StudentName); }
void ResultRecord::SetStudentName(Cp1252View s) { WriteShortString(&bytes_[offsets::StudentName], capacity::StudentName, s); }

int32_t ResultRecord::QuestionCount() const {
  const uint8_t* p = &bytes_[offsets::QuestionCount];
  // Each byte is widened to unsigned before its shift, as moving a high byte into the sign bit of
  // an int is best avoided.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void ResultRecord::SetQuestionCount(int32_t n) {
  const auto u = static_cast<uint32_t>(n);
  for (int i = 0; i < 4; ++i) bytes_[offsets::QuestionCount + i] = static_cast<uint8_t>(u >> (8 * i));
}

uint8_t ResultRecord::EntryByte(int k, int offset) const {
  // Only k is checked here; the callers must keep offset inside the entry.
  return ValidEntry(k) ? bytes_[EntryOffset(k) + offset] : 0;
}

void ResultRecord::SetEntryByte(int k, int offset, uint8_t v) {
  if (ValidEntry(k)) bytes_[EntryOffset(k) + offset] = v;
}

uint8_t ResultRecord::StatementCode(int k, int i) const {
  // Slots count from 1 for callers and from 0 in the bytes. Without this test, a larger i would
  // reach into the answer text.
  return (i >= 1 && i <= kStatementSlots) ? EntryByte(k, i - 1) : 0;
}

void ResultRecord::SetStatementCode(int k, int i, uint8_t code) {
  if (i >= 1 && i <= kStatementSlots) SetEntryByte(k, i - 1, code);
}

Cp1252String ResultRecord::AnswerText(int k) const {
  if (!ValidEntry(k)) return {};
  return ReadShortString(&bytes_[EntryOffset(k) + offsets::AnswerText], capacity::AnswerText);
}

void ResultRecord::SetAnswerText(int k, Cp1252View s) {
  if (ValidEntry(k)) WriteShortString(&bytes_[EntryOffset(k) + offsets::AnswerText], capacity::AnswerText, s);
}

std::span<const uint8_t, kEntrySize> ResultRecord::EntryBytes(int k) const {
  // A span of fixed size cannot be empty, so k is brought into range instead: 0 gives the first
  // entry, and Entry follows suit.
  k = std::clamp(k, 1, kEntryCount);
  return std::span<const uint8_t, kEntrySize>(&bytes_[EntryOffset(k)], kEntrySize);
}

QuestionEntry ResultRecord::Entry(int k) const { return QuestionEntry::Decode(EntryBytes(k)); }

EntryView ResultRecord::View(int k) const {
  // Static, so that the zeroes a view is given for an invalid k outlive this call.
  static constexpr std::array<uint8_t, kEntrySize> kEmpty{};
  return EntryView(ValidEntry(k) ? &bytes_[EntryOffset(k)] : kEmpty.data());
}

int ResultRecord::ReachedEntries() const {
  // Counts the entries before the first one whose view says stop; entries after it are not looked
  // at.
  int k = 1;
  while (k <= kEntryCount && !View(k).Stops()) ++k;
  return k - 1;
}

void ResultRecord::SetEntry(int k, const QuestionEntry& e) {
  if (!ValidEntry(k)) return;
  e.Encode(std::span<uint8_t, kEntrySize>(&bytes_[EntryOffset(k)], kEntrySize));
}

void ResultRecord::ClearEntrySlots() {
  // Clears the statement codes only; the answer texts stay in place.
  for (int k = 1; k <= kEntryCount; ++k) std::memset(&bytes_[EntryOffset(k)], 0, kStatementSlots);
}

}  // namespace quizdata
