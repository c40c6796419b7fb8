/*
 * Builds two plain pages from a RouteState: one names the route and lists its arguments, the other
 * reports an unknown location or a routing error. The argument list is text from describe, whose
 * first line, the name, is cut off because the title already shows it. Stretches above and below
 * keep the labels vertically centred.
 */
#include "app/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

static QString argumentText(const QVariant& v) {
    // Null is tested before the type, since a null bool would otherwise read as "não".
    if (!v.isValid() || v.isNull())
        return QStringLiteral("nenhum");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("sim") : QStringLiteral("não");
    return v.toString();
}

QString PlaceholderPage::describe(const RouteState& state, const QVariantMap& arguments) {
    QStringList lines{state.name};
    // A QVariantMap iterates in key order, so the text does not depend on insertion order: b =
    // true and a = null give "a: nenhum", then "b: sim".
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key(), argumentText(it.value()));
    return lines.join(QLatin1Char('\n'));
}

PlaceholderPage::PlaceholderPage(const RouteState& state, const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("placeholder:") + state.name);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(state.name, this);
    title->setObjectName(QStringLiteral("placeholderTitle"));
    auto f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    title->setFont(f);
    // Section 1 onwards is everything after the first line break, which relies on the route's name
    // containing none. With no arguments the label is empty.
    auto* body = new QLabel(describe(state, arguments).section(QLatin1Char('\n'), 1), this);
    body->setObjectName(QStringLiteral("placeholderArguments"));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(body, 0, Qt::AlignHCenter);
    layout->addStretch();
}

NotFoundPage::NotFoundPage(const RouteState& state, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notFoundPage"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(state.routingError.isEmpty() ? QStringLiteral("Página não encontrada")
                                                          : QStringLiteral("Erro de navegação"),
                             this);
    auto f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    title->setFont(f);
    auto* detail = new QLabel(state.routingError.isEmpty() ? state.location : state.routingError, this);
    detail->setObjectName(QStringLiteral("notFoundDetail"));
    layout->addStretch();
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(detail, 0, Qt::AlignHCenter);
    layout->addStretch();
}
