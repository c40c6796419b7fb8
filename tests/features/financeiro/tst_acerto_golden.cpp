#include "../../standin/standin_client.h"
#include "fechamento_redividido.h"
#include "support/built_program.h"
#include "support/standin_fixture.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

// One boat, "Golfinho", settled every 2 trips, 60 % owner / 40 % crew, crew advances discounted, a receiver
// ("Sócio Ana", 25 %) with her own advances discounted, a master's bonus band of R$ 5.000,00 (1 share) and
// crew allocations of 2 and 1,5 shares. Roles are named under ids the file lists no role for (the master's
// by his register row and his allocation, the sailor's by his allocation alone). Trips 1 and 2 were settled
// (one stored settlement: crew balance −200, owner net 3150 less 300 withdrawn); trips 3 and 4 are closed;
// trip 5 is open. Organisation ids in the file are ignored: everything lands in the demo organisation.
static const char kSemente[] = R"json({
  "barcos": [{"id": "barco-g", "conta_id": "outra", "nome": "Golfinho", "ativo": true}],
  "viagens": [
    {"id": "g1", "barco_id": "barco-g", "numero": 1, "status": "acertada", "data_saida": "2025-01-02", "data_retorno": "2025-01-10"},
    {"id": "g2", "barco_id": "barco-g", "numero": 2, "status": "acertada", "data_saida": "2025-01-14", "data_retorno": "2025-01-25"},
    {"id": "g3", "barco_id": "barco-g", "numero": 3, "status": "fechada", "data_saida": "2025-02-01", "data_retorno": "2025-02-10"},
    {"id": "g4", "barco_id": "barco-g", "numero": 4, "status": "fechada", "data_saida": "2025-02-14", "data_retorno": "2025-02-24"},
    {"id": "g5", "barco_id": "barco-g", "numero": 5, "status": "aberta", "criado_em": "2025-03-01T08:00:00.000Z"}
  ],
  "dre": {
    "g1": {"total_receitas": 10000, "total_despesas": 6000, "resultado": 4000},
    "g2": {"total_receitas": 8000, "total_despesas": 5000, "resultado": 3000},
    "g3": {"total_receitas": 12000, "total_despesas": 7000, "resultado": 5000},
    "g4": {"total_receitas": 9000.5, "total_despesas": 4000.25, "resultado": 5000.25}
  },
  "acerto_config": {
    "Golfinho": {"viagens": "2", "pctDono": "60", "pctTrip": "40", "descontarVales": true,
                 "receptores": [{"usuario": "Sócio Ana", "pct": "25"}], "descontarValesIndividual": true,
                 "bonusMetrica": "valor", "bonusMeta": "",
                 "bonusFaixas": [{"gatilho": "R$ 5.000,00", "bonus": "1"}],
                 "pagar14": true, "decimoMeta": "36.000,00"}
  },
  "barcos_adm": {
    "Golfinho": [{"pescador": "João", "funcao_id": "f-mestre", "funcao": "Mestre", "partes": "2"},
                 {"pescador": "Pedro", "funcao_id": "f-mar", "funcao": "Marinheiro", "partes": "1,5"}]
  },
  "pescadores": [{"id": "pes-joao", "nome": "João", "funcao_id": "f-mestre", "funcao": "Mestre"}],
  "contas_pagar": [
    {"id": "cp1", "barco_id": "barco-g", "categoria": "Vale", "descricao": "Tripulação", "valor": 999,
     "valor_pago": 999, "vencimento": "2025-01-20", "status": "paga", "pago_em": "2025-01-20"},
    {"id": "cp2", "barco_id": "barco-g", "categoria": "Vale", "descricao": "Tripulação", "valor": 500,
     "valor_pago": 500, "vencimento": "2025-02-15", "status": "paga", "pago_em": "2025-02-15"},
    {"id": "cp3", "barco_id": "barco-g", "categoria": "Vale do receptor", "descricao": "Sócio Ana", "valor": 200,
     "valor_pago": 200, "vencimento": "2025-02-12", "status": "paga", "pago_em": "2025-02-12"},
    {"id": "cp4", "barco_id": "barco-g", "categoria": "Retirada do dono", "descricao": "Retirada", "valor": 700,
     "valor_pago": 700, "vencimento": "2025-02-20", "status": "paga", "pago_em": "2025-02-20"}
  ],
  "acertos": [
    {"id": "s1", "barco_id": "barco-g", "numero": 1, "periodo_label": "Janeiro/2025", "qtd_viagens": 2,
     "meses_acerto": 1, "data_inicio": "2025-01-02", "data_fim": "2025-01-25", "total_receitas": 18000,
     "total_despesas": 11000, "lucro_bruto": 7000, "pct_dono": 60, "pct_tripulacao": 40,
     "valor_dono_bruto": 4200, "total_retiradas_dono": 300, "valor_dono_liquido": 3150,
     "valor_tripulacao": 2800, "total_vales": 3000, "saldo_tripulacao": -200,
     "saldo_tripulacao_anterior": 0, "saldo_dono_anterior": 0,
     "viagens_snapshot": [{"num": 1, "data": "2025-01-10", "lucro": 4000}, {"num": 2, "data": "2025-01-25", "lucro": 3000}],
     "status": "fechado", "fechado_em": "2025-01-31T12:00:00Z", "chave_extra": "mantida"}
  ]
})json";

