/*
 * Shows one boat's crew and owner settlement rules as five cards and turns edits into save
 * requests. Data comes in through render, which stores the whole state and refills the controls;
 * an edit builds a small set of changes that commit merges into a copy of the stored config and
 * sends out with salvar. The stored state is not touched by an edit, so what the page knows
 * changes when render is called again. List rows are made on demand, kept for reuse and hidden
 * when there are more than the list needs. Deleting and the sheets run as coroutines that look at
 * the state again once the user has answered.
 */
#include "features/ajustes/presentation/sections/acerto_section.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/presentation/sections/acerto_regras.h"
#include "features/ajustes/presentation/sections/registro_list.h"
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/ajustes/presentation/sheets/faixa_sheet.h"
#include "features/ajustes/presentation/sheets/receptor_sheet.h"
#include "features/cadastros/data/decimal_text.h"
#include "features/cadastros/formatters/register_input_formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_inline_field.h"
#include "shared/widgets/text_token.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <qcoro/qcorotask.h>

using namespace acerto_regras;

namespace {

QLabel* rotuloCampo(const QString& texto) {
    auto* l = new QLabel(texto.toUpper());
    l->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 600; letter-spacing: 0.5px;"));
    return l;
}

QLabel* dica(const QString& texto, const QString& nome = {}) {
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setObjectName(nome);
    l->setStyleSheet(QStringLiteral("font-size: 12px; opacity: 0.8;"));
    return l;
}

// Info boxes share the object name "info", so a lookup by that name does not tell one from
// another.
QWidget* caixaInfo(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setObjectName(QStringLiteral("info"));
    return AppCard::flat(l, QMargins(12, 10, 12, 10));
}

// Hands back the column and, through the reference, the layout to fill. The widget owns the layout
// and has no parent itself until the caller puts it in another layout. Margins are zero so that a
// column nested in a card adds no indent.
QWidget* coluna(QVBoxLayout*& layout) {
    auto* w = new QWidget;
    layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return w;
}

} // namespace

namespace {

// The text of a check box row: it wraps in narrow windows (a check box's own text never does, and would
// widen the page past the window), and a click on it clicks the box.
class TextoDoCheck final : public QLabel {
public:
    // The box is borrowed, not owned; caixa puts both in the same row widget, so they go away
    // together.
    TextoDoCheck(const QString& texto, QCheckBox* box) : QLabel(texto), m_box(box) {
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // click() acts like a press on the box itself and emits clicked, which is what caixa
        // listens to for saving. setChecked would change the mark without a save. A disabled box
        // ignores its text too.
        if (event->button() == Qt::LeftButton && m_box->isEnabled())
            m_box->click();
    }

private:
    QCheckBox* m_box;
};

// The placeholder shows while no item is current, the state preencherDropdown leaves when the
// value is not among the items.
QComboBox* dropdown(const QString& nome) {
    auto* d = new QComboBox;
    d->setObjectName(nome);
    d->setPlaceholderText(QStringLiteral("Selecione..."));
    return d;
}

// Puts `valor` in the box without it answering as a pick of the user's; the items change only when they
// differ, so an open list is not emptied under the user by a fill that brings the same ones.
void preencherDropdown(QComboBox* d, const QStringList& itens, const QString& valor) {
    // Stays in force until the function returns, so it covers clearing, adding and selecting
    // alike.
    const QSignalBlocker bloqueio(d);
    QStringList atuais;
    for (int i = 0; i < d->count(); ++i)
        atuais.append(d->itemText(i));
    if (atuais != itens) {
        d->clear();
        d->addItems(itens);
    }
    // A value missing from the items gives index -1, so the box shows its placeholder instead of
    // some other item that was never chosen.
    d->setCurrentIndex(itens.indexOf(valor));
}

// Blocks toggled during the fill; the save hangs on clicked, which setChecked does not emit
// anyway.
void preencherCheck(QCheckBox* c, bool valor) {
    const QSignalBlocker bloqueio(c);
    c->setChecked(valor);
}

// The left widget takes the spare width and the right one keeps its own; a null right side leaves
// the left one alone in the row.
QWidget* linhaDupla(QWidget* esquerda, QWidget* direita) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(esquerda, 1);
    if (direita)
        h->addWidget(direita);
    return w;
}

// A list's row with its refusal line under it, hidden until a refusal names the row.
QWidget* comErro(QWidget* fila, QWidget* face, const QString& nome, QLabel*& erro) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(fila);
    // Returned through the reference so that the caller can keep it in its row record, where
    // mostrarProblema finds it by the row's index.
    erro = linhaDeFalha(face);
    erro->setObjectName(nome);
    v->addWidget(erro);
    return w;
}

QToolButton* botaoLinha(const QString& nome, const QString& texto) {
    auto* b = new QToolButton;
    b->setObjectName(nome);
    b->setText(texto);
    b->setAutoRaise(true);
    return b;
}

// The state is also kept as the property "certa", readable without looking at colours. The colour
// function holds its own copy of the flag, so it does not depend on this call still running.
void pintarSoma(QLabel* l, bool certa) {
    l->setProperty("certa", certa);
    setFaceStyleSheet(l, [certa](const AppColorsOf& cores) {
        return QStringLiteral("color: %1; font-size: 12px;")
            .arg((certa ? cores.success() : cores.warning()).name());
    });
}

} // namespace

