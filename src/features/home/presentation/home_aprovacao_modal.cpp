/*
 * Asks for a decision on one pending approval, in a box centred over a backdrop. The constructor
 * stacks header, amount, detail rows and buttons in m_caixa from the info it keeps in m_info. A
 * decision button leads to decidir, which checks that the decision has an id, closes the dialog
 * and emits decidido; acting on it is left to whoever listens. posicionarCaixa places the box on a
 * resize and when the buttons show or hide, and paintEvent draws backdrop, shadow and fill around
 * that geometry.
 */
#include "features/home/presentation/home_aprovacao_modal.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_tap_surface.h"
#include "shared/widgets/app_tap_target.h"
#include "shared/widgets/box_shadow_painter.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Shared by the shadow and the fill in paintEvent, so both follow the same corner.
constexpr int kRaio = 14;
constexpr int kEspaco = 22;
constexpr QRgb kValor = AppFixed::kOnNavyAmount;

// White at an opacity from 0 to 1, for the quieter texts on the box, which keeps its colours in
// any theme.
QColor branco(qreal opacidade) {
    QColor c = appFixed(AppFixed::kWhite);
    c.setAlphaF(opacidade);
    return c;
}

constexpr int kRaioBotao = 10;

// A decision button: fill, border and content of its own, icon and label centred; a control of the Tab
// chain, with the kit's ring, that Enter and Space press.
class BotaoDecisao final : public QWidget {
public:
    BotaoDecisao(AppGlyph icone, const QString& texto, QFont::Weight peso)
        : m_toque(new AppTapTarget(this, opcoesDoToque())), m_icone(icone), m_texto(texto) {
        setFont(appFont(14, peso));
        setFixedHeight(44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // An invalid borda means no border. The three colours start out invalid, so the button has no
    // proper look until the modal's restyle() calls this.
    void setCores(QColor fundo, QColor borda, QColor conteudo) {
        m_fundo = fundo;
        m_borda = borda;
        m_conteudo = conteudo;
        update();
    }
    QString texto() const { return m_texto; }
    AppTapTarget* toque() const { return m_toque; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Set in by half a pixel so the one-pixel border, centred on the path, falls on whole
        // pixels: at a height of 44 the path runs from 0.5 to 43.5 and the top line covers 0 to 1.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, kRaioBotao, kRaioBotao);
        p.fillPath(path, m_fundo);
        if (m_borda.isValid()) {
            p.setPen(QPen(m_borda, 1));
            p.drawPath(path);
        }
        // Drawn after the fill and before the icon and label, so the tint does not dull the text.
        if (m_toque->hovered())
            AppTapSurface::paintHoverTint(p, this, box, kRaioBotao);
        if (m_toque->showsFocus())
            paintFocusRing(p, this, QRectF(rect()), kRaioBotao);
        const QFontMetrics fm(font());
        // Icon, gap and text are centred as one block. In a button 200 wide with a text of 60,
        // largura is 82 and x is 59; the icon starts at 59 and the text at 81. The 22 added to x
        // below is this same 16 + 6, so they must change together.
        const int largura = 16 + 6 + fm.horizontalAdvance(m_texto);
        int x = (width() - largura) / 2;
        p.drawPixmap(x, (height() - 16) / 2,
                     tintedPixmap(appIcon(m_icone), 16, m_conteudo, devicePixelRatioF()));
        x += 22;
        p.setFont(font());
        p.setPen(m_conteudo);
        // The text's area runs on to the button's right edge and not just to its measured width,
        // so a small rounding in the metrics cannot cut the last letter.
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_texto);
    }

private:
    // Static because it is called in the initializer list, before the icon and the text are set.
    static AppTapTarget::Options opcoesDoToque() {
        AppTapTarget::Options o;
        o.radius = kRaioBotao;
        return o;
    }

    AppTapTarget* m_toque;
    AppGlyph m_icone;
    QString m_texto;
    QColor m_fundo, m_borda, m_conteudo;
};

} // namespace

