/*
 * Draws the sales being entered as cards: a collapsed one for a saved sale, a form for an open
 * one. reconstruirCartoes gives each sale a key made of its own key and the shape from
 * formaDoCartao; a card whose key is still there is refilled by preencherCartao, and any other is
 * built by cartao. Controls remember the sale's key and find its index when used, because the list
 * can change under them. The keyboard focus is noted before a redraw and given back after it.
 * While a picker's sheet is open the redraw waits, and pickerAberto runs it once the sheet is
 * destroyed.
 */
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "features/viagens/presentation/vendas_lancar_screen.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_place_keeper.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

using vendas_lancar::linhaH;
using vendas_lancar::rotulo;

namespace {

// The product that opcoesProdutos offers without a fish id.
const QString kGalha = QStringLiteral("Galha");

// Digits only: the count field.
class SoDigitos final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& old, const TextEditingValue& n) const override {
        // isDigit alone accepts the digits of other scripts, hence the limit to codes below 128.
        // One refused character rejects the whole edit: pasting "1a2" leaves the field as it was.
        // An empty text passes, so the field can be cleared.
        for (const QChar ch : n.text)
            if (!(ch.isDigit() && ch.unicode() < 128))
                return old;
        return n;
    }
};

QToolButton* botaoIcone(AppGlyph glyph, AppColorToken cor, const QString& objectName, const QString& tip) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    setIconToken(b, appIcon(glyph), 18, cor);
    b->setIconSize(QSize(18, 18));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// One line of text cut with an ellipsis at the label's width (the collapsed sale's title and detail).
class LinhaCortada final : public QLabel {
public:
    using QLabel::QLabel;
    // A plain label asks for at least its text's width, which would keep the card from getting
    // narrower. A minimum width of 0 lets the layout shrink it, and paintEvent cuts the text to
    // fit.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // The end of the text that is never cut (a sale's figures): the cut falls before it.
    void manterFim(const QString& fim) { m_fim = fim; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm = fontMetrics();
        // The width left for the start of the text once the fixed end is drawn: in a label 200
        // wide with an end of 80, the start gets 120. It can be zero or negative in a very narrow
        // label.
        const int resto = width() - fm.horizontalAdvance(m_fim);
        QString visivel = fm.elidedText(text(), Qt::ElideRight, width());
        // Only a text that had to be cut is put together again as a cut start plus the whole end.
        // If the end alone fills the label, or the text does not finish with it, the plain cut at
        // the right stays. text() keeps the full string throughout.
        if (!m_fim.isEmpty() && text().endsWith(m_fim) && resto > 0 && visivel != text())
            visivel = fm.elidedText(text().chopped(m_fim.size()), Qt::ElideRight, resto) + m_fim;
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, visivel);
    }

private:
    QString m_fim;
};

} // namespace

// ------------------------------------------------------------------------------------------------ cards