// The controls must exist before render, which uses them without null checks. The empty state has
// no boats, so the section starts with the notice card showing and the five cards hidden.
AcertoSection::AcertoSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("acertoSecao"));
    montar();
    render({});
}

// Builds the notice and the five cards once, all in the same layout; render then switches between
// them by visibility.
void AcertoSection::montar() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    QVBoxLayout* c = nullptr;
    QWidget* w = coluna(c);
    c->addWidget(dica(QStringLiteral("Cadastre barcos antes de configurar acerto."), "semBarcos"));
    m_semBarcos = AppCard::titled(QStringLiteral("Acerto Tripulação"), w);
    layout->addWidget(m_semBarcos);
    // A braced list is evaluated left to right, so the cards are built in the order in which they
    // are shown.
    m_cards = {card1(), card2(), card3(), card4(), card5()};
    for (QWidget* card : std::as_const(m_cards))
        layout->addWidget(card);
}

// Merges the changes into a copy of the current config and asks for it to be saved. m_estado stays
// as it was: controls that depend on the new value, such as the sum lines, follow at the next
// render.
void AcertoSection::commit(const AcertoConfigChanges& mudancas) {
    Q_EMIT salvar(m_estado.config.copyWith(mudancas));
}

// A field of the page: what it commits goes into the record through `mudanca`.
AppInlineField* AcertoSection::campo(const QString& nome, const QString& hint,
                                     std::function<void(AcertoConfigChanges&, const QString&)> mudanca,
                                     bool dinheiro, int largura) {
    // An empty mudanca leaves committed unconnected, for callers that connect their own handler,
    // as the receiver rows do. A largura of 0 leaves the width to the layout, and dinheiro adds
    // the money formatter.
    auto* f = new AppInlineField;
    f->setObjectName(nome);
    f->setPlaceholderText(hint);
    f->setNextFieldScope(this);
    if (largura > 0)
        f->setFixedWidth(largura);
    if (dinheiro)
        InputFormatterValidator::install(f, {std::make_shared<RealInputFormatter>()});
    if (mudanca)
        connect(f, &AppInlineField::committed, this, [this, mudanca](const QString& t) {
            // Starts from an empty set of changes, so the members mudanca leaves alone keep the
            // values of the stored config.
            AcertoConfigChanges m;
            mudanca(m, t);
            commit(m);
        });
    return f;
}

// Hides the column that holds the rows, not the rows one by one, so an empty list leaves no gap in
// the card. The layout must therefore sit in a widget of its own, as coluna provides.
void AcertoSection::ListaVazia::mostrarVazia(bool vazia) {
    layout->parentWidget()->setVisible(!vazia);
    this->vazia->setVisible(vazia);
}

// Makes a box whose pick is written to the member that alvo points to, which lets the metric and
// the payment month share one handler.
QComboBox* AcertoSection::escolha(const QString& nome, const QString& padrao,
                                  std::optional<QString> AcertoConfigChanges::*alvo) {
    QComboBox* box = dropdown(nome);
    // activated answers to the user and not to setCurrentIndex, so a fill cannot cause a save.
    // Picking the item that is already current commits as well.
    connect(box, &QComboBox::activated, this, [this, box, padrao, alvo](int i) {
        AcertoConfigChanges m;
        // Without a valid index the default is saved, for example "Dezembro" for the month.
        m.*alvo = i < 0 ? padrao : box->itemText(i);
        commit(m);
    });
    return box;
}

// Builds a check box with its wrapping text beside it and appends the row to the given layout.
// alvo names the member that receives the new value.
QCheckBox* AcertoSection::caixa(QVBoxLayout* layout, const QString& nome, const QString& texto,
                                std::optional<bool> AcertoConfigChanges::*alvo) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* c = new QCheckBox;
    c->setObjectName(nome);
    // The box has no text of its own, since the text is in the label beside it, so assistive tools
    // need the name set here.
    c->setAccessibleName(texto);
    // Clicked, not toggled: a fill sets the box without it counting as the user's edit.
    connect(c, &QCheckBox::clicked, this, [this, alvo](bool v) {
        AcertoConfigChanges m;
        m.*alvo = v;
        commit(m);
    });
    h->addWidget(c, 0, Qt::AlignTop);
    h->addWidget(new TextoDoCheck(texto, c), 1);
    layout->addWidget(w);
    return c;
}

