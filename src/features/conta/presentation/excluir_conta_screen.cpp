#include "features/conta/presentation/excluir_conta_screen.h"

#include "core/config/app_settings.h"
#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/conta/data/conta_providers.h"
#include "features/conta/presentation/conta_logica.h"
#include "features/conta/presentation/widgets/conta_pagina.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_style.h"
#include "shared/widgets/widget_style.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QLabel* rotulo(const QString& texto, qreal tamanho, QFont::Weight peso = QFont::Normal) {
    auto* l = new QLabel(texto);
    l->setWordWrap(true);
    l->setFont(appFont(tamanho, peso));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

ExcluirContaScreen::ExcluirContaScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_suporte(container.read(appSettingsProvider).supportEmail) {
    setObjectName(QStringLiteral("ExcluirContaScreen"));
    auto* scaffold = contaPagina(this, container, router, QStringLiteral("Excluir conta"));

    m_stack = new QStackedWidget;
    scaffold->addSection(m_stack);
    scaffold->addStretch();

    montarFormulario();

    montarSucesso();
    m_stack->setCurrentWidget(m_form);

    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void ExcluirContaScreen::montarFormulario() {
    // The form.
    m_form = new QWidget;
    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);
    auto* aviso = new QWidget;
    auto* avisoCol = new QVBoxLayout(aviso);
    avisoCol->setContentsMargins(0, 0, 0, 0);
    avisoCol->setSpacing(10);
    auto* iconeAviso = new QLabel;
    iconeAviso->setObjectName(QStringLiteral("aviso"));
    m_icones << iconeAviso;
    avisoCol->addWidget(iconeAviso);
    auto* titulo = rotulo(QStringLiteral("Excluir conta e todos os dados"), 18, QFont::Bold);
    m_titulos << titulo;
    avisoCol->addWidget(titulo);
    auto* t1 = rotulo(QStringLiteral("Ao confirmar, todos os dados da sua organização serão excluídos "
                                     "permanentemente após 15 dias. Isso inclui viagens, vendas, financeiro, "
                                     "usuários e configurações."),
                      14);
    auto* t2 = rotulo(QStringLiteral("Durante esse prazo, sua conta continua funcionando normalmente. Para "
                                     "cancelar o pedido, entre em contato com ") +
                          m_suporte + QStringLiteral(" antes do prazo expirar."),
                      14);
    m_textos << t1 << t2;
    avisoCol->addWidget(t1);
    avisoCol->addWidget(t2);
    form->addWidget(AppCard::elevated(aviso));

    // Tapping anywhere on the row flips the confirmation; the box itself sets its own new value.
    m_linha = new QWidget;
    m_linha->setObjectName(QStringLiteral("linhaConfirmacao"));
    m_linha->setCursor(Qt::PointingHandCursor);
    m_linha->installEventFilter(this);
    auto* linha = new QHBoxLayout(m_linha);
    linha->setContentsMargins(4, 4, 4, 4);
    linha->setSpacing(10);
    m_check = new QCheckBox;
    m_check->setObjectName(QStringLiteral("confirmacao"));
    // The kit's check box, filled with the danger colour: the deletion cannot be undone.
    m_check->setProperty(AppStyle::kCheckDangerProperty, true);
    connect(m_check, &QCheckBox::toggled, this, [this](bool marcado) { setConfirmado(marcado); });
    linha->addWidget(m_check, 0, Qt::AlignTop);
    m_linhaTexto = rotulo(QStringLiteral("Entendo que esta ação é irreversível e que todos os dados serão "
                                         "excluídos permanentemente após 15 dias."),
                          14);
    m_linhaTexto->setObjectName(QStringLiteral("textoConfirmacao"));
    m_linhaTexto->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_linhaTexto->installEventFilter(this);
    linha->addWidget(m_linhaTexto, 1);
    form->addWidget(m_linha);

    QPointer<ExcluirContaScreen> self(this);
    AppAsyncActionButtonOptions o;
    o.label = QStringLiteral("Confirmar pedido");
    o.busyLabel = QStringLiteral("Solicitando...");
    o.icon = appIcon(AppGlyph::Delete);
    o.enabled = false;
    o.action = [self]() { return solicitar(self); };
    m_confirmar = new AppAsyncActionButton(o);
    m_confirmar->setObjectName(QStringLiteral("confirmarPedido"));
    form->addWidget(m_confirmar);
    m_stack->addWidget(m_form);
}

