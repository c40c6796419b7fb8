// The fleet pages of the settings screen: boats, crews and shares, reserve boxes and fixed expenses.
#include "core/http/http_messages.h"
#include "core/reporting/error_reporter.h"
#include "core/state/provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/data/cadastros_event.h"
#include "features/ajustes/data/decimal_text.h"
#include "features/ajustes/presentation/ajustes_screen.h"
#include "features/ajustes/presentation/ajustes_sheets.h"
#include "features/ajustes/presentation/ajustes_widgets.h"
#include "features/ajustes/presentation/barco_cadastro_page.h"
#include "features/barcos/data/barco_repository.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ajustes_logica;

namespace {

// The text goes to the error reports of the boat flows. What the user reads is chosen apart from
// it, in the catch blocks.
QString textoErro(const std::exception_ptr& e) {
    return semPrefixo(exceptionText(e));
}

} // namespace

// --- Boats
// --------------------------------------------------------------------------------------------------------

void AjustesScreen::abrirBarco(int posicao) {
    // One boat page at a time: m_barcoPage doubles as the "is open" flag, so a second tap while
    // the page is up does nothing.
    if (m_barcoPage)
        return;
    // A copy, taken when the page opens. The save goes by this copy's id, so a list read again in
    // the meantime cannot point it at another boat. A negative position leaves it empty, which
    // salvarBarco takes as a new boat.
    std::optional<Barco> original;
    if (posicao >= 0) {
        // The position comes from a list as it was drawn. If the list has shrunk since, nothing
        // opens.
        if (posicao >= m_dados.barcos.size())
            return;
        original = m_dados.barcos.at(posicao);
    }
    auto* page = new BarcoCadastroPage(m_container, m_router, original);
    m_barcoPage = page;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    QPointer<AjustesScreen> self(this);
    // The page stays open while its save runs: it closes on success and keeps what was typed on failure.
    connect(page, &BarcoCadastroPage::concluido, this, [self, original](std::optional<BarcoResultado> r) {
        if (!self)
            return;
        // An empty result is the page being left without saving; a filled one starts the save, and
        // the page is then closed from inside salvarBarco.
        if (r)
            salvarBarco(self, original, *r);
        else
            self->fecharBarcoPage();
    });
}

// Called when the page is left and again from salvarBarco after a successful write. Calling it
// with no page open has no effect.
void AjustesScreen::fecharBarcoPage() {
    if (!m_barcoPage)
        return;
    // The member is cleared before the widget goes, so nothing run from here on takes the closing
    // page for an open one.
    QWidget* page = m_barcoPage;
    m_barcoPage = nullptr;
    m_stack->removeWidget(page);
    // QStackedWidget::removeWidget only takes the page out of the stack and does not delete it.
    // Deletion is deferred because this can run inside the page's own concluido signal, where a
    // direct delete would destroy the sender.
    page->deleteLater();
    // Goes back to the section the boat page was opened over, or to the menu if no section is
    // open.
    if (QWidget* atual = paginaAtual())
        m_stack->setCurrentWidget(atual);
    else if (m_menu)
        m_stack->setCurrentWidget(m_menu);
}