QWidget* AcertoSection::card1() {
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    m_barco = dropdown(QStringLiteral("barco"));
    // Picking a boat saves nothing; it only announces the name. The fields go on showing the
    // previous boat until render brings the other one's state.
    connect(m_barco, &QComboBox::activated, this,
            [this](int i) { Q_EMIT barcoEscolhido(m_barco->itemText(i)); });
    l->addWidget(m_barco);
    l->addWidget(rotuloCampo(QStringLiteral("Base de cálculo")));
    m_base = dropdown(QStringLiteral("base"));
    // Shown for reading: render gives it the stored value as its single item.
    m_base->setEnabled(false);
    l->addWidget(m_base);
    l->addWidget(erroDe({"base"}));
    l->addWidget(rotuloCampo(QStringLiteral("Acerto a cada (viagens)")));
    // The text goes into the record as committed, with no number check here; a problem reported
    // for "viagens" appears in the line below.
    m_viagens = campo(QStringLiteral("viagens"), QStringLiteral("Ex: 3"),
                      [](AcertoConfigChanges& m, const QString& t) { m.viagens = t; });
    l->addWidget(m_viagens);
    l->addWidget(erroDe({"viagens"}));
    l->addWidget(dica(
        QStringLiteral("O acerto fecha automaticamente quando atinge esse número de viagens fechadas.")));
    l->addWidget(rotuloCampo(QStringLiteral("Divisão geral")));
    auto* divisao = new QWidget;
    auto* dh = new QHBoxLayout(divisao);
    dh->setContentsMargins(0, 0, 0, 0);
    // Builds one half of the split. This lambda runs during card1 alone and may capture by
    // reference, but the inner one lives as long as the field and so copies dono.
    const auto metade = [&](const QString& nome, const QString& legenda, bool dono) {
        QVBoxLayout* v = nullptr;
        QWidget* col = coluna(v);
        AppInlineField* f =
            campo(nome, QStringLiteral("0"), [dono](AcertoConfigChanges& m, const QString& t) {
                // One edit writes both halves, so they add up to 100. "12,5" on the owner's side
                // saves "12,5" and "87,5"; "120" is limited to "100" and gives the crew "0". Text
                // that is not a number saves both as empty.
                const QString p = normalizarPercentual(t);
                (dono ? m.pctDono : m.pctTrip) = p;
                (dono ? m.pctTrip : m.pctDono) = percentualComplementar(p);
            });
        f->setAlignment(Qt::AlignCenter);
        v->addWidget(f);
        auto* cap = dica(legenda);
        cap->setAlignment(Qt::AlignCenter);
        v->addWidget(cap);
        dh->addWidget(col, 1);
        return f;
    };
    m_pctDono = metade(QStringLiteral("pctDono"), QStringLiteral("% Lado Dono"), true);
    m_pctTrip = metade(QStringLiteral("pctTrip"), QStringLiteral("% Tripulação"), false);
    l->addWidget(divisao);
    // The halves share one line, so a problem named after either field shows in the same place.
    l->addWidget(erroDe({"pctDono", "pctTrip"}));
    m_descontarVales =
        caixa(l, QStringLiteral("descontarVales"), QStringLiteral("Descontar vales da tripulação no acerto"),
              &AcertoConfigChanges::descontarVales);
    return AppCard::titled(QStringLiteral("Acerto Tripulação"), w);
}

// The rows' column starts empty; preencherReceptores adds to it as receivers arrive.
QWidget* AcertoSection::card2() {
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    m_receptores.vazia = dica(QStringLiteral("Nenhum receptor adicionado."), "semReceptores");
    l->addWidget(m_receptores.vazia);
    QVBoxLayout* linhas = nullptr;
    l->addWidget(coluna(linhas));
    m_receptores.layout = linhas;
    m_somaReceptores = new QLabel;
    m_somaReceptores->setObjectName(QStringLiteral("somaReceptores"));
    m_somaLinha = linhaDupla(dica(QStringLiteral("Soma dos receptores")), m_somaReceptores);
    l->addWidget(m_somaLinha);
    auto* add = new AppButton(QStringLiteral("+ Adicionar receptor"), AppButton::Kind::Outlined);
    add->setObjectName(QStringLiteral("adicionarReceptor"));
    connect(add, &QPushButton::clicked, this, &AcertoSection::abrirReceptor);
    // Kept because preencherReceptores hides the button when there are no users to choose from.
    m_adicionarReceptor = add;
    l->addWidget(add);
    m_descontarValesIndividual = caixa(l, QStringLiteral("descontarValesIndividual"),
                                       QStringLiteral("Descontar vales individualmente no acerto dono"),
                                       &AcertoConfigChanges::descontarValesIndividual);
    m_carregarSaldoNegativo = caixa(l, QStringLiteral("carregarSaldoNegativo"),
                                    QStringLiteral("Carregar saldo negativo para o próximo acerto"),
                                    &AcertoConfigChanges::carregarSaldoNegativo);
    return AppCard::titled(QStringLiteral("Acerto Dono — Receptores"), w);
}

