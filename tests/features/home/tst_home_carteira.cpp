#include "app/app_routes.h"
#include "app/shell/shell_widgets.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "core/router/router.h"
#include "core/storage/preferences.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/presentation/pagar/pagar_logica.h"
#include "features/home/presentation/cards/home_caixa_cheque_card.h"
#include "features/home/presentation/cards/home_kpi_principal_card.h"
#include "features/home/presentation/cards/home_pacote_cheque_dialog.h"
#include "features/home/presentation/cards/home_vencimentos_card.h"
#include "features/home/presentation/home_screen.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_panel_row.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/app_tint_button.h"
#include "shared/widgets/app_token_label.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/messages_shown.h"
#include "support/signed_in.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QUrl>
#include <algorithm>

namespace {

const QString kPacotes = QStringLiteral("/contas-pagar/pacotes-cheque");

// The dashboard in a container wired as the application wires it, signed in on the demo stand-in, the given
// boat selected.
struct Harness : testsupport::SignedInWindow {
    QString token;
    QString barco;
    std::unique_ptr<HomeScreen> tela;
    // The clock the dashboard reads; invalid: the machine's.
    std::shared_ptr<QDateTime> agora = std::make_shared<QDateTime>();

    explicit Harness(const QString& login = QStringLiteral("dono"), int largura = 1280)
        : SignedInWindow(login, largura), token(session.value("access_token").toString()) {
        barco = scalar(QStringLiteral("SELECT id FROM barcos WHERE nome = 'Mar Azul'")).toString();
        prefs->setString(kSelectedBarcoKey, barco);
        start({clockProvider.overrideWithValue(
                   [a = agora] { return a->isValid() ? *a : QDateTime::currentDateTime(); }),
               dateCheckIntervalProvider.overrideWithValue(std::chrono::milliseconds(10))});
    }
    ~Harness() { tela.reset(); }

    QVariant scalar(const QString& sql, const standin::Store::Params& params = {}) {
        return fixture.server().store().scalar(sql, params);
    }
    // The dashboard, shown.
    void abrir() {
        tela = std::make_unique<HomeScreen>(*container, router, std::function<QWidget*()>{}, &window);
        tela->resize(window.size());
        tela->show();
    }
    // The wallet card once the permission map is known (the page is not rebuilt after) and the card is
    // `doBarco`'s (none: every boat's, as while the boats list loads).
    HomeCaixaChequeCard* cartaoDe(const std::optional<QString>& doBarco) {
        [&] {
            QTRY_VERIFY(container->exists(minhasPermissoesProvider) &&
                        !container->read(minhasPermissoesProvider).isLoading());
        }();
        return testsupport::waitForWidget([&]() -> HomeCaixaChequeCard* {
            const HomeSlot slot =
                tela->layoutAtual().largo ? HomeSlot::DesktopCaixaCheque : HomeSlot::CaixaCheque;
            auto* card = qobject_cast<HomeCaixaChequeCard*>(tela->cartao(slot));
            return card && card->barcoId() == doBarco ? card : nullptr;
        });
    }
    // The dashboard once its boat is known, and its wallet card. Until the boats list answers the card is
    // every boat's; it then follows the boat in place.
    HomeCaixaChequeCard* montar() {
        abrir();
        [&] {
            QTRY_VERIFY(tela->barco().has_value());
            // The first boat the dashboard takes is the one selected.
            QCOMPARE(tela->barco()->id, barco);
        }();
        return cartaoDe(barco);
    }
    // The wallet card with its first value.
    HomeCaixaChequeCard* carteira() {
        HomeCaixaChequeCard* card = montar();
        [&] { QTRY_VERIFY(!card->itens().isEmpty()); }();
        return card;
    }

    // Expands the card and opens the bundle dialog from it.
    HomePacoteChequeDialog* abrirPacote(HomeCaixaChequeCard* card) {
        if (!card->expandido())
            QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        [&] { QTRY_VERIFY(card->botaoPacote()->isVisible()); }();
        QPointer<HomePacoteChequeDialog> dialogo;
        QObject::connect(card, &HomeCaixaChequeCard::dialogoAberto, card,
                         [&dialogo](QWidget* d) { dialogo = qobject_cast<HomePacoteChequeDialog*>(d); });
        QTest::mouseClick(card->botaoPacote(), Qt::LeftButton);
        return testsupport::waitForWidget([&] { return dialogo.data(); });
    }
};

int indiceDaConta(HomePacoteChequeDialog* d, const QString& descricao) {
    for (int i = 0; i < d->contaBox()->count(); ++i)
        if (d->contaBox()->itemText(i) == descricao)
            return i;
    return -1;
}

QString valorDaLinha(HomePacoteChequeDialog* d, const QString& rotulo) {
    for (const auto& [r, v] : d->linhasResumo())
        if (r == rotulo)
            return v;
    return {};
}

// The first wallet cheque of a value, ticked in the dialog.
QString marcarCheque(HomePacoteChequeDialog* d, double valor) {
    // A copy: ticking recomputes the dialog's summary.
    const QList<CaixaCheque> cheques = d->resumo().cheques;
    for (const CaixaCheque& c : cheques)
        if (qRound64(c.valor.valor() * 100) == qRound64(valor * 100)) {
            QTest::mouseClick(d->caixaDe(c.id), Qt::LeftButton);
            return c.id;
        }
    return {};
}

} // namespace

