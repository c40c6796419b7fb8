/*
 * Wraps a child in a layout without margins and animates an opacity effect on it at the first
 * show. m_started stays true from then on, while m_animation is set just during the fade, which is
 * what isFading() reads.
 */
#include "shared/widgets/app_fade_in.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QVariantAnimation>

AppFadeIn::AppFadeIn(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_effect = new QGraphicsOpacityEffect(child);
    // Transparent from the start, so the child does not flash at full opacity before the
    // animation's first step.
    m_effect->setOpacity(0.0);
    child->setGraphicsEffect(m_effect);
}

bool AppFadeIn::isFading() const {
    return m_animation != nullptr;
}

void AppFadeIn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_effect)
            m_effect->setOpacity(value.toDouble());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        m_child->setGraphicsEffect(nullptr); // deletes the effect
        // The effect is gone by now; clearing the pointer keeps the valueChanged handler from
        // using it.
        m_effect = nullptr;
        // The animation is still emitting finished here, so its deletion waits for the event loop.
        m_animation->deleteLater();
        m_animation = nullptr;
    });
    m_animation->start();
}

#include "moc_app_fade_in.cpp"
