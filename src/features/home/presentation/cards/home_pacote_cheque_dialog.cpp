/*
 * Builds the dialog that sets wallet cheques, supplier credits and a cash complement against one
 * payable. The selection lives in m_escolha, and pacote::resumir turns it, together with the two
 * lists given at construction, into m_resumo, which supplies the offered rows, the summary lines
 * and the state of the action button. A change of payable needs montarItens and then atualizar,
 * because the offered rows may differ, while a tick or typed amount needs atualizar alone. The
 * dialog sends nothing itself: setBusy freezes the controls while the write runs, and the
 * selection stays in place for another try.
 */
#include "features/home/presentation/cards/home_pacote_cheque_dialog.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/home_view_models.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kLargura = 520;
// "Gerar pacote" is greyed in this colour while it cannot be pressed.
constexpr QRgb kAcaoDesligada = AppFixed::kActionOff;

// The roles start one past Qt::UserRole because QComboBox::addItem stores its user data, here the
// payable's id, under Qt::UserRole itself.
enum Papel { SaldoRole = Qt::UserRole + 1, VenceRole };

// A payable of the "Conta" list: its description (two lines at most) with its balance in bold at the
// right, and its due date under them.
class ContaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Three text lines plus 16 px: two lines for the description, one for the due date, and the 6
    // px that paint takes off at the top and at the bottom, with 4 px to spare. A change to the
    // line layout in paint has to be matched here.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QFontMetrics fm(appFont(13.5));
        return {option.rect.width(), fm.height() * 3 + 16};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const AppColorsOf c = AppColorsCtx::col(option.widget);
        p->save();
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            p->fillRect(option.rect, c.surfaceMuted());
        const QRect r = option.rect.adjusted(12, 6, -12, -6);
        const QFont negrito = appFont(13.5, QFont::Bold);
        const QString saldo = index.data(SaldoRole).toString();
        // The balance is measured in the bold font it is drawn with, plus 12 px of gap. The
        // description gets only what remains of the row, so the two cannot overlap on the first
        // line.
        const int larguraSaldo = QFontMetrics(negrito).horizontalAdvance(saldo) + 12;
        const QFont normal = appFont(13.5);
        const QFontMetrics fm(normal);
        // With a column 300 px wide and an average character of 7 px, a text wider than 600 px is
        // cut to 600 - 28 = 572 px before it is wrapped.
        const QRect descricao(r.left(), r.top(), r.width() - larguraSaldo, fm.height() * 2);
        p->setPen(c.textPrimary());
        p->setFont(normal);
        QString texto = index.data(Qt::DisplayRole).toString();
        // Two lines at most: a longer text is cut short with "…" (word wrapping loses a little of each line).
        if (fm.horizontalAdvance(texto) > descricao.width() * 2)
            texto = fm.elidedText(texto, Qt::ElideRight, descricao.width() * 2 - fm.averageCharWidth() * 4);
        p->drawText(descricao, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
        p->setFont(negrito);
        p->drawText(QRect(r.right() - larguraSaldo, r.top(), larguraSaldo, fm.height()),
                    Qt::AlignRight | Qt::AlignTop, saldo);
        p->setFont(appFont(12));
        p->setPen(c.textSecondary());
        // The due date starts two line heights down even when the description fills only one, so
        // it sits at the same height in each row.
        p->drawText(QRect(r.left(), r.top() + fm.height() * 2, r.width(), fm.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data(VenceRole).toString());
        p->restore();
    }
};

// A dense tick row: the box, then the title over the subtitle; a click anywhere on it ticks.
class LinhaMarcavel : public QWidget {
public:
    // The item's id becomes the box's object name, which is the key caixaDe searches by. The
    // initial tick is set before anyone can connect to the box, so building a row reports no
    // change.
    LinhaMarcavel(const QString& id, const QString& titulo, const QString& subtitulo, bool marcado)
        : m_caixa(new QCheckBox) {
        setObjectName(QStringLiteral("linhaMarcavel"));
        m_caixa->setObjectName(id);
        m_caixa->setChecked(marcado);
        m_caixa->setAccessibleName(titulo);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 4, 0, 4);
        h->setSpacing(10);
        h->addWidget(m_caixa, 0, Qt::AlignTop);
        auto* v = new QVBoxLayout;
        v->setSpacing(1);
        v->addWidget(homeTexto(titulo, &AppColorsOf::textPrimary, appFont(13.5, QFont::DemiBold), {}, 1));
        v->addWidget(homeTexto(subtitulo, &AppColorsOf::textSecondary, appFont(12), {}, 1));
        h->addLayout(v, 1);
        setCursor(Qt::PointingHandCursor);
        // The box takes the dialog's tokens, not the application's palette (a wide window stays light in
        // the dark theme).
        const auto pintar = [caixa = m_caixa] {
            const AppColorsOf c = AppColorsCtx::col(caixa);
            QPalette pal = caixa->palette();
            pal.setColor(QPalette::Base, c.surface());
            pal.setColor(QPalette::Window, c.surface());
            pal.setColor(QPalette::Text, c.textPrimary());
            pal.setColor(QPalette::WindowText, c.textPrimary());
            pal.setColor(QPalette::Highlight, c.primary());
            caixa->setPalette(pal);
        };
        // Run once for the initial colours and also handed to the watcher as its callback. It
        // captures the box pointer by value, so it does not depend on this constructor's scope.
        pintar();
        new TokenContextWatcher(m_caixa, pintar);
    }
    QCheckBox* caixa() const { return m_caixa; }