void ExcluirContaScreen::montarSucesso() {
    // The success view.
    m_sucesso = new QWidget;
    auto* ok = new QVBoxLayout(m_sucesso);
    ok->setContentsMargins(0, 0, 0, 0);
    auto* okCard = new QWidget;
    auto* okCol = new QVBoxLayout(okCard);
    okCol->setContentsMargins(0, 0, 0, 0);
    okCol->setSpacing(10);
    auto* iconeOk = new QLabel;
    iconeOk->setObjectName(QStringLiteral("sucesso"));
    m_icones << iconeOk;
    okCol->addWidget(iconeOk);
    auto* okTitulo = rotulo(QStringLiteral("Pedido registrado"), 18, QFont::Bold);
    m_titulos << okTitulo;
    okCol->addWidget(okTitulo);
    m_sucessoTexto = rotulo(QString(), 14);
    m_sucessoTexto->setObjectName(QStringLiteral("sucessoTexto"));
    auto* okContato = rotulo(QStringLiteral("Para cancelar, entre em contato com ") + m_suporte +
                                 QStringLiteral(" antes dessa data."),
                             14);
    m_textos << m_sucessoTexto << okContato;
    okCol->addWidget(m_sucessoTexto);
    okCol->addWidget(okContato);
    ok->addWidget(AppCard::elevated(okCard));
    ok->addStretch();
    m_stack->addWidget(m_sucesso);
}

ExcluirContaScreen::~ExcluirContaScreen() = default;

bool ExcluirContaScreen::mostrandoSucesso() const {
    return m_stack->currentWidget() == m_sucesso;
}

void ExcluirContaScreen::setConfirmado(bool confirmado) {
    m_confirmado = confirmado;
    if (m_check->isChecked() != confirmado) {
        const QSignalBlocker block(m_check);
        m_check->setChecked(confirmado);
    }
    m_confirmar->setActionEnabled(confirmado);
    restyle();
}

bool ExcluirContaScreen::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_linha || watched == m_linhaTexto) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (!m_confirmar->isBusy())
            setConfirmado(!m_confirmado);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ExcluirContaScreen::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    for (QLabel* l : m_titulos)
        setTextColor(l, c.textPrimary());
    for (QLabel* l : m_textos)
        setTextColor(l, c.textSecondary());
    setTextColor(m_linhaTexto, c.textPrimary());
    m_icones.at(0)->setPixmap(tintedPixmap(appIcon(AppGlyph::Info), 32, c.danger(), devicePixelRatioF()));
    m_icones.at(1)->setPixmap(
        tintedPixmap(appIcon(AppGlyph::CheckCircle), 32, c.successText(), devicePixelRatioF()));
    AppAsyncActionButtonOptions o = m_confirmar->options();
    o.fill = c.danger();
    o.foreground = appFixed(AppFixed::kWhite);
    m_confirmar->setOptions(o);
}

void ExcluirContaScreen::mostrarSucesso(const LgpdExclusaoResponse& resposta) {
    // Without a date the view says that the request was registered, never "agendada para ." with a gap.
    const std::optional<QString> data = conta_logica::dataDoPedido(resposta.exclusaoEfetivaEm);
    m_sucessoTexto->setText(data ? QStringLiteral("A exclusão da sua conta está agendada para ") + *data +
                                       QStringLiteral(". Até lá, tudo continua funcionando normalmente.")
                                 : QStringLiteral("O pedido de exclusão da sua conta foi registrado. Até a "
                                                  "exclusão, tudo continua funcionando normalmente."));
    m_stack->setCurrentWidget(m_sucesso);
}

QCoro::Task<void> ExcluirContaScreen::solicitar(QPointer<ExcluirContaScreen> self) {
    if (!self || !self->m_confirmado)
        co_return;
    const auto repo = self->m_container.read(lgpdRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    const IdempotencyKey key = self->m_intent.keyFor();
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const std::function<QCoro::Task<LgpdExclusaoResponse>()> enviarEscrita = [&] {
            return repo->solicitarExclusao(key);
        };
        const QString assuntoEscrita = QStringLiteral("Pedido de exclusão da conta");
        const LgpdExclusaoResponse resposta =
            co_await PendingWrites::track<LgpdExclusaoResponse>(self.data(), assuntoEscrita, enviarEscrita);
        // The account screen's banner reads the record again, even when this screen has gone.
        if (container)
            container->raise(contaExclusaoAlterada);
        if (!self)
            co_return;
        self->m_intent.succeeded();
        self->mostrarSucesso(resposta);
    } catch (...) {
        const QString falha = conta_logica::textoDoErro(std::current_exception());
        conta_logica::reportar(falha);
        if (self)
            AppSnackbar::show(self, falha, {.isError = true});
    }
}

#include "moc_excluir_conta_screen.cpp"
