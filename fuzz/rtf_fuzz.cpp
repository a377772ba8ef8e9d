// The tutorial pages' reader: any bytes give pages (no crash, no read past the
// end), and the text it keeps never grows beyond what the bytes can encode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const results::RichText page = results::ReadRtf(bytes);
  // A character of text costs at least one byte of RTF and takes at most four of UTF-8.
  if (page.PlainText("").size() > 4 * size) std::abort();
  return 0;
}
