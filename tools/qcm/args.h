#pragma once
// The command line of one qcm command: long options, positional arguments,
// and French help and errors.
#include <optional>
#include <set>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qcm {

struct OptionSpec {
  std::string_view Name;       // without the leading "--"
  std::string_view ValueName;  // empty for a switch
  std::string_view Help;
  char Short = 0;  // a one-letter form ("-o"); 0: none
};

struct PositionalSpec {
  std::string_view Name;
  std::string_view Help;
};

struct CommandSpec {
  std::string_view Usage;  // "qcm list FICHIER.qcm [--csv|--json] [--sort CLÉ]"
  std::string_view Description;
  std::vector<PositionalSpec> Positionals;
  std::vector<OptionSpec> Options;
  size_t MinPositionals = 0;
  size_t MaxPositionals = 0;  // SIZE_MAX for "and more"
};

class ParsedArgs {
 public:
  std::vector<std::string> Positionals;
  bool Has(std::string_view option) const { return switches_.count(std::string(option)) != 0; }
  std::optional<std::string> Value(std::string_view option) const;

 private:
  friend struct ArgParser;
  std::set<std::string> switches_;
  std::map<std::string, std::string> values_;
};

// The command's arguments, or the exit status after printing its help (0)
// or a French error with the usage line (1). A word that starts with "-"
// followed by a digit is a positional ("-1"), so its command can say what
// is wrong with the number.
struct ParseOutcome {
  std::optional<ParsedArgs> Args;
  int ExitCode = 0;
};
ParseOutcome ParseArgs(const CommandSpec& spec, std::span<const std::string> args);

}  // namespace qcm