protected:
    // Handles a release on the row outside the box itself. The pointer must still be inside the
    // row, so a press dragged off it changes nothing. Going through click() rather than setting a
    // state emits the same toggled signal as a direct click on the box, and so reaches marcar by
    // the same path.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_caixa->isEnabled())
            m_caixa->click();
    }

private:
    QCheckBox* m_caixa;
};

QLabel* rotulo(const QString& texto, const QString& nome = {}) {
    return homeTexto(texto, &AppColorsOf::textSecondary, appFont(12.5, QFont::DemiBold), nome);
}

} // namespace

// Both lists are taken by value and moved in, so the dialog works on its own copies for as long as
// it is open. The widgets are created before the first montarItens and atualizar, which use the
// row layout, the note and the summary grid without null checks.
HomePacoteChequeDialog::HomePacoteChequeDialog(QWidget* context, QList<ContaPagar> oferecidas,
                                               QList<CaixaCheque> carteira)
    : AppDialog(context, QStringLiteral("Selecionar conta a pagar"), QStringLiteral("Gerar pacote")),
      m_oferecidas(std::move(oferecidas)), m_carteira(std::move(carteira)) {
    setObjectName(QStringLiteral("pacoteChequeDialog"));
    setPreferredWidth(kLargura);
    // The combo box makes its first item current by itself but does not emit activated for it, so
    // the matching id is seeded here. With no payables the id keeps its default and the box stays
    // empty.
    if (!m_oferecidas.isEmpty())
        m_escolha.contaId = m_oferecidas.first().id;
    auto* b = bodyLayout();

    b->addWidget(rotulo(QStringLiteral("Conta")));
    m_conta = new QComboBox;
    m_conta->setObjectName(QStringLiteral("conta"));
    m_conta->setItemDelegate(new ContaDelegate(m_conta));
    // Items are added in the order of m_oferecidas, which lets escolherConta use the box's index
    // directly as an index into that list. Sorting or filtering the box alone would select the
    // wrong payable.
    for (const ContaPagar& c : m_oferecidas) {
        m_conta->addItem(c.descricao, c.id);
        const int i = m_conta->count() - 1;
        m_conta->setItemData(i, fmtBrlPrefixed(pacote::saldoDaConta(c)), SaldoRole);
        m_conta->setItemData(i, QStringLiteral("vence ") + fmtDateBr(c.vencimento), VenceRole);
    }
    m_conta->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_conta->view()->setMinimumWidth(kLargura - 2 * kPadding);
    // activated is emitted only for a choice by the user, not for setCurrentIndex, so
    // escolherConta can move the box itself without being called again.
    connect(m_conta, &QComboBox::activated, this, &HomePacoteChequeDialog::escolherConta);
    b->addWidget(m_conta);

    b->addWidget(rotulo(QStringLiteral("Cheques e creditos em carteira")));
    m_itens = new QVBoxLayout;
    m_itens->setSpacing(0);
    b->addLayout(m_itens);
    m_nota = homeTexto(QStringLiteral("Creditos so podem ser usados no mesmo fornecedor e barco da conta."),
                       &AppColorsOf::textSecondary, appFont(12), QStringLiteral("notaCreditos"));
    b->addWidget(m_nota);

    AppTextFieldOptions o;
    o.keyboardType = TextInputType::number(false, true);
    o.formatters = {std::make_shared<MoneyInputFormatter>()};
    o.prefixText = QStringLiteral("R$ ");
    m_complemento = new AppTextField(QStringLiteral("Complemento do Caixa Principal"), o);
    m_complemento->setObjectName(QStringLiteral("complemento"));
    if (QLineEdit* l = m_complemento->lineEdit())
        l->setPlaceholderText(QStringLiteral("0,00"));
    // The amount is kept as the text typed. Only the summary is refreshed, so typing does not
    // rebuild the tick rows.
    connect(m_complemento, &AppTextField::textChanged, this, [this](const QString& t) {
        m_escolha.complemento = t;
        atualizar();
    });
    b->addWidget(m_complemento);

    b->addWidget(new AppDivider);
    m_linhas = new QGridLayout;
    m_linhas->setHorizontalSpacing(12);
    m_linhas->setVerticalSpacing(6);
    m_linhas->setColumnStretch(0, 1);
    b->addLayout(m_linhas);

    // The summary labels get their colours when they are built, so the callback rebuilds them
    // through atualizar instead of merely repainting.
    new TokenContextWatcher(this, [this] { atualizar(); });
    montarItens();
    atualizar();
}

