#include "core/clock/clock_providers.h"
#include "server/server.h"
#include "standin/ledger_modelo.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/standin_fixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cmath>
#include <random>
#include <thread>

namespace {

qint64 cents(double v) {
    return std::llround(v * 100.0);
}

QString novaChave() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The demo organisation on a database file, signed in as its owner: the service can be killed and started
// again on the same file and port.
struct EmArquivo {
    QTemporaryDir dir;
    standin::Options options;
    std::unique_ptr<standin::Server> server;
    QString token;
    QString barco; // the first boat

    EmArquivo() {
        options.dbPath = dir.filePath("ledger.sqlite");
        options.fastHashing = true;
        server = std::make_unique<standin::Server>(options);
        server->start();
        options.port = quint16(server->port());
        token = loginAs(server->port(), "dono").value("access_token").toString();
        barco = call(server->port(), "GET", "/v1/barcos", {}, token)
                    .json.toArray()[0]
                    .toObject()
                    .value("id")
                    .toString();
    }
    void reiniciar() {
        server.reset();
        server = std::make_unique<standin::Server>(options);
        server->start();
    }
};

// The demo organisation signed in as its owner, with plain calls.
struct Livro {
    StandinFixture f;
    QMap<QString, QString> tokens;
    QString hoje = companyToday().toString(Qt::ISODate);

    Answer as(const QString& login, const std::string& metodo, const QString& caminho,
              const QJsonObject& corpo = {}, bool comChave = true) {
        if (!tokens.contains(login))
            tokens.insert(login, f.signIn(login).value("access_token").toString());
        httplib::Headers h;
        if (comChave && metodo != "GET")
            h.emplace("Idempotency-Key", novaChave().toStdString());
        return call(f.port(), metodo, "/v1" + caminho.toStdString(),
                    metodo == "GET" ? QByteArray() : json(corpo), tokens.value(login), 10000, h);
    }
    Answer dono(const std::string& metodo, const QString& caminho, const QJsonObject& corpo = {}) {
        return as("dono", metodo, caminho, corpo);
    }
    QString barco(int i = 0) {
        return dono("GET", "/barcos").json.toArray()[i].toObject().value("id").toString();
    }
    // A box's balance from its statement: "principal" or a reserve box's origem.
    qint64 caixa(const QString& barcoId, const QString& origem) {
        const QString q = origem == "principal" ? QString() : "&origem=" + origem;
        qint64 saldo = 0;
        for (const QJsonValue& v :
             dono("GET", "/caixa?page=1&size=1000&barco_id=" + barcoId + q).object().value("items").toArray())
            saldo += (v.toObject().value("tipo").toString() == "entrada" ? 1 : -1) *
                     cents(v.toObject().value("valor").toDouble());
        return saldo;
    }
    // Every box of the boat together: the main box and the three reserve boxes.
    qint64 caixasDoBarco(const QString& barcoId) {
        return caixa(barcoId, "principal") + caixa(barcoId, "caixa_13") + caixa(barcoId, "caixa_ferias") +
               caixa(barcoId, "caixa_manutencao");
    }
    QJsonObject totais() {
        return dono("GET", "/financeiro/consolidado").object().value("totais").toObject();
    }
    // A boat-level expense of the first boat changed as its sheet changes it.
    Answer editarAvulsa(const QString& id, const QString& origem, double valor) {
        return dono("PUT", "/despesas/" + id + "/manual",
                    {{"barco_id", barco()},
                     {"categoria", "Teste"},
                     {"valor", valor},
                     {"data", hoje},
                     {"origem", origem}});
    }
    QJsonObject conta(const QString& id) {
        for (const QJsonValue& v :
             dono("GET", "/contas-pagar?page=1&size=1000").object().value("items").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }
    QJsonObject despesa(const QString& origem, double valor, const QString& login = "dono") {
        return as(login, "POST", "/despesas",
                  {{"barco_id", barco()},
                   {"categoria", "Teste"},
                   {"valor", valor},
                   {"data", hoje},
                   {"origem", origem}})
            .object();
    }
    // The expense as the service lists it now.
    QJsonObject despesaListada(const QString& id) {
        for (const QJsonValue& v :
             dono("GET", "/despesas?page=1&size=1000").object().value("items").toArray())
            if (v.toObject().value("id").toString() == id)
                return v.toObject();
        return {};
    }
    // An approval as an approver's screen sends it: naming the expense as it is listed now.
    Answer aprovar(const QString& id) {
        return dono("POST", "/despesas/" + id + "/aprovar", {{"versao", despesaListada(id).value("versao")}});
    }
    Answer autorizarPagamento(const QString& contaId) {
        return dono("POST", "/contas-pagar/" + contaId + "/autorizar-pagamento",
                    {{"versao", conta(contaId).value("versao")}});
    }
    void autorizar(const QString& contaId) {
        QCOMPARE(dono("POST", "/contas-pagar/" + contaId + "/solicitar-autorizacao").status, 200);
        QCOMPARE(autorizarPagamento(contaId).status, 200);
    }
    Answer pagar(const QString& contaId, const QJsonValue& valor) {
        QJsonObject corpo{{"data_pagamento", hoje}};
        if (!valor.isUndefined())
            corpo.insert("valor", valor);
        return dono("POST", "/contas-pagar/" + contaId + "/pagar", corpo);
    }
    // What a refused write must leave as it was.
    QString retrato() {
        return QString::fromUtf8(json(totais())) + QString::number(caixa(barco(), "principal")) +
               QString::number(caixa(barco(), "caixa_manutencao")) +
               QString::number(dono("GET", "/contas-pagar?page=1&size=1").object().value("total").toInt()) +
               QString::number(dono("GET", "/despesas?page=1&size=1").object().value("total").toInt());
    }
};

} // namespace

// The stand-in's ledger as one: money amounts it refuses, expenses whose box movements and payables follow
// them, income that counts only what was earned, refusals that say why, writes that commit with their key,
// and a model of the ledger that random operation sequences must never break.
class TstStandinLedger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The demo organisation already holds every invariant of the model.
    void seedHoldsTheInvariants() {
        const ledger_modelo::Resultado r = ledger_modelo::executar({});
        QVERIFY2(r.ok, qPrintable(r.falha));
    }