// Makes the rows still lacking, then refills those in use and hides the rest. Going from three
// receivers to one keeps three rows and hides two, so there are never fewer rows than receivers,
// which mostrarProblema relies on.
void AcertoSection::preencherReceptores() {
    const QList<AcertoReceptor>& lista = m_estado.config.receptores;
    while (m_receptores.linhas.size() < lista.size()) {
        // The handlers below keep this position, not a receiver, because the row is reused for
        // whoever stands there later.
        const int i = int(m_receptores.linhas.size());
        auto* direita = new QWidget;
        auto* h = new QHBoxLayout(direita);
        h->setContentsMargins(0, 0, 0, 0);
        // Given no mudanca, because the edit has to go into one entry of a list, which the handler
        // below does.
        AppInlineField* pct =
            campo(QStringLiteral("receptorPct%1").arg(i), QStringLiteral("0"), {}, false, 64);
        // The row's receiver is read when the edit is committed: the row may show another one by then.
        connect(pct, &AppInlineField::committed, this, [this, i](const QString& t) {
            // The change set takes the whole list, so the edit is made in a copy that carries the
            // other receivers along. A position past the current end saves nothing.
            QList<AcertoReceptor> receptores = m_estado.config.receptores;
            if (i >= receptores.size())
                return;
            receptores[i].pct = normalizarPercentual(t);
            AcertoConfigChanges m;
            m.receptores = receptores;
            commit(m);
        });
        h->addWidget(pct);
        h->addWidget(new QLabel(QStringLiteral("%")));
        QToolButton* excluir = botaoLinha(QStringLiteral("excluirReceptor%1").arg(i), QStringLiteral("✕"));
        connect(excluir, &QToolButton::clicked, this, [this, i] { excluirReceptor(i); });
        h->addWidget(excluir);
        auto* nome = new QLabel;
        nome->setObjectName(QStringLiteral("receptor%1").arg(i));
        QLabel* erro = nullptr;
        QWidget* linha =
            comErro(linhaDupla(nome, direita), this, QStringLiteral("erroReceptor%1").arg(i), erro);
        m_receptores.layout->addWidget(linha);
        m_receptores.linhas.append(LinhaReceptor{linha, nome, pct, erro});
    }
    // Works because render updates m_barcoPreenchido after the lists are filled; set any earlier,
    // the two names would be equal here and a change of boat would go unnoticed.
    const bool outroBarco = m_estado.barco != m_barcoPreenchido;
    for (int i = 0; i < m_receptores.linhas.size(); ++i) {
        const LinhaReceptor& linha = m_receptores.linhas.at(i);
        linha.linha->setVisible(i < lista.size());
        if (i >= lista.size())
            continue;
        const AcertoReceptor& r = lista.at(i);
        // Another receiver in the row is another record: what was typed for the one before goes.
        if (outroBarco || linha.nome->text() != r.usuario)
            linha.pct->reset(r.pct);
        else
            linha.pct->fill(r.pct);
        // Written after the comparison above, which needs the name the row showed before; the
        // other way round, the names would match every time.
        linha.nome->setText(r.usuario);
    }
    m_receptores.mostrarVazia(lista.isEmpty());
    m_somaLinha->setVisible(!lista.isEmpty());
    if (!lista.isEmpty()) {
        // Receivers with "50" and "30" add up to 80, so the badge reads "80%" in the warning
        // colours. A list that reaches 100 within the tolerance gets the success colours.
        const double soma = somaReceptores(lista);
        const bool certa = somaReceptoresCerta(soma);
        m_somaReceptores->setText(formatarPercentual(soma) + QLatin1Char('%'));
        m_somaReceptores->setProperty("certa", certa);
        setFaceStyleSheet(m_somaReceptores, [certa](const AppColorsOf& cores) {
            const QString fundo = certa ? cores.successSoft().name() : cores.warningPill().name();
            const QString texto = certa ? cores.successText().name() : cores.warningPillText().name();
            return QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 10px; "
                                  "font-weight: 600;")
                .arg(fundo, texto);
        });
    }
    m_adicionarReceptor->setVisible(!m_estado.usuarios.isEmpty());
}

// Asks for confirmation and then removes the receiver, if it is still in the same position.
void AcertoSection::excluirReceptor(int i) {
    if (i >= m_estado.config.receptores.size())
        return;
    // The lambda captures nothing and gets its values as parameters: the closure is a temporary
    // that is gone once the coroutine first suspends, while parameters are copied into the
    // coroutine's frame. The QPointer turns null if the section is destroyed while the question is
    // open.
    [](QPointer<AcertoSection> self, int i, QString nome) -> QCoro::Task<> {
        const bool ok = co_await confirmarExclusaoFinal(self, nome);
        // A render may have replaced the list during the wait. The position must still exist and
        // hold the name the user confirmed, or nothing is removed.
        if (!ok || !self || i >= self->m_estado.config.receptores.size() ||
            self->m_estado.config.receptores.at(i).usuario != nome)
            co_return;
        QList<AcertoReceptor> lista = self->m_estado.config.receptores;
        lista.removeAt(i);
        AcertoConfigChanges m;
        m.receptores = lista;
        self->commit(m);
    }(QPointer<AcertoSection>(this), i, m_estado.config.receptores.at(i).usuario);
}

// Opens the sheet with the known users and appends its answer; closing it without a result changes
// nothing.
void AcertoSection::abrirReceptor() {
    [](QPointer<AcertoSection> self) -> QCoro::Task<> {
        const auto r = co_await abrirSheet<ReceptorSheet>(self.data(), self->m_estado.usuarios);
        if (!r || !self)
            co_return;
        // Read after the sheet has closed, so the new receiver joins the list as it is now and not
        // as it was when the button was pressed.
        QList<AcertoReceptor> lista = self->m_estado.config.receptores;
        // The share is brought to the stored form before saving: "150" becomes "100", and text
        // that is not a number becomes empty.
        lista.append(AcertoReceptor{r->usuario, normalizarPercentual(r->pct)});
        AcertoConfigChanges m;
        m.receptores = lista;
        self->commit(m);
    }(QPointer<AcertoSection>(this));
}

