/*
 * Builds and drives three settings pages whose records are kept per boat: crew shares, reserve
 * boxes and fixed expenses. montar creates a page's section and montarPorBarco adds the boat
 * selector, the label line and the total line, which render later looks up by page key. render
 * refills the selector from m_dados and draws the chosen boat's list; the list's position is what
 * row actions hand back. Edits go from a sheet or a row into an AppWrite run by a mutation, and
 * its success handler updates the boat's list in m_dados and renders again. A page must be built
 * before render has an effect on it.
 */
#include "features/ajustes/presentation/screens/ajustes_por_barco_screen.h"

#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/ajustes/presentation/sheets/alocacao_sheet.h"
#include "features/ajustes/presentation/sheets/caixa_sheet.h"
#include "features/ajustes/presentation/sheets/despesa_sheet.h"
#include "features/cadastros/data/decimal_text.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/text_token.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ajustes_logica;

namespace {

// A row's record and the same with its active flag flipped, or none when the row is gone.
template <class R> std::optional<std::pair<R, R>> alternado(const QList<R>& lista, int index) {
    // Only the upper bound is tested, because the index is one that linhasDoBarco gave to a row,
    // counted from 0. The list may have become shorter since the row was drawn.
    if (index >= lista.size())
        return std::nullopt;
    // The copy is flipped and the stored record stays as it was. Callers need both: the first of
    // the pair finds the row in the list, the second is what gets sent.
    R novo = lista.at(index);
    novo.ativo = !novo.ativo;
    return std::pair<R, R>{lista.at(index), novo};
}

// One row per record of a boat's list: its name, `subtitulo` of it, its active flag and the row actions.
template <class R, class F>
QList<RegistroLinha> linhasDoBarco(const QList<R>& lista, F subtitulo, bool editar, bool apagar) {
    // Rows keep the order of the list and carry their position in it, so an index coming back with
    // a row action can be looked up in the same boat's list.
    QList<RegistroLinha> linhas;
    for (int i = 0; i < lista.size(); ++i) {
        const R& r = lista.at(i);
        RegistroLinha l;
        l.index = i;
        l.titulo = r.nome;
        l.subtitulo = subtitulo(r);
        l.ativo = r.ativo;
        // One right covers both: whoever may edit a record may also switch it on and off. Deleting
        // has a right of its own.
        l.editar = l.alternar = editar;
        l.excluir = apagar;
        linhas.append(l);
    }
    return linhas;
}

// The record drawn at `posicao` of a boat's list, or none when the row is gone.
template <class R> std::optional<R> naPosicao(const QList<R>& lista, int posicao) {
    // Negative positions count as no record too, so -1, which the flows use for "new", never
    // reaches at().
    if (posicao < 0 || posicao >= lista.size())
        return std::nullopt;
    return lista.at(posicao);
}

} // namespace

// --- Per-boat pages
// ------------------------------------------------------------------------------------------------

bool AjustesPorBarcoScreen::ehPorBarco(const QString& key) {
    // The same three keys select the branches in montar; a new per-boat page needs its key in both
    // places, and its own branch in render, where any other key is drawn as the crew page.
    return key == QLatin1String("barcosAdm") || key == QLatin1String("caixa") ||
           key == QLatin1String("despesasFixas");
}

// Returns null for a key that is not a per-boat page. Otherwise the section comes back complete,
// with its selector, total and handlers in place, but without data until render is called for the
// key.
RegistroSection* AjustesPorBarcoScreen::montar(const QString& key) {
    RegistroSection* s = nullptr;
    if (key == QLatin1String("barcosAdm")) {
        s = new RegistroSection(QStringLiteral("Barcos — Adm"),
                                QStringLiteral("Nenhum pescador alocado neste barco."));
        s->setAddText(QStringLiteral("+ Alocar"));
    } else if (key == QLatin1String("caixa")) {
        s = new RegistroSection(QStringLiteral("Caixa e Reservas"), QString());
    } else if (key == QLatin1String("despesasFixas")) {
        s = new RegistroSection(QStringLiteral("Despesas Fixas"), QString());
    }
    if (s)
        montarPorBarco(key, s);
    return s;
}

// Null until the page of that key has been built, since montarPorBarco fills the map.
QComboBox* AjustesPorBarcoScreen::barcoDe(const QString& key) const {
    return m_barcoCombos.value(key);
}

QLabel* AjustesPorBarcoScreen::totalDe(const QString& key) const {
    return m_totais.value(key);
}

// Finds the share inputs by object name. The list is empty before the crew page is built and also
// when the user may not edit, because the shares are then drawn as labels named "partesTexto".
QList<QLineEdit*> AjustesPorBarcoScreen::camposPartes() const {
    return m_alocacoesBox ? m_alocacoesBox->findChildren<QLineEdit*>(QStringLiteral("partes"))
                          : QList<QLineEdit*>();
}

