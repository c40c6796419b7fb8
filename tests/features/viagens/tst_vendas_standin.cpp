#include "await_util.h"
#include "design/tokens/app_colors.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "features/viagens/data/venda_entry.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/editar_venda_dialog.h"
#include "features/viagens/presentation/vendas_consolidacao_screen.h"
#include "features/viagens/presentation/vendas_lancar_screen.h"
#include "features/viagens/presentation/vendas_screen.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_choice_list.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_text_field.h"
#include "standin/standin_client.h"
#include "support/wait.h"
#include "viagens_standin_setup.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

using viagens_test::await;
using viagens_test::waitForError;

// The trip's sales against the stand-in over HTTP: what the service books, what the user reads, and that
// nothing typed or paid is lost or doubled.
class TstVendasStandin : public QObject {
    Q_OBJECT

    // Remembers the boat the finishing selects.
    struct BarcoMemoria : SelectedBarcoNotifier {
        std::optional<QString> build(Ref) override { return std::nullopt; }
    };

    std::unique_ptr<ViagensTelaStandin> m_b;
    ViagensStandinSetup* m_s = nullptr;
    ProviderContainer* m_container = nullptr;
    QPointer<QDialog> m_lastDialog;

    Answer as(const std::string& method, const QString& path, const QByteArray& body = {},
              const QString& role = "admin") {
        return call(m_s->fixture.port(), method, "/v1" + path.toStdString(), body, m_s->tokens.value(role));
    }
    QJsonObject tripIn(const QString& barco, const QString& status) {
        const Answer a = as("GET", "/viagens?page=1&size=200&barco_id=" + barco + "&status=" + status);
        return a.object().value("items").toArray().first().toObject();
    }
    // The latest message, kept after its two seconds on screen: each step's message differs from the
    // one before it, and a loaded machine may look only after the message has gone.
    QString mensagem() const { return m_b->mensagem(); }
    std::shared_ptr<HttpViagemRepository> repo(const QString& role = "admin") {
        return std::make_shared<HttpViagemRepository>(m_s->clientAs(role));
    }

    // Species and buyers of the organisation, and a conference of A 100 and B 50 on the trip.
    void registros() {
        standin::Store& store = m_s->fixture.server().store();
        store.exec(
            "INSERT INTO peixes (id, conta_id, nome, unidade, ativo) VALUES ('pa', 'c1', 'A', 'kg', 1), "
            "('pb', 'c1', 'B', 'kg', 1)");
        store.exec(
            "INSERT INTO compradores (id, conta_id, nome, ativo) VALUES ('c-porto', 'c1', 'Porto', 1), "
            "('c-central', 'c1', 'Central', 1)");
    }
    void conferencia(const QString& viagemId) {
        m_s->fixture.server().store().exec(
            "INSERT INTO viagens_conferencias (id, conta_id, viagem_id, data, itens) VALUES (?, 'c1', ?, "
            "'2025-03-01', ?)",
            {"conf-" + viagemId, viagemId,
             R"([{"peixe":"A","qtd_lancada":100,"qtd_conferida":100},{"peixe":"B","qtd_lancada":50},)"
             R"({"peixe":"Galha","qtd_lancada":30}])"});
    }
    static QByteArray venda(const char* comprador, const QJsonArray& itens) {
        return json(QJsonObject{{"data", "2025-03-02"}, {"comprador_id", comprador}, {"itens", itens}});
    }
    static QJsonObject peixe(const char* id, double qtd, double kg, double preco) {
        return {{"tipo_item", "peixe"},
                {"peixe_id", id},
                {"quantidade", qtd},
                {"quantidade_kg", kg},
                {"preco_kg", preco}};
    }
    static QJsonObject galha(double kg, double preco) {
        return {{"tipo_item", "subproduto"},
                {"produto_nome", "Galha"},
                {"quantidade_kg", kg},
                {"preco_kg", preco}};
    }
    QJsonArray vendasDe(const QString& id) {
        return as("GET", "/viagens/" + id + "/vendas").object().value("items").toArray();
    }
    int recebiveisDe(const QString& vendaId) {
        return m_s->fixture.server()
            .store()
            .scalar(
                "SELECT COUNT(*) FROM vendas_recebiveis l JOIN contas_receber c ON c.id = l.conta_receber_id "
                "WHERE l.venda_id = ?",
                {vendaId})
            .toInt();
    }

    void container(const QString& role = "admin", bool dono = false) {
        m_container = &m_b->signInAs(role, dono, {selectedBarcoProvider.overrideWith([] {
                                         return std::make_unique<BarcoMemoria>();
                                     })});
    }
    std::unique_ptr<VendasLancarScreen> abrir(const QString& id, bool nova = false,
                                              const QString& role = "admin", bool dono = false) {
        container(role, dono);
        m_b->router.go("/viagens");
        m_b->router.push("/viagens/" + id + "/vendas-lancar");
        auto s = std::make_unique<VendasLancarScreen>(*m_container, m_b->router, id, nova, &m_b->window);
        connect(s.get(), &VendasLancarScreen::dialogOpened, this, [this](QDialog* d) { m_lastDialog = d; });
        s->setAtrasoSaida(50);
        s->resize(1280, 800);
        s->show();
        return s;
    }
    std::unique_ptr<VendasLancarScreen> lancar(const QString& id, bool nova = false,
                                               const QString& role = "admin", bool dono = false) {
        auto s = abrir(id, nova, role, dono);
        // The screen asks for the trip, its conference, its stored sales and the registers at once, and its
        // mode shows with the first two; a test acts as a user who sees the screen filled, once every answer
        // came and what the screen does with them has run.
        if (!testsupport::waitFor([this, &id] { return leuTudo(id); }, 10000))
            QTest::qFail("the sales screen did not receive its answers", __FILE__, __LINE__);
        testsupport::settle();
        return s;
    }
    bool leuTudo(const QString& id) const {
        const auto veio = [](const auto& v) { return !v.isLoading() && (v.hasValue() || v.hasError()); };
        return veio(m_container->read(viagemDetalheProvider(id))) &&
               veio(m_container->read(viagemConferenciaProvider(id))) &&
               veio(m_container->read(viagemVendasProvider(id))) && veio(m_container->read(peixesProvider)) &&
               veio(m_container->read(compradoresProvider));
    }
    // The screen's button of that name a user can press now, or none.
    static QPushButton* botaoVisivel(QWidget* s, const char* nome) {
        for (auto* b : s->findChildren<QPushButton*>(QString::fromLatin1(nome)))
            if (b->isVisibleTo(s) && b->isEnabled())
                return b;
        return nullptr;
    }
    // Fills sale `i` with one line through the screen's own writes.
    static void preencher(VendasLancarScreen* s, int i, const char* cliente, const char* clienteId,
                          const char* produto, const char* produtoId, const char* qtd, const char* kg,
                          const char* preco) {
        s->escolherCliente(i, {cliente, QString(clienteId)});
        s->escolherProduto(i, 0, {produto, produtoId ? std::optional<QString>(produtoId) : std::nullopt});
        s->editarTexto(i, 0, 0, qtd);
        s->editarTexto(i, 0, 1, kg);
        s->editarTexto(i, 0, 2, preco);
    }

private Q_SLOTS:
    void init() {
        m_b = std::make_unique<ViagensTelaStandin>();
        m_s = &m_b->s;
        registros();
    }
    void cleanup() { m_b.reset(); }

