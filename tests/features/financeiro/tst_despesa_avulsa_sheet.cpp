#include "core/clock/clock_providers.h"
#include "core/http/http_client_provider.h"
#include "despesas_standin.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/data/financeiro_repository.h"
#include "features/financeiro/data/financeiro_saldos.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/despesas/despesa_avulsa_sheet.h"
#include "features/home/data/home_manutencao.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "store/store.h"
#include "support/uncounted_writes.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::await;

// The boat-level expense sheet against the stand-in over HTTP: what it shows when it opens, what each type
// sends, the checks that keep a request from leaving, and the one key of an opening across its attempts.
class TstDespesaAvulsaSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<DespesasTela> m_b;
    DespesasStandin* m_s = nullptr;
    ProviderContainer* m_container = nullptr;
    QWidget* m_window = nullptr;
    Barco m_barco;
    QPointer<QWidget> m_ultimoDialogo;

    // How an opening ended: unset while the sheet is open; then its answer (none: closed without a write).
    using Fim = std::shared_ptr<std::optional<std::optional<QString>>>;
    struct Aberta {
        QPointer<DespesaAvulsaSheet> sheet;
        Fim fim;
    };

    // The latest message, kept after its seconds on screen (each test has a host of its own).
    QString mensagem() const { return m_b->mensagem(); }

    static QCoro::Task<> aguardar(Fim fim, QWidget* janela, ProviderContainer* container, Barco barco,
                                  std::optional<Despesa> despesa, DespesaAvulsaSheet::Acoes acoes) {
        *fim = co_await abrirDespesaAvulsaSheet(janela, *container, barco, despesa, acoes);
    }

    Aberta abrir(std::optional<Despesa> despesa = std::nullopt, DespesaAvulsaAcoes acoes = {}) {
        const QList<DespesaAvulsaSheet*> antes = m_window->findChildren<DespesaAvulsaSheet*>();
        Aberta a;
        a.fim = std::make_shared<std::optional<std::optional<QString>>>();
        aguardar(a.fim, m_window, m_container, m_barco, std::move(despesa), acoes);
        for (DespesaAvulsaSheet* s : m_window->findChildren<DespesaAvulsaSheet*>())
            if (!antes.contains(s))
                a.sheet = s;
        if (a.sheet)
            connect(a.sheet, &DespesaAvulsaSheet::dialogOpened, this,
                    [this](QWidget* d) { m_ultimoDialogo = d; });
        return a;
    }

    static void escolher(QComboBox* combo, int indice) {
        QVERIFY(combo);
        QVERIFY2(indice < combo->count(), qPrintable(combo->objectName()));
        combo->setCurrentIndex(indice);
        Q_EMIT combo->activated(indice);
    }

    // The beneficiary drop-down of the type once its list has arrived.
    static QComboBox* lista(DespesaAvulsaSheet* s, const QString& nome) {
        QComboBox* c = nullptr;
        const bool chegou = testsupport::waitFor([&] {
            c = s->beneficiarioCombo();
            return c && c->objectName() == nome && c->count() > 0;
        });
        return chegou ? c : nullptr;
    }

    QJsonObject corpoDoPost(int i = -1) const {
        const auto posts = m_s->fixture.requests("POST", "/despesas");
        const auto& r = posts.at(i < 0 ? posts.size() - 1 : size_t(i));
        return QJsonDocument::fromJson(r.body).object();
    }
    QStringList chaves() const {
        QStringList out;
        for (const auto& r : m_s->fixture.requests("POST", "/despesas"))
            out << r.header("Idempotency-Key");
        return out;
    }

    Despesa criar(const QString& origem, const QString& categoria, const QString& descricao, double valor,
                  const QString& data = companyToday().toString(Qt::ISODate)) {
        FinanceiroRepository::NovaDespesa d;
        d.barcoId = m_barco.id;
        d.categoria = categoria;
        d.descricao = descricao;
        d.data = data;
        d.origem = origem;
        d.valor = Dinheiro(valor);
        auto repo = std::make_shared<HttpFinanceiroRepository>(m_s->clientAs("admin"));
        const testsupport::DirectWrites direct; // the test's own, before the sheet opens on it
        return await(repo->createDespesa(d, generateIdempotencyKey()));
    }