// Serves both adding and editing: -1 opens an empty sheet for a new band, while a position in the
// list opens it with that band's values.
void AcertoSection::abrirFaixa(int posicao) {
    [](QPointer<AcertoSection> self, int posicao) -> QCoro::Task<> {
        // This reference points into the section, so it is used up to the opening of the sheet and
        // not after the wait, when the section may be gone.
        const AcertoConfig& c = self->m_estado.config;
        std::optional<AcertoFaixa> atual;
        if (posicao >= 0 && posicao < c.bonusFaixas.size())
            atual = c.bonusFaixas.at(posicao);
        const auto f = co_await abrirSheet<FaixaSheet>(self.data(), c.bonusMetrica, atual);
        if (!f || !self)
            co_return;
        // The list is fetched again after the wait. A negative position appends, one inside the
        // list replaces, and one past its end, possible if the list shrank meanwhile, drops the
        // result.
        QList<AcertoFaixa> lista = self->m_estado.config.bonusFaixas;
        if (posicao < 0)
            lista.append(*f);
        else if (posicao < lista.size())
            lista[posicao] = *f;
        else
            co_return;
        AcertoConfigChanges m;
        m.bonusFaixas = lista;
        self->commit(m);
    }(QPointer<AcertoSection>(this), posicao);
}

QWidget* AcertoSection::card3() {
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    l->addWidget(rotuloCampo(QStringLiteral("Métrica de gatilho")));
    m_bonusMetrica =
        escolha(QStringLiteral("bonusMetrica"), QStringLiteral("valor"), &AcertoConfigChanges::bonusMetrica);
    l->addWidget(m_bonusMetrica);
    l->addWidget(erroDe({"bonusMetrica"}));
    // Label and field are both members because render shows them for the metric "meta" and hides
    // them for any other.
    m_metaRotulo = rotuloCampo(QStringLiteral("Meta de receita líquida mensal (R$)"));
    l->addWidget(m_metaRotulo);
    m_bonusMeta = campo(
        QStringLiteral("bonusMeta"), QStringLiteral("0,00"),
        [](AcertoConfigChanges& m, const QString& t) { m.bonusMeta = t; }, true);
    l->addWidget(m_bonusMeta);
    l->addWidget(erroDe({"bonusMeta"}));
    auto* titulo = new QLabel(QStringLiteral("Faixas de bônus"));
    titulo->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto* add = new AppButton(QStringLiteral("+ Faixa"), AppButton::Kind::Outlined);
    add->setObjectName(QStringLiteral("novaFaixa"));
    connect(add, &QPushButton::clicked, this, [this] { abrirFaixa(-1); });
    l->addWidget(linhaDupla(titulo, add));
    // Left empty here; render writes the text, as the unit of the trigger depends on the metric.
    m_faixasDica = dica(QString());
    l->addWidget(m_faixasDica);
    m_faixas.vazia = dica(QStringLiteral("Nenhuma faixa configurada."), "semFaixas");
    l->addWidget(m_faixas.vazia);
    QVBoxLayout* linhas = nullptr;
    l->addWidget(coluna(linhas));
    m_faixas.layout = linhas;
    return AppCard::titled(QStringLiteral("Bônus do Mestre"), w);
}

// Reuses rows in the way preencherReceptores does, but with nothing typed in them there is no
// input to keep or reset.
void AcertoSection::preencherFaixas() {
    const AcertoConfig& c = m_estado.config;
    while (m_faixas.linhas.size() < c.bonusFaixas.size()) {
        const int i = int(m_faixas.linhas.size());
        auto* t = new QLabel;
        t->setObjectName(QStringLiteral("faixa%1").arg(i));
        auto* acoes = new QWidget;
        auto* h = new QHBoxLayout(acoes);
        h->setContentsMargins(0, 0, 0, 0);
        QToolButton* editar = botaoLinha(QStringLiteral("editarFaixa%1").arg(i), QStringLiteral("✎"));
        // The position is turned into a band when the button is clicked, so the sheet opens with
        // what the row stands for at that moment.
        connect(editar, &QToolButton::clicked, this, [this, i] { abrirFaixa(i); });
        QToolButton* excluir = botaoLinha(QStringLiteral("excluirFaixa%1").arg(i), QStringLiteral("✕"));
        connect(excluir, &QToolButton::clicked, this, [this, i] { excluirFaixa(i); });
        h->addWidget(editar);
        h->addWidget(excluir);
        QLabel* erro = nullptr;
        QWidget* linha = comErro(linhaDupla(t, acoes), this, QStringLiteral("erroFaixa%1").arg(i), erro);
        m_faixas.layout->addWidget(linha);
        m_faixas.linhas.append(LinhaFaixa{linha, t, erro});
    }
    for (int i = 0; i < m_faixas.linhas.size(); ++i) {
        m_faixas.linhas.at(i).linha->setVisible(i < c.bonusFaixas.size());
        // Rewritten at each fill, since the same band reads differently under another metric: its
        // trigger is a percentage for "meta" and money otherwise.
        if (i < c.bonusFaixas.size())
            m_faixas.linhas.at(i).titulo->setText(tituloFaixa(c.bonusMetrica, c.bonusFaixas.at(i)));
    }
    m_faixas.mostrarVazia(c.bonusFaixas.isEmpty());
}