// The file keeps what the service answers: payables that are advances and withdrawals by their "origem"
// alone (categories that say nothing), one given only its open balance, an imported trip that settles with
// nothing, a fisherman's role and salary as text, an allocation naming a fisherman under an id the file has
// not listed, a stored record without "id" and a boat without "nome". "Tainha": 2 trips a settlement,
// 50 % / 50 %, advances discounted.
static const char kSementeOrigens[] = R"json({
  "barcos": [{"id": "barco-t", "nome": "Tainha"}, {"id": "barco-x"}],
  "viagens": [
    {"id": "t0", "barco_id": "barco-t", "numero": 1, "status": "fechada", "data_retorno": "2024-12-20",
     "importada": true, "lote_importacao": "dre-2024"},
    {"id": "t1", "barco_id": "barco-t", "numero": 2, "status": "fechada", "data_saida": "2025-01-02", "data_retorno": "2025-01-10"},
    {"id": "t2", "barco_id": "barco-t", "numero": 3, "status": "fechada", "data_saida": "2025-02-01", "data_retorno": "2025-02-10"}
  ],
  "dre": {
    "t0": {"total_receitas": 20000, "total_despesas": 10001, "resultado": 9999},
    "t1": {"total_receitas": 10000, "total_despesas": 6000, "resultado": 4000},
    "t2": {"total_receitas": 14000, "total_despesas": 8000, "resultado": 6000}
  },
  "acerto_config": {"Tainha": {"viagens": "2", "pctDono": "50", "pctTrip": "50", "descontarVales": true}},
  "pescadores": [{"id": "pes-z", "nome": "Zé", "funcao": "Mestre", "salario": "1.500,50"}],
  "barcos_adm": {"Tainha": [{"pescador_id": "pes-novo", "pescador": "Rui", "partes": "1"}]},
  "contas_pagar": [
    {"id": "cv", "barco_id": "barco-t", "categoria": "Adiantamento", "descricao": "Zé", "valor": 300,
     "valor_pago": 300, "vencimento": "2025-01-20", "status": "paga", "pago_em": "2025-01-20",
     "origem": "vale_tripulacao", "fornecedor_id": "f1", "despesa_id": "d1", "competencia_mes": "2025-01",
     "pacotes": [{"id": "pk1", "conta_pagar_id": "cv", "complemento_dinheiro": 300, "total_pacote": 300,
                  "cheques": [], "creditos": []}]},
    {"id": "cr", "barco_id": "barco-t", "categoria": "Outros", "descricao": "Dono", "valor": 400,
     "valor_pago": 400, "vencimento": "2025-02-01", "status": "paga", "pago_em": "2025-02-01",
     "origem": "retirada_dono"},
    {"id": "ca", "barco_id": "barco-t", "categoria": "Gelo", "descricao": "Gelo", "valor": 100,
     "saldo_pendente": 40, "vencimento": "2025-03-20", "status": "aberta"}
  ],
  "acertos": [{"barco_id": "barco-t", "viagens_snapshot": [{"num": 99}], "status": "fechado"}]
})json";

// A file as another system writes it: each fisherman's role given by name with a null (or blank) role id, in
// the register and in the allocations, and salaries typed with a thousands point ("4.000", "1.500,50").
// "Robalo": 2 trips a settlement, 50 % / 50 %, 14th salary on a yearly goal of R$ 1.000,00; trips 1 and 2
// (January 2025) closed, R$ 4.000,00 of result each.
static const char kSementeFuncoes[] = R"json({
  "barcos": [{"id": "barco-r", "nome": "Robalo"}],
  "viagens": [
    {"id": "r1", "barco_id": "barco-r", "numero": 1, "status": "fechada", "data_saida": "2025-01-02", "data_retorno": "2025-01-10"},
    {"id": "r2", "barco_id": "barco-r", "numero": 2, "status": "fechada", "data_saida": "2025-01-14", "data_retorno": "2025-01-25"}
  ],
  "dre": {
    "r1": {"total_receitas": 10000, "total_despesas": 6000, "resultado": 4000},
    "r2": {"total_receitas": 9000, "total_despesas": 5000, "resultado": 4000}
  },
  "acerto_config": {"Robalo": {"viagens": "2", "pctDono": "50", "pctTrip": "50", "pagar14": true,
                               "decimoMeta": "1.000"}},
  "pescadores": [
    {"id": "pes-ari", "nome": "Ari", "barco_id": "barco-r", "funcao_id": null, "funcao": "Mestre", "salario": "4.000"},
    {"id": "pes-bento", "nome": "Bento", "barco_id": "barco-r", "funcao_id": "", "funcao": "Marinheiro",
     "salario_base": "1.500,50"}
  ],
  "barcos_adm": {
    "Robalo": [{"pescador_id": "pes-ari", "funcao_id": null, "funcao": "Mestre", "partes": "2"},
               {"pescador_id": "pes-bento", "funcao_id": null, "funcao": "Marinheiro", "partes": "1"}]
  }
})json";

// "Cioba": 2 trips a settlement, 50 % / 50 %, crew advances discounted, a receiver ("Sócio Bia", 20 %) with
// her own advances discounted. Trips 1 and 2 returned on 5 and 20 February, trips 3 and 4 on 4 and 8 March,
// all closed, 4.000,00 of result each. Paid: a crew advance of 300 during the first window; after its last
// trip and before it is closed (on 26 February), a crew advance of 400, the receiver's advance of 100 and
// the owner's withdrawal of 250; a crew advance of 500 during the second window.
static const char kSementeCioba[] = R"json({
  "barcos": [{"id": "barco-c", "nome": "Cioba"}],
  "viagens": [
    {"id": "c1", "barco_id": "barco-c", "numero": 1, "status": "fechada", "data_saida": "2025-02-01", "data_retorno": "2025-02-05"},
    {"id": "c2", "barco_id": "barco-c", "numero": 2, "status": "fechada", "data_saida": "2025-02-10", "data_retorno": "2025-02-20"},
    {"id": "c3", "barco_id": "barco-c", "numero": 3, "status": "fechada", "data_saida": "2025-03-01", "data_retorno": "2025-03-04"},
    {"id": "c4", "barco_id": "barco-c", "numero": 4, "status": "fechada", "data_saida": "2025-03-05", "data_retorno": "2025-03-08"}
  ],
  "dre": {
    "c1": {"total_receitas": 10000, "total_despesas": 6000, "resultado": 4000},
    "c2": {"total_receitas": 10000, "total_despesas": 6000, "resultado": 4000},
    "c3": {"total_receitas": 10000, "total_despesas": 6000, "resultado": 4000},
    "c4": {"total_receitas": 10000, "total_despesas": 6000, "resultado": 4000}
  },
  "acerto_config": {
    "Cioba": {"viagens": "2", "pctDono": "50", "pctTrip": "50", "descontarVales": true,
              "receptores": [{"usuario": "Sócio Bia", "pct": "20"}], "descontarValesIndividual": true}
  },
  "contas_pagar": [
    {"id": "cv1", "barco_id": "barco-c", "categoria": "Vale", "descricao": "Tripulação", "valor": 300,
     "valor_pago": 300, "vencimento": "2025-02-15", "status": "paga", "pago_em": "2025-02-15", "origem": "vale_tripulacao"},
    {"id": "cv2", "barco_id": "barco-c", "categoria": "Vale", "descricao": "Tripulação", "valor": 400,
     "valor_pago": 400, "vencimento": "2025-02-24", "status": "paga", "pago_em": "2025-02-24", "origem": "vale_tripulacao"},
    {"id": "cb1", "barco_id": "barco-c", "categoria": "Vale do receptor", "descricao": "Sócio Bia", "valor": 100,
     "valor_pago": 100, "vencimento": "2025-02-23", "status": "paga", "pago_em": "2025-02-23"},
    {"id": "cr1", "barco_id": "barco-c", "categoria": "Retirada do dono", "descricao": "Retirada", "valor": 250,
     "valor_pago": 250, "vencimento": "2025-02-25", "status": "paga", "pago_em": "2025-02-25", "origem": "retirada_dono"},
    {"id": "cv3", "barco_id": "barco-c", "categoria": "Vale", "descricao": "Tripulação", "valor": 500,
     "valor_pago": 500, "vencimento": "2025-03-03", "status": "paga", "pago_em": "2025-03-03", "origem": "vale_tripulacao"}
  ]
})json";

