/*
 * Turns the words of one command line into positionals, switches and option values, guided by the
 * command's specification. ParseArgs hands over to a single left-to-right pass that fills a
 * ParsedArgs, whose private members it reaches as a friend. The pass stops at the first error or
 * request for help, after printing what the user needs, and then returns only an exit code.
 * Callers must therefore test Args before using it.
 */
#include "args.h"

#include <algorithm>

#include "common.h"

namespace qcm {

// Empty when the option was not given, which differs from "--sort=", stored as an empty text. A
// repeated option keeps its last value.
std::optional<std::string> ParsedArgs::Value(std::string_view option) const {
  const auto it = values_.find(std::string(option));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

namespace {

void PrintHelp(const CommandSpec& spec) {
  FastOut& out = Out();
  out << "usage : " << spec.Usage << "\n" << spec.Description << "\n";
  size_t width = 10;  // "-h, --help"
  for (const PositionalSpec& p : spec.Positionals) width = std::max(width, Utf8Length(p.Name));
  // Must count what the loop below builds: 2 for "--", 1 for the space before a value name, 4 for
  // "-o, ". "--sort CLÉ" gives 4 + 2 + 3 + 1 = 10. A shorter width would make the unsigned
  // subtraction in row wrap around.
  for (const OptionSpec& o : spec.Options)
    width = std::max(width, Utf8Length(o.Name) + 2 + (o.ValueName.empty() ? 0 : Utf8Length(o.ValueName) + 1) +
                                (o.Short ? 4 : 0));
  const auto row = [&](std::string_view left, size_t left_length, std::string_view help) {
    out << "  " << left << std::string(width - left_length + 2, ' ') << help << "\n";
  };
  if (!spec.Positionals.empty()) {
    out << "\nArguments :\n";
    for (const PositionalSpec& p : spec.Positionals) row(p.Name, Utf8Length(p.Name), p.Help);
  }
  out << "\nOptions :\n";
  for (const OptionSpec& o : spec.Options) {
    std::string left = o.Short ? std::string{'-', o.Short} + ", --" : "--";
    left += o.Name;
    if (!o.ValueName.empty()) {
      left += ' ';
      left += o.ValueName;
    }
    row(left, Utf8Length(left), o.Help);
  }
  row("-h, --help", 10, "cette aide");
}

// For errors about one particular word: the reason comes first, then the usage line.
int Refuse(const CommandSpec& spec, const std::string& message) {
  Fail(message);
  return Fail("usage : " + std::string(spec.Usage));
}

}  // namespace

struct ArgParser {
  static ParseOutcome Parse(const CommandSpec& spec, std::span<const std::string> args) {
    ParsedArgs parsed;
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      // Keeps "-1" out of the options. A lone "-" and an empty word are positionals too.
      const bool looks_negative = a.size() > 1 && a[0] == '-' && a[1] >= '0' && a[1] <= '9';
      if (options_ended || a.empty() || a[0] != '-' || a == "-" || looks_negative) {
        parsed.Positionals.push_back(a);
        continue;
      }
      if (a == "--") {
        options_ended = true;
        continue;
      }
      if (a == "-h" || a == "--help") {
        PrintHelp(spec);
        return {std::nullopt, 0};
      }
      const bool is_long = a.rfind("--", 0) == 0;
      const std::string_view word = std::string_view(a).substr(is_long ? 2 : 1);
      const size_t equals = word.find('=');
      // Without "=", find returns npos and substr keeps the whole word.
      std::string name(word.substr(0, equals));
      // "-o" stands for its long form; "-o=X" and "-oX" are refused like any unknown word.
      const auto spec_of = std::find_if(spec.Options.begin(), spec.Options.end(), [&](const OptionSpec& o) {
        return is_long ? o.Name == name : (o.Short && a.size() == 2 && a[1] == o.Short);
      });
      // Short forms are stored under the long name, so commands ask for one name only.
      if (spec_of != spec.Options.end()) name = std::string(spec_of->Name);
      if (spec_of == spec.Options.end())
        return {std::nullopt, Refuse(spec, "option inconnue « " + a + " »")};
      if (spec_of->ValueName.empty()) {
        if (equals != std::string_view::npos)
          return {std::nullopt, Refuse(spec, "l'option --" + name + " ne prend pas de valeur")};
        parsed.switches_.insert(name);
        continue;
      }
      if (equals != std::string_view::npos) {
        parsed.values_[name] = std::string(word.substr(equals + 1));
      } else if (i + 1 < args.size()) {
        // Takes the next word as it is, even one that starts with a dash, and skips it in the
        // loop.
        parsed.values_[name] = args[++i];
      } else {
        return {std::nullopt,
                Refuse(spec, "l'option --" + name + " attend une valeur (" + std::string(spec_of->ValueName) + ")")};
      }
    }
    // Checked last, so an unknown option is reported before a missing file.
    if (parsed.Positionals.size() < spec.MinPositionals || parsed.Positionals.size() > spec.MaxPositionals)
      return {std::nullopt, Fail("usage : " + std::string(spec.Usage))};
    return {std::move(parsed), 0};
  }
};

ParseOutcome ParseArgs(const CommandSpec& spec, std::span<const std::string> args) {
  return ArgParser::Parse(spec, args);
}

}  // namespace qcm
