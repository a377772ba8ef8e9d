#pragma once
#include <optional>
// What every qcm command shares: its output, French failures, text
// conversions and the writers of long listings. qcm needs no toolkit: it
// starts as fast as the file can be read.
#include <concepts>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "quizdata/text.h"

namespace qcm {

// Standard output through a large buffer: listings of thousands of records
// go out in a few writes, never held whole in memory.
class FastOut {
 public:
  FastOut();
  ~FastOut();
  FastOut(const FastOut&) = delete;
  FastOut& operator=(const FastOut&) = delete;

  FastOut& operator<<(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kFlushAt) Flush();
    return *this;
  }
  FastOut& operator<<(const char* s) { return *this << std::string_view(s); }
  FastOut& operator<<(const std::string& s) { return *this << std::string_view(s); }
  FastOut& operator<<(char c) {
    buffer_ += c;
    return *this;
  }
  template <std::integral N>
    requires(!std::same_as<N, char> && !std::same_as<N, bool>)
  FastOut& operator<<(N n) {
    if constexpr (std::is_signed_v<N>) return Integer(static_cast<long long>(n));
    else return Unsigned(static_cast<unsigned long long>(n));
  }
  // The shortest text that reads back as the same double.
  FastOut& Double(double d);
  void Flush();

 private:
  FastOut& Integer(long long n);
  FastOut& Unsigned(unsigned long long n);
  static constexpr size_t kFlushAt = 1 << 20;
  std::string buffer_;
};

// The one writer of standard output; flushed when main returns.
FastOut& Out();

// "qcm : " and the message on standard error; returns the exit status 1.
int Fail(std::string_view message);

// Texts from files are Windows-1252; everything printed is UTF-8.
inline std::string Ansi(quizdata::Cp1252View cp1252) { return quizdata::Cp1252ToUtf8(cp1252); }

// Why a file given to a reading command is not read as result records (a
// questionnaire, prose, a pipe); nothing when it is a result file or missing
// (the reader then says so itself).
std::optional<std::string> NotResultRecords(const std::string& file);

// "Impossible de lire ce fichier:" for a result file whose last record is cut.
std::string PartialTailMessage(const std::string& file);
// "JJ/MM/AAAA hh:mm:ss", as the rows of the list give it.
std::string FrenchDateTime(double ole);

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(std::string_view utf8);
// Number of characters of UTF-8 text, for padding columns.
size_t Utf8Length(std::string_view utf8);

// The commands, given the words after the command's name.
using Args = std::span<const std::string>;
int Check(Args args);
int List(Args args);
int Show(Args args);
int Merge(Args args);
int Stats(Args args);
// qcm stats --grid: the class-by-question grid of each group (stats_grid.cpp).
int StatsGrid(const std::string& file, bool json, bool names);
int Delete(Args args);
int Pdf(Args args);
int Export(Args args);
int Import(Args args);
int Progress(Args args);
// What qcm progress exits with when no record is the pupil's.
inline constexpr int kNoPupilRecord = 3;

}  // namespace qcm
