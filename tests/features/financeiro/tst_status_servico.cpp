/*
 * Checks the text-to-enum status types of trips, payables, receivables, expenses and settlements
 * in two ways. The data-driven test sends a kind and a text through ler(), which picks the
 * matching fromJson and flattens the result into a Lido, so one table serves five unrelated types.
 * The second test puts unexpected texts inside whole records and looks at the label, badge and
 * open-or-closed answers computed from them. Nothing is shared between tests, so rows can be added
 * or moved freely.
 */
#include "features/acertos/data/acerto_persistido.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"
#include "features/financeiro/presentation/pagar/pagar_logica.h"
#include "features/financeiro/presentation/receber/receber_logica.h"
#include "features/viagens/data/models/viagem_status.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Every status the service sends is read once into its enum and written back as the same text; a text
// outside the known ones is kept as it came and taken for none of them.
namespace {

// Stands for "no known value" in the valor column. It works as long as no enumerator of the five
// enums has the value -1.
constexpr int kFora = -1;

struct Lido {
    int valor = kFora;
    QString escrito;
};

// Serves the types whose valor() can be empty: it is tested before being dereferenced, so an
// unknown text becomes kFora and its spelling still arrives through toJson().
template <typename S> Lido lido(const S& s) {
    return {s.valor() ? int(*s.valor()) : kFora, s.toJson()};
}

Lido ler(const QString& tipo, const QString& texto) {
    if (tipo == QLatin1String("viagem")) {
        // Read by hand because the trip status names its optional etapa(), not valor(), so lido()
        // does not fit it.
        const ViagemStatus s = ViagemStatus::fromJson(texto);
        return {s.etapa() ? int(*s.etapa()) : kFora, s.toJson()};
    }
    if (tipo == QLatin1String("pagar"))
        return lido(ContaPagarStatus::fromJson(texto));
    if (tipo == QLatin1String("receber"))
        return lido(ContaReceberStatus::fromJson(texto));
    if (tipo == QLatin1String("despesa"))
        return lido(DespesaStatus::fromJson(texto));
    if (tipo == QLatin1String("acerto"))
        return lido(AcertoStatus::fromJson(texto));
    // Aborts the run, so a row with a misspelt kind cannot pass by accident. A new status kind
    // needs its own branch above.
    qFatal("no status reader %s in the test", qPrintable(tipo));
}

QJsonObject obj(const QByteArray& json) {
    // Broken JSON yields an empty object, so a typo in a literal shows up as missing fields and
    // not as a parse error.
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TstStatusServico : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusReadOnceAndWrittenBack_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("valor");
        // The row name is built from kind and text; the empty text is named "<empty>" so that its
        // row can still be told apart in the output.
        const auto linha = [](const char* tipo, const char* texto, int valor) {
            QTest::addRow("%s %s", tipo, *texto ? texto : "<empty>") << tipo << texto << valor;
        };
        linha("viagem", "aberta", int(EtapaViagem::Aberta));
        linha("viagem", "em_viagem", int(EtapaViagem::EmViagem));
        linha("viagem", "descarregando", int(EtapaViagem::Descarregando));
        linha("viagem", "conferencia_fechada", int(EtapaViagem::ConferenciaFechada));
        linha("viagem", "vendas_lancadas", int(EtapaViagem::VendasLancadas));
        linha("viagem", "fechada", int(EtapaViagem::Fechada));
        linha("viagem", "acertada", int(EtapaViagem::Acertada));
        linha("pagar", "aberta", int(EstadoContaPagar::Aberta));
        linha("pagar", "vencida", int(EstadoContaPagar::Vencida));
        linha("pagar", "aguardando_autorizacao", int(EstadoContaPagar::AguardandoAutorizacao));
        linha("pagar", "autorizada", int(EstadoContaPagar::Autorizada));
        linha("pagar", "paga", int(EstadoContaPagar::Paga));
        linha("receber", "aberta", int(EstadoContaReceber::Aberta));
        linha("receber", "parcial", int(EstadoContaReceber::Parcial));
        linha("receber", "vencida", int(EstadoContaReceber::Vencida));
        linha("receber", "recebida", int(EstadoContaReceber::Recebida));
        linha("receber", "credito", int(EstadoContaReceber::Credito));
        linha("despesa", "pendente", int(EstadoDespesa::Pendente));
        linha("despesa", "recusada", int(EstadoDespesa::Recusada));
        linha("despesa", "aprovada", int(EstadoDespesa::Aprovada));
        linha("acerto", "aberto", int(EstadoAcerto::Aberto));
        linha("acerto", "fechado", int(EstadoAcerto::Fechado));
        // Outside the known texts: kept as sent, never taken for a near neighbour or another kind's word.
        linha("viagem", "cancelada", kFora);
        // The match is case-sensitive: a capital letter is enough to make the text unknown.
        linha("viagem", "Aberta", kFora);
        linha("pagar", "", kFora);
        // The trailing space must survive: the reader may not trim, or "paga " would become Paga
        // and be written back shorter.
        linha("pagar", "paga ", kFora);
        // A receivable's word given to a payable; the rows below do the reverse, and "aberta"
        // against the settlement's "aberto".
        linha("pagar", "parcial", kFora);
        linha("receber", "paga", kFora);
        linha("receber", "RECEBIDA", kFora);
        linha("despesa", "", kFora);
        linha("despesa", "estornada", kFora);
        linha("acerto", "aberta", kFora);
        linha("acerto", "arquivado", kFora);
    }
    void statusReadOnceAndWrittenBack() {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(int, valor);
        const Lido l = ler(tipo, texto);
        QCOMPARE(l.valor, valor);
        QCOMPARE(l.escrito, texto);
    }

    // An unknown status goes through the records unchanged and is shown as sent; it counts as what the
    // screens make of an unexpected text: an approved expense, a closed stored settlement.
    void unknownStatusKeepsItsTextThroughTheRecords() {
        const ContaPagar p =
            ContaPagar::fromJson(obj(R"({"id":"p","categoria":"c","descricao":"d","status":"estornada"})"));
        QCOMPARE(p.toJson().value(QStringLiteral("status")).toString(), QStringLiteral("estornada"));
        QCOMPARE(pagarStatusLabel(p.status), QStringLiteral("estornada"));
        QCOMPARE(pagarStatusVariant(p.status), AppBadgeVariant::Neutral);

        const ContaReceber r =
            ContaReceber::fromJson(obj(R"({"id":"r","descricao":"d","status":"cancelada"})"));
        QCOMPARE(r.toJson().value(QStringLiteral("status")).toString(), QStringLiteral("cancelada"));
        QCOMPARE(receberStatusLabel(r.status), QStringLiteral("cancelada"));
        // An unknown receivable status does not count as open.
        QVERIFY(!receberEmAberto(r));

        // A missing status and an unknown one must end in the same badge.
        for (const char* json : {R"({"id":"d","barco_id":"b"})", R"({"id":"d","barco_id":"b","status":"x"})"})
            QCOMPARE(badgeDespesaAvulsa(Despesa::fromJson(obj(json)).status), QStringLiteral("Aprovada"));

        const AcertoPersistido a = AcertoPersistido::fromJson(obj(R"({"status":"arquivado"})"));
        QVERIFY(a.status != EstadoAcerto::Aberto);
        QCOMPARE(a.status.toJson(), QStringLiteral("arquivado"));
    }
};

QTEST_MAIN(TstStatusServico)
#include "tst_status_servico.moc"
