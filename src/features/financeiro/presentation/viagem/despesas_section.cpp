/*
 * Lays out one section of a trip's expenses: a title, a slot for a form, an add button and the
 * expenses grouped into cards by category. The constructor builds the fixed parts once, and
 * mostrar fills the cards from a list of entries and two optional actions. To avoid needless
 * rebuilding, mostrar keeps a text signature of what the cards show in m_assinatura and returns
 * early when it is unchanged. The cards can therefore stay through a theme switch, so their
 * colours are bound to tokens instead of being set once.
 */
#include "features/financeiro/presentation/viagem/despesas_section.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_pecas.h"
#include "shared/utils/formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace viagem_financeiro;

// The origin makes the section's object name, and the prefix is kept for naming the cards in
// mostrar. Nothing here creates a card: m_cards starts as an empty container with its own layout,
// which mostrar later clears and refills.
DespesasSection::DespesasSection(QString origem, QString titulo, QString prefixo, QWidget* parent)
    : QWidget(parent), m_origem(std::move(origem)), m_prefixo(std::move(prefixo)) {
    setObjectName(QStringLiteral("secao_") + m_origem);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    m_label = rotulo(titulo.toUpper(), 12, true);
    m_label->setObjectName(QStringLiteral("secaoTitulo"));
    // QLabel::font() gives a read-only reference, so the spacing is set on a copy that is then
    // given back to the label.
    QFont f = m_label->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_label->setFont(f);
    l->addWidget(m_label);
    // Nothing is put in this slot here; its place in the layout means that a form added to it
    // appears between the title and the add button.
    m_formSlot = new QVBoxLayout;
    m_formSlot->setContentsMargins(0, 0, 0, 0);
    l->addLayout(m_formSlot);
    m_adicionar = new AppButton(QStringLiteral("+  Adicionar despesa"), AppButton::Kind::Outlined);
    m_adicionar->setObjectName(QStringLiteral("adicionarDespesa"));
    l->addWidget(m_adicionar);
    l->addSpacing(4);
    m_corpo = new QVBoxLayout;
    m_corpo->setContentsMargins(0, 0, 0, 0);
    m_cards = new QWidget;
    m_cards->setObjectName(QStringLiteral("cards"));
    auto* cl = new QVBoxLayout(m_cards);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(8);
    m_corpo->addWidget(m_cards);
    m_vazio = new AppEmptyState(appIcon(AppGlyph::Document), QString());
    m_vazio->setObjectName(QStringLiteral("vazio"));
    m_corpo->addWidget(m_vazio);
    l->addLayout(m_corpo);
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_label, c.textSecondary());
    // The title has a plain colour and not a token, so this watcher has to set it again when the
    // theme context changes.
    new TokenContextWatcher(this, [this] { setTextColor(m_label, AppColorsCtx::col(this).textSecondary()); });
}

// Rebuilds all the cards or none. The signature starts with two digits that say which actions were
// given, because they decide which buttons a row has: "10" means edit without delete. Even an
// empty list gives such a text.
void DespesasSection::mostrar(const QList<DespesaEntry>& entries, Acao editar, Acao excluir) {
    // The cards are built again only when what they show changed, so a redraw for anything else keeps them
    // (and the button under the pointer) in place.
    QStringList assinatura{QString::number(bool(editar)) + QString::number(bool(excluir))};
    for (const DespesaEntry& e : entries)
        assinatura << e.id << e.categoria << e.nome << metaLine(e);
    // The control character marks where each field ends, so the neighbours "ab" and "c" do not
    // read the same as "a" and "bc".
    const QString chave = assinatura.join(QChar(0x1F));
    if (chave == m_assinatura)
        return;
    m_assinatura = chave;
    // The cast relies on the constructor having given m_cards a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(m_cards->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Deletion waits for the event loop because a click on a button inside a card may be what
        // led to this call, and that button must outlive its own signal.
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt passes ownership of the layout item to the caller. Deleting the item does not
        // delete its widget, which is why the widget is handled separately above.
        delete item;
    }
    // Every colour here follows the face the cards are shown in, not the one they were built in: the cards
    // outlive a theme switch or a crossing of the wide breakpoint when what they show stays the same.
    for (const auto& [categoria, itens] : porCategoria(entries)) {
        auto* corpo = new QWidget;
        auto* cl = new QVBoxLayout(corpo);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(6);
        auto* cab = new QHBoxLayout;
        auto* nome = rotulo(categoria, 14, true);
        nome->setObjectName(QStringLiteral("categoria"));
        cab->addWidget(nome, 1);
        // Adds up this category's entries, not the whole list. Wrapping is turned off below so
        // that the amount stays on one line.
        auto* subtotal = rotulo(fmtBrlPrefixed(totalGeral(itens)), 14, true);
        subtotal->setObjectName(QStringLiteral("subtotal"));
        subtotal->setWordWrap(false);
        cab->addWidget(subtotal);
        cl->addLayout(cab);
        for (const DespesaEntry& e : itens) {
            auto* linha = new QFrame;
            linha->setFrameShape(QFrame::HLine);
            setFaceStyleSheet(linha, [](const AppColorsOf& c) {
                return QStringLiteral("color: %1;").arg(c.border().name());
            });
            cl->addWidget(linha);
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("despesa_") + e.id);
            auto* rl = new QHBoxLayout(row);
            rl->setContentsMargins(0, 0, 0, 0);
            auto* textos = new QVBoxLayout;
            auto* n = rotulo(nomeExibido(e), 14);
            n->setObjectName(QStringLiteral("nome"));
            textos->addWidget(n);
            auto* meta = rotulo(metaLine(e), 12);
            meta->setObjectName(QStringLiteral("meta"));
            setTextToken(meta, &AppColorsOf::textSecondary);
            textos->addWidget(meta);
            rl->addLayout(textos, 1);
            // An empty action means the row gets no such button, which lets the caller show the
            // list read-only.
            if (editar) {
                auto* b = new QToolButton;
                b->setObjectName(QStringLiteral("editar"));
                setIconToken(b, appIcon(AppGlyph::Edit), 18, &AppColorsOf::primary);
                b->setAutoRaise(true);
                b->setToolTip(QStringLiteral("Editar"));
                // The action and the entry are captured by value because the click comes long
                // after this call and its list are gone. The button as context object ends the
                // connection when the card is deleted.
                QObject::connect(b, &QToolButton::clicked, b, [editar, e] { editar(e); });
                rl->addWidget(b);
            }
            if (excluir) {
                auto* b = new QToolButton;
                b->setObjectName(QStringLiteral("excluir"));
                setIconToken(b, appIcon(AppGlyph::Delete), 18, &AppColorsOf::danger);
                b->setAutoRaise(true);
                b->setToolTip(QStringLiteral("Excluir"));
                QObject::connect(b, &QToolButton::clicked, b, [excluir, e] { excluir(e); });
                rl->addWidget(b);
            }
            cl->addWidget(row);
        }
        auto* card = AppCard::flat(corpo);
        card->setObjectName(m_prefixo + categoria);
        layout->addWidget(card);
    }
    // Hides the container when there is nothing to list. The early return above can skip this
    // line, since the entry ids are in the signature and an equal one means the list is still
    // empty or still filled.
    m_cards->setVisible(!entries.isEmpty());
}

#include "moc_despesas_section.cpp"