// Saves in a fixed order: the boat itself, then its photo, then the stored draft, then a new read
// of the list. The photo needs the id of the saved boat, so it cannot go first. An error in the
// boat write ends the flow; an error in the photo does not, since the boat is already stored by
// then.
QCoro::Task<> AjustesScreen::salvarBarco(QPointer<AjustesScreen> self, std::optional<Barco> original,
                                         BarcoResultado r) {
    if (!self || self->m_salvandoBarco)
        co_return;
    // Held until fim() runs, so a second save is refused during the photo upload and the list read
    // too, not just during the boat write.
    self->m_salvandoBarco = true;
    // A guarded pointer to the page that asked for the save. The page can be closed while the
    // write is out, and another one can take its place in m_barcoPage.
    QPointer<BarcoCadastroPage> page = self->m_barcoPage;
    if (page)
        page->setOcupado(true);
    self->renderSecao(QStringLiteral("barcos"));
    // Everything needed after the first co_await is taken now, because the screen may be gone when
    // the flow resumes: the repository and preferences as shared pointers, the container as a
    // guarded one.
    const std::shared_ptr<BarcoRepository> repo = self->m_barcoRepo;
    std::shared_ptr<Preferences> prefs = self->m_container.read(preferencesProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    // Computed from the boat as it was before the save. For a new boat this is the key without a
    // boat, which differs from the one its draft may be moved to further down.
    const QString draftKey = BarcoCadastroPage::draftKey(original);
    // Each way out after the flag is set must pass through here, or the section would stay in its
    // saving state. It captures self by reference, which holds because self is a parameter kept in
    // the coroutine's frame for as long as the flow runs.
    const auto fim = [&self] {
        if (!self)
            return;
        self->m_salvandoBarco = false;
        self->renderSecao(QStringLiteral("barcos"));
    };

    // Filled by either branch below; its id is what the photo upload and the moved draft use.
    Barco salvo;
    try {
        if (original) {
            // All five fields of the form are sent, changed or not. The deactivate action, by
            // contrast, sets just one field of the same type.
            BarcoAlteracao a;
            a.ativo = r.ativo;
            a.nome = r.nome;
            a.tieRegistro = r.tieRegistro;
            a.ano = r.ano;
            a.comprimentoM = r.comprimentoM;
            salvo = co_await repo->update(original->id, a);
        } else {
            BarcoNovo n{r.nome, r.tieRegistro, r.ano, r.comprimentoM, r.ativo};
            // The compact JSON of the body stands for what the user is trying to create. Renaming
            // the boat before trying again gives other bytes, and so another intent to ask a key
            // for.
            const QByteArray intent = QJsonDocument(barcoCreateBody(n)).toJson(QJsonDocument::Compact);
            const IdempotencyKey key = self->m_barcoIntent.keyFor(intent);
            salvo = co_await repo->create(n, key);
            // Reached only when the create was answered without an error. After a failure the
            // intent is left unmarked, so the next attempt asks keyFor with the earlier one still
            // open.
            if (self)
                self->m_barcoIntent.succeeded();
        }
    } catch (...) {
        // Must be read inside the handler; the pointer then keeps the exception alive for the
        // calls that follow.
        const std::exception_ptr erro = std::current_exception();
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(erro));
        // A refusal of what was typed (a name already in use) says what to change; anything else the fixed
        // text. Either way on the open page, beside what was typed.
        const QString fixo = QStringLiteral("Não foi possível salvar o barco. Tente novamente.");
        const QString doServico = userTextOf(erro, fixo);
        // The repositories' own fallbacks ("Erro ao ...") say no more than the fixed text.
        const QString texto =
            isServiceRefusal(erro) && !doServico.startsWith(QLatin1String("Erro ao ")) ? doServico : fixo;
        // With the page still there it is unlocked and shows the text beside the fields. If it was
        // closed during the write, the message goes to the screen instead, so the failure is not
        // lost.
        if (page) {
            page->setOcupado(false);
            page->mostrarFalha(texto);
        } else if (self) {
            self->mostrarErro(texto);
        }
        // This return skips the end of the method, so the saving state has to be cleared here.
        fim();
        co_return;
    }
    // Closes the page only if it is still the one that started this save. Without the comparison,
    // a boat page opened in the meantime would be closed in its place.
    if (self && page && self->m_barcoPage == page)
        self->fecharBarcoPage();
    // A save without a photo counts as sent, so the draft is cleared in that case as well.
    bool fotoEnviada = !r.fotoPath;
    if (r.fotoPath) {
        try {
            // A fresh key for each upload: it is not tied to the intent used for creating the
            // boat.
            co_await repo->uploadFoto(salvo.id, *r.fotoPath, IdempotencyKey::generate());
            fotoEnviada = true;
        } catch (...) {
            // The flow goes on after this. The boat is stored, so the list below must still be
            // read to show it, and the draft keeps the path of the photo.
            reportUnexpectedError(QStringLiteral("AjustesBarcoFoto"), textoErro(std::current_exception()));
            if (self)
                self->mostrarErro(QStringLiteral("Não foi possível enviar a foto. Tente novamente."));
        }
    }
    // The draft goes only once the boat and its photo are on the service; a failed upload keeps it for the
    // next save. A new boat's draft moves to the boat's own key.
    if (prefs) {
        // Three outcomes. Photo sent or none chosen: the draft is removed. New boat with a failed
        // photo: the path moves to the new boat's key. Existing boat with a failed photo: neither
        // branch runs, because the draft already lies under that boat's key.
        if (fotoEnviada) {
            prefs->remove(draftKey);
        } else if (!original && r.fotoPath) {
            prefs->remove(draftKey);
            prefs->setString(BarcoCadastroPage::draftKey(salvo), *r.fotoPath);
        }
    }
    try {
        // The list is read again rather than patched, so order and stored values are the service's
        // own.
        const QList<Barco> barcos = co_await repo->list();
        if (self) {
            self->m_dados.barcos = barcos;
            // Every page is redrawn, not just the boats: the per-boat pages fill their combo boxes
            // from these names. The menu grid is rebuilt after m_dados changes, so it draws from
            // the new list.
            self->renderTodas();
            self->montarGrade();
        }
        // Outside the test on self on purpose: other holders of this data must hear of the change
        // even if the screen was closed while the list was being read.
        if (container)
            container->raise(cadastrosAlterados);
    } catch (...) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(std::current_exception()));
        if (self)
            self->mostrarErro(QStringLiteral("Não foi possível salvar o barco. Tente novamente."));
    }
    fim();
}

void AjustesScreen::desativarBarco(const QString& id) {
    // The flow gets a guarded pointer to the screen, since it outlives this call and may outlive
    // the screen.
    desativarBarcoFluxo(QPointer<AjustesScreen>(this), id);
}

QCoro::Task<> AjustesScreen::desativarBarcoFluxo(QPointer<AjustesScreen> self, QString id) {
    // Read before the first co_await, while the screen is certain to exist. After it, the screen
    // is reached only through a test on self.
    const std::shared_ptr<BarcoRepository> repo = self->m_barcoRepo;
    QPointer<ProviderContainer> container(&self->m_container);
    try {
        BarcoAlteracao a; // only "ativo": false is sent
        a.ativo = false;
        co_await repo->update(id, a);
        // Both calls share one try block: the copies are replaced only when the update and the new
        // read both succeed, and until then the screen keeps the old list.
        const QList<Barco> barcos = co_await repo->list();
        if (self) {
            self->m_dados.barcos = barcos;
            self->renderTodas();
        }
        // Raised with the boat's id, where salvarBarco raises the same event without one.
        if (container)
            container->raise(cadastrosAlterados, id);
    } catch (...) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(std::current_exception()));
        if (self)
            self->mostrarErro(QStringLiteral("Não foi possível desativar o barco. Tente novamente."));
    }
}

// --- Per-boat pages
// ------------------------------------------------------------------------------------------------

QComboBox* AjustesScreen::barcoDe(const QString& key) const {
    // Null until montarPorBarco has run for this key, which renderPorBarco uses to tell that a
    // page is not there yet.
    return m_barcoCombos.value(key);
}

QLabel* AjustesScreen::totalDe(const QString& key) const {
    return m_totais.value(key);
}

QList<QLineEdit*> AjustesScreen::camposPartes() const {
    // Looks the fields up by object name. Without the edit permission the rows carry labels named
    // "partesTexto", so the list is empty even when the boat has a crew.
    return m_alocacoesBox ? m_alocacoesBox->findChildren<QLineEdit*>(QStringLiteral("partes"))
                          : QList<QLineEdit*>();
}

QString AjustesScreen::barcoEscolhido(const QString& key) const {
    // The stored choice may name a boat that was renamed or removed since, so it is passed through
    // effectiveBarco with the current names instead of being returned as it is. Callers must
    // expect an empty result and test for it.
    QStringList nomes;
    for (const Barco& b : m_dados.barcos)
        nomes.append(b.nome);
    // Each of the three pages keeps its own choice, so changing the boat on one leaves the others
    // alone. Any key other than the two named falls to the crew page.
    const QString& escolhido = key == QLatin1String("caixa")           ? m_dados.caixaBarco
                               : key == QLatin1String("despesasFixas") ? m_dados.fixaBarco
                                                                       : m_dados.alocacaoBarco;
    return effectiveBarco(nomes, escolhido);
}

