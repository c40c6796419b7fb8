/*
 * Lets the user edit a sale already made and turns what was typed into the body of the update. The
 * constructor fills the buyer, date and justification fields and hands each stored item to
 * adicionarLinha, which builds one block of editors per item. On save, validar collects the raw
 * texts through linhas() and passes them to corpoEdicaoVenda, a free function that touches no
 * widget and returns either the body or a message. A message is shown in the dialog, which stays
 * open; a body is kept in m_corpo and the dialog is accepted. The list m_linhas is the shared
 * state: its order gives the titles on screen, the order of the items sent and the numbers in the
 * messages.
 */
#include "features/viagens/presentation/editar_venda_dialog.h"

#include "core/clock/clock_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/viagens/data/venda_entry.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Digits, "," and "." only: the amounts of the edit dialog.
class SoNumero final : public TextInputFormatter {
public:
    // One foreign character refuses the whole change, so pasting "12 kg" leaves the field as it
    // was instead of keeping "12". Repeated separators such as "1,2,3" pass here; the reading of
    // the number is left to parseNum.
    TextEditingValue formatEditUpdate(const TextEditingValue& old, const TextEditingValue& n) const override {
        for (const QChar ch : n.text)
            if (!((ch.isDigit() && ch.unicode() < 128) || ch == QLatin1Char(',') || ch == QLatin1Char('.')))
                return old;
        return n;
    }
};

} // namespace

// Lines are checked in order and the first fault ends the work, so the user sees one message at a
// time and a body is returned only when every line has passed.
std::variant<VendaEnvio, QString> corpoEdicaoVenda(const std::optional<QString>& compradorId,
                                                   const QString& data, const QList<LinhaEdicao>& linhas,
                                                   const QString& justificativa,
                                                   const QList<PeixeItem>& peixes) {
    // The strict form is tried first, then the one without leading zeros, so "5/3/2024" goes as
    // 2024-03-05. An impossible date such as 31/02/2024 fails both and is refused.
    QDate dia = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        dia = QDate::fromString(data.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!dia.isValid())
        return QStringLiteral("Informe a data da venda em DD/MM/AAAA");
    // Lines carry product names while the body needs ids. A species without an id is left out and
    // so ends in the kCadastreEspecies message below; when two species share a name, the later one
    // wins.
    QHash<QString, QString> peixePorNome;
    for (const PeixeItem& p : peixes)
        if (p.id)
            peixePorNome.insert(p.nome, *p.id);
    VendaEnvio body;
    body.data = dia.toString(QStringLiteral("yyyy-MM-dd"));
    body.compradorId = compradorId;
    // A justification of blanks only leaves the field of the body unset.
    const QString t = justificativa.trimmed();
    if (!t.isEmpty())
        body.justificativaDivergencia = t;
    // The message names the line only when there is a choice: a single line gives "Informe o peso
    // real em kg", the second of three gives "Informe o peso real em kg do item 2".
    const bool varias = linhas.size() > 1;
    for (int n = 0; n < linhas.size(); ++n) {
        const LinhaEdicao& l = linhas[n];
        const QString item = varias ? QStringLiteral(" do item ") + QString::number(n + 1) : QString();
        const bool galha = isGalha(l.produto);
        const double qtd = parseNum(l.qtd), kg = parseNum(l.kg), preco = parseNum(l.preco);
        if (l.produto.trimmed().isEmpty())
            return QStringLiteral("Selecione o produto") + item;
        if (!galha && qtd <= 0)
            return QStringLiteral("Informe a quantidade") + item;
        if (kg <= 0)
            return QStringLiteral("Informe o peso real em kg") + item;
        if (preco <= 0)
            return QStringLiteral("Informe o preço/kg") + item;
        VendaItemEnvio e;
        e.quantidadeKg = kg;
        e.precoKg = Dinheiro(preco);
        // A by-product is sent by its fixed name and flag, with no species id. Its count is
        // optional: 0 leaves quantidade unset instead of sending a zero.
        if (galha) {
            e.subproduto = true;
            e.produtoNome = QStringLiteral("Galha");
            if (qtd > 0)
                e.quantidade = qtd;
        } else {
            // The lookup takes the name exactly as the combo shows it. An old product kept in the
            // combo but no longer among the species is refused here.
            const auto it = peixePorNome.constFind(l.produto);
            if (it == peixePorNome.constEnd())
                return kCadastreEspecies;
            e.peixeId = *it;
            e.quantidade = qtd;
        }
        body.itens.append(e);
    }
    // Each line above either returned a message or appended an item, so this is reached only with
    // an empty list of lines. The dialog itself keeps at least one.
    if (body.itens.isEmpty())
        return QStringLiteral("Informe pelo menos um item com quantidade, peso e preço");
    return body;
}