// Each sale keeps its card while the card's form is the same: a reload, a register change or another sale's
// edit fills it, so the field being typed in keeps the focus. A card whose form changed (saved, opened, an
// item added or removed, a product turned "Galha") is built anew: the form is part of the card's key.
void VendasLancarScreen::reconstruirCartoes() {
    // A redraw could delete the picker whose sheet is open, and the choice would be lost. It is
    // put off by a flag that pickerAberto reads when the sheet goes; only the summary is brought
    // up to date now.
    if (m_sheetAberta && m_sheetAberta->isVisible()) {
        m_redesenharDepois = true;
        atualizarResumo();
        return;
    }
    m_redesenharDepois = false;
    // Must come before m_cartaoDaVenda is cleared below, since lugarDoFoco searches that map for
    // the card holding the focus.
    const std::optional<LugarDoFoco> lugar = lugarDoFoco();
    // Becomes null if the widget is deleted with its old card, so the test after the redraw can
    // tell a lost focus from one that stayed.
    const QPointer<QWidget> focoAntes = QApplication::focusWidget();
    // The empty-list text is made on the first run and kept; later runs only show or hide it.
    if (!m_semVendas) {
        m_semVendas = rotulo(
            QStringLiteral("Nenhuma venda lançada.\nUse o botão Adicionar para registrar a primeira venda."));
        m_semVendas->setObjectName(QStringLiteral("semVendas"));
        m_semVendas->setAlignment(Qt::AlignCenter);
        setTextToken(m_semVendas, &AppColorsOf::textSecondary);
        m_cartoesLayout->addWidget(m_semVendas);
    }
    m_semVendas->setVisible(m_vendas.isEmpty());
    m_totaisVenda.clear();
    m_cartaoDaVenda.clear();
    m_cartoesPorChave.begin();
    for (int i = 0; i < m_vendas.size(); ++i) {
        bool novo = false;
        // The key joins the sale and its shape. Adding a fish turns the shape from "aberta:p" into
        // "aberta:pp", so the old card is no longer found and a new one is built, while typing a
        // weight changes nothing in the key. The separator differs from the one used inside the
        // shape.
        QWidget* w = m_cartoesPorChave.row(m_vendas[i].idempotencyKey + QChar(0x1e) + formaDoCartao(i), [&] {
            novo = true;
            return cartao(i);
        });
        // A card just built already shows its sale; only a kept one may be behind it.
        if (!novo)
            preencherCartao(w, i);
        // A kept card can have moved up or down, so its name is set again from the present index.
        w->setObjectName(QStringLiteral("venda%1").arg(i));
        m_cartaoDaVenda.insert(m_vendas[i].idempotencyKey, w);
        // One entry for each sale, in the order of m_vendas. A collapsed card has no such label,
        // so its entry is null and a reader of the list must test for that.
        m_totaisVenda.append(w->findChild<QLabel*>(QStringLiteral("totalVenda")));
    }
    m_cartoesPorChave.end();
    atualizarResumo();
    // The card the keys were in was made anew: they go to the same control in it.
    if (lugar && !isShownNow(focoAntes))
        devolverFoco(*lugar);
}

std::optional<VendasLancarScreen::LugarDoFoco> VendasLancarScreen::lugarDoFoco() const {
    QWidget* foco = QApplication::focusWidget();
    // With the focus outside the cards there is nothing to give back, and the redraw must not pull
    // it in.
    if (!foco || !m_cartoes->isAncestorOf(foco))
        return std::nullopt;
    for (auto it = m_cartaoDaVenda.constBegin(); it != m_cartaoDaVenda.constEnd(); ++it) {
        QWidget* cartao = it.value();
        if (!cartao || (cartao != foco && !cartao->isAncestorOf(foco)))
            continue;
        LugarDoFoco lugar{it.key(), -1, QString()};
        // Climbs from the focused widget to the card. The innermost named control is kept, and an
        // ancestor named "item" plus a number gives the item. Typing in the weight of the second
        // fish starts in the inner editor, passes "kg" and then "item1", and gives control "kg" in
        // item 1.
        for (QWidget* w = foco; w && w != cartao; w = w->parentWidget()) {
            const QString nome = w->objectName();
            const bool controle = qobject_cast<AppTextField*>(w) || qobject_cast<PickerField*>(w) ||
                                  qobject_cast<QAbstractButton*>(w);
            if (lugar.controle.isEmpty() && controle && !nome.isEmpty())
                lugar.controle = nome;
            bool numero = false;
            // The number flag is what tells a real item container from another name that merely
            // starts with "item".
            const int item = nome.startsWith(QLatin1String("item")) ? nome.mid(4).toInt(&numero) : -1;
            if (numero)
                lugar.item = item;
        }
        return lugar;
    }
    return std::nullopt;
}

void VendasLancarScreen::devolverFoco(const LugarDoFoco& lugar) {
    QWidget* cartao = m_cartaoDaVenda.value(lugar.venda);
    if (!cartao)
        return; // the sale left: the keys stay where the kit put them, next to where it was
    // If the item was removed this is null, the search below is skipped, and the card's first
    // control is used.
    QWidget* onde =
        lugar.item >= 0 ? cartao->findChild<QWidget*>(QStringLiteral("item%1").arg(lugar.item)) : cartao;
    QWidget* alvo = nullptr;
    if (onde && !lugar.controle.isEmpty())
        for (QWidget* w : onde->findChildren<QWidget*>(lugar.controle)) {
            // A text field takes its focus in its inner editor, so that is the widget to test and
            // to focus; the other controls take it themselves.
            QWidget* foco = qobject_cast<AppTextField*>(w) ? static_cast<AppTextField*>(w)->editor() : w;
            if (foco && isShownNow(foco) && foco->isEnabled() && (foco->focusPolicy() & Qt::TabFocus)) {
                alvo = foco;
                break;
            }
        }
    // Happens when the new card lacks the old control: after saving, the collapsed card has no
    // "salvar" button, so its edit button gets the focus instead.
    if (!alvo)
        alvo = primeiroControle(cartao);
    // A collapsed card outside the sales window has no control at all, so the focus then goes to
    // the nearest place outside it.
    if (alvo)
        alvo->setFocus(Qt::OtherFocusReason);
    else
        AppFocusReturn(cartao).giveToNearest();
}

