// Every screen of the route table that has a form or a list with actions, driven by the keys alone over the
// stand-in at 1280 and 400 px: each form filled (pickers included) and saved, each list's action done, and
// after each write the keys on the row or field acted on (or its nearest neighbour), never on the window's
// first stop, never outside the page, and the list's current row kept. A route of the table either has its
// rows here or says why it has none, so a new screen joins the walk or says why it need not.
//
// Run as "tst_keyboard_forms [-group K/N] [QtTest options]": group K of N takes every N-th row, so CTest runs
// the groups side by side.
#include "app/app_routes.h"
#include "app/quillmar_app.h"
#include "app/shell/app_shell.h"
#include "features/home/presentation/cards/home_aprovacoes_card.h"
#include "features/home/presentation/home_aprovacao_modal.h"
#include "features/home/presentation/widgets/home_aprovacoes_pendentes_card.h"
#include "features/viagens/presentation/producao_screen.h"
#include "features/viagens/presentation/vendas_lancar_pecas.h"
#include "features/viagens/presentation/vendas_lancar_screen.h"
#include "features/viagens/presentation/widgets/largada_card.h"
#include "features/viagens/presentation/widgets/peixe_linha.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_choice_list.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/app_tint_button.h"
#include "support/app_over_standin.h"
#include "support/keyboard.h"
#include "support/route_walk.h"
#include "support/row_share.h"
#include "support/standin_fixture.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <functional>

using testsupport::describeStop;

namespace {

int group = 1;
int groups = 1;

// One row's bench: a stand-in of its own (a row's writes never reach another row), the dashboard's owner
// signed in, and the application as main composes it, at the row's width.
struct Bancada {
    StandinFixture standin;
    QJsonObject session;
    QString token;
    int largura = 1280;
    std::unique_ptr<AppOverStandin> app;
    QStringList fora; // where the keys went from the page while a write was on its way
    bool escrevendo = false;
    std::unique_ptr<QObject> vigia;

    explicit Bancada(int w) : largura(w) {
        session = standin.signIn(QStringLiteral("dono"));
        token = session.value(QStringLiteral("access_token")).toString();
    }

