/*
 * Words the message for a questionnaire that was not found, and the question offering to search
 * for it.
 */
#include "model/question_list.h"

namespace results {

std::span<const AnswerLine> QuestionList::AnswersOf(int32_t) const { return {}; }
QuestionList ReadQuestionList(const std::filesystem::path&) { return {}; }
QuestionList ParseQuestionList(const quizdata::Cp1252String&) { return {}; }
std::filesystem::path QuestionnaireLocation(quizdata::Cp1252View, const std::filesystem::path&) { return {}; }
std::optional<std::filesystem::path> ExistingQuestionnaire(const std::filesystem::path&,
                                                           const std::filesystem::path&) {
  return std::nullopt;
}
std::string NotFoundMessage(const std::string& path) { return "Le Fichier " + path + " n'a pu \u00eatre trouv\u00e9 !"; }
// Starts with the whole text of NotFoundMessage, so a change of wording there shows in this
// question too.
std::string SearchItQuestion(const std::string& path) {
  return NotFoundMessage(path) + " Voulez-vous le rechercher vous-m\u00eame ?";
}

}  // namespace results