// Serves both the box's signal and direct callers. An index outside the list, or a call while
// busy, is ignored and leaves the selection as it was.
void HomePacoteChequeDialog::escolherConta(int indice) {
    if (m_busy || indice < 0 || indice >= m_oferecidas.size())
        return;
    m_escolha.contaId = m_oferecidas.at(indice).id;
    if (m_conta->currentIndex() != indice)
        m_conta->setCurrentIndex(indice);
    // The rows come first because the credits on offer depend on the payable; atualizar does not
    // touch the rows.
    montarItens();
    atualizar();
}

// Serves both a box's toggled signal and direct callers, and does nothing while busy. Removing the
// id before appending it keeps a single entry however often the same state is reported.
void HomePacoteChequeDialog::marcar(const QString& itemId, bool marcado) {
    if (m_busy)
        return;
    // The wallet decides which of the two lists the id belongs to; an id not found there is filed
    // with the cheques.
    bool credito = false;
    for (const CaixaCheque& c : m_carteira)
        if (c.id == itemId)
            credito = c.isCreditoFornecedor();
    QStringList& lista = credito ? m_escolha.creditos : m_escolha.cheques;
    lista.removeAll(itemId);
    if (marcado)
        lista.append(itemId);
    // A direct call has to bring the box into line. setChecked emits toggled, which enters marcar
    // once more with the same value; by then the box agrees, so the recursion ends there.
    if (QCheckBox* c = caixaDe(itemId); c && c->isChecked() != marcado)
        c->setChecked(marcado);
    atualizar();
}

// Returns null for an item that has no row now, such as a credit not offered for the current
// payable.
QCheckBox* HomePacoteChequeDialog::caixaDe(const QString& itemId) const {
    for (QCheckBox* c : caixas())
        if (c->objectName() == itemId)
            return c;
    return nullptr;
}

// Walks the layout instead of searching the dialog's children, because rows removed by montarItens
// remain children until their deferred deletion and would otherwise be found too.
QList<QCheckBox*> HomePacoteChequeDialog::caixas() const {
    QList<QCheckBox*> out;
    for (int i = 0; i < m_itens->count(); ++i)
        if (QWidget* w = m_itens->itemAt(i)->widget())
            if (auto* c = w->findChild<QCheckBox*>())
                out.append(c);
    return out;
}

