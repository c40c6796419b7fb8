#include "domain/semente_arquivo.h"

#include "core/numeros/numero_texto.h"
#include "domain/acertos.h"
#include "features/acertos/data/acerto_numeros.h"
#include "server/auth.h"
#include "store/store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>
#include <cmath>
#include <stdexcept>

namespace standin {

namespace {

[[noreturn]] void falha(const QString& motivo) {
    throw std::runtime_error(("--seed-file: " + motivo).toStdString());
}

QString compacto(const QJsonValue& v);

QVariant texto(const QJsonObject& o, const char* chave) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isNull() || v.isUndefined())
        return QVariant();
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// A reference to another record: a blank one, like a null one, names none.
QVariant referencia(const QJsonObject& o, const char* chave) {
    const QVariant v = texto(o, chave);
    return v.isValid() && !v.toString().trimmed().isEmpty() ? v : QVariant();
}

QString exigirTexto(const QJsonObject& o, const char* chave, const QString& onde) {
    const QVariant v = texto(o, chave);
    if (!v.isValid() || v.toString().isEmpty())
        falha(QStringLiteral("%1 sem \"%2\"").arg(onde, QLatin1String(chave)));
    return v.toString();
}

double numero(const QJsonObject& o, const char* chave, double padrao = 0) {
    const QJsonValue v = o.value(QLatin1String(chave));
    return v.isDouble() ? v.toDouble() : padrao;
}

// An amount of money the service answers as a number, also when a file gives it as text: read as the
// settlement engine reads money typed as text ("1.500,50" and "1.500" are 1500,50 and 1500, "1500.5" is
// 1500,5), so a salary and the figures worked out from it agree; none when absent or blank.
QVariant dinheiro(const QJsonObject& o, const char* chave) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble())
        return v.toDouble();
    if (!v.isString() || v.toString().trimmed().isEmpty())
        return QVariant();
    return parseNumeroAcerto(v.toString());
}

// A count the service answers as a number (shares), also when a file gives it as text ("1,5"); none when
// absent or unreadable.
QVariant numeroOuTexto(const QJsonObject& o, const char* chave) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble())
        return v.toDouble();
    if (!v.isString())
        return QVariant();
    const auto d = numtexto::finito(numtexto::lerC(numtexto::normalizarPtBr(v.toString().trimmed())));
    return d ? QVariant(*d) : QVariant();
}

// A list or object kept as the JSON text the service stores it as; the default when absent.
QString jsonOu(const QJsonObject& o, const char* chave, const QString& padrao) {
    const QJsonValue v = o.value(QLatin1String(chave));
    return v.isArray() || v.isObject() ? compacto(v) : padrao;
}

QJsonArray lista(const QJsonObject& raiz, const char* chave) {
    const QJsonValue v = raiz.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isArray())
        falha(QStringLiteral("\"%1\" deve ser uma lista").arg(QLatin1String(chave)));
    return v.toArray();
}

QJsonObject mapa(const QJsonObject& raiz, const char* chave) {
    const QJsonValue v = raiz.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isObject())
        falha(QStringLiteral("\"%1\" deve ser um objeto").arg(QLatin1String(chave)));
    return v.toObject();
}

QJsonObject objeto(const QJsonValue& v, const QString& onde) {
    if (!v.isObject())
        falha(onde + QStringLiteral(" deve ser um objeto"));
    return v.toObject();
}

QString compacto(const QJsonValue& v) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// A boat of the file by its name; the settings and allocations are keyed by name as the service answers them.
QString barcoPorNome(Store& store, const QString& contaId, const QString& nome, const QString& onde) {
    const auto row = store.queryOne(QStringLiteral("SELECT id FROM barcos WHERE conta_id = ? AND nome = ? "
                                                   "ORDER BY ordem, rowid LIMIT 1"),
                                    {contaId, nome});
    if (!row)
        falha(QStringLiteral("%1: barco \"%2\" não está em \"barcos\"").arg(onde, nome));
    return row->value("id").toString();
}

