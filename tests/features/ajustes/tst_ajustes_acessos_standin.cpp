#include "ajustes_screen_harness.h"
#include "core/http/http_client_provider.h"
#include "features/ajustes/presentation/sections/permissoes_editor.h"
#include "features/ajustes/presentation/sections/permissoes_section.h"
#include "features/ajustes/presentation/sheets/convite_sheet.h"
#include "features/ajustes/presentation/sheets/perfil_sheet.h"
#include "features/ajustes/presentation/sheets/regenerar_pin_sheet.h"
#include "features/ajustes/presentation/sheets/usuario_sheet.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "server/permissions.h"
#include "standin/standin_client.h"
#include "store/store.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMap>
#include <QPushButton>
#include <QUrlQuery>
#include <httplib.h>

using namespace ajustes_test;

namespace {

void digitar(AjusteSheet* s, const QString& campo, const QString& texto) {
    QLineEdit* line = s->campo(campo)->lineEdit();
    line->clear();
    line->insert(texto);
}

// Writes received since the last clearFaults() (reads of other holders may come and go meanwhile).
int escritas(const Harness& h) {
    int n = 0;
    for (const auto& r : h.fixture.requests())
        n += r.method != "GET" ? 1 : 0;
    return n;
}

QJsonObject corpo(const standin::RecordedRequest& r) {
    return QJsonDocument::fromJson(r.body).object();
}

QString idDe(const AjustesScreen& s, const QString& nome) {
    for (const PerfilItem& p : s.dados().perfis)
        if (p.nome == nome)
            return p.id.value_or(QString());
    return {};
}

QJsonObject mapaNoServico(Harness& h, const QString& perfilId) {
    const QJsonObject s = h.fixture.signIn("dono");
    httplib::Client cli("127.0.0.1", h.fixture.port());
    const auto r = cli.Get(
        ("/v1/perfis/" + perfilId + "/permissoes").toStdString(),
        httplib::Headers{{"Authorization", "Bearer " + s.value("access_token").toString().toStdString()}});
    return QJsonDocument::fromJson(QByteArray::fromStdString(r->body))
        .object()
        .value("permissoes")
        .toObject();
}

// The permission page open on a profile whose map was read.
PermissoesSection* abrirPermissoes(AjustesScreen* s, const QString& perfil) {
    s->abrirSecao("permissoes");
    PermissoesSection* secao = s->permissoesSecao();
    if (!secao)
        return nullptr;
    QComboBox* combo = secao->perfilCombo();
    const int i = combo->findText(perfil);
    if (i < 0)
        return nullptr;
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
    if (!testsupport::waitFor(
            [&] { return s->permissoesEditor()->lido() && !s->permissoesEditor()->carregando(); }))
        return nullptr;
    return secao;
}

} // namespace

