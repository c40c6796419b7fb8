/*
 * Sends a spreadsheet to the service, either to be validated or to be imported, and turns the
 * answer into a typed summary. Both operations go through enviar, which refuses unsuitable content
 * before any request, posts a multipart form and parses the body. Transport failures take the
 * operation's fallback text through mapFailure, while a malformed summary is thrown after that
 * step as JsonReadError.
 */
#include "features/ajustes/data/importacao_dre.h"

#include "core/http/app_exception.h"
#include "core/http/failure_mapping.h"
#include "core/json/json_read_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

// A missing member and an explicit null count as the same thing for the readers that call this.
bool ausente(const QJsonValue& v) {
    return v.isUndefined() || v.isNull();
}

int contagem(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (ausente(v))
        return 0;
    if (!v.isDouble())
        throw JsonReadError(QStringLiteral("Resumo da importação: \"%1\" deve ser um número").arg(key));
    // The fraction is cut before the range check, so 2.9 counts as 2. The bound keeps the value
    // inside a 32-bit int, since converting a larger double to int is undefined behaviour.
    // Negative counts within the bound pass.
    const double d = std::trunc(v.toDouble());
    if (!std::isfinite(d) || std::abs(d) > 2'000'000'000.0)
        throw JsonReadError(QStringLiteral("Resumo da importação: \"%1\" fora do intervalo").arg(key));
    return int(d);
}

QStringList linhas(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (ausente(v))
        return {};
    if (!v.isArray())
        throw JsonReadError(QStringLiteral("Resumo da importação: \"%1\" deve ser uma lista").arg(key));
    QStringList out;
    for (const QJsonValue& e : v.toArray()) {
        // Elements need not be strings: each kind is turned into text so that no line of the
        // report is lost. Seventeen significant digits keep a double exact, so 12 gives "12" but
        // 0.1 gives "0.10000000000000001". Nested lists and objects become compact JSON.
        if (e.isString())
            out << e.toString();
        else if (e.isDouble())
            out << QString::number(e.toDouble(), 'g', 17);
        else if (e.isBool())
            out << (e.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        else if (e.isNull())
            out << QStringLiteral("null");
        else
            out << QString::fromUtf8(
                QJsonDocument(e.isArray() ? QJsonDocument(e.toArray()) : QJsonDocument(e.toObject()))
                    .toJson(QJsonDocument::Compact));
    }
    return out;
}

} // namespace

// Absent counts become 0 and absent lists stay empty, but a member of the wrong type throws, so
// the caller never gets a half-read summary. The counts and the lists are read independently;
// nothing checks that "erros_count" matches the length of "erros".
ImportacaoDreResumo ImportacaoDreResumo::fromJson(const QJsonObject& o) {
    ImportacaoDreResumo r;
    r.viagensEncontradas = contagem(o, "viagens_encontradas");
    r.receitasEncontradas = contagem(o, "receitas_encontradas");
    r.despesasEncontradas = contagem(o, "despesas_encontradas");
    r.viagensJaExistentes = contagem(o, "viagens_ja_existentes");
    r.errosCount = contagem(o, "erros_count");
    r.avisosCount = contagem(o, "avisos_count");
    r.erros = linhas(o, "erros");
    r.avisos = linhas(o, "avisos");
    const QJsonValue pode = o.value(QLatin1String("pode_importar"));
    if (!ausente(pode) && !pode.isBool())
        throw JsonReadError(
            QStringLiteral("Resumo da importação: \"pode_importar\" deve ser verdadeiro ou falso"));
    // Absent or null reads as false, so importing is allowed only when the service explicitly says
    // true.
    r.podeImportar = pode.toBool(false);
    r.viagensImportadas = contagem(o, "viagens_importadas");
    r.receitasImportadas = contagem(o, "receitas_importadas");
    r.despesasImportadas = contagem(o, "despesas_importadas");
    const QJsonValue lote = o.value(QLatin1String("lote_importacao"));
    // Unlike the members above, an explicit null is refused here; only a missing member or a
    // string passes.
    if (!lote.isUndefined() && !lote.isString())
        throw JsonReadError(QStringLiteral("Resumo da importação: \"lote_importacao\" deve ser texto"));
    return r;
}

namespace importacao_dre {

// The limit is spelled out in the text, so it has to change together with kMaxBytes.
QString textoGrandeDemais() {
    return QStringLiteral("A planilha passa do limite de 5 MB.");
}

// Returns the text to show for the first check that fails, or nothing when the content may be
// sent. Empty content is tested first so that it gets the file access message and not the one
// about the format. Content of exactly kMaxBytes is accepted.
std::optional<QString> motivoRecusa(const QByteArray& conteudo) {
    if (conteudo.isEmpty())
        return QStringLiteral("Não foi possível acessar o arquivo selecionado.");
    if (conteudo.size() > kMaxBytes)
        return textoGrandeDemais();
    // An .xlsx file is a zip archive: anything else is not sent.
    if (!conteudo.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return QStringLiteral("O arquivo selecionado não é uma planilha .xlsx.");
    return std::nullopt;
}

} // namespace importacao_dre

QCoro::Task<ImportacaoDreResumo>
ImportacaoDreRepository::validarImportacaoDreHistorico(std::optional<QString> barcoId, QByteArray conteudo,
                                                       QString nomeArquivo) {
    // Validating changes nothing on the service: every attempt may carry its own key.
    co_return co_await enviar(QStringLiteral("/admin/importacao-dre/validar"),
                              QStringLiteral("Erro ao validar planilha"), std::move(barcoId),
                              std::move(conteudo), std::move(nomeArquivo), IdempotencyKey::generate());
}

QCoro::Task<ImportacaoDreResumo> ImportacaoDreRepository::importarDreHistorico(std::optional<QString> barcoId,
                                                                               QByteArray conteudo,
                                                                               QString nomeArquivo,
                                                                               IdempotencyKey key) {
    // The key comes from the caller because importing, unlike validating, is not free to repeat: a
    // retry of the same import can then carry the same key.
    co_return co_await enviar(QStringLiteral("/admin/importacao-dre/importar"),
                              QStringLiteral("Erro ao importar histórico"), std::move(barcoId),
                              std::move(conteudo), std::move(nomeArquivo), std::move(key));
}

QCoro::Task<ImportacaoDreResumo> ImportacaoDreRepository::enviar(QString path, QString fallback,
                                                                 std::optional<QString> barcoId,
                                                                 QByteArray conteudo, QString nomeArquivo,
                                                                 IdempotencyKey key) {
    // Runs before the form is built, so refused content costs no request; the exception reaches
    // the caller when it awaits the task.
    if (const std::optional<QString> motivo = importacao_dre::motivoRecusa(conteudo))
        throw AppException::notSent(*motivo);
    MultipartForm form;
    form.addFile(QStringLiteral("arquivo"), conteudo, nomeArquivo,
                 QByteArrayLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
    // An unset boat and an empty boat id are treated alike: the "barco_id" field is left out of
    // the form.
    if (barcoId && !barcoId->isEmpty())
        form.addField(QStringLiteral("barco_id"), *barcoId);
    const HttpResponse r = co_await mapFailure(m_client->post(path, HttpBody(form), key), fallback);
    if (!r.data.isObject())
        throw JsonReadError(QStringLiteral("Resposta inválida: o resumo da importação não é um objeto"));
    co_return ImportacaoDreResumo::fromJson(r.object());
}

// Watching the client provider means the repository is made again over the new client whenever
// that one is rebuilt.
const Provider<std::shared_ptr<ImportacaoDreRepository>> importacaoDreRepositoryProvider{
    "importacaoDreRepositoryProvider",
    [](Ref ref) { return std::make_shared<ImportacaoDreRepository>(ref.watch(httpClientProvider)); }};

template class Provider<std::shared_ptr<ImportacaoDreRepository>>;