private Q_SLOTS:
    void init() {
        m_b = std::make_unique<DespesasTela>();
        m_s = &m_b->s;
        m_container = &m_b->signInAs(QStringLiteral("admin"));
        m_window = &m_b->window;
        const auto linha = m_s->fixture.server().store().queryOne(
            "SELECT b.id, b.nome FROM barcos b JOIN usuarios u ON u.conta_id = b.conta_id WHERE u.login = ? "
            "ORDER BY b.rowid LIMIT 1",
            {QStringLiteral("admin")});
        QVERIFY(linha);
        m_barco.id = linha->value("id").toString();
        m_barco.nome = linha->value("nome").toString();
        m_s->fixture.clearFaults();
    }
    void cleanup() { m_b.reset(); }

    // A new sheet: "Caixa 13º", today, no amount, the boat's fishermen to choose from; each type then shows
    // its own beneficiary field, and a change of type forgets the beneficiary chosen before.
    void newSheetDefaultsAndBeneficiaryByType() {
        Aberta a = abrir();
        QVERIFY(a.sheet);
        DespesaAvulsaSheet* s = a.sheet;
        QCOMPARE(s->tituloLabel()->text(), QString("Despesa avulsa"));
        QVERIFY(s->findChild<QLabel*>("barcoNome")->text() == m_barco.nome);
        QCOMPARE(s->tipoCombo()->currentText(), QString("Caixa 13º"));
        QCOMPARE(s->vencimentoButton()->text(), companyToday().toString("dd/MM/yyyy"));
        QCOMPARE(s->valorField()->text(), QString());
        QCOMPARE(s->salvarButton()->text(), QString("Lançar despesa"));
        QVERIFY(!s->excluirButton());
        QVERIFY(!s->avisoLabel()->isVisible());
        QCOMPARE(s->descricaoField()->label(), QString("Descrição do serviço (opcional)"));
        QVERIFY(s->descricaoField()->isVisible());

        QComboBox* pescadores = lista(s, "pesc_caixa_13");
        QVERIFY(pescadores);
        const Answer resposta = m_s->as("admin", "GET", "/pescadores?barco_id=" + m_barco.id);
        const QJsonArray doBarco =
            resposta.json.isArray() ? resposta.json.toArray() : resposta.object().value("items").toArray();
        QCOMPARE(pescadores->count(), int(doBarco.size()));
        QCOMPARE(pescadores->currentIndex(), -1);
        QCOMPARE(pescadores->placeholderText(), QString("Selecione um pescador"));

        s->setOrigem("caixa_manutencao");
        QComboBox* fornecedores = lista(s, "forn_caixa_manutencao");
        QVERIFY(fornecedores);
        QVERIFY(s->avisoLabel()->isVisible());
        QCOMPARE(s->avisoLabel()->text(),
                 QString("Manutenção lançada por perfil sem aprovação direta fica pendente para o admin."));
        escolher(fornecedores, 0);
        QCOMPARE(fornecedores->currentIndex(), 0);
        s->setOrigem("caixa_13");
        s->setOrigem("caixa_manutencao");
        fornecedores = lista(s, "forn_caixa_manutencao");
        QCOMPARE(fornecedores->currentIndex(), -1);

        s->setOrigem("vale_tripulacao");
        QVERIFY(!s->beneficiarioCombo());
        QVERIFY(s->fixoLabel()->isVisible());
        QCOMPARE(s->fixoLabel()->text(), QString("Tripulação"));
        QVERIFY(!s->descricaoField()->isVisible());
        s->setOrigem("retirada_dono");
        QCOMPARE(s->fixoLabel()->text(), QString("Dono"));

        s->setOrigem("vale_usuario");
        QComboBox* receptores = lista(s, "receptor_vale_usuario");
        QVERIFY(receptores);
        QCOMPARE(receptores->placeholderText(), QString("Selecione um receptor"));
        QVERIFY(!s->fixoLabel()->isVisible());

        // The close icon ends the opening with no answer and nothing sent.
        s->fecharButton()->click();
        QTRY_VERIFY(a.fim->has_value());
        QVERIFY(!a.fim->value());
        QCOMPARE(m_s->fixture.requestCount("POST", "/despesas"), 0);
    }

    // With "Gelo extra" and R$ 12,34 typed, Escape and a click outside ask "Descartar alterações?":
    // "Cancelar" keeps both, "Descartar" ends the opening with nothing sent, and the next opening starts
    // empty. Escape in the open type drop-down closes only the drop-down.
    void dismissingAsksBeforeDroppingWhatWasTyped_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("click outside") << "outside";
    }
    void dismissingAsksBeforeDroppingWhatWasTyped() {
        QFETCH(QString, how);
        QApplication::setActiveWindow(m_window);
        Aberta a = abrir();
        QVERIFY(a.sheet);
        DespesaAvulsaSheet* s = a.sheet;
        QTRY_VERIFY(s->isVisible());
        QTest::keyClicks(s->descricaoField()->textEdit(), QStringLiteral("Gelo extra"));
        QTest::keyClicks(s->valorField()->lineEdit(), QStringLiteral("1234"));
        QCOMPARE(s->valorField()->text(), QStringLiteral("12,34"));
        s->tipoCombo()->showPopup();
        QTRY_VERIFY(s->tipoCombo()->view()->isVisible());
        QTest::keyClick(s->tipoCombo()->view(), Qt::Key_Escape);
        QTRY_VERIFY(!s->tipoCombo()->view()->isVisible());
        testsupport::settle();
        QVERIFY(s->isVisible());
        QVERIFY(!s->discardQuestion());
        QApplication::setActiveWindow(m_window); // the offscreen platform does not after a popup
        const auto dispensar = [&] {
            if (how == "escape")
                QTest::keyClick(m_window->focusWidget(), Qt::Key_Escape);
            else
                QTest::mouseClick(s->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
        };
        dispensar();
        QTRY_VERIFY(s->discardQuestion() && s->discardQuestion()->isVisible());
        qobject_cast<AppDialog*>(s->discardQuestion())->cancelButton()->click();
        QTRY_VERIFY(!s->discardQuestion());
        QVERIFY(s->isVisible());
        QCOMPARE(s->descricaoField()->text(), QStringLiteral("Gelo extra"));
        QCOMPARE(s->valorField()->text(), QStringLiteral("12,34"));
        QVERIFY(!a.fim->has_value());
        dispensar();
        QTRY_VERIFY(s->discardQuestion() && s->discardQuestion()->isVisible());
        qobject_cast<AppDialog*>(s->discardQuestion())->actionButton()->click();
        QTRY_VERIFY(a.fim->has_value());
        QVERIFY(!a.fim->value());
        QCOMPARE(m_s->fixture.requestCount("POST", "/despesas"), 0);
        Aberta b = abrir();
        QVERIFY(b.sheet);
        QCOMPARE(b.sheet->descricaoField()->text(), QString());
        QCOMPARE(b.sheet->valorField()->text(), QString());
    }

    // What each type sends: its category, the description built from the beneficiary and the service text,
    // the supplier only for the maintenance box, the day as yyyy-MM-dd, no trip; the sheet ends with the
    // status the service gave.
    void eachTypeSendsItsCategoryAndDescription_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("lista");   // the beneficiary drop-down, or empty
        QTest::addColumn<QString>("servico"); // typed in the optional service text
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("descricao"); // "{nome}" stands for the chosen beneficiary
        QTest::addColumn<bool>("fornecedor");
        QTest::newRow("13th box, fisherman alone") << "caixa_13"
                                                   << "pesc_caixa_13"
                                                   << ""
                                                   << "Caixa 13º"
                                                   << "{nome}" << false;
        QTest::newRow("holiday box, fisherman and service") << "caixa_ferias"
                                                            << "pesc_caixa_ferias"
                                                            << "  adiantamento "
                                                            << "Caixa Férias"
                                                            << "{nome}: adiantamento" << false;
        QTest::newRow("maintenance box, supplier alone") << "caixa_manutencao"
                                                         << "forn_caixa_manutencao"
                                                         << ""
                                                         << "Manutenção"
                                                         << "{nome}" << true;
        QTest::newRow("maintenance box, supplier and service") << "caixa_manutencao"
                                                               << "forn_caixa_manutencao"
                                                               << "troca de óleo"
                                                               << "Manutenção"
                                                               << "{nome}: troca de óleo" << true;
        QTest::newRow("crew advance") << "vale_tripulacao"
                                      << ""
                                      << ""
                                      << "Vale"
                                      << "Tripulação" << false;
        QTest::newRow("receptor advance") << "vale_usuario"
                                          << "receptor_vale_usuario"
                                          << ""
                                          << "Vale do receptor"
                                          << "{nome}" << false;
        QTest::newRow("owner withdrawal") << "retirada_dono"
                                          << ""
                                          << ""
                                          << "Retirada do dono"
                                          << "Dono" << false;
    }
    void eachTypeSendsItsCategoryAndDescription() {
        QFETCH(QString, origem);
        QFETCH(QString, lista);
        QFETCH(QString, servico);
        QFETCH(QString, categoria);
        QFETCH(QString, descricao);
        QFETCH(bool, fornecedor);
        Aberta a = abrir();
        DespesaAvulsaSheet* s = a.sheet;
        s->setOrigem(origem);
        QString nome;
        QString fornecedorId;
        if (!lista.isEmpty()) {
            QComboBox* c = this->lista(s, lista);
            QVERIFY(c);
            escolher(c, c->count() - 1);
            nome = c->currentText();
            fornecedorId = c->currentData().toString();
        }
        if (!servico.isEmpty())
            s->descricaoField()->setText(servico);
        s->valorField()->setText("1.234,56");
        const QString chave = s->idempotencyKey();
        s->salvarButton()->click();
        QTRY_VERIFY(a.fim->has_value());
        QCOMPARE(a.fim->value(), std::optional<QString>("aprovada"));

        const QJsonObject corpo = corpoDoPost();
        QCOMPARE(corpo.value("categoria").toString(), categoria);
        QCOMPARE(corpo.value("descricao").toString(), QString(descricao).replace("{nome}", nome));
        QCOMPARE(corpo.value("origem").toString(), origem);
        QCOMPARE(corpo.value("valor").toDouble(), 1234.56);
        QCOMPARE(corpo.value("data").toString(), companyToday().toString(Qt::ISODate));
        QCOMPARE(corpo.value("barco_id").toString(), m_barco.id);
        QCOMPARE(corpo.contains("fornecedor_id"), fornecedor);
        if (fornecedor)
            QCOMPARE(corpo.value("fornecedor_id").toString(), fornecedorId);
        for (const char* ausente : {"viagem_id", "forma_pagamento_id", "competencia_mes"})
            QVERIFY2(!corpo.contains(ausente), ausente);
        QCOMPARE(chaves(), QStringList{chave});
    }

    // The amount is checked first (its message under the field), then, when creating, the beneficiary of the
    // type (a message); nothing leaves and the sheet stays open with what was typed.
    void checksSendNothing_data() {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("campo"); // the amount's message
        QTest::addColumn<QString>("aviso"); // the snackbar
        QTest::newRow("zero") << "vale_tripulacao"
                              << "0,00"
                              << "Informe um valor válido."
                              << "";
        QTest::newRow("empty, before the missing fisherman") << "caixa_13"
                                                             << ""
                                                             << "Informe um valor válido."
                                                             << "";
        QTest::newRow("no supplier") << "caixa_manutencao"
                                     << "10,00"
                                     << ""
                                     << "Selecione um fornecedor.";
        QTest::newRow("no fisherman") << "caixa_ferias"
                                      << "10,00"
                                      << ""
                                      << "Selecione um pescador.";
        QTest::newRow("no receptor") << "vale_usuario"
                                     << "10,00"
                                     << ""
                                     << "Selecione um receptor.";
    }
    void checksSendNothing() {
        QFETCH(QString, origem);
        QFETCH(QString, valor);
        QFETCH(QString, campo);
        QFETCH(QString, aviso);
        Aberta a = abrir();
        DespesaAvulsaSheet* s = a.sheet;
        s->setOrigem(origem);
        s->valorField()->setText(valor);
        s->salvarButton()->click();
        QCOMPARE(s->valorErroLabel()->isVisible(), !campo.isEmpty());
        if (!campo.isEmpty())
            QCOMPARE(s->valorErroLabel()->text(), campo);
        QCOMPARE(mensagem(), aviso);
        QVERIFY(!s->ocupada());
        QVERIFY(!a.fim->has_value());
        QCOMPARE(s->valorField()->text(), valor);
        QCOMPARE(m_s->fixture.requestCount("POST", "/despesas"), 0);
    }

    // A failed attempt keeps everything typed and the opening's key: the retry sends the same key; the next
    // opening has a key of its own.
    void oneKeyPerOpening() {
        m_s->fixture.failWith("POST", "/despesas", 500, QJsonObject{{"message", "falhou"}}, 1);
        Aberta a = abrir();
        DespesaAvulsaSheet* s = a.sheet;
        s->setOrigem("vale_tripulacao");
        s->valorField()->setText("80,00");
        s->salvarButton()->click();
        QTRY_COMPARE(mensagem(), QString("Não foi possível salvar a despesa. Tente novamente."));
        QTRY_VERIFY(!s->ocupada());
        QVERIFY(!a.fim->has_value());
        QCOMPARE(s->valorField()->text(), QString("80,00"));
        QCOMPARE(s->origem(), QString("vale_tripulacao"));
        QVERIFY(s->salvarButton()->isEnabled());
        QCOMPARE(s->salvarButton()->text(), QString("Lançar despesa"));
        const QString chave = s->idempotencyKey();
        s->salvarButton()->click();
        QTRY_VERIFY(a.fim->has_value());
        const QStringList primeira = chaves();
        QCOMPARE(primeira.size(), 2);
        QCOMPARE(primeira[0], primeira[1]);
        QCOMPARE(primeira[0], chave);

        Aberta b = abrir();
        b.sheet->setOrigem("vale_tripulacao");
        b.sheet->valorField()->setText("80,00");
        b.sheet->salvarButton()->click();
        QTRY_VERIFY(b.fim->has_value());
        const QStringList todas = chaves();
        QCOMPARE(todas.size(), 3);
        QVERIFY(todas[2] != primeira[0]);
    }

    // An earlier attempt of this opening reached the service (its answer was lost) and the user changed the
    // amount: the service refuses the key for the new inputs, and the sheet shows that refusal with the
    // inputs as they are.
    void reusedKeyWithChangedInputsShowsTheRefusal() {
        Aberta a = abrir();
        DespesaAvulsaSheet* s = a.sheet;
        const QJsonObject anterior{{"barco_id", m_barco.id},    {"categoria", "Vale"},
                                   {"descricao", "Tripulação"}, {"valor", 80},
                                   {"data", "2026-03-01"},      {"origem", "vale_tripulacao"}};
        const Answer primeira =
            call(m_s->fixture.port(), "POST", "/v1/despesas", corpo(anterior), m_s->token("admin"), 5000,
                 {{"Idempotency-Key", s->idempotencyKey().toStdString()}});
        QCOMPARE(primeira.status, 201);
        s->setOrigem("vale_tripulacao");
        s->valorField()->setText("95,00");
        s->salvarButton()->click();
        QTRY_VERIFY(!mensagem().isEmpty());
        QVERIFY2(mensagem().contains("chave de idempotência"), qPrintable(mensagem()));
        QVERIFY(!mensagem().startsWith("Exception"));
        QTRY_VERIFY(!s->ocupada());
        QVERIFY(!a.fim->has_value());
        QCOMPARE(s->valorField()->text(), QString("95,00"));
        // The earlier attempt and this one, with the one key of the opening.
        QCOMPARE(chaves(), (QStringList{s->idempotencyKey(), s->idempotencyKey()}));
    }

    // Enter with the beneficiary missing says so and leaves the keys in the sheet: Tab goes round the
    // sheet's own controls, never on to the window behind it, and Escape then asks before dropping what was
    // typed, as a click outside does.
    void enterWithAChoiceMissingKeepsTheKeysInTheSheet() {
        auto* atras = new QPushButton(QStringLiteral("atrás"), m_window);
        atras->show();
        QApplication::setActiveWindow(m_window);
        Aberta a = abrir();
        DespesaAvulsaSheet* s = a.sheet;
        QTRY_VERIFY(s && s->isVisible());
        QLineEdit* campo = s->valorField()->lineEdit();
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, QStringLiteral("50,00"));
        QTest::keyClick(campo, Qt::Key_Return);
        QTRY_VERIFY(!mensagem().isEmpty());
        QCOMPARE(m_s->fixture.requestCount("POST", "/despesas"), 0);
        for (int i = 0; i < 15; ++i) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY2(foco && s->isAncestorOf(foco),
                     qPrintable(foco ? foco->objectName() + QStringLiteral(" outside the sheet")
                                     : QStringLiteral("no focus")));
            QTest::keyClick(foco, Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(s->discardQuestion());
    }

    // Enter in the amount sends; a second Enter while the first is on its way sends nothing more.
    void enterWhileSendingIsIgnored() {
        m_s->fixture.hold("POST", "/despesas");
        Aberta a = abrir();
        DespesaAvulsaSheet* s = a.sheet;
        s->setOrigem("retirada_dono");
        s->valorField()->setText("50,00");
        QLineEdit* campo = s->valorField()->lineEdit();
        QTest::keyClick(campo, Qt::Key_Return);
        QTRY_COMPARE(m_s->fixture.requestCount("POST", "/despesas"), 1);
        QVERIFY(s->ocupada());
        QVERIFY(!s->salvarButton()->isEnabled());
        QVERIFY(!s->tipoCombo()->isEnabled());
        QVERIFY(!s->fecharButton()->isEnabled());
        QTest::keyClick(campo, Qt::Key_Return);
        s->salvarButton()->click();
        testsupport::letStrayRequestsArrive();
        QCOMPARE(m_s->fixture.requestCount("POST", "/despesas"), 1);
        m_s->fixture.release();
        QTRY_VERIFY(a.fim->has_value());
        QCOMPARE(a.fim->value(), std::optional<QString>("aprovada"));
        QCOMPARE(m_s->fixture.requestCount("POST", "/despesas"), 1);
    }

    // Editing opens on the expense; an origin the sheet does not know opens on the 13th box and an unreadable
    // date on today; the update sends the category and description rebuilt for the type, no supplier and no
    // key, and ends with "atualizada".
    void editingOpensOnTheExpenseAndUpdates_data() {
        QTest::addColumn<QString>("origem");    // stored
        QTest::addColumn<QString>("data");      // stored
        QTest::addColumn<QString>("tipo");      // shown
        QTest::addColumn<QString>("novoTipo");  // chosen before saving (empty: kept)
        QTest::addColumn<QString>("descricao"); // typed over the stored one (null: left as it is)
        QTest::addColumn<QString>("enviada");   // the description sent
        QTest::addColumn<QString>("categoria"); // sent
        // clang-format off
        QTest::newRow("maintenance box, cleared")
            << "caixa_manutencao" << "2026-03-05" << "Caixa manutenção" << "" << "" << "Caixa Manutenção" << "Manutenção";
        QTest::newRow("13th box, new text")
            << "caixa_13" << "2026-03-05" << "Caixa 13º" << "" << "  Pedro " << "Pedro" << "Caixa 13º";
        QTest::newRow("unknown origin, unreadable date")
            << "outra" << "05/03/2026" << "Caixa 13º" << "" << QString() << "Antigo" << "Caixa 13º";
        QTest::newRow("receptor no longer configured")
            << "vale_usuario" << "2026-03-05" << "Vale do receptor" << "" << QString() << "Antigo" << "Vale do receptor";
        QTest::newRow("13th box turned crew advance, no beneficiary asked")
            << "caixa_13" << "2026-03-05" << "Caixa 13º" << "vale_tripulacao" << QString() << "Tripulação" << "Vale";
        // clang-format on
    }
    void editingOpensOnTheExpenseAndUpdates() {
        QFETCH(QString, origem);
        QFETCH(QString, data);
        QFETCH(QString, tipo);
        QFETCH(QString, novoTipo);
        QFETCH(QString, descricao);
        QFETCH(QString, enviada);
        QFETCH(QString, categoria);
        const Despesa criada = criar("caixa_13", "Caixa 13º", "Antigo", 1234.5, "2026-03-05");
        Despesa d = criada;
        d.origem = origem;
        d.data = data;
        Aberta a = abrir(d);
        DespesaAvulsaSheet* s = a.sheet;
        QCOMPARE(s->tituloLabel()->text(), QString("Editar despesa"));
        QCOMPARE(s->tipoCombo()->currentText(), tipo);
        QCOMPARE(s->valorField()->text(), QString("1.234,50"));
        const QDate esperada = QDate::fromString(data, Qt::ISODate);
        QCOMPARE(s->vencimento(), esperada.isValid() ? esperada : companyToday());
        QCOMPARE(s->salvarButton()->text(), QString("Atualizar despesa"));
        QVERIFY(s->excluirButton());
        if (origem == "vale_usuario") {
            // The stored name is no receptor of the boat: the list shows no choice, and the text stays.
            QComboBox* c = lista(s, "receptor_vale_usuario");
            QVERIFY(c);
            QCOMPARE(c->currentIndex(), -1);
        } else {
            QVERIFY(!s->beneficiarioCombo());
            QCOMPARE(s->descricaoField()->label(), QString("Descrição / Beneficiário"));
            QCOMPARE(s->descricaoField()->text(), QString("Antigo"));
        }
        if (!descricao.isNull())
            s->descricaoField()->setText(descricao);
        if (!novoTipo.isEmpty())
            s->setOrigem(novoTipo);
        const QString origemEnviada = s->origem();
        s->salvarButton()->click();
        QTRY_VERIFY(a.fim->has_value());
        QCOMPARE(a.fim->value(), std::optional<QString>("atualizada"));
        const auto puts = m_s->fixture.requests("PUT", "/despesas/" + criada.id + "/manual");
        QCOMPARE(int(puts.size()), 1);
        const QJsonObject corpo = QJsonDocument::fromJson(puts[0].body).object();
        QCOMPARE(corpo.value("descricao").toString(), enviada);
        QCOMPARE(corpo.value("categoria").toString(), categoria);
        QCOMPARE(corpo.value("origem").toString(), origemEnviada);
        QVERIFY(!corpo.contains("fornecedor_id"));
        QVERIFY(puts[0].header("Idempotency-Key").isEmpty());
    }

    // The case end to end: a maintenance expense of 23.000 meant as 2.300, its year closed on the
    // ledger's balance. The sheet says the closed year stays as it is; the correction goes through, the
    // closing and its counted outflow stay as they were, 20.700 come back to the box today, in the open
    // cycle, so the next cycle holds them, and the payable follows the expense's amount.
    void aCountedExpenseIsCorrectedInTheOpenCycle() {
        const int ano = companyToday().year();
        const Despesa criada = criar("caixa_manutencao", "Manutenção", "Oficina Naval: troca do eixo", 23000);
        QCOMPARE(criada.status.toJson(), QString("aprovada"));
        QVERIFY(!criada.fechamentoAno);
        {
            Aberta antes = abrir(criada);
            QVERIFY(!antes.sheet->avisoFechamentoLabel());
            antes.sheet->reject();
            QTRY_VERIFY(antes.fim->has_value());
        }

        // The year closed as the dashboard closes it, on the cycle's balance.
        const Dinheiro ciclo = await(m_container->future(saldoCaixaManutencaoCicloProvider(m_barco.id)));
        const QByteArray corpo =
            manutencaoFechamentoBody(
                m_barco.id,
                manutencaoPdfDataPainel(m_barco.nome, ciclo.aoCentavo().valor(), std::nullopt, {}, ano))
                .toJson();
        std::optional<ManutencaoFechamentoPersistido> fechado;
        {
            const testsupport::DirectWrites propria; // the test's own close, no screen's
            fechado = await(m_container->read(acertosRepositoryProvider)
                                ->fecharManutencao(corpo, IdempotencyKey::generate()));
        }
        QCOMPARE(fechado->ano, ano);

        const std::shared_ptr<FinanceiroRepository> repo =
            std::make_shared<HttpFinanceiroRepository>(m_s->clientAs("admin"));
        Despesa contada;
        for (const Despesa& d : await(repo->listDespesas(std::nullopt, m_barco.id)))
            if (d.id == criada.id)
                contada = d;
        QCOMPARE(contada.fechamentoAno, std::optional<int>(ano));

        Aberta a = abrir(contada);
        QVERIFY(a.sheet->avisoFechamentoLabel());
        QCOMPARE(a.sheet->avisoFechamentoLabel()->text(),
                 QStringLiteral("O fechamento de %1 não muda; a diferença entra no ciclo aberto.").arg(ano));
        QVERIFY(a.sheet->avisoFechamentoLabel()->isVisible());
        a.sheet->valorField()->setText("2.300,00");
        a.sheet->salvarButton()->click();
        QTRY_VERIFY(a.fim->has_value());
        QCOMPARE(a.fim->value(), std::optional<QString>("atualizada"));

        standin::Store& store = m_s->fixture.server().store();
        QCOMPARE(store
                     .scalar("SELECT saldo_atual FROM manutencao_fechamentos WHERE barco_id = ? AND ano = ?",
                             {m_barco.id, ano})
                     .toDouble(),
                 fechado->saldoAtual.valor());
        const auto movimentos =
            store.query("SELECT tipo, valor, data, fechamento_ano FROM movimentos_caixa WHERE "
                        "referencia_tipo = 'despesa' AND referencia_id = ? ORDER BY seq",
                        {criada.id});
        QCOMPARE(int(movimentos.size()), 2);
        QCOMPARE(movimentos[0].value("tipo").toString(), QString("saida"));
        QCOMPARE(movimentos[0].value("valor").toDouble(), 23000.0);
        QCOMPARE(movimentos[0].value("fechamento_ano").toInt(), ano);
        QCOMPARE(movimentos[1].value("tipo").toString(), QString("entrada"));
        QCOMPARE(movimentos[1].value("valor").toDouble(), 20700.0);
        QCOMPARE(movimentos[1].value("data").toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(movimentos[1].value("fechamento_ano").isNull());
        const QJsonObject contaPaga = m_s->contaPagar(
            store.scalar("SELECT conta_pagar_id FROM despesas WHERE id = ?", {criada.id}).toString());
        QCOMPARE(contaPaga.value("valor").toDouble(), 2300.0);
        QCOMPARE(contaPaga.value("valor_pago").toDouble(), 2300.0);
        QCOMPARE(contaPaga.value("status").toString(), QString("paga"));

        // The next cycle starts from what the closing carried and holds the correction.
        const QList<MovimentoCaixa> caixa =
            await(repo->listMovimentos(m_barco.id, QString(kCaixaManutencao)));
        const QList<ManutencaoFechamentoPersistido> fechamentos =
            await(listFechamentosManutencao(m_s->clientAs("admin"), m_barco.id));
        QCOMPARE(saldoManutencaoCicloSemFechamento(fechamentos, {}, caixa, ano + 1).aoCentavo().valor(),
                 (fechado->saldoProximoAno + Dinheiro(20700)).aoCentavo().valor());
    }

    // Deleting asks first: "Cancelar" sends nothing; "Excluir" deletes through the "/manual" route and ends
    // with "excluida". A failed deletion says so and keeps the sheet.
    void deletingAsksFirst() {
        const Despesa criada = criar("retirada_dono", "Retirada do dono", "Dono", 300);
        Aberta a = abrir(criada);
        DespesaAvulsaSheet* s = a.sheet;
        s->excluirButton()->click();
        QTRY_VERIFY(m_ultimoDialogo);
        auto* dialogo = qobject_cast<AppDialog*>(m_ultimoDialogo.data());
        QCOMPARE(dialogo->title(), QString("Excluir despesa?"));
        QVERIFY(dialogo->isDestructive());
        dialogo->cancelButton()->click();
        QTRY_VERIFY(!m_ultimoDialogo || !m_ultimoDialogo->isVisible());
        QCOMPARE(m_s->fixture.requestCount("DELETE", "/despesas/" + criada.id + "/manual"), 0);

        m_s->fixture.failWith("DELETE", "/despesas/" + criada.id + "/manual", 500, QJsonObject{}, 1);
        m_ultimoDialogo = nullptr;
        s->excluirButton()->click();
        QTRY_VERIFY(m_ultimoDialogo);
        qobject_cast<AppDialog*>(m_ultimoDialogo.data())->actionButton()->click();
        QTRY_COMPARE(mensagem(), QString("Não foi possível excluir a despesa. Tente novamente."));
        QTRY_VERIFY(!s->ocupada());
        QVERIFY(!a.fim->has_value());

        m_ultimoDialogo = nullptr;
        s->excluirButton()->click();
        QTRY_VERIFY(m_ultimoDialogo);
        qobject_cast<AppDialog*>(m_ultimoDialogo.data())->actionButton()->click();
        QTRY_VERIFY(a.fim->has_value());
        QCOMPARE(a.fim->value(), std::optional<QString>("excluida"));
        QCOMPARE(m_s->fixture.requestCount("DELETE", "/despesas/" + criada.id + "/manual"), 2);
    }
};

QTEST_MAIN(TstDespesaAvulsaSheet)
#include "tst_despesa_avulsa_sheet.moc"