    // What the demo shows as paid or received went through a box from its first state: a payable's payment is
    // its main-box outflows, its paid bundles' cheques and credits or its reserve expense's outflow; a
    // receivable's receipt (with the customer credit it left) its inflows and the cheques taken for it; a
    // sale shown as paid with no receivable of its own the inflow of its payment.
    void demoPaymentsAreMovements() {
        Livro l;
        auto todos = [&l](const QString& caminho) {
            QJsonArray out;
            for (int page = 1;; ++page) {
                const QJsonArray items = l.dono("GET", caminho + (caminho.contains('?') ? "&" : "?") +
                                                           QStringLiteral("page=%1&size=1000").arg(page))
                                             .object()
                                             .value("items")
                                             .toArray();
                for (const QJsonValue& v : items)
                    out.append(v);
                if (items.size() < 1000)
                    return out;
            }
        };
        // What the main boxes moved for each record ("conta_pagar:id", "conta_receber:id", "venda:id"), in
        // the record's direction; what the reserve boxes paid for each expense; the cheques taken for each
        // receivable.
        QMap<QString, qint64> principal, reservas, cheques;
        for (const QJsonValue& v : todos("/caixa")) {
            const QJsonObject m = v.toObject();
            const QString tipo = m.value("referencia_tipo").toString();
            const qint64 c = cents(m.value("valor").toDouble());
            const bool entrada = m.value("tipo").toString() == "entrada";
            principal[tipo + ":" + m.value("referencia_id").toString()] +=
                (tipo == "conta_pagar") == entrada ? -c : c;
        }
        for (const char* origem : {"caixa_13", "caixa_ferias", "caixa_manutencao"})
            for (const QJsonValue& v : todos(QStringLiteral("/caixa?origem=") + origem)) {
                const QJsonObject m = v.toObject();
                if (m.value("referencia_tipo").toString() == "despesa" &&
                    m.value("tipo").toString() == "saida")
                    reservas[m.value("referencia_id").toString()] += cents(m.value("valor").toDouble());
            }
        for (const QJsonValue& v : l.dono("GET", "/caixa-cheques").json.toArray())
            cheques[v.toObject().value("conta_receber_id").toString()] +=
                cents(v.toObject().value("valor").toDouble());

        QStringList faltas;
        int pagas = 0;
        for (const QJsonValue& v : todos("/contas-pagar")) {
            const QJsonObject c = v.toObject();
            const qint64 pago = cents(c.value("valor_pago").toDouble());
            qint64 movido = principal.value("conta_pagar:" + c.value("id").toString()) +
                            reservas.value(c.value("despesa_id").toString());
            for (const QJsonValue& p : c.value("pacotes").toArray())
                if (!p.toObject().value("pago_em").isNull())
                    movido += cents(p.toObject().value("total_cheques").toDouble()) +
                              cents(p.toObject().value("total_creditos").toDouble());
            pagas += pago > 0;
            if (pago != movido)
                faltas << QStringLiteral("conta a pagar \"%1\" (%2): %3 pagos, %4 saíram das caixas")
                              .arg(c.value("descricao").toString(), c.value("status").toString())
                              .arg(pago)
                              .arg(movido);
        }
        QSet<QString> recebidasDeVenda;
        for (const QJsonValue& v : todos("/contas-receber")) {
            const QJsonObject c = v.toObject();
            if (c.value("status").toString() == "credito")
                continue;
            if (c.value("status").toString() == "recebida" && !c.value("venda_id").isNull())
                recebidasDeVenda.insert(c.value("venda_id").toString());
            const QString id = c.value("id").toString();
            const qint64 recebido =
                cents(c.value("valor_recebido").toDouble()) + cents(c.value("credito_gerado").toDouble());
            const qint64 entrou = principal.value("conta_receber:" + id) + cheques.value(id);
            if (recebido != entrou)
                faltas << QStringLiteral("conta a receber \"%1\": %2 recebidos, %3 entraram")
                              .arg(c.value("descricao").toString())
                              .arg(recebido)
                              .arg(entrou);
        }
        int vendasPagas = 0;
        for (const QJsonValue& t : todos("/viagens")) {
            const QString viagem = t.toObject().value("id").toString();
            for (const QJsonValue& v :
                 l.dono("GET", "/viagens/" + viagem + "/vendas").object().value("items").toArray()) {
                const QJsonObject venda = v.toObject();
                const QString id = venda.value("id").toString();
                if (venda.value("status").toString() != "Pago" || recebidasDeVenda.contains(id))
                    continue;
                ++vendasPagas;
                const qint64 total = cents(venda.value("total").toDouble());
                if (principal.value("venda:" + id) != total)
                    faltas << QStringLiteral("venda %1 da viagem %2 paga: %3, entraram %4")
                                  .arg(id.left(8), viagem.left(8))
                                  .arg(total)
                                  .arg(principal.value("venda:" + id));
            }
        }
        QVERIFY(pagas > 37 && vendasPagas > 0); // the settled crew advances among them
        QVERIFY2(faltas.isEmpty(),
                 qPrintable(QString::number(faltas.size()) + ": " + faltas.mid(0, 10).join("\n")));
    }

