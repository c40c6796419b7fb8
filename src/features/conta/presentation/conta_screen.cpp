#include "features/conta/presentation/conta_screen.h"

#include "core/auth/session_providers.h"
#include "core/config/app_settings.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "core/storage/secure_storage_service.h"
#include "core/storage/storage_providers.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/app_version/data/version_check_providers.h"
#include "features/auth/data/session_actions.h"
#include "features/conta/data/conta_providers.h"
#include "features/conta/data/lgpd_repository.h"
#include "features/conta/presentation/conta_logica.h"
#include "features/conta/presentation/widgets/account_card.h"
#include "features/conta/presentation/widgets/account_item.h"
#include "features/conta/presentation/widgets/conta_exclusao_banner.h"
#include "features/conta/presentation/widgets/conta_pagina.h"
#include "features/conta/presentation/widgets/section_header.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_sign_out_wait.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/widget_style.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// While the cancellation runs, Escape does not close its dialog: the answer is awaited like the actions.
class SemEscape final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

ContaScreen::ContaScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("ContaScreen"));
    m_scaffold = contaPagina(this, container, router, QStringLiteral("Conta"));
    Router* r = &router;

    montarBanner(container);

    montarSessao();

    montarDocumentos(container.read(appSettingsProvider));

    // Data-protection requests.
    m_scaffold->addSection(new SectionHeader(QStringLiteral("Meus dados")));
    auto* dados = new AccountCard;
    m_pedirDados = new AccountItem(QStringLiteral("Pedir meus dados"), AccountItem::Trailing::Chevron, false);
    m_pedirDados->setObjectName(QStringLiteral("pedirDados"));
    connect(m_pedirDados, &QAbstractButton::clicked, this,
            [r] { r->push(QStringLiteral("/conta/exportar")); });
    m_pedirExclusao = new AccountItem(QStringLiteral("Pedir exclusão"), AccountItem::Trailing::Chevron, true);
    m_pedirExclusao->setObjectName(QStringLiteral("pedirExclusao"));
    m_pedirExclusao->setVisible(false);
    connect(m_pedirExclusao, &QAbstractButton::clicked, this,
            [r] { r->push(QStringLiteral("/conta/excluir")); });
    dados->addRow(m_pedirDados);
    dados->addRow(m_pedirExclusao);
    m_scaffold->addSection(dados);

    // About.
    m_scaffold->addSection(new SectionHeader(QStringLiteral("Sobre")));
    auto* sobre = new AccountCard;
    auto* versaoRow = new QWidget;
    auto* versaoLayout = new QHBoxLayout(versaoRow);
    versaoLayout->setContentsMargins(12, 14, 12, 14);
    auto* versaoTitulo = new QLabel(QStringLiteral("Versão"));
    versaoTitulo->setFont(appFont(14, QFont::Medium));
    m_versao = new QLabel;
    m_versao->setObjectName(QStringLiteral("versao"));
    m_versao->setFont(appFont(14));
    versaoLayout->addWidget(versaoTitulo, 1);
    versaoLayout->addWidget(m_versao);
    sobre->addRow(versaoRow);
    m_scaffold->addSection(sobre);

    m_scaffold->addSpacing(8);
    m_sair = new AppButton(QStringLiteral("Sair"), AppButton::Kind::Outlined);
    m_sair->setObjectName(QStringLiteral("sair"));
    m_sair->setMinimumHeight(46);
    m_sair->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_sair, &QPushButton::clicked, this, [this] { sairAgora(QPointer<ContaScreen>(this)); });
    m_scaffold->addSection(m_sair);
    m_scaffold->addStretch();

    const auto recolor = [this, versaoTitulo] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(m_nome, c.textPrimary());
        setTextColor(m_sessao, c.textSecondary());
        setTextColor(versaoTitulo, c.textPrimary());
        setTextColor(m_versao, c.textSecondary());
    };
    recolor();
    new TokenContextWatcher(this, recolor);

    // The stored identity is read once per visit; a store that cannot be read leaves the texts empty.
    try {
        const auto storage = container.read(secureStorageProvider);
        m_nome->setText(storage->readNome().value_or(QString()));
        m_papel = storage->readPapel().value_or(QString());
    } catch (const std::exception&) {
    }
    if (m_nome->text().isEmpty())
        m_nome->setText(QStringLiteral("—"));
    m_versao->setText(QCoreApplication::applicationVersion());

    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

