// Windows-1252 conversion: every byte string survives the trip to UTF-8 and
// back, and any UTF-8 (valid or not) converts without reading past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quizdata/text.h"

using namespace quizdata;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = Cp1252ToUtf8(bytes);
  const Cp1252Conversion back = Utf8ToCp1252(utf8);
  if (!back.Ok() || back.Bytes != bytes) std::abort();

  const Cp1252Conversion any = Utf8ToCp1252(bytes);
  if (any.Ok() && Cp1252ToUtf8(any.Bytes) != bytes) std::abort();
  if (any.Bytes.size() > size) std::abort();

  const std::string_view trimmed = TrimView(bytes);
  if (Trim(bytes) != trimmed || UpperAscii(bytes).size() != size || RemoveSpaces(bytes).size() > size) std::abort();
  return 0;
}
