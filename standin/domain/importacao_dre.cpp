#include "server/auth.h"
#include "server/domains.h"
#include "server/router.h"
#include "store/store.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <httplib.h>

// The import of a boat's income-statement history from a spreadsheet (.xlsx). The stand-in does not read
// the sheet: it checks that the file is a spreadsheet and derives a fixed summary from its bytes, so the
// same file always gives the same figures, and a file imported once for a boat is refused the second time.
// Imported trips are settled trips marked "importada" with the batch they came in; nothing payable or
// receivable is created.
namespace standin::importacao_dre {

namespace {

struct Resumo {
    int viagens = 0;
    int receitas = 0;
    int despesas = 0;
    int jaExistentes = 0;
    QStringList erros;
    QStringList avisos;
    QString lote;
    QString barcoId;
    bool podeImportar() const { return erros.isEmpty(); }
};

QByteArray planilhaDe(Request& req) {
    const httplib::Request& raw = req.raw();
    if (!raw.is_multipart_form_data() || !raw.has_file("arquivo"))
        throw validationError("arquivo", QStringLiteral("Envie a planilha no campo \"arquivo\"."));
    const QByteArray bytes = QByteArray::fromStdString(raw.get_file_value("arquivo").content);
    // An .xlsx file is a zip archive.
    if (!bytes.startsWith(QByteArrayLiteral("PK\x03\x04")))
        throw validationError("arquivo", QStringLiteral("O arquivo enviado não é uma planilha .xlsx."));
    return bytes;
}

Resumo examinar(Request& req) {
    // Only administrators import: the settings page is theirs.
    requirePermission(req, "ajustes", QString(), "ver", true);
    const QByteArray bytes = planilhaDe(req);
    const httplib::Request& raw = req.raw();
    Resumo r;
    if (raw.has_file("barco_id"))
        r.barcoId = QString::fromStdString(raw.get_file_value("barco_id").content).trimmed();
    const QByteArray h = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    const auto b = [&h](int i) { return int(quint8(h.at(i))); };
    r.lote = QStringLiteral("dre-") + QString::fromLatin1(h.toHex().left(12));
    r.viagens = 2 + b(0) % 3;
    r.receitas = r.viagens * 3;
    r.despesas = r.viagens * 4 + b(1) % 3;
    if (b(1) % 3 != 0)
        r.avisos << QStringLiteral("Despesas sem categoria lançadas em \"Outros\": %1.").arg(b(1) % 3);
    if (r.barcoId.isEmpty()) {
        r.erros << QStringLiteral("Selecione o barco de referência da importação.");
        return r;
    }
    const QString conta = currentUser(req).contaId;
    if (!req.store().queryOne("SELECT 1 FROM barcos WHERE id = ? AND conta_id = ?", {r.barcoId, conta}))
        throw validationError("barco_id", QStringLiteral("Barco não encontrado."));
    r.jaExistentes = req.store()
                         .scalar("SELECT COUNT(*) FROM viagens WHERE conta_id = ? AND barco_id = ? AND "
                                 "lote_importacao = ?",
                                 {conta, r.barcoId, r.lote})
                         .toInt();
    if (r.jaExistentes > 0)
        r.erros << QStringLiteral("Esta planilha já foi importada para este barco.");
    return r;
}

QJsonObject resumoJson(const Resumo& r) {
    return {{"viagens_encontradas", r.viagens},
            {"receitas_encontradas", r.receitas},
            {"despesas_encontradas", r.despesas},
            {"viagens_ja_existentes", r.jaExistentes},
            {"erros_count", int(r.erros.size())},
            {"avisos_count", int(r.avisos.size())},
            {"erros", QJsonArray::fromStringList(r.erros)},
            {"avisos", QJsonArray::fromStringList(r.avisos)},
            {"pode_importar", r.podeImportar()},
            {"lote_importacao", r.lote}};
}

Reply validar(Request& req) {
    return jsonReply(resumoJson(examinar(req)));
}

Reply importar(Request& req) {
    Store& store = req.store();
    return store.transaction([&] {
        // Examined inside the transaction, so two imports of one file cannot both pass the check.
        Resumo r = examinar(req);
        if (!r.podeImportar())
            throw httpError(422, r.erros.front());
        const QString conta = currentUser(req).contaId;
        const QDate hoje = req.today();
        for (int i = 0; i < r.viagens; ++i) {
            const qint64 numero = store
                                      .scalar("SELECT COALESCE(MAX(numero), 0) + 1 FROM viagens WHERE "
                                              "conta_id = ? AND barco_id = ?",
                                              {conta, r.barcoId})
                                      .toLongLong();
            // Past trips of about two weeks, older first, before anything the boat has on record.
            const QDate saida = hoje.addDays(-400 + 16 * i);
            store.exec(
                "INSERT INTO viagens (id, conta_id, barco_id, numero, status, data_saida, data_retorno, "
                "criado_em, importada, lote_importacao) VALUES (?, ?, ?, ?, 'acertada', ?, ?, ?, 1, ?)",
                {store.newId(), conta, r.barcoId, numero, saida.toString(Qt::ISODate),
                 saida.addDays(12).toString(Qt::ISODate), req.now().toUTC().toString(Qt::ISODateWithMs),
                 r.lote});
        }
        QJsonObject o = resumoJson(r);
        o.insert("viagens_importadas", r.viagens);
        o.insert("receitas_importadas", r.receitas);
        o.insert("despesas_importadas", r.despesas);
        o.insert("pode_importar", false); // the same file again would be refused now
        return jsonReply(o, 201);
    });
}

} // namespace

void schema(Store&) {}

void routes(Router& router) {
    router.post("/admin/importacao-dre/validar", validar);
    router.post("/admin/importacao-dre/importar", importar);
}

void seed(Store&, const SeedContext&) {}

} // namespace standin::importacao_dre
