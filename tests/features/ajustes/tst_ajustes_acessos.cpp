/*
 * Tests the access rules of the settings feature in one process, with fixed data and no service.
 * The first group works on plain values: permission maps held as JSON, the profile code and
 * profile list worked out for a user, and the invitation text with its link. The second group
 * opens real sheets in a shown window, types into their fields, clicks save and reads the error
 * and the result from the sheet. Each test builds its own map, user or window; the shared profile
 * list is constant, so the tests don't depend on their order.
 */
#include "features/ajustes/presentation/sections/permissoes_catalogo.h"
#include "features/ajustes/presentation/sheets/perfil_sheet.h"
#include "features/ajustes/presentation/sheets/regenerar_pin_sheet.h"
#include "features/ajustes/presentation/sheets/usuario_sheet.h"
#include "features/cadastros/data/usuario_item.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_switch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Text that does not parse, or whose top level is not an object, gives an empty object and no
// error, so a typo in a literal shows up only as a failed comparison later.
QJsonObject json(const char* texto) {
    return QJsonDocument::fromJson(texto).object();
}

// Goes through the catalogue's modules, not the map's keys, so a module that exists only in the
// map is not counted.
int contarLigadas(const QJsonObject& mapa) {
    int n = 0;
    for (const PermModulo& m : perm_catalogo::modulos())
        n += perm_catalogo::ativas(mapa, m);
    return n;
}

// A null codigo leaves the optional code unset, which is different from an empty code. The texts
// are read as UTF-8 so that accented names survive.
PerfilItem perfil(const char* id, const char* codigo, const char* nome, bool ativo = true) {
    PerfilItem p;
    p.id = QString::fromUtf8(id);
    if (codigo)
        p.codigo = QString::fromUtf8(codigo);
    p.nome = QString::fromUtf8(nome);
    p.ativo = ativo;
    return p;
}

// Replaces what the field holds, so a sheet opened on an existing user does not keep the old text
// in front of the new. The field name must exist in the sheet: the lookup is used without a check.
void digitar(AjusteSheet* s, const QString& campo, const QString& texto) {
    QLineEdit* line = s->campo(campo)->lineEdit();
    line->clear();
    line->insert(texto);
}

// The window is shown before a sheet is opened on it. Tests keep the Janela as a local and use the
// returned sheet only while it lives.
struct Janela {
    QWidget w;
    Janela() {
        w.resize(1280, 800);
        w.show();
    }
    // Only the sheet type is named by the caller; the arguments are deduced, taken by value and
    // moved into the constructor after the window pointer.
    template <class S, class... A> S* abrir(A... a) {
        auto* s = new S(&w, std::move(a)...);
        s->open();
        return s;
    }
};

// The order and the flags matter to the tests below. "Financeiro" is the first profile offered to
// a new user, so the user sheet starts on it; the administrator and the inactive "Antigo" are
// there to be filtered out.
const QList<PerfilItem> kPerfis{perfil("a", "admin", "Admin Principal"),
                                perfil("f", "financeiro", "Financeiro"), perfil("m", "mestre", "Mestre"),
                                perfil("x", "operador", "Antigo", false)};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads the columns by name with QFETCH.
