#pragma once

#include <QWidget>

class AppCard;
class QVBoxLayout;

// A column of rows inside an elevated card (the account screens' lists).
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
