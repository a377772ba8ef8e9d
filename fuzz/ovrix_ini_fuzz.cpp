// The browser's settings file: any bytes parse, and what the browser writes
// from them reads back to the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "quizdata/ovrix_ini.h"

using namespace quizdata;

namespace {

OvrixIni Apply(const std::vector<OvrixIniStep>& steps) {
  OvrixIni ini;
  for (const OvrixIniStep& s : steps) {
    switch (s.What) {
      case OvrixIniStep::Kind::SortKey: ini.SortKey = s.Value; break;
      case OvrixIniStep::Kind::KeepTotal: ini.KeepTotal = s.Flag; break;
      case OvrixIniStep::Kind::StartFiles: ini.StartFiles = s.Paths; break;
      case OvrixIniStep::Kind::DeleteFiles: ini.DeleteFiles = s.Paths; break;
      case OvrixIniStep::Kind::RecentQuestionnaires: ini.RecentQuestionnaires = s.Paths; break;
      case OvrixIniStep::Kind::RecentResultFiles: ini.RecentResultFiles = s.Paths; break;
    }
  }
  return ini;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const OvrixIni ini = Apply(ParseOvrixIni(bytes));
  const Cp1252String written = FormatOvrixIni(ini);
  // Writing is a fixed point: what was written once is written again the same.
  if (FormatOvrixIni(Apply(ParseOvrixIni(written))) != written) std::abort();
  return 0;
}
