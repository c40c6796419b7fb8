#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/http/app_exception.h"
#include "core/http/http_client_provider.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/financeiro/presentation/lista/financeiro_lista_screen.h"
#include "features/financeiro/presentation/lista/financeiro_ordem.h"
#include "features/financeiro/presentation/pagar/pagar_screen.h"
#include "features/financeiro/presentation/receber/receber_screen.h"
#include "features/home/presentation/home_aprovacao_modal.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_info_row.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/drawn_text.h"
#include "support/keyboard.h"
#include "support/signed_in.h"
#include "support/wait.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <QUuid>
#include <numeric>

namespace {

ContaPagar conta(const char* status, double valor, double pago, double saldoPendente = 0) {
    ContaPagar c;
    c.id = QStringLiteral("c-%1-%2").arg(QLatin1String(status)).arg(valor);
    c.categoria = QStringLiteral("Gelo");
    c.descricao = QStringLiteral("Gelo em escamas");
    c.status = decltype(c.status)::fromJson(QString::fromLatin1(status));
    c.valor = Dinheiro(valor);
    c.valorPago = Dinheiro(pago);
    c.saldoPendente = Dinheiro(saldoPendente);
    c.vencimento = QStringLiteral("2025-03-05");
    return c;
}

ContaPagarPacote pacote(int cheques, int creditos, bool pago) {
    ContaPagarPacote p;
    p.id = QStringLiteral("pk");
    for (int i = 0; i < cheques; ++i)
        p.cheques.append({QStringLiteral("ch%1").arg(i), QStringLiteral("10%1").arg(i), Dinheiro(100),
                          "2025-04-01", "Venda", std::nullopt});
    for (int i = 0; i < creditos; ++i)
        p.creditos.append({QStringLiteral("cr%1").arg(i), Dinheiro(10), "Crédito", std::nullopt,
                           QStringLiteral("Gelo Sul"), std::nullopt});
    p.totalPacote = Dinheiro(cheques * 100 + creditos * 10);
    if (pago)
        p.pagoEm = QStringLiteral("2025-03-01");
    return p;
}

struct Harness : testsupport::SignedInWindow {
    QString barco; // the first boat of the user's organisation, the selected one

    // `receiveTimeout`: how long the client waits for an answer, when not its usual time.
    explicit Harness(const QString& login = QStringLiteral("admin"),
                     std::optional<std::chrono::milliseconds> receiveTimeout = std::nullopt)
        : SignedInWindow(login) {
        barco = selectFirstBoat(login);
        std::vector<Override> extra;
        if (receiveTimeout) {
            HttpClientOptions options;
            options.baseUrl = QUrl(fixture.baseUrl());
            options.receiveTimeout = *receiveTimeout;
            extra.push_back(httpClientOptionsProvider.overrideWithValue(options));
        }
        start(std::move(extra));
    }

    std::unique_ptr<PagarScreen> open(int width = 1280) {
        window.resize(width, 800);
        auto s = std::make_unique<PagarScreen>(*container, router, &window);
        s->resize(width, 800);
        s->show();
        return s;
    }
    AppDialog* confirmacao() const {
        for (auto* d : window.findChildren<AppDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
};

// Filters no account passes leave the screen's tab empty: "Nenhuma conta com esse filtro" with the receipt
// icon shows under the count, in the table's place at `largura` from 1024 and in the list's below; with the
// filters cleared the rows come back.
template <class S> void confereVazio(S& s, int largura) {
    QTRY_VERIFY_WITH_TIMEOUT(!s.linhas().isEmpty(), 10000);
    auto filtros = s.filtros();
    filtros.inicio = QDate(2100, 1, 1);
    filtros.fim = QDate(2100, 1, 2);
    s.setFiltros(filtros);
    QVERIFY(s.linhas().isEmpty());
    QCOMPARE(s.contagemLabel()->text(), QStringLiteral("Contas (0)"));
    const bool largo = largura >= 1024;
    AppEmptyState* vazio = largo ? s.tabela()->emptyState() : s.lista()->emptyState();
    QVERIFY2(vazio, "no empty state");
    QTRY_VERIFY(vazio->isVisible());
    QVERIFY(largo ? s.tabela()->isShowingEmptyState() : s.lista()->isShowingEmptyState());
    QCOMPARE(vazio->message(), QStringLiteral("Nenhuma conta com esse filtro"));
    QCOMPARE(vazio->icon().cacheKey(), appIcon(AppGlyph::Receipt).cacheKey());
    s.setFiltros({});
    QVERIFY(!s.linhas().isEmpty());
    QTRY_VERIFY(!vazio->isVisible());
}

// What a write whose outcome is unknown tells, once the list was read again.
const QString kResultadoDesconhecido = QStringLiteral(
    "Não foi possível confirmar a operação; a lista foi atualizada com o que o serviço registrou.");

ContaPagar porDescricao(const PagarScreen& s, const QString& descricao) {
    for (const ContaPagar& c : s.linhas())
        if (c.descricao == descricao)
            return c;
    return {};
}

} // namespace

class TstPagarScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    // The accounts' and the statement's text columns are measured from pieces of the records' texts: the
    // pieces join to the text each cell shows, in its weight, whatever completes the description.
    void textPiecesJoinToTheCells_data() {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("comprador"); // "-": none
        QTest::addColumn<QString>("refTipo");   // "-": none
        QTest::addColumn<QString>("refId");     // "-": none
        QTest::newRow("a category that says more") << "Posto Atlântico"
                                                   << "Combustível"
                                                   << "-"
                                                   << "-"
                                                   << "-";
        QTest::newRow("a category that repeats the description") << "Gelo"
                                                                 << "GELO"
                                                                 << "-"
                                                                 << "conta_pagar"
                                                                 << "-";
        QTest::newRow("a buyer, both references") << "Venda"
                                                  << "Pescado"
                                                  << "Peixaria Sul"
                                                  << "conta_receber"
                                                  << "r-1";
        QTest::newRow("an empty buyer, an empty reference") << "Venda"
                                                            << "Venda"
                                                            << ""
                                                            << ""
                                                            << "-";
        QTest::newRow("empty references both") << ""
                                               << ""
                                               << "-"
                                               << ""
                                               << "";
        QTest::newRow("a reference id alone") << "Ajuste"
                                              << "Outros"
                                              << "-"
                                              << "-"
                                              << "x-9";
    }
    void textPiecesJoinToTheCells() {
        QFETCH(QString, descricao);
        QFETCH(QString, categoria);
        QFETCH(QString, comprador);
        QFETCH(QString, refTipo);
        QFETCH(QString, refId);
        const auto opcional = [](const QString& t) { return t == "-" ? std::nullopt : std::optional(t); };
        const auto conferir = [](const auto& colunas, const auto& registro) {
            QStringList erradas;
            for (const auto& c : colunas) {
                if (!c.textPieces)
                    continue;
                const AppCellPieces p = c.textPieces(registro);
                const AppDataCell cell = c.cell(registro);
                if (p.buildCell)
                    erradas << c.label + ": built";
                else if (p.joined() != cell.text || p.bold != cell.bold || p.badge != cell.badge.has_value())
                    erradas << c.label + ": " + p.joined() + " / " + cell.text;
            }
            return erradas;
        };
        ContaPagar pagar;
        pagar.descricao = descricao;
        pagar.categoria = categoria;
        pagar.vencimento = QStringLiteral("2025-03-07");
        pagar.status = EstadoContaPagar::Autorizada;
        pagar.valorPago = Dinheiro(10); // " · Parcial"
        QCOMPARE(conferir(colunasDeContas<PagarLista>(), pagar), QStringList());
        // A date of another shape is not given in pieces: its cell is built, and reads as it always did.
        pagar.vencimento = QStringLiteral("2025-3-7");
        QVERIFY(colunasDeContas<PagarLista>().at(1).textPieces(pagar).buildCell);
        ContaReceber receber;
        receber.descricao = descricao;
        receber.categoria = categoria;
        receber.compradorNome = opcional(comprador);
        receber.vencimento = QStringLiteral("2025-03-07");
        receber.status = EstadoContaReceber::Parcial;
        QCOMPARE(conferir(colunasDeContas<ReceberLista>(), receber), QStringList());
        MovimentoCaixa m;
        m.descricao = descricao;
        m.referenciaTipo = opcional(refTipo);
        m.referenciaId = opcional(refId);
        const QString vinculo = vinculoCaixa(m);
        QCOMPARE(descricaoEmPedacos(m).joined(),
                 vinculo.isEmpty() ? descricao : descricao + QStringLiteral("  ·  ") + vinculo);
    }

