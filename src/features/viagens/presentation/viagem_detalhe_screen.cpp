#include "features/viagens/presentation/viagem_detalhe_screen.h"

#include "app/shell/shell_widgets.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/viagens/data/viagem_datas.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/dialogs/calendario_data.h"
#include "features/viagens/presentation/viagem_areas.h"
#include "features/viagens/presentation/viagens_acesso.h"
#include "features/viagens/presentation/viagens_widgets.h"
#include "shared/utils/formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_content_constraint.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_text_field.h"

#include <QCoro/QCoroSignal>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kConteudoMaximo = 800;
constexpr int kObservacoesMax = 500;

const AppPermissionTarget& kEditar = AppPermissions::vendasViagemDetalheEditar;
const AppPermissionTarget& kExcluir = AppPermissions::vendasViagemDetalheExcluir;

struct Paleta {
    QColor bg, text, border;
};

// Amber between production and the financial close, blue otherwise.
Paleta paletaDoStatus(const QString& status, const AppColorsOf& c) {
    if (statusPaletaAmbar(status))
        return {c.warningSurface(), c.warning(), c.warningBorder()};
    return {c.primarySoft(), c.primary(), c.primaryBorder()};
}

QColor corDaArea(AreaCor cor, const AppColorsOf& c) {
    switch (cor) {
    case AreaCor::Laranja:
        return c.warning();
    case AreaCor::Verde:
        return c.success();
    case AreaCor::Azul:
        return c.primary();
    case AreaCor::Neutra:
        break;
    }
    return c.textSecondary();
}

TextInputFormatterList mascaraData() {
    return {std::make_shared<DateMaskInputFormatter>()};
}

// Digits only, as the number keyboard with a digits filter gives.
class SoDigitos final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue&, const TextEditingValue& n) const override {
        QString d;
        for (const QChar ch : n.text)
            if (ch.isDigit())
                d.append(ch);
        return TextEditingValue::collapsed(d, int(d.size()));
    }
};

std::optional<int> numeroPositivo(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

// The card's calendar ends earlier than the edit dialog's.
const QDate kPrimeiroDia(2020, 1, 1);
const QDate kUltimoDiaCard(2030, 1, 1);
const QDate kUltimoDiaEdicao(2035, 1, 1);

const QString kDataSaidaInvalida = QStringLiteral("Informe a data de saida em DD/MM/AAAA");

} // namespace

// ------------------------------------------------------------------------------------------------ card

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
    numero.formatters = {std::make_shared<SoDigitos>()};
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
    m_data->setText(dataBr(QDate::currentDate()));
    layout->addWidget(m_data);

    m_confirmar = new AppButton(QStringLiteral("Confirmar e continuar"), AppButton::Kind::Filled);
    m_confirmar->setObjectName(QStringLiteral("confirmar"));
    connect(m_confirmar, &QPushButton::clicked, this, &ConfirmaDataCard::confirmar);
    layout->addWidget(m_confirmar);

    // The card is built before it has a window and moves between bodies: its colours follow the window
    // it lands in (neutral tokens differ between narrow and wide) and the theme.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void ConfirmaDataCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const Paleta p = paletaDoStatus(QStringLiteral("aberta"), c);
    setStyleSheet(
        QStringLiteral("#confirmaDataCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(p.bg.name(), p.border.name()));
    m_titulo->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(p.text.name()));
    m_calendario->setStyleSheet(QStringLiteral("color: %1;").arg(c.textSecondary().name()));
    m_barco->setText(QStringLiteral("<span style='color:%1'>Barco: </span><b>%2</b>")
                         .arg(c.textSecondary().name(), m_barcoNome.toHtmlEscaped()));
}

void ConfirmaDataCard::escolherData() {
    // Opens on the date the field shows when it is a whole real date, else today.
    const QDate inicial = dataBrCompleta(m_data->text()).value_or(QDate::currentDate());
    QPointer<ConfirmaDataCard> self(this);
    auto* dialog = abrirCalendario(this, inicial, kPrimeiroDia, kUltimoDiaCard, [self](QDate d) {
        if (self)
            self->m_data->setText(dataBr(d));
    });
    Q_EMIT calendarioAberto(dialog);
}