class TstAjustesAcessos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The totals are exact on purpose: adding or removing a screen or an action must be matched
    // here, and in the counts by role below, which also rely on 155.
    void catalogueHasEveryAction() {
        int telas = 0, acoes = 0;
        for (const PermModulo& m : perm_catalogo::modulos()) {
            telas += int(m.telas.size());
            acoes += m.totalAcoes();
        }
        QCOMPARE(perm_catalogo::modulos().size(), 5);
        QCOMPARE(telas, 71);
        QCOMPARE(acoes, 155);
        QCOMPARE(perm_catalogo::modulo("ajustes")->telas.size(), 21);
        QCOMPARE(perm_catalogo::modulo("ajustes")->totalAcoes(), 48);
    }

    // The accented and the plain spelling of "socio" must give the same 69 actions. A code with no
    // row of its own, such as "tripulante", still gets defaults (34), while "administrador" gets
    // the whole catalogue.
    void defaultsByRole_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("ligadas");
        QTest::newRow("socio") << "socio" << 69;
        QTest::newRow("sócio") << "sócio" << 69;
        QTest::newRow("financeiro") << "financeiro" << 79;
        QTest::newRow("mestre") << "mestre" << 12;
        QTest::newRow("operador") << "operador" << 11;
        QTest::newRow("other code") << "tripulante" << 34;
        QTest::newRow("administrador") << "administrador" << 155;
    }
    void defaultsByRole() {
        QFETCH(QString, codigo);
        QFETCH(int, ligadas);
        const QJsonObject mapa = perm_catalogo::padrao(codigo);
        QCOMPARE(contarLigadas(mapa), ligadas);
        // Every catalogue action is written, on or off.
        int escritas = 0;
        // The size counts keys whether their value is true or false. A missing module or screen
        // reads as an empty object and adds 0, so a gap pulls the sum below 155.
        for (const PermModulo& m : perm_catalogo::modulos())
            for (const PermTela& t : m.telas)
                escritas += int(mapa.value(m.key).toObject().value(t.key).toObject().size());
        QCOMPARE(escritas, 155);
    }

    // The three edits differ in what they keep: a toggle changes one action and leaves its
    // neighbours, while setting a screen or a module rewrites that whole level from the definition
    // passed in. Each edit returns a new map, so every case starts from the same one.
    void editsKeepOrDropUnknownKeys() {
        const QJsonObject mapa = json(R"({"financeiro": {"pagar": {"aprovar": true, "extra": true}, "x": 1},
                                         "relatorios": true})");
        // A boolean module reads as all off.
        QCOMPARE(perm_catalogo::ativas(mapa, *perm_catalogo::modulo("relatorios")), 0);
        QVERIFY(perm_catalogo::acao(mapa, "financeiro", "pagar", "aprovar"));

        // "ver" is not in the stored screen, and an absent action counts as off, so toggling it
        // writes true.
        const QJsonObject alternado = perm_catalogo::alternar(mapa, "financeiro", "pagar", "ver");
        QCOMPARE(alternado.value("financeiro").toObject().value("pagar").toObject(),
                 json(R"({"aprovar": true, "extra": true, "ver": true})"));
        QCOMPARE(alternado.value("financeiro").toObject().value("x").toInt(), 1);

        // The screen is taken by position; the check on its key makes a reordered catalogue fail
        // here rather than in the counts that follow.
        const PermTela pagar = perm_catalogo::modulo("financeiro")->telas.last();
        QCOMPARE(pagar.key, QString("pagar"));
        // With the catalogue's own definition the screen ends with its 6 listed actions: "aprovar"
        // is among those written and "extra" is lost.
        const QJsonObject tela = perm_catalogo::definirTela(mapa, "financeiro", pagar, true);
        QCOMPARE(tela.value("financeiro").toObject().value("pagar").toObject().size(), 6);
        QVERIFY(!tela.value("financeiro").toObject().value("pagar").toObject().contains("extra"));
        QVERIFY(perm_catalogo::telaToda(tela, "financeiro", pagar));

        // As the editor shows the screen, the action the catalogue does not list is one of its chips: the
        // whole screen sets it with the others, as a dropped one would fall back to the role's default.
        PermTela pagarVisto;
        // If the view lacked the screen, pagarVisto would stay empty and the size check would
        // fail. The expected 7 is the catalogue's 6 actions plus "extra", placed last.
        for (const PermModulo& m : perm_catalogo::vista(mapa))
            for (const PermTela& t : m.telas)
                if (m.key == "financeiro" && t.key == "pagar")
                    pagarVisto = t;
        QCOMPARE(pagarVisto.acoes.size(), 7);
        QCOMPARE(pagarVisto.acoes.last(), QString("extra"));
        // Turning the screen off writes false for all 7 actions instead of removing them, "extra"
        // included.
        const QJsonObject telaVista = perm_catalogo::definirTela(mapa, "financeiro", pagarVisto, false);
        QCOMPARE(telaVista.value("financeiro").toObject().value("pagar").toObject().size(), 7);
        QCOMPARE(telaVista.value("financeiro").toObject().value("pagar").toObject().value("extra"),
                 QJsonValue(false));

        // Setting the module drops "x", which is no catalogue screen, and leaves 8 keys.
        const QJsonObject modulo =
            perm_catalogo::definirModulo(mapa, *perm_catalogo::modulo("financeiro"), false);
        QVERIFY(!modulo.value("financeiro").toObject().contains("x"));
        QCOMPARE(modulo.value("financeiro").toObject().size(), 8);

        // A toggle inside a boolean module makes it a map holding that action.
        const QJsonObject rel = perm_catalogo::alternar(mapa, "relatorios", "rel-anual", "ver");
        QCOMPARE(rel.value("relatorios").toObject(), json(R"({"rel-anual": {"ver": true}})"));
    }

    // The rows follow the order of choice: a code on the user beats the label, then the label is
    // matched to a profile, then fixed labels map to a role ("Receptor" gives "socio"). Any other
    // label is trimmed and lowercased, so " Gelador " becomes "gelador".
    void profileCodeSentForAUser_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("papel");
        QTest::newRow("code wins") << "financeiro"
                                   << "Mestre"
                                   << "financeiro";
        QTest::newRow("label of a profile") << ""
                                            << "Financeiro"
                                            << "financeiro";
        QTest::newRow("Mestre without profile named so") << ""
                                                         << " mestre "
                                                         << "mestre";
        QTest::newRow("Receptor") << ""
                                  << "Receptor"
                                  << "socio";
        QTest::newRow("Sócio") << ""
                               << "Sócio"
                               << "socio";
        QTest::newRow("Admin Principal") << ""
                                         << "Admin Principal"
                                         << "admin";
        QTest::newRow("unknown label") << ""
                                       << " Gelador "
                                       << "gelador";
    }
    void profileCodeSentForAUser() {
        QFETCH(QString, codigo);
        QFETCH(QString, label);
        QFETCH(QString, papel);
        UsuarioItem u;
        // An empty column leaves the code unset, so these rows test a user without a code rather
        // than one with an empty code.
        if (!codigo.isEmpty())
            u.perfilCodigo = codigo;
        u.perfil = label;
        QCOMPARE(codigoPerfilUsuario(u, kPerfis), papel);
    }

    // The role in the answer fills both the code and the shown label, "socio" giving "Receptor".
    // The password is ignored even when the answer has one; the PIN is kept until semPin returns a
    // user without it.
    void answersNeverFillThePassword() {
        const UsuarioItem u = UsuarioItem::fromJson(json(
            R"({"id": "u1", "papel": "socio", "usuario": "paulo", "senha": "vazada", "pin_ativacao": "1234"})"));
        QCOMPARE(u.login, QString("paulo"));
        QCOMPARE(u.perfil, QString("Receptor"));
        QCOMPARE(u.perfilCodigo, std::optional<QString>("socio"));
        QVERIFY(u.senha.isEmpty());
        QCOMPARE(u.pinAtivacao, std::optional<QString>("1234"));
        QVERIFY(!semPin(u).pinAtivacao);
    }

    void invitationHoldsLoginAndPinOnly() {
        // The PIN is passed as text, which keeps the leading zero of "0427".
        const QString m = montarMensagemConvite("0427", "nina");
        QCOMPARE(
            m,
            QString("Bem-vindo ao Quillmar!\n\nUsuario: nina\nPIN de ativacao: 0427 (valido por 5 horas)"));
        QVERIFY(!m.contains("Senha"));
        QCOMPARE(montarMensagemConvite("1", "a", {"", "https://loja/a"}).split('\n').mid(4),
                 QStringList({"", "Baixe o app:", "Android: https://loja/a"}));

        // An unescaped "&" would start a second parameter and "#" would cut the text off as a
        // fragment. The checks therefore want them encoded, one single parameter, and the same
        // text after decoding.
        const QString texto = "a & b = c?\n#1 ção";
        const QUrl url = linkWhatsApp(texto);
        QCOMPARE(url.scheme(), QString("https"));
        const QByteArray enc = url.toEncoded();
        QVERIFY(enc.startsWith("https://wa.me/?text="));
        QVERIFY(enc.contains("%0A") && enc.contains("%26") && enc.contains("%3D") && enc.contains("%23") &&
                enc.contains("%3F"));
        QCOMPARE(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded), texto);
        QCOMPARE(QUrlQuery(url).queryItems().size(), 1);
    }

    // A new user is offered active profiles other than the administrator's. A user who already
    // holds the inactive "operador" gets it as well, matched without regard to case: 2 + 1 = 3.
    void profilesOfferedToAUser() {
        QStringList novos;
        for (const PerfilItem& p : perfisParaUsuario(std::nullopt, kPerfis))
            novos << p.nome;
        QCOMPARE(novos, QStringList({"Financeiro", "Mestre"}));
        UsuarioItem u;
        u.perfilCodigo = "OPERADOR";
        QCOMPARE(perfisParaUsuario(u, kPerfis).size(), 3);
    }

    // Blanks alone count as no password, yet the comparison and the stored value use the text
    // exactly as typed. On an edit, two empty fields are accepted and give an empty password,
    // which is why a refused save needs the separate "-" mark.
    void userSheetChecksPasswords_data() {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("resultado"); // "-" when the sheet stays open
        QTest::newRow("new without password") << true << ""
                                              << ""
                                              << "Informe a senha."
                                              << "-";
        QTest::newRow("new with blanks") << true << "   "
                                         << "   "
                                         << "Informe a senha."
                                         << "-";
        QTest::newRow("trailing blank differs") << true << "abc"
                                                << "abc "
                                                << "As senhas não coincidem."
                                                << "-";
        QTest::newRow("confirmation alone") << false << ""
                                            << "abc"
                                            << "As senhas não coincidem."
                                            << "-";
        QTest::newRow("kept untrimmed") << true << " abc "
                                        << " abc "
                                        << ""
                                        << " abc ";
        QTest::newRow("edit keeps the stored one") << false << ""
                                                   << ""
                                                   << ""
                                                   << "";
    }
    void userSheetChecksPasswords() {
        QFETCH(bool, novo);
        QFETCH(QString, senha);
        QFETCH(QString, conf);
        QFETCH(QString, erro);
        QFETCH(QString, resultado);
        Janela j;
        std::optional<UsuarioItem> item;
        if (!novo) {
            UsuarioItem u;
            u.id = "u1";
            u.nome = "Ana";
            u.login = "ana";
            u.perfilCodigo = "mestre";
            u.perfil = "Capitão"; // no longer offered: the code picks the profile
            item = u;
        }
        auto* s = j.abrir<UsuarioSheet>(item, perfisParaUsuario(item, kPerfis));
        QCOMPARE(s->perfil(), novo ? QString("Financeiro") : QString("Mestre"));
        digitar(s, "nome", " Ana Lima ");
        digitar(s, "login", "ana");
        digitar(s, "senha", senha);
        digitar(s, "conf", conf);
        QVERIFY(s->campo("senha")->lineEdit()->echoMode() == QLineEdit::Password);
        // The error and the result are read right after the click, with no wait, so the sheet has
        // to validate and store its result within the click itself.
        s->acoes()->saveButton()->click();
        QCOMPARE(s->erro(), erro);
        QCOMPARE(s->resultado().has_value(), resultado != "-");
        // Refused rows have no result to look into. In accepted ones the name is trimmed, unlike
        // the password.
        if (s->resultado()) {
            QCOMPARE(s->resultado()->senha, resultado);
            QCOMPARE(s->resultado()->nome, QString("Ana Lima"));
            QCOMPARE(s->resultado()->perfilCodigo, std::optional<QString>(novo ? "financeiro" : "mestre"));
        }
    }

    // Every field is filled in validly, so the empty profile list is the only reason left for the
    // save to be refused.
    void userSheetNeedsAProfile() {
        Janela j;
        auto* s = j.abrir<UsuarioSheet>(std::nullopt, QList<PerfilItem>{});
        digitar(s, "nome", "Ana");
        digitar(s, "login", "ana");
        digitar(s, "senha", "x");
        digitar(s, "conf", "x");
        s->acoes()->saveButton()->click();
        QVERIFY(!s->resultado());
    }

    // Messages are compared letter by letter, and this sheet's mismatch text has "nao" where the
    // user sheet has "não".
    void pinSheetReturnsThePasswordAsTyped_data() {
        QTest::addColumn<QString>("nova");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("erro");
        QTest::newRow("blanks only") << "   "
                                     << "   "
                                     << "Informe a nova senha.";
        QTest::newRow("differs") << "abc"
                                 << "abd"
                                 << "As senhas nao coincidem.";
        QTest::newRow("untrimmed") << " abc "
                                   << " abc "
                                   << "";
    }
    void pinSheetReturnsThePasswordAsTyped() {
        QFETCH(QString, nova);
        QFETCH(QString, conf);
        QFETCH(QString, erro);
        Janela j;
        auto* s = j.abrir<RegenerarPinSheet>();
        digitar(s, "novaSenha", nova);
        digitar(s, "confSenha", conf);
        s->acoes()->saveButton()->click();
        QCOMPARE(s->erro(), erro);
        QCOMPARE(s->resultado(), erro.isEmpty() ? std::optional<QString>(nova) : std::nullopt);
    }

    // The profile starts inactive and its code is padded and in capitals, so the sheet must
    // recognise it regardless of both. The switch is forced on and locked, the result is active,
    // and the code comes back unchanged, blanks included.
    void mainAdministratorProfileStaysActive() {
        Janela j;
        PerfilItem admin = perfil("a", " ADMIN ", "Admin Principal", false);
        auto* s = j.abrir<PerfilSheet>(admin);
        QVERIFY(s->ativo()->isChecked());
        QVERIFY(!s->ativo()->isEnabled());
        s->acoes()->saveButton()->click();
        QVERIFY(s->resultado() && s->resultado()->ativo);
        QCOMPARE(s->resultado()->codigo, std::optional<QString>(" ADMIN "));
    }
};

// Creates the application object the widgets need and runs the slots. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstAjustesAcessos)
#include "tst_ajustes_acessos.moc"