    void tableWidthsEqualEveryCellMeasured_data() {
        QTest::addColumn<QList<ContaPagar>>("contas");
        QTest::addColumn<int>("largura"); // of the window: narrow, the description is cut
        const EstadoContaPagar estados[] = {EstadoContaPagar::Aberta, EstadoContaPagar::Vencida,
                                            EstadoContaPagar::AguardandoAutorizacao,
                                            EstadoContaPagar::Autorizada, EstadoContaPagar::Paga};
        const char* const fornecedores[] = {"Gelo", "Posto Atlântico", "Âncora Náutica", "Oficina Naval"};
        // Every status, in part paid and with a cheque bundle pending; a status the service added later;
        // amounts of two to seven digits, some negative; dates repeating, of another shape, or none.
        QList<ContaPagar> variadas;
        for (int i = 0; i < 300; ++i) {
            ContaPagar c;
            c.id = QString::number(i);
            c.descricao =
                QString::fromUtf8(fornecedores[i % 4]) + (i % 3 ? QStringLiteral(" óleo diesel") : QString());
            c.categoria = i % 5 ? QStringLiteral("Combustível") : c.descricao;
            double valor = 12.34;
            for (int d = 0; d < i % 6; ++d)
                valor = valor * 10 + d;
            c.valor = Dinheiro(i % 7 == 3 ? -valor : valor);
            c.status = i % 23 == 5 ? ContaPagarStatus::fromJson(QStringLiteral("em_revisao"))
                                   : ContaPagarStatus(estados[i % 5]);
            c.valorPago = Dinheiro(i % 4 == 1 ? 10 : 0);
            c.saldoPendente = c.valor - c.valorPago;
            if (i % 6 == 2)
                c.pacotes.append(ContaPagarPacote{});
            c.vencimento = i % 37 == 11   ? QString()
                           : i % 41 == 13 ? QStringLiteral("2025-3-7")
                                          : QDate(2024, 1, 1).addDays(i * 37 % 700).toString(Qt::ISODate);
            if (c.status == EstadoContaPagar::Paga && i % 2)
                c.pagoEm = QStringLiteral("2025-01-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            variadas.append(c);
        }
        // Descriptions far wider than the table: elided, the fixed columns down to their content.
        QList<ContaPagar> longas = variadas;
        for (int i = 0; i < longas.size(); i += 3)
            longas[i].descricao +=
                QStringLiteral(" — manutenção completa do motor de bombordo e troca de filtros");
        QTest::newRow("mixed, wide") << variadas << 1280;
        QTest::newRow("mixed, narrow") << variadas << 640;
        QTest::newRow("long descriptions, elided") << longas << 1280;
        QTest::newRow("no payables") << QList<ContaPagar>() << 640;
    }
    // The payables' table, measured from its columns' pieces, gives every column the width the same table
    // gives when every cell is built and measured; so does it with the keys of the shown dates and badges
    // the screen hands it, the rows in the due-date order.
    void tableWidthsEqualEveryCellMeasured() {
        QFETCH(QList<ContaPagar>, contas);
        QFETCH(int, largura);
        enum Medida { Celulas, Pedacos, ComChaves };
        const auto larguras = [&](Medida medida) {
            QList<AppDataColumn<ContaPagar>> colunas = colunasDeContas<PagarLista>();
            if (medida == Celulas)
                for (AppDataColumn<ContaPagar>& c : colunas) {
                    c.textPieces = {};
                    c.cellFromRecordOnly = false;
                }
            QList<ContaPagar> proprias = contas; // a list of its own: no width kept from the other table
            proprias.detach();
            QWidget janela;
            janela.resize(largura, 400);
            auto* table = new AppDataTable<ContaPagar>(
                colunas, medida == ComChaves ? QList<ContaPagar>() : proprias, appIcon(AppGlyph::Inbox),
                QStringLiteral("Nada"), kColunaVencimento, true, &janela);
            if (medida == ComChaves) {
                std::vector<int> todas(size_t(proprias.size()));
                std::iota(todas.begin(), todas.end(), 0);
                AppTextKeys datas{kColunaVencimento, {}};
                AppTextKeys rotulos{kColunaStatus, {}};
                for (const ContaPagar& c : std::as_const(proprias)) {
                    datas.byPlace.push_back(chaveDaDataCurta(PagarLista::dataIsoDaLinha(c)));
                    rotulos.byPlace.push_back(PagarLista::chaveDoRotulo(c));
                }
                table->setRows(proprias, porVencimento<PagarLista>(proprias, todas), kColunaVencimento,
                               {datas, rotulos});
            }
            table->setGeometry(0, 0, largura, 400);
            janela.show();
            QList<int> out;
            for (int i = 0; i < colunas.size(); ++i)
                out << table->view()->horizontalHeader()->sectionSize(i);
            return out;
        };
        const QList<int> todasMedidas = larguras(Celulas);
        QCOMPARE(larguras(Pedacos), todasMedidas);
        QCOMPARE(larguras(ComChaves), todasMedidas);
    }

    void shownDatesShareAKeyWhereTheirTextsAreEqual_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("mesmaChave");
        QTest::newRow("the same date") << "2025-03-07"
                                       << "2025-03-07" << true;
        QTest::newRow("another century, the same short text") << "2025-03-07"
                                                              << "1925-03-07" << true;
        QTest::newRow("a day apart") << "2025-03-07"
                                     << "2025-03-08" << false;
        QTest::newRow("a month apart") << "2025-03-07"
                                       << "2025-04-07" << false;
        QTest::newRow("a year apart") << "2025-03-07"
                                      << "2024-03-07" << false;
        QTest::newRow("a decade apart") << "2025-03-07"
                                        << "2015-03-07" << false;
        QTest::newRow("day and month swapped") << "2025-03-07"
                                               << "2025-07-03" << false;
        QTest::newRow("another shape") << "2025-3-7"
                                       << "2025-3-7" << false;
        QTest::newRow("a date with a time") << "2025-03-07T10:00:00"
                                            << "2025-03-07T10:00:00" << false;
        QTest::newRow("a letter among the digits") << "2025-0x-07"
                                                   << "2025-0x-07" << false;
        QTest::newRow("the last day the key tells") << "2099-12-31"
                                                    << "1999-12-31" << true;
        QTest::newRow("a month that does not exist") << "2025-13-07"
                                                     << "2025-13-07" << false;
        QTest::newRow("day 00") << "2025-03-00"
                                << "2025-03-00" << false;
        QTest::newRow("no date") << ""
                                 << "" << false;
    }
    // Rows whose shown dates have one key show one short text, and the table measures one of them: a
    // key is given only to a "yyyy-MM-dd" date of digits, and equal keys are equal texts.
    void shownDatesShareAKeyWhereTheirTextsAreEqual() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, mesmaChave);
        const std::uint32_t ka = chaveDaDataCurta(&a);
        const std::uint32_t kb = chaveDaDataCurta(&b);
        QCOMPARE(ka != 0 && ka == kb, mesmaChave);
        if (ka != 0 && kb != 0)
            QCOMPARE(ka == kb, fmtDatePagar(a) == fmtDatePagar(b));
        QCOMPARE(chaveDaDataCurta(nullptr), std::uint16_t(0));
        // From the date's number, read once for the order, the same key.
        if (const std::optional<qint32> numero = AppSortKey::isoDateNumber(a))
            QCOMPARE(std::uint32_t(chaveDaDataCurta(*numero)), ka);
    }

    // Payables whose badges have one key show one label: every status, paid in part or not, with a cheque
    // bundle pending or not, and a status the service added later, which has none.
    void badgesShareAKeyWhereTheirLabelsAreEqual() {
        QList<ContaPagar> contas;
        for (const char* status :
             {"aberta", "vencida", "aguardando_autorizacao", "autorizada", "paga", "em_revisao"})
            for (const bool parcial : {false, true})
                for (const bool comPacote : {false, true}) {
                    ContaPagar c = conta(status, 100, parcial ? 30 : 0);
                    if (comPacote)
                        c.pacotes.append(pacote(1, 0, false));
                    contas.append(c);
                }
        for (const ContaPagar& a : std::as_const(contas)) {
            const std::uint16_t ka = PagarLista::chaveDoRotulo(a);
            QCOMPARE(ka == 0, !a.status.valor().has_value());
            for (const ContaPagar& b : std::as_const(contas))
                if (ka != 0 && ka == PagarLista::chaveDoRotulo(b))
                    QCOMPARE(PagarLista::rotuloStatus(a), PagarLista::rotuloStatus(b));
        }
    }

    void balanceAndShownAmount_data() {
        QTest::addColumn<ContaPagar>("c");
        QTest::addColumn<double>("saldo");
        QTest::addColumn<double>("mostrado");
        QTest::newRow("paid") << conta("paga", 500, 500) << 0.0 << 500.0;
        QTest::newRow("not paid, nothing pending: falls back to valor")
            << conta("autorizada", 500, 500) << 500.0 << 0.0;
        QTest::newRow("saldoPendente wins") << conta("autorizada", 500, 100, 450) << 450.0 << 450.0;
        QTest::newRow("partial") << conta("autorizada", 500, 100) << 400.0 << 400.0;
    }
    void balanceAndShownAmount() {
        QFETCH(ContaPagar, c);
        QFETCH(double, saldo);
        QFETCH(double, mostrado);
        QCOMPARE(saldoPagar(c).valor(), saldo);
        QCOMPARE(valorMostradoPagar(c).valor(), mostrado);
    }

    void actionsAndMainAction() {
        PagarPermissoes todas{true, true, true, true, true};
        // A bundle already paid and nothing pending: no bundle mark, no delete, reopen offered.
        ContaPagar c = conta("autorizada", 500, 100);
        c.pacotes = {pacote(1, 0, true)};
        QVERIFY(!pagarPacotePendente(c));
        PagarAcoes a = pagarAcoes(c, todas);
        QVERIFY(a.reabrir && !a.excluir);
        // Waiting for authorisation with a pending bundle, seen by who may pay but not authorise: "Pagar".
        ContaPagar aguardando = conta("aguardando_autorizacao", 500, 0);
        aguardando.pacotes = {pacote(1, 0, false)};
        PagarPermissoes soPaga;
        soPaga.pagar = true;
        QCOMPARE(pagarAcaoPrincipal(aguardando, pagarAcoes(aguardando, soPaga)), PagarAcaoPrincipal::Pagar);
        QCOMPARE(pagarAcaoPrincipal(conta("aguardando_autorizacao", 5, 0),
                                    pagarAcoes(conta("aguardando_autorizacao", 5, 0), {})),
                 PagarAcaoPrincipal::AguardandoTexto);
        const ContaPagar paga = conta("paga", 5, 5);
        QCOMPARE(pagarAcaoPrincipal(paga, pagarAcoes(paga, todas)), PagarAcaoPrincipal::Nenhuma);
        QVERIFY(pagarAcoes(paga, todas).reabrir);
        QVERIFY(pagarAcoes(conta("aberta", 5, 0), todas).excluir);
    }

    // A payable its reserve box paid, with the expense's approval, offers nothing to a user who may do
    // everything: paying it by value or bundle, or reopening it to pay again, would take the expense out of
    // the boat's boxes twice; it changes through its expense. Other payables keep their actions.
    void reservePayableOffersNoAction_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("algumaAcao");
        QTest::newRow("maintenance, paid") << "caixa_manutencao"
                                           << "paga" << false;
        QTest::newRow("13th, paid") << "caixa_13"
                                    << "paga" << false;
        QTest::newRow("holidays, authorised") << "caixa_ferias"
                                              << "autorizada" << false;
        QTest::newRow("maintenance, open") << "caixa_manutencao"
                                           << "aberta" << false;
        QTest::newRow("crew advance, paid") << "vale_tripulacao"
                                            << "paga" << true;
        QTest::newRow("no origem, authorised") << ""
                                               << "autorizada" << true;
    }
    void reservePayableOffersNoAction() {
        QFETCH(QString, origem);
        QFETCH(QString, status);
        QFETCH(bool, algumaAcao);
        ContaPagar c = conta(qPrintable(status), 500, status == "paga" ? 500 : 0);
        if (!origem.isEmpty())
            c.origem = origem;
        const PagarAcoes a = pagarAcoes(c, PagarPermissoes{true, true, true, true, true});
        QCOMPARE(a.solicitar || a.autorizar || a.pagar || a.reabrir || a.excluir, algumaAcao);
    }

    void bundleSummaryListsThreeOfEach() {
        ContaPagar c = conta("autorizada", 1000, 0);
        c.pacotes = {pacote(4, 5, false)};
        const QStringList linhas = pagarResumoPacote(c);
        QCOMPARE(linhas.filter(QRegularExpression("^CH ")).size(), 3);
        QCOMPARE(linhas.filter(QRegularExpression("^Credito - ")).size(), 3);
        QCOMPARE(linhas.last(), QString("+1 cheque(s) no pacote"));
        QVERIFY(linhas.contains("Pacote aguardando baixa: R$ 450,00"));
        QVERIFY(pagarResumoPacote(conta("aberta", 5, 0)).isEmpty());
    }

    // The lists' dates take the day, month and year from the "-" pieces of the service's text; the usual
    // "yyyy-MM-dd" is taken by position, and must read exactly as the pieces do, "-" in odd places included.
    void listDates_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("pagar");
        QTest::addColumn<QString>("caixa");
        QTest::newRow("usual") << "2026-03-05"
                               << "05/03/26"
                               << "05/03";
        QTest::newRow("letters in place of digits") << "2O26-o3-x5"
                                                    << "x5/o3/26"
                                                    << "x5/o3";
        QTest::newRow("short pieces") << "2026-3-5"
                                      << "5/3/26"
                                      << "5/3";
        QTest::newRow("time after the day") << "2026-03-05T10:00"
                                            << "05T10:00/03/26"
                                            << "05T10:00/03";
        QTest::newRow("a fourth dash in the day") << "2026-03-0-"
                                                  << "0/03/26"
                                                  << "0/03";
        QTest::newRow("leading dash, ten long") << "-026-03-05"
                                                << "03/026/"
                                                << "03/026";
        QTest::newRow("dashes shifted, ten long") << "12345-78-0"
                                                  << "0/78/345"
                                                  << "0/78";
        QTest::newRow("no dashes") << "20260305"
                                   << "20260305"
                                   << "20260305";
        QTest::newRow("one dash") << "2026-0305"
                                  << "2026-0305"
                                  << "2026-0305";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void listDates() {
        QFETCH(QString, in);
        QFETCH(QString, pagar);
        QFETCH(QString, caixa);
        QCOMPARE(fmtDatePagar(in), pagar);
        QCOMPARE(dataLinhaCaixa(in), caixa);
    }

    void texts_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<int>("status"); // 0: the failure had no answer
        QTest::addColumn<QString>("out");
        QTest::newRow("session") << "Exception: 401 Unauthorized" << 401
                                 << "Sua sessão expirou. Faça login novamente.";
        QTest::newRow("permission") << "Exception: sem permissão" << 403
                                    << "Você ainda não tem permissão para fazer isso.";
        QTest::newRow("other") << "Exception: Erro ao pagar conta" << 0 << "Erro ao pagar conta";
        // What failed decides, not the words of the service's own refusal.
        QTest::newRow("refusal naming permission") << "Exception: Conta sem permissão de pagamento parcial"
                                                   << 422 << "Conta sem permissão de pagamento parcial";
        QTest::newRow("refusal naming 401") << "Exception: Conta 401 já paga" << 409 << "Conta 401 já paga";
    }
    void texts() {
        QFETCH(QString, in);
        QFETCH(int, status);
        QFETCH(QString, out);
        const std::optional<int> s = status ? std::optional<int>(status) : std::nullopt;
        const FailureInfo falha =
            failureInfoOf(std::make_exception_ptr(AppException(AppException::withoutPrefix(in), s)));
        QCOMPARE(pagarFriendlyError(in, falha), out);
        QCOMPARE(fmtDatePagar("2026-03-05"), QString("05/03/26"));
        QCOMPARE(fmtDatePagar("2026"), QString("2026"));
    }

    // Both bounds are inclusive; a paid payable without its payment date drops out as soon as one is set,
    // and sorts after the dated ones. Totals ignore the tab; "Pago" adds partial payments too.
    void filtersOrderAndTotals() {
        ContaPagar semData = conta("paga", 50, 50);
        ContaPagar ate = conta("vencida", 100, 0);
        ate.vencimento = QStringLiteral("2025-03-10T23:59:00");
        ContaPagar depois = conta("aberta", 200, 0);
        depois.vencimento = QStringLiteral("2025-03-11");
        ContaPagar parcial = conta("autorizada", 300, 120);
        const QList<ContaPagar> todas{semData, ate, depois, parcial};
        const QList<ContaPagar> ordem = pagarFiltradas(todas, {});
        QCOMPARE(ordem.first().vencimento, depois.vencimento);
        QCOMPARE(ordem.last().status.toJson(), QString("paga"));
        PagarFiltros f;
        f.fim = QDate(2025, 3, 10);
        const QList<ContaPagar> filtradas = pagarFiltradas(todas, f);
        QCOMPARE(filtradas.size(), 2); // "ate" and "parcial"
        const PagarTotais t = pagarTotais(todas);
        QCOMPARE(t.aPagar.valor(), 300.0);
        QCOMPARE(t.atrasado.valor(), 100.0);
        QCOMPARE(t.aguardando.valor(), 180.0);
        QCOMPARE(t.pago.valor(), 170.0);
        QCOMPARE(t.total().valor(), 480.0);
    }

    // A list of thousands (ordered by counting the days, not by comparing them) takes the order comparing
    // them gives: newest first, undated and unreadable last, equal days in the list's order, under a filter
    // too; and what the pass sees is every payable kept, once.
    void aLargeListOrdersAsComparingTheDatesDoes_data() {
        QTest::addColumn<int>("passo"); // days between neighbouring dates
        QTest::addColumn<bool>("filtrada");
        QTest::newRow("a few days each shared by many") << 1 << false;
        QTest::newRow("dates over decades, filtered") << 29 << true;
    }
    void aLargeListOrdersAsComparingTheDatesDoes() {
        QFETCH(int, passo);
        QFETCH(bool, filtrada);
        QList<ContaPagar> contas;
        for (int i = 0; i < 3000; ++i) {
            ContaPagar c = conta(i % 4 == 0 ? "paga" : "aberta", 10 + i, 0);
            c.id = QString::number(i);
            c.fornecedorId = QStringLiteral("f%1").arg(i % 3);
            const QString dia = QDate(1990, 1, 1).addDays((i * 7919 % 401) * passo).toString(Qt::ISODate);
            c.vencimento = i % 97 == 5 ? QStringLiteral("sem data") : dia;
            if (i % 4 == 0 && i % 31 != 0)
                c.pagoEm = dia;
            contas.append(c);
        }
        PagarFiltros f;
        if (filtrada)
            f.fornecedorId = QStringLiteral("f1");
        std::vector<int> esperada;
        for (int i = 0; i < contas.size(); ++i)
            if (!filtrada || contas.at(i).fornecedorId == f.fornecedorId)
                esperada.push_back(i);
        std::stable_sort(esperada.begin(), esperada.end(), [&contas](int a, int b) {
            const std::optional<QDate> da = dataContaPagar(contas.at(a));
            const std::optional<QDate> db = dataContaPagar(contas.at(b));
            return da && db ? *da > *db : da.has_value() && !db.has_value();
        });
        std::vector<int> vistas;
        const std::vector<int> obtida =
            pagarOrdem(contas, f, [&vistas](int i, const ContaPagar&) { vistas.push_back(i); });
        QVERIFY(obtida == esperada);
        std::sort(vistas.begin(), vistas.end());
        std::vector<int> mantidas = esperada;
        std::sort(mantidas.begin(), mantidas.end());
        QVERIFY(vistas == mantidas);
    }

    // Over the demo: a partial payment through the dialog, a request of authorisation, reopening with its
    // confirmation; each ends with the screen's own message and the list read again.
    void lifeCycleOverTheService() {
        Harness h;
        auto s = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(s->contasSection() ? int(s->contasSection()->state()) : -1,
                                  int(AppAsyncSectionBase::State::Data), 10000);
        QTRY_VERIFY(!s->linhas().isEmpty());
        QCOMPARE(s->contagemLabel()->text(), QStringLiteral("Contas (%1)").arg(s->linhas().size()));
        QVERIFY(s->tituloTotais()->text().startsWith("Total a pagar — "));
        const int todas = s->linhas().size();
        s->setTab(PagarTab::Autorizadas);
        QVERIFY(s->linhas().size() < todas);
        const QString total = s->totalLabel()->text();
        s->setTab(PagarTab::Todas);
        QCOMPARE(s->totalLabel()->text(), total);

        ContaPagar redes = porDescricao(*s, "Reparo de redes");
        QCOMPARE(redes.status.toJson(), QString("autorizada"));
        QWidget* aberto = nullptr;
        connect(s.get(), &PagarScreen::dialogOpened, this, [&](QWidget* d) { aberto = d; });
        s->executar(redes, "Pagar");
        QTRY_VERIFY(aberto);
        auto* campo = aberto->findChild<QLineEdit*>("valorPago");
        QCOMPARE(campo->text(), QString("980,00"));
        QCOMPARE(campo->findChild<QLabel*>("appTextFieldPrefix")->text(), QString("R$ "));
        campo->setText("1.000,00");
        auto* dialog = qobject_cast<AppDialog*>(aberto);
        QVERIFY(!dialog->actionButton()->isEnabled());
        QCOMPARE(aberto->findChild<QLabel*>("statusPagamento")->text(),
                 QString("Informe um valor até R$ 980,00"));
        campo->setText("979,99");
        QCOMPARE(aberto->findChild<QLabel*>("statusPagamento")->text(),
                 QString("Saldo após pagamento: R$ 0,01"));
        campo->setText("100,00");
        dialog->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Pagamento parcial registrado."), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Reparo de redes").valorPago.valor(), 100.0, 10000);

        const ContaPagar aberta = porDescricao(*s, "Rancho da tripulação");
        QCOMPARE(aberta.status.toJson(), QString("aberta"));
        s->executar(aberta, "Solicitar autorização");
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Autorização solicitada."), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Rancho da tripulação").status.toJson(),
                                  QString("aguardando_autorizacao"), 10000);

        redes = porDescricao(*s, "Reparo de redes");
        QVERIFY(s->acoesDe(redes).contains("Voltar a pagar"));
        QVERIFY(!s->acoesDe(redes).contains("Excluir"));
        s->executar(redes, "Voltar a pagar");
        QTRY_VERIFY(h.confirmacao());
        QCOMPARE(h.confirmacao()->title(), QString("Voltar para a pagar?"));
        h.confirmacao()->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Conta voltou para a pagar."), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Reparo de redes").valorPago.valor(), 0.0, 10000);

        // The pending bundle pays with the date alone.
        const ContaPagar gelo = porDescricao(*s, "Gelo em escamas");
        QVERIFY(pagarPacotePendente(gelo));
        aberto = nullptr;
        s->executar(gelo, "Pagar");
        QTRY_VERIFY(aberto);
        QCOMPARE(qobject_cast<AppDialog*>(aberto)->title(), QString("Finalizar pacote de cheques"));
        QVERIFY(!aberto->findChild<QLineEdit*>("valorPago"));
        // The summary is label and value rows, never "Label: value" text.
        QMap<QString, QString> resumo;
        for (auto* linha : aberto->findChildren<AppInfoRow*>("resumoLinha"))
            resumo.insert(linha->findChildren<QLabel*>().value(0)->text(), linha->value());
        QCOMPARE(resumo.value("Categoria"), gelo.categoria);
        QCOMPARE(resumo.value("Valor original"), fmtBrlPrefixed(gelo.valor));
        QCOMPARE(resumo.value("Saldo da conta"), fmtBrlPrefixed(saldoPagar(gelo)));
        QVERIFY(resumo.contains("Cheques"));
        QVERIFY(resumo.contains("Total do pacote"));
        for (auto* texto : aberto->findChildren<QLabel*>())
            QVERIFY2(!texto->text().contains("Categoria:") && !texto->text().contains("Total do pacote:"),
                     qPrintable(texto->text()));
        qobject_cast<AppDialog*>(aberto)->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Pacote enviado como pagamento."), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Gelo em escamas").status.toJson(), QString("paga"),
                                  10000);

        // Deleting asks first; a cancelled question sends nothing.
        const ContaPagar diesel = porDescricao(*s, "Óleo diesel - abastecimento de saída");
        QVERIFY(s->acoesDe(diesel).contains("Excluir"));
        s->executar(diesel, "Excluir");
        QTRY_VERIFY(h.confirmacao());
        QCOMPARE(h.confirmacao()->title(), QString("Excluir conta a pagar?"));
        h.confirmacao()->cancelButton()->click();
        QTRY_VERIFY(!h.confirmacao());
        QCOMPARE(h.fixture.requestCount("DELETE", "/contas-pagar/" + diesel.id), 0);
        s->executar(diesel, "Excluir");
        QTRY_VERIFY(h.confirmacao());
        h.confirmacao()->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Conta excluída."), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, diesel.descricao).id, QString(), 10000);
    }

    // The pay dialog offers the balance in whole cents and accepts it, even for a balance kept with a
    // fraction of a cent; what the ledger cannot book (a third decimal, a minus, an exponent) is refused
    // with the field's message instead of becoming another amount.
    void payDialogOffersAndAcceptsWholeCents() {
        Harness h;
        h.fixture.server().store().exec("UPDATE contas_pagar SET valor = 2119.667, valor_pago = 0, "
                                        "status = 'autorizada' WHERE descricao = 'Reparo de redes'");
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!porDescricao(*s, "Reparo de redes").id.isEmpty(), 10000);
        QWidget* aberto = nullptr;
        connect(s.get(), &PagarScreen::dialogOpened, this, [&](QWidget* d) { aberto = d; });
        s->executar(porDescricao(*s, "Reparo de redes"), "Pagar");
        QTRY_VERIFY(aberto);
        auto* dialog = qobject_cast<AppDialog*>(aberto);
        auto* campo = aberto->findChild<QLineEdit*>("valorPago");
        auto* validacao = aberto->findChild<QLabel*>("validacaoValor");
        QCOMPARE(campo->text(), QString("2.119,67"));
        QVERIFY(dialog->actionButton()->isEnabled());
        QCOMPARE(aberto->findChild<QLabel*>("statusPagamento")->text(), QString("Pagamento quita a conta."));
        QVERIFY(validacao->isHidden());
        for (const char* texto : {"0,333", "-5", "1e15"}) {
            campo->selectAll();
            QTest::keyClicks(campo, QString::fromLatin1(texto));
            QCOMPARE(campo->text(), QString::fromLatin1(texto));
            QVERIFY2(!dialog->actionButton()->isEnabled(), texto);
            QVERIFY(!validacao->isHidden());
            QCOMPARE(validacao->text(), QString("Informe um valor válido"));
        }
        campo->selectAll();
        QTest::keyClicks(campo, "2.119,68");
        QCOMPARE(validacao->text(), QString("Valor não pode exceder R$ 2.119,67"));
        campo->selectAll();
        QTest::keyClicks(campo, "2.119,67");
        QVERIFY(validacao->isHidden());
        dialog->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Conta paga com sucesso."), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Reparo de redes").status.toJson(), QString("paga"),
                                  10000);
    }

    // A payable whose expense changed after the row showed it (a crew advance raised from 400 to 4.000) is
    // not authorised: the service's words say so, the list is read again and shows the new amount, and
    // authorising what it shows then goes through. Deleting that payable alone is refused: the expense takes
    // it along.
    void aPayableChangedSinceShownIsReadAgain() {
        Harness h;
        const QString token = h.session.value("access_token").toString();
        const auto escrever = [&](const std::string& metodo, const QString& caminho,
                                  const QJsonObject& corpo) {
            return call(h.fixture.port(), metodo, ("/v1" + caminho).toStdString(),
                        QJsonDocument(corpo).toJson(), token, 5000,
                        {{"Idempotency-Key", QUuid::createUuid().toString().toStdString()}});
        };
        const auto campos = [&](double valor) {
            return QJsonObject{{"barco_id", h.barco},
                               {"categoria", "Vale"},
                               {"descricao", "Vale do convés"},
                               {"valor", valor},
                               {"data", QDate::currentDate().addDays(5).toString(Qt::ISODate)},
                               {"origem", "vale_tripulacao"}};
        };
        const Answer criada = escrever("POST", "/despesas", campos(400));
        QCOMPARE(criada.status, 201);
        const QString despesa = criada.object().value("id").toString();
        const QString id = criada.object().value("conta_pagar_id").toString();
        QCOMPARE(escrever("POST", "/contas-pagar/" + id + "/solicitar-autorizacao", {}).status, 200);
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(porDescricao(*s, "Vale do convés").id == id, 10000);
        const ContaPagar mostrada = porDescricao(*s, "Vale do convés");
        QCOMPARE(mostrada.valor.valor(), 400.0);

        QCOMPARE(escrever("PUT", "/despesas/" + despesa + "/manual", campos(4000)).status, 200);
        s->executar(mostrada, "Autorizar");
        QTRY_COMPARE_WITH_TIMEOUT(
            h.mensagem(),
            QString("Esta conta a pagar foi alterada depois de exibida: confira o novo valor "
                    "e autorize de novo."),
            10000);
        QCOMPARE(h.fixture.server()
                     .store()
                     .scalar("SELECT status FROM contas_pagar WHERE id = ?", {id})
                     .toString(),
                 QString("aguardando_autorizacao"));
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Vale do convés").valor.valor(), 4000.0, 10000);

        s->executar(porDescricao(*s, "Vale do convés"), "Autorizar");
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Pagamento autorizado. Pronto para baixar."), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Vale do convés").status.toJson(), QString("autorizada"),
                                  10000);

        const ContaPagar autorizada = porDescricao(*s, "Vale do convés");
        QVERIFY(s->acoesDe(autorizada).contains("Excluir"));
        s->executar(autorizada, "Excluir");
        QTRY_VERIFY(h.confirmacao());
        h.confirmacao()->actionButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(h.mensagem().contains("exclua a despesa"), 10000);
        QCOMPARE(
            h.fixture.server().store().scalar("SELECT COUNT(*) FROM contas_pagar WHERE id = ?", {id}).toInt(),
            1);
    }

    // "Excluir" whose every answer is lost or unreadable after the service deleted the payable: the outcome
    // is unknown, so the list is read again and the row goes, as the service holds it, and the message says
    // so: no "not found", no plain failure whose "Tente novamente" invites a retry that cannot be made.
    void deleteWhoseAnswerIsLostShowsWhatTheServiceHolds_data() {
        QTest::addColumn<bool>("garbled");
        QTest::newRow("answer cut") << false;
        QTest::newRow("answer unreadable") << true;
    }
    void deleteWhoseAnswerIsLostShowsWhatTheServiceHolds() {
        QFETCH(bool, garbled);
        Harness h;
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!porDescricao(*s, "Óleo diesel - abastecimento de saída").id.isEmpty(),
                                 10000);
        const ContaPagar diesel = porDescricao(*s, "Óleo diesel - abastecimento de saída");
        standin::Fault fault;
        (garbled ? fault.malformedAfterHandling : fault.dropAfterHandling) = true;
        h.fixture.setFault("DELETE", "/contas-pagar/" + diesel.id, fault);
        s->executar(diesel, "Excluir");
        QTRY_VERIFY(h.confirmacao());
        h.confirmacao()->actionButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(h.fixture.requestCount("DELETE", "/contas-pagar/" + diesel.id) > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!s->mutation()->isBusy(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, diesel.descricao).id, QString(), 10000);
        QCOMPARE(h.mensagem(), kResultadoDesconhecido);
        QCOMPARE(h.fixture.server()
                     .store()
                     .scalar("SELECT COUNT(*) FROM contas_pagar WHERE id = ?", {diesel.id})
                     .toInt(),
                 0);
    }

    void payDialogStaysOpenUntilTheAnswer_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("booked"); // the service booked the payment whose answer was lost
        QTest::newRow("cut after booking") << "cut" << kResultadoDesconhecido << true;
        QTest::newRow("unreadable after booking") << "garbled" << kResultadoDesconhecido << true;
        QTest::newRow("malformed") << "malformed" << kResultadoDesconhecido << false;
        QTest::newRow("late") << "late" << kResultadoDesconhecido << true;
    }
    // "Pagar" whose answer is lost: the dialog stays open and busy while the payment is out, then keeps what
    // was typed and says what happened: not confirmed, the list read again (never "no connection" for an
    // answer cut by the service, nor a plain failure); the list is read again, so a payment the service
    // booked shows; "Pagar" again repeats the same intent and key, and the payment is booked once.
    void payDialogStaysOpenUntilTheAnswer() {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        QFETCH(bool, booked);
        // A late answer is one the client stops waiting for; the service books it once let go.
        Harness h(QStringLiteral("admin"), std::chrono::milliseconds(testsupport::scaledTimeout(1000)));
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!porDescricao(*s, "Reparo de redes").id.isEmpty(), 10000);
        const ContaPagar redes = porDescricao(*s, "Reparo de redes");
        const QString path = "/contas-pagar/" + redes.id + "/pagar";
        const auto pagoNoServico = [&] {
            return h.fixture.server()
                .store()
                .scalar("SELECT valor_pago FROM contas_pagar WHERE id = ?", {redes.id})
                .toDouble();
        };
        QCOMPARE(pagoNoServico(), 0.0);
        QPointer<AppDialog> dialog;
        connect(s.get(), &PagarScreen::dialogOpened, this,
                [&](QWidget* d) { dialog = qobject_cast<AppDialog*>(d); });
        s->executar(redes, "Pagar");
        QTRY_VERIFY(dialog);
        auto* campo = dialog->findChild<QLineEdit*>("valorPago");
        campo->selectAll();
        QTest::keyClicks(campo, "100,00");

        if (fault == "cut") {
            standin::Fault drop;
            drop.dropAfterHandling = true; // every attempt, the client's own resend included
            h.fixture.setFault("POST", path, drop);
        } else if (fault == "garbled") {
            standin::Fault garble;
            garble.malformedAfterHandling = true;
            h.fixture.setFault("POST", path, garble);
        } else if (fault == "malformed") {
            h.fixture.malformed("POST", path);
        } else {
            h.fixture.delay("POST", path, 600000); // until let go below
        }
        const int leiturasAntes = h.fixture.requestCount("GET", "/contas-pagar");
        dialog->actionButton()->click();
        // Busy while the payment is out: nothing can be changed, nothing closes it.
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->actionButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QVERIFY(!campo->isEnabled());
        dialog->reject(); // where Escape and a click outside end
        QVERIFY(dialog->isVisible());

        QTRY_VERIFY_WITH_TIMEOUT(!s->mutation()->isBusy(), 20000);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(campo->text(), QString("100,00"));
        QVERIFY(campo->isEnabled());
        QVERIFY(dialog->actionButton()->isEnabled());
        QTRY_COMPARE(h.mensagem(), text);
        if (fault == "late") {
            h.fixture.release();
            QTRY_COMPARE_WITH_TIMEOUT(pagoNoServico(), 100.0, 10000);
        }
        QCOMPARE(pagoNoServico(), booked ? 100.0 : 0.0);
        // The list was read again: a payment the service booked shows before anything is sent again.
        QTRY_VERIFY_WITH_TIMEOUT(h.fixture.requestCount("GET", "/contas-pagar") > leiturasAntes, 10000);
        if (fault == "cut" || fault == "garbled")
            QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Reparo de redes").valorPago.valor(), 100.0, 10000);

        QSet<QString> chaves;
        for (const auto& r : h.fixture.requests("POST", path))
            chaves.insert(r.header("Idempotency-Key"));
        h.fixture.clearFaults();
        dialog->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Pagamento parcial registrado."), 10000);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(pagoNoServico(), 100.0);
        QTRY_COMPARE_WITH_TIMEOUT(porDescricao(*s, "Reparo de redes").valorPago.valor(), 100.0, 10000);
        for (const auto& r : h.fixture.requests("POST", path))
            chaves.insert(r.header("Idempotency-Key"));
        QCOMPARE(chaves.size(), 1);
    }

    void noAccountShowsTheEmptyState_data() {
        QTest::addColumn<bool>("receber");
        QTest::addColumn<int>("largura");
        QTest::newRow("/pagar 1280") << false << 1280;
        QTest::newRow("/pagar 400") << false << 400;
        QTest::newRow("/receber 1280") << true << 1280;
        QTest::newRow("/receber 400") << true << 400;
    }
    void noAccountShowsTheEmptyState() {
        QFETCH(bool, receber);
        QFETCH(int, largura);
        Harness h;
        if (!receber) {
            auto s = h.open(largura);
            confereVazio(*s, largura);
            return;
        }
        h.window.resize(largura, 800);
        auto s = std::make_unique<ReceberScreen>(*h.container, h.router, &h.window);
        s->resize(largura, 800);
        s->show();
        confereVazio(*s, largura);
    }

    // A partly paid payable's amount and what was paid of it each show whole, one over the other, in the
    // wide table's amount column.
    void partPaymentShowsWholeUnderTheAmount() {
        Harness h;
        h.fixture.server().store().exec("UPDATE contas_pagar SET valor = 12345.67, valor_pago = 4000, "
                                        "status = 'autorizada' WHERE descricao = 'Reparo de redes'");
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(porDescricao(*s, "Reparo de redes").valorPago > Dinheiro(), 10000);
        QTRY_VERIFY(s->tabela()->isVisible());
        testsupport::settle();
        const QString pago = QStringLiteral("pago ") + fmtBrlPrefixed(4000);
        const QString valor = fmtBrlPrefixed(valorMostradoPagar(porDescricao(*s, "Reparo de redes")));
        QStringList vistos;
        for (const testsupport::DrawnText& run : testsupport::drawnTexts(&h.window))
            if (run.text.contains(QLatin1String("pago")) || run.text.startsWith(valor.left(6)))
                vistos << run.text;
        QVERIFY2(vistos.contains(pago) && vistos.contains(valor), qPrintable(vistos.join(" | ")));
        // The receivables' table shows what was received the same way.
        ContaReceber r;
        r.valor = Dinheiro(100);
        r.valorRecebido = Dinheiro(40);
        r.status = EstadoContaReceber::Parcial;
        QCOMPARE(colunasDeContas<ReceberLista>().at(2).cell(r).text.section(QLatin1Char('\n'), 1),
                 QStringLiteral("recebido ") + fmtBrlPrefixed(40));
    }

    // The wide row menu offers what the narrow row offers for the status: the one main action, then
    // reopen and delete.
    void wideMenuOffersTheNarrowRowsActions() {
        Harness h;
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!porDescricao(*s, "Rancho da tripulação").id.isEmpty(), 10000);
        const QStringList aberta = s->acoesDe(porDescricao(*s, "Rancho da tripulação"));
        QVERIFY(aberta.contains("Solicitar autorização"));
        QVERIFY(!aberta.contains("Autorizar"));
        QVERIFY(!aberta.contains("Pagar"));
        const QStringList autorizada = s->acoesDe(porDescricao(*s, "Reparo de redes"));
        QVERIFY(autorizada.contains("Pagar"));
        QVERIFY(!autorizada.contains("Solicitar autorização"));
        QVERIFY(!autorizada.contains("Autorizar"));
    }

    // The quick reading of "yyyy-MM-dd" dates gives what the general ISO reader gives, and leaves every
    // other text (and dates that do not exist) to it.
    // The lists' wrapping labels keep their sizes, also for every other label asked the same: after any
    // change of what a size is made from, each must answer as a plain label set up the same way.
    void listLabelsSizeAsAPlainLabel_data() {
        QTest::addColumn<QString>("change");
        for (const char* c : {"none", "text", "font", "margins", "minimum width", "maximum width", "indent",
                              "margin", "alignment", "no wrap", "right to left", "rich text"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void listLabelsSizeAsAPlainLabel() {
        QFETCH(QString, change);
        const QString texto =
            QStringLiteral("Solicite autorização para liberar o pagamento. Contas autorizadas "
                           "ficam disponíveis para pagamento.");
        const QList<int> larguras{0, 60, 140, 300, 2000};
        const auto perguntar = [&](const QLabel& l) {
            QList<int> r{l.sizeHint().width(), l.sizeHint().height(), l.minimumSizeHint().width(),
                         l.minimumSizeHint().height()};
            for (const int w : larguras)
                r << l.heightForWidth(w);
            return r;
        };
        // Another label of the same text was asked first: its answers are kept for all.
        std::unique_ptr<QLabel> primeiro(rotuloLista(texto));
        perguntar(*primeiro);
        std::unique_ptr<QLabel> rotulo(rotuloLista(texto));
        QLabel plano(texto);
        plano.setWordWrap(true);
        QCOMPARE(perguntar(*rotulo), perguntar(plano));
        const auto mudar = [&](QLabel& l) {
            if (change == QLatin1String("text"))
                l.setText(texto + QStringLiteral(" Mais uma frase longa no fim."));
            else if (change == QLatin1String("font"))
                l.setFont(QFont(l.font().family(), 19, QFont::Bold));
            else if (change == QLatin1String("margins"))
                l.setContentsMargins(7, 3, 11, 5);
            else if (change == QLatin1String("minimum width"))
                l.setMinimumWidth(220);
            else if (change == QLatin1String("maximum width"))
                l.setMaximumWidth(180);
            else if (change == QLatin1String("indent"))
                l.setIndent(24);
            else if (change == QLatin1String("margin"))
                l.setMargin(9);
            else if (change == QLatin1String("alignment"))
                l.setAlignment(Qt::AlignRight | Qt::AlignBottom);
            else if (change == QLatin1String("no wrap"))
                l.setWordWrap(false);
            else if (change == QLatin1String("right to left"))
                l.setLayoutDirection(Qt::RightToLeft);
            else if (change == QLatin1String("rich text"))
                l.setText(QStringLiteral("<b>Solicite</b> autorização para <i>liberar</i> o pagamento."));
        };
        mudar(*rotulo);
        mudar(plano);
        QCOMPARE(perguntar(*rotulo), perguntar(plano));
        // Changed back, it answers as before the change.
        std::unique_ptr<QLabel> outro(rotuloLista(texto));
        QCOMPARE(perguntar(*outro), perguntar(*primeiro));
    }

    void isoDatesReadAsTheGeneralReader_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("rapida");
        QTest::newRow("plain") << "2025-05-02" << true;
        QTest::newRow("leap day") << "2024-02-29" << true;
        QTest::newRow("first year") << "0001-01-01" << true;
        QTest::newRow("year zero") << "0000-01-01" << false;
        QTest::newRow("no such day") << "2025-02-29" << false;
        QTest::newRow("leap day of a 400th year") << "2000-02-29" << true;
        QTest::newRow("no leap day in a 100th year") << "1900-02-29" << false;
        QTest::newRow("last day of February") << "2023-02-28" << true;
        QTest::newRow("1 March after a leap day") << "2024-03-01" << true;
        QTest::newRow("31 in a 30-day month") << "2025-04-31" << false;
        QTest::newRow("year's last day") << "2025-12-31" << true;
        QTest::newRow("last year of four digits") << "9999-12-31" << true;
        QTest::newRow("day zero") << "2025-05-00" << false;
        QTest::newRow("month zero") << "2025-00-10" << false;
        QTest::newRow("month 13") << "2025-13-01" << false;
        QTest::newRow("short month") << "2025-5-02" << false;
        QTest::newRow("with time") << "2025-05-02T10:00:00Z" << false;
        QTest::newRow("slashes") << "2025/05/02" << false;
        QTest::newRow("leading space") << " 2025-05-0" << false;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٢٠٢٥-٠٥-٠٢") << false;
        QTest::newRow("sign in month") << "2025-+5-02" << false;
    }
    void isoDatesReadAsTheGeneralReader() {
        QFETCH(QString, texto);
        QFETCH(bool, rapida);
        const std::optional<QDate> lida = dataIsoSimples(texto);
        QCOMPARE(lida.has_value(), rapida);
        if (lida)
            QCOMPARE(*lida, QDate::fromString(texto, Qt::ISODate));
        ContaPagar c;
        c.status = decltype(c.status)::fromJson(QStringLiteral("aberta"));
        c.vencimento = texto;
        QDate geral = QDate::fromString(texto, Qt::ISODate);
        if (!geral.isValid())
            geral = QDateTime::fromString(texto, Qt::ISODate).date();
        QCOMPARE(dataContaPagar(c), geral.isValid() ? std::optional<QDate>(geral) : std::nullopt);
    }

    // Every day of eight centuries, leap days and century years among them, reads as the general reader
    // reads it.
    void everyDayReadsAsTheGeneralReader() {
        for (QDate d(1600, 1, 1); d <= QDate(2400, 12, 31); d = d.addDays(1)) {
            const std::optional<QDate> lida = dataIsoSimples(d.toString(Qt::ISODate));
            if (!lida || *lida != d)
                QFAIL(qPrintable(d.toString(Qt::ISODate)));
        }
    }

    void datesReadWithThePayableTellWhatTheirTextsTell_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonValue>("vencimento"); // undefined: not sent
        QTest::addColumn<QJsonValue>("pagoEm");
        const QJsonValue nada(QJsonValue::Undefined);
        QTest::newRow("plain") << "aberta" << QJsonValue("2025-03-05") << nada;
        QTest::newRow("29 February of a leap year") << "vencida" << QJsonValue("2024-02-29") << nada;
        QTest::newRow("29 February of a common year") << "aberta" << QJsonValue("2025-02-29") << nada;
        QTest::newRow("29 February of a 100th year") << "aberta" << QJsonValue("1900-02-29") << nada;
        QTest::newRow("month 13") << "aberta" << QJsonValue("2025-13-05") << nada;
        QTest::newRow("day 00") << "aberta" << QJsonValue("2025-03-00") << nada;
        QTest::newRow("year 0000") << "aberta" << QJsonValue("0000-03-05") << nada;
        QTest::newRow("a date and time") << "aberta" << QJsonValue("2025-03-05T10:00:00Z") << nada;
        QTest::newRow("empty") << "aberta" << QJsonValue("") << nada;
        QTest::newRow("not sent") << "aberta" << nada << nada;
        QTest::newRow("a leading space") << "aberta" << QJsonValue(" 2025-03-05") << nada;
        QTest::newRow("paid, dated by its payment")
            << "paga" << QJsonValue("2025-03-05") << QJsonValue("2025-04-01");
        QTest::newRow("paid, the payment with a time")
            << "paga" << QJsonValue("2025-03-05") << QJsonValue("2025-04-01T09:30:00-03:00");
        QTest::newRow("paid, the payment on a day that does not exist")
            << "paga" << QJsonValue("2025-03-05") << QJsonValue("2025-04-31");
        QTest::newRow("paid without a payment date") << "paga" << QJsonValue("2025-03-05") << nada;
        QTest::newRow("open, a payment date sent all the same")
            << "aberta" << QJsonValue("2025-03-05") << QJsonValue("2025-01-02");
    }
    // A payable's dates are read into numbers where the list is decoded: the list's order and filters,
    // the table's order by the due date and the key of the date a row shows read those numbers, and each
    // tells what the general readers tell of the text, which is written back as it came.
    void datesReadWithThePayableTellWhatTheirTextsTell() {
        QFETCH(QString, status);
        QFETCH(QJsonValue, vencimento);
        QFETCH(QJsonValue, pagoEm);
        QJsonObject o{{"id", "p1"}, {"categoria", "Gelo"}, {"descricao", "Gelo"}, {"status", status}};
        if (!vencimento.isUndefined())
            o.insert(QStringLiteral("vencimento"), vencimento);
        if (!pagoEm.isUndefined())
            o.insert(QStringLiteral("pago_em"), pagoEm);
        const ContaPagar c = ContaPagar::fromJson(o);

        const auto geral = [](const QString& texto) -> std::optional<QDate> {
            QDate d = QDate::fromString(texto, Qt::ISODate);
            if (!d.isValid())
                d = QDateTime::fromString(texto, Qt::ISODate).date();
            return d.isValid() ? std::optional(d) : std::nullopt;
        };
        const bool paga = status == QLatin1String("paga");
        QCOMPARE(dataContaPagar(c), paga ? (pagoEm.isString() ? geral(pagoEm.toString()) : std::nullopt)
                                         : geral(vencimento.toString()));
        QList<const DataDoServico*> datas{&c.vencimento};
        if (c.pagoEm)
            datas << &*c.pagoEm;
        for (const DataDoServico* d : datas) {
            QCOMPARE(d->numero(), AppSortKey::isoDateNumber(d->texto()));
            QCOMPARE(d->dataSimples(), dataIsoSimples(d->texto()));
        }
        QCOMPARE(PagarLista::numeroDoVencimento(c), AppSortKey::isoDateNumber(vencimento.toString()));
        const std::uint16_t chave = PagarLista::chaveDaDataDaLinha(c, PagarLista::numeroDoVencimento(c));
        QCOMPARE(chave,
                 chaveDaDataCurta(paga && pagoEm.isString() ? pagoEm.toString() : vencimento.toString()));

        const QJsonObject escrita = QJsonDocument::fromJson(c.toJson().toJson()).object();
        QCOMPARE(escrita.value(QStringLiteral("vencimento")), QJsonValue(vencimento.toString()));
        QCOMPARE(escrita.value(QStringLiteral("pago_em")), pagoEm.isUndefined() ? QJsonValue() : pagoEm);

        // Another text set in its place carries its own numbers.
        ContaPagar outra = c;
        outra.vencimento = QStringLiteral("2031-07-09");
        outra.pagoEm = QStringLiteral("2031-08-10");
        QCOMPARE(outra.vencimento.numero(), std::optional<qint32>(20310709));
        QCOMPARE(dataContaPagar(outra), std::optional(paga ? QDate(2031, 8, 10) : QDate(2031, 7, 9)));
        outra.vencimento = c.vencimento.texto();
        QCOMPARE(outra.vencimento.numero(), c.vencimento.numero());
        QCOMPARE(outra.vencimento.dataSimples(), c.vencimento.dataSimples());
    }

    // Opened narrow, the screen builds no table; widened, the table appears with the rows of the tab in view
    // (sorted by due date), follows a tab change, and the list shows the same rows when the window narrows.
    // Tab reaches every control a user can act on, in reading order, on the screen wide and narrow, in the
    // pay dialog and in the approval modal of a payable; no scroll area is a stop.
    void tabChainReachesEveryControl_data() {
        QTest::addColumn<QString>("sujeito");
        QTest::addColumn<QStringList>("paradas"); // the named stops, in this order round the chain
        const QStringList filtros{"fornecedor", "dataInicial", "dataFinal", "tab0",
                                  "tab1",       "tab2",        "tab3",      "tab4"};
        QTest::newRow("/pagar 1280") << "pagar1280"
                                     << QStringList{"voltarTopo"} + filtros + QStringList{"tabela"};
        QTest::newRow("/pagar 400") << "pagar400" << filtros + QStringList{"lista"};
        QTest::newRow("Registrar pagamento")
            << "pagamento" << QStringList{"valorPago", "dataPagamento", "cancelar", "acao"};
        QTest::newRow("aprovação de conta a pagar")
            << "aprovacao" << QStringList{"modalFechar", "recusar", "autorizar"};
        QTest::newRow("aprovação sem recusa")
            << "aprovacaoSemRecusa" << QStringList{"modalFechar", "autorizar"};
        QTest::newRow("aprovação sem permissão") << "aprovacaoSemPermissao" << QStringList{"modalFechar"};
    }
    void tabChainReachesEveryControl() {
        QFETCH(QString, sujeito);
        QFETCH(QStringList, paradas);
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.open(sujeito == "pagar400" ? 400 : 1280);
        QTRY_VERIFY_WITH_TIMEOUT(!porDescricao(*s, "Reparo de redes").id.isEmpty(), 10000);
        QWidget* area = s.get();
        if (sujeito == "pagamento") {
            QWidget* aberto = nullptr;
            connect(s.get(), &PagarScreen::dialogOpened, this, [&](QWidget* d) { aberto = d; });
            s->executar(porDescricao(*s, "Reparo de redes"), "Pagar");
            QTRY_VERIFY(aberto && aberto->isVisible());
            area = aberto;
        } else if (sujeito.startsWith("aprovacao")) {
            AprovacaoInfo info;
            info.titulo = QStringLiteral("Reparo de redes");
            info.valor = Dinheiro(980);
            info.linhas = {{QStringLiteral("Vencimento"), QStringLiteral("05/03/2025")}};
            if (sujeito != "aprovacaoSemRecusa")
                info.contaPagarId = porDescricao(*s, "Reparo de redes").id;
            auto* modal = new HomeAprovacaoModal(s.get(), info, sujeito != "aprovacaoSemPermissao");
            modal->open();
            QTRY_VERIFY(modal->isVisible());
            area = modal;
        }
        testsupport::settle();
        QApplication::setActiveWindow(&h.window);
        const QString falha = testsupport::tabChainFault(&h.window, area, paradas);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
    }

    // A clerk works the payables with the keys alone: Tab into the table, the arrows to the row, Enter for
    // its menu, the arrows and Enter for the action (Enter again in the pay dialog pays the balance offered).
    // Escape closes the menu and leaves the keys on the row. The list reads itself again after the write and
    // shows its loading look meanwhile: the page comes back where it was, scrolled down to the row, with the
    // keys on it, and they never wandered off on the way.
    void clerkWorksThePayablesWithKeysOnly_data() {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("request") << "Rancho da tripulação"
                                 << "Solicitar autorização"
                                 << "Autorização solicitada.";
        QTest::newRow("approve") << "Revisão do motor"
                                 << "Autorizar"
                                 << "Pagamento autorizado. Pronto para baixar.";
        QTest::newRow("pay") << "Reparo de redes"
                             << "Pagar"
                             << "Conta paga com sucesso.";
    }
    void clerkWorksThePayablesWithKeysOnly() {
        QFETCH(QString, descricao);
        QFETCH(QString, acao);
        QFETCH(QString, mensagem);
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!porDescricao(*s, descricao).id.isEmpty(), 10000);
        AppDataTable<ContaPagar>* tabela = s->tabela();
        QTRY_VERIFY(tabela->isVisible());
        QPushButton* ultimaAba = s->tabButtons().constLast();
        ultimaAba->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(ultimaAba, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), tabela->view());
        int alvo = -1;
        for (int i = 0; i < tabela->displayedRowCount(); ++i)
            if (tabela->displayedRow(i).descricao == descricao)
                alvo = i;
        QVERIFY(alvo >= 0);
        QMenu* menu = testsupport::openRowMenuWithKeys(tabela, alvo);
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The offscreen platform gives the window no activation back after a popup, as a desktop does: the
        // window's own focus widget is where the keys go.
        QCOMPARE(h.window.focusWidget(), tabela->view());
        QApplication::setActiveWindow(&h.window);
        QCOMPARE(tabela->currentRow(), std::optional<int>(alvo));
        // A low window, so that the page scrolls down to the row.
        h.window.resize(1280, 480);
        s->resize(1280, 480);
        testsupport::settle();
        QScrollBar* barra = testsupport::scrollPageToRow(tabela, alvo);
        QVERIFY2(barra, "the page is too short to scroll");
        const int lugar = barra->value();
        QVERIFY((menu = testsupport::openRowMenuWithKeys(tabela, alvo)));
        QVERIFY(testsupport::chooseWithKeys(menu, acao));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QApplication::setActiveWindow(&h.window);
        testsupport::FocusStrays desvios(tabela->view());
        if (acao == "Pagar") {
            QTRY_VERIFY(h.confirmacao() && h.confirmacao()->isAncestorOf(h.window.focusWidget()));
            QTest::keyClick(h.window.focusWidget(), Qt::Key_Return);
        }
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), mensagem, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            s->contasSection()->state() == AppAsyncSectionBase::State::Data && h.answersArrived(), 10000);
        // The keys are back on the table, at the same place, for the next row.
        QTRY_COMPARE(h.window.focusWidget(), tabela->view());
        QCOMPARE(tabela->currentRow(), std::optional<int>(alvo));
        QTRY_COMPARE(barra->value(), lugar);
        QVERIFY2(desvios.seen().isEmpty(), qPrintable(desvios.seen().join(QStringLiteral(", "))));
    }

    // The same at 400 wide, on the list of rows: after the write the list reads itself again and comes back
    // where it was, the keys on the row of the payable acted on (not on the first row, where the next Enter
    // would act on another payable).
    void narrowListKeepsTheRowOfTheWrite_data() {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("request") << "Solicitar autorização"
                                 << "Autorização solicitada.";
        QTest::newRow("approve") << "Autorizar"
                                 << "Pagamento autorizado. Pronto para baixar.";
        QTest::newRow("pay") << "Pagar"
                             << "Conta paga com sucesso.";
    }
    void narrowListKeepsTheRowOfTheWrite() {
        QFETCH(QString, acao);
        QFETCH(QString, mensagem);
        Harness h;
        // The demo's one payable awaiting authorisation falls due last, the first row of the newest first:
        // due tomorrow, it stands among the others.
        h.fixture.server().store().exec(
            "UPDATE contas_pagar SET vencimento = ? WHERE descricao = 'Revisão do motor'",
            {QDate::currentDate().addDays(1).toString(Qt::ISODate)});
        QApplication::setActiveWindow(&h.window);
        auto s = h.open(400);
        QTRY_VERIFY_WITH_TIMEOUT(!s->linhas().isEmpty(), 10000);
        AppRowList* lista = s->lista();
        QTRY_VERIFY(lista->isVisible());
        // A payable that offers the action, below the first row.
        QString id;
        for (int i = 1; i < s->linhas().size() && id.isEmpty(); ++i)
            if (s->acoesDe(s->linhas().at(i)).contains(acao) && !pagarPacotePendente(s->linhas().at(i)))
                id = s->linhas().at(i).id;
        QVERIFY2(!id.isEmpty(), "no payable below the first row offers the action");
        const auto linhaDaConta = [&] {
            const QList<ContaPagar> linhas = s->linhas();
            for (int i = 0; i < linhas.size(); ++i)
                if (linhas.at(i).id == id)
                    return i;
            return -1;
        };
        const int alvo = linhaDaConta();
        h.window.resize(400, 480);
        s->resize(400, 480);
        testsupport::settle();
        lista->setFocus(Qt::TabFocusReason);
        testsupport::moveToRowWithKeys(lista, alvo);
        QScrollBar* barra = testsupport::scrollPageToRow(lista, alvo);
        QVERIFY2(barra, "the page is too short to scroll");
        const int lugar = barra->value();
        QMenu* menu = testsupport::openRowMenuWithKeys(lista, alvo);
        QVERIFY(menu);
        QVERIFY(testsupport::chooseWithKeys(menu, acao));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QApplication::setActiveWindow(&h.window);
        testsupport::FocusStrays desvios(lista);
        if (acao == "Pagar") {
            QTRY_VERIFY(h.confirmacao() && h.confirmacao()->isAncestorOf(h.window.focusWidget()));
            QTest::keyClick(h.window.focusWidget(), Qt::Key_Return);
        }
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), mensagem, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            s->contasSection()->state() == AppAsyncSectionBase::State::Data && h.answersArrived(), 10000);
        QTRY_COMPARE(h.window.focusWidget(), static_cast<QWidget*>(lista));
        QVERIFY(lista->currentIndex().isValid());
        QCOMPARE(lista->currentIndex().row(), linhaDaConta());
        QTRY_COMPARE(barra->value(), lugar);
        QVERIFY2(desvios.seen().isEmpty(), qPrintable(desvios.seen().join(QStringLiteral(", "))));
    }

    // A page at its top stays at its top as the window narrows, also with the keys on the wide table, which
    // the narrow face hides (the focus moved on to the list far below, and the page followed it).
    void narrowingKeepsThePageAtItsTop() {
        Harness h;
        QApplication::setActiveWindow(&h.window);
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!s->linhas().isEmpty(), 10000);
        QTRY_VERIFY(s->tabela()->isVisible());
        QScrollBar* barra = s->findChild<AppPageScaffold*>()->scrollArea()->verticalScrollBar();
        s->tabela()->view()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), s->tabela()->view());
        barra->setValue(0);
        testsupport::settle();
        h.window.resize(400, 800);
        s->resize(400, 800);
        QTRY_VERIFY(s->lista()->isVisible());
        testsupport::settle();
        QCOMPARE(barra->value(), 0);
    }

    // The figures under the total stand four in a row from 600 wide and two in a row below it, whatever
    // widths the screen went through; each is in the grid once. `larguras`: the width it opens at, then each
    // resize.
    void figuresFollowTheWidth_data() {
        QTest::addColumn<QList<int>>("larguras");
        QTest::newRow("opened wide") << QList<int>{1280};
        QTest::newRow("opened narrow") << QList<int>{400};
        QTest::newRow("wide, then narrow") << QList<int>{1280, 500};
        QTest::newRow("narrow, then wide") << QList<int>{400, 700};
        QTest::newRow("wide, narrow, wide again") << QList<int>{1280, 400, 1024};
        QTest::newRow("narrower, still four in a row") << QList<int>{1280, 600};
    }
    void figuresFollowTheWidth() {
        QFETCH(QList<int>, larguras);
        Harness h;
        auto s = h.open(larguras.first());
        QTRY_VERIFY_WITH_TIMEOUT(!s->linhas().isEmpty(), 10000);
        for (const int largura : larguras.mid(1)) {
            h.window.resize(largura, 800);
            s->resize(largura, 800);
        }
        auto* totais = s->findChild<QWidget*>(QStringLiteral("totais"));
        QVERIFY(totais);
        auto* grade = totais->findChild<QGridLayout*>();
        QVERIFY(grade);
        const int porLinha = larguras.last() >= 600 ? 4 : 2;
        const QStringList nomes{QStringLiteral("aPagar"), QStringLiteral("atrasado"),
                                QStringLiteral("aguardando"), QStringLiteral("pago")};
        QCOMPARE(grade->count(), int(nomes.size()));
        for (int i = 0; i < nomes.size(); ++i) {
            auto* valor = totais->findChild<QLabel*>(nomes.at(i));
            QVERIFY(valor);
            const int indice = grade->indexOf(valor->parentWidget());
            QVERIFY(indice >= 0);
            int linha = -1, coluna = -1, linhas = 0, colunas = 0;
            grade->getItemPosition(indice, &linha, &coluna, &linhas, &colunas);
            QCOMPARE(linha, i / porLinha);
            QCOMPARE(coluna, i % porLinha);
        }
    }

    void tableBuiltWhenTheWideFaceFirstShows() {
        Harness h;
        auto s = h.open(400);
        QTRY_VERIFY_WITH_TIMEOUT(!s->linhas().isEmpty(), 10000);
        QVERIFY(!s->findChild<AppDataTableBase*>(QStringLiteral("tabela")));
        QCOMPARE(s->lista()->model()->rowCount(), s->linhas().size());
        const auto ids = [](const QList<ContaPagar>& contas) {
            QStringList out;
            for (const ContaPagar& c : contas)
                out << c.id;
            out.sort();
            return out;
        };
        for (const PagarTab tab : {PagarTab::APagar, PagarTab::Todas}) {
            s->setTab(tab);
            h.window.resize(1280, 800);
            s->resize(1280, 800);
            QTRY_VERIFY(s->findChild<AppDataTableBase*>(QStringLiteral("tabela")));
            AppDataTable<ContaPagar>* tabela = s->tabela();
            QTRY_VERIFY(tabela->isVisibleTo(s.get()));
            QVERIFY(!s->lista()->isVisibleTo(s.get()));
            QCOMPARE(tabela->displayedRowCount(), s->linhas().size());
            QCOMPARE(ids(tabela->displayedRows()), ids(s->linhas()));
            for (int i = 1; i < tabela->displayedRowCount(); ++i)
                QVERIFY(tabela->displayedRow(i - 1).vencimento.texto() <=
                        tabela->displayedRow(i).vencimento.texto());
            h.window.resize(400, 800);
            s->resize(400, 800);
            QTRY_VERIFY(s->lista()->isVisibleTo(s.get()));
            QVERIFY(!tabela->isVisibleTo(s.get()));
            QCOMPARE(s->lista()->model()->rowCount(), s->linhas().size());
        }
        QCOMPARE(s->findChildren<AppDataTableBase*>().size(), 1); // built once
    }

    // Every sort of the wide table shows the rows as a stable sort by that column of the screen's rows
    // does: equal keys in the screen's order (newest first by the date each shows), whatever column was
    // sorted before. `contas` are "due date|amount|status|paid on" ("-": none).
    void tableSortsKeepTheScreensOrderForEqualKeys_data() {
        QTest::addColumn<QStringList>("contas");
        QTest::newRow("equal due dates, paid on other days") << QStringList{
            "2031-04-01|250|paga|2031-04-03", "2031-04-01|250|aberta|-", "2031-04-01|250|paga|2031-04-02",
            "2031-04-01|250|autorizada|-", "2031-03-30|250|paga|2031-04-05"};
        QTest::newRow("equal amounts over several due dates")
            << QStringList{"2031-05-02|80|aberta|-", "2031-05-01|80|vencida|-", "2031-05-03|80|aberta|-",
                           "2031-05-01|80|paga|2031-05-09", "2031-05-02|80|aguardando_autorizacao|-"};
        QTest::newRow("a due date with a time among plain ones")
            << QStringList{"2031-06-01T10:00:00|90|aberta|-", "2031-06-01|90|aberta|-",
                           "2031-06-01|90|paga|2031-06-02", "2031-05-31|90|aberta|-"};
        // Enough rows to be ordered by counting: due dates shared by many, paid ones listed by the day they
        // were paid (in an order of their own), and the same with an undated one among them.
        const auto muitas = [](bool semData) {
            static const char* const estados[] = {"aberta", "paga", "vencida", "autorizada", "paga"};
            QStringList out;
            for (int i = 0; i < 400; ++i) {
                const QString estado = QString::fromLatin1(estados[i % 5]);
                const QDate vence = QDate(2031, 1, 1).addDays(i * 7919 % 23);
                const QString pago = estado == QLatin1String("paga")
                                         ? QDate(2031, 3, 1).addDays(-(i * 31 % 17)).toString(Qt::ISODate)
                                         : QStringLiteral("-");
                out << QStringLiteral("%1|%2|%3|%4")
                           .arg(semData && i == 211 ? QString() : vence.toString(Qt::ISODate))
                           .arg(10 + i % 3)
                           .arg(estado, pago);
            }
            return out;
        };
        QTest::newRow("hundreds, paid ones listed by the day they were paid") << muitas(false);
        QTest::newRow("hundreds, one undated") << muitas(true);
    }
    void tableSortsKeepTheScreensOrderForEqualKeys() {
        QFETCH(QStringList, contas);
        Harness h;
        standin::Store& store = h.fixture.server().store();
        const QString contaId =
            store.scalar("SELECT conta_id FROM barcos WHERE id = ?", {h.barco}).toString();
        for (int i = 0; i < contas.size(); ++i) {
            const QStringList c = contas.at(i).split(QLatin1Char('|'));
            store.exec("INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                       "valor_pago, vencimento, status, pago_em) VALUES (?, ?, ?, 'Gelo', ?, ?, ?, ?, ?, ?)",
                       {QStringLiteral("empate-%1").arg(i), contaId, h.barco,
                        QStringLiteral("Empate %1").arg(i), c.at(1).toDouble(),
                        c.at(2) == QLatin1String("paga") ? c.at(1).toDouble() : 0.0, c.at(0), c.at(2),
                        c.at(3) == QLatin1String("-") ? QVariant() : QVariant(c.at(3))});
        }
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(
            !porDescricao(*s, QStringLiteral("Empate %1").arg(contas.size() - 1)).id.isEmpty(), 10000);
        AppDataTable<ContaPagar>* tabela = s->tabela();
        QTRY_VERIFY(tabela->isVisible());
        const auto ids = [](const QList<ContaPagar>& lista) {
            QStringList out;
            for (const ContaPagar& c : lista)
                out << c.id;
            return out;
        };
        const auto esperado = [&](int coluna, bool subindo) {
            QList<ContaPagar> linhas = s->linhas();
            const auto& chave = tabela->columns().at(coluna).sortKey;
            std::stable_sort(linhas.begin(), linhas.end(),
                             [&chave](const ContaPagar& a, const ContaPagar& b) {
                                 return AppSortKey::compare(chave(a), chave(b)) < 0;
                             });
            if (!subindo)
                std::reverse(linhas.begin(), linhas.end());
            return ids(linhas);
        };
        const auto ordenar = [&](int coluna, bool subindo) {
            for (int i = 0; i < 2 && (tabela->activeColumn() != coluna || tabela->ascending() != subindo);
                 ++i)
                tabela->tapHeader(coluna);
            QCOMPARE(tabela->activeColumn(), std::optional<int>(coluna));
            QCOMPARE(tabela->ascending(), subindo);
        };
        // As it opens (by due date, rising), then each column both ways, back to the due date after
        // another column, and on another tab.
        QCOMPARE(tabela->activeColumn(), std::optional<int>(1));
        QCOMPARE(ids(tabela->displayedRows()), esperado(1, true));
        for (const auto& [coluna, subindo] : std::vector<std::pair<int, bool>>{
                 {1, false}, {2, true}, {2, false}, {0, true}, {3, true}, {1, true}, {2, true}}) {
            ordenar(coluna, subindo);
            QCOMPARE(ids(tabela->displayedRows()), esperado(coluna, subindo));
        }
        s->setTab(PagarTab::APagar);
        QCOMPARE(ids(tabela->displayedRows()), esperado(2, true));
        ordenar(1, true);
        QCOMPARE(ids(tabela->displayedRows()), esperado(1, true));
    }

    // The figures over the table are the totals of the payables the filters keep, whatever the tab, added
    // newest first: each to the cent, as the list's own totals read.
    void figuresAreTheTotalsOfTheKeptPayables() {
        Harness h;
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!s->linhas().isEmpty(), 10000);
        const QList<ContaPagar> todas =
            h.container->read(contasPagarProvider(std::optional<QString>(h.barco))).value();
        QVERIFY(todas.size() > 1);
        PagarFiltros doFornecedor;
        doFornecedor.fornecedorId = todas.last().fornecedorId;
        for (const auto& [tab, filtros] : std::vector<std::pair<PagarTab, PagarFiltros>>{
                 {PagarTab::Todas, {}}, {PagarTab::Pagos, {}}, {PagarTab::APagar, doFornecedor}}) {
            s->setFiltros(filtros);
            s->setTab(tab);
            const PagarTotais t = pagarTotais(pagarFiltradas(todas, filtros));
            QCOMPARE(s->aPagarLabel()->text(), fmtBrlPrefixed(t.aPagar));
            QCOMPARE(s->atrasadoLabel()->text(), fmtBrlPrefixed(t.atrasado));
            QCOMPARE(s->aguardandoLabel()->text(), fmtBrlPrefixed(t.aguardando));
            QCOMPARE(s->pagoLabel()->text(), fmtBrlPrefixed(t.pago));
            QCOMPARE(s->totalLabel()->text(), fmtBrlPrefixed(t.total()));
        }
    }

    // A reload shows the payables read again, whether they came back unchanged (what was made of the list
    // before is kept for them) or with any field of one changed: the rows, their texts, the columns' widths
    // and the figures are those of a screen opened anew over them.
    void aReloadShowsWhatChanged_data() {
        QTest::addColumn<QString>("mudanca"); // what changes in the first payable shown; empty: nothing
        QTest::newRow("nothing") << "";
        QTest::newRow("a description wider than any") << "descricao = 'Fornecedor de gelo, diesel, rancho e "
                                                         "redes do litoral norte e do litoral sul'";
        QTest::newRow("the amount, three digits more") << "valor = valor * 1000 + 0.07";
        QTest::newRow("a part paid") << "valor_pago = 1.5";
        QTest::newRow("paid") << "status = 'paga', pago_em = '2024-12-31', valor_pago = valor";
        QTest::newRow("the due date") << "vencimento = '2031-01-02'";
        QTest::newRow("a field no row shows") << "solicitado_por = 'outra pessoa'";
    }
    void aReloadShowsWhatChanged() {
        QFETCH(QString, mudanca);
        Harness h;
        auto s = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(s->contasSection() && !s->linhas().isEmpty() &&
                                     s->tabela()->displayedRowCount() == s->linhas().size(),
                                 10000);
        const QList<ContaPagar> antes = s->tabela()->rows();
        if (!mudanca.isEmpty())
            h.fixture.server().store().exec(
                QStringLiteral("UPDATE contas_pagar SET %1 WHERE id = ?").arg(mudanca),
                {s->tabela()->displayedRow(0).id});
        // Read again: the section shows the loading state, then the payables.
        std::vector<AppAsyncSectionBase::State> desenhos;
        connect(s->contasSection(), &AppAsyncSectionBase::rendered, this,
                [&desenhos](AppAsyncSectionBase::State e) { desenhos.push_back(e); });
        invalidateFinanceiroBarco(*h.container, h.barco);
        QTRY_VERIFY_WITH_TIMEOUT(desenhos.size() >= 2 && desenhos.back() == AppAsyncSectionBase::State::Data,
                                 10000);
        testsupport::settle();
        const QList<ContaPagar> lidas =
            h.container->read(contasPagarProvider(std::optional<QString>(h.barco))).value();
        QVERIFY(s->tabela()->rows().isSharedWith(lidas));
        QCOMPARE(s->tabela()->rows() == antes, mudanca.isEmpty());

        recordCaches::forgetAll();
        auto anew = h.open();
        QTRY_COMPARE_WITH_TIMEOUT(anew->tabela()->displayedRowCount(), s->tabela()->displayedRowCount(),
                                  10000);
        testsupport::settle();
        for (int i = 0; i < s->tabela()->displayedRowCount(); ++i)
            QCOMPARE(s->tabela()->displayedTexts(i), anew->tabela()->displayedTexts(i));
        const QHeaderView* cabecalho = s->tabela()->view()->horizontalHeader();
        for (int c = 0; c < cabecalho->count(); ++c)
            QCOMPARE(cabecalho->sectionSize(c), anew->tabela()->view()->horizontalHeader()->sectionSize(c));
        const auto figuras = [](const PagarScreen& t) {
            return QStringList{t.totalLabel()->text(),    t.aPagarLabel()->text(),
                               t.atrasadoLabel()->text(), t.aguardandoLabel()->text(),
                               t.pagoLabel()->text(),     t.contagemLabel()->text()};
        };
        QCOMPARE(figuras(*s), figuras(*anew));
    }

    // Screens over the same read list each show their own tab and filters: a screen opened after another
    // chose a tab and a supplier shows every payable and the whole totals, and the first keeps its own.
    void screensOverOneListShowTheirOwnChoices() {
        Harness h;
        auto primeira = h.open();
        QTRY_VERIFY_WITH_TIMEOUT(!primeira->linhas().isEmpty(), 10000);
        const qsizetype todas = primeira->linhas().size();
        const QString aPagar = primeira->aPagarLabel()->text();
        primeira->setTab(PagarTab::Pagos);
        const qsizetype pagas = primeira->linhas().size();
        QVERIFY(pagas > 0 && pagas < todas);
        PagarFiltros f;
        for (const ContaPagar& c : primeira->linhas())
            if (!f.fornecedorId)
                f.fornecedorId = c.fornecedorId;
        QVERIFY(f.fornecedorId);
        primeira->setFiltros(f);
        const QList<ContaPagar> doFornecedor = primeira->linhas();
        QVERIFY(!doFornecedor.isEmpty());
        for (const ContaPagar& c : doFornecedor)
            QCOMPARE(c.fornecedorId, f.fornecedorId);

        auto segunda = h.open();
        QTRY_COMPARE(segunda->linhas().size(), todas);
        QCOMPARE(segunda->aPagarLabel()->text(), aPagar);
        QCOMPARE(primeira->linhas().size(), doFornecedor.size());
        primeira->setFiltros({});
        QCOMPARE(primeira->linhas().size(), pagas);
        QCOMPARE(segunda->linhas().size(), todas);

        // What the screens kept of the list goes at sign-out with the holders: nothing of the user stays.
        const auto& lidas = h.container->read(contasPagarProvider(std::optional<QString>(h.barco)));
        QVERIFY(lidas.hasValue());
        QList<ContaPagar> lista = lidas.value();
        primeira.reset();
        segunda.reset();
        testsupport::settle();
        h.container->raise(LifetimeEvent::SignOut);
        QVERIFY(lista.isDetached());
    }

    // While the boats or the payables load, the indicator says what loads; a failed read shows the
    // screen's text of the failure, never the holder's "Exception: " form.
    void loadingCaptionsAndFailureTexts() {
        {
            // The boats' read fails from the start.
            Harness h;
            h.fixture.failWith("GET", "/barcos", 403, {{"message", "Sem permissão para ver os barcos"}});
            auto s = h.open();
            QTRY_COMPARE_WITH_TIMEOUT(int(s->barcosSection()->state()),
                                      int(AppAsyncSectionBase::State::Error), 10000);
            QCOMPARE(s->barcosSection()->errorText(),
                     QString("Você ainda não tem permissão para fazer isso."));
        }
        Harness h;
        h.fixture.hang("GET", "/barcos");
        auto s = h.open();
        QLabel* legenda = s->barcosSection()->loadingCaption();
        QVERIFY(legenda);
        QCOMPARE(legenda->text(), QString("Carregando contas a pagar..."));
        QTRY_VERIFY(legenda->isVisibleTo(s.get()));
        h.fixture.clearFaults();
        h.fixture.hang("GET", "/contas-pagar");
        h.container->invalidate(barcosProvider);
        QTRY_VERIFY_WITH_TIMEOUT(s->contasSection(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(s->contasSection()->state()), int(AppAsyncSectionBase::State::Loading),
                                  10000);
        QVERIFY(s->contasSection()->loadingCaption());
        QCOMPARE(s->contasSection()->loadingCaption()->text(), QString("Carregando despesas pendentes..."));
        // The section is put in place by the page's next pass: the caption shows then.
        QTRY_VERIFY(s->contasSection()->loadingCaption()->isVisibleTo(s.get()));

        h.fixture.clearFaults();
        h.fixture.failWith("GET", "/contas-pagar", 500, {{"message", "Banco de dados indisponível"}});
        h.container->invalidate(contasPagarProvider);
        QTRY_COMPARE_WITH_TIMEOUT(int(s->contasSection()->state()), int(AppAsyncSectionBase::State::Error),
                                  10000);
        const QString falha = s->contasSection()->errorText(); // the holder has "Exception: " before it
        QCOMPARE(falha, QString("Servico indisponivel no momento. Tente novamente em instantes."));
    }

    // A user who may only see (a partner: the payables are theirs to read, not to authorise): the service
    // refuses the authorisation and the screen says so with its text.
    void refusalShowsThePermissionText() {
        Harness h(QStringLiteral("socio"));
        auto s = h.open(400);
        QTRY_COMPARE_WITH_TIMEOUT(s->contasSection() ? int(s->contasSection()->state()) : -1,
                                  int(AppAsyncSectionBase::State::Data), 10000);
        QVERIFY(s->lista()->isVisibleTo(s.get()));
        // Nothing is wider than the window: the page never scrolls sideways.
        QStringList largos;
        const auto naFaixaDeAbas = [](QWidget* w) { // the tab strip scrolls sideways on its own
            for (QWidget* p = w; p; p = p->parentWidget())
                if (p->objectName() == QLatin1String("tabsScroll"))
                    return true;
            return false;
        };
        for (QWidget* w : s->findChildren<QWidget*>())
            if (w->isVisibleTo(s.get()) && !naFaixaDeAbas(w) && w->minimumSizeHint().width() > 360)
                largos << QStringLiteral("%1 %2 %3")
                              .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                              .arg(w->minimumSizeHint().width());
        QVERIFY2(largos.isEmpty(), qPrintable(largos.join(", ")));
        // The tabs do not fit 400: the strip scrolls sideways, its bar under the pills, never over them.
        auto* faixa = s->findChild<QScrollArea*>(QStringLiteral("tabsScroll"));
        QVERIFY(faixa);
        QTRY_VERIFY(faixa->horizontalScrollBar()->isVisible());
        for (QPushButton* aba : s->tabButtons()) {
            const int base = aba->mapTo(faixa, QPoint(0, aba->height())).y();
            QVERIFY2(base <= faixa->horizontalScrollBar()->mapTo(faixa, QPoint(0, 0)).y(),
                     qPrintable(aba->text()));
        }
        QVERIFY(!s->permissoes().aprovar);
        ContaPagar aguardando;
        for (const ContaPagar& c : s->linhas())
            if (c.status.toJson() == QLatin1String("aguardando_autorizacao"))
                aguardando = c;
        QVERIFY(!aguardando.id.isEmpty());
        QVERIFY(!s->acoesDe(aguardando).contains("Autorizar"));
        s->executar(aguardando, "Autorizar"); // as if offered: the service decides
        QTRY_COMPARE_WITH_TIMEOUT(h.mensagem(), QString("Você ainda não tem permissão para fazer isso."),
                                  10000);
    }
};

QTEST_MAIN(TstPagarScreen)
#include "tst_pagar_screen.moc"