    QWidget* janela() const { return app->window.get(); }
    // The screen on top (the stack keeps the ones under it).
    QWidget* pagina() const {
        QWidget* atual = app->window->currentPage();
        auto* shell = qobject_cast<AppShell*>(atual);
        if (!shell && atual)
            shell = atual->findChild<AppShell*>();
        return shell ? shell->page() : nullptr;
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
    QString viagem(const QString& status) const { return routewalk::tripInStatus(standin, token, status); }

    // Opens the application on `location` (pushed over `vindo`, the screen it is reached from, when given),
    // its reads done, the window active for the keys.
    bool abrir(const QString& location, const QString& vindo = QString()) {
        app = std::make_unique<AppOverStandin>(standin, session, QSize(largura, 860));
        if (!QTest::qWaitForWindowExposed(janela()))
            return false;
        QApplication::setActiveWindow(janela());
        if (vindo.isEmpty()) {
            testsupport::await(app->window->router().go(location));
        } else {
            testsupport::await(app->window->router().go(vindo));
            routewalk::settleReads(*app->container);
            app->window->router().push(location);
            if (!testsupport::waitFor([this, &location] { return app->location() == location; }))
                return false;
        }
        routewalk::settleReads(*app->container);
        testsupport::settle();
        // The keys go to the active window's focus (a popup took the activation on the offscreen platform).
        QApplication::setActiveWindow(janela());
        vigia = std::make_unique<QObject>();
        QObject::connect(qApp, &QApplication::focusChanged, vigia.get(), [this](QWidget*, QWidget* agora) {
            QWidget* p = pagina();
            if (escrevendo && agora && p && !p->isAncestorOf(agora) && !AppModalPanel::of(agora) &&
                !agora->isWindow() && agora->window() == janela() && !fora.contains(describeStop(agora)))
                fora << describeStop(agora);
        });
        return app->location() == location;
    }
    // The page's screen.
    template <class T> T* tela() const {
        if (auto* t = qobject_cast<T*>(pagina()))
            return t;
        return pagina() ? pagina()->findChild<T*>() : nullptr;
    }
    // The next key starts a write: from now on until its check, the keys must not leave the page.
    void escrever(int key) {
        fora.clear();
        escrevendo = true;
        tecla(key);
    }

    void reativar() const { QApplication::setActiveWindow(janela()); }
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (!QApplication::activeWindow())
            reativar();
        QTest::keyClick(foco() ? foco() : janela(), Qt::Key(key), mods);
    }
    void digitar(const QString& texto) {
        if (!QApplication::activeWindow())
            reativar();
        QTest::keyClicks(foco() ? foco() : janela(), texto);
    }
    // Tab up to the control of that name (from the window's first stop when nothing has the keys).
    QWidget* ate(const QString& nome, bool voltando = false) {
        if (!QApplication::activeWindow())
            reativar();
        if (!foco())
            QTest::keyClick(janela(), Qt::Key_Tab);
        return testsupport::tabTo(nome, 200, voltando);
    }
    QWidget* ate(QWidget* alvo, bool voltando = false) {
        if (!QApplication::activeWindow())
            reativar();
        if (!foco())
            QTest::keyClick(janela(), Qt::Key_Tab);
        QStringList passos;
        QWidget* w = testsupport::tabUntil(
            [alvo, &passos](QWidget* w) {
                passos << describeStop(w);
                return w == alvo;
            },
            200, voltando);
        if (!w)
            qWarning("Tab never reached %s: %s", qPrintable(describeStop(alvo)),
                     qPrintable(passos.mid(0, 60).join(QStringLiteral(", "))));
        return w;
    }
    template <class T = QWidget> T* achar(const QString& nome) const {
        for (T* w : janela()->findChildren<T*>(nome))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // The panel open over the page, once its keys are inside it.
    AppModalPanel* painel() const {
        for (AppModalPanel* p : janela()->findChildren<AppModalPanel*>())
            if (p->isVisible() && p->isAncestorOf(foco()))
                return p;
        return nullptr;
    }

    // Where the keys are once the write and the reads it set off are done: a fault when they are on nothing,
    // on the window's first stop, outside the page, on something hidden or disabled, or away from `perto`
    // (the row, card or form acted on: they may be anywhere inside it); empty when they are where they
    // belong.
    QString depoisDaEscrita(QWidget* perto) {
        QPointer<QWidget> guarda(perto);
        return depoisDaEscrita([guarda] { return guarda.data(); }, perto != nullptr);
    }
    // The same with the part found again once the write is done (a row the write made anew).
    QString depoisDaEscrita(const std::function<QWidget*()>& achar, bool algum = true) {
        const auto dentro = [&achar, algum](QWidget* f) {
            QWidget* perto = achar();
            return f && (!algum || (perto && (f == perto || perto->isAncestorOf(f))));
        };
        routewalk::settleReads(*app->container);
        // A row's menu, closed, may leave the offscreen window without its activation: the keys are where the
        // window's own focus is.
        (void)testsupport::waitFor(
            [&] {
                if (!QApplication::activeWindow() && !QApplication::activePopupWidget())
                    reativar();
                return dentro(foco()) && !painel();
            },
            3000);
        testsupport::settle();
        if (!QApplication::activeWindow())
            reativar();
        QWidget* perto = achar();
        QStringList faltas;
        QWidget* f = foco();
        if (!f) {
            faltas << QStringLiteral("the keys are on nothing");
        } else {
            if (f == testsupport::firstStopOf(janela()))
                faltas << QStringLiteral("on the window's first stop, ") + describeStop(f);
            else if (pagina() && !pagina()->isAncestorOf(f) && !AppModalPanel::of(f))
                faltas << QStringLiteral("outside the page, on ") + describeStop(f);
            if (!f->isVisible() || !f->isEnabled() || !(f->focusPolicy() & Qt::TabFocus))
                faltas << QStringLiteral("on a holder the keys do not reach, ") + describeStop(f);
            if (!dentro(f))
                faltas << describeStop(f) + QStringLiteral(" away from ") +
                              (perto ? describeStop(perto)
                                     : QStringLiteral("the part acted on, which is gone"));
        }
        if (!fora.isEmpty())
            faltas << QStringLiteral("went by ") + fora.join(QStringLiteral(", "));
        if (!faltas.isEmpty() && painel())
            faltas << QStringLiteral("a panel is still open");
        if (!faltas.isEmpty() && AppSnackbarHost::root() && !AppSnackbarHost::root()->lastMessage().isEmpty())
            faltas << QStringLiteral("last message: ") + AppSnackbarHost::root()->lastMessage();
        fora.clear();
        escrevendo = false;
        return faltas.join(QStringLiteral("; "));
    }
};

// Opens a picker of the sale entry by the keys and chooses the option read as `texto` (its first letters
// typed in the search, Down into the list, Enter).
void escolherNoPicker(Bancada& b, const QString& busca) {
    b.tecla(Qt::Key_Return);
    AppSheet* folha = nullptr;
    QTRY_FIND(folha, b.achar<AppSheet>(QStringLiteral("pickerSheet")));
    QTRY_VERIFY(folha->isAncestorOf(b.foco()));
    testsupport::settle();
    b.digitar(busca);
    b.tecla(Qt::Key_Down);
    QVERIFY(qobject_cast<AppChoiceList*>(b.foco()));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(!b.achar<AppSheet>(QStringLiteral("pickerSheet")));
}

// What a field of a form is called: its kit field's label, or its placeholder.
QString rotuloDe(QWidget* campo) {
    for (QWidget* p = campo; p; p = p->parentWidget())
        if (auto* field = qobject_cast<AppTextField*>(p))
            if (auto* label = field->findChild<QLabel*>())
                return label->text();
    if (auto* line = qobject_cast<QLineEdit*>(campo))
        return line->placeholderText();
    return QString();
}

// Fills the panel that has the keys as a user does with the keys alone: Tab through it once; each empty text
// field takes what `valor` gives for its label (nothing when it gives nothing), each drop-down still on its
// first choice takes the next one (Down). The keys end where they started.
void preencherPainel(Bancada& b, const std::function<QString(const QString&)>& valor) {
    // What the form picks from is read first (its drop-downs show once their lists came).
    routewalk::settleReads(*b.app->container);
    testsupport::settle();
    QWidget* inicio = b.foco();
    QVERIFY(inicio);
    QSet<QWidget*> vistos;
    for (int i = 0; i < 60; ++i) {
        QWidget* f = b.foco();
        if (!f || vistos.contains(f))
            break;
        vistos.insert(f);
        if (auto* line = qobject_cast<QLineEdit*>(f); line && !line->isReadOnly() && line->text().isEmpty()) {
            const QString texto = valor(rotuloDe(line));
            if (!texto.isEmpty())
                b.digitar(texto);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(f); plain && plain->toPlainText().isEmpty()) {
            const QString texto = valor(rotuloDe(plain));
            if (!texto.isEmpty())
                b.digitar(texto);
        } else if (auto* combo = qobject_cast<QComboBox*>(f);
                   combo && combo->count() > 0 &&
                   (combo->currentIndex() < 0 || combo->currentText().trimmed().isEmpty() ||
                    combo->currentText().startsWith(QStringLiteral("Selecione")))) {
            b.tecla(Qt::Key_Down);
        }
        b.tecla(Qt::Key_Tab);
    }
}

// The button that saves the panel that has the keys: a dialog's action, a sheet's "Salvar".
QWidget* salvarDoPainel(Bancada& b) {
    AppModalPanel* painel = b.painel();
    if (auto* dialog = qobject_cast<AppDialog*>(painel))
        return dialog->actionButton();
    if (!painel)
        return nullptr;
    if (auto* grupo = painel->findChild<AppButtonGroup*>())
        return grupo->saveButton();
    return painel->findChild<QWidget*>(QStringLiteral("salvar"));
}

// The question an action asks, when it asks one (it opens with the key), answered by its action.
void responderPergunta(Bancada& b) {
    testsupport::settle();
    if (AppModalPanel* painel = b.painel()) {
        auto* dialog = qobject_cast<AppDialog*>(painel);
        QVERIFY(dialog && b.ate(dialog->actionButton()));
        b.escrever(Qt::Key_Space);
    }
}

// What a user types in a field of that label: money as cents, a name, a note.
QString valorPadrao(const QString& rotulo) {
    const QString r = rotulo.toLower();
    if (r.contains(QStringLiteral("valor")) || r.contains(QStringLiteral("r$")) ||
        r.contains(QStringLiteral("0,00")))
        return QStringLiteral("1234");
    if (r.contains(QStringLiteral("data")) || r.contains(QStringLiteral("vencimento")))
        return QString();
    return QStringLiteral("Teclado teste");
}

// The page's list the keys act on: the wide table's view, else the narrow list.
QAbstractItemView* listaDaPagina(Bancada& b, AppDataTableBase** tabela = nullptr) {
    for (AppDataTableBase* t : b.pagina()->findChildren<AppDataTableBase*>())
        if (t->isVisible()) {
            if (tabela)
                *tabela = t;
            return static_cast<QAbstractItemView*>(t->view());
        }
    for (AppRowList* l : b.pagina()->findChildren<AppRowList*>())
        if (l->isVisible() && l->rowCount() > 0)
            return l;
    return nullptr;
}

int linhaAtual(QAbstractItemView* vista) {
    return vista->currentIndex().isValid() ? vista->currentIndex().row() : -1;
}

// With the keys on `vista`, the first row whose menu offers `acao`, chosen: its row, or -1.
int escolherNoMenuDaLinha(Bancada& b, QAbstractItemView* vista, const QString& acao) {
    const int linhas = vista->model()->rowCount();
    // From the second row on, the first last: the current row kept means something only away from the top.
    for (int n = 0; n < linhas && n < 40; ++n) {
        const int linha = (n + 1) % linhas;
        while (linhaAtual(vista) < linha)
            QTest::keyClick(vista, Qt::Key_Down);
        while (linhaAtual(vista) > linha)
            QTest::keyClick(vista, Qt::Key_Up);
        QTest::keyClick(vista, Qt::Key_Return);
        // A row's menu opens with the key, or not at all (a row with nothing to do).
        QCoreApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            continue;
        bool tem = false;
        for (QAction* a : menu->actions())
            tem = tem || (a->text() == acao && a->isEnabled() && a->isVisible());
        if (tem && testsupport::chooseWithKeys(menu, acao)) {
            (void)testsupport::waitFor([] { return !QApplication::activePopupWidget(); });
            b.reativar();
            return linha;
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        (void)testsupport::waitFor([] { return !QApplication::activePopupWidget(); });
        b.reativar();
    }
    return -1;
}

// A row's action from the page's list by the keys: the row chosen by the arrows, its menu opened by Enter and
// the action chosen in it; a dialog it opens is answered by its action. The keys stay on the list and its
// current row is the same.
void acaoDaLista(Bancada& b, const QString& rota, const QString& acao, bool dialogo,
                 const QString& digitar = QString()) {
    QVERIFY(b.abrir(rota));
    QAbstractItemView* vista = nullptr;
    QTRY_FIND(vista, listaDaPagina(b));
    QVERIFY(b.ate(vista));
    b.escrevendo = true;
    const int linha = escolherNoMenuDaLinha(b, vista, acao);
    QVERIFY2(linha >= 0, qPrintable(QStringLiteral("no row offers \"%1\"").arg(acao)));
    // A list kept by key follows the row acted on where the write moved it (a paid payable sorts after the
    // open ones), and stays at its place where the row left the list.
    auto* chaves = dynamic_cast<AppRowListModelBase*>(vista->model());
    const QString chave = chaves ? chaves->keyAt(linha) : QString();
    if (dialogo) {
        AppModalPanel* painel = nullptr;
        QTRY_FIND(painel, b.painel());
        auto* dialog = qobject_cast<AppDialog*>(painel);
        QVERIFY(dialog);
        testsupport::settle();
        if (!digitar.isEmpty())
            b.digitar(digitar);
        QVERIFY(b.ate(dialog->actionButton()));
        b.escrever(Qt::Key_Space);
    }
    const QString falta = b.depoisDaEscrita(vista);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
    const int agora = chaves && !chave.isEmpty() ? chaves->rowOfKey(chave) : -1;
    QCOMPARE(linhaAtual(vista), agora >= 0 ? agora : qMin(linha, vista->model()->rowCount() - 1));
}

// ------------------------------------------------------------------------------------------------ /home

// An approval from the dashboard's card: the footer opens it, Shift+Tab reaches its rows, Enter opens the
// modal, Space authorises; the keys stay on the card (its rows, or "Recolher" once the last one left).
void aprovacaoNoPainel(Bancada& b) {
    QVERIFY(b.abrir(QStringLiteral("/home")));
    HomeAprovacoesCard* card = nullptr;
    QTRY_FIND(card, b.achar<HomeAprovacoesCard>(QStringLiteral("aprovacaoContasPagarCard")));
    QTRY_VERIFY(!card->cartao()->isLoading() && card->cartao()->count() > 0);
    AppTintButton* rodape = card->cartao()->footer()->button();
    QVERIFY(b.ate(rodape));
    b.tecla(Qt::Key_Return);
    QTRY_COMPARE(card->cartao()->bodyState(), QStringLiteral("linhas"));
    QVERIFY(b.ate(card->cartao()->list(), true));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(b.painel());
    QVERIFY(b.ate(QStringLiteral("autorizar")));
    b.escrever(Qt::Key_Space);
    const QString falta = b.depoisDaEscrita(card->cartao());
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// ------------------------------------------------------------------------------------------------ trips

// A trip's data edited in its dialog: "Editar viagem", a field changed, "Salvar"; the keys back on the
// button.
void editarViagem(Bancada& b, const QString& viagem) {
    QVERIFY(b.abrir(QStringLiteral("/viagem-detalhe/") + viagem));
    QWidget* editar = nullptr;
    QTRY_FIND(editar, b.achar(QStringLiteral("editarViagem")));
    QVERIFY(b.ate(editar));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(b.painel());
    QVERIFY(b.ate(QStringLiteral("salvar")));
    b.escrever(Qt::Key_Space);
    const QString falta = b.depoisDaEscrita(editar);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A haul entered at sea: "+ Nova Largada", a species chosen by its letters, a count, "Salvar Largada N"; the
// keys go into the new haul and stay on it once it is saved and folded.
void largada(Bancada& b) {
    const QString viagem = b.viagem(QStringLiteral("em_viagem"));
    QVERIFY(!viagem.isEmpty());
    QVERIFY(b.abrir(QStringLiteral("/viagens/%1/producao").arg(viagem)));
    auto* tela = b.tela<ProducaoScreen>();
    QVERIFY(tela);
    QTRY_VERIFY(!tela->carregando()->isVisible());
    const int antes = int(tela->cards().size());
    QVERIFY(b.ate(QStringLiteral("novaLargada")));
    b.tecla(Qt::Key_Return);
    QTRY_COMPARE(tela->cards().size(), antes + 1);
    LargadaCard* card = tela->cards().last();
    QComboBox* peixe = card->linhas().first()->peixe();
    QTRY_COMPARE(b.foco(), static_cast<QWidget*>(peixe));
    QTRY_VERIFY(peixe->count() > 1);
    b.tecla(Qt::Key_Down);
    QTRY_VERIFY(!tela->largadas().last().peixes.first().peixe.isEmpty());
    QVERIFY(b.ate(card->linhas().first()->qtd()->lineEdit()));
    b.digitar(QStringLiteral("10"));
    QVERIFY(b.ate(card->salvarButton()));
    b.escrever(Qt::Key_Return);
    QTRY_VERIFY(tela->largadas().last().salva);
    const QString falta = b.depoisDaEscrita(card);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A sale entered and saved: "+ Adicionar", the buyer and the species chosen in their pickers, the figures
// typed, "Salvar venda"; then the logo, with a second sale typed, asks before throwing it away.
void venda(Bancada& b) {
    const QString viagem = b.viagem(QStringLiteral("conferencia_fechada"));
    QVERIFY(!viagem.isEmpty());
    const QString aqui = QStringLiteral("/viagens/%1/vendas-lancar").arg(viagem);
    QVERIFY(b.abrir(aqui, QStringLiteral("/viagem-detalhe/") + viagem));
    auto* tela = b.tela<VendasLancarScreen>();
    QVERIFY(tela);
    QTRY_COMPARE(tela->modo(), QStringLiteral("Pendente"));
    const int antes = int(tela->vendas().size());
    QVERIFY(b.ate(tela->adicionarButton()));
    b.tecla(Qt::Key_Return);
    QTRY_COMPARE(tela->vendas().size(), antes + 1);
    QTRY_VERIFY(qobject_cast<PickerField*>(b.foco()) && b.foco()->objectName() == QStringLiteral("cliente"));
    escolherNoPicker(b, QString());
    QTRY_VERIFY(!tela->vendas().last().cliente.isEmpty());
    QTRY_VERIFY(b.foco() && b.foco()->objectName() == QStringLiteral("cliente"));
    QVERIFY(b.ate(QStringLiteral("produto")));
    escolherNoPicker(b, QString());
    QTRY_VERIFY(!tela->vendas().last().itens.first().produto.isEmpty());
    QTRY_VERIFY(b.foco() && b.foco()->objectName() == QStringLiteral("produto"));
    const bool galha = tela->vendas().last().itens.first().ehGalha();
    if (!galha) {
        QVERIFY(b.ate(QStringLiteral("qtd")));
        b.digitar(QStringLiteral("1"));
    }
    QVERIFY(b.ate(QStringLiteral("kg")));
    b.digitar(QStringLiteral("5"));
    QVERIFY(b.ate(QStringLiteral("preco")));
    b.digitar(QStringLiteral("1000"));
    QVERIFY(b.ate(QStringLiteral("salvar")));
    b.escrever(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(tela->vendas().last().salva, 10000);
    QWidget* cartao = tela->cartoes()->findChild<QWidget*>(QStringLiteral("venda%1").arg(antes));
    const QString falta = b.depoisDaEscrita(cartao);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));

    // A second sale typed, then the window's first stop (the logo, or "Voltar" when narrow): one Enter there
    // asks, and a second Enter keeps the sale.
    QVERIFY(b.ate(tela->adicionarButton()));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<PickerField*>(b.foco()));
    escolherNoPicker(b, QString());
    QTRY_VERIFY(!tela->vendas().last().cliente.isEmpty());
    QWidget* primeira = testsupport::firstStopOf(b.janela());
    QVERIFY(primeira);
    primeira->setFocus(Qt::TabFocusReason);
    b.tecla(Qt::Key_Return);
    AppDialog* pergunta = nullptr;
    QTRY_FIND(pergunta, [&b]() -> AppDialog* {
        for (AppDialog* d : b.janela()->findChildren<AppDialog*>())
            if (d->isVisible() && d->title() == QStringLiteral("Descartar alterações?"))
                return d;
        return nullptr;
    }());
    QTRY_VERIFY(pergunta->isAncestorOf(b.foco()));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(!pergunta->isVisible());
    testsupport::settle();
    QCOMPARE(b.app->location(), aqui);
    QVERIFY(!tela->vendas().last().cliente.isEmpty());
}

// A new trip: "+ Nova viagem" creates it and opens it, its data card taking the keys; "Confirmar e continuar"
// confirms it and the keys stay on the trip's page.
void novaViagem(Bancada& b) {
    QVERIFY(b.abrir(QStringLiteral("/viagens")));
    // Narrow, the bottom bar's "+" makes it.
    QVERIFY(b.ate(b.largura < 1024 ? QStringLiteral("bottomNavAdd") : QStringLiteral("novaViagem")));
    b.escrever(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(b.app->location().startsWith(QStringLiteral("/viagem-detalhe/")), 10000);
    QWidget* card = nullptr;
    QTRY_FIND(card, b.achar(QStringLiteral("confirmaDataCard")));
    // The page the trip opens in takes over from the list: until its trip is read the keys wait where Qt
    // handed them when the list went (the stack, the window's first stop); the card takes them then.
    b.fora.clear();
    QString falta = b.depoisDaEscrita(card);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
    QVERIFY(b.ate(QStringLiteral("confirmar")));
    b.escrever(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!b.achar(QStringLiteral("confirmaDataCard")), 10000);
    falta = b.depoisDaEscrita(b.pagina());
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A list whose rows open another screen: the arrows reach a row, Enter opens its screen.
void linhaAbre(Bancada& b, const QString& rota, const QString& nome, const QString& destino) {
    QVERIFY(b.abrir(rota));
    QWidget* lista = nullptr;
    QTRY_FIND(lista, b.achar(nome));
    QVERIFY(b.ate(lista));
    if (auto* vista = qobject_cast<QAbstractItemView*>(lista))
        QTRY_VERIFY(vista->model()->rowCount() > 0);
    b.tecla(Qt::Key_Down);
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY2(b.app->location().startsWith(destino), qPrintable(b.app->location()));
}

// The conference: a count typed, the item's "OK" pressed (it turns into "Desmarcar"), the keys on that item;
// then "Confirmar Conferência" and its question, the keys on the page.
void conferencia(Bancada& b) {
    const QString viagem = b.viagem(QStringLiteral("descarregando"));
    QVERIFY(!viagem.isEmpty());
    QVERIFY(b.abrir(QStringLiteral("/viagens/%1/conferencia").arg(viagem)));
    QWidget* item = nullptr;
    QTRY_FIND(item, b.achar(QStringLiteral("itemConferencia")));
    QWidget* ok = item->findChild<QWidget*>(QStringLiteral("ok"));
    QVERIFY(ok);
    QVERIFY(b.ate(ok));
    b.escrever(Qt::Key_Return);
    QString falta = b.depoisDaEscrita(item);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
    QVERIFY(b.ate(QStringLiteral("confirmarConferencia")));
    b.escrever(Qt::Key_Return);
    responderPergunta(b);
    if (QTest::currentTestFailed())
        return;
    falta = b.depoisDaEscrita(b.pagina());
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A sale of the consolidation edited in its dialog: its row's "Editar", "Salvar"; the keys back on the row.
void consolidacao(Bancada& b) {
    const QString viagem = b.viagem(QStringLiteral("vendas_lancadas"));
    QVERIFY(!viagem.isEmpty());
    QVERIFY(b.abrir(QStringLiteral("/viagens/%1/vendas-consolidacao").arg(viagem)));
    QWidget* linha = nullptr;
    QTRY_FIND(linha, b.achar(QStringLiteral("venda0")));
    QWidget* editar = linha->findChild<QWidget*>(QStringLiteral("editar"));
    QVERIFY(editar && b.ate(editar));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(b.painel());
    QVERIFY(b.ate(QStringLiteral("salvar")));
    b.escrever(Qt::Key_Space);
    const QString falta = b.depoisDaEscrita([&b] { return b.achar(QStringLiteral("venda0")); });
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A trip's expense entered in its form: a category, a supplier, the amount, the payment, "Salvar"; the keys
// stay on the form for the next one.
void despesaDaViagem(Bancada& b) {
    const QString viagem = b.viagem(QStringLiteral("vendas_lancadas"));
    QVERIFY(!viagem.isEmpty());
    QVERIFY(b.abrir(QStringLiteral("/viagens/%1/financeiro").arg(viagem)));
    QWidget* categoria = nullptr;
    QTRY_FIND(categoria, b.achar<QComboBox>(QStringLiteral("categoria")));
    QVERIFY(b.ate(categoria));
    preencherPainel(b, [](const QString& rotulo) {
        return rotulo.contains(QStringLiteral("vencimento"), Qt::CaseInsensitive)
                   ? QDate::currentDate().addDays(10).toString(QStringLiteral("ddMMyyyy"))
                   : valorPadrao(rotulo);
    });
    QWidget* salvar = b.achar(QStringLiteral("salvarDespesa"));
    QVERIFY(salvar && b.ate(salvar));
    b.escrever(Qt::Key_Return);
    const QString falta = b.depoisDaEscrita(salvar->parentWidget()->parentWidget());
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// An expense launched from its sheet (the hub's "+ Nova", or the expenses screen's): the sheet filled by the
// keys, "Lançar despesa"; the keys back on what opened it.
void despesaAvulsa(Bancada& b, const QString& rota, const QString& abre) {
    QVERIFY(b.abrir(rota));
    const auto achar = [&b, &abre]() -> QWidget* {
        for (auto* w : b.pagina()->findChildren<QAbstractButton*>())
            if (w->isVisible() && (w->objectName() == abre || w->text() == abre))
                return w;
        return nullptr;
    };
    QWidget* botao = nullptr;
    QTRY_FIND(botao, achar());
    QVERIFY(b.ate(botao));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(b.painel());
    preencherPainel(b, valorPadrao);
    QVERIFY(b.ate(QStringLiteral("salvar")));
    b.escrever(Qt::Key_Space);
    const QString falta = b.depoisDaEscrita(botao);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// An expense of the list opened by Enter on its row and saved again: the keys back on the list, on the same
// row.
void editarDespesaAvulsa(Bancada& b) {
    QVERIFY(b.abrir(QStringLiteral("/despesas-avulsas")));
    AppRowList* lista = nullptr;
    QTRY_FIND(lista, b.achar<AppRowList>(QStringLiteral("lista")));
    QTRY_VERIFY(lista->rowCount() > 1);
    QVERIFY(b.ate(lista));
    b.tecla(Qt::Key_Down);
    b.tecla(Qt::Key_Down);
    const int linha = linhaAtual(lista);
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(b.painel());
    QVERIFY(b.ate(QStringLiteral("salvar")));
    b.escrever(Qt::Key_Space);
    const QString falta = b.depoisDaEscrita(lista);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
    QCOMPARE(linhaAtual(lista), linha);
}

// A box adjustment: the cash box's "Acerto" button by Enter, its dialog filled by the keys and confirmed; the
// keys back on the button.
void acertoDeCaixa(Bancada& b) {
    QVERIFY(b.abrir(QStringLiteral("/caixa")));
    QWidget* acerto = nullptr;
    QTRY_FIND(acerto, b.achar(QStringLiteral("acerto")));
    QVERIFY(b.ate(acerto));
    b.tecla(Qt::Key_Return);
    AppModalPanel* painel = nullptr;
    QTRY_FIND(painel, b.painel());
    preencherPainel(b, valorPadrao);
    auto* dialog = qobject_cast<AppDialog*>(painel);
    QVERIFY(dialog && b.ate(dialog->actionButton()));
    b.escrever(Qt::Key_Space);
    const QString falta = b.depoisDaEscrita(acerto);
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A reserve box's pending expense approved by the keys: its "Aprovar", the keys on the nearest control left.
void aprovarReserva(Bancada& b, const QString& rota) {
    QVERIFY(b.abrir(rota));
    QWidget* aprovar = nullptr;
    QTRY_FIND(aprovar, b.achar(QStringLiteral("aprovar")));
    QWidget* pendentes = b.achar(QStringLiteral("pendentesCard"));
    QVERIFY(b.ate(aprovar));
    b.escrever(Qt::Key_Return);
    responderPergunta(b);
    if (QTest::currentTestFailed())
        return;
    // The card of what waits goes with its last row: then the keys are on the nearest part of the page.
    QPointer<QWidget> card(pendentes);
    const QString falta =
        b.depoisDaEscrita([&b, card] { return card && card->isVisible() ? card.data() : b.pagina(); });
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A register entry added in the settings: the menu's card by Enter, "+ Adicionar", the sheet filled by the
// keys and saved; the keys back on "+ Adicionar".
void cadastro(Bancada& b, const QString& menu) {
    QVERIFY(b.abrir(QStringLiteral("/ajustes")));
    QVERIFY(b.ate(menu));
    b.tecla(Qt::Key_Return);
    QWidget* adicionar = nullptr;
    QTRY_FIND(adicionar, b.achar(QStringLiteral("adicionar")));
    QVERIFY(b.ate(adicionar));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY(b.painel());
    preencherPainel(b, valorPadrao);
    QWidget* salvar = salvarDoPainel(b);
    QVERIFY(salvar && b.ate(salvar));
    b.escrever(Qt::Key_Space);
    const QString falta = b.depoisDaEscrita(adicionar->parentWidget());
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// A settlement from the boat's list: Enter on its row opens it; "Fechar Acerto", when its figures are final,
// closes it by Enter and the keys stay on its page.
void acerto(Bancada& b) {
    QVERIFY(b.abrir(QStringLiteral("/acerto")));
    QAbstractItemView* lista = nullptr;
    QTRY_FIND(lista, b.achar<QAbstractItemView>(QStringLiteral("acertos")));
    QTRY_VERIFY(lista->model()->rowCount() > 0);
    QVERIFY(b.ate(lista));
    b.tecla(Qt::Key_Home);
    QTRY_VERIFY(lista->currentIndex().isValid());
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY2(b.app->location() == QStringLiteral("/acerto-detalhe") ||
                     b.app->location() == QStringLiteral("/acerto-bonus"),
                 qPrintable(b.app->location()));
    if (b.app->location() != QStringLiteral("/acerto-detalhe"))
        return;
    routewalk::settleReads(*b.app->container);
    QAbstractButton* fechar = b.achar<QAbstractButton>(QStringLiteral("fecharAcerto"));
    if (!fechar || !fechar->isEnabled())
        return; // the demo's first settlement has figures still open: nothing to close by keys
    QVERIFY(b.ate(fechar));
    b.escrever(Qt::Key_Return);
    responderPergunta(b);
    if (QTest::currentTestFailed())
        return;
    const QString falta = b.depoisDaEscrita(b.pagina());
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// The report menu: Enter on a report's card opens it.
void relatorio(Bancada& b) {
    QVERIFY(b.abrir(QStringLiteral("/relatorios")));
    QWidget* card = nullptr;
    QTRY_FIND(card, b.achar(b.largura < 1024 ? QStringLiteral("tipoRow") : QStringLiteral("tipoCard")));
    QVERIFY(b.ate(card));
    b.tecla(Qt::Key_Return);
    QTRY_VERIFY2(b.app->location().startsWith(QStringLiteral("/rel-")), qPrintable(b.app->location()));
}

// The account's deletion asked for: the confirmation ticked by Space, the request sent by Enter; the keys
// stay on the page.
void pedirExclusao(Bancada& b) {
    QVERIFY(b.abrir(QStringLiteral("/conta/excluir")));
    QVERIFY(b.ate(QStringLiteral("confirmacao")));
    b.tecla(Qt::Key_Space);
    QVERIFY(b.ate(QStringLiteral("confirmarPedido")));
    b.escrever(Qt::Key_Return);
    responderPergunta(b);
    if (QTest::currentTestFailed())
        return;
    const QString falta = b.depoisDaEscrita(b.pagina());
    QVERIFY2(falta.isEmpty(), qPrintable(falta));
}

// ------------------------------------------------------------------------------------------------ the table

using Roteiro = std::function<void(Bancada&)>;

struct Cenario {
    const char* nome;
    const char* rota; // the route's pattern, as the route table spells it
    Roteiro roteiro;
};

const std::vector<Cenario>& cenarios() {
    static const std::vector<Cenario> todos{
        {"approval from the dashboard", "/home", aprovacaoNoPainel},
        {"trip edited", "/viagem-detalhe/:id",
         [](Bancada& b) { editarViagem(b, routewalk::closedTripId(b.standin, b.token)); }},
        {"haul entered", "/viagens/:id/producao", largada},
        {"sale entered", "/viagens/:id/vendas-lancar", venda},
        {"trip created and confirmed", "/viagens", novaViagem},
        {"conference", "/viagens/:id/conferencia", conferencia},
        {"consolidated sale edited", "/viagens/:id/vendas-consolidacao", consolidacao},
        {"trip expense", "/viagens/:id/financeiro", despesaDaViagem},
        {"expense from the hub", "/financeiro",
         [](Bancada& b) { despesaAvulsa(b, QStringLiteral("/financeiro"), QStringLiteral("+ Nova")); }},
        {"expense launched", "/despesas-avulsas",
         [](Bancada& b) { despesaAvulsa(b, QStringLiteral("/despesas-avulsas"), QStringLiteral("nova")); }},
        {"expense edited", "/despesas-avulsas", [](Bancada& b) { editarDespesaAvulsa(b); }},
        {"payable authorised", "/pagar",
         [](Bancada& b) { acaoDaLista(b, QStringLiteral("/pagar"), QStringLiteral("Autorizar"), false); }},
        {"payable paid", "/pagar",
         [](Bancada& b) { acaoDaLista(b, QStringLiteral("/pagar"), QStringLiteral("Pagar"), true); }},
        {"receivable received", "/receber",
         [](Bancada& b) {
             acaoDaLista(b, QStringLiteral("/receber"), QStringLiteral("Baixar"), true,
                         QStringLiteral("1000"));
         }},
        {"cash box adjusted", "/caixa", acertoDeCaixa},
        {"holiday reserve approval", "/caixa-ferias",
         [](Bancada& b) { aprovarReserva(b, QStringLiteral("/caixa-ferias")); }},
        {"maintenance reserve approval", "/caixa-manut",
         [](Bancada& b) { aprovarReserva(b, QStringLiteral("/caixa-manut")); }},
        {"buyer added", "/ajustes", [](Bancada& b) { cadastro(b, QStringLiteral("menu_compradores")); }},
        {"settlement opened and closed", "/acerto", acerto},
        {"settlement opened and closed", "/acerto-detalhe", acerto},
        {"report opened from the menu", "/relatorios", relatorio},
        {"account deletion asked", "/conta/excluir", pedirExclusao},
        {"trip opened from the list", "/viagens",
         [](Bancada& b) {
             linhaAbre(b, QStringLiteral("/viagens"), QStringLiteral("viagens"),
                       QStringLiteral("/viagem-detalhe/"));
         }},
    };
    return todos;
}

// Routes with nothing the keys write or act on from a list, and why.
const QHash<QString, QString>& semEscrita() {
    static const QHash<QString, QString> rotas{
        {"/conta-encerrada", "a closed account's notice: one button, back to the sign-in"},
        {"/atualizacao-obrigatoria", "the forced update's notice: one button, to the store"},
        {"/sem-permissao", "the denied screen: one button, back"},
        {"/viagens/:id/vendas", "the trip's sales read: each row opens the consolidation, walked there"},
        {"/viagens/:id/dre", "the trip's results: figures only"},
        {"/dre", "the results: figures only"},
        {"/producao", "production without a trip: it says to open one (walked with its trip)"},
        {"/conferencia", "the conference without a trip: it says to open one (walked with its trip)"},
        {"/vendas", "sales of released trips: none in the demo; each row opens its trip's consolidation"},
        {"/vendas-lancar", "the sale entry without a trip: it says to open one (walked with its trip)"},
        {"/vendas-consolidacao",
         "the consolidation without a trip: it says to open one (walked with its trip)"},
        {"/viagem-financeiro", "the trip financials without a trip: only shortcuts to other screens"},
        {"/despesas-viagens", "trips of a period opening their detail: none in the demo's period"},
        {"/consolidado", "consolidated figures: its cards open other screens"},
        {"/caixa-13", "a reserve box with nothing pending in the demo: its movements only read"},
        {"/rel-viagem", "a report: filters and its PDF, nothing written"},
        {"/rel-periodo", "a report: filters and its PDF, nothing written"},
        {"/rel-barco", "a report: filters and its PDF, nothing written"},
        {"/rel-caixas", "a report: filters and its PDF, nothing written"},
        {"/rel-pescador", "a report: filters and its PDF, nothing written"},
        {"/rel-cliente", "a report: filters and its PDF, nothing written"},
        {"/rel-fornecedor", "a report: filters and its PDF, nothing written"},
        {"/rel-vales-retiradas", "a report: filters and its PDF, nothing written"},
        {"/rel-producao", "a report: filters and its PDF, nothing written"},
        {"/rel-fiscal", "a report: filters and its PDF, nothing written"},
        {"/rel-anual", "a report: filters and its PDF, nothing written"},
        {"/conta", "the account: links to its other screens and \"Sair\""},
        {"/conta/exportar", "the data export: saved through the system's file dialog"},
        {"/acerto-receptor", "a receiver's settlement: figures, its PDF and sharing"},
        {"/acerto-bonus", "the master's bonus: figures, its PDF and sharing"},
        {"/acerto-fechado", "a closed settlement: figures and its documents"},
        {"/decimo-quarto", "the 14th salary: figures, its PDF and sharing"},
        {"/manut-fechamento",
         "the maintenance closing: figures, its PDF and sharing (closed from the dashboard)"},
    };
    return rotas;
}

} // namespace

class TstKeyboardForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each route of the table is walked here, or says why it has nothing to walk.
    void everyRouteIsWalkedOrExcused() {
        QSet<QString> walked;
        for (const Cenario& c : cenarios())
            walked.insert(QString::fromLatin1(c.rota));
        QStringList faltam;
        for (const RouteDefinition& r : appRoutes())
            if (r.pattern != QLatin1String("/") && r.pattern != QLatin1String("/login") &&
                !walked.contains(r.pattern) && !semEscrita().contains(r.pattern))
                faltam << r.pattern;
        QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("routes neither walked nor excused: ") +
                                              faltam.join(QStringLiteral(", "))));
        QStringList sobram;
        for (const QString& rota : walked + QSet<QString>(semEscrita().keyBegin(), semEscrita().keyEnd())) {
            bool existe = false;
            for (const RouteDefinition& r : appRoutes())
                existe = existe || r.pattern == rota;
            if (!existe)
                sobram << rota;
        }
        QVERIFY2(sobram.isEmpty(), qPrintable(QStringLiteral("rows for routes the table no longer has: ") +
                                              sobram.join(QStringLiteral(", "))));
    }

    // Tab from the window's first stop goes round every route's page and comes back to it: no group of
    // controls keeps the keys among themselves.
    void noPageTrapsTheKeys_data() {
        QTest::addColumn<QString>("rota");
        QTest::addColumn<int>("largura");
        int index = 0;
        for (const RouteDefinition& r : appRoutes())
            if (r.pattern != QLatin1String("/") && r.pattern != QLatin1String("/login"))
                for (int largura : {1280, 400})
                    if (index++ % groups == group - 1)
                        QTest::addRow("%s %d", qPrintable(r.pattern), largura) << r.pattern << largura;
    }
    void noPageTrapsTheKeys() {
        QFETCH(QString, rota);
        QFETCH(int, largura);
        Bancada b(largura);
        QString location = rota;
        location.replace(QStringLiteral(":id"), routewalk::closedTripId(b.standin, b.token));
        b.app = std::make_unique<AppOverStandin>(b.standin, b.session, QSize(largura, 860));
        QVERIFY(QTest::qWaitForWindowExposed(b.janela()));
        b.reativar();
        testsupport::await(b.app->window->router().go(location));
        routewalk::settleReads(*b.app->container);
        testsupport::settle();
        b.reativar();
        QWidget* primeira = testsupport::firstStopOf(b.janela());
        QVERIFY(primeira);
        primeira->setFocus(Qt::TabFocusReason);
        QStringList passos;
        QWidget* volta = testsupport::tabUntil(
            [&passos, primeira](QWidget* w) {
                passos << describeStop(w);
                return passos.size() > 1 && w == primeira;
            },
            300);
        QVERIFY2(volta, qPrintable(QStringLiteral("Tab never came back to the first stop: ") +
                                   passos.mid(qMax(0, int(passos.size()) - 12)).join(QStringLiteral(", "))));
    }

    void byKeysAlone_data() {
        QTest::addColumn<int>("cenario");
        QTest::addColumn<int>("largura");
        int index = 0;
        for (int i = 0; i < int(cenarios().size()); ++i)
            for (int largura : {1280, 400})
                if (index++ % groups == group - 1)
                    QTest::addRow("%s, %s %d", cenarios()[size_t(i)].nome, cenarios()[size_t(i)].rota,
                                  largura)
                        << i << largura;
    }
    void byKeysAlone() {
        QFETCH(int, cenario);
        QFETCH(int, largura);
        Bancada b(largura);
        QVERIFY(!b.token.isEmpty());
        cenarios()[size_t(cenario)].roteiro(b);
    }
};

int main(int argc, char** argv) {
    testsupport::RowShare share = testsupport::takeRowShare(argc, argv);
    group = share.group;
    groups = share.groups;
    QApplication app(share.count, share.args.data());
    TstKeyboardForms test;
    return QTest::qExec(&test, share.count, share.args.data());
}

#include "tst_keyboard_forms.moc"