void AjustesScreen::setBarcoEscolhido(const QString& key, const QString& nome) {
    // Stores the choice first and then redraws, because renderPorBarco reads it back through
    // barcoEscolhido.
    if (key == QLatin1String("caixa"))
        m_dados.caixaBarco = nome;
    else if (key == QLatin1String("despesasFixas"))
        m_dados.fixaBarco = nome;
    else
        m_dados.alocacaoBarco = nome;
    renderPorBarco(key);
}

QString AjustesScreen::barcoIdPorNome(const QString& nome) const {
    // The pages and their maps go by boat name while the service needs the id; this is the bridge.
    // The first boat with the name wins, and an unknown name gives an empty string that callers
    // have to check.
    for (const Barco& b : m_dados.barcos)
        if (b.nome == nome)
            return b.id;
    return {};
}

QWidget* AjustesScreen::montarPorBarco(const QString& key, RegistroSecao* secao) {
    // Builds the fixed parts of a per-boat page once and files them by key; texts, rows and
    // visibility are left to renderPorBarco. The three pages share the boat selector, the label
    // line and the total line.
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("barco"));
    combo->setPlaceholderText(QStringLiteral("Selecione..."));
    connect(combo, &QComboBox::activated, this,
            [this, key, combo](int i) { setBarcoEscolhido(key, combo->itemText(i)); });
    // Position 1 here and position 2 for the label line below: the order of the two inserts puts
    // the selector above the line.
    secao->corpo()->insertWidget(1, combo);
    m_barcoCombos.insert(key, combo);

    auto* linha = new QWidget;
    auto* ll = new QHBoxLayout(linha);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* rotulo = new QLabel;
    rotulo->setObjectName(QStringLiteral("rotulo"));
    rotulo->setStyleSheet(QStringLiteral("font-weight: 600;"));
    ll->addWidget(rotulo, 1);
    if (key == QLatin1String("despesasFixas")) {
        // Its add button sits beside the boat's line, not in the title row.
        auto* add = new AppButton(QStringLiteral("+ Adicionar"), AppButton::Kind::Filled);
        add->setObjectName(QStringLiteral("adicionarDespesa"));
        // Passes the click on as the section's own adicionar signal, so both kinds of add button
        // end in the single handler connected further down.
        connect(add, &QPushButton::clicked, secao, &RegistroSecao::adicionar);
        ll->addWidget(add);
    }
    secao->corpo()->insertWidget(2, linha);
    m_rotulos.insert(key, rotulo);

    if (key == QLatin1String("barcosAdm")) {
        // The crew page draws its own rows in this box, because each one holds an editable shares
        // field. It is added before the total line so that the total stays beneath the rows.
        m_alocacoesBox = new QWidget;
        m_alocacoesBox->setObjectName(QStringLiteral("alocacoes"));
        auto* al = new QVBoxLayout(m_alocacoesBox);
        al->setContentsMargins(0, 0, 0, 0);
        al->setSpacing(0);
        secao->corpo()->addWidget(m_alocacoesBox);
    }

    auto* totalLinha = new QWidget;
    totalLinha->setObjectName(QStringLiteral("totalLinha"));
    auto* tl = new QHBoxLayout(totalLinha);
    tl->setContentsMargins(0, 6, 0, 0);
    auto* totalRotulo = new QLabel(key == QLatin1String("barcosAdm") ? QStringLiteral("Total de partes")
                                                                     : QStringLiteral("Total mensal ativo"));
    totalRotulo->setStyleSheet(QStringLiteral("font-weight: 600;"));
    tl->addWidget(totalRotulo, 1);
    auto* total = new QLabel;
    total->setObjectName(QStringLiteral("total"));
    const AppColorsOf c = AppColorsCtx::col(this);
    total->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 3px 10px;"
                       " font-weight: 700; }")
            .arg(c.primarySoft().name(), c.primary().name()));
    tl->addWidget(total);
    secao->corpo()->addWidget(totalLinha);
    // renderPorBarco reaches the whole total line through this label's parent, so the label has to
    // stay a direct child of that line.
    m_totais.insert(key, total);

    QPointer<AjustesScreen> self(this);
    connect(secao, &RegistroSecao::adicionar, this, [this, self, key] {
        // The boat is looked up at the moment of the click, not when the page is built, so the
        // handler follows the selector. With no boat chosen there is nothing to add to.
        const QString barco = barcoEscolhido(key);
        if (barco.isEmpty())
            return;
        if (key == QLatin1String("caixa"))
            abrirCaixa(-1);
        else if (key == QLatin1String("despesasFixas"))
            fluxoDespesa(self, barco, -1);
        else {
            // The allocation sheet is built from the boat's id, so it does not open when the name
            // leads to no id.
            const QString id = barcoIdPorNome(barco);
            if (!id.isEmpty())
                fluxoAlocacao(self, barco, id);
        }
    });
    connect(secao->lista(), &RegistroList::acao, this, [this, self, key](AcaoRegistro a, int index) {
        // The index refers to the list as last drawn for the chosen boat, so each action checks it
        // against the current list. The crew page has no branch here: its rows carry their own
        // buttons.
        const QString barco = barcoEscolhido(key);
        if (key == QLatin1String("caixa")) {
            if (a == AcaoRegistro::Editar)
                abrirCaixa(index);
            else if (a == AcaoRegistro::Excluir)
                excluirCaixa(index);
            else if (a == AcaoRegistro::Alternar) {
                const QList<CaixaReservaItem> lista = m_dados.caixasPorBarco.value(barco);
                if (index < lista.size()) {
                    // The switch works on a copy. The untouched entry is passed beside it, so
                    // gravarCaixa can find it in the list and put it back after a failure.
                    CaixaReservaItem novo = lista.at(index);
                    novo.ativo = !novo.ativo;
                    // A box that came without a boat id gets the one of the boat it is listed
                    // under.
                    if (!novo.barcoId || novo.barcoId->isEmpty())
                        novo.barcoId = barcoIdPorNome(barco);
                    // The switch changes on screen before the service answers. No completion
                    // callback is passed, as there is no sheet waiting for one.
                    gravarCaixa(barco, lista.at(index), novo, true);
                }
            }
        } else if (key == QLatin1String("despesasFixas")) {
            if (a == AcaoRegistro::Editar)
                fluxoDespesa(self, barco, index);
            else if (a == AcaoRegistro::Excluir)
                excluirDespesa(index);
            else if (a == AcaoRegistro::Alternar) {
                const QList<DespesaFixaItem> lista = m_dados.fixasPorBarco.value(barco);
                if (index < lista.size()) {
                    DespesaFixaItem novo = lista.at(index);
                    novo.ativo = !novo.ativo;
                    if (!novo.barcoId || novo.barcoId->isEmpty())
                        novo.barcoId = barcoIdPorNome(barco);
                    // Unlike the boxes, an expense is redrawn only after the answer. The current
                    // supplier name goes along as the fallback in case the answer comes without
                    // one.
                    gravarDespesa(barco, lista.at(index), novo, lista.at(index).fornecedor);
                }
            }
        }
    });
    return secao;
}

