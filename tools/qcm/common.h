#pragma once
// What every qcm command shares: its output streams, French failures, text
// conversions and a fast writer for long listings.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <string>
#include <string_view>

#include "quizdata/text.h"

namespace qcm {

QTextStream& Out();
QTextStream& Err();

// Texts from files are Windows-1252; everything printed is UTF-8.
QString Ansi(quizdata::Cp1252View cp1252);
QString Utf8(const std::string& utf8);

// "qcm : " and the message on standard error; returns the exit status 1.
int Fail(const QString& message);
void PrintJson(const QJsonObject& o);

// "Impossible de lire ce fichier:" for a result file whose last record is cut.
QString PartialTailMessage(const std::string& file);
// "JJ/MM/AAAA hh:mm:ss", as the rows of the list give it.
QString FrenchDateTime(double ole);

// Standard output through a large buffer: listings of thousands of records
// go out in a few writes, never held whole in memory.
class FastOut {
 public:
  FastOut();
  ~FastOut();
  FastOut& operator<<(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kFlushAt) Flush();
    return *this;
  }
  FastOut& operator<<(char c) {
    buffer_ += c;
    return *this;
  }
  FastOut& operator<<(long long n);
  FastOut& operator<<(int n) { return *this << static_cast<long long>(n); }
  // The shortest text that reads back as the same double.
  FastOut& Double(double d);
  void Flush();

 private:
  static constexpr size_t kFlushAt = 1 << 20;
  std::string buffer_;
};

// A JSON string literal of UTF-8 text, quotes included.
std::string JsonString(std::string_view utf8);
// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view utf8);
// Number of characters of UTF-8 text, for padding columns.
size_t Utf8Length(std::string_view utf8);

// The commands.
int Check(const QStringList& args);
int List(const QStringList& args);
int Show(const QStringList& args);
int Merge(const QStringList& args);
int Stats(const QStringList& args);
int Delete(const QStringList& args);

}  // namespace qcm
