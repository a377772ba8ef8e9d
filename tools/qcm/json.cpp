#include "json.h"

#include <charconv>
#include <cmath>

#include "common.h"

namespace qcm {
std::string Json::Document() const {
  std::string out;
  Write(out, 0);
  out += '\n';
  return out;
}

void Json::Write(std::string& out, int indent) const {
  const std::string inner(static_cast<size_t>(4 * (indent + 1)), ' ');
  const std::string outer(static_cast<size_t>(4 * indent), ' ');
  switch (kind_) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += integer_ ? "true" : "false"; break;
    case Kind::Integer: out += std::to_string(integer_); break;
    case Kind::Real: {
      if (!std::isfinite(real_)) {
        out += "null";
        break;
      }
      char digits[32];
      const auto r = std::to_chars(digits, digits + sizeof digits, real_);
      out.append(digits, r.ptr);
      break;
    }
    case Kind::Text: out += JsonString(text_); break;
    case Kind::List:
      out += "[\n";
      for (size_t i = 0; i < array_.size(); ++i) {
        out += inner;
        array_[i].Write(out, indent + 1);
        out += i + 1 < array_.size() ? ",\n" : "\n";
      }
      out += outer;
      out += ']';
      break;
    case Kind::Map: {
      out += "{\n";
      size_t i = 0;
      for (const auto& [key, value] : object_) {
        out += inner;
        out += JsonString(key);
        out += ": ";
        value.Write(out, indent + 1);
        out += ++i < object_.size() ? ",\n" : "\n";
      }
      out += outer;
      out += '}';
      break;
    }
  }
}

}  // namespace qcm