    // Random sequences of writes never break an invariant. A failure prints the seed and the shortest
    // sequence that shows it, found within LEDGER_SHRINK_RUNS runs (200) and LEDGER_SHRINK_SECONDS (60).
    // LEDGER_SEED (the first seed), LEDGER_SEEDS (how many from it) and LEDGER_STEPS run other or longer
    // runs; the long one is in standin/README.md.
    void randomSequencesKeepTheInvariants() {
        const quint64 primeira = qEnvironmentVariableIsSet("LEDGER_SEED")
                                     ? qEnvironmentVariable("LEDGER_SEED").toULongLong()
                                     : 20261215;
        const int sementes =
            qEnvironmentVariableIsSet("LEDGER_SEEDS") ? qEnvironmentVariableIntValue("LEDGER_SEEDS") : 2;
        const int passos =
            qEnvironmentVariableIsSet("LEDGER_STEPS") ? qEnvironmentVariableIntValue("LEDGER_STEPS") : 200;
        for (quint64 semente = primeira; semente < primeira + quint64(sementes); ++semente) {
            const auto sequencia = ledger_modelo::sequencia(semente, passos);
            const ledger_modelo::Resultado r = ledger_modelo::executar(sequencia);
            if (!r.ok) {
                const int tentativas = qEnvironmentVariableIsSet("LEDGER_SHRINK_RUNS")
                                           ? qEnvironmentVariableIntValue("LEDGER_SHRINK_RUNS")
                                           : 200;
                const std::chrono::seconds prazo(qEnvironmentVariableIsSet("LEDGER_SHRINK_SECONDS")
                                                     ? qEnvironmentVariableIntValue("LEDGER_SHRINK_SECONDS")
                                                     : 60);
                const auto curta = ledger_modelo::reduzir(sequencia, tentativas, {}, prazo);
                QFAIL(
                    qPrintable(ledger_modelo::relatorio(semente, r, curta, ledger_modelo::executar(curta))));
            }
        }
    }

    // The shrinker reaches the shortest sequence that shows a failure, in a small world that acts like the
    // model: it starts with records of its own (the demo's), steps create records, remove them, take a
    // record's payable away or edit a record, each picking its record by `a` among those alive; editing a
    // record whose payable was taken fails. Hundreds of steps before the failure, each dropped step moving
    // what the later ones pick, still come down to the steps that matter: taking the payable and editing,
    // after the record's creation when a step made it.
    void shrinkerReachesTheStepsThatMatter() {
        using ledger_modelo::Passo;
        using ledger_modelo::Resultado;
        const auto mundo = [](const std::vector<Passo>& passos) {
            Resultado r;
            struct Registro {
                QString nome;
                bool semConta = false;
            };
            std::vector<Registro> vivos;
            for (int i = 1; i <= 6; ++i)
                vivos.push_back({QStringLiteral("s%1").arg(i)});
            for (size_t i = 0; i < passos.size(); ++i) {
                const Passo& p = passos[i];
                int k = -1;
                if (!vivos.empty()) {
                    for (size_t j = 0; j < vivos.size() && !p.alvo.isEmpty(); ++j)
                        if (vivos[j].nome == p.alvo)
                            k = int(j);
                    if (k < 0)
                        k = int(p.a % vivos.size());
                }
                const QString alvo = p.tipo != 0 && k >= 0 ? vivos[size_t(k)].nome : QString();
                r.alvos << alvo;
                r.descricao << QStringLiteral("passo %1 de tipo %2 em %3").arg(p.id).arg(p.tipo).arg(alvo);
                if (p.tipo == 0) {
                    vivos.push_back({QStringLiteral("p%1.0").arg(p.id)});
                } else if (k < 0) {
                } else if (p.tipo == 1) {
                    vivos[size_t(k)].semConta = true;
                } else if (p.tipo == 2 && vivos[size_t(k)].semConta) {
                    r.ok = false;
                    r.passoQueFalhou = int(i);
                    r.falha = QStringLiteral("conta a pagar sumiu: ") + alvo;
                    return r;
                } else if (p.tipo == 3) {
                    vivos.erase(vivos.begin() + k);
                }
            }
            return r;
        };
        // The first sequence that fails only after 200 steps.
        std::vector<Passo> sequencia;
        for (quint64 semente = 1; sequencia.empty(); ++semente) {
            std::mt19937_64 rng(semente);
            std::discrete_distribution<int> tipo({30, 2, 3, 10, 20});
            std::vector<Passo> s;
            for (int i = 0; i < 300; ++i) {
                Passo p{tipo(rng), quint32(rng()), 0, 0, 0};
                p.id = quint32(i);
                s.push_back(p);
            }
            const Resultado r = mundo(s);
            if (!r.ok && r.passoQueFalhou >= 200)
                sequencia = s;
        }
        int execucoes = 0;
        const auto contando = [&](const std::vector<Passo>& passos) {
            ++execucoes;
            return mundo(passos);
        };
        const auto curta = ledger_modelo::reduzir(sequencia, 100, contando);
        const Resultado r = mundo(curta);
        QVERIFY(!r.ok);
        const QString como = QStringLiteral("%1 passos em %2 execuções: %3")
                                 .arg(curta.size())
                                 .arg(execucoes)
                                 .arg(r.descricao.join("; "));
        const bool criado = !r.alvos.last().startsWith(QLatin1Char('s'));
        QVERIFY2(curta.size() == (criado ? 3u : 2u), qPrintable(como));
        QVERIFY2(curta.back().tipo == 2 && curta[curta.size() - 2].tipo == 1 &&
                     (!criado || curta[0].tipo == 0),
                 qPrintable(como));
    }