void ConfirmaDataCard::setBarcoNome(const QString& nome) {
    m_barcoNome = nome;
    restyle();
}

void ConfirmaDataCard::setSalvando(bool salvando) {
    m_salvando = salvando;
    m_confirmar->setEnabled(!salvando);
    m_confirmar->setText(salvando ? QStringLiteral("Salvando...") : QStringLiteral("Confirmar e continuar"));
}

void ConfirmaDataCard::confirmar() {
    if (m_salvando)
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
    setSalvando(true);
    salvar(QPointer<ConfirmaDataCard>(this), QPointer<ProviderContainer>(&m_container), m_viagem.id, *numero,
           dataIso(*data));
}

QCoro::Task<> ConfirmaDataCard::salvar(QPointer<ConfirmaDataCard> self, QPointer<ProviderContainer> container,
                                       QString id, int numero, QString data) {
    std::exception_ptr falha;
    try {
        auto repo = container->read(viagemRepositoryProvider);
        co_await repo->updateAdmin(id, numero, data, std::nullopt);
        if (container)
            invalidarViagens(*container, id);
    } catch (...) {
        falha = std::current_exception();
    }
    if (!self)
        co_return;
    if (falha)
        viagemToast(self, textoDaFalha(falha));
    self->setSalvando(false);
}

// ------------------------------------------------------------------------------------------------ dialog