namespace {
struct Servico {
    QProcess processo;
    QTemporaryFile arquivo; // the seed document it was started on
    int porta = 0;
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(porta); }
    ~Servico() {
        if (processo.state() == QProcess::NotRunning)
            return;
        processo.terminate();
        processo.waitForFinished(5000);
    }
};

// The service's clock, at the instant the figures tool's clock reads: a close is dated on the service's day.
const QString kRelogio = QStringLiteral("2025-03-10T12:00:00Z");
const QDate kHoje(2025, 3, 10);

// The figures tool's output, its clock at `agora` (a wall time at UTC − `atrasoUtc` minutes).
QJsonObject figurasEm(const QString& url, const QString& agora, int atrasoUtc = 0) {
    QProcess p;
    p.start(testsupport::builtProgram(FIGURES_EXE),
            {"--api-base-url", url, "--login", "admin", "--now", agora, "--utc-offset-minutes",
             QString::number(-atrasoUtc)});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("acerto_figures: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QJsonObject figuras(const Servico& s) {
    return figurasEm(s.url(), QStringLiteral("2025-03-10T12:00:00"));
}

QJsonObject barco(const QJsonObject& saida, const QString& nome) {
    for (const QJsonValue& b : saida.value("barcos").toArray()) {
        if (b.toObject().value("barco_nome").toString() == nome)
            return b.toObject();
    }
    return {};
}

// Starts the stand-in on a seed document, stopped with the Servico; the port stays 0 when it did not start.
void iniciar(Servico& s, const char* documento) {
    if (!s.arquivo.open())
        return;
    s.arquivo.write(documento);
    s.arquivo.flush();
    s.processo.start(testsupport::builtProgram(STANDIN_EXE),
                     {"--port", "0", "--seed-file", s.arquivo.fileName(), "--quiet", "--clock", kRelogio});
    if (!s.processo.waitForStarted() || !s.processo.waitForReadyRead(60000))
        return;
    const QString linha = QString::fromUtf8(s.processo.readLine()).trimmed();
    const auto m = QRegularExpression(QStringLiteral(R"(:(\d+)/v1$)")).match(linha);
    if (m.hasMatch())
        s.porta = m.captured(1).toInt();
    else
        qWarning("%s %s", qPrintable(linha), s.processo.readAllStandardError().constData());
}

// The settlement holding trip `num`.
QJsonObject acertoComViagem(const QJsonObject& b, int num) {
    for (const QJsonValue& a : b.value("acertos").toArray()) {
        for (const QJsonValue& v : a.toObject().value("viagens").toArray()) {
            if (v.toObject().value("num").toInt() == num)
                return a.toObject();
        }
    }
    return {};
}
} // namespace