    // An approval names what it approves: the version of the expense (or payable) the approver's screen
    // listed. Changed since, in any way, it is refused (409, in Portuguese) and nothing is booked; approving
    // what is shown now goes through. A call without the version is refused (422).
    void anApprovalApprovesWhatWasShown_data() {
        QTest::addColumn<QString>("mudanca");
        QTest::newRow("raised to 9.000") << "valor";
        QTest::newRow("another box") << "caixa";
        QTest::newRow("another boat") << "barco";
        QTest::newRow("its wording") << "descricao";
    }
    void anApprovalApprovesWhatWasShown() {
        QFETCH(QString, mudanca);
        Livro l;
        l.f.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
        const QString barco = l.barco();
        const qint64 antes = l.caixasDoBarco(barco) + l.caixasDoBarco(l.barco(1));
        const QJsonObject criada = l.despesa("caixa_manutencao", 100, "financeiro");
        QCOMPARE(criada.value("status").toString(), QString("pendente"));
        const QString id = criada.value("id").toString();
        const QJsonObject exibida = l.despesaListada(id);
        QCOMPARE(exibida.value("valor").toDouble(), 100.0);

        QJsonObject campos{{"barco_id", barco}, {"categoria", "Teste"}, {"descricao", "Teste"},
                           {"valor", 100.0},    {"data", l.hoje},       {"origem", "caixa_manutencao"}};
        if (mudanca == "valor")
            campos["valor"] = 9000.0;
        else if (mudanca == "caixa")
            campos["origem"] = "caixa_ferias";
        else if (mudanca == "barco")
            campos["barco_id"] = l.barco(1);
        else
            campos["descricao"] = "Oficina: troca do eixo";
        const Answer edicao = l.as("financeiro", "PUT", "/despesas/" + id + "/manual", campos);
        QCOMPARE(edicao.status, 200);
        QCOMPARE(edicao.object().value("status").toString(), QString("pendente"));

        QCOMPARE(l.dono("POST", "/despesas/" + id + "/aprovar").status, 422);
        const Answer velha =
            l.dono("POST", "/despesas/" + id + "/aprovar", {{"versao", exibida.value("versao")}});
        QCOMPARE(velha.status, 409);
        QCOMPARE(velha.object().value("message").toString(),
                 QStringLiteral(
                     "Esta despesa foi alterada depois de exibida: confira o novo valor e aprove de novo."));
        QCOMPARE(velha.object().value("error").toString(), QString("despesa_alterada"));
        QCOMPARE(l.despesaListada(id).value("status").toString(), QString("pendente"));
        QCOMPARE(l.caixasDoBarco(barco) + l.caixasDoBarco(l.barco(1)), antes);

        const QJsonObject agora = l.despesaListada(id);
        const Answer nova =
            l.dono("POST", "/despesas/" + id + "/aprovar", {{"versao", agora.value("versao")}});
        QCOMPARE(nova.status, 200);
        QCOMPARE(nova.object().value("valor").toDouble(), agora.value("valor").toDouble());
        QCOMPARE(l.caixasDoBarco(barco) + l.caixasDoBarco(l.barco(1)),
                 antes - cents(agora.value("valor").toDouble()));
    }

    // The same for a payable's authorisation: a payable whose expense changed after it was listed is not
    // authorised blind.
    void anAuthorisationAuthorisesWhatWasShown() {
        Livro l;
        const QJsonObject vale = l.despesa("vale_tripulacao", 400);
        const QString conta = vale.value("conta_pagar_id").toString();
        QCOMPARE(l.dono("POST", "/contas-pagar/" + conta + "/solicitar-autorizacao").status, 200);
        const QJsonObject exibida = l.conta(conta);
        QCOMPARE(l.editarAvulsa(vale.value("id").toString(), "vale_tripulacao", 4000.0).status, 200);
        QCOMPARE(l.dono("POST", "/contas-pagar/" + conta + "/autorizar-pagamento").status, 422);
        const Answer velha = l.dono("POST", "/contas-pagar/" + conta + "/autorizar-pagamento",
                                    {{"versao", exibida.value("versao")}});
        QCOMPARE(velha.status, 409);
        QCOMPARE(velha.object().value("error").toString(), QString("conta_alterada"));
        QCOMPARE(velha.object().value("message").toString(),
                 QStringLiteral("Esta conta a pagar foi alterada depois de exibida: confira o novo valor e "
                                "autorize de novo."));
        QCOMPARE(l.conta(conta).value("status").toString(), QString("aguardando_autorizacao"));
        QCOMPARE(l.autorizarPagamento(conta).status, 200);
        QCOMPARE(l.conta(conta).value("status").toString(), QString("autorizada"));
    }

    // Approvals racing the finance user's edits of the same expenses (raised to 9.000 or more): each
    // approval that goes through books the amount its screen showed, never the raised one; one that comes
    // after the edit is refused as changed.
    void approvalsRacingEditsBookOnlyWhatWasShown() {
        Livro l;
        l.f.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
        constexpr int kDespesas = 20;
        QStringList ids;
        QList<QJsonObject> exibidas;
        for (int i = 0; i < kDespesas; ++i) {
            const QJsonObject d = l.despesa("caixa_manutencao", 100 + i, "financeiro");
            ids << d.value("id").toString();
            exibidas << l.despesaListada(ids.last());
        }
        const QString barco = l.barco();
        const std::string dono = l.tokens.value("dono").toStdString();
        const QString financeiro = l.tokens.value("financeiro");
        std::vector<Answer> aprovacoes(kDespesas), edicoes(kDespesas);
        std::vector<std::thread> threads;
        for (int i = 0; i < kDespesas; ++i) {
            const QByteArray edicao = json(QJsonObject{{"barco_id", barco},
                                                       {"categoria", "Teste"},
                                                       {"valor", 9000.0 + i},
                                                       {"data", l.hoje},
                                                       {"origem", "caixa_manutencao"}});
            const QByteArray aprovacao = json(QJsonObject{{"versao", exibidas[i].value("versao")}});
            const std::string caminho = ("/v1/despesas/" + ids[i]).toStdString();
            const int porta = l.f.port();
            const auto editar = [&, i, edicao, caminho, porta] {
                edicoes[size_t(i)] = call(porta, "PUT", caminho + "/manual", edicao, financeiro);
            };
            const auto aprovar = [&, i, aprovacao, caminho, porta] {
                aprovacoes[size_t(i)] =
                    call(porta, "POST", caminho + "/aprovar", aprovacao, QString::fromStdString(dono), 10000,
                         {{"Idempotency-Key", novaChave().toStdString()}});
            };
            // Half sent with the edit first, half with the approval first.
            if (i % 2) {
                threads.emplace_back(editar);
                threads.emplace_back(aprovar);
            } else {
                threads.emplace_back(aprovar);
                threads.emplace_back(editar);
            }
        }
        for (std::thread& t : threads)
            t.join();
        int aprovadas = 0, recusadas = 0;
        for (int i = 0; i < kDespesas; ++i) {
            QCOMPARE(edicoes[size_t(i)].status, 200);
            const Answer& a = aprovacoes[size_t(i)];
            if (a.status == 200) {
                ++aprovadas;
                QCOMPARE(a.object().value("valor").toDouble(), exibidas[i].value("valor").toDouble());
            } else {
                ++recusadas;
                QCOMPARE(a.status, 409);
                QCOMPARE(a.object().value("error").toString(), QString("despesa_alterada"));
            }
            // Raised after its approval by someone who may not approve, it waits again, its money back; the
            // box never keeps an outflow of an amount nobody approved.
            QCOMPARE(l.despesaListada(ids[i]).value("status").toString(), QString("pendente"));
        }
        QCOMPARE(aprovadas + recusadas, kDespesas);
        qInfo("%d aprovações antes da edição, %d recusadas por virem depois", aprovadas, recusadas);
    }

