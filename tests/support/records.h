#pragma once
// Result records and small result files made on the spot, and the French
// date and time texts the browser shows.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/interfaces.h"
#include "quizdata/oledate.h"
#include "quizdata/result_file.h"
#include "reports/date_texts.h"
#include "support/temp_dir.h"

namespace testsupport {

struct Rec {
  std::string Name = "MARTIN";
  std::string Group = "4A";
  std::string Title = "Capitales";
  double Start = 46000.5;     // noon
  double Minutes = 10;
  int Right = 1;              // right answers, then 99
  int Count = 2;              // QuestionCount
};

inline quizdata::ResultRecord Make(const Rec& r) {
  quizdata::ResultRecord rec;
  rec.SetStudentName(r.Name);
  rec.SetGroup(r.Group);
  rec.SetTitle(r.Title);
  rec.SetStartTime(r.Start);
  rec.SetEndTime(r.Start + r.Minutes / 1440.0);
  int k = 1;
  for (; k <= r.Right; ++k) {
    rec.SetStatus(k, quizdata::status::RightChoice);
    rec.SetChoiceCount(k, 2);
  }
  for (; k <= quizdata::kEntryCount; ++k) rec.SetStatus(k, quizdata::status::EndMarker);
  rec.SetQuestionCount(r.Count);
  return rec;
}

inline void Write(const std::string& file, const std::vector<quizdata::ResultRecord>& records) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const auto& r : records) out.write(reinterpret_cast<const char*>(r.bytes().data()), quizdata::kRecordSize);
}

inline std::vector<quizdata::ResultRecord> Names(const std::vector<std::string>& names) {
  std::vector<quizdata::ResultRecord> v;
  for (const std::string& n : names) {
    Rec r;
    r.Name = n;
    v.push_back(Make(r));
  }
  return v;
}

inline std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Student names of the records of a file, in file order.
inline std::vector<std::string> FileNames(const std::string& file) {
  std::vector<std::string> v;
  quizdata::ResultFileReader reader(file);
  quizdata::ResultRecord r;
  while (reader.Next(r)) v.push_back(r.StudentName());
  return v;
}

// What the system gives for French (France); the GUI test checks it against Qt's.
inline platform::DateTimePatterns FrenchPatterns() {
  platform::DateTimePatterns p;
  p.ShortDate = "dd/MM/yyyy";
  p.LongTime = "HH:mm:ss t";
  p.DayShort = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
  p.DayLong = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
  p.MonthShort = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                  "juil.", "août", "sept.", "oct.", "nov.", "déc."};
  p.MonthLong = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
  p.Am = "AM";
  p.Pm = "PM";
  return p;
}

inline reports::DateTimeTexts French() { return reports::DateTimeTexts(FrenchPatterns()); }

// One question's entry of a record: its status, the statement codes from
// statement 2 on, the typed answer.
struct Answer {
  uint8_t Status = quizdata::status::RightChoice;
  std::vector<uint8_t> MoreCodes = {};
  std::string Text = {};
};

// A record of a run of questionnaire (Windows-1252 path) answered as given,
// then the end marker.
inline quizdata::ResultRecord Answered(const std::string& name, const std::string& questionnaire,
                                       const std::vector<Answer>& answers, bool single_student = true) {
  Rec r;
  r.Name = name;
  r.Count = static_cast<int>(answers.size());
  quizdata::ResultRecord rec = Make(r);
  rec.SetQuestionnairePath(questionnaire);
  rec.SetSingleStudent(single_student);
  int k = 1;
  for (const Answer& a : answers) {
    rec.SetStatus(k, a.Status);
    rec.SetChoiceCount(k, 0);
    for (size_t i = 0; i < a.MoreCodes.size(); ++i) rec.SetStatementCode(k, static_cast<int>(i) + 2, a.MoreCodes[i]);
    rec.SetAnswerText(k, a.Text);
    ++k;
  }
  for (; k <= quizdata::kEntryCount; ++k) rec.SetStatus(k, quizdata::status::EndMarker);
  return rec;
}

}  // namespace testsupport
