/*
 * Reads a questionnaire file line by line through one block buffer and turns it into questions
 * with their kind, answers, comments and picture name. Counting, in-order reading and shuffled
 * drawing all rest on the same step: a search forward from the current line for the next number.
 * Going back therefore means reopening the file, and the counts leave the reader rewound to its
 * start. For a shuffled run, CountQuestionsToShuffle must come before ReadNextQuestion, because it
 * sets how many numbers can be drawn. Failures to open or read are thrown as IoError with a French
 * message.
 */
#include "quizdata/questionnaire.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "quizdata/text.h"
#include "quizdata/text_file.h"
#include "posix_file.h"

namespace quizdata {

ConversionError::ConversionError(const std::string& text)
    : std::runtime_error("'" + text + "' n'est pas une valeur entière correcte"), text_(text) {}

std::string FrenchIoMessage(int e) {
  switch (e) {
    case ENOENT: return "Fichier introuvable";
    case ENOTDIR: return "Chemin d'accès introuvable";
    case EACCES:
    case EPERM: return "Accès au fichier refusé";
    case ENOSPC:
    case EDQUOT: return "Disque plein";
    case EROFS: return "Disque protégé en écriture";
    case EISDIR: return "Ce nom désigne un dossier, pas un fichier";
    case ESPIPE:
    case ENXIO: return "Ce nom ne désigne pas un fichier ordinaire";
    case EILSEQ: return "Nom de fichier incorrect : il contient un caractère nul";
    case EMFILE:
    case ENFILE: return "Trop de fichiers ouverts";
    case ENAMETOOLONG: return "Nom de fichier trop long";
    case EFBIG: return "Fichier trop volumineux";
    case EIO: return "Erreur d'entrée/sortie";
    default: return std::string("Erreur d'entrée/sortie (") + std::strerror(e) + ")";
  }
}

// The number a line starts with after trimming, 0 when there is none. "12. Texte" gives 12, but a
// lone "7" gives 0, being shorter than two characters.
int32_t QuestionNumberOf(Cp1252View line) {
  const std::string_view t = TrimView(line);
  if (t.size() < 2) return 0;
  size_t n = 0;
  while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
  if (n == 0) return 0;
  int64_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    value = value * 10 + (t[i] - '0');
    // Tested at each digit, so value never passes ten times INT32_MAX plus 9 and cannot overflow
    // 64 bits, however long the run of digits.
    if (value > INT32_MAX) throw ConversionError(std::string(t.substr(0, n)));
  }
  return static_cast<int32_t>(value);
}

const char* QuestionKindName(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::TrueFalseList: return "TrueFalseList";
    case QuestionKind::TwoChoice: return "TwoChoice";
    case QuestionKind::ThreeChoice: return "ThreeChoice";
    case QuestionKind::Open: return "Open";
  }
  return "";
}

// Drops everything up to the first occurrence of the number; what follows the digits stays, so "3.
// Texte" gives ". Texte".
Cp1252String StripQuestionNumber(Cp1252View line, int32_t number) {
  const std::string digits = std::to_string(number);
  const size_t at = line.find(digits);
  if (at == std::string_view::npos) return Trim(line);
  return Trim(line.substr(at + digits.size()));
}

void QuestionnaireReader::Open(const std::filesystem::path& file) {
  Reopen(file);
  // A new questionnaire starts a new run: nothing asked, nothing drawn.
  question_index_ = 0;
  // Until the questions are counted, a shuffled run stops after one draw.
  shuffle_count_ = 1;
  used_count_ = 0;
  used_numbers_.fill(0);
  comments_ = {};
  picture_name_.clear();
  questions_beyond_limit_ = false;
}

QuestionnaireReader::QuestionnaireReader() = default;
QuestionnaireReader::~QuestionnaireReader() = default;

namespace {
constexpr size_t kReadBlock = 64 * 1024;
}  // namespace