// Each page remembers its own choice of boat in m_dados, so changing it on one page leaves the
// others alone. The stored name is passed through effectiveBarco with the current boat names;
// callers treat an empty result as no boat to work on.
QString AjustesPorBarcoScreen::barcoEscolhido(const QString& key) const {
    QStringList nomes;
    for (const Barco& b : m_dados.barcos)
        nomes.append(b.nome);
    const QString& escolhido = key == QLatin1String("caixa")           ? m_dados.caixaBarco
                               : key == QLatin1String("despesasFixas") ? m_dados.fixaBarco
                                                                       : m_dados.alocacaoBarco;
    return effectiveBarco(nomes, escolhido);
}

// Stores the choice in the field that barcoEscolhido reads for the same key, then redraws that
// page alone. The two methods must keep matching key tests.
void AjustesPorBarcoScreen::setBarcoEscolhido(const QString& key, const QString& nome) {
    if (key == QLatin1String("caixa"))
        m_dados.caixaBarco = nome;
    else if (key == QLatin1String("despesasFixas"))
        m_dados.fixaBarco = nome;
    else
        m_dados.alocacaoBarco = nome;
    render(key);
}

void AjustesPorBarcoScreen::montarPorBarco(const QString& key, RegistroSection* secao) {
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("barco"));
    combo->setPlaceholderText(QStringLiteral("Selecione..."));
    // activated is emitted for a choice made by the user and not for changes made in code. render
    // clears and refills this combo, so a signal such as currentIndexChanged would call back into
    // setBarcoEscolhido and render again.
    connect(combo, &QComboBox::activated, this,
            [this, key, combo](int i) { setBarcoEscolhido(key, combo->itemText(i)); });
    // The combo goes in at position 1 and the label line at position 2 further down, so this
    // insertion has to come first to keep the selector above the label.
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
        // The click is forwarded as the section's own signal, so this button and the section's add
        // button end in the one handler connected in ligarPorBarco.
        connect(add, &QPushButton::clicked, secao, &RegistroSection::adicionar);
        ll->addWidget(add);
    }
    secao->corpo()->insertWidget(2, linha);
    m_rotulos.insert(key, rotulo);

    if (key == QLatin1String("barcosAdm")) {
        // The crew rows live in their own box. Its layout must stay a QVBoxLayout because
        // desenharAlocacoes casts to that type, and the box must exist before the first
        // renderAlocacoes.
        m_alocacoesBox = new QWidget;
        m_alocacoesBox->setObjectName(QStringLiteral("alocacoes"));
        auto* al = new QVBoxLayout(m_alocacoesBox);
        al->setContentsMargins(0, 0, 0, 0);
        al->setSpacing(0);
        secao->corpo()->addWidget(m_alocacoesBox);
    }

    // The label and its value share this parent widget, and the render methods show or hide the
    // whole line through the total's parentWidget(). Putting the value label into another
    // container would change what they hide.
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
    setFaceStyleSheet(total, [](const AppColorsOf& c) {
        return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 10px; padding: 3px 10px;"
                              " font-weight: 700; }")
            .arg(c.primarySoft().name(), c.primary().name());
    });
    tl->addWidget(total);
    secao->corpo()->addWidget(totalLinha);
    m_totais.insert(key, total);

    ligarPorBarco(key, secao);
}

void AjustesPorBarcoScreen::ligarPorBarco(const QString& key, RegistroSection* secao) {
    // The sheet flows are coroutines that can still be waiting when the page is destroyed, so they
    // receive this guarded pointer instead of a plain one.
    QPointer<AjustesPorBarcoScreen> self(this);
    connect(secao, &RegistroSection::adicionar, this, [this, self, key] {
        // The boat is read at the moment of the click and not captured when connecting, so the
        // record goes to the boat chosen now.
        const QString barco = barcoEscolhido(key);
        if (barco.isEmpty())
            return;
        if (key == QLatin1String("caixa"))
            abrirCaixa(-1);
        else if (key == QLatin1String("despesasFixas"))
            fluxoDespesa(self, barco, -1);
        else {
            // An allocation sheet is opened with the boat's id, so without one nothing opens. The
            // expense flow looks the id up only on saving and reports its absence there.
            const QString id = m_ctx.barcoIdPorNome(barco);
            if (!id.isEmpty())
                fluxoAlocacao(self, barco, id);
        }
    });
    // Only boxes and expenses are handled here. The crew page passes this list no rows and
    // connects the share field and delete button of each row itself in desenharAlocacoes.
    connect(secao->lista(), &RegistroList::acao, this, [this, self, key](AcaoRegistro a, int index) {
        const QString barco = barcoEscolhido(key);
        // A record written from its row carries its boat, found by name when it has none.
        const auto comBarco = [this](auto r, const QString& nome) {
            if (!r.barcoId || r.barcoId->isEmpty())
                r.barcoId = m_ctx.barcoIdPorNome(nome);
            return r;
        };
        if (key == QLatin1String("caixa")) {
            if (a == AcaoRegistro::Editar)
                abrirCaixa(index);
            else if (a == AcaoRegistro::Excluir)
                excluirCaixa(index);
            else if (a == AcaoRegistro::Alternar) {
                // A box switched from its row is written optimistically: the row shows the flipped
                // flag at once and goes back if the write fails.
                if (const auto par = alternado(m_dados.caixasPorBarco.value(barco), index))
                    gravarCaixa(barco, par->first, comBarco(par->second, barco), true);
            }
        } else if (key == QLatin1String("despesasFixas")) {
            if (a == AcaoRegistro::Editar)
                fluxoDespesa(self, barco, index);
            else if (a == AcaoRegistro::Excluir)
                excluirDespesa(index);
            else if (a == AcaoRegistro::Alternar) {
                // There is no typed supplier on this path, so the name already stored stands in
                // for it, and gravarDespesa can fall back on it when the reply has no name. Unlike
                // a box, the row changes only after success.
                if (const auto par = alternado(m_dados.fixasPorBarco.value(barco), index))
                    gravarDespesa(barco, par->first, comBarco(par->second, barco), par->first.fornecedor);
            }
        }
    });
}