EditarViagemDialog::EditarViagemDialog(const Viagem& viagem, QWidget* parent)
    : AppDialog(parent, QStringLiteral("Editar viagem"), QStringLiteral("Salvar")) {
    setObjectName(QStringLiteral("editarViagemDialog"));
    QVBoxLayout* layout = bodyLayout();

    AppTextFieldOptions numero;
    numero.keyboardType = TextInputType::number();
    numero.formatters = {std::make_shared<SoDigitos>()};
    m_numero = new AppTextField(QStringLiteral("Número da viagem"), numero);
    m_numero->setText(QString::number(viagem.numero));
    layout->addWidget(m_numero);

    AppTextFieldOptions data;
    data.keyboardType = TextInputType::number();
    data.formatters = mascaraData();
    auto* calendario = botaoCalendario();
    connect(calendario, &QToolButton::clicked, this, &EditarViagemDialog::escolherData);
    data.suffixButton = calendario;
    if (viagem.dataSaida) {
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

void EditarViagemDialog::escolherData() {
    // A whole date typed into the field wins; otherwise the stored departure date, else today.
    const QDate inicial =
        dataBrCompleta(m_data->text()).value_or(m_dataGuardada.value_or(QDate::currentDate()));
    QPointer<EditarViagemDialog> self(this);
    auto* dialog = abrirCalendario(this, inicial, kPrimeiroDia, kUltimoDiaEdicao, [self](QDate d) {
        if (self)
            self->m_data->setText(dataBr(d));
    });
    Q_EMIT calendarioAberto(dialog);
}

// ------------------------------------------------------------------------------------------------ screen

ViagemDetalheScreen::ViagemDetalheScreen(ProviderContainer& container, Router& router, QString viagemId,
                                         QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)) {
    setObjectName(QStringLiteral("ViagemDetalheScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Narrow windows: the top bar and the bottom navigation (both hide themselves from 1024 on).
    AppTopbarOptions topbar;
    topbar.title = QStringLiteral("Viagem");
    topbar.subtitle = QStringLiteral("Carregando...");
    Router* routerPtr = &router;
    topbar.onBack = [routerPtr] {
        if (routerPtr->canPop())
            routerPtr->pop();
    };
    m_topbar = new AppTopbar(container, router, topbar, this);
    outer->addWidget(m_topbar);

    auto* header = new WideOnlyWidget;
    auto* hl = new QVBoxLayout(header);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("title"));
    QFont tf = m_title->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    m_title->setFont(tf);
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    hl->setContentsMargins(0, 8, 0, 6);
    hl->addWidget(m_title);
    hl->addWidget(m_subtitle);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    m_bodyLayout = new QVBoxLayout(holder);
    m_bodyLayout->setContentsMargins(16, 8, 16, 16);
    // The heading scrolls with the column it names.
    m_bodyLayout->addWidget(header);
    scroll->setWidget(new AppContentConstraint(holder, kConteudoMaximo));
    outer->addWidget(scroll, 1);
    outer->addWidget(new AppBottomNav(container, router, QStringLiteral("viagens"), nullptr, this));

    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
    // Colours are read when the body is built: a new theme, or the window crossing the wide breakpoint
    // (neutral tokens differ), builds it again.
    new TokenContextWatcher(this, [this] { m_consumer->rebuildNow(); });
}

ViagemDetalheScreen::~ViagemDetalheScreen() = default;

void ViagemDetalheScreen::setHeading(const QString& title, const QString& subtitle) {
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_topbar->setTitle(title);
    m_topbar->setSubtitle(subtitle);
}

void ViagemDetalheScreen::render() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The confirmation card keeps what was typed across redraws: it moves to the new body.
    if (m_confirma)
        m_confirma->setParent(nullptr);
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget;
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    m_bodyLayout->addWidget(m_body);

    const auto& valor = m_consumer->watch(viagemDetalheProvider(m_id));
    if (!valor.hasValue()) {
        if (valor.isLoading() || !valor.hasError()) {
            setHeading(QStringLiteral("Viagem"), QStringLiteral("Carregando..."));
            layout->addWidget(AppSpinner::centred(QStringLiteral("carregando")), 1);
        } else {
            setHeading(QStringLiteral("Erro"), valor.error());
            auto* erro = viagemTextoSecundario(valor.error(), c.textSecondary());
            erro->setObjectName(QStringLiteral("erro"));
            erro->setAlignment(Qt::AlignCenter);
            layout->addWidget(erro, 1);
        }
        if (m_confirma)
            m_confirma->deleteLater();
        return;
    }
    const Viagem v = valor.value();
    m_viagem = v;

    QString barcoNome = QStringLiteral("Barco");
    const auto& barcos = m_consumer->watch(barcosProvider);
    if (barcos.hasValue())
        for (const auto& b : barcos.value())
            if (b.id == v.barcoId) {
                barcoNome = b.nome;
                break;
            }
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    const bool canEdit = acesso.pode(kEditar, true);
    const bool canDelete = acesso.pode(kExcluir, true);

    setHeading(QStringLiteral("Viagem ") + QString::number(v.numero), barcoNome);

    const Paleta p = paletaDoStatus(v.status, c);
    auto* pill = new ViagemPill(viagemStatusLabel(v.status), p.bg, p.text, p.border);
    pill->setObjectName(QStringLiteral("statusPill"));
    layout->addWidget(pill);

    if (!v.dataSaida && canEdit) {
        if (!m_confirma || m_confirma->viagemId() != v.id) {
            if (m_confirma)
                m_confirma->deleteLater();
            m_confirma = new ConfirmaDataCard(m_container, v, barcoNome);
        }
        m_confirma->setBarcoNome(barcoNome);
        layout->addWidget(m_confirma);
    } else if (m_confirma) {
        m_confirma->deleteLater();
        m_confirma = nullptr;
    }

    if (canEdit || canDelete) {
        auto* admin = new QWidget;
        auto* al = new QHBoxLayout(admin);
        al->setContentsMargins(0, 0, 0, 0);
        if (canEdit) {
            auto* b = viagemBotaoContorno(
                QStringLiteral("Editar viagem"), c.primary(), c.primarySoft(), c.primaryBorder(),
                QIcon(tintedPixmap(appIcon(AppGlyph::Edit), 18, c.primary(), devicePixelRatioF())));
            b->setObjectName(QStringLiteral("editarViagem"));
            connect(b, &QPushButton::clicked, this, &ViagemDetalheScreen::editarViagem);
            al->addWidget(b, 1);
        }
        if (canDelete) {
            auto* b = viagemBotaoContorno(
                QStringLiteral("Excluir"), c.danger(), c.dangerSoft(), c.dangerBorder(),
                QIcon(tintedPixmap(appIcon(AppGlyph::Delete), 18, c.danger(), devicePixelRatioF())));
            b->setObjectName(QStringLiteral("excluirViagem"));
            connect(b, &QPushButton::clicked, this, &ViagemDetalheScreen::excluirViagem);
            al->addWidget(b, 1);
        }
        auto* card = viagemCard(QStringLiteral("Administração"), admin);
        card->setObjectName(QStringLiteral("administracao"));
        layout->addWidget(card);
    }

    QStringList datas;
    if (v.dataSaida)
        datas.append(QStringLiteral("Saída ") + fmtDate(*v.dataSaida));
    if (v.dataRetorno)
        datas.append(QStringLiteral("retorno ") + fmtDate(*v.dataRetorno));
    auto* resumo = new QWidget;
    auto* rl = new QVBoxLayout(resumo);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* linhaDatas = viagemTextoSecundario(datas.isEmpty() ? QStringLiteral("Datas ainda não registradas.")
                                                             : datas.join(QStringLiteral(", ")),
                                             c.textSecondary());
    linhaDatas->setObjectName(QStringLiteral("resumoDatas"));
    rl->addWidget(linhaDatas);
    if (v.observacoes && !v.observacoes->isEmpty()) {
        auto* obs = viagemTextoSecundario(*v.observacoes, c.textSecondary());
        obs->setObjectName(QStringLiteral("resumoObservacoes"));
        rl->addWidget(obs);
    }
    layout->addWidget(viagemCard(QStringLiteral("Resumo da viagem"), resumo));

    auto* areas = new QWidget;
    auto* arl = new QVBoxLayout(areas);
    arl->setContentsMargins(0, 0, 0, 0);
    arl->setSpacing(0);
    const auto lista = areasDaViagem(v.status, v.id);
    for (int i = 0; i < lista.size(); ++i) {
        const AreaViagem& a = lista[i];
        if (i > 0)
            arl->addWidget(viagemDivisor(c.divider()));
        Router* router = &m_router;
        const std::optional<QString> destino = a.destino;
        auto* row = new ViagemClickableRow(
            destino ? std::function<void()>([router, destino] { router->push(*destino); })
                    : std::function<void()>());
        row->setObjectName(QStringLiteral("area"));
        row->setProperty("titulo", a.titulo);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(4, 10, 4, 10);
        auto* left = new QVBoxLayout;
        auto* t = new QLabel(a.titulo);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        left->addWidget(t);
        left->addWidget(viagemTextoSecundario(a.subtitulo, c.textSecondary()));
        rowLayout->addLayout(left, 1);
        auto* estado = new QLabel(a.estado + (destino ? QStringLiteral(" →") : QString()));
        estado->setObjectName(QStringLiteral("estado"));
        estado->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(corDaArea(a.cor, c).name()));
        rowLayout->addWidget(estado);
        if (!destino) {
            auto* fade = new QGraphicsOpacityEffect(row);
            fade->setOpacity(0.45);
            row->setGraphicsEffect(fade);
        }
        arl->addWidget(row);
    }
    layout->addWidget(viagemCard(QStringLiteral("Áreas da viagem"), areas));

    if (statusPaletaAmbar(v.status)) {
        const Paleta amb = paletaDoStatus(v.status, c);
        auto* callout = new QLabel(QStringLiteral("<b>Fechamento travado</b><br>Siga a sequência: produção, "
                                                  "conferência, despesas de descarga, vendas e financeiro."));
        callout->setObjectName(QStringLiteral("fechamentoTravado"));
        callout->setWordWrap(true);
        callout->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; "
                                              "border-radius: 12px; padding: 10px; }")
                                   .arg(amb.bg.name(), amb.text.name(), amb.border.name()));
        layout->addWidget(callout);
    }
    layout->addSpacing(80);
    layout->addStretch();
}