    // A payable that records an expense goes only with it: deleting it alone is refused, telling to delete
    // the expense, and the expense keeps it; a payable of nothing still goes.
    void aPayableOfAnExpenseGoesOnlyWithIt_data() {
        QTest::addColumn<QString>("origem");
        QTest::newRow("crew advance") << "vale_tripulacao";
        QTest::newRow("owner's withdrawal") << "retirada_dono";
        QTest::newRow("receiver's advance") << "vale_usuario";
    }
    void aPayableOfAnExpenseGoesOnlyWithIt() {
        QFETCH(QString, origem);
        Livro l;
        const QJsonObject d = l.despesa(origem, 400);
        QCOMPARE(d.value("status").toString(), QString("aprovada"));
        const QString conta = d.value("conta_pagar_id").toString();
        QVERIFY(!conta.isEmpty());
        const Answer a = l.as("admin", "DELETE", "/contas-pagar/" + conta);
        QCOMPARE(a.status, 409);
        QVERIFY2(a.object().value("message").toString().contains("exclua a despesa"), a.body.constData());
        QVERIFY(!l.conta(conta).isEmpty());
        QCOMPARE(l.despesaListada(d.value("id").toString()).value("conta_pagar_id").toString(), conta);
        // Its expense takes it along.
        QCOMPARE(l.dono("DELETE", "/despesas/" + d.value("id").toString() + "/manual").status, 204);
        QVERIFY(l.conta(conta).isEmpty());
        // A loan's payable records no expense.
        const Answer emprestimo = l.dono(
            "POST", "/caixa/emprestimos",
            {{"barco_id", l.barco()}, {"valor", 1000.0}, {"vencimento", l.hoje}, {"descricao", "Banco"}});
        QCOMPARE(emprestimo.status, 201);
        QCOMPARE(
            l.as("admin", "DELETE", "/contas-pagar/" + emprestimo.object().value("conta_pagar_id").toString())
                .status,
            204);
    }

    // An approved reserve-box expense is money gone from its box, whoever entered it: it leaves once, its
    // edits move the outflow with it, and deleting it brings the money back with its payable gone.
    void reserveExpenseMovesItsBox() {
        Livro l;
        const QString barco = l.barco();
        const qint64 antes = l.caixa(barco, "caixa_manutencao");
        const QJsonObject d = l.despesa("caixa_manutencao", 480);
        QCOMPARE(d.value("status").toString(), QString("aprovada"));
        QCOMPARE(l.caixa(barco, "caixa_manutencao"), antes - 48000);
        const QString id = d.value("id").toString();
        QCOMPARE(l.editarAvulsa(id, "caixa_manutencao", 500.0).status, 200);
        QCOMPARE(l.caixa(barco, "caixa_manutencao"), antes - 50000);
        QCOMPARE(l.conta(d.value("conta_pagar_id").toString()).value("valor").toDouble(), 500.0);
        QCOMPARE(l.conta(d.value("conta_pagar_id").toString()).value("valor_pago").toDouble(), 500.0);
        QCOMPARE(l.conta(d.value("conta_pagar_id").toString()).value("status").toString(), QString("paga"));
        // Turned into a crew advance: its box has the money back, and its payable waits for the main box.
        QCOMPARE(l.editarAvulsa(id, "vale_tripulacao", 500.0).status, 200);
        QCOMPARE(l.caixa(barco, "caixa_manutencao"), antes);
        QCOMPARE(l.conta(d.value("conta_pagar_id").toString()).value("valor_pago").toDouble(), 0.0);
        QCOMPARE(l.conta(d.value("conta_pagar_id").toString()).value("status").toString(), QString("aberta"));
        QCOMPARE(l.editarAvulsa(id, "caixa_manutencao", 500.0).status, 200);
        QCOMPARE(l.caixa(barco, "caixa_manutencao"), antes - 50000);
        QCOMPARE(l.conta(d.value("conta_pagar_id").toString()).value("status").toString(), QString("paga"));
        QCOMPARE(l.dono("DELETE", "/despesas/" + id + "/manual").status, 204);
        QCOMPARE(l.caixa(barco, "caixa_manutencao"), antes);
        QVERIFY(l.conta(d.value("conta_pagar_id").toString()).isEmpty());

        // Entered by a user who may not approve: it waits, and leaves its box once, when approved.
        l.f.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
        const QJsonObject pendente = l.despesa("caixa_manutencao", 480, "financeiro");
        QCOMPARE(pendente.value("status").toString(), QString("pendente"));
        QCOMPARE(l.caixa(barco, "caixa_manutencao"), antes);
        const QString pid = pendente.value("id").toString();
        QCOMPARE(l.aprovar(pid).status, 200);
        QCOMPARE(l.aprovar(pid).status, 409);
        QCOMPARE(l.caixa(barco, "caixa_manutencao"), antes - 48000);
    }

