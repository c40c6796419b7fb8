/*
 * Runs the three cash box writes a user can start from the screen: an adjustment in or out, a
 * transfer to another boat and a loan. instalarOperacoesCaixa gives the screen one shared
 * AppMutation and a handler that picks a flow. A flow builds its dialog, adds the common fields
 * through camposComuns and hands executar a function that turns the dialog's values into a write
 * at the moment of confirming. The write goes to the repository, invalidates the figures of the
 * boats it touched and reloads the statement. The mutation's busy signal locks the screen's
 * actions and the open dialog meanwhile.
 */
#include "features/financeiro/presentation/caixa/caixa_operacoes.h"

#include "core/clock/clock_providers.h"
#include "core/state/provider.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/caixa/caixa_screen.h"
#include "features/financeiro/presentation/receber/receber_logica.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps the order of the list and leaves out the box the money comes from. With boats A, B and C
// and origin B the result is A, C; with B alone it is empty, which transferenciaFluxo treats as
// nothing to transfer to.
QList<Barco> destinosTransferencia(const QList<Barco>& barcos, const QString& origemId) {
    QList<Barco> out;
    for (const Barco& b : barcos)
        if (b.id != origemId)
            out.append(b);
    return out;
}

namespace {

// A dialog that cannot be closed while its write runs.
class OperacaoDialog : public AppDialog {
public:
    using AppDialog::AppDialog;
    // Set through setBusy, together with the enabled state of the fields, so the two do not drift
    // apart.
    bool busy = false;
    // Stops a dismissal here, whichever control asked for it. accept() is not held back, so a
    // successful write can close the dialog even while busy is still set.
    void reject() override {
        if (!busy)
            AppDialog::reject();
    }
};

// The fields every operation has: an amount and a text (justification or description).
struct Campos {
    // The widgets belong to the dialog they are laid out in. These pointers are good for as long
    // as that dialog exists, which is why executar checks the dialog before it reads them.
    AppTextField* valor = nullptr;
    AppTextField* texto = nullptr;
    QLabel* erroValor = nullptr;
    QLabel* erroTexto = nullptr;
    // A field counts as touched from its first edit. Until then its error stays hidden, so a
    // dialog that has just opened does not greet the user with two complaints.
    bool valorTocado = false;
    bool textoTocado = false;
};

// The label starts hidden and without text; atualizar in camposComuns sets both the message and
// the visibility.
QLabel* erro(const QString& nome) {
    auto* l = new QLabel;
    l->setObjectName(nome);
    setTextToken(l, &AppColorsOf::danger);
    l->hide();
    return l;
}

// Adds "Valor" and the text field to the dialog and keeps the confirm button under the rule: an amount
// above 0 and a text of at least three characters after trimming.
std::shared_ptr<Campos> camposComuns(OperacaoDialog* d, const QString& rotuloTexto, const QString& dica,
                                     const QString& msgValor, const QString& msgTexto) {
    auto c = std::make_shared<Campos>();
    AppTextFieldOptions valor;
    valor.keyboardType = TextInputType::number(false, true);
    valor.formatters = {std::make_shared<MoneyInputFormatter>()};
    valor.prefixText = QStringLiteral("R$ ");
    c->valor = new AppTextField(QStringLiteral("Valor"), valor);
    c->valor->setObjectName(QStringLiteral("valor"));
    c->erroValor = erro(QStringLiteral("erroValor"));
    AppTextFieldOptions texto;
    texto.maxLines = 3;
    texto.capitalization = TextCapitalization::Sentences;
    c->texto = new AppTextField(rotuloTexto, texto);
    c->texto->setObjectName(QStringLiteral("texto"));
    if (c->texto->textEdit())
        c->texto->textEdit()->setPlaceholderText(dica);
    c->erroTexto = erro(QStringLiteral("erroTexto"));
    d->bodyLayout()->addWidget(c->valor);
    d->bodyLayout()->addWidget(c->erroValor);
    d->bodyLayout()->addWidget(c->texto);
    d->bodyLayout()->addWidget(c->erroTexto);
    // The handlers hold the fields weakly, so the connections alone do not keep them alive, and a
    // signal that comes after the last owner has let go does nothing.
    std::weak_ptr<Campos> fraco = c;
    auto atualizar = [d, fraco, msgValor, msgTexto] {
        auto c = fraco.lock();
        if (!c)
            return;
        // An empty or unreadable amount comes back as 0, so the single test for above 0 also
        // covers those: "1.234,56" gives 1234.56 and passes, "abc" gives 0 and does not.
        const double v = parseValor(c->valor->text());
        const QString t = c->texto->text();
        c->erroValor->setText(msgValor);
        c->erroValor->setVisible(c->valorTocado && !(v > 0));
        c->erroTexto->setText(msgTexto);
        // The length is taken after trimming, because the trimmed text is what gets sent: "  ab  "
        // counts as 2 and still shows the error.
        c->erroTexto->setVisible(c->textoTocado && t.trimmed().size() < 3);
        d->actionButton()->setEnabled(!d->busy && operacaoCaixaConfirmavel(v, t));
    };
    QObject::connect(c->valor, &AppTextField::textChanged, d, [fraco, atualizar] {
        if (auto c = fraco.lock())
            c->valorTocado = true;
        atualizar();
    });
    QObject::connect(c->texto, &AppTextField::textChanged, d, [fraco, atualizar] {
        if (auto c = fraco.lock())
            c->textoTocado = true;
        atualizar();
    });
    // Run once by hand, since no text has changed yet: it disables the confirm button over the
    // empty fields, while the untouched flags keep both errors hidden.
    atualizar();
    return c;
}

// Locks or frees the dialog around a write. The flag stops reject(), and the barrier and cancel
// button follow it, so no way of dismissing looks open while it is refused.
void setBusy(OperacaoDialog* d, const Campos& c, bool busy) {
    d->busy = busy;
    d->setBarrierDismisses(!busy);
    d->cancelButton()->setEnabled(!busy);
    c.valor->setEnabled(!busy);
    c.texto->setEnabled(!busy);
    // The combo boxes and the due date button exist in some flows and are not part of Campos, so
    // they are looked up in the dialog: destino in a transfer, fornecedor and "vencimento" in a
    // loan. Renaming that button would leave it enabled during the write.
    for (QWidget* w : d->findChildren<QComboBox*>())
        w->setEnabled(!busy);
    for (QPushButton* b : d->findChildren<QPushButton*>(QStringLiteral("vencimento")))
        b->setEnabled(!busy);
    // Leaving the busy state does not simply enable the button: the fields are judged again by the
    // same rule as in camposComuns.
    d->actionButton()->setEnabled(!busy &&
                                  operacaoCaixaConfirmavel(parseValor(c.valor->text()), c.texto->text()));
}

// The statement the screen shows, read again after a write; a failed reload does not undo the success.
QCoro::Task<> recarregarExtrato(QPointer<ProviderContainer> container, MovimentosFiltro filtro) {
    if (!container)
        co_return;
    // Invalidating first makes the wait below get a new reading rather than the statement from
    // before the write. Since the caller awaits this task, its own write ends only after the
    // reload has settled, well or badly.
    container->invalidate(movimentosCaixaFiltroProvider(filtro));
    try {
        co_await container->future(movimentosCaixaFiltroProvider(filtro));
    } catch (...) {
    }
}

// The arguments are taken by value on purpose. They live in the coroutine's frame, so the
// repository and the texts outlast the wait for the answer even if the dialog or the container
// goes away; the two functions below do the same.
QCoro::Task<> enviarAcerto(std::shared_ptr<FinanceiroRepository> repo, QString barco, QString tipo,
                           double valor, QString texto, QString key) {
    co_await repo->registrarAcertoCaixa(barco, tipo, valor, texto, key);
}
QCoro::Task<> enviarTransferencia(std::shared_ptr<FinanceiroRepository> repo, QString origem, QString destino,
                                  double valor, QString texto, QString key) {
    co_await repo->transferirEntreCaixas(origem, destino, valor, texto, key);
}
QCoro::Task<> enviarEmprestimo(std::shared_ptr<FinanceiroRepository> repo, QString barco,
                               std::optional<QString> fornecedor, double valor, QString vencimento,
                               QString texto, QString key) {
    co_await repo->registrarEmprestimoCaixa(barco, fornecedor, valor, vencimento, texto, key);
}

// Copied into each flow and handler. Screen and mutation are guarded pointers, because either can
// be destroyed while a dialog waits; the container is borrowed, not owned.
struct Contexto {
    QPointer<CaixaScreen> screen;
    ProviderContainer* container = nullptr;
    QPointer<AppMutation> mutation;
};

// Opens the dialog, runs its write on confirmation (the dialog busy until the answer), closes it on success.
// `escrita` makes the write from the dialog's values at the moment of confirming.
QCoro::Task<> executar(Contexto ctx, QPointer<OperacaoDialog> d, std::shared_ptr<Campos> campos,
                       std::function<AppWrite<void>()> escrita) {
    // The dialog is the connection's context, so the link to the shared mutation ends with the
    // dialog and a later operation does not reach it.
    QObject::connect(ctx.mutation, &AppMutation::busyChanged, d, [d, campos](bool busy) {
        if (d)
            setBusy(d, *campos, busy);
    });
    d->setActionHandler([ctx, d, campos, escrita] {
        // The functions passed as escrita use the screen and the dialog's widgets without checking
        // them, so this test has to come before that call.
        if (!ctx.screen || !ctx.mutation || !d)
            return;
        const double v = parseValor(campos->valor->text());
        campos->valorTocado = campos->textoTocado = true;
        // The rule is applied again at the moment of confirming, so a write does not depend on the
        // button's state being up to date.
        if (!operacaoCaixaConfirmavel(v, campos->texto->text()))
            return;
        AppWrite<void> w = escrita();
        // Success closes the dialog; a failure below leaves it open with what was typed, so the
        // user can correct it or try again.
        w.onSuccess = [d] {
            if (d)
                d->accept();
        };
        QPointer<CaixaScreen> s = ctx.screen;
        w.onFailure = [s](const WriteFailure& falha) {
            if (s)
                AppSnackbar::show(s, caixaFriendlyError(falha.text, falha.info), AppMutation::failureStyle());
        };
        ctx.mutation->run(std::move(w));
    });
    // The handler and the busy connection are in place before the dialog opens. The flow then
    // sleeps until it closes, and deletes it unless its parent, the screen, has already done so.
    d->open();
    co_await awaitDialog(d);
    if (d)
        d->deleteLater();
}

QCoro::Task<> acertoFluxo(Contexto ctx, QString barco) {
    QPointer<OperacaoDialog> d =
        new OperacaoDialog(ctx.screen, QStringLiteral("Acerto de caixa"), QStringLiteral("Registrar"));
    d->setObjectName(QStringLiteral("acertoDialog"));
    auto* tipos = new QHBoxLayout;
    auto* grupo = new QButtonGroup(d);
    auto* entrada = new QPushButton(QStringLiteral("Entrada"));
    entrada->setObjectName(QStringLiteral("entrada"));
    auto* saida = new QPushButton(QStringLiteral("Saida"));
    saida->setObjectName(QStringLiteral("saida"));
    for (QPushButton* b : {entrada, saida}) {
        b->setCheckable(true);
        grupo->addButton(b);
        tipos->addWidget(b);
    }
    // One of the two is checked from the start and the group is exclusive, so there is no state
    // without a choice, and the write can decide by looking at saida alone.
    entrada->setChecked(true);
    grupo->setExclusive(true);
    d->bodyLayout()->addLayout(tipos);
    auto campos =
        camposComuns(d, QStringLiteral("Justificativa"), QStringLiteral("Informe o motivo do acerto"),
                     QStringLiteral("Informe um valor válido"), QStringLiteral("Campo obrigatório"));
    // Enter in "Valor" confirms under the same rule as the button.
    if (QLineEdit* l = campos->valor->lineEdit())
        QObject::connect(l, &QLineEdit::returnPressed, d, [d] {
            if (d && d->actionButton()->isEnabled())
                d->actionButton()->click();
        });
    ProviderContainer* pc = ctx.container;
    QPointer<CaixaScreen> screen = ctx.screen;
    const std::function<AppWrite<void>()> escrita = [pc, screen, barco, campos, saida] {
        const QString tipo = saida->isChecked() ? QStringLiteral("saida") : QStringLiteral("entrada");
        const double valor = parseValor(campos->valor->text());
        const QString texto = campos->texto->text().trimmed();
        // The filter is taken at confirmation, so the reload reads the statement that was on
        // screen at that moment.
        const MovimentosFiltro filtro = screen->filtro();
        AppWrite<void> w;
        // Names the operation by the values it sends, with the amount at two decimals: 50 out of
        // box b1 for "troca" gives "acerto|b1|saida|50.00|troca". The texts go in through one
        // arg() call, which replaces all places at once, so a "%2" typed by the user is not taken
        // for a place of its own.
        w.intent =
            QStringLiteral("acerto|%1|%2|%3|%4").arg(barco, tipo, QString::number(valor, 'f', 2), texto);
        w.send = [pc, barco, tipo, valor, texto, filtro](QString key) -> QCoro::Task<void> {
            // The inner lambda captures nothing and gets its values as parameters, which are
            // copied into the coroutine's frame. Captures would stay in the lambda object, which
            // is gone once this call returns, while the coroutine is still waiting. The container
            // turns into a guarded pointer on the way in, which makes the test after the wait
            // possible.
            return [](QPointer<ProviderContainer> pc, QString barco, QString tipo, double valor,
                      QString texto, MovimentosFiltro filtro, QString key) -> QCoro::Task<void> {
                co_await enviarAcerto(pc->read(financeiroRepositoryProvider), barco, tipo, valor, texto, key);
                if (!pc)
                    co_return; // the session's state has gone with its container
                invalidateFinanceiroBarco(*pc, barco);
                co_await recarregarExtrato(pc, filtro);
            }(pc, barco, tipo, valor, texto, filtro, key);
        };
        w.successText = [] { return QStringLiteral("Acerto de caixa registrado."); };
        return w;
    };
    // Named first: g++ 12 destroys the captures of a lambda made inside a co_await expression twice.
    co_await executar(ctx, d, campos, escrita);
}

QCoro::Task<> transferenciaFluxo(Contexto ctx, QString barco) {
    QList<Barco> barcos;
    const auto& lidos = ctx.container->read(barcosProvider);
    // Without a loaded value the list stays empty and the flow ends at the check below, before a
    // dialog is made.
    if (lidos.hasValue())
        barcos = lidos.value();
    const QList<Barco> destinos = destinosTransferencia(barcos, barco);
    if (destinos.isEmpty()) {
        AppSnackbar::show(ctx.screen, QStringLiteral("Cadastre outro barco para transferir entre caixas."),
                          AppMutation::failureStyle());
        co_return;
    }
    QPointer<OperacaoDialog> d = new OperacaoDialog(ctx.screen, QStringLiteral("Transferir entre caixas"),
                                                    QStringLiteral("Transferir"));
    d->setObjectName(QStringLiteral("transferenciaDialog"));
    d->bodyLayout()->addWidget(new QLabel(QStringLiteral("Destino")));
    auto* destino = new QComboBox;
    destino->setObjectName(QStringLiteral("destino"));
    // The name is what the user sees and the id is the item's data, so two boats of the same name
    // stay distinct and the write takes the id.
    for (const Barco& b : destinos)
        destino->addItem(b.nome, b.id);
    d->bodyLayout()->addWidget(destino);
    auto campos =
        camposComuns(d, QStringLiteral("Justificativa"), QStringLiteral("Informe o motivo da transferencia"),
                     QStringLiteral("Informe um valor valido"), QStringLiteral("Campo obrigatorio"));
    ProviderContainer* pc = ctx.container;
    QPointer<CaixaScreen> screen = ctx.screen;
    const std::function<AppWrite<void>()> escrita = [pc, screen, barco, campos, destino] {
        const QString para = destino->currentData().toString();
        const double valor = parseValor(campos->valor->text());
        const QString texto = campos->texto->text().trimmed();
        const MovimentosFiltro filtro = screen->filtro();
        AppWrite<void> w;
        w.intent = QStringLiteral("transferencia|%1|%2|%3|%4")
                       .arg(barco, para, QString::number(valor, 'f', 2), texto);
        w.send = [pc, barco, para, valor, texto, filtro](QString key) -> QCoro::Task<void> {
            return [](QPointer<ProviderContainer> pc, QString barco, QString para, double valor,
                      QString texto, MovimentosFiltro filtro, QString key) -> QCoro::Task<void> {
                co_await enviarTransferencia(pc->read(financeiroRepositoryProvider), barco, para, valor,
                                             texto, key);
                if (!pc)
                    co_return; // the session's state has gone with its container
                invalidateFinanceiroBarco(*pc, barco);
                // A transfer changes two boxes, so the figures of the destination are dropped as
                // well as those of the origin. One reload is enough, as the screen shows one
                // statement.
                invalidateFinanceiroBarco(*pc, para);
                co_await recarregarExtrato(pc, filtro);
            }(pc, barco, para, valor, texto, filtro, key);
        };
        w.successText = [] { return QStringLiteral("Transferencia registrada."); };
        return w;
    };
    // Named first: g++ 12 destroys the captures of a lambda made inside a co_await expression twice.
    co_await executar(ctx, d, campos, escrita);
}

QCoro::Task<> emprestimoFluxo(Contexto ctx, QString barco) {
    QList<std::pair<QString, QString>> fornecedores;
    // A supplier is optional, so a missing list does not stop the loan: the combo then offers "Sem
    // fornecedor" alone.
    if (const auto* lidos = AppAsyncSectionBase::shownValue(ctx.container->read(fornecedoresApiProvider)))
        for (const auto& f : *lidos)
            fornecedores.append({f.id, f.nome});
    // Shared between the date button, which replaces it, and the write, which reads it at
    // confirmation. It starts at the company's today, so a loan has a due date even if the button
    // is not used.
    auto vencimento = std::make_shared<QDate>(companyToday());
    QPointer<OperacaoDialog> d =
        new OperacaoDialog(ctx.screen, QStringLiteral("Entrada de emprestimo"), QStringLiteral("Registrar"));
    d->setObjectName(QStringLiteral("emprestimoDialog"));
    d->bodyLayout()->addWidget(new QLabel(QStringLiteral("Fornecedor")));
    auto* fornecedor = new QComboBox;
    fornecedor->setObjectName(QStringLiteral("fornecedor"));
    fornecedor->addItem(QStringLiteral("Sem fornecedor"));
    for (const auto& [id, nome] : fornecedores)
        fornecedor->addItem(nome, id);
    d->bodyLayout()->addWidget(fornecedor);
    auto* data =
        new AppButton(QStringLiteral("Vencimento ") + fmtDateFull(*vencimento), AppButton::Kind::Outlined);
    data->setObjectName(QStringLiteral("vencimento"));
    data->setIcon(appIcon(AppGlyph::Calendar));
    // The picker is awaited in a lambda without captures for the same reason as in the writes. The
    // dialog may be gone when the answer comes, and its button with it, so the dialog is tested
    // first; closing the picker without a date keeps the old one.
    QObject::connect(data, &QPushButton::clicked, d, [d, data, vencimento] {
        [](QPointer<OperacaoDialog> d, AppButton* b, std::shared_ptr<QDate> v) -> QCoro::Task<> {
            const auto escolhida =
                co_await AppDatePickerDialog::pick(d, *v, QDate(2020, 1, 1), QDate(2100, 1, 1));
            if (!d || !escolhida)
                co_return;
            *v = *escolhida;
            b->setText(QStringLiteral("Vencimento ") + fmtDateFull(*v));
        }(d, data, vencimento);
    });
    d->bodyLayout()->addWidget(data);
    auto campos =
        camposComuns(d, QStringLiteral("Descricao"), QStringLiteral("Informe a origem do emprestimo"),
                     QStringLiteral("Informe um valor valido"), QStringLiteral("Campo obrigatorio"));
    ProviderContainer* pc = ctx.container;
    QPointer<CaixaScreen> screen = ctx.screen;
    const std::function<AppWrite<void>()> escrita = [pc, screen, barco, campos, fornecedor, vencimento] {
        // Index 0 is "Sem fornecedor", which carries no id, and sends no supplier. With suppliers
        // A and B listed, index 2 sends B's id.
        const std::optional<QString> forn = fornecedor->currentIndex() > 0
                                                ? std::optional<QString>(fornecedor->currentData().toString())
                                                : std::nullopt;
        const QString venc = isoDate(*vencimento);
        const double valor = parseValor(campos->valor->text());
        const QString texto = campos->texto->text().trimmed();
        const MovimentosFiltro filtro = screen->filtro();
        AppWrite<void> w;
        // Supplier and due date are part of the name too, so two loans that differ in just one of
        // them count as different operations.
        w.intent = QStringLiteral("emprestimo|%1|%2|%3|%4|%5")
                       .arg(barco, forn.value_or(QString()), venc, QString::number(valor, 'f', 2), texto);
        w.send = [pc, barco, forn, valor, venc, texto, filtro](QString key) -> QCoro::Task<void> {
            return
                [](QPointer<ProviderContainer> pc, QString barco, std::optional<QString> forn, double valor,
                   QString venc, QString texto, MovimentosFiltro filtro, QString key) -> QCoro::Task<void> {
                    co_await enviarEmprestimo(pc->read(financeiroRepositoryProvider), barco, forn, valor,
                                              venc, texto, key);
                    if (!pc)
                        co_return;
                    invalidateFinanceiroBarco(*pc, barco);
                    co_await recarregarExtrato(pc, filtro);
                }(pc, barco, forn, valor, venc, texto, filtro, key);
        };
        w.successText = [] { return QStringLiteral("Emprestimo registrado."); };
        return w;
    };
    // Named first: g++ 12 destroys the captures of a lambda made inside a co_await expression twice.
    co_await executar(ctx, d, campos, escrita);
}

} // namespace