void AjustesScreen::renderPorBarco(const QString& key) {
    // Redraws one per-boat page from m_dados and can be called at any time: a page not built yet
    // is skipped. The combo is filed by montarPorBarco together with the label and the total, so
    // its presence stands for theirs.
    RegistroSecao* s = m_registros.value(key);
    QComboBox* combo = m_barcoCombos.value(key);
    if (!s || !combo)
        return;
    // The three targets are dereferenced without a test, so a key handed to this method must have
    // a create, an edit and a delete target.
    const std::optional<Alvos> alvos = alvosDe(key);
    const bool criar = m_acesso.pode(*alvos->criar), editar = m_acesso.pode(*alvos->editar),
               apagar = m_acesso.pode(*alvos->excluir);
    QStringList nomes;
    for (const Barco& b : m_dados.barcos)
        nomes.append(b.nome);
    const QString barco = barcoEscolhido(key);
    const bool semBarcos = nomes.isEmpty();
    // Refilling the combo does not come back through setBarcoEscolhido: QComboBox::activated is
    // emitted for the user's choices, not for changes made in code. Connecting to
    // currentIndexChanged instead would make this method call itself.
    combo->clear();
    combo->addItems(nomes);
    // A name that is not in the list gives index -1, which selects nothing and lets the
    // placeholder show.
    combo->setCurrentIndex(int(nomes.indexOf(barco)));
    combo->setVisible(!semBarcos);
    QLabel* rotulo = m_rotulos.value(key);
    QLabel* total = m_totais.value(key);
    QWidget* totalLinha = total->parentWidget();
    rotulo->parentWidget()->setVisible(!semBarcos);
    // Only the fixed expenses page has this button; on the other two the search finds nothing.
    if (auto* add = rotulo->parentWidget()->findChild<AppButton*>(QStringLiteral("adicionarDespesa")))
        add->setVisible(criar && !semBarcos);

    QList<RegistroLinha> linhas;
    QString vazio;
    if (key == QLatin1String("caixa")) {
        s->setPodeCriar(criar);
        rotulo->setText(QStringLiteral("Caixas — ") + barco);
        const QList<CaixaReservaItem> lista = m_dados.caixasPorBarco.value(barco);
        for (int i = 0; i < lista.size(); ++i) {
            const CaixaReservaItem& c = lista.at(i);
            // A blank opening balance is shown as zero; the stored text is not changed.
            const QString saldo = c.saldoInicial.trimmed().isEmpty() ? QStringLiteral("0") : c.saldoInicial;
            RegistroLinha l;
            // The position in the boat's list, which the list's acao signal hands back. Rows must
            // therefore be numbered by the same list that the handlers read.
            l.index = i;
            l.titulo = c.nome;
            l.subtitulo = c.tipo + QStringLiteral(" · Saldo inicial ") + formatarMoedaAjuste(saldo);
            l.ativo = c.ativo;
            l.editar = l.alternar = editar;
            l.excluir = apagar;
            linhas.append(l);
        }
        vazio = semBarcos ? QStringLiteral("Cadastre barcos antes de adicionar caixas.")
                          : QStringLiteral("Nenhum caixa ou reserva para ") + barco + QStringLiteral(".");
        totalLinha->setVisible(false);
    } else if (key == QLatin1String("despesasFixas")) {
        // The title row's add button stays off even for users who may create, because this page
        // has its own button beside the boat's line.
        s->setPodeCriar(false);
        rotulo->setText(QStringLiteral("Despesas — ") + barco);
        const QList<DespesaFixaItem> lista = m_dados.fixasPorBarco.value(barco);
        for (int i = 0; i < lista.size(); ++i) {
            const DespesaFixaItem& d = lista.at(i);
            RegistroLinha l;
            l.index = i;
            l.titulo = d.nome;
            l.subtitulo = QStringLiteral("R$ ") + d.valor + QStringLiteral(" · vence dia ") + d.dia +
                          QStringLiteral(" · ") + d.fornecedor;
            l.ativo = d.ativo;
            l.editar = l.alternar = editar;
            l.excluir = apagar;
            linhas.append(l);
        }
        vazio = semBarcos ? QStringLiteral("Cadastre barcos antes de adicionar despesas.")
                          : QStringLiteral("Nenhuma despesa fixa para ") + barco + QStringLiteral(".");
        totalLinha->setVisible(!lista.isEmpty());
        total->setText(fmtBrlPrefixed(totalMensalAtivo(lista)));
    } else {
        // Crew and shares: one row per allocation with its shares field.
        s->setPodeCriar(criar && !semBarcos);
        rotulo->setText(QStringLiteral("Equipe alocada — ") + barco);
        const QList<BarcoAlocacao> lista = m_dados.alocacoes.value(barco);
        vazio = semBarcos ? QStringLiteral("Cadastre barcos antes de gerenciar equipe.")
                          : QStringLiteral("Nenhum pescador alocado neste barco.");
        // Summed from the local copies on each redraw, so the total follows answered writes and
        // not text still being typed into a field.
        double soma = 0;
        for (const BarcoAlocacao& a : lista)
            soma += partesValor(a.partes);
        total->setText(totalPartesTexto(soma));
        totalLinha->setVisible(!lista.isEmpty());
        auto* box = m_alocacoesBox;
        auto* layout = static_cast<QVBoxLayout*>(box->layout());
        // The same crew as drawn: the rows stay, so a field being typed in keeps its text and the focus. A
        // field takes a new value only when its value changed and differs from what it shows.
        QStringList chaves;
        // The id identifies a row; an allocation without one falls back to the fisher's name.
        for (const BarcoAlocacao& a : lista)
            chaves.append(a.id.value_or(a.pescador));
        // Boat and permissions are compared as well as the crew, since they decide which boat a
        // row writes to and which controls it has. An empty crew is shut out because properties
        // never set read as an empty list, an empty string and false, and could pass for a match
        // on the first draw.
        if (box->property("chaves").toStringList() == chaves && box->property("barco").toString() == barco &&
            box->property("editar").toBool() == editar && box->property("apagar").toBool() == apagar &&
            !chaves.isEmpty()) {
            // Rows come back in the order they were added, which is the order of the list, so row
            // i belongs to allocation i.
            const QList<QWidget*> rows = box->findChildren<QWidget*>(QStringLiteral("alocacao"));
            for (int i = 0; i < lista.size() && i < rows.size(); ++i) {
                const BarcoAlocacao& a = lista.at(i);
                if (auto* f = rows.at(i)->findChild<QLineEdit*>(QStringLiteral("partes"))) {
                    // "valor" is the last value drawn from the data. Say it is "1" and the user
                    // has typed "2": a redraw caused by another row finds the data still at "1"
                    // and leaves the "2" alone. When this row's own answer brings "2", the text
                    // already matches, so the cursor is not disturbed and only "valor" moves on.
                    if (f->property("valor").toString() != a.partes && f->text() != a.partes)
                        f->setText(a.partes);
                    f->setProperty("valor", a.partes);
                    f->setProperty("alocacao", QVariant::fromValue(i));
                }
            }
            // Renewed even though the rows stay, because their commit handlers read the allocation
            // from here. Otherwise the next edit would start from the entry as it was before the
            // last answer.
            m_alocacaoAtual = lista;
            box->setVisible(true);
            s->vazio()->setText(vazio);
            s->setLinhas({});
            // Set after setLinhas, so that handing over an empty list does not leave the "nobody
            // allocated" text showing above a crew that exists.
            s->vazio()->setVisible(false);
            return;
        }
        // Remembers what the rows are about to be drawn for; the next call compares against these
        // four properties to decide whether the rows can stay.
        box->setProperty("chaves", chaves);
        box->setProperty("barco", barco);
        box->setProperty("editar", editar);
        box->setProperty("apagar", apagar);
        m_alocacaoAtual = lista;
        // takeAt hands over the layout item but not the widget inside it, so the two are released
        // separately: the item at once, the widget later.
        while (QLayoutItem* it = layout->takeAt(0)) {
            if (QWidget* w = it->widget()) {
                w->hide();
                w->setParent(nullptr); // out of findChildren at once; deleted after the running event
                w->deleteLater();
            }
            delete it;
        }
        const AppColorsOf c = AppColorsCtx::col(this);
        for (int posicao = 0; posicao < lista.size(); ++posicao) {
            const BarcoAlocacao& a = lista.at(posicao);
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("alocacao"));
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(4, 8, 4, 8);
            auto* textos = new QVBoxLayout;
            auto* nome = new QLabel(a.pescador);
            nome->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(c.textPrimary().name()));
            auto* funcao = new QLabel(a.funcao);
            funcao->setStyleSheet(QStringLiteral("color: %1;").arg(c.textSecondary().name()));
            textos->addWidget(nome);
            // A label that is not put in the layout gets no parent to delete it, so the unused one
            // is released by hand.
            if (!a.funcao.isEmpty())
                textos->addWidget(funcao);
            else
                funcao->deleteLater();
            rl->addLayout(textos, 1);
            // Without the edit permission the shares are plain text under another object name, so
            // camposPartes and the field update above do not pick them up.
            if (editar) {
                auto* partes = new QLineEdit(a.partes);
                partes->setObjectName(QStringLiteral("partes"));
                partes->setPlaceholderText(QStringLiteral("0"));
                partes->setAlignment(Qt::AlignCenter);
                partes->setFixedWidth(64);
                partes->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
                partes->setProperty("valor", a.partes);
                partes->setProperty("alocacao", posicao);
                // Enter and leaving the field both commit the text as typed.
                connect(partes, &QLineEdit::editingFinished, this, [this, barco, partes] {
                    // The allocation is looked up by position at commit time instead of being
                    // captured, so the write is based on the latest answered entry. The boat can
                    // be captured, because choosing another one rebuilds the rows.
                    const int i = partes->property("alocacao").toInt();
                    if (i >= 0 && i < m_alocacaoAtual.size())
                        gravarPartes(barco, m_alocacaoAtual.at(i), partes->text());
                });
                rl->addWidget(partes);
            } else {
                auto* partes = new QLabel(a.partes);
                partes->setObjectName(QStringLiteral("partesTexto"));
                partes->setFixedWidth(64);
                partes->setAlignment(Qt::AlignCenter);
                rl->addWidget(partes);
            }
            rl->addWidget(new QLabel(QStringLiteral("partes")));
            if (apagar) {
                auto* del = new AppButton(QStringLiteral("Excluir"), AppButton::Kind::Outlined);
                del->setObjectName(QStringLiteral("excluirAlocacao"));
                QPointer<AjustesScreen> self(this);
                connect(del, &QPushButton::clicked, this, [self, barco, a] {
                    // The lambda captures nothing and takes its values as parameters, which are
                    // copied into the coroutine's frame. Captures would belong to the temporary
                    // lambda object and be gone once the confirmation suspends the flow.
                    [](QPointer<AjustesScreen> s, QString b, BarcoAlocacao al) -> QCoro::Task<> {
                        const bool ok = co_await confirmarExclusaoFinal(s, al.pescador);
                        // The screen may have closed while the question was open, so both the
                        // answer and the screen are checked.
                        if (ok && s)
                            s->excluirAlocacao(b, al);
                    }(self, barco, a);
                });
                rl->addWidget(del);
            }
            row->setStyleSheet(
                QStringLiteral("#alocacao { border-top: 1px solid %1; }").arg(c.divider().name()));
            layout->addWidget(row);
        }
        box->setVisible(!lista.isEmpty());
    }
    s->vazio()->setText(vazio);
    if (key != QLatin1String("barcosAdm")) {
        s->setLinhas(linhas);
    } else {
        // The shared list stays empty on this page because the crew rows live in their own box.
        // The empty text is therefore decided from the allocations, after setLinhas has run.
        s->setLinhas({});
        s->vazio()->setVisible(m_dados.alocacoes.value(barco).isEmpty());
    }
}