// Recomputes the summary first, since the rows are built from the cheques and credits it lists.
// Ticks are restored from m_escolha, so a cheque stays ticked when the payable changes.
void HomePacoteChequeDialog::montarItens() {
    m_resumo = pacote::resumir(m_oferecidas, m_carteira, m_escolha);
    // Credits of another supplier or boat leave the selection with the payable that offered them.
    m_escolha.creditos = m_resumo.creditosEscolhidos;
    // takeAt hands over the layout item but not its widget, so each is released separately. The
    // widget is hidden at once because deleteLater waits for the event loop, and the old row would
    // stay visible until then.
    while (QLayoutItem* item = m_itens->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const auto adicionar = [this](const CaixaCheque& item, const QString& titulo, const QString& subtitulo,
                                  bool marcado) {
        auto* linha = new LinhaMarcavel(item.id, titulo, subtitulo, marcado);
        linha->caixa()->setEnabled(!m_busy);
        // The id is copied for the lambda because item refers to an element of m_resumo, which the
        // next atualizar replaces.
        const QString id = item.id;
        connect(linha->caixa(), &QCheckBox::toggled, this, [this, id](bool v) { marcar(id, v); });
        m_itens->addWidget(linha);
    };
    // Building rows must not trigger marcar: it would run atualizar and replace m_resumo while
    // this loop is reading it. Connecting only after the initial tick is set ensures that.
    for (const CaixaCheque& c : m_resumo.cheques)
        adicionar(c,
                  QStringLiteral("CH ") + c.numeroCheque + QStringLiteral(" · ") +
                      c.compradorNome.value_or(c.descricao),
                  fmtBrlPrefixed(c.valor) + QStringLiteral(" · vence ") + fmtDateBr(c.vencimento),
                  m_escolha.cheques.contains(c.id));
    for (const CaixaCheque& c : m_resumo.creditos)
        adicionar(c, QStringLiteral("Credito · ") + c.fornecedorNome.value_or(c.descricao),
                  fmtBrlPrefixed(c.valor) + QStringLiteral(" · somente mesmo fornecedor e barco"),
                  m_escolha.creditos.contains(c.id));
    m_nota->setVisible(!m_resumo.creditos.isEmpty());
}

// Recomputes everything derived from the selection, then redraws the summary and sets the button.
// It leaves the tick rows alone, so it can run from inside a box's own toggled signal.
void HomePacoteChequeDialog::atualizar() {
    m_resumo = pacote::resumir(m_oferecidas, m_carteira, m_escolha);
    m_escolha.creditos = m_resumo.creditosEscolhidos;
    montarResumo();
    AppButton* acao = actionButton();
    acao->setEnabled(!m_busy && m_resumo.podeGerar);
    // Only the Disabled colour group is changed, so the palette needs no resetting when the button
    // becomes enabled again.
    if (!m_resumo.podeGerar) {
        QPalette pal = acao->palette();
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgba(kAcaoDesligada));
        acao->setPalette(pal);
    }
}

void HomePacoteChequeDialog::montarResumo() {
    while (QLayoutItem* item = m_linhas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Cleared along with the grid because its size gives the next row number. With credits of
    // 300,00 and 200,00 missing, the balance takes row 0, the total row 1, the credits row 2 and
    // the missing amount row 3.
    m_textosResumo.clear();
    const AppColorsOf c = AppColorsCtx::col(this);
    const auto linha = [&](const QString& rotuloTexto, Dinheiro valor, const QColor& cor) {
        const int r = int(m_textosResumo.size());
        auto* l = new QLabel(rotuloTexto);
        l->setFont(appFont(13));
        setTextColor(l, c.textSecondary());
        auto* v = new QLabel(fmtBrlPrefixed(valor));
        v->setObjectName(QStringLiteral("resumoValor"));
        v->setFont(appFont(13.5, QFont::ExtraBold));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColor(v, cor);
        m_linhas->addWidget(l, r, 0);
        m_linhas->addWidget(v, r, 1);
        m_textosResumo.append({rotuloTexto, v->text()});
    };
    linha(QStringLiteral("Saldo da conta"), m_resumo.saldo, c.textPrimary());
    linha(QStringLiteral("Total selecionado"), m_resumo.total, c.textPrimary());
    if (m_resumo.totalCreditos > Dinheiro())
        linha(QStringLiteral("Creditos usados"), m_resumo.totalCreditos, c.successText());
    // At most one closing line appears, and a missing amount takes precedence over an excess,
    // which in turn comes before the closed state.
    if (m_resumo.falta > Dinheiro())
        linha(QStringLiteral("Falta para completar"), m_resumo.falta, c.warning());
    else if (m_resumo.excesso > Dinheiro())
        linha(QStringLiteral("Passou do valor"), m_resumo.excesso, c.successText());
    else if (m_resumo.fechada)
        linha(QStringLiteral("Conta fechada"), m_resumo.total, c.successText());
}

QList<QPair<QString, QString>> HomePacoteChequeDialog::linhasResumo() const {
    return m_textosResumo;
}

// The flag is set first because atualizar, marcar, escolherConta and reject all test it. Ticks and
// typed text are not cleared in either direction.
void HomePacoteChequeDialog::setBusy(bool busy) {
    m_busy = busy;
    setBarrierDismisses(!busy);
    m_conta->setEnabled(!busy);
    m_complemento->setEnabled(!busy);
    for (QCheckBox* c : caixas())
        c->setEnabled(!busy);
    cancelButton()->setEnabled(!busy);
    actionButton()->setText(busy ? QStringLiteral("Enviando...") : QStringLiteral("Gerar pacote"));
    // Comes last and settles the action button: after a write ends it is enabled again only if the
    // selection can still produce a bundle.
    atualizar();
}

void HomePacoteChequeDialog::reject() {
    // Until the write has a definite answer the dialog cannot be closed.
    if (!m_busy)
        AppDialog::reject();
}

#include "moc_home_pacote_cheque_dialog.cpp"