// Redraws one page from m_dados and the current rights. It does nothing when the section is not
// registered or its selector was never built, so it can be called after a write without checking
// which pages exist.
void AjustesPorBarcoScreen::render(const QString& key) {
    RegistroSection* s = m_ctx.registros.value(key);
    QComboBox* combo = m_barcoCombos.value(key);
    if (!s || !combo)
        return;
    const std::optional<AlvosRegistro> alvos = alvosDoRegistro(key);
    const bool criar = m_acesso.pode(*alvos->criar), editar = m_acesso.pode(*alvos->editar),
               apagar = m_acesso.pode(*alvos->excluir);
    QStringList nomes;
    for (const Barco& b : m_dados.barcos)
        nomes.append(b.nome);
    const QString barco = barcoEscolhido(key);
    const bool semBarcos = nomes.isEmpty();
    combo->clear();
    combo->addItems(nomes);
    // indexOf gives -1 when the boat is not among the names, which leaves the combo without a
    // selection and lets its placeholder show.
    combo->setCurrentIndex(int(nomes.indexOf(barco)));
    combo->setVisible(!semBarcos);
    QLabel* rotulo = m_rotulos.value(key);
    rotulo->parentWidget()->setVisible(!semBarcos);
    // Only the expenses page has this button; on the other two findChild returns null and the step
    // is skipped. The right to create is applied here because that page's own add button is kept
    // off in renderDespesas.
    if (auto* add = rotulo->parentWidget()->findChild<AppButton*>(QStringLiteral("adicionarDespesa")))
        add->setVisible(criar && !semBarcos);
    if (key == QLatin1String("caixa"))
        renderCaixas(s, barco, semBarcos, criar, editar, apagar);
    else if (key == QLatin1String("despesasFixas"))
        renderDespesas(s, barco, semBarcos, editar, apagar);
    else
        renderAlocacoes(s, barco, semBarcos, criar, editar, apagar);
}

void AjustesPorBarcoScreen::renderCaixas(RegistroSection* s, const QString& barco, bool semBarcos, bool criar,
                                         bool editar, bool apagar) {
    s->setPodeCriar(criar);
    m_rotulos.value(QStringLiteral("caixa"))->setText(QStringLiteral("Caixas — ") + barco);
    const auto subtitulo = [](const CaixaReservaItem& c) {
        // A blank opening balance is shown as zero, so a box without one reads as an amount
        // instead of an empty gap after the text.
        const QString saldo = c.saldoInicial.trimmed().isEmpty() ? QStringLiteral("0") : c.saldoInicial;
        return c.tipo + QStringLiteral(" · Saldo inicial ") + exibirMoedaAjuste(saldo);
    };
    const QList<RegistroLinha> linhas =
        linhasDoBarco(m_dados.caixasPorBarco.value(barco), subtitulo, editar, apagar);
    // montarPorBarco builds a total line for each per-boat page, but boxes have no total to show,
    // so theirs stays hidden.
    m_totais.value(QStringLiteral("caixa"))->parentWidget()->setVisible(false);
    s->vazio()->setText(semBarcos
                            ? QStringLiteral("Cadastre barcos antes de adicionar caixas.")
                            : QStringLiteral("Nenhum caixa ou reserva para ") + barco + QStringLiteral("."));
    s->setLinhas(linhas);
}

void AjustesPorBarcoScreen::renderDespesas(RegistroSection* s, const QString& barco, bool semBarcos,
                                           bool editar, bool apagar) {
    // The section's own add button stays off whatever the rights are, since this page uses the one
    // beside the boat's line, which render shows or hides.
    s->setPodeCriar(false);
    m_rotulos.value(QStringLiteral("despesasFixas"))->setText(QStringLiteral("Despesas — ") + barco);
    const QList<DespesaFixaItem> lista = m_dados.fixasPorBarco.value(barco);
    const auto subtitulo = [](const DespesaFixaItem& d) {
        return QStringLiteral("R$\u00A0") + d.valor + QStringLiteral(" · vence dia ") + d.dia +
               QStringLiteral(" · ") + d.fornecedor;
    };
    const QList<RegistroLinha> linhas = linhasDoBarco(lista, subtitulo, editar, apagar);
    QLabel* total = m_totais.value(QStringLiteral("despesasFixas"));
    // The total disappears with the last record, while a list holding only inactive records still
    // shows the line.
    total->parentWidget()->setVisible(!lista.isEmpty());
    total->setText(fmtBrlPrefixed(totalMensalAtivo(lista)));
    s->vazio()->setText(semBarcos
                            ? QStringLiteral("Cadastre barcos antes de adicionar despesas.")
                            : QStringLiteral("Nenhuma despesa fixa para ") + barco + QStringLiteral("."));
    s->setLinhas(linhas);
}