// The question names the band by the title its row shows, hence the check against the rows before
// that label is read.
void AcertoSection::excluirFaixa(int i) {
    if (i >= m_faixas.linhas.size())
        return;
    [](QPointer<AcertoSection> self, int i, QString nome) -> QCoro::Task<> {
        const bool ok = co_await confirmarExclusaoFinal(self, nome);
        if (!ok || !self || i >= self->m_estado.config.bonusFaixas.size())
            co_return;
        QList<AcertoFaixa> lista = self->m_estado.config.bonusFaixas;
        lista.removeAt(i);
        AcertoConfigChanges m;
        m.bonusFaixas = lista;
        self->commit(m);
    }(QPointer<AcertoSection>(this), i, m_faixas.linhas.at(i).titulo->text());
}

QWidget* AcertoSection::card4() {
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    m_pagar14 = caixa(l, QStringLiteral("pagar14"), QStringLiteral("Pagar 14º no fechamento anual"),
                      &AcertoConfigChanges::pagar14);
    QVBoxLayout* d = nullptr;
    // A column of its own, so that render can hide the target, the month, their error lines and
    // the note in one go while pagar14 is off.
    m_decimo = coluna(d);
    l->addWidget(m_decimo);
    d->addWidget(rotuloCampo(QStringLiteral("Meta anual da parte do dono (R$)")));
    m_decimoMeta = campo(
        QStringLiteral("decimoMeta"), QStringLiteral("0,00"),
        [](AcertoConfigChanges& m, const QString& t) { m.decimoMeta = t; }, true);
    d->addWidget(m_decimoMeta);
    d->addWidget(erroDe({"decimoMeta"}));
    d->addWidget(rotuloCampo(QStringLiteral("Mês de pagamento")));
    m_decimoMes =
        escolha(QStringLiteral("decimoMes"), QStringLiteral("Dezembro"), &AcertoConfigChanges::decimoMes);
    d->addWidget(m_decimoMes);
    d->addWidget(erroDe({"decimoMes"}));
    d->addWidget(caixaInfo(QStringLiteral("Calculado com base no campo Salário de cada Pescador.")));
    return AppCard::titled(QStringLiteral("14º Salário"), w);
}

// Builds the yearly closing of the maintenance balance. The percentages are saved one by one, with
// no automatic complement as in the general split, so a sum line under each pair tells whether it
// reaches 100.
QWidget* AcertoSection::card5() {
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    l->addWidget(dica(QStringLiteral("Regra aplicada no fechamento anual. Saldo negativo arrasta 100% para o "
                                     "próximo ano. Saldo positivo divide conforme abaixo.")));
    using Campo = std::optional<QString> AcertoConfigChanges::*;
    // Adds caption, field and error line, and returns the field. The commit handler copies alvo
    // because it outlives this call.
    const auto pct = [&](const QString& nome, const QString& legenda, Campo alvo) {
        l->addWidget(rotuloCampo(legenda));
        AppInlineField* f =
            campo(nome, QStringLiteral("0"),
                  [alvo](AcertoConfigChanges& m, const QString& t) { m.*alvo = normalizarPercentual(t); });
        l->addWidget(f);
        // Held in a local so that the pointer passed to erroDe stays valid during the call. The
        // field's object name doubles as the key under which a problem is looked up, so the two
        // must stay equal.
        const QByteArray chave = nome.toLatin1();
        l->addWidget(erroDe({chave.constData()}));
        return f;
    };
    const auto soma = [&](const QString& nome) {
        auto* linhaSoma = new QLabel;
        linhaSoma->setObjectName(nome);
        linhaSoma->setWordWrap(true);
        l->addWidget(linhaSoma);
        return linhaSoma;
    };
    // Pairs the field with the config member it shows. render fills the four through this table,
    // and rethread takes their Tab order from it, so the order of the entries matters.
    m_manutPcts[0] = {pct(QStringLiteral("manutPctNovoCaixa"),
                          QStringLiteral("Saldo positivo: % para o próximo ano"),
                          &AcertoConfigChanges::manutPctNovoCaixa),
                      &AcertoConfig::manutPctNovoCaixa};
    m_manutPcts[1] = {pct(QStringLiteral("manutPctDistribuicao"),
                          QStringLiteral("Saldo positivo: % para distribuição"),
                          &AcertoConfigChanges::manutPctDistribuicao),
                      &AcertoConfig::manutPctDistribuicao};
    m_somaSaldo = soma(QStringLiteral("somaSaldo"));
    m_manutPcts[2] = {pct(QStringLiteral("manutPctMestre"), QStringLiteral("Da distribuição: % Mestre"),
                          &AcertoConfigChanges::manutPctMestre),
                      &AcertoConfig::manutPctMestre};
    m_manutPcts[3] = {pct(QStringLiteral("manutPctDono"), QStringLiteral("Da distribuição: % Dono"),
                          &AcertoConfigChanges::manutPctDono),
                      &AcertoConfig::manutPctDono};
    m_somaDistribuicao = soma(QStringLiteral("somaDistribuicao"));
    l->addWidget(
        caixaInfo(QStringLiteral("Mestre redistribui internamente entre a equipe. Dono divide entre os "
                                 "receptores cadastrados no Acerto Dono.")));
    l->addWidget(rotuloCampo(QStringLiteral("Divisão do dono")));
    QVBoxLayout* linhas = nullptr;
    l->addWidget(coluna(linhas));
    m_divisao.layout = linhas;
    m_divisao.vazia = dica(QStringLiteral("Nenhum receptor cadastrado no Acerto Dono."), "semDivisao");
    l->addWidget(m_divisao.vazia);
    return AppCard::titled(QStringLiteral("Fechamento Caixa Manutenção"), w);
}

