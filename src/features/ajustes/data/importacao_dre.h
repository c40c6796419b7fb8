#pragma once

#include "core/http/http_client.h"
#include "core/http/http_client_provider.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The summary of a validation or an import of an income-statement history spreadsheet.
struct ImportacaoDreResumo {
    int viagensEncontradas = 0;
    int receitasEncontradas = 0;
    int despesasEncontradas = 0;
    int viagensJaExistentes = 0;
    int errosCount = 0;
    int avisosCount = 0;
    QStringList erros;
    QStringList avisos;
    bool podeImportar = false;
    int viagensImportadas = 0;
    int receitasImportadas = 0;
    int despesasImportadas = 0;

    // Counts are JSON numbers (a fraction cut toward zero) or absent/null (0); the lists JSON lists or
    // absent/null; "pode_importar" a boolean or absent/null; "lote_importacao" a text or absent. Any other
    // kind fails the read (JsonReadError).
    static ImportacaoDreResumo fromJson(const QJsonObject& o);
    bool operator==(const ImportacaoDreResumo&) const = default;
};

namespace importacao_dre {

// Bigger spreadsheets are refused before they are sent (the service takes bodies up to 8 MiB).
inline constexpr qint64 kMaxBytes = 5 * 1024 * 1024;

// Why these bytes cannot be sent as an .xlsx spreadsheet (empty, too big, not a zip archive), or none.
std::optional<QString> motivoRecusa(const QByteArray& conteudo);
QString textoGrandeDemais();

} // namespace importacao_dre

// The two calls of the import page: POST multipart ("arquivo", and "barco_id" when given) to
// "/admin/importacao-dre/validar" or ".../importar". A file that is no spreadsheet or is too big is refused
// before any request (AppException); a transport failure becomes an AppException with the operation's
// text; a malformed answer reaches the caller unchanged.
class ImportacaoDreRepository {
public:
    explicit ImportacaoDreRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client)) {}
    virtual ~ImportacaoDreRepository() = default;

    virtual QCoro::Task<ImportacaoDreResumo>
    validarImportacaoDreHistorico(std::optional<QString> barcoId, QByteArray conteudo, QString nomeArquivo);
    virtual QCoro::Task<ImportacaoDreResumo> importarDreHistorico(std::optional<QString> barcoId,
                                                                  QByteArray conteudo, QString nomeArquivo,
                                                                  IdempotencyKey key);

private:
    QCoro::Task<ImportacaoDreResumo> enviar(QString path, QString fallback, std::optional<QString> barcoId,
                                            QByteArray conteudo, QString nomeArquivo, IdempotencyKey key);

    std::shared_ptr<HttpClient> m_client;
};

extern const Provider<std::shared_ptr<ImportacaoDreRepository>> importacaoDreRepositoryProvider;

// Made once, in importacao_dre.cpp (see provider.h).
extern template class Provider<std::shared_ptr<ImportacaoDreRepository>>;
