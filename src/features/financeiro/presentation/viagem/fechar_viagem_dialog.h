#pragma once

#include "core/clock/clock_providers.h"
#include "shared/widgets/app_dialog.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <optional>

class AppTextField;
class QLabel;
class QPushButton;
class QToolButton;

// Asks the date the trip came back before its financial close: today by default, typed or picked from a
// calendar. Closes with the date as yyyy-mm-dd, or with nothing.
class FecharViagemDialog : public AppDialog {
    Q_OBJECT
public:
    explicit FecharViagemDialog(QWidget* parent = nullptr, QDate hoje = companyToday());

    // The yyyy-mm-dd text chosen, once accepted.
    const std::optional<QString>& resultado() const { return m_resultado; }

    AppTextField* dataField() const { return m_campo; }
    QPushButton* fecharButton() const;
    QPushButton* cancelarButton() const;
    QToolButton* calendarioButton() const { return m_calendario; }
    QString erro() const;

    // Opens the dialog on top of `parent` and completes with its answer; any close but "Fechar" gives none,
    // and so does `parent` going away while it is open.
    static QCoro::Task<std::optional<QString>> perguntar(QWidget* parent);

    // The calendar's answer (also what a pick from the calendar does).
    void escolherData(const QDate& data);

Q_SIGNALS:
    void calendarioAberto(QDialog* calendario);

private:
    void confirmar();
    void abrirCalendario();

    AppTextField* m_campo;
    QLabel* m_erro;
    QToolButton* m_calendario;
    QDate m_data;
    std::optional<QString> m_resultado;
};