class TstHomeCarteira : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    // A bundle goes out once with the service's body and a key; the payable then carries the pending bundle
    // (as the payables screen shows it), the bundled cheque leaves the wallet, and the card says so.
    void pacoteEnviadoUmaVez() {
        Harness h;
        HomeCaixaChequeCard* card = h.carteira();
        HomePacoteChequeDialog* d = h.abrirPacote(card);
        QCOMPARE(d->title(), QStringLiteral("Selecionar conta a pagar"));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancelar"));
        // The most overdue open payable is offered first; paid ones are not offered.
        QCOMPARE(d->contaBox()->itemText(0), QStringLiteral("Reparo de redes"));
        QCOMPARE(indiceDaConta(d, QStringLiteral("Óleo diesel - reserva")), -1);
        QVERIFY(!d->actionButton()->isEnabled());

        const QString cheque = marcarCheque(d, 1000.0);
        QVERIFY(!cheque.isEmpty());
        QCOMPARE(valorDaLinha(d, QStringLiteral("Saldo da conta")), QStringLiteral("R$ 980,00"));
        QCOMPARE(valorDaLinha(d, QStringLiteral("Total selecionado")), QStringLiteral("R$ 1.000,00"));
        QCOMPARE(valorDaLinha(d, QStringLiteral("Passou do valor")), QStringLiteral("R$ 20,00"));
        QVERIFY(d->actionButton()->isEnabled());
        const QString contaId = d->resumo().conta->id;

        h.fixture.clearFaults();
        QTest::mouseClick(d->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Pacote enviado para Contas a Pagar."));
        // Reported once the wallet was read again: the cheque has already left it.
        for (const CaixaCheque& c : card->itens())
            QVERIFY(c.id != cheque);

        const auto enviados = h.fixture.requests(QStringLiteral("POST"), kPacotes);
        QCOMPARE(int(enviados.size()), 1);
        QVERIFY(!enviados.front().header("Idempotency-Key").isEmpty());
        const QJsonObject corpo = QJsonDocument::fromJson(enviados.front().body).object();
        QCOMPARE(corpo.keys(),
                 QStringList({"cheque_ids", "complemento_dinheiro", "conta_pagar_id", "credito_ids"}));
        QCOMPARE(corpo.value("conta_pagar_id").toString(), contaId);
        QCOMPARE(corpo.value("cheque_ids").toArray(), QJsonArray({cheque}));
        QCOMPARE(corpo.value("credito_ids").toArray(), QJsonArray());
        QCOMPARE(corpo.value("complemento_dinheiro").toDouble(), 0.0);
        QCOMPARE(h.scalar("SELECT COUNT(*) FROM pacotes_cheque WHERE conta_pagar_id = ?", {contaId}).toInt(),
                 1);

        const std::optional<QString> barco = h.barco;
        QTRY_VERIFY(h.container->read(contasPagarProvider(barco)).hasValue() &&
                    !h.container->read(contasPagarProvider(barco)).isLoading());
        bool achou = false;
        for (const ContaPagar& c : h.container->read(contasPagarProvider(barco)).value())
            if (c.id == contaId) {
                achou = true;
                QVERIFY(pagarPacotePendente(c));
                QVERIFY(
                    pagarResumoPacote(c).contains(QStringLiteral("Pacote aguardando baixa: R$ 1.000,00")));
            }
        QVERIFY(achou);
    }

    // A refused bundle keeps the dialog open with what was ticked and typed; sending it again repeats the
    // key and books it once.
    void falhaMantemEscolhaEAChave() {
        Harness h;
        HomeCaixaChequeCard* card = h.carteira();
        HomePacoteChequeDialog* d = h.abrirPacote(card);
        marcarCheque(d, 1000.0);
        d->complementoField()->setText(QStringLiteral("15,50"));
        QCOMPARE(valorDaLinha(d, QStringLiteral("Total selecionado")), QStringLiteral("R$ 1.015,50"));
        h.fixture.clearFaults();
        h.fixture.failWith(
            QStringLiteral("POST"), kPacotes, 409,
            QJsonObject{{"message", "Esta conta já tem um pacote de cheques aguardando baixa."}}, 1);
        QTest::mouseClick(d->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(),
                     QStringLiteral("Esta conta já tem um pacote de cheques aguardando baixa."));
        QTRY_VERIFY(!d->isBusy());
        QVERIFY(d->isVisible());
        QCOMPARE(d->complementoField()->text(), QStringLiteral("15,50"));
        QCOMPARE(d->escolha().cheques.size(), 1);
        QVERIFY(d->caixaDe(d->escolha().cheques.first())->isChecked());
        QVERIFY(d->actionButton()->isEnabled());

        QTest::mouseClick(d->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Pacote enviado para Contas a Pagar."));
        const auto enviados = h.fixture.requests(QStringLiteral("POST"), kPacotes);
        QCOMPARE(int(enviados.size()), 2);
        QCOMPARE(enviados.at(0).header("Idempotency-Key"), enviados.at(1).header("Idempotency-Key"));
        QCOMPARE(
            QJsonDocument::fromJson(enviados.at(1).body).object().value("complemento_dinheiro").toDouble(),
            15.5);
    }

    // A bundle whose answer never arrived is sent again from the same dialog and booked once; a resend of
    // that call is answered from the first booking.
    void respostaPerdidaGravaUmaVez() {
        Harness h;
        HomeCaixaChequeCard* card = h.carteira();
        HomePacoteChequeDialog* d = h.abrirPacote(card);
        const QString cheque = marcarCheque(d, 1000.0);
        const QString contaId = d->resumo().conta->id;
        h.fixture.clearFaults();
        standin::Fault perdida;
        perdida.dropAfterHandling = true;
        perdida.times = 1;
        h.fixture.setFault(QStringLiteral("POST"), kPacotes, perdida);
        QPointer<HomePacoteChequeDialog> aberto(d);
        QTest::mouseClick(d->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(!h.mensagem().isEmpty());
        // The network layer may have sent it again by itself; otherwise the user does.
        if (h.mensagem() != QStringLiteral("Pacote enviado para Contas a Pagar.")) {
            QVERIFY(aberto && aberto->isVisible());
            QTRY_VERIFY(!aberto->isBusy());
            QTest::mouseClick(aberto->actionButton(), Qt::LeftButton);
            QTRY_COMPARE(h.mensagem(), QStringLiteral("Pacote enviado para Contas a Pagar."));
        }
        QCOMPARE(h.scalar("SELECT COUNT(*) FROM pacotes_cheque WHERE conta_pagar_id = ?", {contaId}).toInt(),
                 1);
        QCOMPARE(h.scalar("SELECT status FROM caixa_cheques WHERE id = ?", {cheque}).toString(),
                 QStringLiteral("pacote"));
        const auto enviados = h.fixture.requests(QStringLiteral("POST"), kPacotes);
        QVERIFY(enviados.size() >= 2);
        const QString chave = enviados.front().header("Idempotency-Key");
        for (const auto& r : enviados)
            QCOMPARE(r.header("Idempotency-Key"), chave);
    }

    // The service's rules: a credit of another supplier, a bundled cheque and a paid payable are refused with
    // its own words; a clearing of a supplier credit too.
    void regrasDoServico() {
        Harness h;
        HomeCaixaChequeCard* card = h.carteira();
        const auto carteira = card->itens();
        QString creditoRancho, creditoPosto, cheque;
        for (const CaixaCheque& c : carteira) {
            if (c.isCreditoFornecedor() && c.fornecedorNome == QStringLiteral("Rancho Bom Mercado"))
                creditoRancho = c.id;
            else if (c.isCreditoFornecedor())
                creditoPosto = c.id;
            else if (cheque.isEmpty())
                cheque = c.id;
        }
        QVERIFY(!creditoRancho.isEmpty() && !creditoPosto.isEmpty() && !cheque.isEmpty());
        const QString reparo =
            h.scalar("SELECT id FROM contas_pagar WHERE barco_id = ? AND descricao = 'Reparo de redes'",
                     {h.barco})
                .toString();
        const QString paga =
            h.scalar("SELECT id FROM contas_pagar WHERE barco_id = ? AND status = 'paga'", {h.barco})
                .toString();
        int n = 0;
        const auto postar = [&](const QString& caminho, const QJsonObject& corpo) {
            return call(
                h.fixture.port(), "POST", ("/v1" + caminho).toStdString(),
                QJsonDocument(corpo).toJson(QJsonDocument::Compact), h.token, 5000,
                {{"Idempotency-Key",
                  QStringLiteral("00000000-0000-4000-8000-%1").arg(++n, 12, 10, QChar('0')).toStdString()},
                 {"Content-Type", "application/json"}});
        };
        const auto pacote = [&](const QString& conta, QJsonArray cheques, QJsonArray creditos) {
            return postar(kPacotes, QJsonObject{{"conta_pagar_id", conta},
                                                {"cheque_ids", cheques},
                                                {"credito_ids", creditos},
                                                {"complemento_dinheiro", 0}});
        };
        Answer a = pacote(reparo, {}, {creditoPosto});
        QCOMPARE(a.status, 422);
        QCOMPARE(a.object().value("message").toString(),
                 QStringLiteral("Os créditos do pacote devem ser do mesmo fornecedor da conta."));
        a = pacote(paga, {cheque}, {});
        QCOMPARE(a.status, 409);
        QCOMPARE(a.object().value("message").toString(), QStringLiteral("Esta conta já está paga."));
        QCOMPARE(pacote(reparo, {cheque}, {creditoRancho}).status, 201);
        const QString outra =
            h.scalar("SELECT id FROM contas_pagar WHERE barco_id = ? AND descricao = 'Rancho da tripulação'",
                     {h.barco})
                .toString();
        a = pacote(outra, {cheque}, {});
        QCOMPARE(a.status, 409);
        QCOMPARE(a.object().value("message").toString(),
                 QStringLiteral("Um dos itens já saiu do Caixa Cheque."));
        a = postar(QStringLiteral("/caixa-cheques/") + creditoPosto + QStringLiteral("/compensar"), {});
        QCOMPARE(a.status, 409);
        QCOMPARE(a.object().value("message").toString(),
                 QStringLiteral("Um crédito de fornecedor não é compensado."));
    }

    // The wallet shown is the dashboard boat's alone: while the boat's first read is out, neither the card's
    // items nor its figure are the wallet's shown before, whether that was every boat's (the boats list
    // answered after it at the start) or the boat's before a switch.
    void carteiraSoDoBarcoEmVista_data() {
        QTest::addColumn<bool>("troca");
        QTest::newRow("barcos depois da carteira de todos") << false;
        QTest::newRow("troca de barco") << true;
    }
    void carteiraSoDoBarcoEmVista() {
        QFETCH(bool, troca);
        Harness h;
        const QString outro = h.scalar("SELECT id FROM barcos WHERE nome = 'Estrela do Sul'").toString();
        QVERIFY(!outro.isEmpty());
        const std::optional<QString> alvo = troca ? outro : h.barco;
        HomeCaixaChequeCard* card = nullptr;
        if (troca) {
            card = h.carteira();
        } else {
            h.fixture.hold(QStringLiteral("GET"), QStringLiteral("/barcos"));
            h.abrir();
            card = h.cartaoDe(std::nullopt);
            QVERIFY(card);
            QTRY_VERIFY(!card->itens().isEmpty());
        }
        const auto deOutro = [&] {
            return std::any_of(card->itens().cbegin(), card->itens().cend(),
                               [&](const CaixaCheque& c) { return c.barcoId != alvo; });
        };
        QVERIFY(deOutro());
        const QString antes = card->totalTexto();

        h.fixture.hold(QStringLiteral("GET"), QStringLiteral("/caixa-cheques"));
        if (troca)
            h.container->notifier(selectedBarcoProvider).select(outro);
        else
            h.fixture.release();
        card = h.cartaoDe(alvo);
        QVERIFY(card);
        testsupport::settle();
        QVERIFY(h.container->read(caixaChequesProvider(alvo)).isLoading());
        QVERIFY(!deOutro());
        QVERIFY2(card->totalTexto() != antes, qPrintable(antes));

        h.fixture.release();
        QTRY_VERIFY(!card->itens().isEmpty());
        QVERIFY(!deOutro());
    }

    // Clearing asks first, books one main-box entry, and the dashboard's balance (the cash box's own
    // holder) moves by the cheque's value; a resend of the same call books nothing more.
    void compensarUmaVez() {
        Harness h;
        HomeCaixaChequeCard* card = h.carteira();
        QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        QTRY_VERIFY(!card->botoesCompensar().isEmpty());
        int cheques = 0;
        for (const CaixaCheque& c : card->itens())
            cheques += !c.isCreditoFornecedor();
        // A supplier credit never offers "Compensar".
        QCOMPARE(card->botoesCompensar().size(), cheques);
        QVERIFY(cheques < card->itens().size());
        CaixaCheque alvo;
        for (const CaixaCheque& c : card->itens())
            if (!c.isCreditoFornecedor()) {
                alvo = c;
                break;
            }
        auto* kpi = testsupport::waitForWidget(
            [&] { return qobject_cast<HomeKpiPrincipalCard*>(h.tela->cartao(HomeSlot::KpiPrincipal)); });
        QTRY_VERIFY(kpi->figura().startsWith(QStringLiteral("R$")));
        const QString barco = h.barco;
        QTRY_VERIFY(h.container->read(saldoCaixaPrincipalProvider(barco)).hasValue());
        const double antes = h.container->read(saldoCaixaPrincipalProvider(barco)).value().valor();

        QPointer<AppDialog> pergunta;
        connect(card, &HomeCaixaChequeCard::dialogoAberto, this,
                [&pergunta](QWidget* d) { pergunta = qobject_cast<AppDialog*>(d); });
        h.fixture.clearFaults();
        card->botoesCompensar().first()->click();
        QTRY_VERIFY(pergunta);
        QCOMPARE(pergunta->title(), QStringLiteral("Compensar cheque"));
        QVERIFY(pergunta->findChild<QLabel*>(QStringLiteral("texto"))
                    ->text()
                    .startsWith(QStringLiteral("Compensar CH ") + alvo.numeroCheque +
                                QStringLiteral(" no valor de ") + fmtBrlPrefixed(alvo.valor) +
                                QStringLiteral("?")));
        QTest::mouseClick(pergunta->actionButton(), Qt::LeftButton);
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Cheque compensado no Caixa Principal."));
        QCOMPARE(h.scalar("SELECT COUNT(*) FROM movimentos_caixa WHERE referencia_id = ?", {alvo.id}).toInt(),
                 1);
        for (const CaixaCheque& c : card->itens())
            QVERIFY(c.id != alvo.id);
        QTRY_VERIFY(h.container->read(saldoCaixaPrincipalProvider(barco)).hasValue() &&
                    !h.container->read(saldoCaixaPrincipalProvider(barco)).isLoading());
        const double depois = h.container->read(saldoCaixaPrincipalProvider(barco)).value().valor();
        QCOMPARE(qRound64((depois - antes) * 100), qRound64(alvo.valor.valor() * 100));
        QTRY_COMPARE(kpi->figura(), fmtBrlPrefixed(std::abs(depois)));

        const auto enviados =
            h.fixture.requests(QStringLiteral("POST"), "/caixa-cheques/" + alvo.id + "/compensar");
        QCOMPARE(int(enviados.size()), 1);
        const QString chave = enviados.front().header("Idempotency-Key");
        QVERIFY(!chave.isEmpty());
        const Answer again =
            call(h.fixture.port(), "POST", ("/v1/caixa-cheques/" + alvo.id + "/compensar").toStdString(), {},
                 h.token, 5000, {{"Idempotency-Key", chave.toStdString()}});
        QCOMPARE(again.status, 200);
        QCOMPARE(again.header("Idempotent-Replayed"), QStringLiteral("true"));
        QCOMPARE(h.scalar("SELECT COUNT(*) FROM movimentos_caixa WHERE referencia_id = ?", {alvo.id}).toInt(),
                 1);
    }

    // A wallet that cannot be read shows the failure, never an empty wallet of R$ 0,00.
    void leituraFalhaMostraErro() {
        Harness h(QStringLiteral("dono"), 800);
        h.fixture.failWith(QStringLiteral("GET"), QStringLiteral("/caixa-cheques"), 500, QJsonObject{});
        HomeCaixaChequeCard* card = h.montar();
        QVERIFY(!h.tela->layoutAtual().largo);
        QTRY_VERIFY(card->erro()->isVisible());
        QVERIFY(!card->erro()->text().isEmpty());
        QVERIFY(!card->findChild<QLabel*>(QStringLiteral("carteiraTotal"))->isVisible());
        QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        QVERIFY(!card->vazio()->isVisible());
        QVERIFY(card->erro()->isVisible());
        // Every read sent under the fault has answered before the service is healthy again, so the retry is
        // what reads the wallet.
        testsupport::settle();
        QTRY_VERIFY(!h.container->read(caixaChequesProvider(card->barcoId())).isLoading());
        h.fixture.clearFaults();
        QTest::mouseClick(card->erro()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!card->itens().isEmpty());
        QVERIFY(!card->erro()->isVisible());
    }

    // The open wallet is built once: a failed read of the wallet (its error in the figure's place) or of the
    // boat's payables (its error over the rows), its retry, a reload (the spinner under the last total) and
    // a switch of theme fill the very rows, buttons and states the card showed, and it stays open.
    void cardKeepsItsWidgetsThroughAFailure_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("narrow, wallet failing") << 800 << "/caixa-cheques";
        QTest::newRow("wide, wallet failing") << 1280 << "/caixa-cheques";
        QTest::newRow("narrow, payables failing") << 800 << "/contas-pagar";
    }
    void cardKeepsItsWidgetsThroughAFailure() {
        QFETCH(int, largura);
        QFETCH(QString, caminho);
        const bool daCarteira = caminho == QLatin1String("/caixa-cheques");
        Harness h(QStringLiteral("dono"), largura);
        QPointer<HomeCaixaChequeCard> card = h.carteira();
        h.tela->scaffold()->scrollArea()->ensureWidgetVisible(card->botaoExpandir());
        testsupport::settle();
        QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        QTRY_VERIFY(!card->linhas().isEmpty() && card->linhas().front()->isVisible());
        const QPointer<QWidget> primeira = card->linhas().front();
        const QString total = card->totalTexto();
        auto* figura = card->findChild<QLabel*>(QStringLiteral("carteiraTotal"));
        const auto partes = [&card] {
            QList<QPointer<QWidget>> p{
                card->secao(), card->secao()->content(), card->botaoPacote(), card->botaoExpandir(),
                card->vazio(), card->carregando(),       card->erro()};
            for (QWidget* l : card->linhas())
                p.append(l);
            for (QPushButton* b : card->botoesCompensar())
                p.append(b);
            return p;
        };
        const QList<QPointer<QWidget>> antes = partes();
        QVERIFY(antes.size() > 8);

        h.fixture.failWith(QStringLiteral("GET"), caminho, 400, {{"message", "Indisponível"}});
        if (daCarteira)
            h.container->invalidate(caixaChequesProvider(card->barcoId()));
        else
            h.container->invalidate(contasPagarProvider(card->barcoId()));
        QTRY_VERIFY_WITH_TIMEOUT(card->erro()->isVisible(), 10000);
        QCOMPARE(card->erro()->text(), QStringLiteral("Indisponível"));
        QCOMPARE(figura->isVisible(), !daCarteira);
        QCOMPARE(primeira->isVisible(), !daCarteira);
        QVERIFY(card->botaoPacote()->isVisible() != daCarteira);
        testsupport::settle();
        h.fixture.clearFaults();
        QTest::mouseClick(card->erro()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!card->erro()->isVisible() && primeira->isVisible(), 10000);
        QCOMPARE(partes(), antes);

        // A reload shows the spinner under the last total, then the same rows.
        h.fixture.delay(QStringLiteral("GET"), QStringLiteral("/caixa-cheques"), 30000);
        h.container->invalidate(caixaChequesProvider(card->barcoId()));
        QTRY_VERIFY(card->carregando()->isVisible());
        QVERIFY(figura->isVisible() && !primeira->isVisible());
        QCOMPARE(card->totalTexto(), total);
        // Lets the held read answer, and any read after it.
        h.fixture.clearFaults();
        QTRY_VERIFY_WITH_TIMEOUT(!card->carregando()->isVisible() && primeira->isVisible(), 10000);
        QCOMPARE(partes(), antes);

        ThemeContext::instance().setDark(true);
        testsupport::settle();
        ThemeContext::instance().setDark(false);
        testsupport::settle();
        QVERIFY(card);
        QCOMPARE(partes(), antes);
        QVERIFY(card->expandido() && primeira->isVisible());
        QCOMPARE(card->totalTexto(), total);
    }

    // A partner sees the wallet's rows but neither clears nor bundles; asking for a bundle anyway is refused.
    void semPermissaoSoMostra() {
        Harness h(QStringLiteral("socio"));
        HomeCaixaChequeCard* card = h.carteira();
        QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        QTRY_VERIFY(!card->linhas().isEmpty());
        QVERIFY(!card->podeMontarPacote());
        QVERIFY(card->botoesCompensar().isEmpty());
        QVERIFY(!card->botaoPacote()->isVisible());
        card->abrirPacoteCheque();
        QTRY_COMPARE(h.mensagem(), QStringLiteral("Voce ainda nao tem permissao para fazer isso."));
    }

    // The due-dates card: narrow shows three rows and "Expandir"; the flag shows them all and is the
    // dashboard's, so the wide card that takes over after a resize shows them all too, with "Recolher".
    void vencimentosExpandem() {
        Harness h(QStringLiteral("dono"), 800);
        const QString conta = h.scalar("SELECT conta_id FROM barcos WHERE id = ?", {h.barco}).toString();
        for (int i = 0; i < 6; ++i)
            h.fixture.server().store().exec(
                QStringLiteral(
                    "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                    "vencimento, status) VALUES (?, ?, ?, 'Gelo', ?, 100, ?, 'aberta')"),
                {QStringLiteral("teste-venc-%1").arg(i), conta, h.barco, QStringLiteral("Gelo %1").arg(i),
                 companyToday().addDays(i).toString(Qt::ISODate)});
        h.carteira();
        auto* card = testsupport::waitForWidget(
            [&] { return qobject_cast<HomeVencimentosCard*>(h.tela->cartao(HomeSlot::Vencimentos)); });
        QTRY_VERIFY(card->linhas().size() > HomeVencimentosCard::kLinhasLargo);
        const int n = card->linhas().size();
        QCOMPARE(card->linhasMostradas().size(), HomeVencimentosCard::kLinhasEstreito);
        QVERIFY(card->botaoExpandir()->isVisible());
        QCOMPARE(card->textoBotao(), QStringLiteral("Expandir"));
        for (int i = 1; i < n; ++i)
            QVERIFY(card->linhas().at(i - 1).dias <= card->linhas().at(i).dias);
        QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        QCOMPARE(card->nMostradas(), n);
        QCOMPARE(card->textoBotao(), QStringLiteral("Recolher"));
        QVERIFY(h.tela->estado().vencimentosExpandido);

        // Each rebuild after a resize puts a new card in the slot: the one checked is the one shown now.
        const auto mostrado = [&](HomeSlot slot) -> HomeVencimentosCard* {
            auto* c = qobject_cast<HomeVencimentosCard*>(h.tela->cartao(slot));
            return c && c->isVisible() ? c : nullptr;
        };
        h.window.resize(1280, 800);
        h.tela->resize(h.window.size());
        HomeVencimentosCard* largo = nullptr;
        QTRY_VERIFY((largo = mostrado(HomeSlot::DesktopVencimentos)) && largo->nMostradas() == n);
        QCOMPARE(largo->textoBotao(), QStringLiteral("Recolher"));
        QVERIFY(largo->botaoExpandir()->isVisible());
        QTest::mouseClick(largo->botaoExpandir(), Qt::LeftButton);
        QCOMPARE(largo->linhasMostradas().size(), HomeVencimentosCard::kLinhasLargo);
        QCOMPARE(largo->textoBotao(), QStringLiteral("Expandir"));

        // Rebuilt collapsed with the payables already loaded: each layout still offers "Expandir".
        for (const int largura : {800, 1280}) {
            h.window.resize(largura, 800);
            h.tela->resize(h.window.size());
            const bool estreito = largura < 1024;
            const HomeSlot slot = estreito ? HomeSlot::Vencimentos : HomeSlot::DesktopVencimentos;
            const int limite =
                estreito ? HomeVencimentosCard::kLinhasEstreito : HomeVencimentosCard::kLinhasLargo;
            HomeVencimentosCard* outro = nullptr;
            QTRY_VERIFY((outro = mostrado(slot)) && outro->linhasMostradas().size() == limite);
            QVERIFY(outro->botaoExpandir()->isVisible());
            QCOMPARE(outro->textoBotao(), QStringLiteral("Expandir"));
            // A click lands where the button is on screen: it is brought into view first, as a user would.
            h.tela->scaffold()->scrollArea()->ensureWidgetVisible(outro->botaoExpandir());
            testsupport::settle();
            QTest::mouseClick(outro->botaoExpandir(), Qt::LeftButton);
            QCOMPARE(outro->nMostradas(), n);
            h.tela->scaffold()->scrollArea()->ensureWidgetVisible(outro->botaoExpandir());
            testsupport::settle();
            QTest::mouseClick(outro->botaoExpandir(), Qt::LeftButton);
            QCOMPARE(outro->linhasMostradas().size(), limite);
        }
    }

    // Expanded over hundreds of overdue payables, the card shows them all but makes rows only where the page
    // shows them: at the end of the list, the rows read the last payables, in the list's order; collapsed
    // again, the first rows and "Expandir".
    void vencimentosExpandidosSaoUmaVista_data() {
        QTest::addColumn<int>("largura");
        QTest::newRow("estreito") << 800;
        QTest::newRow("largo") << 1280;
    }
    void vencimentosExpandidosSaoUmaVista() {
        QFETCH(int, largura);
        Harness h(QStringLiteral("dono"), largura);
        const QString conta = h.scalar("SELECT conta_id FROM barcos WHERE id = ?", {h.barco}).toString();
        h.fixture.server().store().transaction([&] {
            for (int i = 0; i < 300; ++i)
                h.fixture.server().store().exec(
                    QStringLiteral(
                        "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, "
                        "valor, vencimento, status) VALUES (?, ?, ?, 'Gelo', ?, 10, ?, 'vencida')"),
                    {QStringLiteral("teste-velha-%1").arg(i), conta, h.barco,
                     QStringLiteral("Velha %1").arg(i),
                     companyToday().addDays(-1 - i).toString(Qt::ISODate)});
        });
        h.carteira();
        const HomeSlot slot = largura < 1024 ? HomeSlot::Vencimentos : HomeSlot::DesktopVencimentos;
        auto* card = testsupport::waitForWidget(
            [&] { return qobject_cast<HomeVencimentosCard*>(h.tela->cartao(slot)); });
        QTRY_VERIFY(card->linhas().size() > 300);
        const int limite =
            largura < 1024 ? HomeVencimentosCard::kLinhasEstreito : HomeVencimentosCard::kLinhasLargo;
        QHash<QString, qsizetype> lugar;
        for (qsizetype i = 0; i < card->linhas().size(); ++i)
            lugar.insert(card->linhas().at(i).descricao, i);
        const auto titulo = [](QWidget* row) {
            if (auto* painel = qobject_cast<AppPanelRow*>(row))
                return painel->title();
            auto* l = row->findChild<AppTokenLabel*>(QStringLiteral("vencimentoTitulo"));
            return l ? l->fullText() : QString();
        };
        // The rows made read distinct payables in the list's order; the last one, the list's last.
        const auto emOrdemAteOFim = [&] {
            const QList<QWidget*> linhas = card->linhasMostradas();
            qsizetype antes = -1;
            for (QWidget* l : linhas) {
                const qsizetype i = lugar.value(titulo(l), -1);
                if (i <= antes)
                    return false;
                antes = i;
            }
            return antes == card->linhas().size() - 1;
        };

        h.tela->scaffold()->scrollArea()->ensureWidgetVisible(card->botaoExpandir());
        testsupport::settle();
        QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        QCOMPARE(card->nMostradas(), card->linhas().size());
        QCOMPARE(card->textoBotao(), QStringLiteral("Recolher"));
        // The page takes the list's new height in the next turns: the scroll to its end follows it.
        QTRY_VERIFY(
            (h.tela->scaffold()->scrollArea()->ensureWidgetVisible(card->botaoExpandir()), emOrdemAteOFim()));
        QVERIFY2(card->linhasMostradas().size() < 80,
                 qPrintable(QString::number(card->linhasMostradas().size())));
        QVERIFY(card->findChildren<QWidget*>(QStringLiteral("linhaVencimento")).size() < 100);

        h.tela->scaffold()->scrollArea()->ensureWidgetVisible(card->botaoExpandir());
        testsupport::settle();
        QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
        QCOMPARE(card->textoBotao(), QStringLiteral("Expandir"));
        QCOMPARE(card->nMostradas(), limite);
        QCOMPARE(card->linhasMostradas().size(), limite);
        for (qsizetype i = 0; i < limite; ++i)
            QCOMPARE(titulo(card->linhasMostradas().at(i)), card->linhas().at(i).descricao);
    }

    // A reload of the payables refills the rows from the new list: no row keeps the texts of the payable it
    // showed before, whether that payable changed, left the list or was pushed down by an older debt.
    void vencimentosSeguemAsContas_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mostrada"); // a title a row shows after the reload
        QTest::addColumn<QString>("dias");     // and that row's day count
        QTest::addColumn<QString>("ausente");  // a title no row shows after it
        const auto dia = [](int n) { return companyToday().addDays(n).toString(Qt::ISODate); };
        QTest::newRow("descrição e valor mudam")
            << "UPDATE contas_pagar SET descricao = 'Gelo trocado', valor = 321.45 WHERE id = 'teste-linha-0'"
            << "Gelo trocado"
            << "Hoje"
            << "Gelo 0";
        QTest::newRow("conta paga sai da lista")
            << "UPDATE contas_pagar SET status = 'paga', valor_pago = valor WHERE id = 'teste-linha-0'"
            << "Gelo 1"
            << "1d"
            << "Gelo 0";
        QTest::newRow("vencimento e valor mudam")
            << QStringLiteral(
                   "UPDATE contas_pagar SET vencimento = '%1', valor = 77 WHERE id = 'teste-linha-0'")
                   .arg(dia(-1))
            << "Gelo 0"
            << "Atrasado 1d"
            << "";
        QTest::newRow("dívida mais antiga entra no topo")
            << QStringLiteral(
                   "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                   "vencimento, status) SELECT 'teste-antiga', conta_id, barco_id, 'Gelo', "
                   "'Gelo antigo', 55, '%1', 'vencida' FROM contas_pagar WHERE id = 'teste-linha-0'")
                   .arg(dia(-10))
            << "Gelo antigo"
            << "Atrasado 10d"
            << "";
    }
    void vencimentosSeguemAsContas() {
        QFETCH(QString, sql);
        QFETCH(QString, mostrada);
        QFETCH(QString, dias);
        QFETCH(QString, ausente);
        Harness h(QStringLiteral("dono"), 800);
        const QString conta = h.scalar("SELECT conta_id FROM barcos WHERE id = ?", {h.barco}).toString();
        for (int i = 0; i < 3; ++i)
            h.fixture.server().store().exec(
                QStringLiteral(
                    "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                    "vencimento, status) VALUES (?, ?, ?, 'Gelo', ?, ?, ?, 'aberta')"),
                {QStringLiteral("teste-linha-%1").arg(i), conta, h.barco, QStringLiteral("Gelo %1").arg(i),
                 100 + i, companyToday().addDays(i).toString(Qt::ISODate)});
        h.carteira();
        auto* card = testsupport::waitForWidget(
            [&] { return qobject_cast<HomeVencimentosCard*>(h.tela->cartao(HomeSlot::Vencimentos)); });
        const auto texto = [](QWidget* row, const char* nome) {
            auto* l = row->findChild<AppTokenLabel*>(QString::fromLatin1(nome));
            return l ? l->fullText() : QString();
        };
        // Every row shown reads the payable at its place in the list; the wanted titles are (not) among them.
        const auto confere = [&](const QString& querida, const QString& diasDela, const QString& fora) {
            const QList<QWidget*> linhas = card->linhasMostradas();
            if (linhas.size() != HomeVencimentosCard::kLinhasEstreito)
                return false;
            bool achou = false;
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                const LinhaVencimento& l = card->linhas().at(i);
                if (texto(linhas.at(i), "vencimentoTitulo") != l.descricao ||
                    texto(linhas.at(i), "vencimentoDetalhe") != l.categoria + QStringLiteral(" · Mar Azul") ||
                    texto(linhas.at(i), "vencimentoValor") != fmtBrlPrefixed(l.valor) ||
                    texto(linhas.at(i), "vencimentoDias") != labelDias(l.dias) || l.descricao == fora)
                    return false;
                achou = achou || (l.descricao == querida && labelDias(l.dias) == diasDela);
            }
            return achou;
        };
        QTRY_VERIFY(confere(QStringLiteral("Gelo 0"), QStringLiteral("Hoje"), QString()));

        h.fixture.server().store().exec(sql);
        invalidateFinanceiroBarco(*h.container, h.barco);
        QTRY_VERIFY(confere(mostrada, dias, ausente));
    }

    // Each narrow due-date row names the boat in view beside the category: after a switch to a boat whose
    // most overdue payables read the same (description, category, amount and day), every row names the new
    // boat, folded or expanded; none keeps the boat before.
    void vencimentosNomeiamOBarcoEmVista_data() {
        QTest::addColumn<bool>("expandido");
        QTest::newRow("folded") << false;
        QTest::newRow("expanded") << true;
    }
    void vencimentosNomeiamOBarcoEmVista() {
        QFETCH(bool, expandido);
        Harness h(QStringLiteral("dono"), 400);
        const QString outro = h.scalar("SELECT id FROM barcos WHERE nome = 'Estrela do Sul'").toString();
        QVERIFY(!outro.isEmpty());
        for (const QString& barco : {h.barco, outro}) {
            const QString conta = h.scalar("SELECT conta_id FROM barcos WHERE id = ?", {barco}).toString();
            for (int i = 0; i < 5; ++i)
                h.fixture.server().store().exec(
                    QStringLiteral(
                        "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, "
                        "valor, vencimento, status) VALUES (?, ?, ?, 'Gelo', ?, 250, ?, 'vencida')"),
                    {QStringLiteral("teste-par-%1-%2").arg(barco).arg(i), conta, barco,
                     QStringLiteral("Gelo em par %1").arg(i),
                     QDate::currentDate().addDays(-200 + i).toString(Qt::ISODate)});
        }
        h.carteira();
        auto* card = testsupport::waitForWidget(
            [&] { return qobject_cast<HomeVencimentosCard*>(h.tela->cartao(HomeSlot::Vencimentos)); });
        QTRY_VERIFY(card->linhas().size() > HomeVencimentosCard::kLinhasEstreito);
        if (expandido) {
            h.tela->scaffold()->scrollArea()->ensureWidgetVisible(card->botaoExpandir());
            testsupport::settle();
            QTest::mouseClick(card->botaoExpandir(), Qt::LeftButton);
            QCOMPARE(card->textoBotao(), QStringLiteral("Recolher"));
            testsupport::settle();
        }
        // Every row made names the boat beside its category; the first three are pairs.
        const auto nomeiam = [&](const QString& nome) {
            const QList<QWidget*> linhas = card->linhasMostradas();
            if (linhas.size() < HomeVencimentosCard::kLinhasEstreito)
                return false;
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                auto* detalhe = linhas.at(i)->findChild<AppTokenLabel*>(QStringLiteral("vencimentoDetalhe"));
                const QString esperado = i < HomeVencimentosCard::kLinhasEstreito
                                             ? QStringLiteral("Gelo · ") + nome
                                             : QStringLiteral(" · ") + nome;
                if (!detalhe || !detalhe->fullText().endsWith(esperado))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(nomeiam(QStringLiteral("Mar Azul")));
        h.container->notifier(selectedBarcoProvider).select(outro);
        QTRY_COMPARE(h.tela->barco()->nome, QStringLiteral("Estrela do Sul"));
        QTRY_VERIFY(nomeiam(QStringLiteral("Estrela do Sul")));
    }

    // The day counts are today's: the dashboard left open past midnight counts from the new day.
    void vencimentosContamDoDiaQueMuda() {
        Harness h(QStringLiteral("dono"), 800);
        // Past midnight in the company's time: the machine's may be another.
        const QDateTime antes(companyToday(), QTime(23, 59, 30), companyTimeZone());
        *h.agora = antes;
        const QString conta = h.scalar("SELECT conta_id FROM barcos WHERE id = ?", {h.barco}).toString();
        h.fixture.server().store().exec(
            QStringLiteral(
                "INSERT INTO contas_pagar (id, conta_id, barco_id, categoria, descricao, valor, "
                "vencimento, status) VALUES ('teste-meia-noite', ?, ?, 'Gelo', 'Gelo da virada', 100, "
                "?, 'aberta')"),
            {conta, h.barco, antes.date().addDays(2).toString(Qt::ISODate)});
        h.carteira();
        auto* card = testsupport::waitForWidget(
            [&] { return qobject_cast<HomeVencimentosCard*>(h.tela->cartao(HomeSlot::Vencimentos)); });
        const auto dias = [card] {
            for (const LinhaVencimento& l : card->linhas())
                if (l.descricao == QLatin1String("Gelo da virada"))
                    return l.dias;
            return -1;
        };
        QTRY_COMPARE(dias(), 2);
        *h.agora = QDateTime(antes.date().addDays(1), QTime(0, 0, 30), companyTimeZone());
        QTRY_COMPARE(dias(), 1);
    }
};

QTEST_MAIN(TstHomeCarteira)
#include "tst_home_carteira.moc"
