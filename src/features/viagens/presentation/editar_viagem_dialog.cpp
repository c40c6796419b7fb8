/*
 * Fills a three-field form from the trip passed in and lets a calendar button write into the date
 * field. The constructor only copies values out of the trip; nothing here sends the edit, so
 * whoever opened the dialog reads the fields back through its accessors. The stored departure date
 * is also kept apart from the field's text, as the calendar's fallback start.
 */
#include "features/viagens/presentation/editar_viagem_dialog.h"

#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/viagens/data/viagem_datas.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagem_areas.h"
#include "features/viagens/presentation/viagem_detalhe_comum.h"
#include "shared/utils/formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

using namespace viagem_detalhe;

namespace {

constexpr int kObservacoesMax = 500;

const QDate kUltimoDiaEdicao(2035, 1, 1);

} // namespace

EditarViagemDialog::EditarViagemDialog(const Viagem& viagem, QWidget* parent)
    : AppDialog(parent, QStringLiteral("Editar viagem"), QStringLiteral("Salvar")) {
    setObjectName(QStringLiteral("editarViagemDialog"));
    QVBoxLayout* layout = bodyLayout();

    AppTextFieldOptions numero;
    numero.keyboardType = TextInputType::number();
    numero.formatters = {std::make_shared<FiltroDigitos>()};
    m_numero = new AppTextField(QStringLiteral("Número da viagem"), numero);
    m_numero->setText(QString::number(viagem.numero));
    layout->addWidget(m_numero);

    AppTextFieldOptions data;
    data.keyboardType = TextInputType::number();
    data.formatters = mascaraData();
    auto* calendario = botaoCalendario();
    // Connected before m_data exists, which holds because escolherData() reads the field only on a
    // click, after construction.
    connect(calendario, &QToolButton::clicked, this, &EditarViagemDialog::escolherData);
    data.suffixButton = calendario;
    if (viagem.dataSaida) {
        // Only the date part is parsed: "2024-05-17T03:00:00Z" gives 2024-05-17, with no time zone
        // shift. A value that does not parse leaves m_dataGuardada empty.
        const QDate guardada = QDate::fromString(viagem.dataSaida->left(10), QStringLiteral("yyyy-MM-dd"));
        if (guardada.isValid())
            m_dataGuardada = guardada;
    }
    m_data = new AppTextField(QStringLiteral("Data de saida"), data);
    m_data->setText(viagem.dataSaida ? fmtDate(*viagem.dataSaida) : QString());
    layout->addWidget(m_data);

    AppTextFieldOptions obs;
    obs.maxLines = 3;
    obs.maxLength = kObservacoesMax;
    obs.counterText = QString();
    obs.capitalization = TextCapitalization::Sentences;
    m_obs = new AppTextField(QStringLiteral("Observações"), obs);
    m_obs->setText(viagem.observacoes.value_or(QString()));
    layout->addWidget(m_obs);

    cancelButton()->setObjectName(QStringLiteral("cancelar"));
    actionButton()->setObjectName(QStringLiteral("salvar"));
}

// With "12/0" typed and 2024-05-17 stored, the calendar starts on 17 May 2024; with nothing stored
// it starts on companyToday().
void EditarViagemDialog::escolherData() {
    // A whole date typed into the field wins; otherwise the stored departure date, else today.
    const QDate inicial = dataBrCompleta(m_data->text()).value_or(m_dataGuardada.value_or(companyToday()));
    // The calendar's callback may come after this dialog is gone; the guarded pointer then makes
    // it do nothing.
    QPointer<EditarViagemDialog> self(this);
    auto* dialog = abrirCalendario(this, inicial, kPrimeiroDia, kUltimoDiaEdicao, [self](QDate d) {
        if (self)
            self->m_data->setText(dataBr(d));
    });
    // Emitted once the callback is in place, so a listener can pick a date straight away.
    Q_EMIT calendarioAberto(dialog);
}

#include "moc_editar_viagem_dialog.cpp"