// --- Reserve boxes
// ------------------------------------------------------------------------------------------------

void AjustesScreen::abrirCaixa(int posicao) {
    // The entry for both adding (-1) and editing. The boat's id is resolved before the sheet
    // opens, so the user does not fill in a box that could not be assigned to a boat.
    const QString barco = barcoEscolhido(QStringLiteral("caixa"));
    if (barco.isEmpty())
        return;
    const QString id = barcoIdPorNome(barco);
    if (id.isEmpty()) {
        mostrarErro(QStringLiteral("Barco nao encontrado para o caixa selecionado."));
        return;
    }
    fluxoCaixa(QPointer<AjustesScreen>(this), barco, id, posicao);
}

QCoro::Task<> AjustesScreen::fluxoCaixa(QPointer<AjustesScreen> self, QString barco, QString barcoId,
                                        int posicao) {
    // Copied when the sheet opens and kept by the save callback, so an edit still knows which
    // entry it began from if the list changes meanwhile. A position past the end opens nothing.
    std::optional<CaixaReservaItem> original;
    if (posicao >= 0) {
        const QList<CaixaReservaItem> lista = self->m_dados.caixasPorBarco.value(barco);
        if (posicao >= lista.size())
            co_return;
        original = lista.at(posicao);
    }
    // Run by the sheet when the user saves. fim reports back to it: no value for success, or the
    // text of the failure.
    Gravacao<CaixaReservaItem> gravacao = [self, barco, barcoId, original](CaixaReservaItem r,
                                                                           FimGravacao fim) {
        if (!self)
            return;
        if (!r.barcoId || r.barcoId->isEmpty())
            r.barcoId = barcoId;
        // Not optimistic: the list behind the sheet changes only when the service has answered.
        self->gravarCaixa(barco, original, r, false, std::move(fim));
    };
    co_await abrirSheetGravando<CaixaSheet>(self, std::move(gravacao), original);
}

