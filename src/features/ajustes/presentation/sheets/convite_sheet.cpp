/*
 * Shows a ready invitation text and offers to copy it, send it by WhatsApp or close.
 * mostrarConvite() composes the message from the PIN and login, opens the sheet and waits for it
 * to close. Both actions work from the stored message and leave the sheet open, so the user can
 * copy and send in either order. Links go through a replaceable launcher.
 */
#include "features/ajustes/presentation/sheets/convite_sheet.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/usuario_item.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/text_token.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>

// Returns a reference to one shared launcher, so assigning to it changes how every later
// invitation opens its link, until it is assigned again.
ConviteLauncher& conviteLauncher() {
    static ConviteLauncher launcher = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return launcher;
}

ConviteSheet::ConviteSheet(QWidget* context, QString mensagem)
    : AppSheet(context, QStringLiteral("Convite gerado")), m_mensagem(std::move(mensagem)) {
    setObjectName(QStringLiteral("ConviteSheet"));
    auto* caixa = new QLabel(m_mensagem);
    caixa->setObjectName(QStringLiteral("mensagem"));
    caixa->setWordWrap(true);
    // Plain text keeps characters such as "<" in the message as they are; a QLabel could otherwise
    // take them for rich text.
    caixa->setTextFormat(Qt::PlainText);
    caixa->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The colours are read from the `c` passed in, so the box follows the palette it is given and
    // has no fixed colours.
    setFaceStyleSheet(caixa, [](const AppColorsOf& c) {
        return QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 12px;"
                              " padding: 14px; color: %3; }")
            .arg(c.surfaceMuted().name(), c.divider().name(), c.textPrimary().name());
    });
    bodyLayout()->addWidget(caixa);

    auto* whatsapp = new AppButton(QStringLiteral("Enviar pelo WhatsApp"), AppButton::Kind::Filled);
    whatsapp->setObjectName(QStringLiteral("whatsapp"));
    whatsapp->setTones(AppBadgeTones{&AppColorsOf::success, &AppColorsOf::surface, &AppColorsOf::success});
    connect(whatsapp, &QPushButton::clicked, this, &ConviteSheet::abrirWhatsApp);
    bodyLayout()->addWidget(whatsapp);

    auto* linha = new QHBoxLayout;
    auto* copiarBtn = new AppButton(QStringLiteral("Copiar mensagem"), AppButton::Kind::Outlined);
    copiarBtn->setObjectName(QStringLiteral("copiar"));
    connect(copiarBtn, &QPushButton::clicked, this, &ConviteSheet::copiar);
    auto* fechar = new AppButton(QStringLiteral("Fechar"), AppButton::Kind::Outlined);
    fechar->setObjectName(QStringLiteral("fechar"));
    connect(fechar, &QPushButton::clicked, this, [this] { accept(); });
    linha->addWidget(copiarBtn, 1);
    linha->addWidget(fechar, 1);
    bodyLayout()->addLayout(linha);
    bodyLayout()->addStretch(); // the message keeps its own height in the tall side sheet
}

void ConviteSheet::copiar() {
    // Copies the whole stored message, whatever part of the label is selected.
    QGuiApplication::clipboard()->setText(m_mensagem);
    SnackbarOptions o;
    o.isSuccess = true;
    AppSnackbar::show(this, QStringLiteral("Mensagem copiada."), o);
}

void ConviteSheet::abrirWhatsApp() {
    // True means only that the link was handed over, not that a message was sent, so nothing is
    // announced; false shows the error.
    if (conviteLauncher()(linkWhatsApp(m_mensagem)))
        return;
    SnackbarOptions o;
    o.isError = true;
    AppSnackbar::show(this, QStringLiteral("Nao foi possivel abrir o WhatsApp."), o);
}

QCoro::Task<> mostrarConvite(QWidget* context, QString pin, QString login) {
    QPointer<ConviteSheet> sheet = new ConviteSheet(context, montarMensagemConvite(pin, login));
    co_await sheet->ask();
    // The sheet may have been destroyed during the wait. How it was closed does not matter, so the
    // result of ask() is dropped.
    if (sheet)
        sheet->deleteLater();
}

#include "moc_convite_sheet.cpp"
