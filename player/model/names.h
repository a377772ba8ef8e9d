#pragma once
// The names dialogs: which rows they show, when OK is accepted and how the
// names are composed. Texts are UTF-8 as the fields hold them (RecordableName).
#include <optional>
#include <string>
#include <string_view>

#include "quizdata/nearest_cp1252.h"

namespace player {

struct NameRequest {
  int Students = 1;
  std::string Caption;  // "Nom de l'élève", "Nom des élèves" ...
  std::string NameLabel = "NOM";
  std::string FirstNameLabel = "PRENOM";
  std::string GroupLabel = "GROUPE";
  bool FirstNameRows = false;
  bool GroupRows = false;
};

// One student uses Name1, FirstName1, Group1 (Edit1, Edit2, Edit3); two
// students the upper half (Edit1, edit2, Edit5) and the lower (edit4, edit3, Edit6).
struct NameFields {
  std::string Name1, FirstName1, Group1;
  std::string Name2, FirstName2, Group2;
};

struct ComposedNames {
  std::string First, FirstGroup;    // one student: the only one
  std::string Second, SecondGroup;  // two students only
};

// What a name field keeps of what is typed; the browser and qcm look names up through it too.
using quizdata::RecordableName;

// OK does nothing while a shown field is blank.
bool NameFieldsComplete(const NameRequest& request, const NameFields& fields);
// Name + " " + first name, except the second of two: first name + " " + name.
ComposedNames ComposeNames(const NameRequest& request, const NameFields& fields);

// Dialog heights once the hidden rows are taken out; row_height is a row's
// caption plus its field.
int OneStudentDialogHeight(const NameRequest& request, int row_height);
int TwoStudentsHalfHeight(const NameRequest& request, int row_height);
int TwoStudentsDialogHeight(const NameRequest& request, int row_height);

}  // namespace player