// Shows the card 2 receivers again, for reading. Those with a blank name are left out, so row
// numbers can differ from card 2: if the first of three has no name, row 0 here shows the second.
void AcertoSection::preencherDivisao() {
    QList<AcertoReceptor> comNome;
    for (const AcertoReceptor& r : m_estado.config.receptores)
        if (!r.usuario.trimmed().isEmpty())
            comNome.append(r);
    while (m_divisao.linhas.size() < comNome.size()) {
        QVBoxLayout* v = nullptr;
        QWidget* esquerda = coluna(v);
        v->setSpacing(2);
        auto* nome = new QLabel;
        v->addWidget(nome);
        v->addWidget(dica(QStringLiteral("Puxado do Acerto Dono")));
        auto* pct = new QLabel;
        pct->setObjectName(QStringLiteral("divisaoDono%1").arg(m_divisao.linhas.size()));
        setFaceStyleSheet(pct, [](const AppColorsOf& cores) {
            return QStringLiteral("font-weight: 700; color: %1;").arg(cores.primary().name());
        });
        QWidget* linha = linhaDupla(esquerda, pct);
        m_divisao.layout->addWidget(linha);
        m_divisao.linhas.append(LinhaDivisao{linha, nome, pct});
    }
    for (int i = 0; i < m_divisao.linhas.size(); ++i) {
        const LinhaDivisao& linha = m_divisao.linhas.at(i);
        linha.linha->setVisible(i < comNome.size());
        if (i >= comNome.size())
            continue;
        linha.nome->setText(comNome.at(i).usuario);
        // A share that cannot be read as a number is shown as "0%", in line with how the
        // receivers' total counts it.
        linha.pct->setText(formatarPercentual(lerPercentual(comNome.at(i).pct).value_or(0)) +
                           QLatin1Char('%'));
    }
    m_divisao.mostrarVazia(comNome.isEmpty());
}

// Long on purpose: every control of the five cards filled top to bottom in the order they show.
void AcertoSection::render(AcertoSectionEstado estado) {
    // Stored before anything is filled, because the preencher methods and mostrarProblema read
    // m_estado instead of taking arguments. The reference below then points to the new config.
    m_estado = std::move(estado);
    const AcertoConfig& c = m_estado.config;
    const bool semBarcos = m_estado.barcos.isEmpty();
    m_semBarcos->setVisible(semBarcos);
    for (QWidget* card : std::as_const(m_cards))
        card->setVisible(!semBarcos);
    // Fields of another boat's record keep nothing typed for the one before.
    const bool outroBarco = m_estado.barco != m_barcoPreenchido;
    // reset is for another boat's record and fill for new values of the same one, so a refresh of
    // the same boat is not treated as a change of record.
    const auto preencherCampo = [outroBarco](AppInlineField* f, const QString& valor) {
        if (outroBarco)
            f->reset(valor);
        else
            f->fill(valor);
    };

    preencherDropdown(m_barco, m_estado.barcos, m_estado.barco);
    // The stored value is the one item, so it is always found, whatever its text.
    preencherDropdown(m_base, {c.base}, c.base);
    preencherCampo(m_viagens, c.viagens);
    preencherCampo(m_pctDono, c.pctDono);
    preencherCampo(m_pctTrip, c.pctTrip);
    preencherCheck(m_descontarVales, c.descontarVales);

    preencherReceptores();
    preencherCheck(m_descontarValesIndividual, c.descontarValesIndividual);
    preencherCheck(m_carregarSaldoNegativo, c.carregarSaldoNegativo);

    // The metric decides the goal field, the hint and the band titles together. A value outside
    // the list shows as the placeholder and is handled like the money metric.
    const bool meta = c.bonusMetrica == QLatin1String("meta");
    preencherDropdown(m_bonusMetrica, metricasBonusAcerto(), c.bonusMetrica);
    m_metaRotulo->setVisible(meta);
    m_bonusMeta->setVisible(meta);
    preencherCampo(m_bonusMeta, formatarMoedaAjuste(c.bonusMeta));
    m_faixasDica->setText(meta ? QStringLiteral("% da meta atingida → partes extras")
                               : QStringLiteral("Receita atingida (R$) → partes extras"));
    preencherFaixas();

    preencherCheck(m_pagar14, c.pagar14);
    m_decimo->setVisible(c.pagar14);
    preencherCampo(m_decimoMeta, formatarMoedaAjuste(c.decimoMeta));
    preencherDropdown(m_decimoMes, mesesDecimoAcerto(), c.decimoMes);

    for (const CampoManut& f : m_manutPcts)
        preencherCampo(f.campo, c.*f.valor);
    const auto soma = [](QLabel* l, const QString& a, const QString& b) {
        // The text rounds the sum to a whole number, while the colour goes by the exact one: "60"
        // and "30,4" give 90.4, shown as 90 and painted as a warning.
        const double s = somaPar(a, b);
        l->setText(
            QStringLiteral("A soma dos dois acima deve ser 100% (atual: %1%)").arg(qint64(std::llround(s))));
        pintarSoma(l, somaParCerta(s));
    };
    soma(m_somaSaldo, c.manutPctNovoCaixa, c.manutPctDistribuicao);
    soma(m_somaDistribuicao, c.manutPctMestre, c.manutPctDono);
    preencherDivisao();
    // Set after the last fill that asks whether the boat changed, so the next render compares
    // against what is now on the page.
    m_barcoPreenchido = m_estado.barco;
    // Needs the rows of both lists in place, since a problem may point to one of them by index.
    mostrarProblema();
    // Comes last, when rows added by this render exist and can take their place in the Tab order.
    rethread();
}

