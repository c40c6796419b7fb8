#include "caminho_principal.h"
#include "core/clock/clock_providers.h"

// The main road as the account's owner: every step is his, through the screens, and each screen shows the
// figures worked out by hand beside the fixture.
class TstCaminhoPrincipalDono : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void doCriarAoAcerto() {
        CaminhoPrincipal c;
        const QString dono = QStringLiteral("dono");
        const QDate saida = companyToday().addDays(-14);
        PASSO(c.criarViagem(dono));
        PASSO(c.detalhe(dono,
                        {"Produção: Bloqueado →", "Conferência da Descarga: Bloqueado →",
                         "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado", "Financeiro da Viagem: Pré-saída →"},
                        true));
        PASSO(c.confirmarSaida(dono, saida));
        PASSO(c.liberarProducao(dono));
        PASSO(c.largadas(dono, true));
        PASSO(c.conferencia(dono));
        PASSO(c.detalhe(dono,
                        {"Produção: Fechada →", "Conferência da Descarga: Fechada →", "Despesas de Descarga: Lançar →",
                         "Vendas: Lançar →", "Financeiro da Viagem: Bloqueado"},
                        false));
        PASSO(c.despesaDescarga(dono));
        PASSO(c.vendas(dono));
        PASSO(c.despesaPosChegada(dono, true));
        PASSO(c.fecharViagem(dono, saida.addDays(12)));
        PASSO(c.acertos(dono));
    }
};

QTEST_MAIN(TstCaminhoPrincipalDono)
#include "tst_caminho_principal_dono.moc"