void AjustesScreen::gravarCaixa(QString barco, std::optional<CaixaReservaItem> original,
                                CaixaReservaItem novo, bool otimista, FimGravacao fim) {
    // Adds, edits or switches one box. With otimista set the new entry is shown first and then
    // either replaced by the answer or put back; without it the list waits for the answer.
    AppMutation* m = mutacao(QStringLiteral("caixa"));
    const auto trocar = [this, barco](const std::optional<QString>& id, const CaixaReservaItem& antes,
                                      const CaixaReservaItem& depois) {
        QList<CaixaReservaItem> lista = m_dados.caixasPorBarco.value(barco);
        // The entry is found again at the moment of each change, from its id and its earlier
        // value, because the list may have changed while the write was out. If it is no longer
        // there, the list is stored as it was.
        const int onde = posicaoDe(lista, id, int(lista.indexOf(antes)), antes);
        if (onde >= 0)
            lista[onde] = depois;
        m_dados.caixasPorBarco.insert(barco, lista);
        renderPorBarco(QStringLiteral("caixa"));
    };
    // Done before the write is started, so the handlers below can count on the list already
    // holding novo.
    if (otimista && original)
        trocar(original->id, *original, novo);
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<CaixaReservaItem> w;
    // Built from the whole serialised box, so two saves share an intent only if they would send
    // the same content.
    w.intent = QStringLiteral("caixa:") +
               QString::fromUtf8(QJsonDocument(novo.toJson()).toJson(QJsonDocument::Compact));
    // New and existing boxes go through the same repository call; original decides only how the
    // answer is put into the list.
    w.send = [repo, novo](QString key) { return repo->updateCaixaReserva(novo, IdempotencyKey(key)); };
    const QString barcoId = novo.barcoId.value_or(QString());
    // Captures the guarded container and the boat's id but not the screen, so notifying the other
    // holders does not depend on this page. The id from the answer is preferred over the one that
    // was sent.
    w.settle = [container, barcoId](const CaixaReservaItem& r) {
        if (container)
            container->raise(cadastrosAlterados, r.barcoId.value_or(barcoId));
    };
    w.onSuccess = [this, barco, original, novo, otimista, trocar, fim](const CaixaReservaItem& resposta) {
        // A new box enters the list as the service returned it, not as it was typed, so later
        // edits and deletions work with the stored entry.
        if (!original) {
            QList<CaixaReservaItem> lista = m_dados.caixasPorBarco.value(barco);
            lista.append(resposta);
            m_dados.caixasPorBarco.insert(barco, lista);
            renderPorBarco(QStringLiteral("caixa"));
        } else {
            // The entry to replace is whichever one the list holds by now: novo if it was shown
            // early, otherwise the original. For a box switched off early, that is the copy with
            // ativo already false.
            trocar(original->id, otimista ? novo : *original, resposta);
        }
        // Empty when the write came from the switch on a row, so it has to be tested before the
        // call.
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, original, novo, otimista, trocar, fim](const QString& texto) {
        // Undoes the early change: a box switched from active to inactive goes back to active.
        // Without otimista the list was not touched and there is nothing to undo.
        if (otimista && original)
            trocar(original->id, novo, *original);
        falhou(texto, fim);
    };
    m->run(std::move(w));
}

void AjustesScreen::excluirCaixa(int posicao) {
    const QString barco = barcoEscolhido(QStringLiteral("caixa"));
    const QList<CaixaReservaItem> lista = m_dados.caixasPorBarco.value(barco);
    // Covers a list that has shrunk since it was drawn, and a negative position.
    if (posicao < 0 || posicao >= lista.size())
        return;
    const CaixaReservaItem original = lista.at(posicao);
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    // The box's own boat id comes first; the id found by the boat's name stands in when the box
    // has none.
    const QString barcoId = original.barcoId.value_or(barcoIdPorNome(barco));
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-caixa:") + original.id.value_or(QString());
    w.send = [repo, original](QString) { return repo->deleteCaixaReserva(original); };
    w.settle = [container, barcoId] {
        if (container)
            container->raise(cadastrosAlterados, barcoId);
    };
    w.onSuccess = [this, barco, original, posicao] {
        QList<CaixaReservaItem> l = m_dados.caixasPorBarco.value(barco);
        // The position from the click serves only as a hint: the entry is searched for again,
        // since others may have been added or removed before the answer came.
        const int onde = posicaoDe(l, original.id, posicao, original);
        if (onde >= 0)
            l.removeAt(onde);
        m_dados.caixasPorBarco.insert(barco, l);
        renderPorBarco(QStringLiteral("caixa"));
    };
    w.onFailure = [this](const QString& texto) { mostrarErro(texto); };
    // Uses the same mutation as gravarCaixa, so saves and deletions of boxes share one lane.
    mutacao(QStringLiteral("caixa"))->run(std::move(w));
}

