/*
 * Builds the data-export page and runs the export behind its button. The constructor lays out a
 * card and the button, then a Consumer runs render(), which picks the owner's or the personal
 * wording and keeps the choice in m_dono. A tap starts the coroutine exportar(), which copies
 * m_dono, fetches the JSON through the matching repository call, asks for a path and writes the
 * file. The coroutine holds the screen through a QPointer and tests it again after each co_await,
 * since the user may leave while it is suspended.
 */
#include "features/conta/presentation/exportar_dados_screen.h"

#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/conta/data/lgpd_repository.h"
#include "features/conta/presentation/conta_logica.h"
#include "features/conta/presentation/widgets/conta_pagina.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/widget_style.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kTituloDono = QStringLiteral("Exportar dados da conta");
const QString kTituloUsuario = QStringLiteral("Exportar meus dados");
const QString kTextoDono = QStringLiteral(
    "Vamos preparar um arquivo com tudo que sua organização cadastrou no Quillmar. Você poderá "
    "compartilhar ou salvar onde preferir.");
const QString kTextoUsuario =
    QStringLiteral("Vamos preparar um arquivo com seus dados pessoais registrados no Quillmar. Você poderá "
                   "compartilhar ou salvar onde preferir.");
} // namespace

ExportarDadosScreen::ExportarDadosScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container) {
    setObjectName(QStringLiteral("ExportarDadosScreen"));
    auto* scaffold = contaPagina(this, container, router, QStringLiteral("Exportar dados"));

    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    col->addWidget(icone);
    m_titulo = new QLabel;
    m_titulo->setObjectName(QStringLiteral("titulo"));
    m_titulo->setFont(appFont(18, QFont::Bold));
    m_titulo->setWordWrap(true);
    col->addWidget(m_titulo);
    m_texto = new QLabel;
    m_texto->setObjectName(QStringLiteral("texto"));
    m_texto->setFont(appFont(14));
    m_texto->setWordWrap(true);
    col->addWidget(m_texto);
    scaffold->addSection(AppCard::elevated(content));
    scaffold->addSpacing(6);

    // The action captures a QPointer rather than this: the coroutine can still be suspended when
    // the screen is destroyed, and then it finds null instead of a dangling pointer.
    QPointer<ExportarDadosScreen> self(this);
    AppAsyncActionButtonOptions o;
    o.label = QStringLiteral("Exportar");
    o.busyLabel = QStringLiteral("Exportando...");
    o.icon = appIcon(AppGlyph::Download);
    o.action = [self]() { return exportar(self); };
    m_exportar = new AppAsyncActionButton(o);
    m_exportar->setObjectName(QStringLiteral("exportar"));
    scaffold->addSection(m_exportar);
    scaffold->addStretch();

    // Applies the colours taken from the theme, once here and again through the watcher below. The
    // tint is baked into the icon's pixmap, so a new theme needs a new pixmap. The button's
    // options are read back, changed and set whole, so that the label, icon and action given above
    // are carried over.
    const auto recolor = [this, icone] {
        const AppColorsOf c = AppColorsCtx::col(this);
        icone->setPixmap(tintedPixmap(appIcon(AppGlyph::Download), 32, c.primary(), devicePixelRatioF()));
        setTextColor(m_titulo, c.textPrimary());
        setTextColor(m_texto, c.textSecondary());
        AppAsyncActionButtonOptions opt = m_exportar->options();
        opt.fill = c.primary();
        opt.foreground = AppThemeColors::of(c.isDark()).onPrimary;
        m_exportar->setOptions(opt);
    };
    recolor();
    new TokenContextWatcher(this, recolor);

    // render() writes to the labels and reads m_consumer, so the first run is asked for
    // separately, once the labels exist and m_consumer has been assigned.
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

ExportarDadosScreen::~ExportarDadosScreen() = default;

void ExportarDadosScreen::render() {
    // Owner only when the flag says so; while it loads or after it failed, the personal export.
    const auto& owner = m_consumer->watch(currentIsAccountOwnerProvider);
    // value() is read last, after the two tests. A flag of true that comes together with an error
    // still gives false, and with it the personal export.
    m_dono = owner.hasValue() && !owner.hasError() && owner.value();
    m_titulo->setText(m_dono ? kTituloDono : kTituloUsuario);
    m_texto->setText(m_dono ? kTextoDono : kTextoUsuario);
}

QCoro::Task<void> ExportarDadosScreen::exportar(QPointer<ExportarDadosScreen> self) {
    if (!self)
        co_return;
    // What the coroutine needs from the screen is taken before the first co_await. The copy of
    // m_dono keeps the request and the file name in agreement even if render() changes the flag
    // while the answer is on its way.
    const bool dono = self->m_dono;
    const auto repo = self->m_container.read(lgpdRepositoryProvider);
    const auto destinos = self->m_container.read(exportacaoDestinoProvider);
    const auto arquivos = self->m_container.read(documentServicesProvider).files;
    try {
        QString texto;
        if (dono) {
            texto = co_await repo->exportarDados();
        } else {
            // The intent is told of success only after the answer has arrived; an exception from
            // the request jumps past succeeded() to the handler below.
            const IdempotencyKey key = self->m_intent.keyFor();
            // Asks for a copy, changes nothing: counted while out, with nothing to tell after the screen.
            // Named first: g++ 12 destroys twice what is built inside a co_await expression.
            const std::function<QCoro::Task<QString>()> enviarEscrita = [&] {
                // Captured by reference: repo and key live in the coroutine's frame, which stays
                // in place while the co_await below is suspended.
                return repo->exportarDadosUsuario(key);
            };
            texto = co_await PendingWrites::count<QString>(enviarEscrita);
            // m_intent is a member of the screen, so it can be touched only while the screen
            // exists.
            if (self)
                self->m_intent.succeeded();
        }
        if (!self)
            co_return; // left before the answer: nothing is written and nothing is shown
        const QString nome = conta_logica::nomeArquivoExportacao(dono, companyToday());
        const std::optional<QString> destino =
            co_await destinos->pickSavePath(nome, QStringLiteral("application/json"));
        // No path, or an empty one, ends the export quietly, with no file and no message.
        if (!self || !destino || destino->isEmpty())
            co_return;
        // Personal data: the file is readable by its owner alone, wherever it is saved.
        arquivos->writeFile(*destino, texto.toUtf8(), true);
    } catch (...) {
        // The error becomes text first because both uses share it. It is reported even when the
        // screen is gone; the snackbar needs the screen to appear on.
        const QString falha = conta_logica::textoDoErro(std::current_exception());
        conta_logica::reportar(falha);
        if (self)
            AppSnackbar::show(self, falha, {.isError = true});
    }
}

const Provider<std::shared_ptr<SavePathPicker>> exportacaoDestinoProvider{
    "exportacaoDestinoProvider",
    [](Ref) -> std::shared_ptr<SavePathPicker> { return std::make_shared<FileDialogSavePathPicker>(); },
    KeepAlive::Yes, Lifetime::wholeRun()};

// The header's extern template stops other files from instantiating this class, so they link
// against the instantiation made here.
template class Provider<std::shared_ptr<SavePathPicker>>;

#include "moc_exportar_dados_screen.cpp"