EditarVendaDialog::EditarVendaDialog(QWidget* context, const VendaFechada& venda,
                                     const QList<PeixeItem>& peixes, const QList<CompradorItem>& compradores)
    : AppDialog(context, QStringLiteral("Editar venda"), QStringLiteral("Salvar")), m_peixes(peixes),
      m_compradorId(venda.compradorId) {
    setObjectName(QStringLiteral("editarVendaDialog"));
    // Must be set before the first adicionarLinha, which offers these products in its combo.
    m_produtos = produtosVendaFromPeixes(peixes);
    QVBoxLayout* body = bodyLayout();
    body->addWidget(rotuloVendas(QStringLiteral("Cliente"), 13, QFont::DemiBold));
    m_cliente = new QComboBox;
    m_cliente->setObjectName(QStringLiteral("cliente"));
    // The blank entry holds an invalid QVariant, which the handler below reads as no buyer.
    m_cliente->addItem(QString(), QVariant());
    for (const CompradorItem& c : compradores)
        if (c.id && !c.id->isEmpty()) {
            m_cliente->addItem(c.nome, *c.id);
            if (venda.compradorId == c.id)
                m_cliente->setCurrentIndex(m_cliente->count() - 1);
        }
    // An unknown buyer shows empty but stays the sale's own unless another is chosen.
    connect(m_cliente, &QComboBox::activated, this, [this](int i) {
        const QVariant id = m_cliente->itemData(i);
        m_compradorId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
    });
    body->addWidget(m_cliente);
    m_data = new AppTextField(QStringLiteral("Data"));
    m_data->setObjectName(QStringLiteral("data"));
    m_data->setText(venda.data.isEmpty() ? companyToday().toString(QStringLiteral("dd/MM/yyyy"))
                                         : venda.data);
    body->addWidget(m_data);
    auto* linhas = new QWidget;
    m_linhasLayout = new QVBoxLayout(linhas);
    m_linhasLayout->setContentsMargins(0, 0, 0, 0);
    body->addWidget(linhas);
    for (const VendaItem& i : venda.itens) {
        const QString nome =
            i.tipoItem == QLatin1String("subproduto") || i.peixeNome.isEmpty() ? i.produtoNome : i.peixeNome;
        // A by-product line opens with its count as stored (none: empty), so saving it sends none.
        const double qtd = isGalha(nome) ? i.quantidade.value_or(0) : i.quantidade.value_or(i.quantidadeKg);
        // A fish line without a count opens with its weight as the quantity: 120 kg and no count
        // shows 120 in both fields. Amounts of zero open as empty fields.
        adicionarLinha({isGalha(nome) ? QStringLiteral("Galha") : nome,
                        qtd > 0 ? fmtInputConsolidacao(qtd) : QString(),
                        i.quantidadeKg > 0 ? fmtInputConsolidacao(i.quantidadeKg) : QString(),
                        i.precoKg > Dinheiro() ? fmtInputConsolidacao(i.precoKg.valor()) : QString()});
    }
    // A sale without items still gets one blank line to fill, matching removerLinha, which never
    // removes the last one.
    if (m_linhas.isEmpty())
        adicionarLinha();
    auto* add = new AppButton(QStringLiteral("Adicionar item"), AppButton::Kind::Outlined);
    add->setObjectName(QStringLiteral("adicionarItem"));
    connect(add, &QPushButton::clicked, this, [this] { adicionarLinha(); });
    body->addWidget(add);
    AppTextFieldOptions jo;
    jo.maxLines = 3;
    jo.maxLength = 500;
    jo.counterText = QString();
    jo.capitalization = TextCapitalization::Sentences;
    m_justificativa = new AppTextField(QStringLiteral("Justificativa de divergência"), jo);
    m_justificativa->setObjectName(QStringLiteral("justificativa"));
    m_justificativa->setText(venda.justificativa);
    body->addWidget(m_justificativa);
    m_erro = rotuloVendas(QString());
    m_erro->setObjectName(QStringLiteral("erro"));
    setTextColor(m_erro, AppColorsCtx::col(this).danger());
    m_erro->hide();
    body->addWidget(m_erro);
    cancelButton()->setObjectName(QStringLiteral("cancelar"));
    actionButton()->setObjectName(QStringLiteral("salvar"));
    setActionHandler([this] { validar(); });
}

void EditarVendaDialog::validar() {
    const auto r =
        corpoEdicaoVenda(m_compradorId, m_data->text(), linhas(), m_justificativa->text(), m_peixes);
    if (const QString* msg = std::get_if<QString>(&r)) {
        m_erro->setText(*msg);
        m_erro->show();
        return;
    }
    // Stored before accept(), so whoever reacts to the closing already finds the body in corpo().
    m_corpo = std::get<VendaEnvio>(r);
    accept();
}