    // ------------------------------------------------------------------------------------ the service

    // Totals are the service's (Σ kg × price), names are joined, and each sale feeds one receivable that
    // follows an edit and goes with a delete while still open.
    void salesFeedTheirReceivable() {
        const QJsonObject trip = tripIn("b1", "conferencia_fechada");
        const QString id = trip.value("id").toString();
        conferencia(id);
        const Answer criada = as("POST", "/viagens/" + id + "/vendas",
                                 venda("c-porto", {peixe("pa", 3, 12.5, 10), galha(20, 1.5)}));
        QCOMPARE(criada.status, 201);
        const QJsonObject v = criada.object();
        QCOMPARE(v.value("total").toDouble(), 155.0);
        QCOMPARE(v.value("comprador_nome").toString(), QString("Porto"));
        QCOMPARE(v.value("status").toString(), QString("lancada"));
        QCOMPARE(v.value("itens").toArray()[0].toObject().value("peixe_nome").toString(), QString("A"));
        const QString vendaId = v.value("id").toString();
        QCOMPARE(recebiveisDe(vendaId), 1);
        standin::Store& store = m_s->fixture.server().store();
        const auto valor = [&] {
            return store
                .scalar("SELECT c.valor FROM vendas_recebiveis l JOIN contas_receber c ON c.id = "
                        "l.conta_receber_id WHERE l.venda_id = ?",
                        {vendaId})
                .toDouble();
        };
        QCOMPARE(valor(), 155.0);
        QCOMPARE(as("GET", "/viagens/" + id + "/dre").object().value("total_receitas").toDouble(), 155.0);

        QCOMPARE(
            as("PUT", "/viagens/" + id + "/vendas/" + vendaId, venda("c-central", {peixe("pa", 3, 10, 10)}))
                .status,
            200);
        QCOMPARE(valor(), 100.0);
        QCOMPARE(recebiveisDe(vendaId), 1);
        QCOMPARE(as("GET", "/viagens/" + id + "/dre").object().value("total_receitas").toDouble(), 100.0);

        const int antes = store.scalar("SELECT COUNT(*) FROM contas_receber").toInt();
        QCOMPARE(as("DELETE", "/viagens/" + id + "/vendas/" + vendaId).status, 204);
        QCOMPARE(store.scalar("SELECT COUNT(*) FROM contas_receber").toInt(), antes - 1);
        QVERIFY(vendasDe(id).isEmpty());
    }