QWidget* VendasLancarScreen::primeiroControle(QWidget* cartao) {
    if (!cartao)
        return nullptr;
    // The first usable button is only a second choice. In an open card the delete button comes
    // first in the heading, yet the focus should land on the client picker, so the search goes on
    // until it meets a picker or a line edit.
    QWidget* botao = nullptr;
    for (QWidget* w : cartao->findChildren<QWidget*>()) {
        if (!isShownNow(w) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<PickerField*>(w) || qobject_cast<QLineEdit*>(w))
            return w;
        if (!botao)
            botao = w;
    }
    return botao;
}

void VendasLancarScreen::pickerAberto(AppSheet* sheet) {
    m_sheetAberta = sheet;
    // The sheet goes after its choice reached the sale (which draws the cards again), or after it closed
    // without one: what changed meanwhile shows then.
    connect(sheet, &QObject::destroyed, this, [this, objeto = static_cast<QObject*>(sheet)] {
        // The sheet is already being destroyed, so its address is only compared, never followed.
        // The comparison keeps this signal from clearing the entry of another sheet opened in the
        // meantime.
        if (static_cast<QObject*>(m_sheetAberta.data()) == objeto)
            m_sheetAberta = nullptr;
        // Runs the redraw that was put off. If another sheet is open by now, reconstruirCartoes
        // puts it off again.
        if (m_redesenharDepois)
            reconstruirCartoes();
    });
}

int VendasLancarScreen::indiceDaVenda(const QString& chave) const {
    for (int i = 0; i < m_vendas.size(); ++i)
        if (m_vendas[i].idempotencyKey == chave)
            return i;
    // The sale left after the control was built. The handlers pass this result straight on, so the
    // methods that take an index have to accept -1.
    return -1;
}

QWidget* VendasLancarScreen::cartao(int indice) {
    QWidget* w = m_vendas[indice].salva ? cartaoSalvo(indice) : cartaoAberto(indice);
    w->setObjectName(QStringLiteral("venda%1").arg(indice));
    return w;
}

QWidget* VendasLancarScreen::cartaoSalvo(int indice) {
    const VendaEntry& v = m_vendas[indice];
    // Copied, because the buttons outlive the reference above: m_vendas may be changed or refilled
    // while the card stands.
    const QString chave = v.idempotencyKey;
    // Items without a product are left out of the names but still count in the title's number of
    // items.
    QStringList produtos;
    for (const auto& i : v.itens)
        if (!i.produto.trimmed().isEmpty())
            produtos.append(i.produto.trimmed());
    const QString textoProdutos =
        produtos.isEmpty() ? QStringLiteral("Sem peixe") : produtos.join(QStringLiteral(", "));
    // One item puts the product first, as in "Atum · Peixaria"; three items give "Peixaria · 3
    // itens", with the products left to the detail line.
    const QString titulo =
        v.itens.size() == 1
            ? textoProdutos + QStringLiteral(" · ") + v.cliente
            : v.cliente + QStringLiteral(" · ") + QString::number(v.itens.size()) + QStringLiteral(" itens");
    QStringList figuras;
    // A count of zero is left out, as "Galha" items have no count field; weight and amount are
    // shown even at zero.
    if (v.qtd() > 0)
        figuras.append(fmtQtdVenda(v.qtd()));
    figuras.append(fmtPesoVenda(v.kg()));
    figuras.append(fmtBrlPrefixed(v.total()));
    // The detail ends with the same list that manterFim gets below. The two must stay equal,
    // separator included, or LinhaCortada no longer recognises the end and cuts the figures too.
    const QStringList detalhe = QStringList{textoProdutos} + figuras;

    auto* corpo = new QWidget;
    auto* l = new QHBoxLayout(corpo);
    l->setContentsMargins(0, 0, 0, 0);
    auto* textos = new QWidget;
    auto* tl = new QVBoxLayout(textos);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* t = new LinhaCortada(titulo);
    t->setFont(appFont(15, QFont::Bold));
    t->setObjectName(QStringLiteral("titulo"));
    // Ignoring the text's own width makes the label take what the buttons leave, instead of
    // pushing them out of a narrow card.
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tl->addWidget(t);
    auto* d = new LinhaCortada(detalhe.join(QStringLiteral(" · ")));
    d->setFont(appFont(13));
    d->setObjectName(QStringLiteral("detalhe"));
    // A narrow card cuts the products, never the sale's count, weight and amount.
    d->manterFim(QStringLiteral(" · ") + figuras.join(QStringLiteral(" · ")));
    d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextToken(d, &AppColorsOf::textSecondary);
    tl->addWidget(d);
    l->addWidget(textos, 1);
    // Outside the sales window the service refuses any change: the saved sale is shown, not offered.
    if (m_editavel) {
        auto* editar = botaoIcone(AppGlyph::Edit, &AppColorsOf::primary, QStringLiteral("editar"),
                                  QStringLiteral("Editar"));
        // The local button has the method's name and hides it, so the call has to go through this.
        connect(editar, &QToolButton::clicked, this, [this, chave] { this->editar(indiceDaVenda(chave)); });
        l->addWidget(editar);
        auto* excluir = botaoIcone(AppGlyph::Delete, &AppColorsOf::danger, QStringLiteral("excluir"),
                                   QStringLiteral("Excluir"));
        connect(excluir, &QToolButton::clicked, this, [this, chave] { remover(indiceDaVenda(chave)); });
        l->addWidget(excluir);
    }
    return AppCard::flat(corpo);
}

