/*
 * Decides when the names typed for one or two students are complete, composes them for the records
 * and sizes the dialogs. The same two flags of the request, for first name and group, govern all
 * three, so a hidden row is neither required, copied nor given space.
 */
#include "model/names.h"

#include "quizdata/text.h"

namespace player {
namespace {

bool Blank(const std::string& s) { return quizdata::TrimView(s).empty(); }

int HiddenRows(const NameRequest& r) { return (r.FirstNameRows ? 0 : 1) + (r.GroupRows ? 0 : 1); }

}  // namespace

bool NameFieldsComplete(const NameRequest& r, const NameFields& f) {
  auto half_ok = [&r](const std::string& name, const std::string& first, const std::string& group) {
    if (Blank(name)) return false;
    if (r.FirstNameRows && Blank(first)) return false;
    if (r.GroupRows && Blank(group)) return false;
    return true;
  };
  if (!half_ok(f.Name1, f.FirstName1, f.Group1)) return false;
  // The second half is checked only for two students; otherwise its contents cannot block OK.
  return r.Students != 2 || half_ok(f.Name2, f.FirstName2, f.Group2);
}

ComposedNames ComposeNames(const NameRequest& r, const NameFields& f) {
  // A hidden row's field is empty, so the composed name keeps its space.
  auto shown = [](bool row, const std::string& s) { return row ? s : std::string(); };
  ComposedNames c;
  c.First = f.Name1 + " " + shown(r.FirstNameRows, f.FirstName1);
  c.FirstGroup = shown(r.GroupRows, f.Group1);
  if (r.Students == 2) {
    c.Second = shown(r.FirstNameRows, f.FirstName2) + " " + f.Name2;
    c.SecondGroup = shown(r.GroupRows, f.Group2);
  }
  return c;
}

int OneStudentDialogHeight(const NameRequest& r, int row_height) { return 219 - HiddenRows(r) * row_height; }
int TwoStudentsHalfHeight(const NameRequest& r, int row_height) { return 130 - HiddenRows(r) * row_height; }
int TwoStudentsDialogHeight(const NameRequest& r, int row_height) {
  // Both halves lose their hidden rows, hence the 2: two hidden rows of 40 pixels give 355 - 160 =
  // 195.
  return 355 - 2 * HiddenRows(r) * row_height;
}

}  // namespace player