// Creates one error line and registers it under each name given, for mostrarProblema to find. The
// list needs at least one name, as the first also forms the object name: "pctDono" and "pctTrip"
// share the line "erro_pctDono".
QLabel* AcertoSection::erroDe(std::initializer_list<const char*> campos) {
    QLabel* l = linhaDeFalha(this);
    l->setObjectName(QStringLiteral("erro_") + QLatin1String(*campos.begin()));
    for (const char* c : campos)
        m_erros.insert(QLatin1String(c), l);
    return l;
}

// One problem is shown at a time: the previous line is hidden first, so a state without a problem
// clears the page.
void AcertoSection::mostrarProblema() {
    if (m_erroMostrado)
        m_erroMostrado->hide();
    m_erroMostrado = nullptr;
    const std::optional<ProblemaConfigAcerto>& p = m_estado.problema;
    if (!p)
        return;
    // A name that was never registered gives null and shows nothing, unless it is one of the two
    // lists handled below.
    QLabel* l = m_erros.value(p->campo);
    const int i = p->indice;
    // Problems in a list belong to a row, found by index. The index is checked against the config
    // and not the row count, because leftover hidden rows would otherwise count as valid. An index
    // outside the list shows no message.
    if (p->campo == QLatin1String("receptores"))
        l = i >= 0 && i < m_estado.config.receptores.size() ? m_receptores.linhas.at(i).erro : nullptr;
    else if (p->campo == QLatin1String("bonusFaixas"))
        l = i >= 0 && i < m_estado.config.bonusFaixas.size() ? m_faixas.linhas.at(i).erro : nullptr;
    if (!l)
        return;
    l->setText(p->mensagem);
    l->show();
    m_erroMostrado = l;
}

bool AcertoSection::problemaVisivel() const {
    // Asks about visibility relative to the section, so the answer holds even while the page
    // itself is not on screen; an error line inside a hidden card counts as not visible.
    return m_erroMostrado && m_erroMostrado->isVisibleTo(this);
}

// Rows made after the page join the Tab chain at its end; put every stop back in reading order.
void AcertoSection::rethread() {
    // The calculation base is left out, being disabled and unable to take focus.
    QList<QWidget*> ordem{m_barco, m_viagens, m_pctDono, m_pctTrip, m_descontarVales};
    for (const LinhaReceptor& r : std::as_const(m_receptores.linhas)) {
        ordem << r.pct;
        // The delete button is the one tool button in a receiver's row, so a search by type is
        // enough.
        ordem << r.linha->findChild<QToolButton*>();
    }
    ordem << m_adicionarReceptor << m_descontarValesIndividual << m_carregarSaldoNegativo << m_bonusMetrica
          << m_bonusMeta << findChild<QWidget*>(QStringLiteral("novaFaixa"));
    for (const LinhaFaixa& f : std::as_const(m_faixas.linhas))
        for (QToolButton* b : f.linha->findChildren<QToolButton*>())
            ordem << b;
    ordem << m_pagar14 << m_decimoMeta << m_decimoMes;
    for (const CampoManut& f : m_manutPcts)
        ordem << f.campo;
    // Links neighbours pair by pair, so the sequence of the list becomes the Tab sequence. Hidden
    // rows may stay in it, as Qt passes over widgets that are not visible; null entries are
    // skipped.
    for (int i = 1; i < ordem.size(); ++i)
        if (ordem.at(i - 1) && ordem.at(i))
            QWidget::setTabOrder(ordem.at(i - 1), ordem.at(i));
}

#include "moc_acerto_section.cpp"
