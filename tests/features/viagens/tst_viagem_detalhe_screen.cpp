/*
 * Drives the trip detail screen and its confirmation, edit, delete and close dialogs as a user
 * would, then checks both the widgets and what reached a fake repository. Each test gets a fresh
 * fixture holding the window, router, container and repository. Most tests call open() to store a
 * trip and wait until its areas show, then click, type, resize or change the theme. Roles,
 * permissions and failures are put on the fixture first, because the screen reads them as it loads
 * or writes. Redraws, reloads and navigation finish on later event-loop turns, so results are
 * mostly polled with the QTRY macros or the wait helpers.
 */
#include "design/tokens/theme_context.h"
#include "features/financeiro/presentation/viagem/fechar_viagem_dialog.h"
#include "features/viagens/presentation/editar_viagem_dialog.h"
#include "features/viagens/presentation/viagem_detalhe_screen.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "support/wait.h"
#include "viagens_card_util.h"
#include "viagens_tela_fixture.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace {

// Null stands for both a missing and a hidden list, so callers see "no areas" while the body is
// being replaced or an error is shown. Fetch it anew for each use, since a redraw may replace the
// list.
AppRowList* areaList(QWidget* s) {
    auto* l = s->findChild<AppRowList*>("areas");
    return l && l->isVisibleTo(s) ? l : nullptr;
}

// Joins each row's title and trailing text, such as "Vendas: Lançar →", so one comparison covers
// names, states, arrows and order. The result is empty while no list is visible, which open() uses
// as its sign to keep waiting.
QStringList areaTexts(QWidget* s) {
    QStringList out;
    if (auto* l = areaList(s))
        for (int i = 0; i < l->rowCount(); ++i)
            out.append(l->row(i).title + ": " + l->row(i).trailing);
    return out;
}

// The row of an area, or -1.
int area(QWidget* s, const QString& titulo) {
    // The index holds only until the next redraw, so it should be used at once and not kept across
    // an event-loop turn.
    if (auto* l = areaList(s))
        for (int i = 0; i < l->rowCount(); ++i)
            if (l->row(i).title == titulo)
                return i;
    return -1;
}