// The order matters: m_info is filled first because the montar methods read it, the box and the
// action row must exist before setPodeAprovar places them, and the buttons before restyle colours
// them.
HomeAprovacaoModal::HomeAprovacaoModal(QWidget* context, AprovacaoInfo info, bool podeAprovar)
    : AppModalPanel(context), m_info(std::move(info)) {
    setObjectName(QStringLiteral("aprovacaoModal"));
    // The panel covers the whole window and paints its own backdrop; the box sits centred in it.
    m_caixa = new QWidget(this);
    m_caixa->setObjectName(QStringLiteral("modalCaixa"));
    auto* col = new QVBoxLayout(m_caixa);
    col->setContentsMargins(kEspaco, kEspaco, kEspaco, kEspaco);
    col->setSpacing(14);

    montarCabecalho(col);

    montarValor(col);

    montarLinhas(col);

    m_acoes = new QWidget;
    m_acoes->setObjectName(QStringLiteral("modalAcoes"));
    auto* acoes = new QHBoxLayout(m_acoes);
    acoes->setContentsMargins(0, 6, 0, 0);
    acoes->setSpacing(8);
    // Refusing is offered only for an expense or a payable. Otherwise m_recusar stays null and
    // "Autorizar", with the row's only stretch, takes the full width; with both, the equal stretch
    // splits it in half.
    if (m_info.despesaId || m_info.contaPagarId) {
        auto* recusar = new BotaoDecisao(AppGlyph::Close, QStringLiteral("Recusar"), QFont::Bold);
        recusar->setObjectName(QStringLiteral("recusar"));
        connect(recusar->toque(), &AppTapTarget::activated, this,
                [this] { decidir(decisaoRecusar(m_info)); });
        acoes->addWidget(recusar, 1);
        m_recusar = recusar;
    }
    auto* autorizar = new BotaoDecisao(AppGlyph::Check, QStringLiteral("Autorizar"), QFont::ExtraBold);
    autorizar->setObjectName(QStringLiteral("autorizar"));
    connect(autorizar->toque(), &AppTapTarget::activated, this,
            [this] { decidir(decisaoAutorizar(m_info)); });
    acoes->addWidget(autorizar, 1);
    m_autorizar = autorizar;
    col->addWidget(m_acoes);
    // Also gives the box its first geometry, now that all its content is in place.
    setPodeAprovar(podeAprovar);

    // The buttons have no colours before this call; the watcher repeats it when the theme changes.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void HomeAprovacaoModal::montarCabecalho(QVBoxLayout* col) {
    auto* cabecalho = new QHBoxLayout;
    auto* titulos = new QVBoxLayout;
    titulos->setSpacing(4);
    auto* rotulo = new QLabel(QStringLiteral("APROVAÇÃO PENDENTE"));
    rotulo->setFont(appFont(11.5, QFont::DemiBold, 0.5));
    setTextColor(rotulo, branco(0.7));
    auto* titulo = new QLabel(m_info.titulo);
    titulo->setObjectName(QStringLiteral("modalTitulo"));
    titulo->setFont(appFont(16, QFont::Bold));
    titulo->setWordWrap(true);
    setTextColor(titulo, appFixed(AppFixed::kWhite));
    titulos->addWidget(rotulo);
    titulos->addWidget(titulo);
    cabecalho->addLayout(titulos, 1);
    auto* fechar = new QLabel(QStringLiteral("×"));
    fechar->setObjectName(QStringLiteral("modalFechar"));
    fechar->setFont(appFont(24, QFont::Bold));
    fechar->setCursor(Qt::PointingHandCursor);
    fechar->setAlignment(Qt::AlignCenter);
    // A fixed square gives the small sign a larger area to press.
    fechar->setFixedSize(32, 32);
    fechar->setToolTip(QStringLiteral("Fechar"));
    setTextColor(fechar, branco(0.8));
    AppTapTarget::Options anel;
    anel.radius = 8;
    anel.ringOnTop = true;
    // Closes as a rejection, without passing through decidir, so no decision is emitted.
    connect(new AppTapTarget(fechar, anel), &AppTapTarget::activated, this, &QDialog::reject);
    m_fechar = fechar;
    cabecalho->addWidget(fechar, 0, Qt::AlignTop);
    col->addLayout(cabecalho);
}

void HomeAprovacaoModal::montarValor(QVBoxLayout* col) {
    auto* painelValor = new QWidget;
    painelValor->setObjectName(QStringLiteral("modalValorPainel"));
    painelValor->setAttribute(Qt::WA_StyledBackground);
    // The rule names the panel's id so that the fill and its rounded corners stay off the two
    // labels inside.
    painelValor->setStyleSheet(QStringLiteral("#modalValorPainel { background: %1; border-radius: 10px; }")
                                   .arg(appCss(AppFixed::kWhite6)));
    auto* pv = new QVBoxLayout(painelValor);
    pv->setContentsMargins(14, 12, 14, 12);
    pv->setSpacing(2);
    auto* valorRotulo = new QLabel(QStringLiteral("Valor"));
    valorRotulo->setFont(appFont(12));
    setTextColor(valorRotulo, branco(0.7));
    auto* valor = new QLabel(fmtBrlPrefixed(m_info.valor));
    valor->setObjectName(QStringLiteral("modalValor"));
    valor->setFont(appFont(20, QFont::ExtraBold));
    setTextColor(valor, QColor::fromRgba(kValor));
    pv->addWidget(valorRotulo);
    pv->addWidget(valor);
    col->addWidget(painelValor);
}

