/*
 * Shows the full-window notice that an update is required, with one button that opens the store.
 * The constructor lays out the column and then starts a Consumer, which calls render whenever the
 * watched version answer changes. render keeps m_storeUrl and the button's enabled state in step,
 * and openStore uses that address when the button is clicked.
 */
#include "features/app_version/presentation/atualizacao_obrigatoria_screen.h"

#include "design/tokens/app_fixed_colors.h"
#include "features/app_version/data/version_check_providers.h"
#include "shared/widgets/app_snackbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace {
constexpr QRgb kGold = AppFixed::kUpdateGold;
constexpr QRgb kNavy = AppFixed::kUpdateNavy;
constexpr QRgb kNavyDeep = AppFixed::kUpdateNavyDeep;
constexpr QRgb kTile = AppFixed::kUpdateTile;

// A system-update mark: a downward arrow into a tray, in gold on a dark tile.
class UpdateTile : public QWidget {
public:
    // The drawing below uses fixed coordinates for a 72 by 72 tile, so the size and the points
    // must change together.
    explicit UpdateTile(QWidget* parent) : QWidget(parent) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The tile is filled without an outline; the pen is set afterwards for the arrow and tray.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kTile));
        p.drawRoundedRect(rect(), 18, 18);
        QPen pen(QColor::fromRgba(kGold), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        // The shaft ends at (36, 42), the same point as the tip of the arrowhead, and x = 36 is
        // the middle of the tile.
        p.drawLine(QPointF(36, 18), QPointF(36, 42));
        p.drawPolyline(QPolygonF({QPointF(27, 33), QPointF(36, 42), QPointF(45, 33)}));
        // The tray starts at y = 44, just below the tip, and is open at the top. A polyline is
        // never filled, so the brush still set from the tile does not matter.
        p.drawPolyline(QPolygonF({QPointF(22, 44), QPointF(22, 52), QPointF(50, 52), QPointF(50, 44)}));
    }
};
} // namespace

AtualizacaoObrigatoriaScreen::AtualizacaoObrigatoriaScreen(ProviderContainer& container, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("atualizacaoObrigatoriaScreen"));
    // One column at most 420 wide, centred, that narrows with the window: the message wraps and the
    // button shrinks instead of holding the window wide or cutting the text.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* row = new QHBoxLayout;
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    body->setMaximumWidth(kColumnWidth);
    row->addStretch(1);
    // The weights 1, 100, 1 give the column nearly all of a narrow window: of 306 pixels inside
    // the margins it gets about 300. Once it reaches its maximum width, the side stretches share
    // the rest equally and keep it centred.
    row->addWidget(body, 100);
    row->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    column->addWidget(new UpdateTile(body), 0, Qt::AlignHCenter);

    // Labels draw their text in WindowText; white is set explicitly because the backdrop is dark
    // whatever the application's theme.
    QPalette light = palette();
    light.setColor(QPalette::WindowText, appFixed(AppFixed::kWhite));

    auto* title = new QLabel(QStringLiteral("Atualização necessária"), body);
    title->setObjectName(QStringLiteral("title"));
    QFont titleFont = title->font();
    titleFont.setPointSize(20);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    title->setPalette(light);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);

    auto* text = new QLabel(
        QStringLiteral(
            "Esta versão do Quillmar não está mais disponível. Atualize para continuar usando o app."),
        body);
    text->setObjectName(QStringLiteral("message"));
    text->setPalette(light);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);

    m_atualizar = new QPushButton(QStringLiteral("Atualizar agora"), body);
    m_atualizar->setObjectName(QStringLiteral("atualizar"));
    m_atualizar->setMinimumHeight(44);
    // The disabled state has its own colours, since render disables the button whenever there is
    // no address to open.
    m_atualizar->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: "
                       "12px; font-weight: 600; }"
                       "QPushButton:disabled { background: %3; color: %4; }")
            .arg(appCss(kGold), appCss(kNavy), appCss(AppFixed::kUpdateGoldOff),
                 appCss(AppFixed::kUpdateNavyOff)));
    column->addWidget(m_atualizar);
    connect(m_atualizar, &QPushButton::clicked, this, &AtualizacaoObrigatoriaScreen::openStore);

    // render uses both m_atualizar and m_consumer, so the first run comes after the button exists
    // and the pointer is assigned.
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

void AtualizacaoObrigatoriaScreen::render() {
    // Watching, unlike the plain read in openStore, is what makes a later answer run render again.
    const AsyncValue<VersionCheckResponse>& answer = m_consumer->watch(versionCheckProvider);
    // While an answer is loading or has failed, any earlier address is dropped and the button goes
    // off; it comes back with the next answer that carries an address.
    const bool settled = !answer.isLoading() && !answer.hasError() && answer.hasValue();
    m_storeUrl = settled ? answer.value().storeUrl : QString();
    m_atualizar->setEnabled(!m_storeUrl.isEmpty());
}

void AtualizacaoObrigatoriaScreen::openStore() {
    const UrlLauncher launcher = m_consumer->read(urlLauncherProvider);
    // A refused address and a platform that could not open it both end in the same message, and
    // the screen stays as it was for another try.
    if (!launchStoreUrl(m_storeUrl, launcher))
        AppSnackbar::show(this, QStringLiteral("Não foi possível abrir a loja. Tente novamente."),
                          SnackbarOptions{std::chrono::milliseconds(kSnackbarMs), true});
}

void AtualizacaoObrigatoriaScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The radius is three quarters of the longer side, so even the corners lie within it: at 800
    // by 600 the radius is 600 and a corner is about 500 from the centre, which leaves it slightly
    // lighter than the outer colour.
    QRadialGradient backdrop(rect().center(), qMax(width(), height()) * 0.75);
    backdrop.setColorAt(0.0, QColor::fromRgba(kNavy));
    backdrop.setColorAt(1.0, QColor::fromRgba(kNavyDeep));
    p.fillRect(rect(), backdrop);
}

#include "moc_atualizacao_obrigatoria_screen.cpp"