// The engine against the stand-in loaded from a seed document, read through the figures tool, every figure
// compared with the values worked out by hand; then the window is closed and the next one carries on.
class TstAcertoGolden : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_arquivo.open());
        m_arquivo.write(kSemente);
        m_arquivo.flush();
        m_s.processo.start(
            testsupport::builtProgram(STANDIN_EXE),
            {"--port", "0", "--seed-file", m_arquivo.fileName(), "--quiet", "--clock", kRelogio});
        QVERIFY(m_s.processo.waitForStarted());
        QVERIFY(m_s.processo.waitForReadyRead(60000));
        const QString linha = QString::fromUtf8(m_s.processo.readLine()).trimmed();
        const auto m = QRegularExpression(QStringLiteral(R"(:(\d+)/v1$)")).match(linha);
        QVERIFY2(m.hasMatch(), qPrintable(linha + m_s.processo.readAllStandardError()));
        m_s.porta = m.captured(1).toInt();
    }
    void cleanupTestCase() {
        m_s.processo.terminate();
        m_s.processo.waitForFinished(5000);
    }

    void arquivoServidoComoDado() {
        const QString token = tokenOf(m_s.porta, QStringLiteral("admin"));
        const Answer a = call(m_s.porta, "GET", "/v1/acertos/?barco_id=barco-g", {}, token);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.json.toArray().size(), 1);
        QCOMPARE(a.json.toArray().at(0).toObject().value("chave_extra").toString(),
                 QStringLiteral("mantida"));
        const Answer dre = call(m_s.porta, "GET", "/v1/viagens/g4/dre", {}, token);
        QCOMPARE(dre.object().value("resultado").toDouble(), 5000.25);
        const Answer semDre = call(m_s.porta, "GET", "/v1/viagens/g5/dre", {}, token);
        QCOMPARE(semDre.status, 200);
        QCOMPARE(semDre.object().value("resultado").toDouble(), 0.0);
        const Answer outra = call(m_s.porta, "GET", "/v1/viagens/nao-existe/dre", {}, token);
        QCOMPARE(outra.status, 404);

        // A role the file names under an id of its own is answered by that name, wherever it is read.
        QStringList alocacoes;
        const QJsonObject adm = call(m_s.porta, "GET", "/v1/ajustes/barcos-adm", {}, token).object();
        for (const QJsonValue& a : adm.value("Golfinho").toArray())
            alocacoes << a.toObject().value("pescador").toString() + ": " +
                             a.toObject().value("funcao_id").toString() + " " +
                             a.toObject().value("funcao").toString();
        alocacoes.sort();
        QCOMPARE(alocacoes, (QStringList{"João: f-mestre Mestre", "Pedro: f-mar Marinheiro"}));
        const QJsonArray pescadores = call(m_s.porta, "GET", "/v1/pescadores", {}, token).json.toArray();
        QCOMPARE(pescadores.size(), 2);
        for (const QJsonValue& p : pescadores)
            if (p.toObject().value("id").toString() == QLatin1String("pes-joao"))
                QCOMPARE(p.toObject().value("funcao").toString(), QStringLiteral("Mestre"));
    }

    // The client's own close of the window of trips 3 and 4, each figure the service can work out from
    // what it holds moved (with what follows from it, so the body still adds up): refused with the figure
    // named, nothing stored. The close itself is stored by figurasEFechamento, after these.
    void fechamentoQueOServicoNaoConfirmaERecusado_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        const QString regra =
            QStringLiteral("Os percentuais do acerto não são os da regra do barco (dono 60%, "
                           "tripulação 40%).");
        const QString receptores =
            QStringLiteral("Os receptores do acerto não são os da regra do barco: Sócio Ana (25%).");
        // The totals are the statements' to the last bit: a cent, or a part of one, would be profit that
        // no statement has, booked and carried on.
        const auto dre = [](const char* campo) {
            return QStringLiteral("O campo %1 não confere com o DRE das viagens.").arg(QLatin1String(campo));
        };
        QTest::newRow("the revenue a cent above the statements")
            << "total:total_receitas:0.01" << dre("total_receitas");
        QTest::newRow("the expenses a tenth of a cent below")
            << "total:total_despesas:-0.001" << dre("total_despesas");
        QTest::newRow("the gross profit a cent above, re-split")
            << "total:lucro_bruto:0.01" << dre("lucro_bruto");
        QTest::newRow("the gross profit a cent below, re-split")
            << "total:lucro_bruto:-0.01" << dre("lucro_bruto");
        QTest::newRow("the gross profit a tenth of a cent above, re-split")
            << "total:lucro_bruto:0.001" << dre("lucro_bruto");
        QTest::newRow("all to the owner, re-split") << "dono:100" << regra;
        QTest::newRow("the sides swapped, re-split") << "dono:40" << regra;
        QTest::newRow("the receiver at 30 %, re-split") << "receptor:30" << receptores;
        QTest::newRow("the receiver left out") << "semReceptor" << receptores;
        QTest::newRow("advances not discounted")
            << "naoDescontar"
            << QStringLiteral("O desconto dos vales da tripulação não é o da regra do barco.");
        QTest::newRow("the crew's balance without its advances")
            << "saldoTripulacao"
            << QStringLiteral("O saldo da tripulação não confere com o valor da tripulação e os vales.");
        const QString viagens =
            QStringLiteral("As viagens do acerto não conferem com as viagens, os DREs e a "
                           "tripulação guardados.");
        QTest::newRow("a trip's result raised") << "lucro" << viagens;
        QTest::newRow("a trip's number changed") << "num" << viagens;
        QTest::newRow("a trip's revenue the client never sends") << "receita" << viagens;
        QTest::newRow("a fisherman's pay moved to the other") << "pagaViagem" << viagens;
        QTest::newRow("the crew's summed pay moved a cent")
            << "pagaAcerto" << QStringLiteral("A tripulação do acerto não confere com a das viagens.");
        QTest::newRow("three months (another bonus band)")
            << "meses" << QStringLiteral("O número de meses do acerto não confere com as datas das viagens.");
        QTest::newRow("another month's label")
            << "periodo" << QStringLiteral("O período do acerto deve ser Fevereiro/2025.");
        QTest::newRow("the period started after an advance")
            << "inicio" << QStringLiteral("O início do período do acerto deve ser 2025-01-26.");
        const QString fim =
            QStringLiteral("O fim do período do acerto deve ser o dia do fechamento, depois da "
                           "última viagem.");
        QTest::newRow("the period ended before the last trip") << "fim:2025-02-20" << fim;
        QTest::newRow("the period ending in three days") << "fim:+3" << fim;
        QTest::newRow("the period ending tomorrow") << "fim:+1" << fim;
        QTest::newRow("the period ended two days ago, after the last trip") << "fim:-2" << fim;
        const QString vales =
            QStringLiteral("Os vales da tripulação não conferem com os vales pagos no período do acerto.");
        QTest::newRow("the crew's advance left out") << "semVales" << vales;
        QTest::newRow("the crew's advance made smaller") << "valeMenor" << vales;
        QTest::newRow("the owner's withdrawal left out")
            << "semRetiradas"
            << QStringLiteral(
                   "As retiradas do dono não conferem com as retiradas pagas no período do acerto.");
        QTest::newRow("the receiver's advance left out")
            << "semValesReceptor"
            << QStringLiteral("Os vales de Sócio Ana não conferem com os pagos no período do acerto.");
        QTest::newRow("the receiver's share of the carried balance")
            << "saldoAnterior"
            << QStringLiteral(
                   "O saldo anterior de Sócio Ana não confere com o saldo do dono carregado do último "
                   "acerto.");
        QTest::newRow("the receiver's amount")
            << "valorReceptor"
            << QStringLiteral("O valor de Sócio Ana não confere com a parte, os vales e o saldo anterior.");
        QTest::newRow("a receiver's figure the client never sends")
            << "chaveReceptor"
            << QStringLiteral("Os dados de Sócio Ana no acerto não são os de um receptor.");
    }
    void fechamentoQueOServicoNaoConfirmaERecusado() {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        if (m_corpo.isEmpty())
            m_corpo = acertoComViagem(barco(figuras(m_s), QStringLiteral("Golfinho")), 3)
                          .value("fecharPayload")
                          .toObject();
        QVERIFY(!m_corpo.isEmpty());
        const QJsonObject corpo = mudado(m_corpo, caso);
        QVERIFY(corpo != m_corpo);
        const QString token = tokenOf(m_s.porta, QStringLiteral("admin"));
        const Answer a = call(m_s.porta, "POST", "/v1/acertos/fechar", json(corpo), token);
        QCOMPARE(a.status, 422);
        QCOMPARE(a.object().value("message").toString(), motivo);
        QCOMPARE(call(m_s.porta, "GET", "/v1/acertos/?barco_id=barco-g", {}, token).json.toArray().size(), 1);
    }

    void figurasEFechamento() {
        QJsonObject b = barco(figuras(m_s), QStringLiteral("Golfinho"));
        QVERIFY(!b.isEmpty());
        QCOMPARE(b.value("barco_id").toString(), QStringLiteral("barco-g"));
        QCOMPARE(b.value("regra").toObject().value("viagensPorAcerto").toInt(), 2);
        QCOMPARE(b.value("receptores").toArray().at(0).toObject().value("pct").toInt(), 25);
        const QJsonArray acertos = b.value("acertos").toArray();
        QCOMPARE(acertos.size(), 3); // newest first: [5], [3, 4], [1, 2]
        QCOMPARE(acertos.at(0).toObject().value("viagens").toArray().at(0).toObject().value("num").toInt(),
                 5);

        // The stored window: its figures are the record's.
        const QJsonObject a1 = acertoComViagem(b, 1);
        QCOMPARE(a1.value("status").toString(), QStringLiteral("fechado"));
        QCOMPARE(a1.value("acertoPersistidoId").toString(), QStringLiteral("s1"));
        QCOMPARE(a1.value("periodo").toString(), QStringLiteral("Janeiro/2025"));
        const QJsonObject f1 = a1.value("figuras").toObject();
        QCOMPARE(f1.value("saldoTripulacao").toDouble(), -200.0);
        QCOMPARE(f1.value("valorDonoLiquido").toDouble(), 3150.0);
        QCOMPARE(f1.value("totalRetiradas").toDouble(), 300.0);
        QCOMPARE(f1.value("totalVales").toDouble(), 3000.0);
        QVERIFY(a1.value("fecharPayload").isNull());

        // The open window of trips 3 and 4, from 2025-01-26 (the day after trip 2) to today.
        const QJsonObject a2 = acertoComViagem(b, 3);
        QCOMPARE(a2.value("status").toString(), QStringLiteral("aberto"));
        QCOMPARE(a2.value("periodo").toString(), QStringLiteral("Fevereiro/2025"));
        QCOMPARE(a2.value("dataInicio").toString(), QStringLiteral("2025-01-26"));
        QCOMPARE(a2.value("dataFim").toString(), QStringLiteral("2025-03-10"));
        QCOMPARE(a2.value("mesesAcerto").toInt(), 1);
        QCOMPARE(a2.value("saldoTripulacaoAnterior").toDouble(), -200.0); // −200 + 0
        QCOMPARE(a2.value("saldoDonoAnterior").toDouble(), 2850.0);       // 3150 − 300 + 0
        QCOMPARE(a2.value("vales").toArray().size(), 1);                  // January's 999 is outside
        const QJsonObject f2 = a2.value("figuras").toObject();
        const double lucro = 5000 + 5000.25;
        const double bruto = 60 * lucro / 100;
        const double tripulacao = 40 * lucro / 100;
        // Ana's 25 % of 6.000,15 is 1.500,0375: in whole cents 1.500,04 (the larger remainder), the owner
        // keeping 4.500,11, so the two add up to the gross share.
        const double parteAna = 1500.04;
        const double liquido = 4500.11;
        QCOMPARE(f2.value("totalReceitas").toDouble(), 12000 + 9000.5);
        QCOMPARE(f2.value("totalDespesas").toDouble(), 7000 + 4000.25);
        QCOMPARE(f2.value("lucro").toDouble(), lucro);
        QCOMPARE(f2.value("valorDonoBruto").toDouble(), bruto);
        QCOMPARE(f2.value("valorTripulacao").toDouble(), tripulacao);
        QCOMPARE(f2.value("totalVales").toDouble(), 500.0);
        QCOMPARE(f2.value("saldoTripulacao").toDouble(), tripulacao - 500);
        QCOMPARE(f2.value("totalRetiradas").toDouble(), 700.0);
        QCOMPARE(f2.value("valorDonoLiquido").toDouble(), liquido);
        QCOMPARE(f2.value("podeFechar").toBool(), true);

        const QJsonObject corpo = a2.value("fecharPayload").toObject();
        QCOMPARE(corpo.value("barco_id").toString(), QStringLiteral("barco-g"));
        QCOMPARE(corpo.value("viagem_ids").toArray(), (QJsonArray{"g3", "g4"}));
        QCOMPARE(corpo.value("data_inicio").toString(), QStringLiteral("2025-01-26"));
        QCOMPARE(corpo.value("saldo_tripulacao").toDouble(), tripulacao - 500); // without the −200 carried in
        const QJsonObject ana = corpo.value("receptores_snapshot").toArray().at(0).toObject();
        QCOMPARE(ana.value("parte").toDouble(), parteAna);
        QCOMPARE(ana.value("total_vales").toDouble(), 200.0);
        QCOMPARE(ana.value("saldo_anterior").toDouble(), 2850.0 * 25 / 100);
        QCOMPARE(ana.value("valor").toDouble(), parteAna - 200 + 712.5);
        QCOMPARE(corpo.value("retiradas_dono_snapshot").toArray().size(), 1);
        QJsonObject tripulantes;
        for (const QJsonValue& p : corpo.value("pescadores_snapshot").toArray())
            tripulantes.insert(p.toObject().value("nome").toString(), p);
        QCOMPARE(tripulantes.size(), 2);
        QCOMPARE(tripulantes.value("João").toObject().value("funcao").toString(), QStringLiteral("Mestre"));
        QCOMPARE(tripulantes.value("João").toObject().value("partes").toDouble(), 2.0);
        QCOMPARE(tripulantes.value("Pedro").toObject().value("funcao").toString(),
                 QStringLiteral("Marinheiro"));
        QCOMPARE(tripulantes.value("Pedro").toObject().value("partes").toDouble(), 1.5);

        // The open window of trip 5 alone: nothing worked yet.
        const QJsonObject a3 = acertoComViagem(b, 5);
        QCOMPARE(a3.value("figuras").toObject().value("faltam").toInt(), 2);
        QVERIFY(a3.value("fecharPayload").isNull());

        // The 14th salary: no stored owner settlement yet, so the owner's share of the worked trips of 2025
        // (60 % of 4000 + 3000 + 5000 + 5000,25) against three twelfths of the yearly goal.
        const QJsonObject dq = b.value("decimoQuarto").toObject();
        QCOMPARE(dq.value("ativo").toBool(), true);
        QCOMPARE(dq.value("ano").toInt(), 2025);
        QCOMPARE(dq.value("metaAnual").toDouble(), 36000.0);
        QCOMPARE(dq.value("mesesPassados").toInt(), 3);
        QCOMPARE(dq.value("metaProporcional").toDouble(), 9000.0);
        QCOMPARE(dq.value("viagensConsideradas").toInt(), 4);
        QCOMPARE(dq.value("acumulado").toDouble(), (4000 + 3000 + 5000 + 5000.25) * 60 / 100);
        QCOMPARE(dq.value("dentroDaMeta").toBool(), true);
        QCOMPARE(dq.value("pescadores").toArray().size(), 2); // one per crew allocation
        QStringList funcoes;
        for (const QJsonValue& p : dq.value("pescadores").toArray())
            funcoes << p.toObject().value("nome").toString() + ": " + p.toObject().value("funcao").toString();
        funcoes.sort();
        QCOMPARE(funcoes, (QStringList{"João: Mestre", "Pedro: Marinheiro"}));

        // Closing it: the service keeps the figures, works out the carried balances and the master's bonus
        // (10000.25 a month reaches the band; 1 share over 2 + 1,5 + 1).
        const QString token = tokenOf(m_s.porta, QStringLiteral("admin"));
        const Answer fechado = call(m_s.porta, "POST", "/v1/acertos/fechar", json(corpo), token);
        QCOMPARE(fechado.status, 200);
        const QJsonObject r = fechado.object();
        QCOMPARE(r.value("numero").toInt(), 2);
        QCOMPARE(r.value("saldo_tripulacao_anterior").toDouble(), -200.0);
        QCOMPARE(r.value("saldo_dono_anterior").toDouble(), 2850.0);
        QCOMPARE(r.value("bonus_mestre_partes").toDouble(), 1.0);
        QCOMPARE(r.value("bonus_mestre_valor").toDouble(), tripulacao / 4.5);
        QCOMPARE(r.value("bonus_mestre_snapshot").toObject().value("faixa_label").toString(),
                 QStringLiteral("R$ 5.000,00 · 1 parte"));

        b = barco(figuras(m_s), QStringLiteral("Golfinho"));
        const QJsonObject fechadoAgora = acertoComViagem(b, 3);
        QCOMPARE(fechadoAgora.value("status").toString(), QStringLiteral("fechado"));
        QCOMPARE(fechadoAgora.value("acertoPersistidoId").toString(), r.value("id").toString());
        QCOMPARE(fechadoAgora.value("bonusMestreValor").toDouble(), tripulacao / 4.5);
        QCOMPARE(fechadoAgora.value("figuras").toObject().value("valorDonoLiquido").toDouble(), liquido);
        const QJsonObject proximo = acertoComViagem(b, 5);
        QCOMPARE(proximo.value("saldoTripulacaoAnterior").toDouble(), tripulacao - 500 - 200);
        QCOMPARE(proximo.value("saldoDonoAnterior").toDouble(), liquido - 700 + 2850);

        // The same close again is refused: its trips are settled now.
        QCOMPARE(call(m_s.porta, "POST", "/v1/acertos/fechar", json(corpo), token).status, 422);
    }

    // What was paid after a window's last trip and on or before the day it is closed is settled in that
    // close: the next window, whose period starts the day after that trip, does not discount it again, and
    // its close is taken. Each advance and withdrawal counts once over the two closes.
    void pagoAntesDoFechamentoContaUmaVez() {
        StandinFixture::Config config;
        config.seedDocument = kSementeCioba;
        config.clock = QDateTime::fromString(QStringLiteral("2025-02-26T15:00:00Z"), Qt::ISODate);
        StandinFixture s(config);
        const auto vales = [](const QJsonValue& lista) {
            QStringList out;
            for (const QJsonValue& v : lista.toArray())
                out << v.toObject().value("data").toString() + " " +
                           QString::number(v.toObject().value("valor").toDouble());
            return out;
        };

        // Closed on 26 February (12:00 in Brasília), to that day.
        const QJsonObject primeiro =
            acertoComViagem(barco(figurasEm(s.baseUrl(), "2025-02-26T12:00:00", 180), "Cioba"), 1);
        const QJsonObject corpo1 = primeiro.value("fecharPayload").toObject();
        QCOMPARE(corpo1.value("data_fim").toString(), QStringLiteral("2025-02-26"));
        QCOMPARE(vales(corpo1.value("vales_snapshot")), (QStringList{"2025-02-15 300", "2025-02-24 400"}));
        QCOMPARE(vales(corpo1.value("retiradas_dono_snapshot")), QStringList{"2025-02-25 250"});
        QCOMPARE(vales(corpo1.value("receptores_snapshot").toArray().at(0).toObject().value("vales")),
                 QStringList{"2025-02-23 100"});
        const Answer a1 = call(s.port(), "POST", "/v1/acertos/fechar", json(corpo1),
                               tokenOf(s.port(), QStringLiteral("admin")));
        QVERIFY2(a1.status == 200, a1.body.constData());

        // The next window on 10 March: its period, as shown, from the day after trip 2; what the first close
        // settled stays out of it.
        s.advanceClock(std::chrono::hours(24 * 12));
        const QJsonObject segundo =
            acertoComViagem(barco(figurasEm(s.baseUrl(), "2025-03-10T12:00:00", 180), "Cioba"), 3);
        QCOMPARE(segundo.value("dataInicio").toString(), QStringLiteral("2025-02-21"));
        QCOMPARE(segundo.value("dataFim").toString(), QStringLiteral("2025-03-10"));
        QCOMPARE(vales(segundo.value("vales")), QStringList{"2025-03-03 500"});
        const QJsonObject f2 = segundo.value("figuras").toObject();
        QCOMPARE(f2.value("totalVales").toDouble(), 500.0);
        QCOMPARE(f2.value("saldoTripulacao").toDouble(), 4000.0 - 500);
        QCOMPARE(f2.value("retiradas").toArray().size(), 0);
        QCOMPARE(f2.value("totalRetiradas").toDouble(), 0.0);
        // Carried in: the crew's 4.000 less 700, the owner's net 3.200 less the 250 withdrawn.
        QCOMPARE(segundo.value("saldoTripulacaoAnterior").toDouble(), 3300.0);
        QCOMPARE(segundo.value("saldoDonoAnterior").toDouble(), 2950.0);
        const QJsonObject corpo2 = segundo.value("fecharPayload").toObject();
        const QJsonObject bia = corpo2.value("receptores_snapshot").toArray().at(0).toObject();
        QCOMPARE(bia.value("total_vales").toDouble(), 0.0);
        QCOMPARE(bia.value("valor").toDouble(), 800 + 590.0); // her 20 % of 4.000 and of 2.950 carried in

        const Answer a2 = call(s.port(), "POST", "/v1/acertos/fechar", json(corpo2),
                               tokenOf(s.port(), QStringLiteral("admin")));
        QVERIFY2(a2.status == 200, a2.body.constData());
        QCOMPARE(a1.object().value("total_vales").toDouble() + a2.object().value("total_vales").toDouble(),
                 300.0 + 400 + 500);
        QCOMPARE(a1.object().value("total_retiradas_dono").toDouble() +
                     a2.object().value("total_retiradas_dono").toDouble(),
                 250.0);
        QCOMPARE(a2.object().value("saldo_tripulacao").toDouble(), 3500.0);
    }

    void arquivoGuardaOQueOServicoResponde() {
        Servico s;
        iniciar(s, kSementeOrigens);
        QVERIFY(s.porta > 0);
        const QString token = tokenOf(s.porta, QStringLiteral("admin"));

        // Served as given: every key the service answers.
        QJsonObject porId;
        for (const QJsonValue& c : call(s.porta, "GET", "/v1/contas-pagar?page=1&size=200", {}, token)
                                       .object()
                                       .value("items")
                                       .toArray())
            porId.insert(c.toObject().value("id").toString(), c);
        const QJsonObject vale = porId.value("cv").toObject();
        QCOMPARE(vale.value("origem").toString(), QStringLiteral("vale_tripulacao"));
        QCOMPARE(vale.value("fornecedor_id").toString(), QStringLiteral("f1"));
        QCOMPARE(vale.value("despesa_id").toString(), QStringLiteral("d1"));
        QCOMPARE(vale.value("competencia_mes").toString(), QStringLiteral("2025-01"));
        QCOMPARE(vale.value("pacotes").toArray().size(), 1);
        QCOMPARE(porId.value("cr").toObject().value("origem").toString(), QStringLiteral("retirada_dono"));
        QCOMPARE(porId.value("ca").toObject().value("saldo_pendente").toDouble(), 40.0);
        QCOMPARE(porId.value("ca").toObject().value("valor_pago").toDouble(), 60.0);
        const QJsonObject importada = call(s.porta, "GET", "/v1/viagens/t0", {}, token).object();
        QCOMPARE(importada.value("importada").toBool(), true);
        QCOMPARE(importada.value("lote_importacao").toString(), QStringLiteral("dre-2024"));
        QJsonObject pescadores;
        for (const QJsonValue& p : call(s.porta, "GET", "/v1/pescadores", {}, token).json.toArray())
            pescadores.insert(p.toObject().value("id").toString(), p);
        QCOMPARE(pescadores.value("pes-z").toObject().value("salario_base").toDouble(), 1500.5);
        QCOMPARE(pescadores.value("pes-z").toObject().value("funcao").toString(), QStringLiteral("Mestre"));
        QCOMPARE(pescadores.value("pes-novo").toObject().value("nome").toString(), QStringLiteral("Rui"));
        QCOMPARE(call(s.porta, "GET", "/v1/acertos/?barco_id=barco-t", {}, token).json.toArray().size(), 1);
        bool semNome = false;
        for (const QJsonValue& b : call(s.porta, "GET", "/v1/barcos", {}, token).json.toArray())
            semNome = semNome || b.toObject().value("id").toString() == QStringLiteral("barco-x");
        QVERIFY(semNome);

        // The settlement as the rules give it: the imported trip stays out (trips 2 and 3 form the window),
        // the advance and the withdrawal count by their origin.
        const QJsonObject b = barco(figuras(s), QStringLiteral("Tainha"));
        QVERIFY(!b.isEmpty());
        const QJsonObject a = acertoComViagem(b, 2);
        QCOMPARE(a.value("viagens").toArray().size(), 2);
        QVERIFY(acertoComViagem(b, 1).isEmpty());
        const QJsonObject f = a.value("figuras").toObject();
        QCOMPARE(f.value("lucro").toDouble(), 10000.0);
        QCOMPARE(f.value("totalReceitas").toDouble(), 24000.0);
        QCOMPARE(f.value("valorDonoBruto").toDouble(), 5000.0);
        QCOMPARE(f.value("valorTripulacao").toDouble(), 5000.0);
        QCOMPARE(f.value("totalVales").toDouble(), 300.0);
        QCOMPARE(f.value("saldoTripulacao").toDouble(), 4700.0);
        QCOMPARE(f.value("totalRetiradas").toDouble(), 400.0);
        QCOMPARE(f.value("valorDonoLiquido").toDouble(), 5000.0);
    }

    // Roles named with a null role id and salaries typed with a thousands point come through as given: the
    // register answers them, the settlement's crew snapshot carries each role, and the 14th salary pays each
    // fisherman his salary read as the engine reads typed money.
    void arquivoComFuncoesEPrecosEmTexto() {
        Servico s;
        iniciar(s, kSementeFuncoes);
        QVERIFY(s.porta > 0);
        const QString token = tokenOf(s.porta, QStringLiteral("admin"));
        QJsonObject pescadores;
        for (const QJsonValue& p : call(s.porta, "GET", "/v1/pescadores", {}, token).json.toArray())
            pescadores.insert(p.toObject().value("nome").toString(), p);
        QCOMPARE(pescadores.value("Ari").toObject().value("funcao").toString(), QStringLiteral("Mestre"));
        QCOMPARE(pescadores.value("Ari").toObject().value("salario_base").toDouble(), 4000.0);
        QCOMPARE(pescadores.value("Bento").toObject().value("funcao").toString(),
                 QStringLiteral("Marinheiro"));
        QCOMPARE(pescadores.value("Bento").toObject().value("salario_base").toDouble(), 1500.5);

        const QJsonObject b = barco(figuras(s), QStringLiteral("Robalo"));
        QVERIFY(!b.isEmpty());
        const QJsonObject a = acertoComViagem(b, 1);
        QCOMPARE(a.value("figuras").toObject().value("podeFechar").toBool(), true);
        const QJsonArray tripulacao =
            a.value("fecharPayload").toObject().value("pescadores_snapshot").toArray();
        QCOMPARE(tripulacao.size(), 2);
        QJsonObject porNome;
        for (const QJsonValue& p : tripulacao)
            porNome.insert(p.toObject().value("nome").toString(), p);
        QCOMPARE(porNome.value("Ari").toObject().value("funcao").toString(), QStringLiteral("Mestre"));
        QCOMPARE(porNome.value("Ari").toObject().value("partes").toDouble(), 2.0);
        QCOMPARE(porNome.value("Bento").toObject().value("funcao").toString(), QStringLiteral("Marinheiro"));

        // The owner's half of 8.000 against three twelfths of R$ 1.000,00: within the goal, each paid his
        // salary.
        const QJsonObject dq = b.value("decimoQuarto").toObject();
        QCOMPARE(dq.value("acumulado").toDouble(), 4000.0);
        QCOMPARE(dq.value("metaProporcional").toDouble(), 250.0);
        QCOMPARE(dq.value("dentroDaMeta").toBool(), true);
        QJsonObject linhas;
        for (const QJsonValue& p : dq.value("pescadores").toArray())
            linhas.insert(p.toObject().value("nome").toString(), p);
        QCOMPARE(linhas.value("Ari").toObject().value("funcao").toString(), QStringLiteral("Mestre"));
        QCOMPARE(linhas.value("Ari").toObject().value("salario").toDouble(), 4000.0);
        QCOMPARE(linhas.value("Ari").toObject().value("aPagar").toDouble(), 4000.0);
        QCOMPARE(linhas.value("Bento").toObject().value("funcao").toString(), QStringLiteral("Marinheiro"));
        QCOMPARE(linhas.value("Bento").toObject().value("salario").toDouble(), 1500.5);
        QCOMPARE(dq.value("totalAPagar").toDouble(), 5500.5);
    }