// Crew and shares: one row per allocation with its shares field, not the register's list.
void AjustesPorBarcoScreen::renderAlocacoes(RegistroSection* s, const QString& barco, bool semBarcos,
                                            bool criar, bool editar, bool apagar) {
    s->setPodeCriar(criar && !semBarcos);
    m_rotulos.value(QStringLiteral("barcosAdm"))->setText(QStringLiteral("Equipe alocada — ") + barco);
    const QList<BarcoAlocacao> lista = m_dados.alocacoes.value(barco);
    const QString vazio = semBarcos ? QStringLiteral("Cadastre barcos antes de gerenciar equipe.")
                                    : QStringLiteral("Nenhum pescador alocado neste barco.");
    // Every allocation of the boat counts towards the sum, whether active or not. It is computed
    // from the stored shares, so text still being typed in a field does not change the total until
    // it has been saved.
    double soma = 0;
    for (const BarcoAlocacao& a : lista)
        soma += partesValor(a.partes);
    QLabel* total = m_totais.value(QStringLiteral("barcosAdm"));
    total->setText(totalPartesTexto(soma));
    total->parentWidget()->setVisible(!lista.isEmpty());
    auto* box = m_alocacoesBox;
    // The same crew as drawn: the rows stay, so a field being typed in keeps its text and the focus. A
    // field takes a new value only when its value changed and differs from what it shows.
    QStringList chaves;
    // The keys identify the drawn rows in order. An allocation without an id is known by the
    // fisherman's name, so adding, removing or reordering crew changes the list and forces a
    // redraw.
    for (const BarcoAlocacao& a : lista)
        chaves.append(a.id.value_or(a.pescador));
    // Rows are reused only if the crew, its order, the boat and both rights match the last
    // drawing: the boat is captured by the row handlers and the rights decide which widgets a row
    // has. An empty crew always takes the full path, which shows the empty text.
    if (box->property("chaves").toStringList() == chaves && box->property("barco").toString() == barco &&
        box->property("editar").toBool() == editar && box->property("apagar").toBool() == apagar &&
        !chaves.isEmpty()) {
        // Children are found in the order they were added to the box, which is list order, so row
        // i belongs to allocation i. This relies on desenharAlocacoes detaching the old rows
        // immediately.
        const QList<QWidget*> rows = box->findChildren<QWidget*>(QStringLiteral("alocacao"));
        for (int i = 0; i < lista.size() && i < rows.size(); ++i) {
            const BarcoAlocacao& a = lista.at(i);
            if (auto* f = rows.at(i)->findChild<QLineEdit*>(QStringLiteral("partes"))) {
                // "valor" holds the last value taken from the data. Say it is "1" and the user has
                // typed "2": a redraw still carrying "1" leaves the "2" alone. Once the saved "2"
                // arrives it equals the text, so the cursor is not disturbed. A "3" from elsewhere
                // differs from both and replaces the text.
                if (f->property("valor").toString() != a.partes && f->text() != a.partes)
                    f->setText(a.partes);
                f->setProperty("valor", a.partes);
                f->setProperty("alocacao", QVariant::fromValue(i));
            }
        }
        // Needed even though the rows stay: the commit handler takes the record to save from this
        // list, and an outdated one would send back old values for the other fields of the
        // allocation.
        m_alocacaoAtual = lista;
        box->setVisible(true);
        s->vazio()->setText(vazio);
        s->setLinhas({});
        s->vazio()->setVisible(false);
        return;
    }
    // Remembered on the box for the comparison above at the next render. These must describe
    // exactly what desenharAlocacoes draws next.
    box->setProperty("chaves", chaves);
    box->setProperty("barco", barco);
    box->setProperty("editar", editar);
    box->setProperty("apagar", apagar);
    m_alocacaoAtual = lista;
    desenharAlocacoes(barco, lista, editar, apagar);
    box->setVisible(!lista.isEmpty());
    s->vazio()->setText(vazio);
    s->setLinhas({});
    // Set after setLinhas, which receives an empty list here even when there is crew, so that the
    // visibility of the empty text follows the allocations and not the register's rows.
    s->vazio()->setVisible(m_dados.alocacoes.value(barco).isEmpty());
}