// --- Fixed monthly expenses
// ------------------------------------------------------------------------------------------

QCoro::Task<> AjustesScreen::fluxoDespesa(QPointer<AjustesScreen> self, QString barco, int posicao) {
    // An empty original means a new expense. Otherwise it is the entry as it stood when the sheet
    // opened, which also tells below whether the supplier was changed.
    std::optional<DespesaFixaItem> original;
    if (posicao >= 0) {
        const QList<DespesaFixaItem> lista = self->m_dados.fixasPorBarco.value(barco);
        if (posicao >= lista.size())
            co_return;
        original = lista.at(posicao);
    }
    Gravacao<DespesaFixaItem> gravacao = [self, barco, original](DespesaFixaItem r, FimGravacao fim) {
        if (!self)
            return;
        const QString barcoId = self->barcoIdPorNome(barco);
        // An expense has to belong to a boat: it is refused when neither the entry nor the chosen
        // name gives an id. The text goes to fim, so it appears on the sheet.
        if ((!r.barcoId || r.barcoId->isEmpty()) && barcoId.isEmpty()) {
            fim(QStringLiteral("Barco não encontrado para salvar a despesa fixa."));
            return;
        }
        if (!r.barcoId || r.barcoId->isEmpty())
            r.barcoId = barcoId;
        // Refused here, before anything is sent, so the sheet stays open with what was typed.
        if (!diaVencimentoValido(r.dia)) {
            fim(QStringLiteral("Informe um dia de vencimento entre 1 e 31."));
            return;
        }
        // A supplier typed anew is resolved again; a name that matches no supplier is refused rather than
        // shown as saved while the service stores none.
        const QString digitado = r.fornecedor.trimmed();
        // An unchanged name keeps the id that came with the entry and skips the lookup. With an
        // original "Posto Sul" and a stored id, typing " Posto Sul " counts as the same after
        // trimming, while "Posto Norte" is looked up.
        const bool mesmoFornecedor = original && original->fornecedorId &&
                                     !original->fornecedorId->isEmpty() &&
                                     digitado == original->fornecedor.trimmed();
        // Clearing the field removes the supplier; that is allowed and needs no lookup.
        if (digitado.isEmpty()) {
            r.fornecedorId = std::nullopt;
        } else if (!mesmoFornecedor) {
            r.fornecedorId = fornecedorIdPorNome(self->m_dados.fornecedores, digitado);
            if (!r.fornecedorId) {
                fim(QStringLiteral("Fornecedor \"") + digitado +
                    QStringLiteral("\" não encontrado. Cadastre-o em Fornecedores."));
                return;
            }
        }
        // The trimmed name travels beside the entry so it can be shown if the answer brings back
        // no supplier name.
        self->gravarDespesa(barco, original, r, digitado, std::move(fim));
    };
    co_await abrirSheetGravando<DespesaSheet>(self, std::move(gravacao), original);
}