// The pending deletion's banner, inside a section that shows nothing while the account loads or failed.
void ContaScreen::montarBanner(ProviderContainer& container) {
    m_banner = new ContaExclusaoBanner;
    m_banner->setVisible(false);
    connect(m_banner, &ContaExclusaoBanner::cancelar, this, &ContaScreen::abrirCancelamento);
    // While the account loads, and after its read failed, nothing is shown; the rest of the screen does not
    // depend on it.
    // The section shows or hides its content as a whole; the banner inside it follows the account's answer.
    auto* bannerBox = new QWidget;
    auto* bannerLayout = new QVBoxLayout(bannerBox);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    bannerLayout->addWidget(m_banner);
    AppAsyncSectionBase::Options banner;
    banner.shows = AppAsyncSectionBase::Shows::ContentOnly;
    m_bannerSecao = new AppAsyncSection<ContaInfo>(
        container, contaInfoProvider, bannerBox, [this](const ContaInfo& c) { mostrarBanner(c); }, banner);
    m_bannerSecao->setObjectName(QStringLiteral("bannerSecao"));
    // Without a banner to show the section takes no room, as the banner alone did.
    const auto ocupar = [this](AppAsyncSectionBase::State estado) {
        m_bannerSecao->setVisible(estado == AppAsyncSectionBase::State::Data && !m_banner->isHidden());
    };
    connect(m_bannerSecao, &AppAsyncSectionBase::rendered, this, ocupar);
    ocupar(m_bannerSecao->state());
    m_scaffold->addSection(m_bannerSecao);
}

// Who is signed in.
void ContaScreen::montarSessao() {
    m_scaffold->addSection(new SectionHeader(QStringLiteral("Sessão")));
    auto* sessao = new AccountCard;
    auto* identidade = new QWidget;
    auto* idCol = new QVBoxLayout(identidade);
    idCol->setContentsMargins(12, 10, 12, 10);
    idCol->setSpacing(4);
    m_nome = new QLabel;
    m_nome->setObjectName(QStringLiteral("nome"));
    m_nome->setFont(appFont(20, QFont::Bold));
    m_nome->setWordWrap(true);
    m_sessao = new QLabel;
    m_sessao->setObjectName(QStringLiteral("sessao"));
    m_sessao->setFont(appFont(13.5));
    m_sessao->setWordWrap(true);
    idCol->addWidget(m_nome);
    idCol->addWidget(m_sessao);
    sessao->addRow(identidade);
    m_scaffold->addSection(sessao);
}

// The legal pages, opened outside the app.
void ContaScreen::montarDocumentos(const AppSettings& settings) {
    m_scaffold->addSection(new SectionHeader(QStringLiteral("Documentos")));
    auto* docs = new AccountCard;
    m_politica = new AccountItem(QStringLiteral("Política de Privacidade"),
                                 AccountItem::Trailing::OpenExternal, false);
    m_politica->setObjectName(QStringLiteral("politica"));
    connect(m_politica, &QAbstractButton::clicked, this,
            [this, url = settings.privacyPolicyUrl] { abrirLink(url); });
    m_termos = new AccountItem(QStringLiteral("Termos de Uso"), AccountItem::Trailing::OpenExternal, true);
    m_termos->setObjectName(QStringLiteral("termos"));
    connect(m_termos, &QAbstractButton::clicked, this, [this, url = settings.termsUrl] { abrirLink(url); });
    docs->addRow(m_politica);
    docs->addRow(m_termos);
    m_scaffold->addSection(docs);
}

ContaScreen::~ContaScreen() = default;

void ContaScreen::render() {
    const auto& owner = m_consumer->watch(currentIsAccountOwnerProvider);
    const bool dono = owner.hasValue() && !owner.hasError() && owner.value();
    const std::optional<QString> contaNome = m_consumer->watch(currentContaNomeProvider);
    const QString linha = conta_logica::linhaSessao(m_papel, contaNome);
    m_sessao->setText(linha);
    m_sessao->setVisible(!linha.isEmpty());
    m_pedirExclusao->setVisible(dono);
    m_dono = dono;
    m_bannerSecao->refresh();
}

void ContaScreen::mostrarBanner(const ContaInfo& conta) {
    const bool agendada = conta_logica::exclusaoAgendada(conta);
    if (agendada)
        m_banner->mostrar(conta_logica::dataBr(*conta.exclusaoEfetivaEm), m_dono);
    m_banner->setVisible(agendada);
}

void ContaScreen::abrirLink(const QString& endereco) {
    const QUrl url(endereco, QUrl::StrictMode);
    const UrlLauncher launcher = m_container.read(urlLauncherProvider);
    if (url.isValid() && !url.scheme().isEmpty() && launcher && launcher(url))
        return;
    AppSnackbar::show(this, QStringLiteral("Não foi possível abrir o link"));
}