void AjustesPorBarcoScreen::desenharAlocacoes(const QString& barco, const QList<BarcoAlocacao>& lista,
                                              bool editar, bool apagar) {
    auto* layout = static_cast<QVBoxLayout*>(m_alocacoesBox->layout());
    // Taking an item out of the layout passes its ownership to the caller, and deleting the item
    // does not delete its widget. Both therefore have to be released, one here and one through
    // deleteLater.
    while (QLayoutItem* it = layout->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr); // out of findChildren at once; deleted after the running event
            w->deleteLater();
        }
        delete it;
    }
    for (int posicao = 0; posicao < lista.size(); ++posicao) {
        const BarcoAlocacao& a = lista.at(posicao);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("alocacao"));
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(4, 8, 4, 8);
        auto* textos = new QVBoxLayout;
        auto* nome = new QLabel(a.pescador);
        QFont forte = nome->font();
        forte.setWeight(QFont::DemiBold);
        nome->setFont(forte);
        setTextToken(nome, &AppColorsOf::textPrimary);
        textos->addWidget(nome);
        if (!a.funcao.isEmpty()) {
            auto* funcao = new QLabel(a.funcao);
            setTextToken(funcao, &AppColorsOf::textSecondary);
            textos->addWidget(funcao);
        }
        rl->addLayout(textos, 1);
        if (editar) {
            auto* partes = new QLineEdit(a.partes);
            partes->setObjectName(QStringLiteral("partes"));
            partes->setPlaceholderText(QStringLiteral("0"));
            partes->setAlignment(Qt::AlignCenter);
            partes->setFixedWidth(64);
            partes->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            partes->setProperty("valor", a.partes);
            // The row keeps its position and not a copy of the record, so a commit made after the
            // data was refreshed looks up the current allocation.
            partes->setProperty("alocacao", posicao);
            // Enter and leaving the field both commit the text as typed.
            connect(partes, &QLineEdit::editingFinished, this, [this, barco, partes] {
                // The bounds test covers a commit that arrives when m_alocacaoAtual has become
                // shorter than at the time of drawing.
                const int i = partes->property("alocacao").toInt();
                if (i >= 0 && i < m_alocacaoAtual.size())
                    gravarPartes(barco, m_alocacaoAtual.at(i), partes->text());
            });
            rl->addWidget(partes);
        } else {
            auto* partes = new QLabel(a.partes);
            // The name differs from that of the input, so searches for "partes" find editable
            // fields only.
            partes->setObjectName(QStringLiteral("partesTexto"));
            partes->setFixedWidth(64);
            partes->setAlignment(Qt::AlignCenter);
            rl->addWidget(partes);
        }
        rl->addWidget(new QLabel(QStringLiteral("partes")));
        if (apagar) {
            auto* del = new AppButton(QStringLiteral("Excluir"), AppButton::Kind::Outlined);
            del->setObjectName(QStringLiteral("excluirAlocacao"));
            QPointer<AjustesPorBarcoScreen> self(this);
            connect(del, &QPushButton::clicked, this, [self, barco, a] {
                // The coroutine takes what it needs as parameters by value, because those are
                // copied into its frame. Captures would belong to the temporary lambda, which is
                // gone once the call returns, while the coroutine is still waiting for the answer.
                [](QPointer<AjustesPorBarcoScreen> s, QString b, BarcoAlocacao al) -> QCoro::Task<> {
                    const bool ok = co_await confirmarExclusaoFinal(s->tela(), al.pescador);
                    // The page may have been destroyed while the confirmation was open, so the
                    // guarded pointer is tested again before it is used.
                    if (ok && s)
                        s->excluirAlocacao(b, al);
                }(self, barco, a);
            });
            rl->addWidget(del);
        }
        layout->addWidget(new AppDivider);
        layout->addWidget(row);
    }
}

// --- Reserve boxes
// ------------------------------------------------------------------------------------------------

void AjustesPorBarcoScreen::abrirCaixa(int posicao) {
    // Resolves the chosen boat and its id before any sheet opens. Having no boat ends quietly,
    // whereas a boat name without an id is reported, since the record could not be tied to a boat.
    const QString barco = barcoEscolhido(QStringLiteral("caixa"));
    if (barco.isEmpty())
        return;
    const QString id = m_ctx.barcoIdPorNome(barco);
    if (id.isEmpty()) {
        m_ctx.mostrarErro(QStringLiteral("Barco nao encontrado para o caixa selecionado."));
        return;
    }
    fluxoCaixa(QPointer<AjustesPorBarcoScreen>(this), barco, id, posicao);
}

QCoro::Task<> AjustesPorBarcoScreen::fluxoCaixa(QPointer<AjustesPorBarcoScreen> self, QString barco,
                                                QString barcoId, int posicao) {
    // A row that is gone opens nothing; no row (-1) opens a new record.
    std::optional<CaixaReservaItem> original;
    // The assignment inside the condition is intended: it fills the original when the row still
    // exists. For -1 it is skipped and the original stays empty, which later makes gravarCaixa
    // append the reply instead of replacing a row.
    if (posicao >= 0 && !(original = naPosicao(self->m_dados.caixasPorBarco.value(barco), posicao)))
        co_return;
    // Called by the sheet on saving, possibly after the page has gone, hence the test of self. The
    // original travels along so that the right row can be replaced even if the list has changed in
    // the meantime.
    Gravacao<CaixaReservaItem> gravacao = [self, barco, barcoId, original](CaixaReservaItem r,
                                                                           FimGravacao fim) {
        if (!self)
            return;
        // A boat id already on the record is kept; only a missing or empty one is filled with the
        // id resolved when the sheet was opened.
        if (!r.barcoId || r.barcoId->isEmpty())
            r.barcoId = barcoId;
        self->gravarCaixa(barco, original, r, false, std::move(fim));
    };
    co_await abrirSheetGravando<CaixaSheet>(self->tela(), std::move(gravacao), original);
}