QWidget* VendasLancarScreen::cartaoAberto(int indice) {
    const VendaEntry& v = m_vendas[indice];
    const QString chave = v.idempotencyKey;
    auto* corpo = new QWidget;
    auto* l = new QVBoxLayout(corpo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* excluir = botaoIcone(AppGlyph::Delete, &AppColorsOf::danger, QStringLiteral("excluir"),
                               QStringLiteral("Excluir venda"));
    connect(excluir, &QToolButton::clicked, this, [this, chave] { remover(indiceDaVenda(chave)); });
    // The number is the sale's place in the list, not part of the card's shape; preencherCartao
    // writes it again when the place changes.
    auto* titulo = rotulo(QStringLiteral("Venda %1").arg(indice + 1), 15, QFont::Bold);
    titulo->setObjectName(QStringLiteral("tituloVenda"));
    l->addWidget(linhaH(titulo, excluir));

    l->addWidget(rotulo(QStringLiteral("Cliente"), 13, QFont::DemiBold));
    // The choice finds its sale by key: a reload while the sheet was open may have moved it.
    auto* cliente =
        new PickerField(v.cliente, QStringLiteral("Selecione..."), opcoesClientes(),
                        [this, chave](const OpcaoPicker& o) { escolherCliente(indiceDaVenda(chave), o); });
    cliente->setObjectName(QStringLiteral("cliente"));
    connect(cliente, &PickerField::sheetAberta, this, [this, cliente](AppSheet* sheet) {
        // Each sheet opened from a card has to be reported here, or a redraw could take away the
        // picker under it.
        pickerAberto(sheet);
        Q_EMIT picker(cliente);
    });
    l->addWidget(cliente);

    auto* addItem = new AppButton(QStringLiteral("+ Adicionar peixe"), AppButton::Kind::Outlined);
    addItem->setObjectName(QStringLiteral("adicionarItem"));
    connect(addItem, &QPushButton::clicked, this, [this, chave] { adicionarItem(indiceDaVenda(chave)); });
    l->addWidget(linhaH(rotulo(QStringLiteral("Peixes / Subprodutos"), 13, QFont::DemiBold), addItem));
    for (int i = 0; i < v.itens.size(); ++i)
        l->addWidget(itemForm(indice, i));

    auto* salvar = new AppButton(QStringLiteral("Salvar venda"), AppButton::Kind::Filled);
    salvar->setObjectName(QStringLiteral("salvar"));
    connect(salvar, &QPushButton::clicked, this, [this, chave] { this->salvar(indiceDaVenda(chave)); });
    l->addWidget(salvar);
    auto* total = rotulo(QString(), 14, QFont::Bold);
    total->setObjectName(QStringLiteral("totalVenda"));
    total->setAlignment(Qt::AlignRight);
    setTextToken(total, &AppColorsOf::successText);
    auto* totalRow = linhaH(rotulo(QStringLiteral("Total da venda"), 14), total, 0, 1);
    l->addWidget(totalRow);
    // Comes after addWidget gave the row a parent: showing a widget without one would open it as a
    // window. With a total of zero the row is hidden, but its label still exists and
    // reconstruirCartoes still finds it.
    totalRow->setVisible(v.total() > 0);
    total->setText(fmtBrlPrefixed(v.total()));
    return AppCard::elevated(corpo);
}

QWidget* VendasLancarScreen::itemForm(int venda, int item) {
    const VendaItemEntry& it = m_vendas[venda].itens[item];
    const QString chave = m_vendas[venda].idempotencyKey;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("item%1").arg(item));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, item > 0 ? 8 : 0, 0, 0);
    l->setSpacing(6);
    QToolButton* remover = nullptr;
    // The last item cannot be removed, so a sale being entered keeps at least one. The heading row
    // then gets a null button.
    if (m_vendas[venda].itens.size() > 1) {
        remover = botaoIcone(AppGlyph::Delete, &AppColorsOf::danger, QStringLiteral("removerItem"),
                             QStringLiteral("Remover item"));
        // The item is held by index, unlike the sale: a card lasts only while the number and kinds
        // of its items are the same, so the index goes on naming the item drawn here.
        connect(remover, &QToolButton::clicked, this,
                [this, chave, item] { removerItem(indiceDaVenda(chave), item); });
    }
    l->addWidget(linhaH(rotulo(QStringLiteral("Item %1").arg(item + 1), 13, QFont::Bold), remover));
    l->addWidget(rotulo(QStringLiteral("Peixe / Subproduto"), 12));
    auto* produto = new PickerField(
        it.produto, QStringLiteral("Produto..."), opcoesProdutos(),
        [this, chave, item](const OpcaoPicker& o) { escolherProduto(indiceDaVenda(chave), item, o); });
    produto->setObjectName(QStringLiteral("produto"));
    connect(produto, &PickerField::sheetAberta, this, [this, produto](AppSheet* sheet) {
        pickerAberto(sheet);
        Q_EMIT picker(produto);
    });
    l->addWidget(produto);

    // qual tells editarTexto which text of the item was typed: 0 is the count, 1 the weight and 2
    // the price.
    auto campo = [this, chave, item](const QString& label, int qual, TextInputFormatterList f,
                                     const QString& texto, const QString& nome) {
        AppTextFieldOptions o;
        o.keyboardType = TextInputType::number();
        o.formatters = std::move(f);
        o.textAlign = Qt::AlignCenter;
        auto* field = new AppTextField(label, o);
        field->setObjectName(nome);
        // Filled before the signal is connected, so that the first text does not come back as if
        // it had been typed.
        field->setText(texto);
        // Remembers the text the sale last gave the field, which preencherCartao compares with to
        // avoid writing it again.
        field->setProperty("valor", texto);
        connect(field, &AppTextField::textChanged, this, [this, chave, item, qual](const QString& t) {
            editarTexto(indiceDaVenda(chave), item, qual, t);
        });
        return field;
    };
    auto* kg = campo(QStringLiteral("Peso real kg"), 1, {std::make_shared<PesoVendaInputFormatter>()},
                     it.kgTexto, QStringLiteral("kg"));
    auto* preco = campo(QStringLiteral("Preço/kg"), 2, {std::make_shared<PrecoVendaInputFormatter>()},
                        it.precoTexto, QStringLiteral("preco"));
    // "Galha" is sold by weight alone, so it has no count field and its weight and price share a
    // line. The same test picks the letter in formaDoCartao, and so a product that turns into or
    // out of it rebuilds the card.
    if (it.ehGalha()) {
        l->addWidget(linhaH(kg, preco, 1, 1));
    } else {
        auto* qtd = campo(QStringLiteral("Qtd"), 0, {std::make_shared<SoDigitos>()}, it.qtdTexto,
                          QStringLiteral("qtd"));
        l->addWidget(linhaH(qtd, kg, 1, 1));
        l->addWidget(preco);
    }
    return w;
}

