#include "features/viagens/presentation/confirma_data_card.h"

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

// The primary text colour that reads on a fill: the dark theme's on a dark fill, the light theme's on a
// light one. The status palettes follow the theme alone while the window's text follows the width too, so
// the window's colour can land near-white on a light card or dark on a dark one.
QColor corSobre(const QColor& fill) {
    return AppColorsOf(fill.lightnessF() < 0.5, false).textPrimary();
}

// The card's calendar ends earlier than the edit dialog's.
const QDate kUltimoDiaCard(2030, 1, 1);

} // namespace

ConfirmaDataCard::ConfirmaDataCard(ProviderContainer& container, Viagem viagem, const QString& barcoNome,
                                   QWidget* parent)
    : QWidget(parent), m_container(container), m_viagem(std::move(viagem)) {
    setObjectName(QStringLiteral("confirmaDataCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    m_titulo = new QLabel(QStringLiteral("Confirme os dados da viagem"));
    layout->addWidget(m_titulo);
    m_barco = new QLabel;
    m_barco->setObjectName(QStringLiteral("barco"));
    layout->addWidget(m_barco);
    m_barcoNome = barcoNome;

    AppTextFieldOptions numero;
    numero.keyboardType = TextInputType::number();
    numero.formatters = {std::make_shared<FiltroDigitos>()};
    m_numero = new AppTextField(QStringLiteral("Número da viagem"), numero);
    m_numero->setObjectName(QStringLiteral("numero"));
    m_numero->setText(QString::number(m_viagem.numero));
    layout->addWidget(m_numero);

    AppTextFieldOptions data;
    data.keyboardType = TextInputType::number();
    data.formatters = mascaraData();
    m_calendario = botaoCalendario();
    connect(m_calendario, &QToolButton::clicked, this, &ConfirmaDataCard::escolherData);
    data.suffixButton = m_calendario;
    m_data = new AppTextField(QStringLiteral("Data de saída"), data);
    m_data->setObjectName(QStringLiteral("dataSaida"));
    m_data->setText(dataBr(companyToday()));
    layout->addWidget(m_data);

    m_confirmar = new AppButton(QStringLiteral("Confirmar e continuar"), AppButton::Kind::Filled);
    m_confirmar->setObjectName(QStringLiteral("confirmar"));
    connect(m_confirmar, &QPushButton::clicked, this, &ConfirmaDataCard::confirmar);
    layout->addWidget(m_confirmar);

    // Failures are plain messages of the default length.
    AppMutation::Messages mensagens;
    mensagens.failure = SnackbarOptions{};
    m_salvar = new AppMutation(this, mensagens);
    connect(m_salvar, &AppMutation::busyChanged, this, &ConfirmaDataCard::setSalvando);

    // Colours follow the window the card is in (neutral tokens differ between narrow and wide) and the theme.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void ConfirmaDataCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const AppBadgeTones p = paletaDoStatus(EtapaViagem::Aberta);
    setStyleSheet(
        QStringLiteral("#confirmaDataCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg((c.*p.fill)().name(), (c.*p.border)().name()));
    m_titulo->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg((c.*p.text)().name()));
    m_calendario->setStyleSheet(QStringLiteral("color: %1;").arg(c.textSecondary().name()));
    // The value takes the card's text colour, never the window's: the card's fill follows the theme alone.
    m_barco->setText(
        QStringLiteral("<span style='color:%1'>Barco: </span><b style='color:%2'>%3</b>")
            .arg(c.textSecondary().name(), corSobre((c.*p.fill)()).name(), m_barcoNome.toHtmlEscaped()));
}

void ConfirmaDataCard::escolherData() {
    // Opens on the date the field shows when it is a whole real date, else today.
    const QDate inicial = dataBrCompleta(m_data->text()).value_or(companyToday());
    QPointer<ConfirmaDataCard> self(this);
    auto* dialog = abrirCalendario(this, inicial, kPrimeiroDia, kUltimoDiaCard, [self](QDate d) {
        if (self)
            self->m_data->setText(dataBr(d));
    });
    Q_EMIT calendarioAberto(dialog);
}

void ConfirmaDataCard::setBarcoNome(const QString& nome) {
    if (nome == m_barcoNome)
        return;
    m_barcoNome = nome;
    restyle();
}

bool ConfirmaDataCard::isSalvando() const {
    return m_salvar->isBusy();
}

void ConfirmaDataCard::setSalvando(bool salvando) {
    m_confirmar->setEnabled(!salvando);
    m_confirmar->setText(salvando ? QStringLiteral("Salvando...") : QStringLiteral("Confirmar e continuar"));
}

void ConfirmaDataCard::confirmar() {
    if (m_salvar->isBusy())
        return;
    const auto numero = numeroPositivo(m_numero->text());
    if (!numero) {
        AppSnackbar::show(this, QStringLiteral("Informe um número de viagem válido"));
        return;
    }
    // The date sent is the one the field shows: a partial or impossible text is refused, never replaced
    // by an older date or rolled into the next month.
    const auto data = dataBrCompleta(m_data->text());
    if (!data) {
        viagemToast(this, kDataSaidaInvalida);
        return;
    }
    auto repo = m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    const QString id = m_viagem.id;
    const int n = *numero;
    const QString iso = dataIso(*data);
    AppWrite<Viagem> w;
    w.intent = QString::number(n) + QLatin1Char('|') + iso;
    w.send = [repo, id, n, iso](QString) { return repo->updateAdmin(id, n, iso, std::nullopt); };
    w.settle = [container, id](const Viagem&) {
        if (container)
            invalidarViagens(*container, id);
    };
    m_salvar->run(std::move(w));
}

#include "moc_confirma_data_card.cpp"
