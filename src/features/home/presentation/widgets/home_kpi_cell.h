#pragma once

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_card.h"

#include <optional>

class AppFitLabel;
class AppTapTarget;
class QLabel;
class QVBoxLayout;

// An elevated card taking an equal share of its row: the label in capitals, the value large and bold (in
// `valueColor`, textPrimary when none), the caption under it. The whole cell is one control (click, Enter,
// Space), with the hover tint and the focus ring over its rounded box.
class HomeKpiCell : public AppCard {
    Q_OBJECT
public:
    HomeKpiCell(const QString& label, const QString& value, std::optional<AppColorToken> valueColor,
                const QString& caption, QWidget* parent = nullptr);
    void setValue(const QString& value);
    void setCaption(const QString& caption);
    QString label() const;
    QString value() const;
    QString caption() const;
    QColor valueColor() const;
    bool isHovered() const;
    // Where the value and caption sit; a card puts its source's section here.
    QVBoxLayout* bodyLayout() const { return m_body; }
    AppFitLabel* valueLabel() const { return m_value; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    AppTapTarget* m_tap;
    std::optional<AppColorToken> m_valueToken;
    QLabel* m_label;
    AppFitLabel* m_value;
    QLabel* m_caption;
    QVBoxLayout* m_body;
};