QList<OpcaoPicker> VendasLancarScreen::opcoesClientes() const {
    QList<OpcaoPicker> clientes;
    for (const CompradorItem& cp : m_compradores)
        if (cp.ativo)
            clientes.append({cp.nome, cp.id});
    return clientes;
}

QList<OpcaoPicker> VendasLancarScreen::opcoesProdutos() const {
    QList<OpcaoPicker> produtos;
    const QStringList nomes = produtosVendaFromPeixes(m_peixes);
    for (const QString& nome : nomes) {
        // Stays empty for "Galha" and for a name that no active fish carries. Names are trimmed
        // before the comparison.
        std::optional<QString> id;
        if (nome != kGalha)
            for (const PeixeItem& p : m_peixes)
                if (p.ativo && p.nome.trimmed() == nome)
                    id = p.id; // the last of the name, as the body's lookup
        produtos.append({nome, id});
    }
    return produtos;
}

// A saved card shows its texts and offers its actions by the mode; an open one is a form whose fields and
// items are its shape.
QString VendasLancarScreen::formaDoCartao(int indice) const {
    const VendaEntry& v = m_vendas[indice];
    if (v.salva) {
        // preencherCartao leaves saved cards alone, so whatever text one shows must be part of its
        // shape; a text missing here would go stale on a kept card. The mode is in it because it
        // decides whether the buttons exist.
        QStringList partes{QStringLiteral("salva"),
                           m_editavel ? QStringLiteral("1") : QStringLiteral("0"),
                           v.cliente,
                           fmtQtdVenda(v.qtd()),
                           fmtPesoVenda(v.kg()),
                           fmtBrlPrefixed(v.total())};
        for (const auto& i : v.itens)
            partes.append(i.produto.trimmed());
        return partes.join(QChar(0x1f));
    }
    QString forma = QStringLiteral("aberta:");
    // One letter for each item, in order: a "Galha" between two other products gives "aberta:pgp".
    // Typed values are left out on purpose, since including them would rebuild the form at each
    // keystroke.
    for (const auto& i : v.itens)
        forma += i.ehGalha() ? QLatin1Char('g') : QLatin1Char('p');
    return forma;
}

