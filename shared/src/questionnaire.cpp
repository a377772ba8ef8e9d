#include "quizdata/questionnaire.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include "quizdata/text.h"
#include "posix_file.h"

namespace quizdata {

ConversionError::ConversionError(const std::string& text)
    : std::runtime_error("'" + text + "' n'est pas une valeur enti\xC3\xA8re correcte"), text_(text) {}

std::string FrenchIoMessage(int e) {
  switch (e) {
    case ENOENT: return "Fichier introuvable";
    case ENOTDIR: return "Chemin d'acc\xC3\xA8s introuvable";
    case EACCES:
    case EPERM: return "Acc\xC3\xA8s au fichier refus\xC3\xA9";
    case ENOSPC:
    case EDQUOT: return "Disque plein";
    case EROFS: return "Disque prot\xC3\xA9g\xC3\xA9 en \xC3\xA9" "criture";
    case EISDIR: return "Ce nom d\xC3\xA9signe un dossier, pas un fichier";
    case ESPIPE:
    case ENXIO: return "Ce nom ne d\xC3\xA9signe pas un fichier ordinaire";
    case EILSEQ: return "Nom de fichier incorrect : il contient un caract\xC3\xA8re nul";
    case EMFILE:
    case ENFILE: return "Trop de fichiers ouverts";
    case ENAMETOOLONG: return "Nom de fichier trop long";
    case EFBIG: return "Fichier trop volumineux";
    case EIO: return "Erreur d'entr\xC3\xA9" "e/sortie";
    default: return std::string("Erreur d'entr\xC3\xA9" "e/sortie (") + std::strerror(e) + ")";
  }
}

int32_t Extrait(Cp1252View line) {
  const std::string_view t = TrimView(line);
  if (t.size() < 2) return 0;
  size_t n = 0;
  while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
  if (n == 0) return 0;
  int64_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    value = value * 10 + (t[i] - '0');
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

Cp1252String StripQuestionNumber(Cp1252View line, int32_t number) {
  const std::string digits = std::to_string(number);
  const size_t at = line.find(digits);
  if (at == std::string_view::npos) return Trim(line);
  return Trim(line.substr(at + digits.size()));
}

void QuestionnaireReader::Open(const std::filesystem::path& file) {
  Reopen(file);
  // A new questionnaire starts a new run: nothing asked, nothing drawn.
  QuestionIndex = 0;
  ShuffleCount = 1;
  UsedCount = 0;
  UsedNumbers.fill(0);
  Comments = {};
  PictureName.clear();
  QuestionsBeyondLimit = false;
}

QuestionnaireReader::QuestionnaireReader() = default;
QuestionnaireReader::~QuestionnaireReader() = default;

namespace {
constexpr size_t kReadBlock = 64 * 1024;
}  // namespace

void QuestionnaireReader::Reopen(const std::filesystem::path& file) {
  Close();
  auto fd = std::make_unique<posix::Fd>();
  if (const int e = posix::OpenRegular(file, posix::Access::Read, *fd); e != 0)
    throw IoError(FrenchIoMessage(e) + " : " + file.string());
  fd_ = std::move(fd);
  buffer_.resize(kReadBlock);
  file_ = file;
  CurrentLine.clear();
  LineNumber = 0;
}

void QuestionnaireReader::Close() {
  fd_.reset();
  pos_ = end_ = 0;
  offset_ = 0;
}

bool QuestionnaireReader::IsOpen() const { return fd_ && fd_->valid(); }

bool QuestionnaireReader::Fill() {
  if (!IsOpen()) return false;
  size_t got = 0;
  if (const int e = posix::ReadSomeAt(fd_->get(), buffer_.data(), buffer_.size(), offset_, got); e != 0)
    throw IoError(FrenchIoMessage(e) + " : " + file_.string());
  offset_ += got;
  pos_ = 0;
  end_ = got;
  return got > 0;
}

bool QuestionnaireReader::Eof() { return pos_ == end_ && !Fill(); }

const Cp1252String& QuestionnaireReader::ReadLine() {
  CurrentLine.clear();
  ++LineNumber;
  size_t length = 0;  // of the whole line, kept or not
  while (pos_ < end_ || Fill()) {
    const char* start = buffer_.data() + pos_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
    const size_t n = newline ? static_cast<size_t>(newline - start) : end_ - pos_;
    if (CurrentLine.size() < kMaxLineBytes) CurrentLine.append(start, std::min(n, kMaxLineBytes - CurrentLine.size()));
    length += n;
    pos_ += n;
    if (newline) {
      ++pos_;
      break;
    }
  }
  if (length == CurrentLine.size() && !CurrentLine.empty() && CurrentLine.back() == '\r') CurrentLine.pop_back();
  return CurrentLine;
}

void QuestionnaireReader::Rewind() {
  const std::filesystem::path file = file_;
  Reopen(file);
}

bool QuestionnaireReader::SeekQuestion(int32_t number) {
  while (Extrait(CurrentLine) != number) {
    if (Eof()) return false;
    ReadLine();
  }
  return true;
}

QuestionnaireReader::Count QuestionnaireReader::CountFromCurrentLine() {
  Count c;
  for (int32_t k = 1;; ++k) {
    if (!SeekQuestion(k)) break;
    if (Eof()) break;  // a question line that is the last line is no question
    if (k > kMaxQuestions) {
      QuestionsBeyondLimit = true;
      break;
    }
    c.Real = k;
    ReadLine();
    if (!TrimView(CurrentLine).empty()) ++c.Graded;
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

int32_t QuestionnaireReader::NbReelQuestion() { return CountWholeFile().Real; }

int32_t QuestionnaireReader::NbQuestion() { return CountWholeFile().Graded; }

void QuestionnaireReader::compteDesordre() {
  ShuffleCount = CountFromCurrentLine().Real;
  UsedCount = 0;
  UsedNumbers.fill(0);
  Rewind();
}

void QuestionnaireReader::Desordonner(Random& random) {
  auto used = [this](int32_t k) {
    for (int32_t i = 0; i < ShuffleCount && i < kMaxQuestions; ++i)
      if (UsedNumbers[i] == k) return true;
    return false;
  };
  int32_t k = random.Next(ShuffleCount) + 1;
  // A sound generator ends this loop quickly; a degenerate one must not hang the run.
  for (int draws = 1; used(k); ++draws) {
    if (draws >= 10000) {
      for (k = 1; used(k); ++k) {}
      break;
    }
    k = random.Next(ShuffleCount) + 1;
  }
  Rewind();
  ReadLine();
  for (int32_t j = 1; j <= k; ++j)
    if (!SeekQuestion(j)) break;
  if (UsedCount < kMaxQuestions) UsedNumbers[UsedCount] = k;
  ++UsedCount;
  QuestionIndex = k;
}

void QuestionnaireReader::Extraction(Cp1252String& line) {
  const size_t at = line.find(kPictureMark);
  if (at == std::string::npos) {
    PictureName.clear();
    return;
  }
  PictureName = Trim(std::string_view(line).substr(at + 1));
  line.erase(at);
}

void QuestionnaireReader::ExtractComment(int n, Cp1252String& line) {
  const size_t at = line.find('@');
  if (at == std::string::npos) return;
  if (n >= 1 && n <= 3) Comments[n - 1] = Trim(std::string_view(line).substr(at + 1));
  line.erase(at);
}

bool QuestionnaireReader::QCM(Cp1252View line) {
  const std::string_view t = TrimView(line);
  if (t.size() < 2 || t[1] != '-') return false;
  return t[0] == 'V' || t[0] == 'v' || t[0] == 'F' || t[0] == 'f';
}

std::optional<Question> QuestionnaireReader::ReadNextQuestion(bool shuffled, Random& random) {
  if (shuffled) {
    if (UsedCount >= ShuffleCount) return std::nullopt;
    Desordonner(random);
  } else {
    if (Eof()) return std::nullopt;
    if (QuestionIndex >= kMaxQuestions) return std::nullopt;
    ++QuestionIndex;
    SeekQuestion(QuestionIndex);
  }
  if (Eof()) return std::nullopt;

  Question q;
  q.Number = QuestionIndex;
  Cp1252String line = CurrentLine;
  Extraction(line);
  q.PictureName = PictureName;
  q.Text = shuffled ? StripQuestionNumber(line, QuestionIndex) : Trim(line);

  ReadLine();
  if (TrimView(CurrentLine).empty()) {
    q.Kind = QuestionKind::Open;
    return q;
  }
  if (QCM(CurrentLine)) {
    q.Kind = QuestionKind::TrueFalseList;
    do {
      const std::string_view l = CurrentLine;
      const size_t dash = l.find('-');
      const char mark = l[dash - 1];
      if (q.Statements.size() < static_cast<size_t>(kMaxStatements))
        q.Statements.push_back({mark == 'V' || mark == 'v', std::string(l.substr(dash + 1))});
      else
        ++q.IgnoredStatements;
      ReadLine();
    } while (QCM(CurrentLine));
    return q;
  }
  for (auto& c : Comments) c.clear();
  for (int n = 1; n <= 3; ++n) {
    if (n > 1) ReadLine();
    Cp1252String answer = CurrentLine;
    ExtractComment(n, answer);
    q.Answers.push_back({Trim(answer), Comments[n - 1]});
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