// Saves a new or changed box. With otimista the list shows the new record before the request and
// is restored on failure; without it the list changes only on success. An empty original means a
// new record. fim is optional: a sheet passes one to learn the outcome, a row toggle does not.
void AjustesPorBarcoScreen::gravarCaixa(QString barco, std::optional<CaixaReservaItem> original,
                                        CaixaReservaItem novo, bool otimista, FimGravacao fim) {
    AppMutation* m = m_ctx.mutacao(QStringLiteral("caixa"));
    // Replaces one record and redraws. The list is read afresh on each call because other changes
    // may have happened while the request ran; antes has to be the record as the list holds it
    // now. If it is no longer found, nothing is replaced.
    const auto trocar = [this, barco](const std::optional<QString>& id, const CaixaReservaItem& antes,
                                      const CaixaReservaItem& depois) {
        QList<CaixaReservaItem> lista = m_dados.caixasPorBarco.value(barco);
        const int onde = posicaoDe(lista, id, int(lista.indexOf(antes)), antes);
        if (onde >= 0)
            lista[onde] = depois;
        m_dados.caixasPorBarco.insert(barco, lista);
        render(QStringLiteral("caixa"));
    };
    if (otimista && original)
        trocar(original->id, *original, novo);
    // The repository handle is copied and the container guarded, so sending and settling do not
    // reach through this page.
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<CaixaReservaItem> w;
    w.intent = intencao(QStringLiteral("caixa"), novo);
    w.send = [repo, novo](QString key) {
        return repo->updateRegister(registros::caixas, novo, IdempotencyKey(key));
    };
    const QString barcoId = novo.barcoId.value_or(QString());
    // Raises the change for the boat named in the reply, or for the one that was sent when the
    // reply has none.
    w.settle = [container, barcoId](const CaixaReservaItem& r) {
        if (container)
            container->raise(cadastrosAlterados, r.barcoId.value_or(barcoId));
    };
    w.onSuccess = [this, barco, original, novo, otimista, trocar, fim](const CaixaReservaItem& resposta) {
        if (!original) {
            QList<CaixaReservaItem> lista = m_dados.caixasPorBarco.value(barco);
            lista.append(resposta);
            m_dados.caixasPorBarco.insert(barco, lista);
            render(QStringLiteral("caixa"));
        } else {
            // After an optimistic change the list holds the new record, so that is the one to look
            // for. For a box switched from active to inactive, the inactive row is replaced by the
            // reply; without otimista the original is still in place and is searched for instead.
            trocar(original->id, otimista ? novo : *original, resposta);
        }
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, original, novo, otimista, trocar, fim](const QString& texto) {
        // Undoes the optimistic change by the reverse swap: the inactive row from a failed toggle
        // becomes the active original again. Without otimista the list was never touched.
        if (otimista && original)
            trocar(original->id, novo, *original);
        m_ctx.falhou(texto, fim);
    };
    m->run(std::move(w));
}

void AjustesPorBarcoScreen::excluirCaixa(int posicao) {
    const QString barco = barcoEscolhido(QStringLiteral("caixa"));
    // The record is copied out of the list before the write is built, so the request and the later
    // removal do not depend on the list staying as it is.
    if (const auto caixa = naPosicao(m_dados.caixasPorBarco.value(barco), posicao)) {
        auto repo = m_repo;
        excluirDoBarco(
            QStringLiteral("caixa"), &AjustesDados::caixasPorBarco, barco, *caixa, posicao,
            QStringLiteral("excluir-caixa:") + caixa->id.value_or(QString()),
            [repo, original = *caixa](QString key) {
                return repo->deleteRegister(registros::caixas, original, IdempotencyKey(key));
            },
            caixa->barcoId.value_or(m_ctx.barcoIdPorNome(barco)));
    }
}

// --- Fixed monthly expenses
// ------------------------------------------------------------------------------------------

QCoro::Task<> AjustesPorBarcoScreen::fluxoDespesa(QPointer<AjustesPorBarcoScreen> self, QString barco,
                                                  int posicao) {
    // A row that is gone opens nothing; no row (-1) opens a new record.
    std::optional<DespesaFixaItem> original;
    if (posicao >= 0 && !(original = naPosicao(self->m_dados.fixasPorBarco.value(barco), posicao)))
        co_return;
    Gravacao<DespesaFixaItem> gravacao = [self, barco, original](DespesaFixaItem r, FimGravacao fim) {
        if (!self)
            return;
        const QString barcoId = self->m_ctx.barcoIdPorNome(barco);
        // Saving is refused only when neither the record nor the boat's name yields an id. The
        // refusal is passed to fim and not shown on the page, because the sheet is still open.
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
        // Keeps the supplier id when the name was not really changed. With "Posto Sul" stored
        // under an id, " Posto Sul " is the same after trimming and needs no lookup, while "Posto
        // Norte" is searched among the suppliers. A stored name without an id is looked up again.
        const bool mesmoFornecedor = original && original->fornecedorId &&
                                     !original->fornecedorId->isEmpty() &&
                                     digitado == original->fornecedor.trimmed();
        if (digitado.isEmpty()) {
            // A blank supplier is allowed and clears the id, so an expense can be detached from
            // the supplier it had.
            r.fornecedorId = std::nullopt;
        } else if (!mesmoFornecedor) {
            r.fornecedorId = fornecedorIdPorNome(self->m_dados.fornecedores, digitado);
            if (!r.fornecedorId) {
                fim(QStringLiteral("Fornecedor \"") + digitado +
                    QStringLiteral("\" não encontrado. Cadastre-o em Fornecedores."));
                return;
            }
        }
        self->gravarDespesa(barco, original, r, digitado, std::move(fim));
    };
    co_await abrirSheetGravando<DespesaSheet>(self->tela(), std::move(gravacao), original);
}

