/*
 * Holds the captions, messages and file filters shared by the player's code, as inline constants
 * that several source files can include.
 */
#pragma once
// The player's fixed texts, written once (UTF-8).

namespace player {

namespace texts {
inline constexpr const char* kProgramName = "Testivo";
inline constexpr const char* kEndOf = "Fin de ";
inline constexpr const char* kTimeOut = "Passage à la question suivante.";
// Labels and patterns alternate between the bars: each label is followed by its own pattern.
inline constexpr const char* kQuestionnaireFilter = "Questionnaires|*.txt|Tous les fichiers|*.*";
inline constexpr const char* kBilanFilter = "bilan|*.qcm|Tout fichier|*.*";
inline constexpr const char* kBilanCaption = "Choisir un fichier &Bilan ...";
inline constexpr const char* kOpenTitle = "Ouvrir un questionnaire";
inline constexpr const char* kBilanTitle = "Choisir un fichier bilan";
}  // namespace texts

}  // namespace player