void ViagemDetalheScreen::editarViagem() {
    if (m_viagem)
        editar(QPointer<ViagemDetalheScreen>(this), QPointer<ProviderContainer>(&m_container), *m_viagem);
}

void ViagemDetalheScreen::excluirViagem() {
    if (m_viagem)
        excluir(QPointer<ViagemDetalheScreen>(this), QPointer<ProviderContainer>(&m_container), &m_router,
                *m_viagem);
}

QCoro::Task<> ViagemDetalheScreen::editar(QPointer<ViagemDetalheScreen> self,
                                          QPointer<ProviderContainer> container, Viagem viagem) {
    // Not deleted on close: QCoro resumes from the finished signal through a queued call, which a dialog
    // already deleted would never deliver.
    QPointer<EditarViagemDialog> dialog = new EditarViagemDialog(viagem, self);
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    // Cancelled too when the screen goes away with the dialog open.
    const DialogResult resultado = co_await awaitDialog(dialog);
    if (!self || !dialog || !container)
        co_return;
    const QString numeroTexto = dialog->numeroField()->text().trimmed();
    const QString dataTexto = dialog->dataField()->text().trimmed();
    const QString observacoes = dialog->observacoesField()->text().trimmed();
    dialog->deleteLater();
    if (resultado != DialogResult::Confirmed)
        co_return;

    const auto numero = numeroPositivo(numeroTexto);
    if (!numero) {
        viagemToast(self, QStringLiteral("Informe um número válido"));
        co_return;
    }
    // An emptied date field sends no date and leaves the stored one as it is.
    std::optional<QString> data;
    if (!dataTexto.isEmpty()) {
        data = brDateToIso(dataTexto);
        if (!data) {
            viagemToast(self, kDataSaidaInvalida);
            co_return;
        }
    }
    std::exception_ptr falha;
    try {
        auto repo = container->read(viagemRepositoryProvider);
        co_await repo->updateAdmin(viagem.id, *numero, data, observacoes);
        if (container)
            invalidarViagens(*container, viagem.id);
    } catch (...) {
        falha = std::current_exception();
    }
    if (!self)
        co_return;
    viagemToast(self, falha ? textoDaFalha(falha) : QStringLiteral("Viagem atualizada"));
}