    // A reserve-box expense of 500, entered by an approver or approved later, leaves the boat's boxes once:
    // its box pays its payable, which is born paid, and every way of paying it again from the main box is
    // refused and moves nothing.
    void reservePayableIsPaidByItsBox_data() {
        QTest::addColumn<bool>("aprovadaDepois");
        QTest::addColumn<QString>("forma");
        for (const bool depois : {false, true})
            for (const char* forma : {"valor", "pacote com dinheiro", "pacote com cheque", "reaberta e paga",
                                      "autorizada e paga"})
                QTest::addRow("%s, %s", depois ? "approved later" : "entered by an approver", forma)
                    << depois << QString::fromLatin1(forma);
    }
    void reservePayableIsPaidByItsBox() {
        QFETCH(bool, aprovadaDepois);
        QFETCH(QString, forma);
        Livro l;
        l.f.server().store().exec(
            "UPDATE perfis SET permissoes = ? WHERE codigo = 'financeiro'",
            {QStringLiteral(R"({"financeiro": {"caixa": {"ver": true, "aprovar_saida": false}}})")});
        const QString barco = l.barco();
        const qint64 antes = l.caixasDoBarco(barco);
        QJsonObject d = l.despesa("caixa_manutencao", 500, aprovadaDepois ? "financeiro" : "dono");
        if (aprovadaDepois) {
            QCOMPARE(d.value("status").toString(), QString("pendente"));
            QCOMPARE(l.caixasDoBarco(barco), antes);
            const Answer a = l.aprovar(d.value("id").toString());
            QCOMPARE(a.status, 200);
            d = a.object();
        }
        const QString conta = d.value("conta_pagar_id").toString();
        const QJsonObject paga = l.conta(conta);
        QCOMPARE(paga.value("status").toString(), QString("paga"));
        QCOMPARE(paga.value("valor_pago").toDouble(), 500.0);
        QCOMPARE(paga.value("origem").toString(), QString("caixa_manutencao"));
        QCOMPARE(paga.value("despesa_id").toString(), d.value("id").toString());
        QCOMPARE(l.caixasDoBarco(barco), antes - 50000);

        QList<Answer> respostas;
        if (forma == "valor") {
            respostas << l.pagar(conta, 500.0);
        } else if (forma.startsWith("pacote")) {
            QJsonObject corpo{{"conta_pagar_id", conta}, {"complemento_dinheiro", 500.0}};
            if (forma.endsWith("cheque"))
                for (const QJsonValue& v : l.dono("GET", "/caixa-cheques?barco_id=" + barco).json.toArray())
                    if (v.toObject().value("tipo").toString() == "cheque")
                        corpo.insert("cheque_ids", QJsonArray{v.toObject().value("id")});
            respostas << l.dono("POST", "/contas-pagar/pacotes-cheque", corpo) << l.pagar(conta, {});
        } else if (forma == "reaberta e paga") {
            respostas << l.dono("POST", "/contas-pagar/" + conta + "/reabrir") << l.pagar(conta, 500.0);
        } else {
            respostas << l.dono("POST", "/contas-pagar/" + conta + "/solicitar-autorizacao")
                      << l.autorizarPagamento(conta) << l.pagar(conta, 500.0);
        }
        for (const Answer& a : respostas) {
            QCOMPARE(a.status, 409);
            QVERIFY(!a.object().value("message").toString().isEmpty());
        }
        QCOMPARE(l.conta(conta), paga);
        QCOMPARE(l.caixasDoBarco(barco), antes - 50000);
    }

    // A database kept from before: an approved reserve-box expense whose payable waited open, and one whose
    // payable the main box had paid as well, come out of the next start each paid by its box alone, the
    // main box's payment taken back; a start after that changes nothing.
    void storedReserveExpensesAreBroughtInLine() {
        EmArquivo arquivo;
        auto& server = arquivo.server;
        const QString& token = arquivo.token;
        const QString& barco = arquivo.barco;
        auto caixas = [&] {
            return server->store()
                .scalar(QStringLiteral("SELECT SUM(CASE tipo WHEN 'entrada' THEN valor ELSE -valor END) FROM "
                                       "movimentos_caixa WHERE barco_id = ?"),
                        {barco})
                .toDouble();
        };
        const double antes = caixas();
        QStringList contas;
        for (const double valor : {300.0, 500.0}) {
            const QJsonObject d = call(server->port(), "POST", "/v1/despesas",
                                       json({{"barco_id", barco},
                                             {"categoria", "Manutenção"},
                                             {"valor", valor},
                                             {"data", companyToday().toString(Qt::ISODate)},
                                             {"origem", "caixa_manutencao"}}),
                                       token)
                                      .object();
            contas << d.value("conta_pagar_id").toString();
        }
        // As an earlier service left them: both payables open and unlinked, the second paid by the main box.
        server->store().exec("UPDATE contas_pagar SET status = 'autorizada', valor_pago = 0, pago_em = NULL, "
                             "origem = NULL, despesa_id = NULL WHERE id IN (?, ?)",
                             {contas[0], contas[1]});
        server->store().exec(
            "UPDATE contas_pagar SET status = 'paga', valor_pago = 500, pago_em = '2026-01-02' "
            "WHERE id = ?",
            {contas[1]});
        server->store().exec(
            "INSERT INTO movimentos_caixa (id, conta_id, barco_id, tipo, valor, descricao, data, "
            "referencia_tipo, referencia_id) SELECT 'pagamento-antigo', conta_id, barco_id, "
            "'saida', 500, descricao, '2026-01-02', 'conta_pagar', id FROM contas_pagar WHERE id = ?",
            {contas[1]});
        QCOMPARE(caixas(), antes - 1300);

        auto reiniciar = [&] { arquivo.reiniciar(); };
        auto retrato = [&] {
            QStringList linhas;
            for (const auto& r : server->store().query(
                     "SELECT m.id, m.valor, m.origem, p.status, p.valor_pago, p.origem AS conta_origem FROM "
                     "movimentos_caixa m JOIN despesas d ON d.id = m.referencia_id JOIN contas_pagar p ON "
                     "p.id = d.conta_pagar_id WHERE p.id IN (?, ?) ORDER BY m.valor",
                     {contas[0], contas[1]}))
                linhas << QStringList{r.value("id").toString(),         r.value("valor").toString(),
                                      r.value("origem").toString(),     r.value("status").toString(),
                                      r.value("valor_pago").toString(), r.value("conta_origem").toString()}
                              .join('|');
            return linhas;
        };
        reiniciar();
        QCOMPARE(caixas(), antes - 800);
        const QStringList depois = retrato();
        QCOMPARE(depois.size(), 2);
        QVERIFY2(depois[0].endsWith("|300|caixa_manutencao|paga|300|caixa_manutencao"),
                 qPrintable(depois[0]));
        QVERIFY2(depois[1].endsWith("|500|caixa_manutencao|paga|500|caixa_manutencao"),
                 qPrintable(depois[1]));
        QCOMPARE(server->store()
                     .scalar("SELECT COUNT(*) FROM movimentos_caixa WHERE id = 'pagamento-antigo'")
                     .toInt(),
                 0);
        reiniciar();
        QCOMPARE(retrato(), depois);
    }