// A named register row (fisherman, role) of the organisation, added when the file only names it.
QString idPorNome(Store& store, const QString& contaId, const QString& tabela, const QString& nome) {
    // The table is one of the two fixed names the callers pass, never text from the file.
    if (const auto row = store.queryOne(
            QStringLiteral("SELECT id FROM %1 WHERE conta_id = ? AND nome = ? LIMIT 1").arg(tabela),
            {contaId, nome}))
        return row->value("id").toString();
    const QString id = stableId(QStringLiteral("semente:%1:%2").arg(tabela, nome));
    store.exec(QStringLiteral("INSERT INTO %1 (id, conta_id, nome, ativo) VALUES (?, ?, ?, 1)").arg(tabela),
               {id, contaId, nome});
    return id;
}

// A role named under an id the organisation has no role for is added under that id with the name the file
// gives, so whatever refers to that id answers the role's name; an id without a name is kept as given.
void funcaoComId(Store& store, const QString& contaId, const QVariant& id, const QString& nome) {
    if (!id.isValid() || nome.isEmpty() ||
        store.queryOne(QStringLiteral("SELECT 1 FROM funcoes WHERE conta_id = ? AND id = ?"), {contaId, id}))
        return;
    store.exec(QStringLiteral("INSERT INTO funcoes (id, conta_id, nome, ativo) VALUES (?, ?, ?, 1)"),
               {id, contaId, nome});
}

} // namespace