// Connects the screen to the three flows. The mutation is a child of the screen and is shared by
// all of them, so one busy state covers every operation.
void instalarOperacoesCaixa(CaixaScreen* screen, ProviderContainer& container) {
    AppMutation::Messages mensagens;
    // Failures are shown by executar instead, which passes the text through caixaFriendlyError
    // first.
    mensagens.showFailure = false;
    auto* mutation = new AppMutation(screen, mensagens);
    mutation->setObjectName(QStringLiteral("operacoesMutation"));
    QObject::connect(mutation, &AppMutation::busyChanged, screen,
                     [screen](bool busy) { screen->acoes()->setEnabled(!busy); });
    Contexto ctx{screen, &container, mutation};
    screen->setAbrirOperacao([ctx](CaixaScreen::Operacao op, const QString& barco) {
        // A request that comes while a write is running is dropped, not queued.
        if (!ctx.screen || !ctx.mutation || ctx.mutation->isBusy())
            return;
        // The flows are started and not awaited: each runs to its first wait, and the handler
        // returns while the dialog is open. They take the context and the boat by value, because
        // the reference received here does not last that long.
        switch (op) {
        case CaixaScreen::Operacao::Acerto:
            acertoFluxo(ctx, barco);
            break;
        case CaixaScreen::Operacao::Transferencia:
            transferenciaFluxo(ctx, barco);
            break;
        case CaixaScreen::Operacao::Emprestimo:
            emprestimoFluxo(ctx, barco);
            break;
        }
    });
}
