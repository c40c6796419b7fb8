/*
 * Builds an elevated card around an empty vertical layout; addRow() appends to that layout, so
 * rows appear in call order, touching each other, and become children of the card's content.
 */
#include "features/conta/presentation/widgets/account_card.h"

#include "shared/widgets/app_card.h"

#include <QVBoxLayout>

AccountCard::AccountCard(QWidget* parent) : QWidget(parent) {
    auto* content = new QWidget;
    m_rows = new QVBoxLayout(content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_card = AppCard::elevated(content, QMargins(6, 6, 6, 6));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
}

void AccountCard::addRow(QWidget* row) {
    m_rows->addWidget(row);
}

#include "moc_account_card.cpp"