// Creates or updates an expense; the list changes only once the reply is in, so a failure leaves
// nothing to undo. digitado is the supplier name to show when the reply brings neither a name nor
// an id that can be resolved.
void AjustesPorBarcoScreen::gravarDespesa(QString barco, std::optional<DespesaFixaItem> original,
                                          DespesaFixaItem novo, QString digitado, FimGravacao fim) {
    AppMutation* m = m_ctx.mutacao(QStringLiteral("despesasFixas"));
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<DespesaFixaItem> w;
    w.intent = intencao(QStringLiteral("fixa"), novo);
    w.send = [repo, novo](QString key) {
        // A missing or empty id decides for creation. Only the creating call takes the idempotency
        // key; an update addresses the existing record by its id.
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
        // The row's subtitle prints the supplier's name, so a reply without one is completed here:
        // first by its supplier id, then with the typed name. Otherwise the row would lose its
        // supplier until the next read.
        if (resposta.fornecedor.isEmpty()) {
            const QString porId = fornecedorNomePorId(m_dados.fornecedores, resposta.fornecedorId);
            resposta.fornecedor = porId.isEmpty() ? digitado : porId;
        }
        QList<DespesaFixaItem> lista = m_dados.fixasPorBarco.value(barco);
        if (!original) {
            lista.append(resposta);
        } else {
            // The position is determined now and not when the sheet opened, since the list may
            // have changed while the request ran. If the record has left the list, the reply is
            // not inserted again.
            const int onde = posicaoDe(lista, original->id, int(lista.indexOf(*original)), *original);
            if (onde >= 0)
                lista[onde] = resposta;
        }
        m_dados.fixasPorBarco.insert(barco, lista);
        render(QStringLiteral("despesasFixas"));
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { m_ctx.falhou(texto, fim); };
    m->run(std::move(w));
}

void AjustesPorBarcoScreen::excluirDespesa(int posicao) {
    const QString barco = barcoEscolhido(QStringLiteral("despesasFixas"));
    const std::optional<DespesaFixaItem> despesa = naPosicao(m_dados.fixasPorBarco.value(barco), posicao);
    if (!despesa)
        return;
    const DespesaFixaItem& original = *despesa;
    // Deletion is addressed by id, so a record that has none cannot be sent and the user is told
    // so.
    if (!original.id || original.id->isEmpty()) {
        m_ctx.mostrarErro(QStringLiteral("Despesa fixa ainda não foi salva no banco."));
        return;
    }
    auto repo = m_repo;
    const QString id = *original.id;
    excluirDoBarco(
        QStringLiteral("despesasFixas"), &AjustesDados::fixasPorBarco, barco, original, posicao,
        QStringLiteral("excluir-fixa:") + id,
        [repo, id](QString key) { return repo->deleteDespesaFixaMensal(id, IdempotencyKey(key)); },
        original.barcoId);
}

// --- Crew and shares
// ---------------------------------------------------------------------------------------------

QCoro::Task<> AjustesPorBarcoScreen::fluxoAlocacao(QPointer<AjustesPorBarcoScreen> self, QString barco,
                                                   QString barcoId) {
    Gravacao<BarcoAlocacao> gravacao = [self, barco, barcoId](BarcoAlocacao nova, FimGravacao fim) {
        if (!self)
            return;
        // An allocation may be created with the shares left blank, but text that is not a number
        // is refused before sending. gravarPartes is stricter and refuses blank text as well.
        if (!nova.partes.isEmpty() && !partesValidas(nova.partes)) {
            fim(QStringLiteral("Informe as partes com um número."));
            return;
        }
        auto repo = self->m_ctx.repo;
        QPointer<ProviderContainer> container(&self->m_container);
        AppWrite<BarcoAlocacao> w;
        w.intent = intencao(QStringLiteral("alocar"), nova);
        w.send = [repo, nova](QString key) {
            return repo->createRegister(registros::alocacoes, nova, IdempotencyKey(key));
        };
        // The reply is not consulted: the allocation belongs to the boat the sheet was opened for,
        // whose id is already known.
        w.settle = [container, barcoId](const BarcoAlocacao&) {
            if (container)
                container->raise(cadastrosAlterados, barcoId);
        };
        AjustesPorBarcoScreen* pagina = self;
        w.onSuccess = [pagina, barco, fim](const BarcoAlocacao& resposta) {
            QList<BarcoAlocacao> lista = pagina->m_dados.alocacoes.value(barco);
            lista.append(resposta);
            pagina->m_dados.alocacoes.insert(barco, lista);
            pagina->render(QStringLiteral("barcosAdm"));
            fim(std::nullopt);
        };
        w.onFailure = [pagina, fim](const QString& texto) { pagina->m_ctx.falhou(texto, fim); };
        // New allocations run in the page's own mutation, the same one excluirDoBarco uses for
        // removing crew; share edits run in separate ones.
        self->m_ctx.mutacao(QStringLiteral("barcosAdm"))->run(std::move(w));
    };
    co_await abrirSheetGravando<AlocacaoSheet>(self->tela(), std::move(gravacao), barcoId,
                                               self->m_dados.pescadores, self->m_dados.funcoes);
}

void AjustesPorBarcoScreen::gravarPartes(QString barco, BarcoAlocacao alocacao, QString partes) {
    // Shares are counted by the settlement: an empty or non-numeric text is refused instead of counting 0.
    if (!partesValidas(partes)) {
        m_ctx.mostrarErro(QStringLiteral("Informe as partes com um número."));
        return;
    }
    // Only the shares differ in the copy, so the update sends the other fields unchanged. The
    // untouched record is kept for finding the row afterwards.
    BarcoAlocacao nova = alocacao;
    nova.partes = partes;
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<BarcoAlocacao> w;
    // The text is part of the intent, so two values for one allocation are two different writes:
    // for id 7, "partes:7:2" and "partes:7:3".
    w.intent = QStringLiteral("partes:") + alocacao.id.value_or(QString()) + QLatin1Char(':') + partes;
    w.send = [repo, nova](QString key) {
        return repo->updateRegister(registros::alocacoes, nova, IdempotencyKey(key));
    };
    w.settle = [container](const BarcoAlocacao& r) {
        if (container)
            container->raise(cadastrosAlterados, r.barcoId);
    };
    w.onSuccess = [this, barco, alocacao](const BarcoAlocacao& resposta) {
        QList<BarcoAlocacao> lista = m_dados.alocacoes.value(barco);
        const int onde = posicaoDe(lista, alocacao.id, int(lista.indexOf(alocacao)), alocacao);
        if (onde >= 0)
            lista[onde] = resposta;
        m_dados.alocacoes.insert(barco, lista);
        // The crew and its order are unchanged by a share edit, so this redraw normally keeps the
        // existing rows and updates only the values and the total.
        render(QStringLiteral("barcosAdm"));
    };
    // Neither the list nor the field is changed, so the text typed by the user remains visible for
    // another attempt.
    w.onFailure = [this](const QString& texto) { m_ctx.mostrarErro(texto); };
    // One lane per allocation: tabbing on to the next field never waits for this one.
    m_ctx.mutacao(QStringLiteral("partes:") + alocacao.id.value_or(alocacao.pescador))->run(std::move(w));
}

void AjustesPorBarcoScreen::excluirAlocacao(QString barco, BarcoAlocacao alocacao) {
    auto repo = m_repo;
    // No position is passed because the crew rows are not register rows; excluirDoBarco then looks
    // the allocation up by equality.
    excluirDoBarco(
        QStringLiteral("barcosAdm"), &AjustesDados::alocacoes, barco, alocacao, std::nullopt,
        QStringLiteral("excluir-alocacao:") + alocacao.id.value_or(QString()),
        [repo, alocacao](QString key) {
            return repo->deleteRegister(registros::alocacoes, alocacao, IdempotencyKey(key));
        },
        alocacao.barcoId);
}

// Shared deletion for the three record types. The member pointer selects which per-boat map of
// m_dados to update, and enviar makes the actual request. The row is removed only after success,
// so until then the record stays visible.
template <class R>
void AjustesPorBarcoScreen::excluirDoBarco(const QString& key, OrderedTextMap<QList<R>> AjustesDados::*listas,
                                           QString barco, R original, std::optional<int> posicao,
                                           QString intent, std::function<QCoro::Task<>(QString)> enviar,
                                           std::optional<QString> barcoId) {
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<void> w;
    w.intent = std::move(intent);
    w.send = std::move(enviar);
    w.settle = [container, barcoId] {
        if (container)
            container->raise(cadastrosAlterados, barcoId);
    };
    w.onSuccess = [this, key, listas, barco, original, posicao] {
        QList<R> l = (m_dados.*listas).value(barco);
        // The position from the click serves only as a hint next to the id and the record, because
        // rows may have been added or removed while the request ran. Without a position the index
        // found by equality takes its place.
        const int onde = posicaoDe(l, original.id, posicao.value_or(int(l.indexOf(original))), original);
        if (onde >= 0)
            l.removeAt(onde);
        (m_dados.*listas).insert(barco, l);
        render(key);
    };
    // Nothing was removed beforehand, so a failure needs only the message and no restoring.
    w.onFailure = [this](const QString& texto) { m_ctx.mostrarErro(texto); };
    m_ctx.mutacao(key)->run(std::move(w));
}
