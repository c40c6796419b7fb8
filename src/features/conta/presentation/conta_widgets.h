#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

class AppCard;
class AppPageScaffold;
class ProviderContainer;
class QVBoxLayout;
class Router;

// The pieces the account screens are built from.

// A section title: upper case, small bold letters, slightly spaced, in the secondary text colour.
class SectionHeader final : public QLabel {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& title, QWidget* parent = nullptr);

private:
    void restyle();
};

// A column of rows inside an elevated card.
class AccountCard final : public QWidget {
    Q_OBJECT
public:
    explicit AccountCard(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    QVBoxLayout* rows() const { return m_rows; }

private:
    AppCard* m_card;
    QVBoxLayout* m_rows;
};

// A tappable row: the label filling the row and an icon at its right; a 1-pixel divider above it when it
// follows another row.
class AccountItem final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Trailing { Chevron, OpenExternal };
    AccountItem(const QString& label, Trailing trailing, bool dividerAbove, QWidget* parent = nullptr);
    Trailing trailing() const { return m_trailing; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Trailing m_trailing;
    bool m_divider;
    bool m_hover = false;
};

// An account page in `screen`, filling it: the scaffold (content at most 800 wide), the top bar without the
// boat chip and the header's "Voltar", both going back when there is somewhere to go.
AppPageScaffold* contaPagina(QWidget* screen, ProviderContainer& container, Router& router,
                             const QString& title);
