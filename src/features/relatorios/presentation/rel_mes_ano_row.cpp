/*
 * Lets a month and a year be picked separately and reports either pick as one whole date. The
 * owner hands the current date in through setDate, which stores it and refills both lists; a pick
 * then joins the chosen part with the other part of the stored date. The pick itself leaves the
 * stored date alone, so the next one builds on it only after setDate is called again.
 */
#include "features/relatorios/presentation/rel_mes_ano_row.h"

#include "features/relatorios/data/relatorios_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_dropdown.h"

#include <QHBoxLayout>

RelMesAnoRow::RelMesAnoRow(QWidget* parent) : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    m_mes = new AppDropdown(QStringLiteral("Mês"));
    m_mes->setObjectName(QStringLiteral("mes"));
    m_ano = new AppDropdown(QStringLiteral("Ano"));
    m_ano->setObjectName(QStringLiteral("ano"));
    h->addWidget(m_mes, 3);
    h->addWidget(m_ano, 2);
    QList<std::pair<QString, QVariant>> meses;
    for (int m = 1; m <= 12; ++m)
        meses.append({nomeMes(m), m});
    m_mes->setItems(meses, {});
    // The day is fixed at 1, so every month is valid: picking February while 31 March is stored
    // gives 1 February.
    connect(m_mes, &AppDropdown::chosen, this,
            [this](const QVariant& v) { Q_EMIT dateChosen(QDate(m_date.year(), v.toInt(), 1)); });
    connect(m_ano, &AppDropdown::chosen, this,
            [this](const QVariant& v) { Q_EMIT dateChosen(QDate(v.toInt(), m_date.month(), 1)); });
}

void RelMesAnoRow::setDate(const QDate& date, const QList<int>& anosEscolha) {
    m_date = date;
    QList<std::pair<QString, QVariant>> meses;
    for (int m = 1; m <= 12; ++m)
        meses.append({nomeMes(m), m});
    m_mes->setItems(meses, date.month());
    QList<std::pair<QString, QVariant>> anos;
    // The stored year goes in with the choices because the line after the loop selects it.
    for (int a : anosDoMesAno(anosEscolha, date.year()))
        anos.append({QString::number(a), a});
    m_ano->setItems(anos, date.year());
}

#include "moc_rel_mes_ano_row.cpp"