void EditarVendaDialog::adicionarLinha(const LinhaEdicao& linha) {
    Linha l;
    l.bloco = new QWidget;
    auto* v = new QVBoxLayout(l.bloco);
    v->setContentsMargins(0, 6, 0, 6);
    auto* topo = new QWidget;
    auto* th = new QHBoxLayout(topo);
    th->setContentsMargins(0, 0, 0, 0);
    auto* titulo = rotuloVendas(QString(), 13, QFont::DemiBold);
    titulo->setObjectName(QStringLiteral("tituloLinha"));
    th->addWidget(titulo, 1);
    auto* remover = new QToolButton;
    remover->setObjectName(QStringLiteral("removerLinha"));
    remover->setIcon(
        QIcon(tintedPixmap(appIcon(AppGlyph::Delete), 18, AppColorsCtx::col(this).danger(), 2.0)));
    remover->setAutoRaise(true);
    th->addWidget(remover);
    v->addWidget(topo);
    l.produto = new QComboBox;
    l.produto->setObjectName(QStringLiteral("produto"));
    l.produto->addItem(QString());
    // The combo is not editable, so setCurrentText selects only a text that is in the list. The
    // line's own product is therefore added when the catalogue lacks it, or the line would open
    // blank; products of the earlier lines are offered too.
    QStringList opcoes = m_produtos;
    for (const Linha& outra : m_linhas) {
        const QString p = outra.produto->currentText();
        if (!p.isEmpty() && !opcoes.contains(p))
            opcoes.append(p);
    }
    if (!linha.produto.isEmpty() && !opcoes.contains(linha.produto))
        opcoes.append(linha.produto);
    l.produto->addItems(opcoes);
    l.produto->setCurrentText(linha.produto);
    v->addWidget(l.produto);
    auto campo = [](const QString& label, const QString& texto) {
        AppTextFieldOptions o;
        o.keyboardType = TextInputType::number();
        o.formatters = {std::make_shared<SoNumero>()};
        auto* f = new AppTextField(label, o);
        f->setText(texto);
        return f;
    };
    l.qtd = campo(QStringLiteral("Quantidade"), linha.qtd);
    l.kg = campo(QStringLiteral("Peso kg"), linha.kg);
    l.preco = campo(QStringLiteral("Preço/kg"), linha.preco);
    auto* campos = new QWidget;
    auto* ch = new QHBoxLayout(campos);
    ch->setContentsMargins(0, 0, 0, 0);
    ch->addWidget(l.qtd);
    ch->addWidget(l.kg);
    ch->addWidget(l.preco);
    v->addWidget(campos);
    // The button remembers its block and not its index, since removing a line shifts the indexes
    // of those after it.
    QWidget* bloco = l.bloco;
    connect(remover, &QToolButton::clicked, this, [this, bloco] {
        for (int i = 0; i < m_linhas.size(); ++i)
            if (m_linhas[i].bloco == bloco)
                removerLinha(i);
    });
    // The line joins the list before renumerar, which then gives it a title and enables the remove
    // buttons once there are two.
    m_linhas.append(l);
    m_linhasLayout->addWidget(l.bloco);
    renumerar();
}

void EditarVendaDialog::removerLinha(int linha) {
    if (m_linhas.size() < 2 || linha < 0 || linha >= m_linhas.size())
        return;
    // The call usually comes from the click of a button inside this block, so the block is hidden
    // now and deleted only when control is back in the event loop.
    m_linhas[linha].bloco->hide();
    m_linhas[linha].bloco->deleteLater();
    m_linhas.removeAt(linha);
    renumerar();
}

// Runs after every change to m_linhas. It finds the title and the remove button by the object
// names set in adicionarLinha, so the two places must change together.
void EditarVendaDialog::renumerar() {
    for (int i = 0; i < m_linhas.size(); ++i) {
        m_linhas[i]
            .bloco->findChild<QLabel*>(QStringLiteral("tituloLinha"))
            ->setText(QStringLiteral("Produto %1").arg(i + 1));
        m_linhas[i]
            .bloco->findChild<QToolButton*>(QStringLiteral("removerLinha"))
            ->setEnabled(m_linhas.size() > 1);
    }
    // Lines added by the constructor come before the dialog is shown and skip this step.
    if (isVisible())
        place();
}

QList<LinhaEdicao> EditarVendaDialog::linhas() const {
    QList<LinhaEdicao> out;
    for (const Linha& l : m_linhas)
        out.append({l.produto->currentText(), l.qtd->text(), l.kg->text(), l.preco->text()});
    return out;
}

// The caller keeps `linha` within the list, as at() does not accept other values; any `qual`
// besides 0 and 1 gives the price.
AppTextField* EditarVendaDialog::campo(int linha, int qual) const {
    const Linha& l = m_linhas.at(linha);
    return qual == 0 ? l.qtd : qual == 1 ? l.kg : l.preco;
}

QComboBox* EditarVendaDialog::produto(int linha) const {
    return m_linhas.at(linha).produto;
}

#include "moc_editar_venda_dialog.cpp"