void carregarSementeArquivo(Store& store, const QByteArray& documento) {
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(documento, &erro);
    if (erro.error != QJsonParseError::NoError)
        falha(QStringLiteral("JSON inválido: %1 (posição %2)").arg(erro.errorString()).arg(erro.offset));
    if (!doc.isObject())
        falha(QStringLiteral("o documento deve ser um objeto"));
    const QJsonObject raiz = doc.object();
    // Everything belongs to the demo organisation, so the demo users see it.
    const QString conta = stableId(QStringLiteral("conta:demo"));

    store.transaction([&] {
        int ordem = 0;
        for (const QJsonValue& v : lista(raiz, "barcos")) {
            const QJsonObject b = objeto(v, QStringLiteral("barco"));
            store.exec(QStringLiteral("INSERT OR REPLACE INTO barcos (id, conta_id, nome, tie_registro, ano, "
                                      "comprimento_m, ativo, ordem) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {exigirTexto(b, "id", QStringLiteral("barco")), conta, texto(b, "nome").toString(),
                        texto(b, "tie_registro"), texto(b, "ano"), texto(b, "comprimento_m"),
                        b.value(QLatin1String("ativo")).toBool(true) ? 1 : 0, ++ordem});
        }

        ordem = 0;
        for (const QJsonValue& v : lista(raiz, "pescadores")) {
            const QJsonObject p = objeto(v, QStringLiteral("pescador"));
            const QVariant doc = texto(p, "doc").isValid() ? texto(p, "doc") : texto(p, "documento");
            // The role as the service answers it is a name ("funcao"); the salary may come as "salario".
            QVariant funcao = referencia(p, "funcao_id");
            funcaoComId(store, conta, funcao, texto(p, "funcao").toString());
            if (!funcao.isValid() && !texto(p, "funcao").toString().isEmpty())
                funcao = idPorNome(store, conta, QStringLiteral("funcoes"), texto(p, "funcao").toString());
            QVariant salario = dinheiro(p, "salario_base");
            if (!salario.isValid())
                salario = dinheiro(p, "salario");
            store.exec(
                QStringLiteral("INSERT OR REPLACE INTO pescadores (id, conta_id, ordem, nome, barco_id, "
                               "funcao_id, documento, telefone, partes, salario_base, ativo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {exigirTexto(p, "id", QStringLiteral("pescador")), conta, ++ordem,
                 texto(p, "nome").toString(), texto(p, "barco_id"), funcao, doc, texto(p, "telefone"),
                 numeroOuTexto(p, "partes"), salario, p.value(QLatin1String("ativo")).toBool(true) ? 1 : 0});
        }

        for (const QJsonValue& v : lista(raiz, "viagens")) {
            const QJsonObject t = objeto(v, QStringLiteral("viagem"));
            const QString id = exigirTexto(t, "id", QStringLiteral("viagem"));
            const QJsonValue snap = t.value(QLatin1String("tripulacao_snapshot"));
            const QVariant criado = texto(t, "criado_em").isValid() ? texto(t, "criado_em")
                                    : texto(t, "data_retorno").isValid()
                                        ? texto(t, "data_retorno")
                                        : QVariant(QStringLiteral("2000-01-01"));
            store.exec(
                QStringLiteral("INSERT OR REPLACE INTO viagens (id, conta_id, barco_id, numero, status, "
                               "data_saida, data_retorno, observacoes, criado_em, tripulacao_snapshot, "
                               "importada, lote_importacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, conta, exigirTexto(t, "barco_id", QStringLiteral("viagem ") + id),
                 qint64(numero(t, "numero")), exigirTexto(t, "status", QStringLiteral("viagem ") + id),
                 texto(t, "data_saida"), texto(t, "data_retorno"), texto(t, "observacoes"), criado,
                 snap.isArray() ? compacto(snap) : QStringLiteral("[]"),
                 t.value(QLatin1String("importada")).toBool(false) ? 1 : 0, texto(t, "lote_importacao")});
        }

        const QJsonObject dres = mapa(raiz, "dre");
        for (auto it = dres.begin(); it != dres.end(); ++it)
            acertos::gravarDre(store, conta, it.key(), objeto(it.value(), QStringLiteral("dre ") + it.key()));

        const QJsonObject configs = mapa(raiz, "acerto_config");
        for (auto it = configs.begin(); it != configs.end(); ++it) {
            const QString config = compacto(objeto(it.value(), QStringLiteral("acerto_config ") + it.key()));
            const auto barco =
                store.queryOne(QStringLiteral("SELECT id FROM barcos WHERE conta_id = ? AND nome = ? "
                                              "ORDER BY ordem, rowid LIMIT 1"),
                               {conta, it.key()});
            // Settings under a name no boat has (a boat renamed since) are kept under that name, as the
            // service keeps them.
            if (barco)
                store.exec(QStringLiteral("INSERT OR REPLACE INTO acerto_config (barco_id, conta_id, config) "
                                          "VALUES (?, ?, ?)"),
                           {barco->value("id"), conta, config});
            else
                store.exec(
                    QStringLiteral("INSERT OR REPLACE INTO acerto_config_nome (conta_id, nome, config) "
                                   "VALUES (?, ?, ?)"),
                    {conta, it.key(), config});
        }

        const QJsonObject adm = mapa(raiz, "barcos_adm");
        ordem = 0;
        for (auto it = adm.begin(); it != adm.end(); ++it) {
            const QString barcoId = barcoPorNome(store, conta, it.key(), QStringLiteral("barcos_adm"));
            if (!it.value().isArray())
                falha(QStringLiteral("barcos_adm \"%1\" deve ser uma lista").arg(it.key()));
            for (const QJsonValue& av : it.value().toArray()) {
                const QJsonObject a = objeto(av, QStringLiteral("alocação"));
                QVariant pescador = texto(a, "pescador_id");
                // A fisherman named under an id the file's fishermen do not have is added under that id, so
                // the allocation keeps the name it gives.
                if (pescador.isValid() && !texto(a, "pescador").toString().isEmpty() &&
                    !store.queryOne(QStringLiteral("SELECT id FROM pescadores WHERE conta_id = ? AND id = ?"),
                                    {conta, pescador}))
                    store.exec(QStringLiteral("INSERT INTO pescadores (id, conta_id, nome, ativo) "
                                              "VALUES (?, ?, ?, 1)"),
                               {pescador, conta, texto(a, "pescador").toString()});
                if (!pescador.isValid())
                    pescador = idPorNome(store, conta, QStringLiteral("pescadores"),
                                         exigirTexto(a, "pescador", QStringLiteral("alocação")));
                QVariant funcao = referencia(a, "funcao_id");
                funcaoComId(store, conta, funcao, texto(a, "funcao").toString());
                if (!funcao.isValid() && texto(a, "funcao").isValid())
                    funcao =
                        idPorNome(store, conta, QStringLiteral("funcoes"), texto(a, "funcao").toString());
                const QVariant partes = texto(a, "partes");
                store.exec(
                    QStringLiteral("INSERT OR REPLACE INTO alocacoes (id, conta_id, barco_id, pescador_id, "
                                   "funcao_id, partes, ordem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {texto(a, "id").isValid()
                         ? texto(a, "id")
                         : QVariant(stableId(
                               QStringLiteral("semente:alocacao:%1:%2").arg(barcoId).arg(ordem + 1))),
                     conta, barcoId, pescador, funcao, partes.isValid() ? partes.toString() : QString(),
                     ++ordem});
            }
        }

        for (const QJsonValue& v : lista(raiz, "contas_pagar")) {
            const QJsonObject c = objeto(v, QStringLiteral("conta a pagar"));
            const QString id = exigirTexto(c, "id", QStringLiteral("conta a pagar"));
            const double valor = dinheiro(c, "valor").toDouble();
            const QString status =
                texto(c, "status").isValid() ? texto(c, "status").toString() : QStringLiteral("aberta");
            // The service answers "saldo_pendente" from the amount and what was paid: a file that gives
            // the balance alone gives what was paid through it.
            QVariant pago = dinheiro(c, "valor_pago");
            if (!pago.isValid()) {
                const QVariant saldo = dinheiro(c, "saldo_pendente");
                pago = status == QLatin1String("paga") ? valor
                       : saldo.isValid()               ? std::round((valor - saldo.toDouble()) * 100) / 100
                                                       : 0.0;
            }
            store.exec(
                QStringLiteral("INSERT OR REPLACE INTO contas_pagar (id, conta_id, barco_id, categoria, "
                               "descricao, valor, valor_pago, vencimento, status, pago_em, fornecedor_id, "
                               "despesa_id, origem, competencia_mes, solicitado_por, solicitado_em, "
                               "autorizado_pagamento_em, autorizado_pagamento_por, pacotes_json) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, conta, texto(c, "barco_id"), texto(c, "categoria").toString(),
                 texto(c, "descricao").toString(), valor, pago, texto(c, "vencimento").toString(), status,
                 texto(c, "pago_em"), texto(c, "fornecedor_id"), texto(c, "despesa_id"), texto(c, "origem"),
                 texto(c, "competencia_mes"), texto(c, "solicitado_por"), texto(c, "solicitado_em"),
                 texto(c, "autorizado_pagamento_em"), texto(c, "autorizado_pagamento_por"),
                 jsonOu(c, "pacotes", QStringLiteral("[]"))});
        }

        // Each list is written newest first, as the service answers it; stored oldest first so it is served
        // in the file's order. Records keep every key the file gives them.
        const std::pair<const char*, const char*> registros[] = {
            {"acertos", "acerto"}, {"acertos_tripulacao", "tripulacao"}, {"acertos_dono", "dono"}};
        for (const auto& [chave, tipo] : registros) {
            const QJsonArray l = lista(raiz, chave);
            for (qsizetype i = l.size() - 1; i >= 0; --i) {
                const QJsonObject r = objeto(l.at(i), QLatin1String(chave));
                // Listed by boat; a record the service answers without an id is kept as given.
                exigirTexto(r, "barco_id", QLatin1String(chave));
                acertos::inserirRegistro(store, conta, QString::fromLatin1(tipo), r);
            }
        }
    });
}

} // namespace standin
