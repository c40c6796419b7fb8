#include "features/conta/presentation/conta_logica.h"

#include "core/http/app_exception.h"
#include "core/reporting/error_reporter.h"
#include "core/state/async_value.h"

namespace conta_logica {

QString papelLabel(const QString& papel) {
    if (papel == QLatin1String("admin"))
        return QStringLiteral("Admin");
    if (papel == QLatin1String("mestre"))
        return QStringLiteral("Mestre");
    if (papel == QLatin1String("tripulante"))
        return QStringLiteral("Tripulante");
    if (papel == QLatin1String("dono"))
        return QStringLiteral("Dono");
    return papel;
}

QString linhaSessao(const QString& papel, const std::optional<QString>& contaNome) {
    QStringList partes;
    if (!papel.isEmpty())
        partes << papelLabel(papel);
    if (contaNome && !contaNome->isEmpty())
        partes << *contaNome;
    return partes.join(QStringLiteral(" · "));
}

bool exclusaoAgendada(const ContaInfo& conta) {
    return conta.exclusaoSolicitadaEm && !conta.exclusaoEfetivadaEm && conta.exclusaoEfetivaEm;
}

QString dataBr(const QDateTime& momento) {
    const QDate d = momento.date();
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

std::optional<QString> dataDoPedido(const QString& exclusaoEfetivaEm) {
    if (exclusaoEfetivaEm.isEmpty())
        return std::nullopt;
    const QDateTime momento = QDateTime::fromString(exclusaoEfetivaEm, Qt::ISODateWithMs);
    if (momento.isValid())
        return dataBr(momento);
    const QDate dia = QDate::fromString(exclusaoEfetivaEm, Qt::ISODate);
    if (dia.isValid())
        return dataBr(dia.startOfDay(Qt::UTC));
    return exclusaoEfetivaEm;
}

QString nomeArquivoExportacao(bool owner, const QDate& hoje) {
    return (owner ? QStringLiteral("quillmar_dados_organizacao_") : QStringLiteral("quillmar_meus_dados_")) +
           hoje.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".json");
}

QString textoDoErro(const std::exception_ptr& erro) {
    return AppException::withoutPrefix(exceptionText(erro));
}

void reportar(const QString& texto) {
    if (ErrorReporter* r = ErrorReporter::global())
        r->capture(texto);
}

} // namespace conta_logica