void VendasLancarScreen::preencherCartao(QWidget* cartao, int indice) {
    const VendaEntry& v = m_vendas[indice];
    if (v.salva)
        return; // its texts are its shape
    if (auto* titulo = cartao->findChild<QLabel*>(QStringLiteral("tituloVenda")))
        titulo->setText(QStringLiteral("Venda %1").arg(indice + 1));
    if (auto* cliente = cartao->findChild<PickerField*>(QStringLiteral("cliente")))
        cliente->preencher(v.cliente, opcoesClientes());
    // Worked out once for all items, as each call goes through the whole fish list.
    const QList<OpcaoPicker> produtos = opcoesProdutos();
    for (int i = 0; i < v.itens.size(); ++i) {
        auto* item = cartao->findChild<QWidget*>(QStringLiteral("item%1").arg(i));
        if (!item)
            continue;
        const VendaItemEntry& it = v.itens[i];
        if (auto* produto = item->findChild<PickerField*>(QStringLiteral("produto")))
            produto->preencher(it.produto, produtos);
        // Each keystroke goes into the sale, so a field differs from its sale only when the sale was
        // replaced under it; a value shown before is not shown again over what the field made of it.
        const auto texto = [item](const QString& nome, const QString& valor) {
            auto* f = item->findChild<AppTextField*>(nome);
            if (!f)
                return;
            // Both tests are needed. If the sale gave "1.50" and the field's formatter made "1,50"
            // of it, the texts differ at each redraw, but the remembered value is still "1.50", so
            // the field and its cursor are left alone.
            if (f->text() != valor && f->property("valor").toString() != valor) {
                // Without this, setText would send textChanged to editarTexto, and a value coming
                // from the sale would be taken for one the user typed.
                const QSignalBlocker bloqueio(f);
                f->setText(valor);
            }
            // Recorded even when nothing was written, so that after typing the remembered value
            // follows the sale and a later replacement is noticed.
            f->setProperty("valor", valor);
        };
        texto(QStringLiteral("qtd"), it.qtdTexto);
        texto(QStringLiteral("kg"), it.kgTexto);
        texto(QStringLiteral("preco"), it.precoTexto);
    }
}
