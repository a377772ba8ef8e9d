#pragma once
// A small JSON value for the documents qcm prints whole (a questionnaire,
// one record). Keys come out sorted and indented by four spaces, so the
// output is stable from one version to the next.
#include <map>
#include <string>
#include <vector>

namespace qcm {

class FastOut;

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::map<std::string, Json>;

  Json() = default;  // null
  Json(bool b) : kind_(Kind::Bool), integer_(b) {}
  Json(int n) : kind_(Kind::Integer), integer_(n) {}
  Json(long long n) : kind_(Kind::Integer), integer_(n) {}
  Json(double d) : kind_(Kind::Real), real_(d) {}
  Json(std::string utf8) : kind_(Kind::Text), text_(std::move(utf8)) {}
  Json(const char* utf8) : kind_(Kind::Text), text_(utf8) {}
  Json(Array a) : kind_(Kind::List), array_(std::move(a)) {}
  Json(Object o) : kind_(Kind::Map), object_(std::move(o)) {}

  // The indented text of the whole document, ending with a line end,
  // written as it goes: a document is never held twice in memory.
  void WriteDocument(FastOut& out) const;

 private:
  void Write(FastOut& out, int indent) const;
  enum class Kind { Null, Bool, Integer, Real, Text, List, Map };
  Kind kind_ = Kind::Null;
  long long integer_ = 0;
  double real_ = 0;
  std::string text_;
  Array array_;
  Object object_;
};

}  // namespace qcm
