/*
 * Small widgets and helpers for the amounts and rules of a report, and a card that picks the
 * report's scope. Widgets in token colours read them again when the tokens change, while the
 * others take theirs from the caller or paint plain white. The scope card works in a circle: a
 * choice writes the provider, and render(), which watches that provider and the boats, builds the
 * items again with the stored scope selected.
 */
#include "features/relatorios/presentation/rel_dre_pecas.h"

#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/relatorios/presentation/rel_frame.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

QLabel* relLabelFixo(const QString& text, qreal size, QFont::Weight weight, QRgb color) {
    auto* l = new QLabel(text);
    l->setFont(appFont(size, weight));
    setTextColor(l, QColor::fromRgba(color));
    return l;
}

// Takes items from the front until none is left, so the layout itself stays and can be filled
// again. Widgets are deleted at once, not later, so no pointer to them may be used afterwards.
void relLimparLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* l = item->layout()) {
            // A nested layout is its own item, so it is only emptied here; the delete below frees
            // it.
            relLimparLayout(l);
        }
        delete item;
    }
}

RelLinhaBorda::RelLinhaBorda(int altura, QWidget* parent) : QWidget(parent) {
    setFixedHeight(altura);
    new TokenContextWatcher(this, [this] { update(); });
}

void RelLinhaBorda::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), AppColorsCtx::col(this).border());
}

RelLinhaNavy::RelLinhaNavy(qreal opacidade, QWidget* parent) : QWidget(parent), m_opacidade(opacidade) {
    setFixedHeight(1);
}

void RelLinhaNavy::paintEvent(QPaintEvent*) {
    QColor c(Qt::white);
    c.setAlphaF(m_opacidade);
    QPainter(this).fillRect(rect(), c);
}

RelBadge::RelBadge(const QString& text, qreal size, int raio, QWidget* parent)
    : QLabel(text, parent), m_raio(raio) {
    setFont(appFont(size, QFont::DemiBold));
    setContentsMargins(8, 3, 8, 3);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RelBadge::setCores(const QColor& fundo, const QColor& texto) {
    m_fundo = fundo;
    setTextColor(this, texto);
    update();
}

void RelBadge::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends this painter before QLabel opens its own on the same widget, as two
        // at once are not allowed. The fill goes first so that the text lands on top.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fundo);
        p.drawRoundedRect(rect(), m_raio, m_raio);
    }
    QLabel::paintEvent(e);
}

RelLinhaValor::RelLinhaValor(const QString& rotulo, qreal size, bool enfatizada, QWidget* parent)
    : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    m_rotulo = new QLabel(rotulo);
    m_rotulo->setFont(appFont(size, enfatizada ? QFont::DemiBold : QFont::Normal));
    m_valor = new QLabel;
    m_valor->setObjectName(QStringLiteral("valor"));
    m_valor->setFont(appFont(size, enfatizada ? QFont::Bold : QFont::DemiBold));
    m_valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(m_rotulo, 1);
    h->addWidget(m_valor);
    new TokenContextWatcher(this, [this] { setTextColor(m_rotulo, AppColorsCtx::col(this).textSecondary()); });
    setTextColor(m_rotulo, AppColorsCtx::col(this).textSecondary());
}

void RelLinhaValor::setValor(const QString& valor, const QColor& cor) {
    m_valor->setText(valor);
    setTextColor(m_valor, cor);
}

void RelLinhaValor::setCorRotulo(const QColor& cor) {
    setTextColor(m_rotulo, cor);
}

QColor RelLinhaValor::corValor() const {
    return m_valor->palette().color(QPalette::WindowText);
}

QColor relCorSinal(const QWidget* w, double valor) {
    const AppColorsOf c = AppColorsCtx::col(w);
    // NaN compares false with everything, so it is tested by name: NaN, 0 and 12.5 get the success
    // colour, -0.01 the danger one.
    return std::isnan(valor) || valor >= 0 ? c.success() : c.danger();
}

// Keeps a reference to the scope's provider, not a copy, so the provider must outlive the card.
RelEscopoCard::RelEscopoCard(ProviderContainer& container, const StateProvider<std::optional<QString>>& escopo,
                             const QString& textoTodos, QWidget* parent)
    : QWidget(parent), m_holder(escopo), m_textoTodos(textoTodos) {
    setObjectName(QStringLiteral("filtros"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RelSurfaceCard(14);
    outer->addWidget(card);
    card->column()->addWidget(new RelSectionLabel(QStringLiteral("Escopo")));
    card->column()->addSpacing(6);
    m_dropdown = new RelDropdown(QStringLiteral("Selecione o escopo"));
    m_dropdown->setObjectName(QStringLiteral("escopo"));
    card->column()->addWidget(m_dropdown);
    ProviderContainer* c = &container;
    // The address of a reference member is that of the provider it refers to, so the lambda holds
    // no pointer into the card.
    const StateProvider<std::optional<QString>>* h = &m_holder;
    connect(m_dropdown, &RelDropdown::chosen, this,
            [c, h](const QVariant& v) { c->set(*h, std::optional<QString>(v.toString())); });
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

void RelEscopoCard::render() {
    const std::optional<QString> escopo = m_consumer->watch(m_holder);
    const auto& barcos = m_consumer->watch(barcosProvider);
    QList<std::pair<QString, QVariant>> itens{{m_textoTodos, QStringLiteral("todos")}};
    // Until the boats have a value the list holds just the fleet item; the watch above runs
    // render() again when they arrive.
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            itens.append({b.nome, b.id});
    m_dropdown->setItems(itens, escopo ? QVariant(*escopo) : QVariant());
}

#include "moc_rel_dre_pecas.cpp"