class TstAjustesAcessosStandin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installShellPageBars(); }

    // A new user's answer carries the PIN: the invitation shows the login and the PIN, never the password,
    // and the list keeps no PIN.
    void newUserOpensTheInvitationWithoutThePassword() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("usuarios");
        const int antes = int(s->dados().usuarios.size());
        s->registroSecao()->addButton()->click();
        UsuarioSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = h.sheet<UsuarioSheet>()));
        digitar(sheet, "nome", "Nina Reis");
        digitar(sheet, "login", "nina");
        digitar(sheet, "senha", " s3gredo ");
        digitar(sheet, "conf", " s3gredo ");
        sheet->acoes()->saveButton()->click();
        ConviteSheet* convite = nullptr;
        QTRY_VERIFY((convite = h.sheet<ConviteSheet>()) && convite->isVisible());
        const auto posts = h.fixture.requests("POST", "/usuarios");
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(corpo(posts.front()).value("senha").toString(), QString(" s3gredo "));
        QCOMPARE(corpo(posts.front()).value("papel").toString(), QString("socio"));
        QCOMPARE(s->dados().usuarios.size(), antes + 1);
        QCOMPARE(s->dados().usuarios.last().login, QString("nina"));
        QVERIFY(!s->dados().usuarios.last().pinAtivacao);
        const QStringList linhas = convite->mensagem().split('\n');
        QCOMPARE(linhas.size(), 4);
        QCOMPARE(linhas.at(2), QString("Usuario: nina"));
        QVERIFY(QRegularExpression("^PIN de ativacao: [0-9]{4} \\(valido por 5 horas\\)$")
                    .match(linhas.at(3))
                    .hasMatch());
        QVERIFY(!convite->mensagem().contains("s3gredo"));

        // Copy, then the link: the whole text in its one parameter, opened by the desktop.
        convite->findChild<QPushButton*>("copiar")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), convite->mensagem());
        QTRY_COMPARE(h.mensagem(), QString("Mensagem copiada."));
        QUrl aberto;
        conviteLauncher() = [&](const QUrl& url) {
            aberto = url;
            return false;
        };
        convite->findChild<QPushButton*>("whatsapp")->click();
        QCOMPARE(QUrlQuery(aberto).queryItemValue("text", QUrl::FullyDecoded), convite->mensagem());
        QTRY_COMPARE(h.mensagem(), QString("Nao foi possivel abrir o WhatsApp."));
        QVERIFY(convite->isVisible());
        convite->findChild<QPushButton*>("fechar")->click();
        QTRY_VERIFY(!h.sheet<ConviteSheet>());
        conviteLauncher() = [](const QUrl&) { return true; };
    }

    // Pictures of the invitation for review, when a folder is given.
    void invitationPictures_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("altura");
        QTest::newRow("wide") << 1280 << 800;
        QTest::newRow("narrow") << 400 << 860;
    }
    void invitationPictures() {
        QFETCH(int, largura);
        QFETCH(int, altura);
        const QString pasta = qEnvironmentVariable("QUILLMAR_SHOTS_DIR");
        if (pasta.isEmpty())
            QSKIP("QUILLMAR_SHOTS_DIR not set");
        Harness h("dono", largura);
        h.window.resize(largura, altura);
        auto s = h.openLoaded();
        s->resize(largura, altura);
        s->abrirSecao("usuarios");
        const int mestre = linhaDe(s->registroSecao(), "João Pereira");
        s->registroSecao()->lista()->acionar(mestre, AcaoRegistro::Pin);
        RegenerarPinSheet* pin = nullptr;
        QTRY_VERIFY((pin = h.sheet<RegenerarPinSheet>()));
        digitar(pin, "novaSenha", "nova 1");
        digitar(pin, "confSenha", "nova 1");
        pin->acoes()->saveButton()->click();
        QTRY_VERIFY(h.sheet<ConviteSheet>() && h.sheet<ConviteSheet>()->isVisible());
        QCoreApplication::processEvents(); // the sheet's pending layout, before the picture
        QVERIFY(
            h.window.grab().save(QStringLiteral("%1/convite_%2x%3.png").arg(pasta).arg(largura).arg(altura)));
    }

    // The permission editor on a profile with a partial map, one module open.
    void editorPictures_data() { invitationPictures_data(); }
    void editorPictures() {
        QFETCH(int, largura);
        QFETCH(int, altura);
        const QString pasta = qEnvironmentVariable("QUILLMAR_SHOTS_DIR");
        if (pasta.isEmpty())
            QSKIP("QUILLMAR_SHOTS_DIR not set");
        Harness h("dono", largura);
        h.window.resize(largura, altura);
        auto s = h.openLoaded();
        s->resize(largura, altura);
        PermissoesSection* secao = abrirPermissoes(s.get(), "Financeiro");
        QVERIFY(secao);
        s->permissoesEditor()->expandir("financeiro");
        QCoreApplication::processEvents(); // the opened module's pending layout, before the picture
        QVERIFY(
            h.window.grab().save(QStringLiteral("%1/editor_%2x%3.png").arg(pasta).arg(largura).arg(altura)));
    }

    void editingAUserSendsNoPasswordAndShowsNoInvitation() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("usuarios");
        const int linha = linhaDe(s->registroSecao(), "Paulo Ferreira");
        s->registroSecao()->lista()->acionar(linha, AcaoRegistro::Editar);
        UsuarioSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = h.sheet<UsuarioSheet>()));
        QCOMPARE(sheet->perfil(), QString("Receptor"));
        digitar(sheet, "nome", "Paulo F.");
        sheet->acoes()->saveButton()->click();
        QTRY_COMPARE(h.fixture.requests("PUT", "/usuarios/" + sid("usuario:socio")).size(), size_t(1));
        const QJsonObject enviado =
            corpo(h.fixture.requests("PUT", "/usuarios/" + sid("usuario:socio")).front());
        QVERIFY(!enviado.contains("senha"));
        QCOMPARE(enviado.value("papel").toString(), QString("socio"));
        // The list shows the answer in the same step that would open an invitation.
        QTRY_COMPARE(titulos(s->registroSecao()).contains("Paulo F."), true);
        QVERIFY(!h.sheet<ConviteSheet>());
    }

    // The owner's row has no "Gerar PIN" and refuses deactivation and deletion before any request; another
    // user's PIN is made again and shown in the invitation.
    void ownerProtectionsAndPinRegeneration() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("usuarios");
        RegistroList* lista = s->registroSecao()->lista();
        const int dono = linhaDe(s->registroSecao(), "Ricardo Almeida");
        const int mestre = linhaDe(s->registroSecao(), "João Pereira");
        QVERIFY(!lista->acoesDe(dono).contains("Gerar PIN"));
        QCOMPARE(lista->acoesDe(mestre).first(), QString("Gerar PIN"));
        h.fixture.clearFaults();
        lista->acionar(dono, AcaoRegistro::Alternar);
        QTRY_COMPARE(h.mensagem(), QString("Admin Principal nao pode ser inativado."));
        QCOMPARE(escritas(h), 0);

        lista->acionar(mestre, AcaoRegistro::Pin);
        RegenerarPinSheet* pin = nullptr;
        QTRY_VERIFY((pin = h.sheet<RegenerarPinSheet>()));
        digitar(pin, "novaSenha", "nova 1");
        digitar(pin, "confSenha", "nova 1");
        pin->acoes()->saveButton()->click();
        ConviteSheet* convite = nullptr;
        QTRY_VERIFY((convite = h.sheet<ConviteSheet>()));
        QVERIFY(convite->mensagem().contains("Usuario: mestre\nPIN de ativacao: "));
        QVERIFY(!convite->mensagem().contains("nova 1"));
        const auto posts =
            h.fixture.requests("POST", "/usuarios/" + sid("usuario:mestre") + "/regenerar-pin");
        QCOMPARE(posts.size(), size_t(1));
        QCOMPARE(corpo(posts.front()).value("senha").toString(), QString("nova 1"));
        QVERIFY(!s->dados().usuarios.at(mestre).pinAtivacao);
    }

    void mainAdministratorProfileCannotBeDeactivated() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("perfil");
        RegistroSection* secao = s->registroSecao();
        const int admin = linhaDe(secao, "Admin Principal");
        QCOMPARE(secao->lista()->linhas().at(admin).subtitulo, QString("Acesso total"));
        h.fixture.clearFaults();
        secao->lista()->acionar(admin, AcaoRegistro::Alternar);
        QTRY_COMPARE(h.mensagem(), QString("Admin Principal nao pode ser inativado."));
        QCOMPARE(escritas(h), 0);
        QCOMPARE(ativoDe(secao, "Admin Principal"), std::optional<bool>(true));
    }

    // A new profile is listed, and the permission editor moves to it after the list was read again.
    void aNewProfileBecomesTheEditorsSelection() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("perfil");
        s->registroSecao()->addButton()->click();
        PerfilSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = h.sheet<PerfilSheet>()));
        digitar(sheet, "nome", " Gelador ");
        sheet->acoes()->saveButton()->click();
        QTRY_COMPARE(s->permissoesEditor()->selecionado(), QString("Gelador"));
        QTRY_VERIFY(s->permissoesEditor()->lido());
        const auto posts = h.fixture.requests("POST", "/perfis");
        QCOMPARE(posts.size(), size_t(1));
        QVERIFY(corpo(posts.front()).value("codigo").isNull());
        QVERIFY(titulos(s->registroSecao()).contains("Gelador"));
        // A profile without a code and without a map grants nothing.
        QCOMPARE(s->permissoesEditor()->mapa(), perm_catalogo::comoLido(QJsonObject{}, QString()));

        // A profile the service keeps because users hold it: its refusal is shown and the row stays.
        const int mestre = linhaDe(s->registroSecao(), "Mestre");
        s->registroSecao()->lista()->acionar(mestre, AcaoRegistro::Excluir);
        confirmarDialogo(h.window);
        QTRY_COMPARE(h.mensagem(), QString("Perfil possui usuários vinculados."));
        QVERIFY(titulos(s->registroSecao()).contains("Mestre"));
    }

    // A blank map of a role without defaults grants nothing, and the editor says so.
    void blankMapIsBlockedAndTickingAModuleSendsOnePut() {
        Harness h;
        auto s = h.openLoaded();
        PermissoesSection* secao = abrirPermissoes(s.get(), "Tripulante");
        QVERIFY(secao);
        for (const PermModulo& m : perm_catalogo::modulos())
            QCOMPARE(secao->moduloStatus(m.key)->text(), QString("Bloqueado"));
        QCOMPARE(secao->moduloResumo("ajustes")->text(), QString("21 telas · 0/48 ações ativas"));
        QCOMPARE(secao->usuariosLinha()->text(), QString("Usuários: Tiago Santos"));
        h.fixture.clearFaults();
        secao->moduloCheck("ajustes")->click();
        QTRY_VERIFY(!s->permissoesEditor()->enviando());
        const QString id = idDe(*s, "Tripulante");
        QCOMPARE(h.fixture.requests("PUT", "/perfis/" + id + "/permissoes").size(), size_t(1));
        QCOMPARE(secao->moduloStatus("ajustes")->text(), QString("Total"));
        QCOMPARE(secao->moduloResumo("ajustes")->text(), QString("21 telas · 48/48 ações ativas"));
        QCOMPARE(perm_catalogo::ativas(mapaNoServico(h, id), *perm_catalogo::modulo("ajustes")), 48);
    }

    void restoringMestreDefaults() {
        Harness h;
        auto s = h.openLoaded();
        PermissoesSection* secao = abrirPermissoes(s.get(), "Mestre");
        QVERIFY(secao);
        QCOMPARE(secao->usuariosLinha()->text(), QString("Usuários: João Pereira"));
        secao->restaurarButton()->click();
        QTRY_COMPARE(h.mensagem(), QString("Permissões restauradas para o padrão"));
        const QJsonObject servico = mapaNoServico(h, idDe(*s, "Mestre"));
        QCOMPARE(servico, perm_catalogo::padrao("mestre"));
        int ligadas = 0;
        for (const PermModulo& m : perm_catalogo::modulos())
            ligadas += perm_catalogo::ativas(servico, m);
        QCOMPARE(ligadas, 12);
        QCOMPARE(secao->moduloStatus("vendas")->text(), QString("Parcial"));
    }

    // Many taps while writes are out: they go one at a time, and the service ends with the last map.
    void rapidTogglesEndWithTheLastMap() {
        Harness h;
        auto s = h.openLoaded();
        PermissoesSection* secao = abrirPermissoes(s.get(), "Financeiro");
        QVERIFY(secao);
        const QString id = idDe(*s, "Financeiro");
        const QString path = "/perfis/" + id + "/permissoes";
        h.fixture.clearFaults();
        // The first three writes are held until the next taps have come: the first tap goes alone, then the
        // taps made while a write is out go together in the next one.
        h.fixture.hold("PUT", path, 3);
        QTest::mouseClick(secao->moduloHeader("vendas"), Qt::LeftButton);
        QTRY_VERIFY(secao->chip("vendas", "producao", "ver"));
        const QList<QStringList> toques{
            {"ver"}, {"lancar", "editar", "excluir"}, {"ver-financeiro", "ver", "editar"}};
        for (int i = 0; i < toques.size(); ++i) {
            for (const QString& a : toques[i])
                secao->chip("vendas", "producao", a)->click();
            if (i > 0)
                h.fixture.release();
            QTRY_COMPARE(h.fixture.requestCount("PUT", path), i + 1);
        }
        h.fixture.release();
        secao->telaPill("vendas", "conferencia")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!s->permissoesEditor()->enviando(), 10000);
        const QJsonObject final = s->permissoesEditor()->mapa();
        QCOMPARE(mapaNoServico(h, id), final);
        QCOMPARE(final.value("vendas").toObject().value("producao").toObject(),
                 QJsonDocument::fromJson(R"({"ver": false, "lancar": true, "editar": false, "excluir": true,
                                             "ver-financeiro": true})")
                     .object());
        QVERIFY(
            perm_catalogo::telaToda(final, "vendas",
                                    *std::find_if(perm_catalogo::modulo("vendas")->telas.cbegin(),
                                                  perm_catalogo::modulo("vendas")->telas.cend(),
                                                  [](const PermTela& t) { return t.key == "conferencia"; })));
        // One write per group of taps and one for the screen's pill, never one per tap.
        QCOMPARE(h.fixture.requestCount("PUT", path), 4);
    }

    // A failed write is undone only when nothing newer waits; a newer edit carries it anyway.
    void aFailedSaveRollsBackOnlyWithoutANewerEdit() {
        Harness h;
        auto s = h.openLoaded();
        PermissoesSection* secao = abrirPermissoes(s.get(), "Operador sem mapa");
        QVERIFY(secao);
        const QString id = idDe(*s, "Operador sem mapa");
        const QString path = "/perfis/" + id + "/permissoes";
        h.fixture.failWith("PUT", path, 400, QJsonObject{{"message", "Falhou"}}, 1);
        secao->moduloCheck("painel")->click();
        QTRY_COMPARE(h.mensagem(), QString("Falhou"));
        QTRY_VERIFY(!s->permissoesEditor()->enviando());
        QCOMPARE(secao->moduloStatus("painel")->text(), QString("Bloqueado"));
        QCOMPARE(mapaNoServico(h, id), QJsonObject{});

        h.fixture.clearFaults();
        h.fixture.failWith("PUT", path, 400, QJsonObject{{"message", "Falhou"}}, 1);
        // Both clicks come before the loop runs again: the second edit waits while the first write is out.
        secao->moduloCheck("painel")->click();
        secao->moduloCheck("relatorios")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!s->permissoesEditor()->enviando(), 10000);
        QCOMPARE(secao->moduloStatus("painel")->text(), QString("Total"));
        QCOMPARE(secao->moduloStatus("relatorios")->text(), QString("Total"));
        QCOMPARE(mapaNoServico(h, id), s->permissoesEditor()->mapa());
    }

    // Until the map was read nothing can be changed: a change would send a map built from nothing. The
    // failed read shows the empty map ("Bloqueado") with the service's text in the snackbar; choosing the
    // profile again reads it again.
    void noEditBeforeTheMapWasRead() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("permissoes");
        const QString id = idDe(*s, "Mestre");
        h.fixture.failWith("GET", "/perfis/" + id + "/permissoes", 400,
                           QJsonObject{{"message", "Fora do ar"}}, 1);
        PermissoesSection* secao = s->permissoesSecao();
        const auto escolher = [secao](const QString& nome) {
            const int i = secao->perfilCombo()->findText(nome);
            secao->perfilCombo()->setCurrentIndex(i);
            Q_EMIT secao->perfilCombo()->activated(i);
        };
        escolher("Mestre");
        QTRY_COMPARE(h.mensagem(), QString("Fora do ar"));
        QTRY_VERIFY(!s->permissoesEditor()->carregando());
        for (const PermModulo& modulo : perm_catalogo::modulos()) {
            QVERIFY(secao->moduloCheck(modulo.key)->isVisibleTo(secao));
            QCOMPARE(secao->moduloStatus(modulo.key)->text(), QString("Bloqueado"));
        }
        QVERIFY(!secao->moduloCheck("painel")->isEnabled());
        QVERIFY(!secao->restaurarButton()->isEnabled());
        s->permissoesEditor()->definirModulo("painel", true);
        s->permissoesEditor()->restaurarPadroes();
        // A write starts at once when an edit is taken: none started, none will reach the service.
        QVERIFY(!s->permissoesEditor()->enviando());
        QCOMPARE(h.fixture.requests("PUT", "/perfis/" + id + "/permissoes").size(), size_t(0));
        escolher("Operador sem mapa");
        QTRY_VERIFY(s->permissoesEditor()->lido());
        escolher("Mestre");
        QTRY_VERIFY(s->permissoesEditor()->lido() && s->permissoesEditor()->selecionado() == "Mestre");
        QVERIFY(secao->moduloCheck("painel")->isEnabled());
        QCOMPARE(s->permissoesEditor()->mapa(), perm_catalogo::comoLido(mapaNoServico(h, id), "mestre"));
    }

    // The screen's first load failed to read the first profile's map: the service's text in the snackbar
    // with the load's other errors, and the empty map on the cards, which take no change.
    void aFailedFirstReadShowsTheServiceText() {
        Harness h;
        const QList<PerfilItem> perfis =
            testsupport::await(h.container->read(cadastrosRepositoryProvider)->readPerfis());
        QString id;
        for (const PerfilItem& p : perfis)
            if (perfilPermissaoDisponivel(p) && id.isEmpty())
                id = p.id.value_or(QString());
        QVERIFY(!id.isEmpty());
        h.fixture.failWith("GET", "/perfis/" + id + "/permissoes", 400,
                           QJsonObject{{"message", "Mapa indisponível"}}, 1);
        auto s = h.openLoaded();
        QTRY_COMPARE(h.mensagem(), QString("Mapa indisponível"));
        s->abrirSecao("permissoes");
        PermissoesSection* secao = s->permissoesSecao();
        QVERIFY(!s->permissoesEditor()->lido());
        QVERIFY(!s->permissoesEditor()->selecionado().isEmpty());
        for (const PermModulo& modulo : perm_catalogo::modulos()) {
            QVERIFY(secao->moduloCheck(modulo.key)->isVisibleTo(secao));
            QVERIFY(!secao->moduloCheck(modulo.key)->isEnabled());
            QCOMPARE(secao->moduloStatus(modulo.key)->text(), QString("Bloqueado"));
        }
        for (const QLabel* l : secao->findChildren<QLabel*>())
            QVERIFY2(!l->isVisibleTo(secao) || !l->text().contains("Erro ao carregar"),
                     qPrintable(l->text()));
    }

    // An answer for a profile no longer selected is dropped.
    void aLateReadForAnotherProfileIsDropped() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("permissoes");
        const QString mestre = "/perfis/" + idDe(*s, "Mestre") + "/permissoes";
        h.fixture.hold("GET", mestre); // until the other profile's map was read
        PermissoesSection* secao = s->permissoesSecao();
        QComboBox* combo = secao->perfilCombo();
        for (const QString& nome : {QString("Mestre"), QString("Operador sem mapa")}) {
            const int i = combo->findText(nome);
            combo->setCurrentIndex(i);
            Q_EMIT combo->activated(i);
        }
        QTRY_VERIFY(s->permissoesEditor()->lido());
        QTRY_COMPARE(h.fixture.requestCount("GET", mestre), 1);
        h.fixture.release();
        // Nothing marks an answer that is dropped: once the late answer came back and the loop is settled,
        // the view must be unchanged.
        QVERIFY(h.answersArrived());
        QCOMPARE(s->permissoesEditor()->selecionado(), QString("Operador sem mapa"));
        QCOMPARE(s->permissoesEditor()->mapa(), perm_catalogo::comoLido(QJsonObject{}, "operador"));
    }

    // The editor shows every demo profile as the service grants it to a user of that profile: each catalogue
    // action of the editor against the service's own decision over the stored map and that user's role; and
    // what a report screen reads is answered as the editor shows it.
    void everyDemoProfileReadsInTheEditorAsTheServiceAnswers() {
        Harness h;
        auto s = h.openLoaded();
        s->abrirSecao("permissoes");
        const QList<PerfilItem> perfis = s->permissoesEditor()->oferecidos();
        QVERIFY(perfis.size() >= 8);
        QStringList differ;
        for (const PerfilItem& p : perfis) {
            const auto usuario = h.fixture.server().store().queryOne(
                "SELECT u.papel AS papel, u.is_account_owner AS dono, p.permissoes AS mapa FROM usuarios u "
                "JOIN perfis p ON p.id = u.perfil_id WHERE p.id = ? AND u.ativo = 1 ORDER BY u.ordem",
                {p.id.value_or(QString())});
            if (!usuario)
                continue; // a profile nobody has: no answer of the service to compare with
            const QJsonObject guardado =
                QJsonDocument::fromJson(usuario->value("mapa").toString().toUtf8()).object();
            const QString papel = usuario->value("papel").toString();
            QVERIFY2(abrirPermissoes(s.get(), perfilDisplay(p)), qPrintable(perfilDisplay(p)));
            const QJsonObject mapaDoEditor = s->permissoesEditor()->mapa();
            for (const PermModulo& m : perm_catalogo::modulos())
                for (const PermTela& t : m.telas)
                    for (const QString& a : t.acoes) {
                        const bool editor = perm_catalogo::acao(mapaDoEditor, m.key, t.key, a);
                        const bool servico = standin::perm::hasPermission(
                            guardado, standin::perm::Target{m.key, t.key, a, false}, papel,
                            usuario->value("dono").toBool());
                        if (editor != servico)
                            differ << QStringLiteral("%1 %2/%3/%4: editor %5, service %6")
                                          .arg(p.nome, m.key, t.key, a)
                                          .arg(editor)
                                          .arg(servico);
                    }
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));

        PermissoesSection* secao = abrirPermissoes(s.get(), "Financeiro");
        QVERIFY(secao);
        QCOMPARE(secao->moduloStatus("relatorios")->text(), QString("Total"));
        const QJsonObject financeiro = h.fixture.signIn("financeiro");
        httplib::Client cli("127.0.0.1", h.fixture.port());
        const auto r = cli.Get(
            "/v1/financeiro/consolidado",
            httplib::Headers{
                {"Authorization", "Bearer " + financeiro.value("access_token").toString().toStdString()}});
        QVERIFY(r);
        QCOMPARE(r->status, 200);
    }

    // One reading of a stored map: the permission editor shows each module and each action of the map as the
    // client's guard and the service decide them for a user of the profile, keys outside the catalogue
    // included, and the service answers a call as the editor shows its targets (on: answered, off: 403).
    void storedMapsReadAlikeInTheEditorTheGuardAndTheService_data() {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QByteArray>("mapa");
        QTest::addColumn<QString>("statusPainel"); // the dashboard module's card
        QTest::addColumn<QString>("chamada");      // "METHOD /path [body]"
        // Who the service lets make the call: any of these readers, each all of its "+"-joined targets
        // ("modulo" as a whole or "modulo/tela/acao").
        QTest::addColumn<QStringList>("alvos");
        const QByteArray vendasOperador =
            R"("vendas": {"viagens": {"ver": true, "criar": false}, "producao": {"ver": true, "lancar": true},
               "conferencia": {"ver": true, "confirmar": true}})";
        const auto operador = [&](const char* painel) {
            return "{" + vendasOperador + ", \"painel\": " + QByteArray(painel) + "}";
        };
        QJsonObject painelFechado;
        for (const PermTela& t : perm_catalogo::modulo("painel")->telas) {
            QJsonObject acoes;
            for (const QString& a : t.acoes)
                acoes.insert(a, false);
            painelFechado.insert(t.key, acoes);
        }
        const QStringList cheques{"painel+painel/caixa-cheque/ver"};
        const QStringList receber{"painel"};
        QTest::newRow("Operador, a dashboard screen outside the catalogue on")
            << "Operador"
            << "operador" << operador(R"({"saldo-geral": {"ver": true}})") << "Parcial"
            << "GET /contas-receber?page=1&size=5" << receber;
        QTest::newRow("Operador, a dashboard screen outside the catalogue off")
            << "Operador"
            << "operador" << operador(R"({"saldo-geral": {"ver": false}})") << "Bloqueado"
            << "GET /contas-receber?page=1&size=5" << receber;
        QTest::newRow("Operador, one box of the dashboard on")
            << "Operador"
            << "operador" << operador(R"({"caixa-13": {"ver": true}})") << "Parcial"
            << "GET /contas-receber?page=1&size=5" << receber;
        QTest::newRow("Financeiro, the 13th box's view off")
            << "Financeiro"
            << "financeiro" << QByteArray(R"({"painel": {"caixa-13": {"ver": false}}})") << "Parcial"
            << "GET /caixa-cheques" << cheques;
        QTest::newRow("Financeiro, the cheque wallet's view off")
            << "Financeiro"
            << "financeiro" << QByteArray(R"({"painel": {"caixa-cheque": {"ver": false}}})") << "Parcial"
            << "GET /caixa-cheques" << cheques;
        QTest::newRow("Financeiro, every dashboard action off")
            << "Financeiro"
            << "financeiro"
            << QJsonDocument(QJsonObject{{"painel", painelFechado}}).toJson(QJsonDocument::Compact)
            << "Bloqueado"
            << "GET /caixa-cheques" << cheques;
        QTest::newRow("Financeiro, the dashboard as one flag off")
            << "Financeiro"
            << "financeiro" << QByteArray(R"({"painel": false})") << "Bloqueado"
            << "GET /caixa-cheques" << cheques;
        // "ver" of the boat-expense screen is no catalogue action: shown beside the catalogue's, and read so.
        const QStringList despesas{"financeiro/financeiro/ver", "financeiro/despesa-avulsa/ver"};
        QTest::newRow("Financeiro, an action outside the catalogue off")
            << "Financeiro"
            << "financeiro"
            << QByteArray(R"({"financeiro": {"financeiro": {"ver": false, "lancar_despesa": false},
                            "despesa-avulsa": {"ver": false, "lancar": true}}})")
            << "Total"
            << "GET /despesas?page=1&size=5" << despesas;
        QTest::newRow("Financeiro, an action outside the catalogue on")
            << "Financeiro"
            << "financeiro"
            << QByteArray(R"({"financeiro": {"financeiro": {"ver": false, "lancar_despesa": false},
                            "despesa-avulsa": {"ver": true}}})")
            << "Total"
            << "GET /despesas?page=1&size=5" << despesas;
        QTest::newRow("Financeiro, a module outside the catalogue")
            << "Financeiro"
            << "financeiro" << QByteArray(R"({"cadastros": {"peixes": {"criar": true}}})") << "Total"
            << R"(POST /peixes {"nome": "Pargo rosa"})" << QStringList{"cadastros/peixes/criar"};
        QTest::newRow("Financeiro, a module outside the catalogue as one flag")
            << "Financeiro"
            << "financeiro" << QByteArray(R"({"cadastros": true})") << "Total"
            << R"(POST /peixes {"nome": "Pargo rosa"})" << QStringList{"cadastros"};
    }
    void storedMapsReadAlikeInTheEditorTheGuardAndTheService() {
        QFETCH(QString, perfil);
        QFETCH(QString, login);
        QFETCH(QByteArray, mapa);
        QFETCH(QString, statusPainel);
        QFETCH(QString, chamada);
        QFETCH(QStringList, alvos);
        Harness h;
        const QJsonObject guardado = QJsonDocument::fromJson(mapa).object();
        QVERIFY(!guardado.isEmpty());
        standin::Store& store = h.fixture.server().store();
        QCOMPARE(
            store.exec("UPDATE perfis SET permissoes = ? WHERE nome = ?", {QString::fromUtf8(mapa), perfil}),
            1);
        const QString papel = store.scalar("SELECT papel FROM usuarios WHERE login = ?", {login}).toString();
        auto s = h.openLoaded();
        PermissoesSection* secao = abrirPermissoes(s.get(), perfil);
        QVERIFY(secao);
        PermissoesEditor* editor = s->permissoesEditor();

        // Every card and chip the editor shows against the guard's and the service's decision.
        QMap<QString, bool> mostrado; // "modulo" or "modulo/tela/acao" -> shown on
        QStringList differ;
        for (const PermModulo& m : perm_catalogo::vista(guardado)) {
            QLabel* status = secao->moduloStatus(m.key);
            QVERIFY2(status && status->isVisibleTo(secao), qPrintable(m.key));
            const bool modulo = status->text() != QLatin1String("Bloqueado");
            mostrado.insert(m.key, modulo);
            const AppPermissionTarget todo{m.key, std::nullopt, QStringLiteral("ver")};
            if (modulo != hasAppPermission(guardado, todo, papel) ||
                modulo != standin::perm::hasPermission(guardado, {m.key, {}, "ver"}, papel, false))
                differ << QStringLiteral("%1: editor %2").arg(m.key, status->text());
            if (editor->expandido() != m.key)
                editor->expandir(m.key);
            for (const PermTela& t : m.telas)
                for (const QString& a : t.acoes) {
                    QCheckBox* chip = secao->chip(m.key, t.key, a);
                    QVERIFY2(chip && chip->isVisibleTo(secao), qPrintable(m.key + "/" + t.key + "/" + a));
                    const QString chave = m.key + "/" + t.key + "/" + a;
                    mostrado.insert(chave, chip->isChecked());
                    const bool guarda =
                        hasAppPermission(guardado, AppPermissionTarget{m.key, t.key, a}, papel);
                    const bool servico =
                        standin::perm::hasPermission(guardado, {m.key, t.key, a}, papel, false);
                    if (chip->isChecked() != guarda || guarda != servico)
                        differ << QStringLiteral("%1: editor %2, guard %3, service %4")
                                      .arg(chave)
                                      .arg(chip->isChecked())
                                      .arg(guarda)
                                      .arg(servico);
                }
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join('\n')));
        QCOMPARE(secao->moduloStatus("painel")->text(), statusPainel);
        // Every target the client's screens check that the editor shows reads as the guard reads it.
        for (const AppPermissionTarget& t : AppPermissions::all()) {
            const QString chave = t.tela ? t.modulo + "/" + *t.tela + "/" + t.acao : t.modulo;
            if (mostrado.contains(chave))
                QVERIFY2(mostrado.value(chave) == hasAppPermission(guardado, t, papel), qPrintable(chave));
        }

        // The service answers the call as the editor shows what it needs.
        bool aberto = false;
        for (const QString& leitor : alvos) {
            bool todos = true;
            for (const QString& alvo : leitor.split('+')) {
                QVERIFY2(mostrado.contains(alvo), qPrintable(alvo));
                todos = todos && mostrado.value(alvo);
            }
            aberto = aberto || todos;
        }
        const QString token = h.fixture.signIn(login).value("access_token").toString();
        const int espaco = chamada.indexOf(' ');
        const QString metodo = chamada.left(espaco);
        const QString resto = chamada.mid(espaco + 1);
        const QString caminho = resto.section(' ', 0, 0);
        const QByteArray corpo = resto.section(' ', 1).toUtf8();
        const Answer r =
            call(h.fixture.port(), metodo.toStdString(), ("/v1" + caminho).toStdString(), corpo, token);
        QVERIFY2(
            aberto ? r.status / 100 == 2 : r.status == 403,
            qPrintable(
                QStringLiteral("%1 -> %2 %3").arg(chamada).arg(r.status).arg(QString::fromUtf8(r.body))));
    }

    // A module stored as a single flag reads as the guard reads it: every action of the module takes the
    // flag; a change inside it keeps the rest of the module as it was granted.
    void aModuleStoredAsOneFlagReadsAsGranted_data() {
        QTest::addColumn<bool>("flag");
        QTest::newRow("granted") << true;
        QTest::newRow("refused") << false;
    }

    void aModuleStoredAsOneFlagReadsAsGranted() {
        QFETCH(bool, flag);
        const QJsonObject lido = perm_catalogo::comoLido(QJsonObject{{"relatorios", flag}}, "financeiro");
        const PermModulo& relatorios = *perm_catalogo::modulo("relatorios");
        QCOMPARE(perm_catalogo::ativas(lido, relatorios), flag ? relatorios.totalAcoes() : 0);
        const QJsonObject mudado = perm_catalogo::alternar(lido, "relatorios", "rel-anual", "exportar");
        QCOMPARE(perm_catalogo::ativas(mudado, relatorios), flag ? relatorios.totalAcoes() - 1 : 1);
        // Keys the catalogue does not know stay.
        const QJsonObject comExtra = perm_catalogo::comoLido(
            QJsonObject{{"financeiro", QJsonObject{{"pagar", QJsonObject{{"extra", true}}}}}}, "operador");
        QVERIFY(comExtra.value("financeiro").toObject().value("pagar").toObject().value("extra").toBool());
    }

    void profileIdsNotSavedAndProfilesWithoutCode() {
        Harness h;
        auto s = h.openLoaded();
        PermissoesEditor editor(h.container->read(cadastrosRepositoryProvider));
        QString falha;
        connect(&editor, &PermissoesEditor::falhou, [&](const QString& t) { falha = t; });
        PerfilItem local;
        local.id = "p-1";
        local.nome = "Local";
        PerfilItem semCodigo;
        semCodigo.id = idDe(*s, "Operador sem mapa");
        semCodigo.nome = "Sem código";
        editor.iniciar({local, semCodigo}, QString(), {}, false);
        h.fixture.clearFaults();
        editor.selecionar("Local");
        QTRY_COMPARE(falha, QString("Perfil ainda nao foi salvo no banco"));
        for (const auto& r : h.fixture.requests())
            QVERIFY(!QString(r.path).contains("p-1"));
        QVERIFY(!editor.lido());

        falha.clear();
        editor.selecionar("Sem código");
        QTRY_VERIFY(editor.lido());
        editor.restaurarPadroes();
        QVERIFY(!falha.isEmpty());
        QCOMPARE(h.fixture.requests("PUT", "/perfis/" + semCodigo.id.value() + "/permissoes").size(),
                 size_t(0));
    }
};

QTEST_MAIN(TstAjustesAcessosStandin)
#include "tst_ajustes_acessos_standin.moc"
