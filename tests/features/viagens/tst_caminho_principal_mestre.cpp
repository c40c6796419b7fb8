#include "caminho_principal.h"
#include "core/clock/clock_providers.h"

// The main road with the master doing what his role does: he creates the trip, posts its expenses,
// releases production, enters the hauls, confirms the landing conference and enters the sales, through the
// screens. What is not his (the departure date, closing the trip, the settlement) no screen offers him, the
// guard does not open and the service refuses; the owner does those steps on the same trip, so the
// master's entries reach the figures of the settlement.
class TstCaminhoPrincipalMestre : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mestreDaViagemAsVendas() {
        CaminhoPrincipal c;
        const QString mestre = QStringLiteral("mestre");
        const QString dono = QStringLiteral("dono");
        const QDate saida = companyToday().addDays(-14);
        PASSO(c.criarViagem(mestre));

        // The departure date is the trip's administration: no card for him, and the service refuses it.
        PASSO(c.detalhe(mestre,
                        {"Produção: Bloqueado →", "Conferência da Descarga: Bloqueado →",
                         "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado", "Financeiro da Viagem: Pré-saída →"},
                        false));
        QCOMPARE(c.as(mestre, "PATCH", "/viagens/" + c.viagemId,
                      json({{"data_saida", saida.toString(Qt::ISODate)}}))
                     .status,
                 403);
        PASSO(c.confirmarSaida(dono, saida));

        PASSO(c.liberarProducao(mestre));
        PASSO(c.largadas(mestre, false));
        PASSO(c.conferencia(mestre));
        // His conference stands: reopening it is not his, and the service refuses it.
        const QString conferencia = c.as(dono, "GET", "/viagens/" + c.viagemId + "/conferencia").object()
                                        .value("id").toString();
        QVERIFY(!conferencia.isEmpty());
        QCOMPARE(c.as(mestre, "DELETE", "/viagens/" + c.viagemId + "/conferencia/" + conferencia).status, 403);
        PASSO(c.despesaDescarga(mestre));
        PASSO(c.vendas(mestre));
        PASSO(c.despesaPosChegada(mestre, false));
        QCOMPARE(c.as(mestre, "POST", "/viagens/" + c.viagemId + "/fechar?data_retorno=" +
                                           saida.addDays(12).toString(Qt::ISODate))
                     .status,
                 403);

        PASSO(c.fecharViagem(dono, saida.addDays(12)));
        PASSO(c.acertos(dono));
        // Nor is the settlement of the trip he fished.
        QVERIFY(c.abrir(mestre, QStringLiteral("/acerto")).startsWith("/sem-permissao"));
        QCOMPARE(c.as(mestre, "POST", QStringLiteral("/acertos/fechar"),
                      json({{"barco_id", c.barco}, {"viagem_ids", QJsonArray{c.viagemId}}}))
                     .status,
                 403);
    }
};

QTEST_MAIN(TstCaminhoPrincipalMestre)
#include "tst_caminho_principal_mestre.moc"
