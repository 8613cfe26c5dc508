#pragma once
// The technical sheet of an element: its policies (templates), each with its text and the answers
// to the questions of the policy's catalogue.
//
// QVDT:WNDFICHACDT, "Impresión de Ficha Técnica", lists the policies of the element chosen, lets
// the clerk mark some or take them all, and runs QVDT:RPTFICHACDT, "Ficha Técnica", with the
// element in GLO:CLASE_DOTA_D, the chosen policies in GLO:QTX and the element's condition in
// GLO:FILTRADO. The report prints each chosen policy's text, then each answer under its question
// as the question's type shows it: a text, a plain number, a date, or a memo line by line. With
// the output "Archivo" each printed answer is one line of the text file: the policy's text, the
// value, the question, the memo's line (blank here) and the memo.

#include <optional>
#include <string>
#include <string_view>

#include "common/context.hpp"
#include "suite/tables/sheet.hpp"

namespace qvdt {

void WndFichaCdt(Context& ctx);
void RptFichaCdt(Context& ctx);

// How an answer is shown for its question's type ("String", "Long", "Real", "Fecha", "Memo",
// compared without regard to case or trailing blanks): its value, or nullopt for a type the
// sheet does not print. A memo's value is blank: its lines print below it.
std::optional<std::string> answerShown(std::string_view type, const suite::Cdtx& answer);

}  // namespace qvdt