    // A loan, a transfer and an adjustment move the boxes but are not income: "Receitas", "Resultado" and
    // each boat's "receita" and "lucro" stay; the loan waits in "a_pagar".
    void cashOperationsAreNotIncome() {
        Livro l;
        const QJsonObject antes = l.dono("GET", "/financeiro/consolidado").object();
        QCOMPARE(
            l.dono(
                 "POST", "/caixa/emprestimos",
                 {{"barco_id", l.barco()}, {"valor", 5000.0}, {"vencimento", l.hoje}, {"descricao", "Banco"}})
                .status,
            201);
        QCOMPARE(l.dono("POST", "/caixa/transferencias",
                        {{"barco_origem_id", l.barco(1)},
                         {"barco_destino_id", l.barco()},
                         {"valor", 1000.0},
                         {"justificativa", "Reforço"}})
                     .status,
                 201);
        QCOMPARE(
            l.dono(
                 "POST", "/caixa/acertos",
                 {{"barco_id", l.barco()}, {"tipo", "entrada"}, {"valor", 700.0}, {"justificativa", "Sobra"}})
                .status,
            201);
        const QJsonObject depois = l.dono("GET", "/financeiro/consolidado").object();
        for (const char* k : {"receitas", "resultado"})
            QCOMPARE(depois.value("totais").toObject().value(k).toDouble(),
                     antes.value("totais").toObject().value(k).toDouble());
        QCOMPARE(cents(depois.value("totais").toObject().value("a_pagar").toDouble()),
                 cents(antes.value("totais").toObject().value("a_pagar").toDouble()) + 500000);
        auto doBarco = [&](const QJsonObject& consolidado) {
            for (const QJsonValue& v : consolidado.value("por_barco").toArray())
                if (v.toObject().value("barco_id").toString() == l.barco())
                    return v.toObject();
            return QJsonObject();
        };
        const QJsonObject b0 = doBarco(antes);
        const QJsonObject b1 = doBarco(depois);
        QVERIFY(!b0.isEmpty());
        QCOMPARE(b1.value("receita").toDouble(), b0.value("receita").toDouble());
        QCOMPARE(b1.value("lucro").toDouble(), b0.value("lucro").toDouble());
        QCOMPARE(cents(b1.value("saldo_caixa").toDouble()),
                 cents(b0.value("saldo_caixa").toDouble()) + 670000);
    }