    // A receivable with money received stays in the ledger when its sale goes.
    void receivedReceivableOutlivesItsSale() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        const QString vendaId =
            as("POST", "/viagens/" + id + "/vendas", venda("c-porto", {peixe("pa", 1, 10, 10)}))
                .object()
                .value("id")
                .toString();
        standin::Store& store = m_s->fixture.server().store();
        store.exec("UPDATE contas_receber SET valor_recebido = 50, status = 'parcial' WHERE id = (SELECT "
                   "conta_receber_id FROM vendas_recebiveis WHERE venda_id = ?)",
                   {vendaId});
        const int antes = store.scalar("SELECT COUNT(*) FROM contas_receber").toInt();
        QCOMPARE(as("DELETE", "/viagens/" + id + "/vendas/" + vendaId).status, 204);
        QCOMPARE(store.scalar("SELECT COUNT(*) FROM contas_receber").toInt(), antes);
    }

    void writesFollowTheStatusAndTheBody_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("esperado");
        const QByteArray ok = venda("c-porto", {peixe("pa", 1, 1, 1)});
        QTest::newRow("selling") << "conferencia_fechada" << ok << 201;
        QTest::newRow("sales finished") << "vendas_lancadas" << ok << 201;
        QTest::newRow("at sea") << "em_viagem" << ok << 409;
        QTest::newRow("closed, not the owner") << "fechada" << ok << 409;
        QTest::newRow("settled") << "acertada" << ok << 409;
        QTest::newRow("unknown species")
            << "conferencia_fechada" << venda("c-porto", {peixe("zz", 1, 1, 1)}) << 422;
        QTest::newRow("species without count")
            << "conferencia_fechada" << venda("c-porto", {peixe("pa", 0, 1, 1)}) << 422;
        QTest::newRow("no lines") << "conferencia_fechada" << venda("c-porto", {}) << 422;
        QTest::newRow("unknown buyer") << "conferencia_fechada" << venda("c-x", {galha(1, 1)}) << 422;
    }
    void writesFollowTheStatusAndTheBody() {
        QFETCH(QString, status);
        QFETCH(QByteArray, body);
        QFETCH(int, esperado);
        const QString id = tripIn("b1", status).value("id").toString();
        QCOMPARE(as("POST", "/viagens/" + id + "/vendas", body).status, esperado);
        QCOMPARE(vendasDe(id).size(), esperado == 201 ? 1 : 0);
    }

    // Finishing: a divergence without a justification is refused with the lines the client renders; with
    // one the trip moves on; a second finishing is refused by the status.
    void finishingChecksTheConference() {
        const testsupport::DirectWrites direct; // the service's answers, asked for straight
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        as("POST", "/viagens/" + id + "/vendas", venda("c-porto", {peixe("pa", 103, 1, 1)}));
        as("POST", "/viagens/" + id + "/vendas", venda("c-central", {peixe("pb", 50, 1, 1)}));
        const auto erro =
            waitForError(repo()->fecharVendas(id, FechamentoVendas{}, IdempotencyKey::generate()));
        QVERIFY(erro);
        QCOMPARE(exceptionText(erro),
                 QString("Vendas divergem da conferência; informe a justificativa da divergência.\n"
                         "A: conferido 100, vendido 103 (excesso 3)"));
        QCOMPARE(tripIn("b1", "conferencia_fechada").value("id").toString(), id);

        const Viagem v = await(
            repo()->fecharVendas(id, FechamentoVendas{QString("Peixe a mais")}, IdempotencyKey::generate()));
        QCOMPARE(v.status.toJson(), QString("vendas_lancadas"));
        const QJsonObject salva = vendasDe(id)[0].toObject();
        QCOMPARE(salva.value("status").toString(), QString("A receber"));
        QCOMPARE(salva.value("justificativa_divergencia").toString(), QString("Peixe a mais"));
        QCOMPARE(salva.value("divergencias").toArray().size(), 1);
        // The sale of B matches its conference: the justification is not stamped on it.
        const QJsonObject semDivergencia = vendasDe(id)[1].toObject();
        QCOMPARE(semDivergencia.value("status").toString(), QString("A receber"));
        QVERIFY(semDivergencia.value("divergencias").toArray().isEmpty());
        QVERIFY(semDivergencia.value("justificativa_divergencia").isNull());
        QCOMPARE(as("POST", "/viagens/" + id + "/vendas/fechar", json(QJsonObject{})).status, 409);
    }

    // ------------------------------------------------------------------------------------ the screens

    // The mode follows the trip's status, the permission and the owner flag; only a pending trip may be
    // finished and only an editable one takes new sales.
    void modeFollowsStatusAndOwner_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<QString>("modo");
        QTest::newRow("selling") << "conferencia_fechada"
                                 << "admin" << false << "Pendente";
        QTest::newRow("selling, master") << "conferencia_fechada"
                                         << "mestre" << false << "Pendente";
        QTest::newRow("selling, finance") << "conferencia_fechada"
                                          << "financeiro" << false << "Visualização";
        QTest::newRow("sales finished") << "vendas_lancadas"
                                        << "admin" << false << "Manutenção";
        QTest::newRow("closed, owner") << "fechada"
                                       << "admin" << true << "Manutenção";
        QTest::newRow("closed") << "fechada"
                                << "admin" << false << "Visualização";
        QTest::newRow("settled, owner") << "acertada"
                                        << "admin" << true << "Visualização";
    }
    void modeFollowsStatusAndOwner() {
        QFETCH(QString, status);
        QFETCH(QString, role);
        QFETCH(bool, dono);
        QFETCH(QString, modo);
        const QString id = tripIn("b1", status).value("id").toString();
        auto s = lancar(id, true, role, dono);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), modo, 10000);
        QCOMPARE(s->finalizarButton()->isEnabled(), modo == QLatin1String("Pendente"));
        QCOMPARE(s->adicionarButton()->isEnabled(), modo != QStringLiteral("Visualização"));
        // "nova=1" opens one empty sale on an editable trip only.
        QTRY_COMPARE(s->vendas().size(), modo != QStringLiteral("Visualização") ? 1 : 0);
    }

    // A saved sale offers edit and delete only where the service takes them; elsewhere ("Visualização")
    // the card shows the sale without controls that could only fail.
    void savedSaleOffersOnlyWhatTheServiceTakes_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<bool>("oferece");
        QTest::newRow("sales finished") << "vendas_lancadas" << false << true;
        QTest::newRow("closed, owner") << "fechada" << true << true;
        QTest::newRow("closed") << "fechada" << false << false;
        QTest::newRow("settled, owner") << "acertada" << true << false;
    }
    void savedSaleOffersOnlyWhatTheServiceTakes() {
        QFETCH(QString, status);
        QFETCH(bool, dono);
        QFETCH(bool, oferece);
        const QString id = tripIn("b1", "vendas_lancadas").value("id").toString();
        const QString vendaId =
            as("POST", "/viagens/" + id + "/vendas", venda("c-porto", {peixe("pa", 3, 10, 10)}))
                .object()
                .value("id")
                .toString();
        m_s->fixture.server().store().exec("UPDATE viagens SET status = ? WHERE id = ?", {status, id});
        auto s = lancar(id, false, "admin", dono);
        QTRY_COMPARE_WITH_TIMEOUT(s->vendas().size(), 1, 10000);
        QTRY_COMPARE(s->modo() == QStringLiteral("Visualização"), !oferece);
        const auto botao = [&s](const char* nome) {
            const auto l = s->findChildren<QToolButton*>(QString::fromLatin1(nome));
            return std::count_if(l.begin(), l.end(),
                                 [](QToolButton* b) { return b->isVisibleTo(b->window()); });
        };
        QTRY_COMPARE(int(botao("editar")), oferece ? 1 : 0);
        QCOMPARE(int(botao("excluir")), oferece ? 1 : 0);
        // What is offered, the service takes; what is not, it refuses.
        m_s->fixture.server().store().exec("UPDATE usuarios SET is_account_owner = ? WHERE papel = 'admin'",
                                           {int(dono)});
        const Answer apagar = as("DELETE", "/viagens/" + id + "/vendas/" + vendaId, {}, "admin");
        QCOMPARE(apagar.status, oferece ? 204 : 409);
    }

    // The first create is stored but its answer is lost: the retry sends the same key and the service books
    // the sale once; the next new sale gets another key.
    void saleSavedAfterADroppedConnectionIsBookedOnce() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        auto s = lancar(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), QString("Pendente"), 10000);
        s->adicionar();
        preencher(s.get(), 0, "Porto", "c-porto", "A", "pa", "3", "12,5", "10,00");
        const QString chave = s->vendas()[0].idempotencyKey;
        const QString path = "/viagens/" + id + "/vendas";
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 1;
        m_s->fixture.setFault("POST", path, drop);
        s->salvar(0);
        QTRY_VERIFY_WITH_TIMEOUT(!s->ocupado(), 15000);
        if (!s->vendas()[0].salva) { // the drop reached the screen: retry the same sale
            QCOMPARE(s->vendas()[0].idempotencyKey, chave);
            s->salvar(0);
            QTRY_VERIFY_WITH_TIMEOUT(!s->ocupado(), 15000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QString("Venda salva"), 10000);
        QCOMPARE(vendasDe(id).size(), 1);
        const auto posts = m_s->fixture.requests("POST", path);
        for (const auto& p : posts)
            QCOMPARE(p.header("Idempotency-Key"), chave);
        QCOMPARE(s->vendas().size(), 1);
        QVERIFY(s->vendas()[0].salva);
        QCOMPARE(s->totalLabel()->text(), QString("3 un · 13 kg · R$ 125,00"));
        s->adicionar();
        QVERIFY(s->vendas()[1].idempotencyKey != chave);
    }

    // Saving one of two open sales keeps the other with what was typed.
    void savingOneSaleKeepsTheOtherTyped() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        auto s = lancar(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), QString("Pendente"), 10000);
        s->adicionar();
        s->adicionar();
        preencher(s.get(), 0, "Porto", "c-porto", "A", "pa", "100", "500", "10,00");
        preencher(s.get(), 1, "Central", "c-central", "B", "pb", "40", "120,5", "12,34");
        s->salvar(0);
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QString("Venda salva"), 10000);
        QCOMPARE(s->vendas().size(), 2);
        QVERIFY(s->vendas()[0].salva);
        const VendaEntry& aberta = s->vendas()[1];
        QVERIFY(!aberta.salva);
        QCOMPARE(aberta.cliente, QString("Central"));
        QCOMPARE(aberta.itens[0].kgTexto, QString("120,5"));
        QCOMPARE(aberta.itens[0].precoTexto, QString("12,34"));
        // The balance counts the open sale too: A OK, B short by 10, to the cent in the total.
        QCOMPARE(s->divergencia()->isVisible(), true);
        QCOMPARE(s->divergencia()->findChild<QLabel*>("linhasDivergencia")->text(),
                 QString("B: falta vender 10 un"));
        // The divergence asks for something: an amber card, its title in the warning tone.
        auto* cartao = qobject_cast<AppCard*>(s->divergencia());
        QVERIFY(cartao);
        QCOMPARE(cartao->variant(), AppCard::Variant::Alert);
        QCOMPARE(cartao->fillColor(), AppColorsCtx::col(cartao).warningSurface());
        auto* titulo = cartao->findChild<QLabel*>("cardTitle");
        QCOMPARE(titulo->text(), QString("Divergência de venda"));
        QCOMPARE(titulo->palette().color(QPalette::WindowText), AppColorsCtx::col(cartao).warningText());
        QCOMPARE(s->totalLabel()->text(), QString("140 un · 621 kg · R$ 6.486,97"));
    }

    // The buyer picker: the sheet lists the active buyers, the search narrows them, a tap chooses one and
    // the sale carries its id; closing the sheet chooses nothing.
    void pickerChoosesABuyerById() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        auto s = lancar(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), QString("Pendente"), 10000);
        s->adicionar();
        QPointer<PickerField> campo;
        QPointer<QListWidget> lista;
        QPointer<AppTextField> busca;
        QPointer<AppSheet> sheet;
        QTRY_VERIFY_WITH_TIMEOUT((campo = s->cartoes()->findChild<PickerField*>("cliente")), 10000);
        connect(campo.data(), &PickerField::sheetAberta, this,
                [&](AppSheet* sh, AppTextField* b, AppChoiceList* l) {
                    sheet = sh;
                    busca = b;
                    lista = l;
                });
        campo->abrir();
        QTRY_VERIFY(lista);
        QCOMPARE(lista->count(), 2);
        busca->setText("cen");
        QTRY_COMPARE(lista->count(), 1);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->item(0)).center());
        QTRY_COMPARE(s->vendas()[0].cliente, QString("Central"));
        QCOMPARE(s->vendas()[0].compradorId, std::optional<QString>("c-central"));

        // The choice rebuilt the card: its new field shows the buyer.
        QTRY_VERIFY((campo = s->cartoes()->findChild<PickerField*>("cliente")) &&
                    campo->valor() == "Central");
        lista = nullptr;
        connect(campo.data(), &PickerField::sheetAberta, this,
                [&](AppSheet* sh, AppTextField*, AppChoiceList* l) {
                    sheet = sh;
                    lista = l;
                });
        campo->abrir();
        QTRY_VERIFY(lista);
        sheet->reject();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QCOMPARE(s->vendas()[0].cliente, QString("Central"));
    }

    // A picker opened while another sale's save is on its way stays open when the save comes back, and its
    // choice reaches the sale it was opened on, wherever the reload put it. Once it closes, with a choice or
    // without, the cards show the saved sale.
    void pickerOutlivesAnotherSalesSave_data() {
        QTest::addColumn<int>("salva");    // the sale being saved
        QTest::addColumn<int>("aberta");   // the sale whose buyer picker is open
        QTest::addColumn<bool>("escolhe"); // a buyer is chosen, else the sheet is closed
        QTest::newRow("the first saved") << 0 << 1 << true;
        QTest::newRow("the second saved, moving ahead of the first") << 1 << 0 << true;
        QTest::newRow("closed without a choice") << 1 << 0 << false;
    }
    void pickerOutlivesAnotherSalesSave() {
        QFETCH(int, salva);
        QFETCH(int, aberta);
        QFETCH(bool, escolhe);
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        auto s = lancar(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), QString("Pendente"), 10000);
        s->adicionar();
        s->adicionar();
        preencher(s.get(), salva, "Porto", "c-porto", "A", "pa", "100", "500", "10,00");
        m_s->fixture.delay("POST", "/viagens/" + id + "/vendas", 60000);
        s->salvar(salva);
        QTRY_COMPARE_WITH_TIMEOUT(m_s->fixture.requestCount("POST", "/viagens/" + id + "/vendas"), 1, 10000);

        const auto cliente = [&s](int venda) -> PickerField* {
            auto* cartao = s->cartoes()->findChild<QWidget*>(QString("venda%1").arg(venda));
            return cartao && cartao->isVisible() ? cartao->findChild<PickerField*>("cliente") : nullptr;
        };
        QPointer<PickerField> campo;
        QTRY_VERIFY((campo = cliente(aberta)));
        QPointer<AppSheet> sheet;
        QPointer<QListWidget> lista;
        connect(campo.data(), &PickerField::sheetAberta, this,
                [&](AppSheet* sh, AppTextField*, AppChoiceList* l) {
                    sheet = sh;
                    lista = l;
                });
        campo->abrir();
        QTRY_VERIFY(lista && sheet->isVisible());
        m_s->fixture.release();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QString("Venda salva"), 10000);
        testsupport::settle();
        QVERIFY(sheet && sheet->isVisible());
        QVERIFY(lista);
        if (escolhe) {
            const auto central = lista->findItems("Central", Qt::MatchStartsWith);
            QCOMPARE(central.size(), 1);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                              lista->visualItemRect(central.first()).center());
        } else {
            sheet->reject();
        }

        // The reload puts the stored sale first and the open one after it.
        const QString escolhido = escolhe ? "Central" : "";
        QTRY_COMPARE(s->vendas().size(), 2);
        QTRY_COMPARE(s->vendas()[1].cliente, escolhido);
        QCOMPARE(s->vendas()[1].compradorId,
                 escolhe ? std::optional<QString>("c-central") : std::optional<QString>());
        QVERIFY(!s->vendas()[1].salva);
        QVERIFY(s->vendas()[0].salva);
        QCOMPARE(s->vendas()[0].cliente, QString("Porto"));
        QTRY_VERIFY(!cliente(0) && (campo = cliente(1)) && campo->valor() == escolhido);
        QCOMPARE(vendasDe(id).size(), 1);
    }

    // A sale entered and saved by the keys alone, at both widths: "+ Adicionar" takes the keys to the new
    // sale's buyer; each picker is a stop with a ring that opens on Enter or Space; in its sheet the search
    // narrows, Down goes into the list and Enter or Space chooses; after each choice the keys are on the
    // field chosen, and after "Salvar venda" on the saved sale's card. They never leave the page (the
    // window's logo or "Voltar", whose next Enter threw the sale away).
    void saleEnteredAndSavedByKeysAlone_data() {
        QTest::addColumn<int>("largura");
        QTest::newRow("1280") << 1280;
        QTest::newRow("400") << 400;
    }
    void saleEnteredAndSavedByKeysAlone() {
        QFETCH(int, largura);
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        m_b->window.resize(largura, 860);
        auto s = lancar(id);
        s->resize(largura, 860);
        QApplication::setActiveWindow(&m_b->window);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), QString("Pendente"), 10000);
        QStringList fora;
        connect(qApp, &QApplication::focusChanged, s.get(), [&](QWidget*, QWidget* agora) {
            if (agora && !s->isAncestorOf(agora) && !AppModalPanel::of(agora))
                fora << QString::fromLatin1(agora->metaObject()->className()) + " " + agora->objectName();
        });
        const auto foco = [] { return QApplication::focusWidget(); };
        const auto campoDaVenda = [&s](const char* nome) -> QWidget* {
            QWidget* cartao = s->cartoes()->findChild<QWidget*>("venda0");
            for (QWidget* w : cartao ? cartao->findChildren<QWidget*>(nome) : QList<QWidget*>())
                if (w->isVisible())
                    return qobject_cast<AppTextField*>(w) ? static_cast<AppTextField*>(w)->editor() : w;
            return nullptr;
        };
        const auto tabAte = [&](const char* nome) {
            for (int i = 0; i < 40 && foco() != campoDaVenda(nome); ++i)
                QTest::keyClick(foco(), Qt::Key_Tab);
            return foco() == campoDaVenda(nome);
        };
        const auto folhaAberta = [this]() -> AppSheet* {
            for (AppSheet* f : m_b->window.findChildren<AppSheet*>("pickerSheet"))
                if (f->isVisible())
                    return f;
            return nullptr;
        };

        s->adicionarButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s->adicionarButton(), Qt::Key_Return);
        QTRY_VERIFY(campoDaVenda("cliente") && foco() == campoDaVenda("cliente"));
        auto* cliente = qobject_cast<PickerField*>(foco());
        QVERIFY(cliente);
        const QImage comAnel = cliente->grab().toImage();
        s->adicionarButton()->setFocus(Qt::TabFocusReason);
        QVERIFY2(cliente->grab().toImage() != comAnel, "the picker shows no ring");
        cliente->setFocus(Qt::BacktabFocusReason);

        QTest::keyClick(cliente, Qt::Key_Return);
        AppSheet* folha = nullptr;
        QTRY_FIND(folha, folhaAberta());
        QTRY_VERIFY(folha->isAncestorOf(foco()));
        QTest::keyClicks(foco(), "por");
        QTest::keyClick(foco(), Qt::Key_Down);
        QVERIFY(qobject_cast<AppChoiceList*>(foco()));
        QTest::keyClick(foco(), Qt::Key_Return);
        QTRY_COMPARE(s->vendas()[0].cliente, QString("Porto"));
        QTRY_VERIFY(!folhaAberta());
        QTRY_COMPARE(foco(), campoDaVenda("cliente"));

        QVERIFY(tabAte("produto"));
        QTest::keyClick(foco(), Qt::Key_Space);
        QTRY_FIND(folha, folhaAberta());
        QTRY_VERIFY(folha->isAncestorOf(foco()));
        QTest::keyClick(foco(), Qt::Key_Down);
        QTest::keyClick(foco(), Qt::Key_Space);
        QTRY_COMPARE(s->vendas()[0].itens[0].produto, QString("A"));
        QTRY_VERIFY(!folhaAberta());
        QTRY_COMPARE(foco(), campoDaVenda("produto"));

        QVERIFY(tabAte("qtd"));
        QTest::keyClicks(foco(), "100");
        QVERIFY(tabAte("kg"));
        QTest::keyClicks(foco(), "500");
        QVERIFY(tabAte("preco"));
        QTest::keyClicks(foco(), "1000");
        QVERIFY(tabAte("salvar"));
        QTest::keyClick(foco(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QString("Venda salva"), 10000);
        QTRY_VERIFY(s->vendas().size() == 1 && s->vendas()[0].salva);
        testsupport::settle();
        QWidget* cartao = s->cartoes()->findChild<QWidget*>("venda0");
        QVERIFY(cartao && cartao->isVisible());
        QVERIFY2(foco() && cartao->isAncestorOf(foco()) && foco()->objectName() == "editar",
                 qPrintable(foco() ? foco()->objectName() : QString("no focus")));
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(", ")));
        const QJsonArray gravadas = vendasDe(id);
        QCOMPARE(gravadas.size(), 1);
        QCOMPARE(gravadas.first().toObject().value("comprador_id").toString(), QString("c-porto"));
    }

    // Leaving the page with a sale typed and not saved asks "Descartar alterações?" first, whatever leaves it
    // (the logo and the side bar go to another route; "Voltar" goes back): Enter keeps the sale (the focus
    // starts on "Cancelar"), "Descartar" leaves. With nothing typed, or a saved sale opened and left as it
    // was, it leaves at once.
    void leavingWithUnsavedTypingAsks_data() {
        QTest::addColumn<QString>("saida"); // "rota": another route; "voltar": back
        QTest::addColumn<QString>("venda"); // "nenhuma", "digitada", "aberta" (a saved one opened, unchanged)
        QTest::addColumn<QString>("resposta"); // "Enter" or "Descartar"; none when nothing is asked
        QTest::newRow("another route, nothing typed") << "rota"
                                                      << "nenhuma"
                                                      << "";
        QTest::newRow("another route, a saved sale opened unchanged") << "rota"
                                                                      << "aberta"
                                                                      << "";
        QTest::newRow("another route, typed, Enter keeps it") << "rota"
                                                              << "digitada"
                                                              << "Enter";
        QTest::newRow("back, typed, Enter keeps it") << "voltar"
                                                     << "digitada"
                                                     << "Enter";
        QTest::newRow("another route, typed, discarded") << "rota"
                                                         << "digitada"
                                                         << "Descartar";
        QTest::newRow("back, typed, discarded") << "voltar"
                                                << "digitada"
                                                << "Descartar";
    }
    void leavingWithUnsavedTypingAsks() {
        QFETCH(QString, saida);
        QFETCH(QString, venda);
        QFETCH(QString, resposta);
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        if (venda == "aberta")
            as("POST", "/viagens/" + id + "/vendas",
               TstVendasStandin::venda("c-porto", {peixe("pa", 10, 1, 1)}));
        auto s = lancar(id);
        QApplication::setActiveWindow(&m_b->window);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), QString("Pendente"), 10000);
        if (venda == "digitada") {
            s->adicionar();
            s->escolherCliente(0, {"Porto", QString("c-porto")});
        } else if (venda == "aberta") {
            QTRY_COMPARE(s->vendas().size(), 1);
            s->editar(0);
        }
        const QString aqui = m_b->router.currentLocation();
        if (saida == "rota")
            m_b->router.go("/home");
        else
            m_b->router.pop();
        if (resposta.isEmpty()) {
            QTRY_VERIFY(m_b->router.currentLocation() != aqui);
            return;
        }
        AppDialog* pergunta = nullptr;
        QTRY_FIND(pergunta, [this]() -> AppDialog* {
            for (AppDialog* d : m_b->window.findChildren<AppDialog*>())
                if (d->isVisible() && d->title() == "Descartar alterações?")
                    return d;
            return nullptr;
        }());
        QTRY_VERIFY(pergunta->isAncestorOf(QApplication::focusWidget()));
        if (resposta == "Enter") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!pergunta->isVisible());
            testsupport::settle();
            QCOMPARE(m_b->router.currentLocation(), aqui);
            QCOMPARE(s->vendas()[0].cliente, QString("Porto"));
        } else {
            pergunta->actionButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pergunta->actionButton(), Qt::Key_Space);
            QTRY_VERIFY(m_b->router.currentLocation() != aqui);
        }
    }

    void finishingWithoutJustificationAsksForOne() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        as("POST", "/viagens/" + id + "/vendas",
           venda("c-porto", {peixe("pa", 100, 1, 1), peixe("pb", 40, 1, 1)}));
        auto s = lancar(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->vendas().size(), 1, 10000);
        QTRY_VERIFY(s->finalizarButton()->isEnabled());
        s->finalizar();
        QCOMPARE(mensagem(), QString("Justificativa obrigatória quando há divergência na venda"));
        QCOMPARE(m_s->fixture.requestCount("POST", "/viagens/" + id + "/vendas/fechar"), 0);
    }

    // Finishing checks the sales against the conference: while it is still on its way the button waits, and a
    // press neither claims there is none nor sends anything.
    void finishingWaitsForTheConference() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        as("POST", "/viagens/" + id + "/vendas",
           venda("c-porto", {peixe("pa", 100, 1, 1), peixe("pb", 40, 1, 1)}));
        m_s->fixture.delay("GET", "/viagens/" + id + "/conferencia", 60000);
        auto s = abrir(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->vendas().size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(s->modo(), QString("Pendente"), 10000);
        QVERIFY(!s->finalizarButton()->isEnabled());
        s->finalizar();
        testsupport::settle();
        QCOMPARE(mensagem(), QString());
        const QString fechar = "/viagens/" + id + "/vendas/fechar";
        QCOMPARE(m_s->fixture.requestCount("POST", fechar), 0);

        m_s->fixture.release();
        QTRY_VERIFY_WITH_TIMEOUT(s->finalizarButton()->isEnabled(), 10000);
        s->finalizar();
        QCOMPARE(mensagem(), QString("Justificativa obrigatória quando há divergência na venda"));
        QCOMPARE(m_s->fixture.requestCount("POST", fechar), 0);
    }

    // With a justification: refused, the service's lines; accepted, the trip moves, its boat is selected
    // and the screen leaves.
    void finishingWithJustification() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        as("POST", "/viagens/" + id + "/vendas",
           venda("c-porto", {peixe("pa", 100, 1, 1), peixe("pb", 40, 1, 1)}));
        auto s = lancar(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->vendas().size(), 1, 10000);
        QTRY_VERIFY(s->finalizarButton()->isEnabled());
        s->justificativa()->setText("  Perda no gelo ");
        const QString path = "/viagens/" + id + "/vendas/fechar";
        standin::Fault recusa;
        recusa.status = 422;
        recusa.body =
            R"({"detail":{"message":"Venda acima","details":{"divergencias":[{"tipo":"vendido_acima",
            "peixe":"A","qtd_conferida":100,"qtd_vendida":101,"excesso":1}]}}})";
        recusa.times = 1;
        m_s->fixture.setFault("POST", path, recusa);
        s->finalizar();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(),
                                  QString("Venda acima\nA: conferido 100, vendido 101 (excesso 1)"), 10000);
        QTRY_VERIFY(!s->ocupado());
        QCOMPARE(m_b->router.currentLocation(), "/viagens/" + id + "/vendas-lancar");

        s->finalizar();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(),
                                  QString("Vendas finalizadas — viagem marcada como vendas fechadas"), 10000);
        const auto fechar = m_s->fixture.requests("POST", path);
        QCOMPARE(QJsonDocument::fromJson(fechar.back().body).object(),
                 QJsonObject({{"justificativa_divergencia", "Perda no gelo"}}));
        QCOMPARE(as("GET", "/viagens/" + id).object().value("status").toString(), QString("vendas_lancadas"));
        QCOMPARE(m_container->read(selectedBarcoProvider), std::optional<QString>("b1"));
        QTRY_COMPARE_WITH_TIMEOUT(m_b->router.currentLocation(), QString("/viagens"), 5000);
    }

    // "Finalizar vendas" whose answer is lost, pressed again: the same intent goes with the same key, so the
    // service closes the sales once and the screen leaves.
    void finishingTwiceAfterALostAnswerClosesOnceWithOneKey() {
        const QString id = tripIn("b1", "conferencia_fechada").value("id").toString();
        conferencia(id);
        as("POST", "/viagens/" + id + "/vendas",
           venda("c-porto", {peixe("pa", 100, 1, 1), peixe("pb", 40, 1, 1)}));
        auto s = lancar(id);
        QTRY_COMPARE_WITH_TIMEOUT(s->vendas().size(), 1, 10000);
        QTRY_VERIFY(s->finalizarButton()->isEnabled());
        s->justificativa()->setText("Perda no gelo");
        const QString path = "/viagens/" + id + "/vendas/fechar";
        standin::Fault drop;
        drop.dropAfterHandling = true;
        drop.times = 1;
        m_s->fixture.setFault("POST", path, drop);
        const QString finalizadas =
            QStringLiteral("Vendas finalizadas — viagem marcada como vendas fechadas");
        s->finalizar();
        QTRY_VERIFY_WITH_TIMEOUT(m_s->fixture.requestCount("POST", path) >= 1 && !s->ocupado(), 15000);
        if (mensagem() != finalizadas) { // the lost answer reached the screen: the user presses again
            QCOMPARE(m_b->router.currentLocation(), "/viagens/" + id + "/vendas-lancar");
            s->finalizar();
        }
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), finalizadas, 10000);
        const auto fechar = m_s->fixture.requests("POST", path);
        QVERIFY(fechar.size() >= 2);
        for (const auto& f : fechar)
            QCOMPARE(f.header("Idempotency-Key"), fechar.front().header("Idempotency-Key"));
        QVERIFY(!fechar.front().header("Idempotency-Key").isEmpty());
        QCOMPARE(as("GET", "/viagens/" + id).object().value("status").toString(), QString("vendas_lancadas"));
        QTRY_COMPARE_WITH_TIMEOUT(m_b->router.currentLocation(), QString("/viagens"), 5000);
    }

    void salesListShowsReleasedTripsOfEveryBoat() {
        container();
        VendasScreen s(*m_container, m_b->router, std::nullopt, &m_b->window);
        s.show();
        QTRY_VERIFY_WITH_TIMEOUT(s.lista()->isVisible(), 15000);
        QSet<QString> barcos;
        int pendentes = 0;
        for (const Viagem& v : await(fetchAllViagens(repo()))) {
            if (!viagensLiberadas({v}).isEmpty())
                barcos.insert(v.barcoId);
            pendentes += v.status == EtapaViagem::ConferenciaFechada ? 1 : 0;
        }
        QCOMPARE(barcos, (QSet<QString>{"b1", "b2"}));
        QCOMPARE(s.pendentes()->text(), QString::number(pendentes));
        QCOMPARE(s.lista()->rowCount(), pendentes + s.fechadas()->text().toInt());
        // No two rows read the same (a trip number both boats have names its boat), and the trips still
        // waiting for their sales come first.
        QSet<QString> linhas;
        for (int i = 0; i < s.lista()->rowCount(); ++i) {
            const AppListRow row = s.lista()->row(i);
            QVERIFY(row.subtitle.contains(" · "));
            QVERIFY2(!linhas.contains(row.title + row.subtitle),
                     qPrintable(row.title + " / " + row.subtitle));
            linhas.insert(row.title + row.subtitle);
            QCOMPARE(row.trailing == "Pendente venda", i < pendentes);
        }
    }

    // A trip list that could not be read is said, with "Tentar novamente", never as "Nenhuma viagem liberada
    // para vendas."; the retry reads it again.
    void salesListFailureOffersRetry() {
        container();
        m_s->fixture.failWith("GET", "/viagens", 500, QJsonObject{{"message", "fora"}});
        VendasScreen s(*m_container, m_b->router, std::nullopt, &m_b->window);
        s.show();
        QTRY_COMPARE_WITH_TIMEOUT(s.secao()->state(), AppAsyncSectionBase::State::Error, 15000);
        QVERIFY(s.secao()->errorState()->isVisibleTo(&s));
        QVERIFY(!s.mensagem()->isVisibleTo(&s));
        m_s->fixture.clearFaults();
        QTest::mouseClick(s.secao()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(s.lista()->isVisibleTo(&s), 15000);
        QVERIFY(s.lista()->rowCount() > 0);
    }

    void rowsThatWouldReadTheSameNameTheirBoat() {
        Viagem a, b, c;
        a.id = "a", a.numero = 81, a.barcoId = "b1";
        b.id = "b", b.numero = 81, b.barcoId = "b2";
        c.id = "c", c.numero = 7, c.barcoId = "b1";
        const QHash<QString, QString> t =
            titulosLinhasVenda({a, b, c}, {{"b1", "Estrela do Sul"}, {"b2", "Mar Azul"}});
        QCOMPARE(t.value("a"), QString("Viagem 81 · Estrela do Sul"));
        QCOMPARE(t.value("b"), QString("Viagem 81 · Mar Azul"));
        QCOMPARE(t.value("c"), QString("Viagem 7"));
    }

    // A consolidation edit of a sale with a by-product line keeps that line (its count empty), reads
    // pt-BR amounts, and a check that fails keeps the dialog open with what was typed.
    void consolidationEditKeepsTheByProduct() {
        const QString id = tripIn("b1", "vendas_lancadas").value("id").toString();
        const QString vendaId = as("POST", "/viagens/" + id + "/vendas",
                                   venda("c-porto", {peixe("pa", 3, 10, 10), galha(20, 1.5)}))
                                    .object()
                                    .value("id")
                                    .toString();
        container();
        VendasConsolidacaoScreen s(*m_container, m_b->router, id, &m_b->window);
        connect(&s, &VendasConsolidacaoScreen::dialogOpened, this, [this](QDialog* d) { m_lastDialog = d; });
        s.resize(1280, 800);
        s.show();
        // The user edits from the sale's own button, shown once the registers the edit picks from are read.
        QPushButton* editar = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(editar = botaoVisivel(&s, "editar"), 10000);
        QCOMPARE(s.vendas().size(), 1);
        QCOMPARE(s.totalGeral()->text(), QString("R$ 130,00"));
        // The same sale counts the same fish here as on the sale entry: the by-product's kilograms are no
        // count.
        const Venda servida = Venda::fromJson(vendasDe(id)[0].toObject());
        QCOMPARE(s.vendas()[0].qtd, vendaFromApi(servida).qtd());
        QCOMPARE(s.vendas()[0].qtd, 3.0);
        QVERIFY(detalheVendaFechada(s.vendas()[0]).startsWith("3 un · "));
        editar->click();
        QTRY_VERIFY(m_lastDialog);
        auto* d = qobject_cast<EditarVendaDialog*>(m_lastDialog.data());
        QVERIFY(d);
        QCOMPARE(d->linhaCount(), 2);
        QCOMPARE(d->produto(1)->currentText(), QString("Galha"));
        QCOMPARE(d->campo(1, 0)->text(), QString());
        d->campo(0, 1)->setText("1.234,5");
        d->data()->setText("31/02/2025");
        d->actionButton()->click();
        QVERIFY(d->isVisible());
        QCOMPARE(d->erro()->text(), QString("Informe a data da venda em DD/MM/AAAA"));
        d->data()->setText("05/03/2025");
        d->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QString("Venda atualizada"), 10000);
        const QJsonObject salva = vendasDe(id)[0].toObject();
        QCOMPARE(salva.value("id").toString(), vendaId);
        QCOMPARE(salva.value("data").toString(), QString("2025-03-05"));
        const QJsonArray itens = salva.value("itens").toArray();
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens[0].toObject().value("quantidade_kg").toDouble(), 1234.5);
        QCOMPARE(itens[1].toObject().value("tipo_item").toString(), QString("subproduto"));
        QCOMPARE(salva.value("total").toDouble(), 12375.0);
        QTRY_COMPARE_WITH_TIMEOUT(s.totalGeral()->text(), QString("R$ 12.375,00"), 10000);
    }

    // The edit picks from the species and buyers: while either list is still on its way no edit is
    // offered, so a save can never take a sale's fish for species that do not exist.
    void consolidationEditWaitsForTheRegisters_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("species") << QString("/peixes");
        QTest::newRow("buyers") << QString("/compradores");
    }
    void consolidationEditWaitsForTheRegisters() {
        QFETCH(QString, path);
        const QString id = tripIn("b1", "vendas_lancadas").value("id").toString();
        as("POST", "/viagens/" + id + "/vendas", venda("c-porto", {peixe("pa", 3, 10, 10)}));
        m_s->fixture.delay("GET", path, 60000);
        container();
        VendasConsolidacaoScreen s(*m_container, m_b->router, id, &m_b->window);
        connect(&s, &VendasConsolidacaoScreen::dialogOpened, this, [this](QDialog* d) { m_lastDialog = d; });
        s.resize(1280, 800);
        s.show();
        QTRY_VERIFY_WITH_TIMEOUT(m_s->fixture.requestCount("GET", path) >= 1 &&
                                     m_container->read(viagemVendasProvider(id)).hasValue(),
                                 10000);
        testsupport::settle();
        const auto editar = [&s] { return botaoVisivel(&s, "editar"); };
        QVERIFY(!editar());

        m_s->fixture.release();
        QTRY_VERIFY_WITH_TIMEOUT(editar(), 10000);
        editar()->click();
        QTRY_VERIFY(m_lastDialog);
        auto* d = qobject_cast<EditarVendaDialog*>(m_lastDialog.data());
        QVERIFY(d);
        QCOMPARE(d->produto(0)->currentText(), QString("A"));
        d->campo(0, 1)->setText("12");
        d->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QString("Venda atualizada"), 10000);
        QCOMPARE(vendasDe(id)[0]
                     .toObject()
                     .value("itens")
                     .toArray()[0]
                     .toObject()
                     .value("quantidade_kg")
                     .toDouble(),
                 12.0);
    }

    void consolidationDeleteRemovesTheOpenReceivable() {
        const QString id = tripIn("b1", "vendas_lancadas").value("id").toString();
        const QString vendaId =
            as("POST", "/viagens/" + id + "/vendas", venda("c-porto", {peixe("pa", 3, 10, 10)}))
                .object()
                .value("id")
                .toString();
        QCOMPARE(recebiveisDe(vendaId), 1);
        container();
        VendasConsolidacaoScreen s(*m_container, m_b->router, id, &m_b->window);
        connect(&s, &VendasConsolidacaoScreen::dialogOpened, this, [this](QDialog* d) { m_lastDialog = d; });
        s.show();
        QTRY_COMPARE_WITH_TIMEOUT(s.vendas().size(), 1, 10000);
        s.excluirVenda(0);
        QTRY_VERIFY(m_lastDialog);
        qobject_cast<AppDialog*>(m_lastDialog.data())->actionButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), QString("Venda excluída"), 10000);
        QCOMPARE(m_s->fixture.server().store().scalar("SELECT COUNT(*) FROM vendas_recebiveis").toInt(), 0);
        QCOMPARE(m_s->fixture.server().store().scalar("SELECT COUNT(*) FROM contas_receber").toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(s.vendas().size(), 0, 10000);
    }
};

QTEST_MAIN(TstVendasStandin)
#include "tst_vendas_standin.moc"
