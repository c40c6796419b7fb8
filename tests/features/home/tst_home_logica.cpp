/*
 * Checks the home screen's logic without drawing anything: open totals, trip counts, the cached
 * list figure, the boat shown, the slot layout, labels, dates and approval decisions. Qt Test runs
 * each slot whose name ends in _data first and then calls its namesake once per row, with QFETCH
 * reading the columns by name. The small builders at the top make records with just the fields a
 * case needs. Rows do not depend on one another; the one object that may outlive a row, the cached
 * figure, is emptied before use.
 */
#include "features/financeiro/data/contas_abertas.h"
#include "features/home/data/home_figuras.h"
#include "features/home/data/home_ultima_figura.h"
#include "features/home/presentation/home_slots.h"
#include "features/home/presentation/home_view_models.h"

#include <QJsonValue>
#include <QTest>
#include <numeric>

// The data tables carry these types through Qt's metatype system, so the declarations must stand
// before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(QList<HomeSlot>)

namespace {

// Builds a receivable from the wire text of its status, so a case also goes through fromJson. A
// saldo of 0 stands for a record whose open balance was not filled in, and the totals below depend
// on that reading. Fields not set here keep their defaults.
ContaReceber receber(const char* status, double valor, double saldo, double recebido, const char* barco) {
    ContaReceber c;
    // decltype takes the status type from the field itself, so the builder follows the record if
    // that type is renamed.
    c.status = decltype(c.status)::fromJson(QString::fromLatin1(status));
    c.valor = Dinheiro(valor);
    c.saldoPendente = Dinheiro(saldo);
    c.valorRecebido = Dinheiro(recebido);
    c.barcoId = QString::fromLatin1(barco);
    return c;
}

// The payable twin of receber; the fourth argument is what was already paid, which matters when
// the open balance is 0.
ContaPagar pagar(const char* status, double valor, double saldo, double pago, const char* barco) {
    ContaPagar c;
    c.status = decltype(c.status)::fromJson(QString::fromLatin1(status));
    c.valor = Dinheiro(valor);
    c.saldoPendente = Dinheiro(saldo);
    c.valorPago = Dinheiro(pago);
    c.barcoId = QString::fromLatin1(barco);
    return c;
}

// Makes a boat whose name is its id in capitals, so "b1" is named "B1" and a mix-up of the two
// fields would show in a comparison.
Barco barco(const char* id) {
    Barco b;
    b.id = QString::fromLatin1(id);
    b.nome = QString::fromLatin1(id).toUpper();
    return b;
}

using S = HomeSlot;
// These lists hold the expected slots in display order. QCOMPARE on a QList checks position as
// well as content, so moving a slot in the layout means moving it here too.
const QList<HomeSlot> kTopo{S::Banner, S::KpiPrincipal, S::KpiGrid3};
// Goes right after kTopo in the left column, at any width, when approving is allowed.
const QList<HomeSlot> kPendencias{S::PendenciasTitulo, S::AprovacaoContas, S::AprovacaoDespesas};
// Below 1024 this closes the single column; the wide layout replaces it with the Desktop slots of
// kDireitaResto in the right column.
const QList<HomeSlot> kEstreitoResto{S::Reservas,         S::Vencimentos,      S::ViagensAndamento,
                                     S::ConsolidadoFinal, S::AcertoTripulacao, S::AcertoDono,
                                     S::BonusMestre,      S::Quatorze,         S::FechamentoManut};
const QList<HomeSlot> kDireitaResto{S::DesktopViagensAndamento, S::DesktopReservas, S::DesktopConsolidado,
                                    S::DesktopVencimentos};

} // namespace

