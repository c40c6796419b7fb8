/*
 * Draws one fish line: a species picker, a quantity field and a remove button, with forecast chips
 * below. mostrar writes the entry into the widgets, and the user's choices and typing go out as
 * signals without being stored here. Its updates touch the picker and the field only where needed,
 * so a redraw caused by typing does not disturb the field. The one thing kept between draws is
 * whether the value chip is highlighted, which restyle reads.
 */
#include "features/viagens/presentation/widgets/peixe_linha.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/quantidade_field.h"
#include "features/viagens/presentation/widgets/pecas_viagem.h"
#include "features/viagens/presentation/widgets/producao_textos.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

PeixeLinha::PeixeLinha(QWidget* parent) : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 6, 0, 6);
    col->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // The kit drop-down: the app style draws it in the tokens of its face.
    m_peixe = new QComboBox;
    m_peixe->setObjectName(QStringLiteral("peixe"));
    m_peixe->setPlaceholderText(QStringLiteral("Peixe…"));
    m_peixe->setFont(appFont(14));
    m_peixe->setMinimumHeight(40);
    m_peixe->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_peixe->setMinimumContentsLength(6);
    // The width hint comes from the six characters set above, not from the longest species name;
    // the expanding policy then fills the row.
    m_peixe->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated fires only on a user's choice, so the setCurrentIndex in mostrar does not come
    // back as a selection.
    connect(m_peixe, &QComboBox::activated, this, [this](int i) {
        const QString nome = m_peixe->itemText(i);
        if (!nome.isEmpty())
            Q_EMIT peixeEscolhido(nome);
    });
    row->addWidget(m_peixe, 1, Qt::AlignBottom);
    m_qtd = novoCampoQuantidade([this](const QString& t) { Q_EMIT qtdEditada(t); });
    m_qtd->setFixedWidth(kLarguraCampoQuantidade);
    row->addWidget(m_qtd, 0, Qt::AlignBottom);
    m_remover = botaoIcone(QStringLiteral("removerPeixe"), QStringLiteral("Remover peixe"));
    m_remover->setCursor(Qt::PointingHandCursor);
    connect(m_remover, &QToolButton::clicked, this, &PeixeLinha::removerPedido);
    row->addWidget(m_remover, 0, Qt::AlignBottom);
    col->addLayout(row);

    // The chips share a container, so a line without a species hides them all at once.
    m_chips = new QWidget;
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(12);
    const auto chip = [&](const char* nome) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(nome));
        l->setFont(appFont(12));
        chips->addWidget(l);
        return l;
    };
    m_peso = chip("chipPeso");
    m_preco = chip("chipPreco");
    m_valor = chip("chipValor");
    chips->addStretch();
    col->addWidget(m_chips);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// Called from the constructor, on a change of theme and when the highlight flips; colour and
// weight of the value chip both follow m_valorDestacado.
void PeixeLinha::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_remover->setIcon(iconeTingido(AppGlyph::Delete, c.danger(), 20, this));
    setTextColor(m_peso, c.textSecondary());
    setTextColor(m_preco, c.textSecondary());
    setTextColor(m_valor, m_valorDestacado ? c.successText() : c.textSecondary());
    m_valor->setFont(appFont(12, m_valorDestacado ? QFont::DemiBold : QFont::Normal));
}

void PeixeLinha::mostrar(const PeixeEntry& linha, const QStringList& peixes, const PrevisaoMapa& previsoes,
                         bool bloqueada, bool removivel, bool verFinanceiro) {
    // A species no longer offered (inactive, the by-product) stays the line's first choice.
    QStringList opcoes = peixes;
    // With A and B on offer and C on the line, the list becomes C, A, B, so the lookup below finds
    // the line's species.
    if (!linha.peixe.isEmpty() && !peixes.contains(linha.peixe))
        opcoes.prepend(linha.peixe);
    QStringList atuais;
    for (int i = 0; i < m_peixe->count(); ++i)
        atuais.append(m_peixe->itemText(i));
    {
        // Keeps the picker from announcing index changes while it is refilled; the inner braces
        // end the block before the rest is drawn.
        const QSignalBlocker b(m_peixe);
        // Refilled only when the choices differ, which spares the list on the many redraws that
        // change just a quantity.
        if (atuais != opcoes) {
            m_peixe->clear();
            m_peixe->addItems(opcoes);
        }
        // Index -1 means no selection and brings up the "Peixe…" placeholder.
        m_peixe->setCurrentIndex(linha.peixe.isEmpty() ? -1 : int(opcoes.indexOf(linha.peixe)));
    }
    m_peixe->setEnabled(!bloqueada);
    // Only a text that differs is written back, so typing keeps its cursor.
    if (m_qtd->text() != linha.qtdTexto)
        m_qtd->setText(linha.qtdTexto);
    m_qtd->setEnabled(!bloqueada);
    // Needs both: an unlocked haul, and the card's word that this is not its only line.
    m_remover->setVisible(!bloqueada && removivel);

    m_chips->setVisible(!linha.peixe.isEmpty());
    const double kg = pesoPrevisto(linha.peixe, linha.qtd(), previsoes);
    const Dinheiro preco = precoPrevisto(linha.peixe, previsoes);
    const Dinheiro valor = valorPrevisto(linha.peixe, linha.qtd(), previsoes);
    m_peso->setText(textoPeso(kg));
    // Weight stays visible to everyone; price and value need verFinanceiro.
    m_preco->setVisible(verFinanceiro);
    m_valor->setVisible(verFinanceiro);
    m_preco->setText(textoPrecoKg(preco));
    m_valor->setText(textoValor(valor));
    // Restyles only when the value passes between zero and above zero, not at each new amount.
    if (m_valorDestacado != (valor > Dinheiro())) {
        m_valorDestacado = valor > Dinheiro();
        restyle();
    }
}

// Lists what the line would show: nothing without a species, the weight alone without
// verFinanceiro, else weight, price and value.
QStringList PeixeLinha::chips() const {
    QStringList out;
    if (m_chips->isHidden())
        return out;
    for (QLabel* l : {m_peso, m_preco, m_valor})
        if (!l->isHidden())
            out.append(l->text());
    return out;
}

#include "moc_peixe_linha.cpp"