// The first "#rrggbb" after `key` in a text (a style sheet, a rich text).
QString corApos(const QString& text, const QString& key) {
    // The key is escaped because callers pass markup such as "<b style='color:", which must match
    // literally. With the key "background:", the text "background: #1e2a4a" gives "#1E2A4A";
    // without a match the result is an empty string.
    const auto m =
        QRegularExpression(QRegularExpression::escape(key) + QStringLiteral("\\s*(#[0-9a-fA-F]{6})"))
            .match(text);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// Relative luminance as WCAG defines it: each channel, from 0 to 1, is made linear first and then
// weighted. The weights add up to 1, so black gives 0 and white gives 1.
double luminancia(const QColor& c) {
    const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// The WCAG contrast ratio. Taking the larger luminance as the numerator makes the argument order
// irrelevant: black and white give 1.05 / 0.05 = 21, and two equal colours give 1.
double contraste(const QColor& a, const QColor& b) {
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// QColor::name() writes lower-case "#rrggbb", while the expected tables use upper case, so both
// sides are brought to one form.
QString hex(const QColor& c) {
    return c.name().toUpper();
}

// Goes through all widgets of that name instead of taking the first, since an outgoing body and
// its replacement can briefly hold the same names. isVisibleTo(s) ignores whether the screen's own
// window is showing and asks only whether something between the widget and the screen hides it.
template <class T> T* visible(QWidget* s, const QString& name) {
    for (auto* w : s->findChildren<T*>(name))
        if (w->isVisibleTo(s))
            return w;
    return nullptr;
}

// The widget that must be there: a redraw (the role or the boats arriving) replaces the body, and the new
// one shows an event-loop turn later, so wait for it rather than read a passing gap.
template <class T> T* shown(QWidget* s, const QString& name) {
    // The lambda repeats the lookup on every poll, so a widget created by a later redraw is found
    // too. The name is passed along as plain text to identify the widget awaited.
    return testsupport::waitForWidget([&] { return visible<T>(s, name); }, qPrintable(name));
}

} // namespace

// Qt Test runs each private slot once, or once per row of the slot with the same name plus
// "_data", with init() and cleanup() around every run. The object itself lives through all of
// them, so state that must not leak has to be renewed there.
class TstViagemDetalheScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ViagensTelaFixture> m_f;
    // The QPointer turns null when the dialog is destroyed. Tests rely on that in both directions:
    // non-null means a dialog opened, and null again means it was released after closing.
    QPointer<QDialog> m_lastDialog;

    // Stores trip number 7 under the id "v7", shows the screen for it and returns once title and
    // areas are up. Without `saida` the helper sets no departure date, which is the case where the
    // confirmation card may appear. The caller owns the screen although the window is its parent,
    // so it must be destroyed before the fixture; as a local variable it goes before cleanup()
    // runs.
    std::unique_ptr<ViagemDetalheScreen>
    open(const QString& status, std::optional<QString> saida = std::nullopt, const QJsonObject& extra = {}) {
        QJsonObject t = FakeViagemRepository::trip(7, "b1", status);
        t.insert("id", "v7");
        if (saida)
            t.insert("data_saida", *saida);
        // Applied last, so a test can override what was set above: passing "barco_id" as "b9"
        // replaces the "b1" given to trip().
        for (auto it = extra.begin(); it != extra.end(); ++it)
            t.insert(it.key(), it.value());
        // The trip has to be in the repository before the screen is built, or the first read would
        // find nothing and show the error state.
        m_f->repo->trips.append(t);
        auto s = std::make_unique<ViagemDetalheScreen>(m_f->start(), *m_f->router, "v7", &m_f->window);
        // Connected before the screen is shown, so that no dialog can open unnoticed.
        connect(s.get(), &ViagemDetalheScreen::dialogOpened, this, [this](QDialog* d) { m_lastDialog = d; });
        s->show();
        // QVERIFY and QCOMPARE expand to a bare `return;`, which does not compile in a function
        // returning a value. The failure is therefore recorded with qFail, and the screen is still
        // returned.
        if (!testsupport::waitFor([&] { return s->findChild<QLabel*>("title")->text() == "Viagem 7"; }))
            QTest::qFail("the trip did not load", __FILE__, __LINE__);
        // Widgets added to a shown layout become visible one event-loop turn later.
        else if (!testsupport::waitFor([&] { return !areaTexts(s.get()).isEmpty(); }))
            QTest::qFail("the trip's areas did not show", __FILE__, __LINE__);
        return s;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<ViagensTelaFixture>();
        testsupport::settle(); // the shown window's own events
    }
    // Runs after failed tests as well. ThemeContext is one instance for the whole process, so a
    // dark theme left on would change the colours of the tests that follow. The fixture goes
    // first, so its window is no longer there to react to the switch.
    void cleanup() {
        m_f.reset();
        ThemeContext::instance().setDark(false);
    }

    // One row checks one tap, so a status that needs several taps appears in several rows. An
    // empty `expected` skips the comparison of the whole list and leaves just the tap and the
    // checks common to all rows.
    void areasMatchTheStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("tap");    // a row to tap
        QTest::addColumn<QString>("opened"); // where it leads ("" = nowhere)
        QTest::newRow("em_viagem") << "em_viagem"
                                   << QStringList{"Produção: Abrir →", "Conferência da Descarga: Bloqueado →",
                                                  "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado",
                                                  "Financeiro da Viagem: Bloqueado"}
                                   << "Vendas"
                                   << "";
        // Blocked does not always mean inert: the conference keeps its arrow and opens even while
        // the trip is under way, unlike the sales row tapped above.
        QTest::newRow("blocked conference still opens")
            << "em_viagem" << QStringList{} << "Conferência da Descarga"
            << "/viagens/v7/conferencia";
        QTest::newRow("conferencia_fechada")
            << "conferencia_fechada"
            << QStringList{"Produção: Fechada →", "Conferência da Descarga: Fechada →",
                           "Despesas de Descarga: Lançar →", "Vendas: Lançar →",
                           "Financeiro da Viagem: Bloqueado"}
            << "Vendas"
            << "/viagens/v7/vendas";
        // The sales row changes its target with the status: "/vendas" while sales are still being
        // entered, "/vendas-consolidacao" once they are.
        QTest::newRow("vendas_lancadas") << "vendas_lancadas" << QStringList{} << "Vendas"
                                         << "/viagens/v7/vendas-consolidacao";
        QTest::newRow("aberta") << "aberta" << QStringList{} << "Financeiro da Viagem"
                                << "/viagens/v7/financeiro";
        QTest::newRow("aberta: sales stay shut") << "aberta" << QStringList{} << "Vendas"
                                                 << "";
        QTest::newRow("descarregando")
            << "descarregando"
            << QStringList{"Produção: Fechada →", "Conferência da Descarga: Conferir →",
                           "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado",
                           "Financeiro da Viagem: Bloqueado"}
            << "Conferência da Descarga"
            << "/viagens/v7/conferencia";
        QTest::newRow("vendas_lancadas closes from the financial screen")
            << "vendas_lancadas"
            << QStringList{"Produção: Fechada →", "Conferência da Descarga: Fechada →",
                           "Despesas de Descarga: Fechada →", "Vendas: Fechada →",
                           "Financeiro da Viagem: Fechar →"}
            << "Financeiro da Viagem"
            << "/viagens/v7/financeiro";
        // Both statuses share one set of expectations. From here on the expenses row leads to the
        // financial screen, not to a screen of its own.
        for (const char* st : {"fechada", "acertada"})
            QTest::newRow(st) << st
                              << QStringList{"Produção: Fechada →", "Conferência da Descarga: Fechada →",
                                             "Despesas de Descarga: Fechada →", "Vendas: Fechada →",
                                             "Financeiro da Viagem: Financeiro fechado →"}
                              << "Despesas de Descarga"
                              << "/viagens/v7/financeiro";
        // "rascunho" has no place in the sequence of statuses, so nothing counts as reached.
        // Production and conference still keep their arrows, as those two do in the other rows.
        QTest::newRow("outside the order")
            << "rascunho"
            << QStringList{"Produção: Bloqueado →", "Conferência da Descarga: Bloqueado →",
                           "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado",
                           "Financeiro da Viagem: Bloqueado"}
            << "Financeiro da Viagem"
            << "";
        QTest::newRow("outside the order: production still opens")
            << "rascunho" << QStringList{} << "Produção"
            << "/viagens/v7/producao";
    }
    // Opens the trip with a departure date, taps one row and compares where the router ends up. It
    // then checks that the lock notice, the pill's colour and the rows' arrows agree with the same
    // status.
    void areasMatchTheStatus() {
        QFETCH(QString, status);
        QFETCH(QStringList, expected);
        QFETCH(QString, tap);
        QFETCH(QString, opened);
        auto s = open(status, "2025-03-05");
        if (!expected.isEmpty())
            QTRY_COMPARE(areaTexts(s.get()), expected);
        // The screen was built directly, not through the router, so the router is first given a
        // known location. "Leads nowhere" can then be checked as "the location did not change".
        m_f->router->go("/viagem-detalhe/v7");
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/v7"));
        // A redraw may take the list away for a moment, so the row is awaited, and the list is
        // looked up again for the click.
        QTRY_VERIFY(area(s.get(), tap) >= 0);
        viagens_test::clickRow(areaList(s.get()), area(s.get(), tap));
        if (opened.isEmpty()) {
            QCoreApplication::processEvents(); // an opening row navigates from its click
            QCOMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/v7"));
        } else {
            QTRY_COMPARE(m_f->router->currentLocation(), opened);
        }
        // In these three statuses the notice that closing is locked appears and the pill turns
        // amber; in the others the notice is absent and the pill is blue. One flag drives both
        // checks, so the two cannot drift apart.
        const bool ambar =
            status == "descarregando" || status == "conferencia_fechada" || status == "vendas_lancadas";
        QCOMPARE(bool(visible<QLabel>(s.get(), "fechamentoTravado")), ambar);
        // A status outside the order shows as it came.
        auto* pill = visible<AppStatusBadge>(s.get(), "statusPill");
        QVERIFY(pill);
        QCOMPARE(pill->label(), viagemStatusLabel(ViagemStatus::fromJson(status)));
        if (status == "rascunho")
            QCOMPARE(pill->label(), QString("rascunho"));
        QCOMPARE(hex(pill->colors().fill), QString(ambar ? "#FFFBEB" : "#EFF4FF"));
        // Rows without a target are faded and say so by leaving out the arrow.
        auto* l = areaList(s.get());
        for (int i = 0; i < l->rowCount(); ++i) {
            const AppListRow row = l->row(i);
            // The arrow is the user's only sign that a row can be tapped, so it must match
            // `activatable` exactly: "Bloqueado →" opens something, "Bloqueado" does not.
            const bool alvo = row.trailing.endsWith(" →");
            QCOMPARE(row.activatable, alvo);
            QCOMPARE(row.fadedWhenInert, true);
        }
    }

    // An area leads only where this user may go: one whose screen the role may not open is inert and says
    // so, rather than leading to the refusal page. The owner and an administrator open everything.
    void areasFollowWhatTheUserMayOpen_data() {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("expected");
        // The status is judged before the permission. On a new trip sales are blocked anyway and
        // say "Bloqueado", although the role may not open them; the financial area, which this
        // status would open, says "Sem acesso".
        QTest::newRow("master kept from the money, new trip")
            << "mestre" << false << "aberta"
            << QStringList{"Produção: Bloqueado →", "Conferência da Descarga: Bloqueado →",
                           "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado",
                           "Financeiro da Viagem: Sem acesso"};
        // The reverse of the row above: expenses and sales are now open by status, so the missing
        // permission shows there, while the financial area is back to being blocked by the status.
        QTest::newRow("master kept from the money and the sales, conference closed")
            << "mestre" << false << "conferencia_fechada"
            << QStringList{"Produção: Fechada →", "Conferência da Descarga: Fechada →",
                           "Despesas de Descarga: Sem acesso", "Vendas: Sem acesso",
                           "Financeiro da Viagem: Bloqueado"};
        // The role is "mestre" again, so the test installs the same denying map; being the owner
        // overrides it, and both areas offer "Lançar →".
        QTest::newRow("the same map on the account's owner")
            << "mestre" << true << "conferencia_fechada"
            << QStringList{"Produção: Fechada →", "Conferência da Descarga: Fechada →",
                           "Despesas de Descarga: Lançar →", "Vendas: Lançar →",
                           "Financeiro da Viagem: Bloqueado"};
        QTest::newRow("administrator")
            << "admin" << false << "aberta"
            << QStringList{"Produção: Bloqueado →", "Conferência da Descarga: Bloqueado →",
                           "Despesas de Descarga: Bloqueado", "Vendas: Bloqueado",
                           "Financeiro da Viagem: Pré-saída →"};
    }
    void areasFollowWhatTheUserMayOpen() {
        QFETCH(QString, papel);
        QFETCH(bool, dono);
        QFETCH(QString, status);
        QFETCH(QStringList, expected);
        // Role, ownership and permissions have to be in place before open(), which starts the
        // fixture and lets the screen load with them.
        m_f->papel = papel;
        m_f->dono = dono;
        if (papel == "mestre") // the trip's money and its sales taken away from the role's defaults
            m_f->permissoes =
                QJsonObject{{"financeiro", QJsonObject{{"viagem-financeiro", QJsonObject{{"ver", false}}}}},
                            {"vendas", QJsonObject{{"vendas", QJsonObject{{"ver", false}}}}}};
        auto s = open(status, "2025-03-05");
        // Polled because the role can arrive after the trip, and the rows are then drawn again
        // with their final texts.
        QTRY_COMPARE(areaTexts(s.get()), expected);
        auto* l = areaList(s.get());
        for (int i = 0; i < l->rowCount(); ++i)
            QCOMPARE(l->row(i).activatable, l->row(i).trailing.endsWith(" →"));
    }

    // The pill and the area states take the status colours in both themes; neutral ones turn dark only in a
    // narrow window, and the screen follows a theme or width change made while it is shown.
    void coloursFollowThemeAndWidth_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("pill");  // fill, text, border
        QTest::addColumn<QStringList>("areas"); // the five state colours
        // The neutral text colour in its two forms. A dark theme in a wide window still expects
        // the light form.
        const QString mutedLight = "#5B6B82", mutedDark = "#A1AEC4";
        QTest::newRow("amber light") << "descarregando" << false << 1280
                                     << QStringList{"#FFFBEB", "#A35708", "#FCD34D"}
                                     << QStringList{"#0C7A51", "#A35708", mutedLight, mutedLight, mutedLight};
        QTest::newRow("amber dark narrow")
            << "descarregando" << true << 400 << QStringList{"#2B1F0A", "#F59E0B", "#3D2D0F"}
            << QStringList{"#34D399", "#F59E0B", mutedDark, mutedDark, mutedDark};
        QTest::newRow("amber dark wide: muted stays light")
            << "descarregando" << true << 1280 << QStringList{"#2B1F0A", "#F59E0B", "#3D2D0F"}
            << QStringList{"#34D399", "#F59E0B", mutedLight, mutedLight, mutedLight};
        QTest::newRow("blue light") << "em_viagem" << false << 400
                                    << QStringList{"#EFF4FF", "#2160EB", "#C7D6FE"}
                                    << QStringList{"#2160EB", mutedLight, mutedLight, mutedLight, mutedLight};
        QTest::newRow("amber at vendas_lancadas, dark")
            << "vendas_lancadas" << true << 400 << QStringList{"#2B1F0A", "#F59E0B", "#3D2D0F"}
            << QStringList{"#34D399", "#34D399", "#34D399", "#34D399", "#60A5FA"};
        QTest::newRow("blue palette dark")
            << "fechada" << true << 400 << QStringList{"#1E2A4A", "#60A5FA", "#2A3B6B"}
            << QStringList{"#34D399", "#34D399", "#34D399", "#34D399", "#60A5FA"};
    }
    void coloursFollowThemeAndWidth() {
        QFETCH(QString, status);
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(QStringList, pill);
        QFETCH(QStringList, areas);
        auto s = open(status, "2025-03-05");
        // Opened light and wide; the change comes while the screen is shown.
        ThemeContext::instance().setDark(dark);
        // Crossing between wide and narrow needs a real resize of the window, since the screen
        // takes its width from there.
        m_f->window.resize(width, 800);
        const auto pillNow = [&] {
            // The pill is looked up on every poll, and its absence gives an empty list. A redraw
            // in progress then costs another try instead of a null dereference.
            auto* p = visible<AppStatusBadge>(s.get(), "statusPill");
            if (!p)
                return QStringList{};
            const auto c = p->colors();
            return QStringList{hex(c.fill), hex(c.text), hex(c.border)};
        };
        QTRY_COMPARE(pillNow(), pill);
        // The state colours as the rows paint them in the list's context.
        const auto areasNow = [&] {
            // Each row stores its tone as a pointer to a member function of the colour set, not as
            // a finished colour. Calling it on the set that applies to the list at this moment
            // gives the colour after the latest theme or width change.
            QStringList out;
            if (auto* l = areaList(s.get()))
                for (int i = 0; i < l->rowCount(); ++i)
                    out.append(hex((AppColorsCtx::col(l).*(l->row(i).trailingTones.text))()));
            return out;
        };
        QTRY_COMPARE(areasNow(), areas);
    }

    // Follows the card from typing to reload: the click sends one update, the repository keeps it,
    // and the screen then shows the new number.
    void confirmationSendsOnlyNumberAndDepartureDate() {
        auto s = open("aberta");
        // The card may come one redraw later than the areas open() waits for, so it is awaited
        // before its fields are touched.
        QTRY_VERIFY(s->confirmaCard());
        auto* card = s->confirmaCard();
        card->numeroField()->setText("12");
        card->dataField()->setText("05/03/2025");
        card->confirmarButton()->click();
        card->confirmarButton()->click(); // a second tap while saving does nothing
        QTRY_COMPARE(m_f->repo->updateCalls.size(), 1);
        const auto& u = m_f->repo->updateCalls.first();
        // The fields of an update are optional. A fallback that cannot equal the expected value
        // turns a missing field into a readable mismatch, where reading it directly would be
        // undefined.
        QCOMPARE(u.numero.value_or(-1), 12);
        QCOMPARE(u.dataSaida.value_or("<none>"), QString("2025-03-05"));
        // The card has no business with the notes, so they must be left out of the request
        // altogether and not sent as empty text.
        QVERIFY(!u.observacoes);
        // The trip reloads with its departure date and the card goes away.
        QTRY_VERIFY(!s->confirmaCard());
        QTRY_COMPARE(s->findChild<QLabel*>("title")->text(), QString("Viagem 12"));
    }

    void confirmationRefusesWhatIsNotARealDate_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << ""
                                   << "05/03/2025"
                                   << "Informe um número de viagem válido";
        // The text has the right shape but names a day that does not exist, so checking the
        // pattern alone would let it through. The next row covers the opposite case, a date still
        // being typed.
        QTest::newRow("31 february") << "3"
                                     << "31/02/2025"
                                     << "Informe a data de saida em DD/MM/AAAA";
        QTest::newRow("partial date") << "3"
                                      << "12/0"
                                      << "Informe a data de saida em DD/MM/AAAA";
    }
    void confirmationRefusesWhatIsNotARealDate() {
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(QString, message);
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        s->confirmaCard()->numeroField()->setText(numero);
        s->confirmaCard()->dataField()->setText(data);
        s->confirmaCard()->confirmarButton()->click();
        QTRY_COMPARE(m_f->mensagem(), message);
        // The input is refused before any request is made, so the repository must not have
        // recorded an attempt, not even a failed one.
        QVERIFY(m_f->repo->updateCalls.isEmpty());
    }

    // A role with neither the edit nor the delete action gets no confirmation card and no
    // administration section, even though the trip has no departure date.
    void permissionsDecideTheCards() {
        m_f->papel = "mestre"; // vendas: ver, lancar, confirmar; neither editar nor excluir
        auto s = open("aberta");
        QVERIFY(!s->confirmaCard());
        QVERIFY(!visible<QWidget>(s.get(), "administracao"));
    }

    // The confirmation card is built before it has a window: in a dark theme its neutral texts must still
    // take the wide window's light values, and follow the window when it narrows.
    void confirmationCardFollowsItsWindow() {
        // The theme is set before the screen exists, so the card is built dark from the start and
        // not switched later.
        ThemeContext::instance().setDark(true);
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        auto* card = s->confirmaCard();
        // The card's fill takes its dark value even in the wide window; only the neutral texts
        // tested next depend on the width. The comparison is case-sensitive, and the style sheet
        // writes its colours in lower case.
        QVERIFY(card->styleSheet().contains("#1e2a4a"));
        QTRY_VERIFY(card->findChild<QLabel*>("barco")->text().contains("#5b6b82"));
        m_f->window.resize(400, 860);
        // The same label must be rewritten in place: `card` was fetched before the resize, so a
        // replaced card would leave this pointer dangling.
        QTRY_VERIFY(card->findChild<QLabel*>("barco")->text().contains("#a1aec4"));
    }

    void permissionsChooseTheAdministrationButtons_data() {
        QTest::addColumn<QString>("papel");
        QTest::addColumn<bool>("dono");
        QTest::addColumn<QJsonObject>("mapa"); // empty: no map (the role's defaults)
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("card");
        const auto acoes = [](QJsonObject a) {
            // Permissions nest as module, then screen, then action, so the actions passed in end
            // up under "vendas" and "viagem-detalhe".
            return QJsonObject{{"vendas", QJsonObject{{"viagem-detalhe", a}}}};
        };
        // Without the right to edit there is no confirmation card, since confirming a departure is
        // itself an edit. In every row `card` goes together with "editarViagem".
        QTest::newRow("delete only") << "mestre" << false << acoes({{"excluir", true}})
                                     << QStringList{"excluirViagem"} << false;
        QTest::newRow("edit only") << "mestre" << false << acoes({{"editar", true}})
                                   << QStringList{"editarViagem"} << true;
        // An explicit false in the map takes away what the role would otherwise grant, and with no
        // button left the whole section disappears.
        QTest::newRow("the map beats the admin-less role")
            << "socio" << false << acoes({{"editar", false}, {"excluir", false}}) << QStringList{} << false;
        QTest::newRow("account owner")
            << "mestre" << true << QJsonObject{} << QStringList{"editarViagem", "excluirViagem"} << true;
    }
    void permissionsChooseTheAdministrationButtons() {
        QFETCH(QString, papel);
        QFETCH(bool, dono);
        QFETCH(QJsonObject, mapa);
        QFETCH(QStringList, buttons);
        QFETCH(bool, card);
        m_f->papel = papel;
        m_f->dono = dono;
        // An empty map must not be assigned: the fixture's own value is left as it is, so that the
        // role's defaults apply.
        if (!mapa.isEmpty())
            m_f->permissoes = mapa;
        auto s = open("aberta");
        // The names come out in the loop's order, so the table has to list "editarViagem" before
        // "excluirViagem".
        const auto botoes = [&] {
            QStringList out;
            for (const char* name : {"editarViagem", "excluirViagem"})
                if (visible<QPushButton>(s.get(), name))
                    out.append(name);
            return out;
        };
        QTRY_COMPARE(botoes(), buttons);
        QCOMPARE(bool(visible<QWidget>(s.get(), "administracao")), !buttons.isEmpty());
        QTRY_COMPARE(bool(s->confirmaCard()), card);
    }

    void summaryAndBoatName_data() {
        QTest::addColumn<QJsonObject>("trip");
        QTest::addColumn<QString>("datas");
        QTest::addColumn<QString>("notas"); // "" = no notes line
        QTest::addColumn<QString>("barco");
        // The spaces around "casco" are kept on purpose: the notes are shown exactly as stored,
        // without trimming.
        QTest::newRow("both dates and notes") << QJsonObject{{"data_saida", "2025-03-05"},
                                                             {"data_retorno", "2025-03-12"},
                                                             {"observacoes", " casco "}}
                                              << "Saída 05/03/2025, retorno 12/03/2025"
                                              << " casco "
                                              << "Estrela do Mar";
        // No boat has the id "b9", so the name falls back to "Barco". With the departure missing,
        // the summary starts with the return in lower case and without a leading comma.
        QTest::newRow("return only, boat unknown")
            << QJsonObject{{"data_retorno", "2025-03-12"}, {"barco_id", "b9"}} << "retorno 12/03/2025"
            << ""
            << "Barco";
        // Empty notes count as no notes: the line is left out, not shown blank.
        QTest::newRow("no dates, empty notes")
            << QJsonObject{{"observacoes", ""}} << "Datas ainda não registradas."
            << ""
            << "Estrela do Mar";
    }
    void summaryAndBoatName() {
        QFETCH(QJsonObject, trip);
        QFETCH(QString, datas);
        QFETCH(QString, notas);
        QFETCH(QString, barco);
        auto s = open("aberta", std::nullopt, trip);
        // Boats load separately from the trip, so the name can still change after open() has
        // returned.
        QTRY_COMPARE(s->findChild<QLabel*>("subtitle")->text(), barco);
        QTRY_VERIFY(visible<QLabel>(s.get(), "resumoDatas"));
        QCOMPARE(shown<QLabel>(s.get(), "resumoDatas")->text(), datas);
        // An absent notes line reads as an empty string, which lets the table use "" for it.
        auto* obs = visible<QLabel>(s.get(), "resumoObservacoes");
        QCOMPARE(obs ? obs->text() : QString(), notas);
        // Only a trip without a departure date asks for confirmation, so the first row has no card
        // to check. In the others the name must fill the bold part completely: ">Barco</b>" would
        // not match a longer name ending differently.
        if (!trip.contains("data_saida")) {
            QTRY_VERIFY(s->confirmaCard());
            QVERIFY(s->confirmaCard()->findChild<QLabel*>("barco")->text().contains(">" + barco + "</b>"));
        }
    }

    // A refused write shows the failure's text and changes nothing: no navigation, the card ready again.
    void failedWritesShowTheFailure() {
        // The user sees the text without its "Exception: " prefix. That prefix is 11 characters
        // long, which is why the expected message is taken with mid(11).
        m_f->repo->failWrites = "Exception: Já existe uma viagem com esse número";
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        // Nothing is typed first: the card comes with values that pass its own checks, so the
        // click goes straight to the write.
        s->confirmaCard()->confirmarButton()->click();
        // Checked without waiting, because the button must change during the click itself; that is
        // what the user sees while the write runs.
        QCOMPARE(s->confirmaCard()->confirmarButton()->text(), QString("Salvando..."));
        QTRY_COMPARE(m_f->mensagem(), m_f->repo->failWrites.mid(11));
        QTRY_VERIFY(s->confirmaCard()->confirmarButton()->isEnabled());
        QCOMPARE(s->confirmaCard()->confirmarButton()->text(), QString("Confirmar e continuar"));

        // Each write fails with its own text. Were they equal, the wait for the next message would
        // be satisfied at once by the one before it.
        m_f->repo->failWrites = "Exception: Erro ao editar viagem";
        shown<QPushButton>(s.get(), "editarViagem")->click();
        QTRY_VERIFY(m_lastDialog);
        m_lastDialog->findChild<QPushButton*>("salvar")->click();
        QTRY_COMPARE(m_f->mensagem(), m_f->repo->failWrites.mid(11));
        // Refused writes are recorded too: one from the card and one from the edit dialog.
        QCOMPARE(m_f->repo->updateCalls.size(), 2);

        m_f->router->go("/viagem-detalhe/v7");
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/v7"));
        m_f->repo->failWrites = "Exception: Erro ao excluir viagem";
        // Cleared by hand, because the edit dialog may not be destroyed yet and the wait below
        // would then accept it as the delete dialog.
        m_lastDialog = nullptr;
        shown<QPushButton>(s.get(), "excluirViagem")->click();
        QTRY_VERIFY(m_lastDialog);
        m_lastDialog->findChild<QPushButton*>("excluir")->click();
        QTRY_COMPARE(m_f->mensagem(), m_f->repo->failWrites.mid(11));
        QCOMPARE(m_f->repo->deleteCalls.size(), 1);
        // The failure's text is the write's end: a navigation could only have come before it.
        QCoreApplication::processEvents();
        QCOMPARE(m_f->router->currentLocation(), QString("/viagem-detalhe/v7"));
        // The trip is still stored, so the refused delete removed nothing.
        QCOMPARE(m_f->repo->trips.size(), 1);
    }

    // Covers a delete that succeeds: the question names the trip, one request carries its id, and
    // the user ends on the list with a message.
    void deleteLandsOnTheTripsList() {
        auto s = open("fechada", "2025-03-05");
        QVERIFY(!s->confirmaCard()); // a trip with a departure date never asks for it
        shown<QPushButton>(s.get(), "excluirViagem")->click();
        QTRY_VERIFY(m_lastDialog);
        QCOMPARE(m_lastDialog->findChild<QLabel*>("titulo")->text(), QString("Excluir viagem?"));
        QStringList textos;
        // All label texts are gathered and searched, so the check depends on the wording and not
        // on which label carries it.
        for (auto* l : m_lastDialog->findChildren<QLabel*>())
            textos.append(l->text());
        QVERIFY(textos.contains("Você está prestes a excluir a Viagem 7. Esta ação remove também lançamentos "
                                "vinculados a ela."));
        m_lastDialog->findChild<QPushButton*>("excluir")->click();
        QTRY_COMPARE(m_f->router->currentLocation(), QString("/viagens"));
        QCOMPARE(m_f->repo->deleteCalls, QStringList({"v7"}));
        QCOMPARE(m_f->mensagem(), QString("Viagem excluída"));
    }

    // "Cancelar" or the window's own close: no request and no message.
    void cancelledDialogsSendNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("delete, Cancelar") << "excluirViagem" << true;
        QTest::newRow("delete, closed") << "excluirViagem" << false;
        QTest::newRow("edit, Cancelar") << "editarViagem" << true;
        QTest::newRow("edit, closed") << "editarViagem" << false;
    }
    // Both ways of closing must give the same answer. The trip has a departure date, so no
    // confirmation card is there that could send an update of its own.
    void cancelledDialogsSendNothing() {
        QFETCH(QString, button);
        QFETCH(bool, byButton);
        auto s = open("fechada", "2025-03-05");
        visible<QPushButton>(s.get(), button)->click();
        QTRY_VERIFY(m_lastDialog);
        if (byButton)
            m_lastDialog->findChild<QPushButton*>("cancelar")->click();
        else
            m_lastDialog->close();
        QTRY_VERIFY(!m_lastDialog);        // released once closed
        QCoreApplication::processEvents(); // a write would start as the dialog answers
        QVERIFY(m_f->repo->deleteCalls.isEmpty());
        QVERIFY(m_f->repo->updateCalls.isEmpty());
        QVERIFY(m_f->mensagem().isEmpty());
    }

    // Enter in "Excluir viagem?" cancels (the destructive action is never the default), Escape cancels either
    // dialog, and a screen closed under its dialog sends nothing and leaves nothing on the window.
    void dialogsEndedWithoutTheirActionSendNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("how");
        QTest::newRow("delete, Enter") << "excluirViagem"
                                       << "enter";
        QTest::newRow("delete, Escape") << "excluirViagem"
                                        << "escape";
        QTest::newRow("edit, Escape") << "editarViagem"
                                      << "escape";
        QTest::newRow("delete, screen closed") << "excluirViagem"
                                               << "screen";
        QTest::newRow("edit, screen closed") << "editarViagem"
                                             << "screen";
    }
    void dialogsEndedWithoutTheirActionSendNothing() {
        QFETCH(QString, button);
        QFETCH(QString, how);
        auto s = open("fechada", "2025-03-05");
        // Qt reports a focus widget only for the active window, so the window is activated before
        // the dialog opens and the keys can reach it.
        QApplication::setActiveWindow(&m_f->window);
        visible<QPushButton>(s.get(), button)->click();
        QTRY_VERIFY(m_lastDialog);
        QTRY_VERIFY(m_lastDialog->isVisible());
        if (how == "screen") {
            // Destroys the screen while its dialog is still open; the dialog must then go away by
            // itself, which the checks below wait for.
            s.reset();
        } else {
            QWidget* focus = nullptr;
            // The assignment is inside the macro on purpose: it is repeated on each poll until
            // some widget has the focus, and the pointer is then kept for the key press.
            QTRY_VERIFY((focus = QApplication::focusWidget()));
            // Makes sure the key goes into the dialog; sent to a widget of the screen below, it
            // would prove nothing about how the dialog reacts.
            QVERIFY(m_lastDialog->isAncestorOf(focus));
            QTest::keyClick(focus, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
        }
        QTRY_VERIFY(!m_lastDialog);
        // The barrier is a widget on the window, not inside the dialog, so its removal needs a
        // check of its own; one left behind would still cover the window.
        QTRY_VERIFY(!m_f->window.findChild<QWidget*>("appModalBarrier"));
        QCoreApplication::processEvents(); // a write would start as the dialog answers
        QVERIFY(m_f->repo->deleteCalls.isEmpty());
        QVERIFY(m_f->repo->updateCalls.isEmpty());
        QVERIFY(m_f->mensagem().isEmpty());
    }

    void editSendsNumberAndNotesAndOnlyATypedDate_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("notas");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sentDate"); // "<none>" = no date sent; "" = no request
        QTest::newRow("unchanged") << "7"
                                   << "05/03/2025"
                                   << "casco"
                                   << "Viagem atualizada"
                                   << "2025-03-05";
        // An emptied date is left out of the request, so the edit dialog cannot erase a stored
        // departure; the emptied notes, by contrast, are sent as empty text.
        QTest::newRow("date emptied") << "7"
                                      << ""
                                      << ""
                                      << "Viagem atualizada"
                                      << "<none>";
        // Zero is a number but not a valid trip number, so it is refused like a missing one.
        QTest::newRow("number 0") << "0"
                                  << "05/03/2025"
                                  << ""
                                  << "Informe um número válido"
                                  << "";
        QTest::newRow("31 february") << "7"
                                     << "31/02/2025"
                                     << ""
                                     << "Informe a data de saida em DD/MM/AAAA"
                                     << "";
    }
    void editSendsNumberAndNotesAndOnlyATypedDate() {
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(QString, notas);
        QFETCH(QString, message);
        QFETCH(QString, sentDate);
        auto s = open("em_viagem", "2025-03-05");
        shown<QPushButton>(s.get(), "editarViagem")->click();
        QTRY_VERIFY(m_lastDialog);
        // The dialog is kept as a plain QDialog; the cast gives access to its fields and works
        // only if the button really opened the edit dialog.
        auto* d = qobject_cast<EditarViagemDialog*>(m_lastDialog.data());
        // Stored as 2025-03-05, shown as 05/03/2025: the dialog converts on the way in and must
        // convert back on the way out.
        QCOMPARE(d->dataField()->text(), QString("05/03/2025"));
        d->numeroField()->setText(numero);
        d->dataField()->setText(data);
        d->observacoesField()->setText(notas);
        d->findChild<QPushButton*>("salvar")->click();
        QTRY_COMPARE(m_f->mensagem(), message);
        // A refused input ends here: the message has already been compared, and there is no
        // recorded update to inspect, so reading first() below would be invalid.
        if (sentDate.isEmpty()) {
            QVERIFY(m_f->repo->updateCalls.isEmpty());
            return;
        }
        QCOMPARE(m_f->repo->updateCalls.size(), 1);
        const auto& u = m_f->repo->updateCalls.first();
        QCOMPARE(u.numero.value_or(-1), numero.toInt());
        QCOMPARE(u.dataSaida.value_or("<none>"), sentDate);
        QCOMPARE(u.observacoes.value_or("<none>"), notas); // always sent, the empty text included
    }

    // Picking from the calendar fills the field as dd/mm/yyyy and the request carries it as yyyy-mm-dd.
    void pickedDatesReachTheRequest() {
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        auto* card = s->confirmaCard();
        // Held in a QPointer so that the test can also see the calendar being released after the
        // pick.
        QPointer<QDialog> cal;
        connect(card, &ConfirmaDataCard::calendarioAberto, this, [&cal](QDialog* d) { cal = d; });
        card->findChild<QToolButton*>("calendario")->click();
        QTRY_VERIFY(cal);
        auto* w = cal->findChild<QCalendarWidget*>();
        QCOMPARE(w->maximumDate(), QDate(2030, 1, 1));
        // Emits the signal Qt sends when the user double-clicks a day or presses Enter on it. The
        // slots run directly inside the emit, so the field can be compared on the next line
        // without waiting.
        Q_EMIT w->activated(QDate(2025, 3, 5));
        QCOMPARE(card->dataField()->text(), QString("05/03/2025"));
        QTRY_VERIFY(!cal);
        card->confirmarButton()->click();
        QTRY_COMPARE(m_f->repo->updateCalls.size(), 1);
        QCOMPARE(m_f->repo->updateCalls.first().dataSaida.value_or("<none>"), QString("2025-03-05"));
        // The card leaves once the reloaded trip has a departure date; the edit dialog opened next
        // therefore starts from the date just saved.
        QTRY_VERIFY(!s->confirmaCard());

        // The edit dialog's calendar opens on the stored date and still lets the user type afterwards.
        shown<QPushButton>(s.get(), "editarViagem")->click();
        QTRY_VERIFY(m_lastDialog);
        auto* d = qobject_cast<EditarViagemDialog*>(m_lastDialog.data());
        QPointer<QDialog> cal2;
        connect(d, &EditarViagemDialog::calendarioAberto, this, [&cal2](QDialog* c) { cal2 = c; });
        d->findChild<QToolButton*>("calendario")->click();
        QTRY_VERIFY(cal2);
        auto* w2 = cal2->findChild<QCalendarWidget*>();
        QCOMPARE(w2->selectedDate(), QDate(2025, 3, 5));
        QCOMPARE(w2->maximumDate(), QDate(2035, 1, 1));
        // This day lies beyond the card's limit of 2030 but within the edit dialog's limit of
        // 2035. Day 9 of month 12 would also show a swap of the two, since 09/12/2034 must be sent
        // as 2034-12-09.
        Q_EMIT w2->activated(QDate(2034, 12, 9));
        QCOMPARE(d->dataField()->text(), QString("09/12/2034"));
        d->findChild<QPushButton*>("salvar")->click();
        QTRY_COMPARE(m_f->repo->updateCalls.size(), 2);
        QCOMPARE(m_f->repo->updateCalls.last().dataSaida.value_or("<none>"), QString("2034-12-09"));
    }

    // A save still running when the screen and the container go away ends quietly: no message, no
    // navigation, no touch of the released holders.
    void writeEndingAfterTheScreenLeftShowsNothing() {
        auto s = open("em_viagem", "2025-03-05");
        shown<QPushButton>(s.get(), "editarViagem")->click();
        QTRY_VERIFY(m_lastDialog);
        // Held before the click, so the write starts and is recorded but cannot end until
        // release(). That opens the gap in which the screen can leave.
        m_f->repo->writes.hold();
        m_lastDialog->findChild<QPushButton*>("salvar")->click();
        QTRY_COMPARE(m_f->repo->updateCalls.size(), 1);
        const QString antes = m_f->router->currentLocation();
        // The order matters: the screen goes first, then the container it was given. The router
        // and repository stay with the fixture, so the outcome can still be read.
        s.reset();
        m_f->container.reset();
        // Confirms that the write was still pending when both went away; otherwise the test would
        // only cover an ordinary save.
        QCOMPARE(m_f->repo->writesEnded, 0);
        m_f->repo->writes.release();
        QTRY_COMPARE(m_f->repo->writesEnded, 1); // the write ended after the screen left
        // Gives whatever follows the write time to run, so a late message or navigation would be
        // seen by the checks below.
        testsupport::settle();
        QVERIFY(m_f->mensagem().isEmpty());
        QCOMPARE(m_f->router->currentLocation(), antes);
    }

    // Narrow windows carry the heading in the top bar (back, home, no boat chip) over the bottom navigation.
    void narrowWindowHeadingFollowsTheTrip() {
        // Resized before opening, so the screen is built narrow; the second half of the test then
        // widens the same screen.
        m_f->window.resize(400, 860);
        auto s = open("em_viagem", "2025-03-05");
        auto* topbar = s->findChild<QWidget*>("appTopbar");
        QTRY_VERIFY(topbar->isVisible());
        QCOMPARE(topbar->findChild<QLabel*>("topbarTitle")->text(), QString("Viagem 7"));
        QCOMPARE(topbar->findChild<QLabel*>("topbarSubtitle")->text(), QString("Estrela do Mar"));
        // Asked relative to the top bar, so a false answer means that the chip itself is hidden
        // and not that something around the bar is.
        QVERIFY(!topbar->findChild<QWidget*>("topbarChip")->isVisibleTo(topbar));
        QVERIFY(s->findChild<QWidget*>("appBottomNav")->isVisible());
        QVERIFY(!s->findChild<QLabel*>("title")->isVisible());

        // The two headings must exchange places on a live resize: the top bar goes and the title
        // in the page returns.
        m_f->window.resize(1280, 800);
        QTRY_VERIFY(!topbar->isVisible());
        QTRY_VERIFY(s->findChild<QLabel*>("title")->isVisible());
    }

    // A reload that fails shows the error state, never the trip known before it.
    void aFailedReloadShowsTheErrorState() {
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard() && s->confirmaCard()->isVisibleTo(s.get()));
        // Emptying the repository after a good load makes the next read fail while the screen
        // still knows the old trip, which is the state this test needs.
        m_f->repo->trips.clear(); // the next read fails: "Viagem não encontrada."
        m_f->container->invalidate(viagemDetalheProvider("v7"));
        // The section's state changes first, and the error label may show a turn later; that is
        // why the label below is fetched with shown().
        QTRY_COMPARE(s->section()->state(), AppAsyncSectionBase::State::Error);
        QCOMPARE(s->findChild<QLabel*>("title")->text(), QString("Erro"));
        QCOMPARE(s->findChild<QLabel*>("subtitle")->text(), QString("Viagem não encontrada."));
        QVERIFY(shown<QLabel>(s.get(), "erro")->text().contains("Viagem não encontrada"));
        QVERIFY(!visible<AppStatusBadge>(s.get(), "statusPill"));
        QVERIFY(!areaList(s.get()));
        QVERIFY(!visible<QWidget>(s.get(), "administracao"));
        // The card may either be gone or merely be hidden; both keep the user from confirming a
        // trip that could not be read.
        QVERIFY(!s->confirmaCard() || !s->confirmaCard()->isVisibleTo(s.get()));
    }

    // A background reload (return to the window, "Atualizar dados", a write elsewhere) while the user types
    // in the confirmation card: the focus and the typing stay where they were.
    void typingSurvivesABackgroundReload() {
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard() && s->confirmaCard()->isVisibleTo(s.get()));
        m_f->window.activateWindow();
        auto* card = s->confirmaCard();
        // The app's field wraps a QLineEdit, and the keyboard focus rests on that inner widget, so
        // focus and key presses have to use it.
        auto* campo = card->numeroField()->findChild<QLineEdit*>();
        QVERIFY(campo);
        campo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo));
        // The field already holds the trip's number; selecting it makes the typed "12" replace the
        // 7 instead of being added to it.
        campo->selectAll();
        QTest::keyClicks(campo, "12");
        // The count before the reload is the proof that a new read took place; without it the
        // loading checks could pass before anything had started.
        const int leituras = m_f->repo->getCalls.size();
        invalidarViagens(*m_f->container, QStringLiteral("v7"));
        // The boats are reloaded too, since their arrival also redraws the body and could replace
        // the card on its own.
        m_f->container->invalidate(barcosProvider);
        QTRY_VERIFY(m_f->repo->getCalls.size() > leituras);
        QTRY_VERIFY(!m_f->container->read(viagemDetalheProvider("v7")).isLoading());
        QTRY_VERIFY(!m_f->container->read(barcosProvider).isLoading());
        QCoreApplication::processEvents(); // the redraws the reload caused
        // The same pointer means the card was kept and not rebuilt with equal contents, which
        // would have lost the focus and the caret.
        QCOMPARE(s->confirmaCard(), card);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(campo));
        QCOMPARE(card->numeroField()->text(), QString("12"));
        // Typing goes on where it stopped: "12" becomes "123". A moved caret would give another
        // order, and a renewed selection would leave only "3".
        QTest::keyClicks(campo, "3");
        QCOMPARE(card->numeroField()->text(), QString("123"));
    }

    // The boat name reads on the confirmation card in every theme and width: the desktop's light window
    // in a dark theme included.
    void boatNameReadsOnTheConfirmationCard_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light wide") << false << 1280;
        QTest::newRow("dark narrow") << true << 400;
        QTest::newRow("dark wide, desktop forced light") << true << 1280;
    }
    void boatNameReadsOnTheConfirmationCard() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ThemeContext::instance().setDark(dark);
        m_f->window.resize(width, 860);
        // The window property overrides the global theme for everything inside it, so this row has
        // a dark theme with light colours. It is set before the card is built.
        if (dark && width >= 1024)
            m_f->window.setProperty(AppColorsCtx::kThemeDarkProperty, false); // as the desktop shell does
        auto s = open("aberta");
        QTRY_VERIFY(s->confirmaCard());
        auto* card = s->confirmaCard();
        // Reads the fill from the card's style sheet and the name's colour from the label's
        // markup, then asks for a ratio of at least 4.5, the WCAG minimum for normal text. A
        // colour that is not found counts as unreadable, because an invalid QColor would be
        // computed as black.
        const auto readable = [&] {
            const QString fundo = corApos(card->styleSheet(), "background:");
            const QString nome = corApos(card->findChild<QLabel*>("barco")->text(), "<b style='color:");
            return !fundo.isEmpty() && !nome.isEmpty() && contraste(QColor(fundo), QColor(nome)) >= 4.5;
        };
        QTRY_VERIFY(readable());
    }

    void failedLoadShowsTheError() {
        // Built by hand because open() waits for "Viagem 7", which never comes for an id that is
        // not stored.
        auto s = std::make_unique<ViagemDetalheScreen>(m_f->start(), *m_f->router, "missing", &m_f->window);
        s->show();
        QTRY_COMPARE(s->findChild<QLabel*>("title")->text(), QString("Erro"));
        QTRY_VERIFY(visible<QLabel>(s.get(), "erro")); // shown one event-loop turn after it is added
        // Both headings are filled whatever the width, so a later resize has the right text ready.
        QCOMPARE(s->findChild<QLabel*>("topbarTitle")->text(), QString("Erro"));
        QVERIFY(shown<QLabel>(s.get(), "erro")->text().contains("Viagem não encontrada"));
    }

    void closeDialogGivesTheShownDate_data() {
        QTest::addColumn<QString>("typed");  // "" = leave today's date
        QTest::addColumn<QString>("result"); // "" = refused
        QTest::newRow("today") << ""
                               << "2025-03-05";
        QTest::newRow("typed") << "31/12/2024"
                               << "2024-12-31";
        QTest::newRow("31 february refused") << "31/02/2025"
                                             << "";
        QTest::newRow("partial refused") << "12/05/20"
                                         << "";
    }
    void closeDialogGivesTheShownDate() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        // The date is passed in, so the test does not depend on the day it runs. The dialog is
        // never executed as a modal loop: its buttons are clicked directly and the outcome is read
        // from it afterwards.
        FecharViagemDialog d(&m_f->window, QDate(2025, 3, 5));
        QCOMPARE(d.dataField()->text(), QString("05/03/2025"));
        if (!typed.isEmpty())
            d.dataField()->setText(typed);
        d.fecharButton()->click();
        if (result.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Rejected));
            // result() is already Rejected on a dialog that has not been answered, so the error
            // text is what shows that the input was examined and refused.
            QCOMPARE(d.erro(), QString("Informe a data de retorno em DD/MM/AAAA"));
            QVERIFY(!d.resultado());
        } else {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.resultado().value_or("<none>"), result);
        }
    }

    void closeDialogPickAndCancel() {
        FecharViagemDialog d(&m_f->window, QDate(2025, 3, 5));
        QStringList textos;
        for (auto* l : d.findChildren<QLabel*>())
            textos.append(l->text());
        QVERIFY(textos.contains("Fechar viagem?"));
        QVERIFY(textos.contains("Após fechar, a viagem fica disponível para o acerto financeiro."));
        QCOMPARE(d.dataField()->label(), QString("Data de retorno"));
        QCOMPARE(d.fecharButton()->text(), QString("Fechar"));
        QCOMPARE(d.cancelarButton()->text(), QString("Cancelar"));
        // Hands over a date the way a pick does, without opening a calendar; the test after this
        // one goes through the real calendar.
        d.escolherData(QDate(2026, 1, 10));
        QCOMPARE(d.dataField()->text(), QString("10/01/2026"));
        d.fecharButton()->click();
        QCOMPARE(d.resultado().value_or("<none>"), QString("2026-01-10"));
        // A second dialog is needed, because the first has already been accepted. Cancelling must
        // give no date although the field shows a valid one.
        FecharViagemDialog c(&m_f->window, QDate(2025, 3, 5));
        c.cancelarButton()->click();
        QCOMPARE(c.result(), int(QDialog::Rejected));
        QVERIFY(!c.resultado());
    }

    // The calendar opens on the last whole date typed (a date outside its range on the nearest end) and a
    // pick from it fills the field.
    void closeDialogCalendarStartsAtTheTypedDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("selected");
        QTest::newRow("typed") << "31/12/2024" << QDate(2024, 12, 31);
        // "12/05/20" is not a whole date, so it is ignored and the calendar stays on the day the
        // dialog was opened with.
        QTest::newRow("partial keeps the opening day") << "12/05/20" << QDate(2025, 3, 5);
        // 2019 lies before the first selectable day, so the selection moves to that limit,
        // 2020-01-01.
        QTest::newRow("before the range") << "01/01/2019" << QDate(2020, 1, 1);
    }
    void closeDialogCalendarStartsAtTheTypedDate() {
        QFETCH(QString, typed);
        QFETCH(QDate, selected);
        FecharViagemDialog d(&m_f->window, QDate(2025, 3, 5));
        QPointer<QDialog> cal;
        connect(&d, &FecharViagemDialog::calendarioAberto, this, [&cal](QDialog* c) { cal = c; });
        // Typed before the calendar opens, since the calendar takes its starting day from the
        // field at that moment.
        d.dataField()->setText(typed);
        d.calendarioButton()->click();
        QTRY_VERIFY(cal);
        auto* w = cal->findChild<QCalendarWidget*>();
        QCOMPARE(w->selectedDate(), selected);
        QCOMPARE(w->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(w->maximumDate(), QDate(2030, 1, 1));
        Q_EMIT w->activated(QDate(2026, 1, 10));
        // The pick replaces whatever was in the field, the partial and out-of-range texts
        // included, so closing afterwards succeeds in every row.
        QCOMPARE(d.dataField()->text(), QString("10/01/2026"));
        d.fecharButton()->click();
        QCOMPARE(d.resultado().value_or("<none>"), QString("2026-01-10"));
    }

    // The opener's answer: the date on "Fechar", none on any other close.
    void closeDialogAnswersItsOpener() {
        // The call returns at once with a pending answer while the dialog is still open; the test
        // then acts as the user and collects the answer with await().
        auto aceito = FecharViagemDialog::perguntar(&m_f->window);
        FecharViagemDialog* d = nullptr;
        // The opener hands out no dialog, so it is looked up among the window's children, again on
        // each poll until it exists.
        QTRY_VERIFY((d = m_f->window.findChild<FecharViagemDialog*>()));
        d->dataField()->setText("31/12/2024");
        d->fecharButton()->click();
        QCOMPARE(testsupport::await(std::move(aceito)).value_or("<none>"), QString("2024-12-31"));

        // The first dialog must be gone before the second is opened, or findChild could return the
        // old one and the close would go to the wrong dialog.
        QTRY_VERIFY(!m_f->window.findChild<FecharViagemDialog*>());
        auto fechado = FecharViagemDialog::perguntar(&m_f->window);
        QTRY_VERIFY((d = m_f->window.findChild<FecharViagemDialog*>()));
        d->close(); // the window's own close, not a button
        QVERIFY(!testsupport::await(std::move(fechado)));
    }
};

// Creates the QApplication and runs the slots. The class with Q_OBJECT is defined in a .cpp, so
// the moc output has to be included below, after the definition.
QTEST_MAIN(TstViagemDetalheScreen)
#include "tst_viagem_detalhe_screen.moc"
