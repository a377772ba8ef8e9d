#pragma once
// Texts compared as a teacher searches them: accents and case ignored, so
// that "eleve" finds "ÉLÈVE" and "Lefevre" finds "LEFÈVRE".
#include "quizdata/text.h"

namespace results {

// Windows-1252 letters brought to plain lower-case ASCII letters: A-Z to
// a-z, é è ê ë É È Ê Ë to e, à â ä to a, î ï to i, ô ö to o, ù û ü to u,
// ç to c, ÿ Ÿ to y, œ Œ to "oe", æ Æ to "ae", ß to "ss" (and the other
// accented letters of the code page likewise); every other byte stays.
quizdata::Cp1252String FoldForSearch(quizdata::Cp1252View text);
// The same, appended to out: a search folds thousands of cells into one buffer.
void AppendFoldedForSearch(quizdata::Cp1252String& out, quizdata::Cp1252View text);

}  // namespace results
