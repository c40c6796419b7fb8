/*
 * Shows the settlement configuration as a column of cards and turns edits into complete new
 * configurations for a listener to save. State comes in through render, which keeps it and
 * schedules a rebuild of the body; the cards are built from that state, and their handlers hold on
 * to list positions and the texts shown at that moment. An edit fills a change set and goes
 * through commit, which emits salvar and leaves the held state alone, so a new value takes effect
 * here once render is called again. Sheets and confirmations run as coroutines that read the lists
 * again after the wait.
 */
#include "features/ajustes/presentation/acerto_secao.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/decimal_text.h"
#include "features/cadastros/formatters/register_input_formatters.h"
#include "features/ajustes/presentation/acerto_regras.h"
#include "features/ajustes/presentation/ajuste_sheet.h"
#include "features/ajustes/presentation/faixa_sheet.h"
#include "features/ajustes/presentation/receptor_sheet.h"
#include "features/ajustes/presentation/registro_list.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/text_token.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <qcoro/qcorotask.h>

using namespace acerto_regras;

namespace {

// These names are stored values as well as labels: card4 saves the chosen text and later finds the
// selection by comparing that text. Rewording one would leave a month saved under the old name
// without a match, and the box would show its placeholder.
const QStringList& meses() {
    static const QStringList k{"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                               "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return k;
}

QLabel* rotuloCampo(const QString& texto) {
    auto* l = new QLabel(texto.toUpper());
    l->setStyleSheet(QStringLiteral("font-size: 11px; font-weight: 600; letter-spacing: 0.5px;"));
    return l;
}

// The optional nome becomes the object name, by which the empty-state hints ("semBarcos",
// "semFaixas") can be told apart from plain ones.
QLabel* dica(const QString& texto, const QString& nome = {}) {
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setObjectName(nome);
    l->setStyleSheet(QStringLiteral("font-size: 12px; opacity: 0.8;"));
    return l;
}

QWidget* caixaInfo(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setObjectName(QStringLiteral("info"));
    return AppCard::flat(l, QMargins(12, 10, 12, 10));
}

// Returns the widget and hands its layout back through the reference, so a caller passes a null
// pointer and fills the layout afterwards. The widget has no parent yet; the caller must place it
// in a layout or card that takes it over.
QWidget* coluna(QVBoxLayout*& layout) {
    auto* w = new QWidget;
    layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    return w;
}

} // namespace

// Builds an empty shell: the section has no body until the first render has been called and the
// event loop has run.
AcertoSecao::AcertoSecao(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("acertoSecao"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

// The state is replaced at once and the widgets later, so several calls before the event loop runs
// lead to one rebuild, made from the last state given. In between, handlers of the old widgets
// already see the new m_estado, which is why those that work on a list position check it against
// the current size.
void AcertoSecao::render(AcertoSecaoEstado estado) {
    m_estado = std::move(estado);
    // A control's own signal may be the caller: the body is replaced once that signal has returned.
    if (m_pendente)
        return;
    m_pendente = true;
    // With this as the context object, the timer's callback is dropped if the section is destroyed
    // first.
    QTimer::singleShot(0, this, [this] {
        // Cleared before building, so that a render called from here on schedules a rebuild of its
        // own.
        m_pendente = false;
        montar();
    });
}

// Replaces the whole body instead of updating controls in place, so text typed but not yet
// committed in an old field is not carried over.
void AcertoSecao::montar() {
    if (m_corpo) {
        // deleteLater leaves the old body alive until control is back in the event loop; hiding it
        // now keeps it from showing beside the new one.
        m_corpo->hide();
        m_corpo->deleteLater();
    }
    QVBoxLayout* l = nullptr;
    m_corpo = coluna(l);
    l->setSpacing(16);
    // Without boats there is nothing to attach a configuration to, so the hint card takes the
    // place of all five cards.
    if (m_estado.barcos.isEmpty()) {
        QVBoxLayout* c = nullptr;
        QWidget* w = coluna(c);
        c->addWidget(dica(QStringLiteral("Cadastre barcos antes de configurar acerto."), "semBarcos"));
        l->addWidget(AppCard::titled(QStringLiteral("Acerto Tripulação"), w));
    } else {
        l->addWidget(card1());
        l->addWidget(card2());
        l->addWidget(card3());
        l->addWidget(card4());
        l->addWidget(card5());
    }
    m_layout->addWidget(m_corpo);
}

// Callers set just the members they mean to change; the rest comes from the configuration held
// now, not from the one the control was built with. m_estado is not updated here: the listener of
// salvar has to call render for the change to show.
void AcertoSecao::commit(const AcertoConfigChanges& mudancas) {
    Q_EMIT salvar(m_estado.config.copyWith(mudancas));
}

namespace {

// A field committed on Enter or on leaving it, when its text differs from what was shown.
QLineEdit* campoInline(QWidget* owner, const QString& nome, const QString& valor, const QString& hint,
                       std::function<void(const QString&)> commit, bool dinheiro = false, int largura = 0) {
    auto* f = new QLineEdit(valor);
    f->setObjectName(nome);
    f->setPlaceholderText(hint);
    if (largura > 0)
        f->setFixedWidth(largura);
    // For money the callers pass valor already formatted, because the check for a change below
    // compares texts: a raw "1500" beside a masked field text would look like an edit.
    if (dinheiro)
        InputFormatterValidator::install(f, {std::make_shared<RealInputFormatter>()});
    // Enter and then the focus leaving the replaced field would both finish the same edit: it is sent once.
    QObject::connect(f, &QLineEdit::editingFinished, owner, [f, valor, commit] {
        // The last text sent is kept on the field itself. A field that has sent nothing yet holds
        // an invalid QVariant, which reads as an empty string; without the isValid test, clearing
        // such a field would be mistaken for a text already sent and be lost.
        const QVariant enviado = f->property("enviado");
        if (f->text() == valor || (enviado.isValid() && enviado.toString() == f->text()))
            return;
        f->setProperty("enviado", f->text());
        commit(f->text());
    });
    return f;
}

// The text of a check box row: it wraps in narrow windows (a check box's own text never does, and would
// widen the page past the window), and a click on it flips the box.
class TextoDoCheck final : public QLabel {
public:
    TextoDoCheck(const QString& texto, QCheckBox* box) : QLabel(texto), m_box(box) {
        setWordWrap(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // toggle() raises the box's toggled signal, so a click on the text reaches the same commit as
    // a click on the box. The isEnabled test is needed because toggle() also works on a disabled
    // box.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_box->isEnabled())
            m_box->toggle();
    }

private:
    // Not owned: checkRow puts box and label into the same row widget, which deletes both.
    QCheckBox* m_box;
};

QWidget* checkRow(QWidget* owner, const QString& nome, const QString& texto, bool valor,
                  std::function<void(bool)> commit) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* c = new QCheckBox;
    c->setObjectName(nome);
    c->setAccessibleName(texto);
    // Set before the signal is connected; the other way round, building a row with a true value
    // would already commit a change.
    c->setChecked(valor);
    QObject::connect(c, &QCheckBox::toggled, owner, commit);
    h->addWidget(c, 0, Qt::AlignTop);
    h->addWidget(new TextoDoCheck(texto, c), 1);
    return w;
}

// A valor that is not among itens gives index -1, which clears the selection and shows the
// placeholder. Callers listen to activated, which Qt raises for a user's choice and not for
// setCurrentIndex, so building the box sends nothing.
QComboBox* dropdown(const QString& nome, const QStringList& itens, const QString& valor) {
    auto* d = new QComboBox;
    d->setObjectName(nome);
    d->setPlaceholderText(QStringLiteral("Selecione..."));
    d->addItems(itens);
    d->setCurrentIndex(itens.indexOf(valor));
    return d;
}

// The left widget takes all the spare width and the right one keeps its own; direita may be null,
// which leaves the left one alone in the row.
QWidget* linhaDupla(QWidget* esquerda, QWidget* direita) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(esquerda, 1);
    if (direita)
        h->addWidget(direita);
    return w;
}

} // namespace

// Choosing a boat does not go through commit: it emits barcoEscolhido, and the listener decides
// which state to render next.
QWidget* AcertoSecao::card1() {
    const AcertoConfig& c = m_estado.config;
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    QComboBox* barco = dropdown(QStringLiteral("barco"), m_estado.barcos, m_estado.barco);
    connect(barco, &QComboBox::activated, this,
            [this, barco](int i) { Q_EMIT barcoEscolhido(barco->itemText(i)); });
    l->addWidget(barco);
    l->addWidget(rotuloCampo(QStringLiteral("Base de cálculo")));
    // The list holds just the stored value and the box is disabled, so the base is shown but
    // cannot be changed here.
    QComboBox* base = dropdown(QStringLiteral("base"), {c.base}, c.base);
    base->setEnabled(false);
    l->addWidget(base);
    l->addWidget(rotuloCampo(QStringLiteral("Acerto a cada (viagens)")));
    l->addWidget(campoInline(this, "viagens", c.viagens, "Ex: 3", [this](const QString& t) {
        AcertoConfigChanges m;
        m.viagens = t;
        commit(m);
    }));
    l->addWidget(dica(
        QStringLiteral("O acerto fecha automaticamente quando atinge esse número de viagens fechadas.")));
    l->addWidget(rotuloCampo(QStringLiteral("Divisão geral")));
    auto* divisao = new QWidget;
    auto* dh = new QHBoxLayout(divisao);
    dh->setContentsMargins(0, 0, 0, 0);
    // Builds one half of the split. The helper captures by reference because it runs only inside
    // this method, while the field's handler outlives it and therefore copies this and dono.
    const auto metade = [&](const QString& nome, const QString& valor, const QString& legenda, bool dono) {
        QVBoxLayout* v = nullptr;
        QWidget* col = coluna(v);
        QLineEdit* f = campoInline(this, nome, valor, "0", [this, dono](const QString& t) {
            // Both percentages leave in one change set, the other side being derived from the
            // typed one. An edit to 60 on the owner's side sends 60 as pctDono together with its
            // complement as pctTrip, so a listener does not receive one half without its
            // counterpart.
            const QString p = normalizarPercentual(t);
            AcertoConfigChanges m;
            (dono ? m.pctDono : m.pctTrip) = p;
            (dono ? m.pctTrip : m.pctDono) = percentualComplementar(p);
            commit(m);
        });
        f->setAlignment(Qt::AlignCenter);
        v->addWidget(f);
        auto* cap = dica(legenda);
        cap->setAlignment(Qt::AlignCenter);
        v->addWidget(cap);
        dh->addWidget(col, 1);
    };
    metade(QStringLiteral("pctDono"), c.pctDono, QStringLiteral("% Lado Dono"), true);
    metade(QStringLiteral("pctTrip"), c.pctTrip, QStringLiteral("% Tripulação"), false);
    l->addWidget(divisao);
    l->addWidget(checkRow(this, "descontarVales", "Descontar vales da tripulação no acerto", c.descontarVales,
                          [this](bool v) {
                              AcertoConfigChanges m;
                              m.descontarVales = v;
                              commit(m);
                          }));
    return AppCard::titled(QStringLiteral("Acerto Tripulação"), w);
}

// Long on purpose: the card's fields top to bottom in the order they show.
QWidget* AcertoSecao::card2() {
    const AcertoConfig& c = m_estado.config;
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    if (c.receptores.isEmpty())
        l->addWidget(dica(QStringLiteral("Nenhum receptor adicionado."), "semReceptores"));
    for (int i = 0; i < c.receptores.size(); ++i) {
        // A copy, since the handlers below keep the receptor's data after this loop and possibly
        // after the configuration has been replaced.
        const AcertoReceptor r = c.receptores.at(i);
        auto* direita = new QWidget;
        auto* h = new QHBoxLayout(direita);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(campoInline(
            this, QStringLiteral("receptorPct%1").arg(i), r.pct, "0",
            [this, i, r](const QString& t) {
                // Lists are saved whole: the current one is copied, the entry at this position
                // gets the new percentage, and the full list goes into the change set. If the list
                // has shrunk below this position in the meantime, the edit is dropped.
                QList<AcertoReceptor> lista = m_estado.config.receptores;
                if (i >= lista.size())
                    return;
                lista[i] = AcertoReceptor{r.usuario, normalizarPercentual(t)};
                AcertoConfigChanges m;
                m.receptores = lista;
                commit(m);
            },
            false, 64));
        h->addWidget(new QLabel(QStringLiteral("%")));
        auto* excluir = new QToolButton;
        excluir->setObjectName(QStringLiteral("excluirReceptor%1").arg(i));
        excluir->setText(QStringLiteral("✕"));
        excluir->setAutoRaise(true);
        // The coroutine is a lambda without captures on purpose: its parameters are copied into
        // the coroutine frame, whereas captures would live in the lambda object, which is gone
        // once this statement ends and the wait has begun.
        connect(excluir, &QToolButton::clicked, this, [this, i, nome = r.usuario] {
            [](QPointer<AcertoSecao> self, int i, QString nome) -> QCoro::Task<> {
                const bool ok = co_await confirmarExclusaoFinal(self, nome);
                // While the confirmation is open the section may be destroyed, which makes self
                // null, or the list replaced. Deletion goes by position: with i = 2 and a list
                // that now has two entries, 2 >= 2 ends the coroutine and nothing is sent.
                if (!ok || !self || i >= self->m_estado.config.receptores.size())
                    co_return;
                QList<AcertoReceptor> lista = self->m_estado.config.receptores;
                lista.removeAt(i);
                AcertoConfigChanges m;
                m.receptores = lista;
                self->commit(m);
            }(QPointer<AcertoSecao>(this), i, nome);
        });
        h->addWidget(excluir);
        auto* titulo = new QLabel(r.usuario);
        titulo->setObjectName(QStringLiteral("receptor%1").arg(i));
        l->addWidget(linhaDupla(titulo, direita));
    }
    if (!c.receptores.isEmpty()) {
        const double soma = somaReceptores(c.receptores);
        const bool certa = somaReceptoresCerta(soma);
        auto* pill = new QLabel(formatarPercentual(soma) + QLatin1Char('%'));
        pill->setObjectName(QStringLiteral("somaReceptores"));
        // The verdict is also published as a property, so it can be read without interpreting the
        // colours.
        pill->setProperty("certa", certa);
        // A correct sum uses the theme's success colours; any other sum gets a fixed amber pair,
        // chosen by whether the theme is dark.
        setFaceStyleSheet(pill, [certa](const AppColorsOf& cores) {
            const bool escuro = cores.isDark();
            const QString fundo = certa ? cores.successSoft().name()
                                        : (escuro ? QStringLiteral("#2B1F0A") : QStringLiteral("#FEF6E7"));
            const QString texto = certa ? cores.successText().name()
                                        : (escuro ? QStringLiteral("#FCD34D") : QStringLiteral("#9A4D0C"));
            return QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 10px; "
                                  "font-weight: 600;")
                .arg(fundo, texto);
        });
        l->addWidget(linhaDupla(dica(QStringLiteral("Soma dos receptores")), pill));
    }
    // The sheet picks from m_estado.usuarios, so with no users the button is left out altogether.
    if (!m_estado.usuarios.isEmpty()) {
        auto* add = new AppButton(QStringLiteral("+ Adicionar receptor"), AppButton::Kind::Outlined);
        add->setObjectName(QStringLiteral("adicionarReceptor"));
        connect(add, &QPushButton::clicked, this, &AcertoSecao::abrirReceptor);
        l->addWidget(add);
    }
    l->addWidget(checkRow(this, "descontarValesIndividual", "Descontar vales individualmente no acerto dono",
                          c.descontarValesIndividual, [this](bool v) {
                              AcertoConfigChanges m;
                              m.descontarValesIndividual = v;
                              commit(m);
                          }));
    l->addWidget(checkRow(this, "carregarSaldoNegativo", "Carregar saldo negativo para o próximo acerto",
                          c.carregarSaldoNegativo, [this](bool v) {
                              AcertoConfigChanges m;
                              m.carregarSaldoNegativo = v;
                              commit(m);
                          }));
    return AppCard::titled(QStringLiteral("Acerto Dono — Receptores"), w);
}

// Appends the receptor chosen in the sheet. A QCoro task starts running at once, so self is still
// valid when the sheet opens; after the wait it has to be tested, together with an empty result,
// which means nothing was chosen.
void AcertoSecao::abrirReceptor() {
    [](QPointer<AcertoSecao> self) -> QCoro::Task<> {
        const auto r = co_await abrirSheet<ReceptorSheet>(self.data(), self->m_estado.usuarios);
        if (!r || !self)
            co_return;
        // Read after the sheet has closed, so that changes rendered while it was open are kept in
        // the list that is sent.
        QList<AcertoReceptor> lista = self->m_estado.config.receptores;
        lista.append(AcertoReceptor{r->usuario, normalizarPercentual(r->pct)});
        AcertoConfigChanges m;
        m.receptores = lista;
        self->commit(m);
    }(QPointer<AcertoSecao>(this));
}

// A negative posicao adds a band, any other edits the one at that position. With two bands, -1
// appends a third and 1 replaces the second; a position that no longer exists when the sheet
// closes discards the result instead of appending it.
void AcertoSecao::abrirFaixa(int posicao) {
    [](QPointer<AcertoSecao> self, int posicao) -> QCoro::Task<> {
        const AcertoConfig& c = self->m_estado.config;
        // Holds a copy of the band being edited; it stays empty for a new band, which is how the
        // sheet learns that there is nothing to prefill.
        std::optional<AcertoFaixa> atual;
        if (posicao >= 0 && posicao < c.bonusFaixas.size())
            atual = c.bonusFaixas.at(posicao);
        const auto f = co_await abrirSheet<FaixaSheet>(self.data(), c.bonusMetrica, atual);
        if (!f || !self)
            co_return;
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
    }(QPointer<AcertoSecao>(this), posicao);
}

// The metric decides the card's shape: the monthly target field exists just for "meta", and the
// hint and the band titles are worded to match.
QWidget* AcertoSecao::card3() {
    const AcertoConfig& c = m_estado.config;
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    const bool meta = c.bonusMetrica == QLatin1String("meta");
    l->addWidget(rotuloCampo(QStringLiteral("Métrica de gatilho")));
    QComboBox* metrica = dropdown(QStringLiteral("bonusMetrica"), {"valor", "meta"}, c.bonusMetrica);
    connect(metrica, &QComboBox::activated, this, [this, metrica](int i) {
        // The change set carries the metric alone, so the bands keep their numbers and are titled
        // under the new metric at the next rebuild.
        AcertoConfigChanges m;
        m.bonusMetrica = i < 0 ? QStringLiteral("valor") : metrica->itemText(i);
        commit(m);
    });
    l->addWidget(metrica);
    if (meta) {
        l->addWidget(rotuloCampo(QStringLiteral("Meta de receita líquida mensal (R$)")));
        l->addWidget(campoInline(
            this, "bonusMeta", formatarMoedaAjuste(c.bonusMeta), "0,00",
            [this](const QString& t) {
                AcertoConfigChanges m;
                m.bonusMeta = t;
                commit(m);
            },
            true));
    }
    auto* titulo = new QLabel(QStringLiteral("Faixas de bônus"));
    titulo->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto* add = new AppButton(QStringLiteral("+ Faixa"), AppButton::Kind::Outlined);
    add->setObjectName(QStringLiteral("novaFaixa"));
    connect(add, &QPushButton::clicked, this, [this] { abrirFaixa(-1); });
    l->addWidget(linhaDupla(titulo, add));
    l->addWidget(dica(meta ? QStringLiteral("% da meta atingida → partes extras")
                           : QStringLiteral("Receita atingida (R$) → partes extras")));
    if (c.bonusFaixas.isEmpty())
        l->addWidget(dica(QStringLiteral("Nenhuma faixa configurada."), "semFaixas"));
    for (int i = 0; i < c.bonusFaixas.size(); ++i) {
        auto* t = new QLabel(tituloFaixa(c.bonusMetrica, c.bonusFaixas.at(i)));
        t->setObjectName(QStringLiteral("faixa%1").arg(i));
        auto* acoes = new QWidget;
        auto* h = new QHBoxLayout(acoes);
        h->setContentsMargins(0, 0, 0, 0);
        auto* editar = new QToolButton;
        editar->setObjectName(QStringLiteral("editarFaixa%1").arg(i));
        editar->setText(QStringLiteral("✎"));
        editar->setAutoRaise(true);
        connect(editar, &QToolButton::clicked, this, [this, i] { abrirFaixa(i); });
        auto* excluir = new QToolButton;
        excluir->setObjectName(QStringLiteral("excluirFaixa%1").arg(i));
        excluir->setText(QStringLiteral("✕"));
        excluir->setAutoRaise(true);
        // The band's title is copied now, as the confirmation needs a name and the label may be
        // gone by the time it is shown.
        connect(excluir, &QToolButton::clicked, this, [this, i, nome = t->text()] {
            [](QPointer<AcertoSecao> self, int i, QString nome) -> QCoro::Task<> {
                const bool ok = co_await confirmarExclusaoFinal(self, nome);
                if (!ok || !self || i >= self->m_estado.config.bonusFaixas.size())
                    co_return;
                QList<AcertoFaixa> lista = self->m_estado.config.bonusFaixas;
                lista.removeAt(i);
                AcertoConfigChanges m;
                m.bonusFaixas = lista;
                self->commit(m);
            }(QPointer<AcertoSecao>(this), i, nome);
        });
        h->addWidget(editar);
        h->addWidget(excluir);
        l->addWidget(linhaDupla(t, acoes));
    }
    return AppCard::titled(QStringLiteral("Bônus do Mestre"), w);
}

// Ticking the box does not reveal the other fields directly: it sends pagar14, and they appear
// when a state with it set is rendered.
QWidget* AcertoSecao::card4() {
    const AcertoConfig& c = m_estado.config;
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    l->addWidget(checkRow(this, "pagar14", "Pagar 14º no fechamento anual", c.pagar14, [this](bool v) {
        AcertoConfigChanges m;
        m.pagar14 = v;
        commit(m);
    }));
    if (c.pagar14) {
        l->addWidget(rotuloCampo(QStringLiteral("Meta anual da parte do dono (R$)")));
        l->addWidget(campoInline(
            this, "decimoMeta", formatarMoedaAjuste(c.decimoMeta), "0,00",
            [this](const QString& t) {
                AcertoConfigChanges m;
                // Unlike the percentages, money is passed on as the field shows it, mask included.
                m.decimoMeta = t;
                commit(m);
            },
            true));
        l->addWidget(rotuloCampo(QStringLiteral("Mês de pagamento")));
        QComboBox* mes = dropdown(QStringLiteral("decimoMes"), meses(), c.decimoMes);
        connect(mes, &QComboBox::activated, this, [this, mes](int i) {
            AcertoConfigChanges m;
            m.decimoMes = i < 0 ? QStringLiteral("Dezembro") : mes->itemText(i);
            commit(m);
        });
        l->addWidget(mes);
        l->addWidget(caixaInfo(QStringLiteral("Calculado com base no campo Salário de cada Pescador.")));
    }
    return AppCard::titled(QStringLiteral("14º Salário"), w);
}

// The two percentage pairs are edited side by side without completing each other, unlike the split
// in card1; the sum lines tell the user whether a pair fits.
QWidget* AcertoSecao::card5() {
    const AcertoConfig& c = m_estado.config;
    QVBoxLayout* l = nullptr;
    QWidget* w = coluna(l);
    l->addWidget(dica(QStringLiteral("Regra aplicada no fechamento anual. Saldo negativo arrasta 100% para o "
                                     "próximo ano. Saldo positivo divide conforme abaixo.")));
    using Campo = std::optional<QString> AcertoConfigChanges::*;
    // alvo is a pointer to a member of the change set, so the four fields share one handler and
    // differ just in the member it fills.
    const auto campo = [&](const QString& nome, const QString& legenda, const QString& valor, Campo alvo) {
        l->addWidget(rotuloCampo(legenda));
        l->addWidget(campoInline(this, nome, valor, "0", [this, alvo](const QString& t) {
            AcertoConfigChanges m;
            m.*alvo = normalizarPercentual(t);
            commit(m);
        }));
    };
    const auto soma = [&](const QString& nome, const QString& a, const QString& b) {
        // The sum comes from the stored values, so it follows an edit after the next render. The
        // text shows it rounded while somaParCerta gets the exact value: 99.6 reads as 100%, yet
        // is judged as 99.6.
        const double s = somaPar(a, b);
        auto* linhaSoma = new QLabel(
            QStringLiteral("A soma dos dois acima deve ser 100% (atual: %1%)").arg(qint64(std::llround(s))));
        linhaSoma->setObjectName(nome);
        linhaSoma->setWordWrap(true);
        linhaSoma->setProperty("certa", somaParCerta(s));
        const bool certa = somaParCerta(s);
        setFaceStyleSheet(linhaSoma, [certa](const AppColorsOf& cores) {
            return QStringLiteral("color: %1; font-size: 12px;")
                .arg((certa ? cores.success() : cores.warning()).name());
        });
        l->addWidget(linhaSoma);
    };
    campo("manutPctNovoCaixa", QStringLiteral("Saldo positivo: % para o próximo ano"), c.manutPctNovoCaixa,
          &AcertoConfigChanges::manutPctNovoCaixa);
    campo("manutPctDistribuicao", QStringLiteral("Saldo positivo: % para distribuição"),
          c.manutPctDistribuicao, &AcertoConfigChanges::manutPctDistribuicao);
    soma(QStringLiteral("somaSaldo"), c.manutPctNovoCaixa, c.manutPctDistribuicao);
    campo("manutPctMestre", QStringLiteral("Da distribuição: % Mestre"), c.manutPctMestre,
          &AcertoConfigChanges::manutPctMestre);
    campo("manutPctDono", QStringLiteral("Da distribuição: % Dono"), c.manutPctDono,
          &AcertoConfigChanges::manutPctDono);
    soma(QStringLiteral("somaDistribuicao"), c.manutPctMestre, c.manutPctDono);
    l->addWidget(
        caixaInfo(QStringLiteral("Mestre redistribui internamente entre a equipe. Dono divide entre os "
                                 "receptores cadastrados no Acerto Dono.")));
    l->addWidget(rotuloCampo(QStringLiteral("Divisão do dono")));
    // Counts the rows shown, not the positions in the list, so the object names stay consecutive:
    // for receptors "A", "" and "B" the rows are divisaoDono0 and divisaoDono1.
    int n = 0;
    for (const AcertoReceptor& r : c.receptores) {
        if (r.usuario.trimmed().isEmpty())
            continue;
        QVBoxLayout* v = nullptr;
        QWidget* esquerda = coluna(v);
        v->setSpacing(2);
        v->addWidget(new QLabel(r.usuario));
        v->addWidget(dica(QStringLiteral("Puxado do Acerto Dono")));
        // Read-only here, as the percentages are edited in card2; a text that cannot be read as a
        // percentage shows as zero.
        auto* pct = new QLabel(formatarPercentual(lerPercentual(r.pct).value_or(0)) + QLatin1Char('%'));
        pct->setObjectName(QStringLiteral("divisaoDono%1").arg(n++));
        setFaceStyleSheet(pct, [](const AppColorsOf& cores) {
            return QStringLiteral("font-weight: 700; color: %1;").arg(cores.primary().name());
        });
        l->addWidget(linhaDupla(esquerda, pct));
    }
    // Testing n rather than the list's size makes the hint appear also when the list has entries
    // but their names are all blank.
    if (n == 0)
        l->addWidget(dica(QStringLiteral("Nenhum receptor cadastrado no Acerto Dono."), "semDivisao"));
    return AppCard::titled(QStringLiteral("Fechamento Caixa Manutenção"), w);
}

#include "moc_acerto_secao.cpp"
