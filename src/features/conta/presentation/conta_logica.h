#pragma once

#include "features/cadastros/data/conta_info.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <exception>
#include <optional>

// The texts and rules of the account screens, apart from their widgets.
namespace conta_logica {

// "Admin", "Mestre", "Tripulante" or "Dono" for the exact stored codes; any other role as stored.
QString papelLabel(const QString& papel);
// The line under the user's name: the role label and the account name joined by " · ", each left out when
// empty.
QString linhaSessao(const QString& papel, const std::optional<QString>& contaNome);
// A deletion was asked for, is not carried out yet, and has a date.
bool exclusaoAgendada(const ContaInfo& conta);
// dd/MM/yyyy of the moment as it was sent (no conversion to local time).
QString dataBr(const QDateTime& momento);
// The date of a deletion answer: the ISO date-time (or date) written dd/MM/yyyy; the text unchanged when it
// does not parse; none when empty.
std::optional<QString> dataDoPedido(const QString& exclusaoEfetivaEm);
// "quillmar_dados_organizacao_2024-03-05.json" (owner) or "quillmar_meus_dados_2024-03-05.json".
QString nomeArquivoExportacao(bool owner, const QDate& hoje);
// A failure's text for the user: its text form less the first "Exception: ".
QString textoDoErro(const std::exception_ptr& erro);
// Hands an unexpected failure to the error-reporting client (off unless configured).
void reportar(const QString& texto);

} // namespace conta_logica
