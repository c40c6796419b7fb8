#pragma once

#include "design/tokens/app_colors.h"

#include <QWidget>
#include <optional>

class AppFitLabel;
class QHBoxLayout;
class QLabel;

// What one line of a figures table shows.
struct AppFigureRowOptions {
    QString label;
    QString detail;
    QString value;
    AppColorToken valueColor = &AppColorsOf::textPrimary;
    bool bold = false;
    bool divider = false;
    std::optional<AppColorToken> labelColor;
    int indent = 12;
};

// One line of a figures table: label and italic detail at the left, the value at the right scaled down to
// fit a slot 88 to 136 wide, an optional rule under the row.
class AppFigureRow : public QWidget {
    Q_OBJECT
public:
    using Options = AppFigureRowOptions;
    static constexpr int kValorMinimo = 88;
    static constexpr int kValorMaximo = 136;

    explicit AppFigureRow(Options options, QWidget* parent = nullptr);
    // Shows other figures in the same row.
    void setOptions(Options options);
    const Options& options() const { return m_options; }
    AppFitLabel* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();
    void restyle();

    Options m_options;
    QLabel* m_label;
    QLabel* m_detail;
    AppFitLabel* m_value;
    QHBoxLayout* m_layout;
};