void ContaScreen::abrirCancelamento() {
    if (m_dialog)
        return;
    auto* dialog = new AppDialog(this, QStringLiteral("Cancelar exclusão?"),
                                 QStringLiteral("Confirmar cancelamento"), AppDialog::Action::Destructive);
    dialog->setObjectName(QStringLiteral("cancelarExclusao"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->addText(QStringLiteral("Tem certeza que quer cancelar o pedido de exclusão da organização?"));
    dialog->cancelButton()->setText(QStringLiteral("Voltar"));
    m_dialog = dialog;
    QPointer<ContaScreen> self(this);
    QPointer<AppDialog> d(dialog);
    dialog->setActionHandler([self, d] {
        if (!d || !d->actionButton()->isEnabled())
            return;
        cancelar(self, d);
    });
    dialog->open();
}

QCoro::Task<> ContaScreen::cancelar(QPointer<ContaScreen> self, QPointer<AppDialog> dialog) {
    if (!self || !dialog)
        co_return;
    // Busy: neither action answers, and the confirmation shows a small progress circle for its text.
    dialog->setBarrierDismisses(false);
    dialog->installEventFilter(new SemEscape(dialog));
    dialog->cancelButton()->setEnabled(false);
    AppButton* acao = dialog->actionButton();
    acao->setEnabled(false);
    acao->setText(QString());
    auto* spinner = new AppSpinner(18, acao);
    spinner->setObjectName(QStringLiteral("spinner"));
    spinner->move((acao->width() - spinner->sizeHint().width()) / 2,
                  (acao->height() - spinner->sizeHint().height()) / 2);
    spinner->show();

    const auto repo = self->m_container.read(lgpdRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    bool ok = false;
    bool desconhecido = false; // the cancel may have been carried out
    QString falha;
    try {
        // Named first: g++ 12 destroys twice what is built inside a co_await expression.
        const IdempotencyKey chave = self->m_cancelamento.keyFor();
        const std::function<QCoro::Task<void>()> enviarEscrita = [&] {
            return repo->cancelarExclusao(chave);
        };
        const QString assuntoEscrita = QStringLiteral("Cancelamento da exclusão da conta");
        co_await PendingWrites::track<void>(self.data(), assuntoEscrita, enviarEscrita);
        ok = true;
    } catch (...) {
        falha = conta_logica::textoDoErro(std::current_exception());
        desconhecido = failureInfoOf(std::current_exception()).outcomeUnknown();
    }
    if (ok && self)
        self->m_cancelamento.succeeded();
    if (ok && container)
        container->raise(contaExclusaoAlterada);
    if (!ok)
        conta_logica::reportar(falha);
    if (!dialog)
        co_return;
    dialog->close();
    if (!self)
        co_return;
    if (ok)
        AppSnackbar::show(self, QStringLiteral("Pedido cancelado."), {.isSuccess = true});
    else
        AppSnackbar::show(
            self, desconhecido ? falha : QStringLiteral("Não foi possível cancelar. Tente novamente."),
            {.isError = true});
}

QCoro::Task<> ContaScreen::sairAgora(QPointer<ContaScreen> self) {
    ProviderContainer* container = &self->m_container;
    Router* router = &self->m_router;
    self->m_sair->setEnabled(false);
    // The writes under way go out under this sign-in first (or are dropped, if the user gives up waiting).
    const int naoSalvas = co_await awaitWritesBeforeSignOut(self);
    // A sign-out that failed must not look like one that worked: the user stays and is told why.
    QString falha;
    try {
        auto sair = [router] { return router->go(QStringLiteral("/login")); };
        co_await performLogout(container, sair);
    } catch (...) {
        falha = QStringLiteral("Não foi possível sair: os dados desta sessão não puderam ser limpos. "
                               "Tente novamente.");
    }
    const QString perdidas = signOutReport(naoSalvas);
    const QString texto = falha.isEmpty()      ? perdidas
                          : perdidas.isEmpty() ? falha
                                               : falha + QLatin1Char(' ') + perdidas;
    // Still here when the sign-out failed before leaving; otherwise over the sign-in screen.
    if (self && self->isVisible()) {
        self->m_sair->setEnabled(true);
        if (!texto.isEmpty())
            AppSnackbar::show(self, texto, {.isError = true});
    } else if (!texto.isEmpty() && AppSnackbarHost::root()) {
        AppSnackbarHost::root()->showMessage(texto, {.isError = true});
    }
}

#include "moc_conta_screen.cpp"