    // An amount the ledger cannot add up, or a text of a megabyte, is refused with 422 and changes nothing.
    void unbookableAmountsAreRefused_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QJsonObject>("corpo");
        const QJsonObject acerto{{"tipo", "entrada"}, {"justificativa", "x"}};
        auto com = [](QJsonObject o, const char* k, const QJsonValue& v) {
            o.insert(QLatin1String(k), v);
            return o;
        };
        QTest::newRow("adjustment of 1e308") << "/caixa/acertos" << com(acerto, "valor", 1e308);
        QTest::newRow("adjustment of 1e-9") << "/caixa/acertos" << com(acerto, "valor", 1e-9);
        QTest::newRow("adjustment of 0,001") << "/caixa/acertos" << com(acerto, "valor", 0.001);
        QTest::newRow("adjustment of -5") << "/caixa/acertos" << com(acerto, "valor", -5.0);
        QTest::newRow("adjustment of 13 digits") << "/caixa/acertos" << com(acerto, "valor", 1e12);
        const QJsonObject despesa{{"categoria", "Teste"}, {"origem", "caixa_manutencao"}};
        QTest::newRow("expense of 1e300") << "/despesas" << com(despesa, "valor", 1e300);
        QTest::newRow("expense of 2.119,667") << "/despesas" << com(despesa, "valor", 2119.667);
        QTest::newRow("expense of 12,345") << "/despesas" << com(despesa, "valor", 12.345);
        QTest::newRow("expense named with a megabyte")
            << "/despesas" << com(com(despesa, "valor", 10.0), "descricao", QString(1 << 20, QChar('a')));
        QTest::newRow("loan of 1e308")
            << "/caixa/emprestimos" << QJsonObject{{"valor", 1e308}, {"descricao", "Banco"}};
    }
    void unbookableAmountsAreRefused() {
        QFETCH(QString, caminho);
        QFETCH(QJsonObject, corpo);
        Livro l;
        corpo.insert("barco_id", l.barco());
        corpo.insert("data", l.hoje);
        corpo.insert("vencimento", l.hoje);
        const QString antes = l.retrato();
        const Answer a = l.dono("POST", caminho, corpo);
        QCOMPARE(a.status, 422);
        const QJsonObject o = a.object();
        QVERIFY(!o.value("message").toString().isEmpty() || !o.value("detail").toArray().isEmpty());
        QCOMPARE(l.retrato(), antes);
    }

    // A payment must be whole cents too, and a refused payment says why: not authorised, over the balance,
    // or already paid (also to the second of two people paying at once).
    void refusedPaymentsSayWhy() {
        Livro l;
        const QString conta = l.despesa("vale_tripulacao", 2119.67).value("conta_pagar_id").toString();
        Answer a = l.pagar(conta, 100.0);
        QCOMPARE(a.status, 409);
        QVERIFY(a.object().value("message").toString().contains("autorizado"));
        l.autorizar(conta);
        a = l.pagar(conta, 1e-9);
        QCOMPARE(a.status, 422);
        a = l.pagar(conta, 0.333);
        QCOMPARE(a.status, 422);
        QVERIFY(a.object().value("message").toString().contains("duas casas"));
        a = l.pagar(conta, 2119.68);
        QCOMPARE(a.status, 422);
        QVERIFY(a.object().value("message").toString().contains("saldo"));
        QCOMPARE(l.pagar(conta, 2119.67).status, 200);
        a = l.pagar(conta, 2119.67);
        QCOMPARE(a.status, 409);
        QCOMPARE(a.object().value("message").toString(), QString("Esta conta já está paga."));
        QCOMPARE(l.conta(conta).value("valor_pago").toDouble(), 2119.67);
    }

    // An expense whose payable has a payment or a pending cheque bundle stays until that is undone: deleting
    // it would take the payable, and the bundled cheque, out from under the wallet and the receivables.
    void expenseWithPaymentOrBundleStays() {
        Livro l;
        const QJsonObject d = l.despesa("vale_tripulacao", 300);
        const QString id = d.value("id").toString();
        const QString conta = d.value("conta_pagar_id").toString();
        QString cheque;
        for (const QJsonValue& v : l.dono("GET", "/caixa-cheques?barco_id=" + l.barco()).json.toArray())
            if (v.toObject().value("tipo").toString() == "cheque")
                cheque = v.toObject().value("id").toString();
        QVERIFY(!cheque.isEmpty());
        QCOMPARE(l.dono("POST", "/contas-pagar/pacotes-cheque",
                        {{"conta_pagar_id", conta}, {"cheque_ids", QJsonArray{cheque}}})
                     .status,
                 201);
        Answer a = l.dono("DELETE", "/despesas/" + id + "/manual");
        QCOMPARE(a.status, 409);
        QVERIFY(a.object().value("message").toString().contains("pacote"));
        QVERIFY(!l.conta(conta).value("pacotes").toArray().isEmpty());
        QCOMPARE(l.dono("POST", "/contas-pagar/" + conta + "/reabrir").status, 200);

        l.autorizar(conta);
        QCOMPARE(l.pagar(conta, 100.0).status, 200);
        a = l.dono("DELETE", "/despesas/" + id + "/manual");
        QCOMPARE(a.status, 409);
        QVERIFY(a.object().value("message").toString().contains("pagamento"));
        QCOMPARE(l.dono("POST", "/contas-pagar/" + conta + "/reabrir").status, 200);
        QCOMPARE(l.dono("DELETE", "/despesas/" + id + "/manual").status, 204);
        QVERIFY(l.conta(conta).isEmpty());
    }

    // "A receber" is the open amount of what is open, overdue or partly received: a customer credit left by
    // an over-receipt is owed to the customer and never raises it.
    void overReceiptDoesNotRaiseWhatIsOwed() {
        Livro l;
        QString id;
        double saldo = 0;
        for (const QJsonValue& v :
             l.dono("GET", "/contas-receber?page=1&size=1000").object().value("items").toArray())
            if (v.toObject().value("status").toString() == "aberta") {
                id = v.toObject().value("id").toString();
                saldo = v.toObject().value("saldo_pendente").toDouble();
            }
        QVERIFY(!id.isEmpty());
        const qint64 antes = cents(l.totais().value("a_receber").toDouble());
        QCOMPARE(l.dono("POST", "/contas-receber/" + id + "/receber",
                        {{"pagamentos",
                          QJsonArray{QJsonObject{{"forma_pagamento", "PIX"}, {"valor", saldo + 600}}}}})
                     .status,
                 200);
        QCOMPARE(cents(l.totais().value("a_receber").toDouble()), antes - cents(saldo));
    }

    // The service dies between a write's transaction and its answer, many times over, at both sides of the
    // commit: the client's resend with the same key books the write exactly once every time, for an
    // adjustment (one movement) and for a loan (a movement and its payable, booked together).
    void crashBetweenCommitAndAnswerBooksOnce() {
        EmArquivo arquivo;
        auto& server = arquivo.server;
        const QString& token = arquivo.token;
        const QString& barco = arquivo.barco;
        auto vezes = [&](const QString& marca) {
            return server->store()
                .scalar("SELECT COUNT(*) FROM movimentos_caixa WHERE descricao LIKE ?", {"%" + marca})
                .toInt();
        };
        auto contas = [&](const QString& marca) {
            return server->store()
                .scalar("SELECT COUNT(*) FROM contas_pagar WHERE descricao LIKE ?", {"%" + marca})
                .toInt();
        };
        for (int i = 0; i < 24; ++i) {
            const auto etapa = i % 2 ? standin::WriteStage::AfterCommit : standin::WriteStage::BeforeCommit;
            const bool emprestimo = (i / 2) % 2;
            const QString marca = QStringLiteral("queda %1").arg(i);
            const httplib::Headers chave{{"Idempotency-Key", novaChave().toStdString()}};
            const QString caminho =
                emprestimo ? QStringLiteral("/caixa/emprestimos") : QStringLiteral("/caixa/acertos");
            const QByteArray corpo =
                emprestimo ? json({{"barco_id", barco},
                                   {"valor", 100.0 + i},
                                   {"vencimento", companyToday().addDays(30).toString(Qt::ISODate)},
                                   {"descricao", marca}})
                           : json({{"barco_id", barco},
                                   {"tipo", "entrada"},
                                   {"valor", 10.0 + i},
                                   {"justificativa", marca}});
            standin::Fault queda;
            queda.crashAt = etapa;
            queda.times = 1;
            server->setFault("POST", caminho, queda);
            QCOMPARE(call(server->port(), "POST", ("/v1" + caminho).toStdString(), corpo, token, 5000, chave)
                         .status,
                     0);
            // Killed and started again on the same database.
            arquivo.reiniciar();
            const int antes = etapa == standin::WriteStage::AfterCommit ? 1 : 0;
            QCOMPARE(vezes(marca), antes);
            QCOMPARE(contas(marca), emprestimo ? antes : 0);
            const Answer reenvio =
                call(server->port(), "POST", ("/v1" + caminho).toStdString(), corpo, token, 5000, chave);
            QCOMPARE(reenvio.status, 201);
            QCOMPARE(reenvio.header("Idempotent-Replayed") == "true",
                     etapa == standin::WriteStage::AfterCommit);
            QCOMPARE(vezes(marca), 1);
            QCOMPARE(contas(marca), emprestimo ? 1 : 0);
        }
    }
};

QTEST_GUILESS_MAIN(TstStandinLedger)
#include "tst_standin_ledger.moc"
