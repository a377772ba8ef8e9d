/*
 * Writes a Json value as indented text straight into a FastOut, by recursion over lists and maps.
 * Each level receives its depth and indents its children one step further, while the caller has
 * already placed the value's own first line.
 */
#include "json.h"

#include <cmath>

#include "common.h"

namespace qcm {
void Json::WriteDocument(FastOut& out) const {
  Write(out, 0);
  out << '\n';
}

void Json::Write(FastOut& out, int indent) const {
  const std::string inner(static_cast<size_t>(4 * (indent + 1)), ' ');
  const std::string outer(static_cast<size_t>(4 * indent), ' ');
  switch (kind_) {
    case Kind::Null: out << "null"; break;
    // A Bool keeps its value in integer_, as 0 or 1.
    case Kind::Bool: out << (integer_ ? "true" : "false"); break;
    case Kind::Integer: out << integer_; break;
    case Kind::Real:
      // JSON has no notation for infinity or NaN, so these become null.
      if (std::isfinite(real_)) out.Double(real_);
      else out << "null";
      break;
    case Kind::Text: out << JsonString(text_); break;
    case Kind::List:
      out << "[\n";
      for (size_t i = 0; i < array_.size(); ++i) {
        out << inner;
        array_[i].Write(out, indent + 1);
        // A comma follows every element but the last, which JSON requires. An empty list prints
        // its brackets on two lines.
        out << (i + 1 < array_.size() ? ",\n" : "\n");
      }
      out << outer << ']';
      break;
    case Kind::Map: {
      out << "{\n";
      size_t i = 0;
      for (const auto& [key, value] : object_) {
        out << inner << JsonString(key) << ": ";
        value.Write(out, indent + 1);
        out << (++i < object_.size() ? ",\n" : "\n");
      }
      out << outer << '}';
      break;
    }
  }
}

}  // namespace qcm