// Keeps the run's state (numbers drawn, question index), which Rewind relies on. fd_ is set only
// after the checks, so a throw leaves the reader closed.
void QuestionnaireReader::Reopen(const std::filesystem::path& file) {
  Close();
  auto fd = std::make_unique<posix::Fd>();
  if (const int e = posix::OpenRegular(file, posix::Access::Read, *fd); e != 0)
    throw IoError(FrenchIoMessage(e) + " : " + file.string());
  if (posix::Info info; posix::Stat(fd->get(), info) == 0 && info.Size > kMaxQuestionnaireBytes)
    throw IoError(TooLargeMessage(file, info.Size, kMaxQuestionnaireBytes));
  fd_ = std::move(fd);
  buffer_.resize(kReadBlock);
  file_ = file;
  current_line_.clear();
  line_number_ = 0;
}

void QuestionnaireReader::Close() {
  fd_.reset();
  pos_ = end_ = 0;
  offset_ = 0;
}

bool QuestionnaireReader::IsOpen() const { return fd_ && fd_->valid(); }

// Overwrites the buffer, so it may be called only once pos_ has reached end_. False at the end of
// the file or when nothing is open.
bool QuestionnaireReader::Fill() {
  // A file that grew past a questionnaire's size since it was opened ends there.
  if (!IsOpen() || offset_ >= kMaxQuestionnaireBytes) return false;
  size_t got = 0;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer_.size(), kMaxQuestionnaireBytes - offset_));
  if (const int e = posix::ReadSomeAt(fd_->get(), buffer_.data(), want, offset_, got); e != 0)
    throw IoError(FrenchIoMessage(e) + " : " + file_.string());
  offset_ += got;
  pos_ = 0;
  end_ = got;
  return got > 0;
}

// May read a block, and so throw; the block stays buffered for ReadLine.
bool QuestionnaireReader::Eof() { return pos_ == end_ && !Fill(); }

// At the end of the file it gives an empty line and still counts it. A line that is too long is
// cut, but its remainder is consumed.
const Cp1252String& QuestionnaireReader::ReadLine() {
  current_line_.clear();
  ++line_number_;
  size_t length = 0;  // of the whole line, kept or not
  while (pos_ < end_ || Fill()) {
    const char* start = buffer_.data() + pos_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
    const size_t n = newline ? static_cast<size_t>(newline - start) : end_ - pos_;
    if (current_line_.size() < kMaxLineBytes) current_line_.append(start, std::min(n, kMaxLineBytes - current_line_.size()));
    length += n;
    pos_ += n;
    if (newline) {
      ++pos_;
      break;
    }
  }
  // In a cut line the last byte kept is not the line's end, so a '\r' there stays.
  if (length == current_line_.size() && !current_line_.empty() && current_line_.back() == '\r') current_line_.pop_back();
  return current_line_;
}

void QuestionnaireReader::Rewind() {
  const std::filesystem::path file = file_;
  Reopen(file);
}

// Tests the current line first, then moves forward only. When the number is missing, the whole
// rest of the file has been consumed.
bool QuestionnaireReader::SeekQuestion(int32_t number) {
  while (QuestionNumberOf(current_line_) != number) {
    if (Eof()) return false;
    ReadLine();
  }
  return true;
}

// Numbers must follow one another: 1, 2, 4 counts two questions. A question is graded when the
// line after it is not blank.
QuestionnaireReader::Count QuestionnaireReader::CountFromCurrentLine() {
  Count c;
  for (int32_t k = 1;; ++k) {
    if (!SeekQuestion(k)) break;
    if (Eof()) break;  // a question line that is the last line is no question
    if (k > kMaxQuestions) {
      questions_beyond_limit_ = true;
      break;
    }
    c.Real = k;
    ReadLine();
    if (!TrimView(current_line_).empty()) ++c.Graded;
  }
  return c;
}

QuestionnaireReader::Count QuestionnaireReader::CountWholeFile() {
  Rewind();
  ReadLine();
  const Count c = CountFromCurrentLine();
  Rewind();
  return c;
}

int32_t QuestionnaireReader::CountAllQuestions() { return CountWholeFile().Real; }

int32_t QuestionnaireReader::CountGradedQuestions() { return CountWholeFile().Graded; }

void QuestionnaireReader::CountQuestionsToShuffle() {
  shuffle_count_ = CountFromCurrentLine().Real;
  used_count_ = 0;
  used_numbers_.fill(0);
  Rewind();
}