// Adds one row for each label and value pair, in the order of m_info.linhas; an empty list adds no
// rows.
void HomeAprovacaoModal::montarLinhas(QVBoxLayout* col) {
    auto* linhas = new QVBoxLayout;
    linhas->setSpacing(0);
    for (const auto& [rotuloLinha, valorLinha] : m_info.linhas) {
        auto* linha = new QWidget;
        linha->setObjectName(QStringLiteral("modalLinha"));
        linha->setAttribute(Qt::WA_StyledBackground);
        linha->setStyleSheet(
            QStringLiteral("#modalLinha { border-bottom: 1px solid %1; }").arg(appCss(AppFixed::kWhite8)));
        auto* h = new QHBoxLayout(linha);
        h->setContentsMargins(0, 8, 0, 8);
        auto* l = new QLabel(rotuloLinha);
        l->setFont(appFont(11.5));
        setTextColor(l, branco(0.7));
        auto* v = new QLabel(valorLinha);
        v->setObjectName(QStringLiteral("modalLinhaValor"));
        v->setFont(appFont(13));
        // A long value wraps and makes its row taller, which is why posicionarCaixa has to ask for
        // the height at a given width.
        v->setWordWrap(true);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTextColor(v, appFixed(AppFixed::kWhite88));
        h->addWidget(l, 0, Qt::AlignTop);
        h->addWidget(v, 1);
        linhas->addWidget(linha);
    }
    col->addLayout(linhas);
}

// Hides the whole action row, not the single buttons, and leaves the close sign in reach. The box
// is placed again because its height changes with the row.
void HomeAprovacaoModal::setPodeAprovar(bool pode) {
    m_acoes->setVisible(pode);
    posicionarCaixa();
}

QRect HomeAprovacaoModal::caixa() const {
    return m_caixa->geometry();
}

// Gives the box the smaller of its maximum width and the panel less both margins, then the height
// its content needs at that width, up to the panel less both margins. The lower bound of zero
// covers a panel smaller than the margins.
void HomeAprovacaoModal::posicionarCaixa() {
    const int largura = std::max(0, std::min(kLarguraMaxima, width() - 2 * kMargem));
    // Brings the layout up to date first, so that an action row just shown or hidden counts in the
    // height asked for below.
    m_caixa->layout()->activate();
    const int altura =
        std::min(m_caixa->layout()->hasHeightForWidth() ? m_caixa->layout()->heightForWidth(largura)
                                                        : m_caixa->sizeHint().height(),
                 std::max(0, height() - 2 * kMargem));
    m_caixa->setGeometry((width() - largura) / 2, (height() - altura) / 2, largura, altura);
    // The panel itself paints the box's fill and shadow, so moving m_caixa alone would leave them
    // drawn at the old place.
    update();
}

void HomeAprovacaoModal::resizeEvent(QResizeEvent* event) {
    AppModalPanel::resizeEvent(event);
    posicionarCaixa();
}

void HomeAprovacaoModal::restyle() {
    // Only the buttons follow the theme; the box keeps its own colours.
    const AppColorsOf c = AppColorsCtx::col(this);
    // Null when there is nothing to refuse; the cast keeps it null and the branch is skipped.
    if (auto* r = static_cast<BotaoDecisao*>(m_recusar))
        r->setCores(c.dangerSoft(), c.dangerBorder(), c.dangerText());
    // The empty QColor leaves this button without a border, and its icon and label take the colour
    // of the box.
    static_cast<BotaoDecisao*>(m_autorizar)->setCores(c.approveFill(), QColor(), QColor::fromRgba(kCaixa));
}

// A decision for which m_info has no id is dropped and the modal stays open.
void HomeAprovacaoModal::decidir(DecisaoAprovacao decisao) {
    if (!idDaDecisao(decisao, m_info))
        return;
    // Closed before anything is sent, so one modal can never send its decision twice.
    accept();
    // Listeners meet a dialog already accepted, so they should not count on it still being open.
    Q_EMIT decidido(decisao);
}

// Takes the full area, so that the backdrop covers it and a press beside the box lands on this
// panel.
QRect HomeAprovacaoModal::panelGeometry(const QRect& area) const {
    return area;
}

void HomeAprovacaoModal::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(kFundo));
    const QRectF box = QRectF(m_caixa->geometry());
    // Painted between the backdrop and the box: the fill that follows covers the part of the
    // shadow that falls under the box.
    paintBoxShadows(p, box, kRaio, {BoxShadow{appFixed(AppFixed::kModalShadow), QPointF(0, 20), 50}},
                    event->rect());
    QPainterPath path;
    path.addRoundedRect(box, kRaio, kRaio);
    p.fillPath(path, QColor::fromRgba(kCaixa));
}

// A press on the backdrop closes as a rejection, and one on a blank part of the box does nothing.
// Both are accepted, so neither goes on to the parent widget.
void HomeAprovacaoModal::mousePressEvent(QMouseEvent* event) {
    if (!m_caixa->geometry().contains(event->position().toPoint()))
        reject();
    event->accept();
}

#include "moc_home_aprovacao_modal.cpp"
