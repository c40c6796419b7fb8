#include "features/barcos/data/selected_barco.h"
#include "features/viagens/presentation/viagem_detalhe_screen.h"
#include "shared/widgets/app_text_field.h"
#include "standin/standin_client.h"
#include "support/wait.h"
#include "viagens_standin_setup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// The trip detail's writes against the real stand-in over HTTP: what reaches the service, what the user
// reads when the service refuses, and where the screen lands.
class TstViagemDetalheStandin : public QObject {
    Q_OBJECT

    struct SemBarco : SelectedBarcoNotifier {
        std::optional<QString> build(Ref) override { return std::nullopt; }
    };

    std::unique_ptr<ViagensTelaStandin> m_b;
    ViagensStandinSetup* m_s = nullptr;
    QPointer<QDialog> m_lastDialog;

    Answer as(const std::string& method, const QString& path, const QByteArray& body = {}) {
        return call(m_s->fixture.port(), method, "/v1" + path.toStdString(), body,
                    m_s->tokens.value("admin"));
    }
    QJsonObject tripIn(const QString& barco, const QString& status) {
        const Answer a = as("GET", "/viagens?page=1&size=200&barco_id=" + barco + "&status=" + status);
        return a.object().value("items").toArray().first().toObject();
    }
    QString mensagem() const { return m_b->mensagem(); }

    std::unique_ptr<ViagemDetalheScreen> open(const QString& id) {
        ProviderContainer& c =
            m_b->signInAs("admin", false,
                          {selectedBarcoProvider.overrideWith([] { return std::make_unique<SemBarco>(); })});
        auto s = std::make_unique<ViagemDetalheScreen>(c, m_b->router, id, &m_b->window);
        connect(s.get(), &ViagemDetalheScreen::dialogOpened, this, [this](QDialog* d) { m_lastDialog = d; });
        s->show();
        m_b->router.go("/viagem-detalhe/" + id);
        return s;
    }

private Q_SLOTS:
    void init() {
        m_b = std::make_unique<ViagensTelaStandin>();
        m_s = &m_b->s;
    }
    void cleanup() { m_b.reset(); }

    // The PATCH carries the number and the departure date and nothing else; the trip reloads with them and
    // the card goes away.
    void confirmationReachesTheService() {
        const QJsonObject trip = tripIn("b1", "aberta");
        const QString id = trip.value("id").toString();
        auto s = open(id);
        QTRY_VERIFY_WITH_TIMEOUT(s->confirmaCard(), 10000);
        QTRY_VERIFY(s->confirmaCard()->isVisible());
        QCOMPARE(s->confirmaCard()->numeroField()->text(), QString::number(trip.value("numero").toInt()));
        s->confirmaCard()->numeroField()->setText("900");
        s->confirmaCard()->dataField()->setText("05/03/2025");
        s->confirmaCard()->confirmarButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!s->confirmaCard(), 10000);
        QTRY_COMPARE(s->findChild<QLabel*>("title")->text(), QString("Viagem 900"));

        const auto patches = m_s->fixture.requests("PATCH", "/viagens/" + id);
        QCOMPARE(int(patches.size()), 1);
        const QJsonObject body = QJsonDocument::fromJson(patches.front().body).object();
        QCOMPARE(body, (QJsonObject{{"numero", 900}, {"data_saida", "2025-03-05"}}));
        const QJsonObject saved = as("GET", "/viagens/" + id).object();
        QCOMPARE(saved.value("data_saida").toString(), QString("2025-03-05"));
        QCOMPARE(saved.value("status").toString(), QString("aberta"));
    }

    // A number another trip of the boat holds: the service's own words, prefixed as a failure's text form,
    // and the card stays ready with what was typed.
    void refusedConfirmationShowsTheServiceText() {
        const QString id = tripIn("b1", "aberta").value("id").toString();
        const int taken = tripIn("b1", "fechada").value("numero").toInt();
        const Answer refused = as("PATCH", "/viagens/" + id, json({{"numero", taken}}));
        QCOMPARE(refused.status, 409);
        const QString texto = refused.object().value("message").toString();
        QVERIFY(!texto.isEmpty());

        auto s = open(id);
        QTRY_VERIFY_WITH_TIMEOUT(s->confirmaCard(), 10000);
        s->confirmaCard()->numeroField()->setText(QString::number(taken));
        s->confirmaCard()->confirmarButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), texto, 10000);
        QTRY_VERIFY(s->confirmaCard()->confirmarButton()->isEnabled());
        QCOMPARE(s->confirmaCard()->numeroField()->text(), QString::number(taken));
        QVERIFY(as("GET", "/viagens/" + id).object().value("data_saida").isNull());
    }

    void deleteLandsOnTheTripsList() {
        const QString id = tripIn("b1", "fechada").value("id").toString();
        auto s = open(id);
        QPushButton* excluir = nullptr;
        // Built with the screen; the user reaches it once the trip and the permissions show it.
        QTRY_VERIFY_WITH_TIMEOUT(
            (excluir = s->findChild<QPushButton*>("excluirViagem")) && excluir->isVisibleTo(s.get()), 10000);
        excluir->click();
        QTRY_VERIFY(m_lastDialog);
        m_lastDialog->findChild<QPushButton*>("excluir")->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_b->router.currentLocation(), QString("/viagens"), 10000);
        QCOMPARE(mensagem(), QString("Viagem excluída"));
        QCOMPARE(m_s->fixture.requestCount("DELETE", "/viagens/" + id), 1);
        QCOMPARE(as("GET", "/viagens/" + id).status, 404);
    }

    // The trip went away meanwhile (deleted from another device): the service's text, and the screen stays.
    void deleteOfAVanishedTripStays() {
        const QString id = tripIn("b2", "fechada").value("id").toString();
        auto s = open(id);
        QPushButton* excluir = nullptr;
        // Built with the screen; the user reaches it once the trip and the permissions show it.
        QTRY_VERIFY_WITH_TIMEOUT(
            (excluir = s->findChild<QPushButton*>("excluirViagem")) && excluir->isVisibleTo(s.get()), 10000);
        QCOMPARE(as("DELETE", "/viagens/" + id).status, 204);
        const QString texto = as("DELETE", "/viagens/" + id).object().value("message").toString();
        QVERIFY(!texto.isEmpty());
        excluir->click();
        QTRY_VERIFY(m_lastDialog);
        m_lastDialog->findChild<QPushButton*>("excluir")->click();
        QTRY_COMPARE_WITH_TIMEOUT(mensagem(), texto, 10000);
        QCOMPARE(m_b->router.currentLocation(), "/viagem-detalhe/" + id);
    }
};

QTEST_MAIN(TstViagemDetalheStandin)
#include "tst_viagem_detalhe_standin.moc"