// Needs at least one number not yet drawn, which ReadNextQuestion checks first; otherwise the
// fallback search for the lowest free number would run past the last question.
void QuestionnaireReader::DrawQuestion(Random& random) {
  auto used = [this](int32_t k) {
    for (int32_t i = 0; i < shuffle_count_ && i < kMaxQuestions; ++i)
      if (used_numbers_[i] == k) return true;
    return false;
  };
  int32_t k = random.Next(shuffle_count_) + 1;
  // A sound generator ends this loop quickly; a degenerate one must not hang the run.
  for (int draws = 1; used(k); ++draws) {
    if (draws >= 10000) {
      for (k = 1; used(k); ++k) {}
      break;
    }
    k = random.Next(shuffle_count_) + 1;
  }
  Rewind();
  ReadLine();
  // Passes through each number in turn: looking for 5 directly could stop at an answer such as "5
  // pommes" under question 2.
  for (int32_t j = 1; j <= k; ++j)
    if (!SeekQuestion(j)) break;
  if (used_count_ < kMaxQuestions) used_numbers_[used_count_] = k;
  ++used_count_;
  question_index_ = k;
}

// "2. Voir £carte.bmp" gives the picture "carte.bmp" and leaves "2. Voir " in line.
void QuestionnaireReader::TakePictureName(Cp1252String& line) {
  const size_t at = line.find(kPictureMark);
  if (at == std::string::npos) {
    picture_name_.clear();
    return;
  }
  picture_name_ = Trim(std::string_view(line).substr(at + 1));
  line.erase(at);
}

// Without an '@' the stored comment is left as it was, so the caller clears all three beforehand.
void QuestionnaireReader::TakeAnswerComment(int n, Cp1252String& line) {
  const size_t at = line.find('@');
  if (at == std::string::npos) return;
  if (n >= 1 && n <= 3) comments_[n - 1] = Trim(std::string_view(line).substr(at + 1));
  line.erase(at);
}

bool QuestionnaireReader::IsTrueFalseStatement(Cp1252View line) {
  const std::string_view t = TrimView(line);
  if (t.size() < 2 || t[1] != '-') return false;
  return t[0] == 'V' || t[0] == 'v' || t[0] == 'F' || t[0] == 'f';
}

std::optional<Question> QuestionnaireReader::ReadNextQuestion(bool shuffled, Random& random) {
  if (shuffled) {
    if (used_count_ >= shuffle_count_) return std::nullopt;
    DrawQuestion(random);
  } else {
    if (Eof()) return std::nullopt;
    if (question_index_ >= kMaxQuestions) return std::nullopt;
    ++question_index_;
    // A missing number runs to the end of the file, and the Eof test below then ends the run.
    SeekQuestion(question_index_);
  }
  if (Eof()) return std::nullopt;

  Question q;
  q.Number = question_index_;
  Cp1252String line = current_line_;
  TakePictureName(line);
  q.PictureName = picture_name_;
  q.Text = shuffled ? StripQuestionNumber(line, question_index_) : Trim(line);

  ReadLine();
  if (TrimView(current_line_).empty()) {
    q.Kind = QuestionKind::Open;
    return q;
  }
  if (IsTrueFalseStatement(current_line_)) {
    q.Kind = QuestionKind::TrueFalseList;
    // The test guarantees a letter just before the first dash. The line that ends the list stays
    // current, so the next search still sees it if it is a question.
    do {
      const std::string_view l = current_line_;
      const size_t dash = l.find('-');
      const char mark = l[dash - 1];
      if (q.Statements.size() < static_cast<size_t>(kMaxStatements))
        q.Statements.push_back({mark == 'V' || mark == 'v', std::string(l.substr(dash + 1))});
      else
        ++q.IgnoredStatements;
      ReadLine();
    } while (IsTrueFalseStatement(current_line_));
    return q;
  }
  for (auto& c : comments_) c.clear();
  // Three lines are always taken, hence the blank line needed after two answers: without it the
  // next question would become the third. Past the end of the file, lines read as empty.
  for (int n = 1; n <= 3; ++n) {
    if (n > 1) ReadLine();
    Cp1252String answer = current_line_;
    TakeAnswerComment(n, answer);
    q.Answers.push_back({Trim(answer), comments_[n - 1]});
  }
  if (q.Answers[2].Text.empty()) {
    q.Kind = QuestionKind::TwoChoice;
    q.Answers.pop_back();
  } else {
    q.Kind = QuestionKind::ThreeChoice;
  }
  return q;
}

}  // namespace quizdata