QCoro::Task<> ViagemDetalheScreen::excluir(QPointer<ViagemDetalheScreen> self,
                                           QPointer<ProviderContainer> container, Router* router,
                                           Viagem viagem) {
    // The destructive action is never the default: Enter cancels.
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Excluir viagem?");
    pergunta.text = QStringLiteral("Você está prestes a excluir a Viagem ") + QString::number(viagem.numero) +
                    QStringLiteral(". Esta ação remove também lançamentos vinculados a ela.");
    pergunta.action = QStringLiteral("Excluir");
    pergunta.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, pergunta);
    dialog->setObjectName(QStringLiteral("excluirViagemDialog"));
    dialog->actionButton()->setObjectName(QStringLiteral("excluir"));
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult resultado = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (!self || !container || resultado != DialogResult::Confirmed)
        co_return;

    std::exception_ptr falha;
    try {
        auto repo = container->read(viagemRepositoryProvider);
        co_await repo->deleteAdmin(viagem.id);
        if (container)
            invalidarViagens(*container);
    } catch (...) {
        falha = std::current_exception();
    }
    if (!self)
        co_return;
    if (falha) {
        viagemToast(self, textoDaFalha(falha));
        co_return;
    }
    viagemToast(self, QStringLiteral("Viagem excluída"));
    router->go(QStringLiteral("/viagens"));
}