private:
    // The client's close body with one figure (and what follows from it) moved, as a direct call could send.
    // One branch per row of the refusals' table.
    static QJsonObject mudado(QJsonObject c, const QString& caso) {
        const auto lista = [&c](const char* k) { return c.value(QLatin1String(k)).toArray(); };
        const auto soma = [&c](const char* k, double d) {
            c.insert(QLatin1String(k), c.value(QLatin1String(k)).toDouble() + d);
        };
        QJsonArray receptores = lista("receptores_snapshot");
        QJsonObject ana = receptores.at(0).toObject();
        const auto anaMudou = [&] {
            receptores[0] = ana;
            c.insert("receptores_snapshot", receptores);
        };
        QJsonArray viagens = lista("viagens_snapshot");
        QJsonObject primeira = viagens.at(0).toObject();
        const auto primeiraMudou = [&] {
            viagens[0] = primeira;
            c.insert("viagens_snapshot", viagens);
        };
        if (caso.startsWith("total:")) {
            // The profit moved is split again, so every figure after it follows and only the total is off.
            const QStringList partes = caso.split(':');
            soma(qPrintable(partes[1]), partes[2].toDouble());
            return partes[1] == "lucro_bruto" ? redividirFechamento(c, c.value("pct_dono").toDouble()) : c;
        }
        if (caso.startsWith("dono:"))
            return redividirFechamento(c, caso.mid(5).toDouble());
        if (caso.startsWith("receptor:"))
            return redividirFechamento(c, 60, QList<double>{caso.mid(9).toDouble()});
        if (caso == "semReceptor") {
            c.insert("receptores_snapshot", QJsonArray());
            c.insert("valor_dono_liquido", c.value("valor_dono_bruto"));
        } else if (caso == "naoDescontar") {
            c.insert("descontar_vales", false);
            c.insert("saldo_tripulacao", c.value("valor_tripulacao"));
        } else if (caso == "saldoTripulacao") {
            c.insert("saldo_tripulacao", c.value("valor_tripulacao"));
        } else if (caso == "lucro") {
            primeira.insert("lucro", primeira.value("lucro").toDouble() + 100);
            primeiraMudou();
        } else if (caso == "num") {
            primeira.insert("num", 9);
            primeiraMudou();
        } else if (caso == "receita") {
            primeira.insert("receita", 1000000.0);
            primeiraMudou();
        } else if (caso == "pagaViagem" || caso == "pagaAcerto") {
            const bool viagem = caso == "pagaViagem";
            QJsonArray linhas =
                viagem ? primeira.value("pescadores").toArray() : lista("pescadores_snapshot");
            const double passo = viagem ? 100 : 0.01;
            for (int i = 0; i < 2; ++i) {
                QJsonObject l = linhas.at(i).toObject();
                for (const char* k : {"salario", "valor"})
                    l.insert(k, l.value(k).toDouble() + (i == 0 ? passo : -passo));
                linhas[i] = l;
            }
            if (viagem) {
                primeira.insert("pescadores", linhas);
                primeiraMudou();
            } else {
                c.insert("pescadores_snapshot", linhas);
            }
        } else if (caso == "meses") {
            c.insert("meses_acerto", 3);
        } else if (caso == "periodo") {
            c.insert("periodo_label", QStringLiteral("Março/2025"));
        } else if (caso == "inicio") {
            c.insert("data_inicio", QStringLiteral("2025-02-13"));
        } else if (caso.startsWith("fim:")) {
            const QString fim = caso.mid(4);
            c.insert("data_fim", fim.startsWith('+') || fim.startsWith('-')
                                     ? kHoje.addDays(fim.toInt()).toString(Qt::ISODate)
                                     : fim);
        } else if (caso == "semVales") {
            soma("saldo_tripulacao", c.value("total_vales").toDouble());
            c.insert("vales_snapshot", QJsonArray());
            c.insert("total_vales", 0.0);
        } else if (caso == "valeMenor") {
            QJsonArray vales = lista("vales_snapshot");
            QJsonObject v = vales.at(0).toObject();
            v.insert("valor", v.value("valor").toDouble() - 100);
            vales[0] = v;
            c.insert("vales_snapshot", vales);
            soma("total_vales", -100);
            soma("saldo_tripulacao", 100);
        } else if (caso == "semRetiradas") {
            c.insert("retiradas_dono_snapshot", QJsonArray());
            c.insert("total_retiradas_dono", 0.0);
        } else if (caso == "semValesReceptor") {
            ana.insert("valor", ana.value("valor").toDouble() + ana.value("total_vales").toDouble());
            ana.insert("vales", QJsonArray());
            ana.insert("total_vales", 0.0);
            anaMudou();
        } else if (caso == "saldoAnterior") {
            ana.insert("valor", ana.value("valor").toDouble() - ana.value("saldo_anterior").toDouble());
            ana.insert("saldo_anterior", 0.0);
            anaMudou();
        } else if (caso == "valorReceptor") {
            ana.insert("valor", ana.value("valor").toDouble() + 100);
            anaMudou();
        } else if (caso == "chaveReceptor") {
            ana.insert("bonus", 100.0);
            anaMudou();
        }
        return c;
    }

    QTemporaryFile m_arquivo;
    Servico m_s;
    QJsonObject m_corpo; // the client's close of trips 3 and 4, read once
};

QTEST_GUILESS_MAIN(TstAcertoGolden)
#include "tst_acerto_golden.moc"