void AjustesScreen::gravarDespesa(QString barco, std::optional<DespesaFixaItem> original,
                                  DespesaFixaItem novo, QString digitado, FimGravacao fim) {
    // Creates, updates or switches one expense. The list is changed only on success, so a failure
    // has nothing to put back.
    AppMutation* m = mutacao(QStringLiteral("despesasFixas"));
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<DespesaFixaItem> w;
    w.intent = QStringLiteral("fixa:") +
               QString::fromUtf8(QJsonDocument(novo.toJson()).toJson(QJsonDocument::Compact));
    w.send = [repo, novo](QString key) {
        // The entry's own id picks the call, with an empty id treated like a missing one. Only the
        // create passes on the idempotency key.
        if (!novo.id || novo.id->isEmpty())
            return repo->createDespesaFixaMensal(novo, IdempotencyKey(key));
        return repo->updateDespesaFixaMensal(novo);
    };
    w.settle = [container](const DespesaFixaItem& r) {
        if (container)
            container->raise(cadastrosAlterados, r.barcoId);
    };
    w.onSuccess = [this, barco, original, digitado, fim](const DespesaFixaItem& recebida) {
        DespesaFixaItem resposta = recebida;
        // The row prints the supplier's name, so a missing one is filled in locally: first from
        // the supplier list by the returned id, then from the text passed in by the caller.
        if (resposta.fornecedor.isEmpty()) {
            const QString porId = fornecedorNomePorId(m_dados.fornecedores, resposta.fornecedorId);
            resposta.fornecedor = porId.isEmpty() ? digitado : porId;
        }
        QList<DespesaFixaItem> lista = m_dados.fixasPorBarco.value(barco);
        if (!original) {
            lista.append(resposta);
        } else {
            // The original is searched for again in the list as it is now. If it has gone in the
            // meantime the answer is not inserted, so a removed expense does not come back.
            const int onde = posicaoDe(lista, original->id, int(lista.indexOf(*original)), *original);
            if (onde >= 0)
                lista[onde] = resposta;
        }
        m_dados.fixasPorBarco.insert(barco, lista);
        renderPorBarco(QStringLiteral("despesasFixas"));
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { falhou(texto, fim); };
    m->run(std::move(w));
}

void AjustesScreen::excluirDespesa(int posicao) {
    const QString barco = barcoEscolhido(QStringLiteral("despesasFixas"));
    const QList<DespesaFixaItem> lista = m_dados.fixasPorBarco.value(barco);
    if (posicao < 0 || posicao >= lista.size())
        return;
    const DespesaFixaItem original = lista.at(posicao);
    // Deletion goes by id alone, so an entry without one is refused before anything is sent.
    if (!original.id || original.id->isEmpty()) {
        mostrarErro(QStringLiteral("Despesa fixa ainda não foi salva no banco."));
        return;
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    const QString id = *original.id;
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-fixa:") + id;
    w.send = [repo, id](QString) { return repo->deleteDespesaFixaMensal(id); };
    // Copied out because the delete returns no entry to take the boat from; it may be empty and is
    // passed on like that.
    const std::optional<QString> barcoId = original.barcoId;
    w.settle = [container, barcoId] {
        if (container)
            container->raise(cadastrosAlterados, barcoId);
    };
    w.onSuccess = [this, barco, original, posicao] {
        // Reads the list again instead of reusing the one from the click, so changes answered in
        // between are kept.
        QList<DespesaFixaItem> l = m_dados.fixasPorBarco.value(barco);
        const int onde = posicaoDe(l, original.id, posicao, original);
        if (onde >= 0)
            l.removeAt(onde);
        m_dados.fixasPorBarco.insert(barco, l);
        renderPorBarco(QStringLiteral("despesasFixas"));
    };
    w.onFailure = [this](const QString& texto) { mostrarErro(texto); };
    mutacao(QStringLiteral("despesasFixas"))->run(std::move(w));
}

// --- Crew and shares
// ---------------------------------------------------------------------------------------------

QCoro::Task<> AjustesScreen::fluxoAlocacao(QPointer<AjustesScreen> self, QString barco, QString barcoId) {
    // Adds one fisher to the boat's crew. The sheet calls this with the filled allocation and
    // stays informed through fim.
    Gravacao<BarcoAlocacao> gravacao = [self, barco, barcoId](BarcoAlocacao nova, FimGravacao fim) {
        if (!self)
            return;
        // Empty shares are accepted when someone is added, unlike in gravarPartes, where an empty
        // text is refused. Text that is not a number is refused in both.
        if (!nova.partes.isEmpty() && !partesValidas(nova.partes)) {
            fim(QStringLiteral("Informe as partes com um número."));
            return;
        }
        auto repo = self->m_repo;
        QPointer<ProviderContainer> container(&self->m_container);
        AppWrite<BarcoAlocacao> w;
        w.intent = QStringLiteral("alocar:") +
                   QString::fromUtf8(QJsonDocument(nova.toJson()).toJson(QJsonDocument::Compact));
        w.send = [repo, nova](QString key) {
            return repo->createBarcoAdmAlocacao(nova, IdempotencyKey(key));
        };
        w.settle = [container, barcoId](const BarcoAlocacao&) {
            if (container)
                container->raise(cadastrosAlterados, barcoId);
        };
        AjustesScreen* tela = self;
        w.onSuccess = [tela, barco, fim](const BarcoAlocacao& resposta) {
            QList<BarcoAlocacao> lista = tela->m_dados.alocacoes.value(barco);
            // The new id changes the crew's keys, so the redraw that follows builds the rows again
            // instead of updating them in place.
            lista.append(resposta);
            tela->m_dados.alocacoes.insert(barco, lista);
            tela->renderPorBarco(QStringLiteral("barcosAdm"));
            fim(std::nullopt);
        };
        w.onFailure = [tela, fim](const QString& texto) { tela->falhou(texto, fim); };
        self->mutacao(QStringLiteral("barcosAdm"))->run(std::move(w));
    };
    // Fishers and roles are taken from the screen's copies when the sheet opens.
    co_await abrirSheetGravando<AlocacaoSheet>(self, std::move(gravacao), barcoId, self->m_dados.pescadores,
                                               self->m_dados.funcoes);
}

void AjustesScreen::gravarPartes(QString barco, BarcoAlocacao alocacao, QString partes) {
    // Shares are counted by the settlement: an empty or non-numeric text is refused instead of counting 0.
    if (!partesValidas(partes)) {
        mostrarErro(QStringLiteral("Informe as partes com um número."));
        return;
    }
    // Everything but the shares is sent as it was in the last known entry, so an edit here does
    // not alter the role or the boat.
    BarcoAlocacao nova = alocacao;
    nova.partes = partes;
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<BarcoAlocacao> w;
    // Holds the allocation's id and the text, for example "partes:12:1.5", so another value for
    // the same row is another intent.
    w.intent = QStringLiteral("partes:") + alocacao.id.value_or(QString()) + QLatin1Char(':') + partes;
    w.send = [repo, nova](QString key) { return repo->updateBarcoAdmAlocacao(nova, IdempotencyKey(key)); };
    w.settle = [container](const BarcoAlocacao& r) {
        if (container)
            container->raise(cadastrosAlterados, r.barcoId);
    };
    w.onSuccess = [this, barco, alocacao](const BarcoAlocacao& resposta) {
        QList<BarcoAlocacao> lista = m_dados.alocacoes.value(barco);
        // Only this allocation's entry is replaced, so answers for several rows can arrive in any
        // order. The crew stays the same, so the redraw keeps the fields and whatever is being
        // typed in them.
        const int onde = posicaoDe(lista, alocacao.id, int(lista.indexOf(alocacao)), alocacao);
        if (onde >= 0)
            lista[onde] = resposta;
        m_dados.alocacoes.insert(barco, lista);
        renderPorBarco(QStringLiteral("barcosAdm"));
    };
    w.onFailure = [this](const QString& texto) { mostrarErro(texto); };
    // One lane per allocation: tabbing on to the next field never waits for this one.
    mutacao(QStringLiteral("partes:") + alocacao.id.value_or(alocacao.pescador))->run(std::move(w));
}

void AjustesScreen::excluirAlocacao(QString barco, BarcoAlocacao alocacao) {
    // Runs after the confirmation asked by the row's delete button; it does not ask again itself.
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-alocacao:") + alocacao.id.value_or(QString());
    w.send = [repo, alocacao](QString) { return repo->deleteBarcoAdmAlocacao(alocacao); };
    const std::optional<QString> barcoId = alocacao.barcoId;
    w.settle = [container, barcoId] {
        if (container)
            container->raise(cadastrosAlterados, barcoId);
    };
    w.onSuccess = [this, barco, alocacao] {
        QList<BarcoAlocacao> lista = m_dados.alocacoes.value(barco);
        // Searches by id with the old entry as a further hint, because shares saved since the
        // click may have replaced the entry in the list.
        const int onde = posicaoDe(lista, alocacao.id, int(lista.indexOf(alocacao)), alocacao);
        if (onde >= 0)
            lista.removeAt(onde);
        m_dados.alocacoes.insert(barco, lista);
        // With one key fewer the rows are rebuilt, and the total is recounted; when the last one
        // goes, the box is hidden and the empty text appears.
        renderPorBarco(QStringLiteral("barcosAdm"));
    };
    w.onFailure = [this](const QString& texto) { mostrarErro(texto); };
    mutacao(QStringLiteral("barcosAdm"))->run(std::move(w));
}