// The slots must stay private and keep the pairing of names: Qt Test finds the table of a test
// only by adding _data to the test's name.
class TstHomeLogica : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void asDoubleHomeLeComPonto_data() {
        QTest::addColumn<QJsonValue>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("texto com ponto") << QJsonValue(QStringLiteral("12.5")) << 12.5;
        QTest::newRow("virgula nao e decimal") << QJsonValue(QStringLiteral("12,5")) << 0.0;
        QTest::newRow("nulo") << QJsonValue(QJsonValue::Null) << 0.0;
        QTest::newRow("inteiro") << QJsonValue(7) << 7.0;
        QTest::newRow("brancos") << QJsonValue(QStringLiteral(" 3.25 ")) << 3.25;
        QTest::newRow("infinito nao e numero") << QJsonValue(QStringLiteral("inf")) << 0.0;
    }
    void asDoubleHomeLeComPonto() {
        QFETCH(QJsonValue, valor);
        QFETCH(double, esperado);
        // QCOMPARE on doubles allows a tiny relative difference, but against 0.0 it leaves no
        // room, so the rows expecting 0 need exactly 0.
        QCOMPARE(asDoubleHome(valor), esperado);
    }

    // "A receber" adds what is still to come of "aberta", "vencida" and "parcial"; what was received or is a
    // credit never counts. "A pagar" adds the open balance of everything not paid.
    void totaisEmAbertoPorStatusEBarco_data() {
        QTest::addColumn<std::optional<QString>>("barcoId");
        QTest::addColumn<double>("aReceber");
        QTest::addColumn<double>("aPagar");
        // The terms follow the order of the records in the test below. The 250 is the balance of
        // the partial receivable, not its value of 900, and the 80 is 180 less the 100 already
        // paid. An absent boat id means no filter, which adds the 70 and the 60 of b2.
        QTest::newRow("todos os barcos") << std::optional<QString>() << 1000.0 + 300.0 + 250.0 + 70.0
                                         << 300.0 + 120.0 + 500.0 + 80.0 + 400.0 + 60.0;
        QTest::newRow("um barco") << std::optional<QString>(QStringLiteral("b1")) << 1000.0 + 300.0 + 250.0
                                  << 300.0 + 120.0 + 500.0 + 80.0 + 400.0;
        // An id that matches no record gives zero; it does not fall back to the total of all
        // boats.
        QTest::newRow("barco sem contas") << std::optional<QString>(QStringLiteral("b9")) << 0.0 << 0.0;
    }
    void totaisEmAbertoPorStatusEBarco() {
        QFETCH(std::optional<QString>, barcoId);
        QFETCH(double, aReceber);
        QFETCH(double, aPagar);
        // With a balance of 0 the value counts, so "aberta" gives 1000; with a balance of 250 the
        // balance wins over the value. The received 800 and the credit of 45 are there to show up
        // if a status is let in by mistake.
        const QList<ContaReceber> receberLista{
            receber("aberta", 1000, 0, 0, "b1"),     receber("vencida", 300, 0, 0, "b1"),
            receber("parcial", 900, 250, 650, "b1"), receber("recebida", 800, 0, 800, "b1"),
            receber("credito", 45, 0, 0, "b1"),      receber("aberta", 70, 0, 0, "b2"),
        };
        // A balance above 0 is used as it is, 120 for "vencida"; at 0 the figure is value less
        // paid, 300 - 0 and 180 - 100. The status "outro" still counts with its 400, so an unusual
        // status does not hide a debt, while the 999 of "paga" stays out.
        const QList<ContaPagar> pagarLista{
            pagar("aberta", 300, 0, 0, "b1"),
            pagar("vencida", 200, 120, 80, "b1"),
            pagar("aguardando_autorizacao", 500, 0, 0, "b1"),
            pagar("autorizada", 180, 0, 100, "b1"),
            pagar("outro", 400, 400, 0, "b1"),
            pagar("paga", 999, 0, 999, "b1"),
            pagar("aberta", 60, 60, 0, "b2"),
        };
        QCOMPARE(totalAReceberEmAberto(receberLista, barcoId).valor(), aReceber);
        QCOMPARE(totalAPagarEmAberto(pagarLista, barcoId).valor(), aPagar);
    }

    // Three of the five trips count: "aberta", "em_viagem" and "vendas_lancadas". Of these b1 has
    // two, its "fechada" trip being left out, and b2 has one. An empty list gives 0.
    void viagensEmFluxoContamSoAbertas() {
        QList<Viagem> viagens;
        for (const auto& [status, b] : QList<QPair<QString, QString>>{{"aberta", "b1"},
                                                                      {"em_viagem", "b1"},
                                                                      {"vendas_lancadas", "b2"},
                                                                      {"fechada", "b1"},
                                                                      {"acertada", "b2"}}) {
            Viagem v;
            v.status = ViagemStatus::fromJson(status);
            v.barcoId = b;
            viagens.append(v);
        }
        QCOMPARE(nViagensEmFluxo(viagens, std::nullopt), 3);
        QCOMPARE(nViagensEmFluxo(viagens, QStringLiteral("b1")), 2);
        QCOMPARE(nViagensEmFluxo({}, std::nullopt), 0);
    }

    // A figure kept over a list is given again only for that very list, unchanged, with the same other
    // inputs.
    void ultimaFiguraSoServeAMesmaLista_data() {
        // The column mudanca names what is done between two reads, and calculos how often the sum
        // must have run by the end: 1 means the second read came from the cache, 2 that it was
        // worked out again.
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("calculos");
        QTest::newRow("a mesma lista") << "nenhuma" << 6 << 1;
        QTest::newRow("a lista mudada no lugar") << "mudada" << 10 << 2;
        QTest::newRow("outra chave") << "chave" << 12 << 2;
        // The total stays 6, so only the count of 2 proves that a separately built list with equal
        // content is not taken for the kept one.
        QTest::newRow("uma lista igual feita de novo") << "nova" << 6 << 2;
        QTest::newRow("outro usuário") << "esquecida" << 6 << 2;
    }

    void ultimaFiguraSoServeAMesmaLista() {
        QFETCH(QString, mudanca);
        QFETCH(int, total);
        QFETCH(int, calculos);
        // A type local to this test serves as the tag, so the figure is not shared with another
        // one that has the same int types.
        struct Marca {};
        UltimaFigura<int, int, int>& figura = ultimaFigura<Marca, int, int, int>();
        // The figure is held by reference and may still carry the result of an earlier row;
        // without this the first read could skip the sum and the count would be off by one.
        figura.esquecer();
        QList<int> lista{1, 2, 3};
        int fator = 1;
        int feitos = 0;
        // Captures by reference, so a second run sees the changed list or factor, and feitos
        // counts real runs rather than calls to de.
        const auto somar = [&] {
            ++feitos;
            return fator * std::accumulate(lista.cbegin(), lista.cend(), 0);
        };
        // Fills the cache: 1 * (1 + 2 + 3) = 6, with feitos now at 1.
        QCOMPARE(figura.de(lista, fator, somar), 6);
        // One change per row, or none for "nenhuma". Appending 4 leads to 10, a factor of 2 leads
        // to 12, and forgetAll leaves list and factor alone, so there the figure must have been
        // dropped by the global reset itself.
        if (mudanca == QLatin1String("mudada"))
            lista.append(4);
        else if (mudanca == QLatin1String("chave"))
            fator = 2;
        else if (mudanca == QLatin1String("nova"))
            lista = QList<int>{1, 2, 3};
        else if (mudanca == QLatin1String("esquecida"))
            recordCaches::forgetAll();
        QCOMPARE(figura.de(lista, fator, somar), total);
        QCOMPARE(feitos, calculos);
    }

    // A boat is written back only when the choice had to be made or corrected: nothing selected,
    // or an id not in the list, both of which fall to the first boat. With no boats there is
    // nothing to show, and the stored selection "b1" is left untouched.
    void barcoDoPainelEscolheEEscreve_data() {
        QTest::addColumn<QStringList>("barcos");
        QTest::addColumn<std::optional<QString>>("selecionado");
        QTest::addColumn<QString>("mostrado"); // empty: none
        QTest::addColumn<bool>("escreve");
        QTest::newRow("sem barcos") << QStringList{} << std::optional<QString>(QStringLiteral("b1")) << ""
                                    << false;
        QTest::newRow("nenhum selecionado")
            << QStringList{"b1", "b2"} << std::optional<QString>() << "b1" << true;
        QTest::newRow("id desconhecido")
            << QStringList{"b1", "b2"} << std::optional<QString>(QStringLiteral("x")) << "b1" << true;
        QTest::newRow("selecionado listado")
            << QStringList{"b1", "b2"} << std::optional<QString>(QStringLiteral("b2")) << "b2" << false;
    }
    void barcoDoPainelEscolheEEscreve() {
        QFETCH(QStringList, barcos);
        QFETCH(std::optional<QString>, selecionado);
        QFETCH(QString, mostrado);
        QFETCH(bool, escreve);
        QList<Barco> lista;
        for (const QString& id : barcos)
            lista.append(barco(id.toLatin1().constData()));
        const BarcoDoPainel r = barcoDoPainel(lista, selecionado);
        // The guard is needed because no boat is chosen from an empty list. A null QString equals
        // the empty text of that row, so both count as none.
        QCOMPARE(r.barco ? r.barco->id : QString(), mostrado);
        QCOMPARE(r.escrever, escreve);
    }

    void slotsPorLarguraEPermissao_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("aprovar");
        QTest::addColumn<bool>("cheque");
        QTest::addColumn<QList<HomeSlot>>("esquerda");
        QTest::addColumn<QList<HomeSlot>>("direita");
        QTest::addColumn<int>("gap");
        // The widths sit on both sides of the two limits, 1024 for two columns and 1280 for the
        // wider gap. With the two permissions this makes 4 * 2 * 2 = 16 rows.
        for (int largura : {1023, 1024, 1279, 1280}) {
            for (bool aprovar : {true, false}) {
                for (bool cheque : {true, false}) {
                    QList<HomeSlot> esquerda = kTopo;
                    QList<HomeSlot> direita;
                    // Done before the width is looked at, since the approval slots belong to the
                    // left column in both layouts.
                    if (aprovar)
                        esquerda += kPendencias;
                    int gap = 0;
                    if (largura < 1024) {
                        // In the narrow layout the cheque slot comes after the approvals and
                        // before the rest, so it must be added before kEstreitoResto.
                        if (cheque)
                            esquerda << S::CaixaCheque;
                        esquerda += kEstreitoResto;
                    } else {
                        // In the wide layout the cheque slot has its own Desktop variant and leads
                        // the right column; the left one then holds just the top and, if allowed,
                        // the approvals.
                        if (cheque)
                            direita << S::DesktopCaixaCheque;
                        direita += kDireitaResto;
                        // 1024 and 1279 give 16, 1280 gives 24. In a single column the gap stays
                        // 0.
                        gap = largura >= 1280 ? 24 : 16;
                    }
                    QTest::addRow("%d aprovar=%d cheque=%d", largura, aprovar, cheque)
                        << largura << aprovar << cheque << esquerda << direita << gap;
                }
            }
        }
    }
    void slotsPorLarguraEPermissao() {
        QFETCH(int, largura);
        QFETCH(bool, aprovar);
        QFETCH(bool, cheque);
        QFETCH(QList<HomeSlot>, esquerda);
        QFETCH(QList<HomeSlot>, direita);
        QFETCH(int, gap);
        // HomeGates takes two bools by position, approval first and cheque second; swapping them
        // would still compile.
        const HomeLayout l = homeLayout(largura, HomeGates{aprovar, cheque});
        QCOMPARE(l.largo, largura >= 1024);
        QCOMPARE(l.esquerda, esquerda);
        QCOMPARE(l.direita, direita);
        QCOMPARE(l.gap, gap);
    }

    // The banner and the heading of the pending items carry an empty label, while the cards
    // checked here have one. The texts are compared letter by letter, underscore included.
    void slotsGuardadosTemRotulo() {
        QVERIFY(homeSlotLabel(S::Banner).isEmpty());
        QVERIFY(homeSlotLabel(S::PendenciasTitulo).isEmpty());
        QCOMPARE(homeSlotLabel(S::Reservas), QStringLiteral("_reservasCard"));
        QCOMPARE(homeSlotLabel(S::DesktopVencimentos), QStringLiteral("_desktopVencimentosCard"));
    }

    void origemEDatas_data() {
        QTest::addColumn<std::optional<QString>>("origem");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("13") << std::optional<QString>("caixa_13") << "Caixa 13º";
        QTest::newRow("ferias") << std::optional<QString>("caixa_ferias") << "Caixa Férias";
        QTest::newRow("manutencao") << std::optional<QString>("caixa_manutencao") << "Caixa Manutenção";
        QTest::newRow("vale") << std::optional<QString>("vale_tripulacao") << "Vale Tripulação";
        QTest::newRow("receptor") << std::optional<QString>("vale_usuario") << "Vale do receptor";
        QTest::newRow("retirada") << std::optional<QString>("retirada_dono") << "Retirada do dono";
        // The match is case sensitive: "Caixa_13" with a capital is not "caixa_13" and gets the
        // general label, as an absent origin does.
        QTest::newRow("outra") << std::optional<QString>("Caixa_13") << "Despesa avulsa";
        QTest::newRow("nenhuma") << std::optional<QString>() << "Despesa avulsa";
    }
    void origemEDatas() {
        QFETCH(std::optional<QString>, origem);
        QFETCH(QString, rotulo);
        QCOMPARE(origemLabel(origem), rotulo);
    }

    // The text is split at the hyphens and turned round, without checking that it is a real date.
    // Fewer than three parts come back unchanged, parts after the third are ignored, and an empty
    // or absent text reads "sem vencimento".
    void fmtDateBr_data() {
        QTest::addColumn<std::optional<QString>>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("data") << std::optional<QString>("2025-03-09") << "09/03/2025";
        QTest::newRow("vazio") << std::optional<QString>("") << "sem vencimento";
        QTest::newRow("ausente") << std::optional<QString>() << "sem vencimento";
        QTest::newRow("duas partes") << std::optional<QString>("2025-03") << "2025-03";
        QTest::newRow("partes a mais") << std::optional<QString>("2025-03-09-x") << "09/03/2025";
    }
    void fmtDateBr() {
        QFETCH(std::optional<QString>, texto);
        QFETCH(QString, esperado);
        // The leading :: is required: inside the class the plain name finds this test slot, which
        // hides the free function.
        QCOMPARE(::fmtDateBr(texto), esperado);
    }

    // The modal of a payable asks for its open balance (its value while nothing is open); an expense
    // without a description is named by its category.
    void aprovacaoDoItem() {
        // Starts with a balance of 0, so the amount asked for is the value, 150; setting the
        // balance to 40 further down makes the same record ask for 40.
        ContaPagar c = pagar("aguardando_autorizacao", 150, 0, 0, "b1");
        c.id = QStringLiteral("c1");
        c.descricao = QStringLiteral("Revisão");
        c.categoria = QStringLiteral("Manutenção");
        AprovacaoInfo info = aprovacaoDaConta(c);
        QCOMPARE(info.valor.valor(), 150.0);
        // The extra parentheses keep the commas inside the braces from being read by the QCOMPARE
        // macro as further arguments.
        QCOMPARE(info.linhas.at(1), (QPair<QString, QString>{"Vencimento", "sem vencimento"}));
        QVERIFY(info.ehContaPagar());
        QCOMPARE(decisaoAutorizar(info), DecisaoAprovacao::AutorizarConta);
        c.saldoPendente = Dinheiro(40);
        QCOMPARE(aprovacaoDaConta(c).valor.valor(), 40.0);

        // The description is left unset so that the title has to come from the category, and the
        // date is left unset to get the same "sem vencimento" text under the label "Data".
        Despesa d;
        d.id = QStringLiteral("d1");
        d.categoria = QStringLiteral("Caixa 13º");
        d.origem = QStringLiteral("caixa_13");
        d.valor = Dinheiro(80);
        info = aprovacaoDaDespesa(d);
        QCOMPARE(info.titulo, QStringLiteral("Caixa 13º"));
        QCOMPARE(info.linhas.at(1), (QPair<QString, QString>{"Data", "sem vencimento"}));
        QVERIFY(!info.ehContaPagar());
        QCOMPARE(decisaoRecusar(info), DecisaoAprovacao::RecusarDespesa);
        // A decision about a payable yields no id when the item is an expense, so "d1" cannot be
        // passed on as the id of a payable.
        QCOMPARE(idDaDecisao(DecisaoAprovacao::AutorizarConta, info), std::nullopt);
    }

    // Without a boat, approving an expense drops the pending expenses and the payables of every boat;
    // refusing it only the pending expenses.
    void invalidacoesSemBarco_data() {
        // Decisions and holders travel as int, which the tables can store and print without
        // registering the enums.
        QTest::addColumn<int>("decisao");
        QTest::addColumn<QList<int>>("holders");
        using H = HolderTodos;
        QTest::newRow("aprovar") << int(DecisaoAprovacao::AprovarDespesa)
                                 << QList<int>{int(H::DespesasPendentes), int(H::ContasPagar)};
        QTest::newRow("recusar despesa")
            << int(DecisaoAprovacao::RecusarDespesa) << QList<int>{int(H::DespesasPendentes)};
        QTest::newRow("autorizar") << int(DecisaoAprovacao::AutorizarConta)
                                   << QList<int>{int(H::ContasPagar)};
        QTest::newRow("recusar conta")
            << int(DecisaoAprovacao::RecusarConta) << QList<int>{int(H::ContasPagar)};
    }
    void invalidacoesSemBarco() {
        QFETCH(int, decisao);
        QFETCH(QList<int>, holders);
        QList<int> obtidos;
        // Calls the free function, not this slot, hence the ::. The order of the holders is
        // compared too, so for an approval the pending expenses come before the payables.
        for (HolderTodos h : ::invalidacoesSemBarco(DecisaoAprovacao(decisao)))
            obtidos.append(int(h));
        QCOMPARE(obtidos, holders);
    }
};

QTEST_GUILESS_MAIN(TstHomeLogica)
#include "tst_home_logica.moc"
