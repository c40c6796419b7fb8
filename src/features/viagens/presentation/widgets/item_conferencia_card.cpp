/*
 * Shows one item of a conference: its name, launched quantity, counted quantity and a foldable
 * justification area. Edits and button presses leave as signals, and the owner answers by calling
 * mostrar() with the item's new state. mostrar() stores border state, difference tone, lock and
 * fold flags, then calls restyle(), which turns them into colours and icons. The token watcher
 * calls restyle() too, so a theme change needs no new item data. Colours that depend on state
 * therefore belong in restyle(), not in mostrar().
 */
#include "features/viagens/presentation/widgets/item_conferencia_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/presentation/quantidade_field.h"
#include "features/viagens/presentation/widgets/pecas_viagem.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kJustificativaMax = 300;
} // namespace

ItemConferenciaCard::ItemConferenciaCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("itemConferencia"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 12, 12);
    col->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto* linhaNome = new QHBoxLayout;
    linhaNome->setSpacing(8);
    m_nome = new QLabel;
    m_nome->setObjectName(QStringLiteral("nome"));
    m_nome->setFont(appFont(15, QFont::DemiBold));
    m_nome->setWordWrap(true);
    linhaNome->addWidget(m_nome);
    // Tones are given as getters of AppColorsOf rather than fixed colours, so they can be resolved
    // against whichever theme applies.
    m_adicionado = new AppStatusBadge(QStringLiteral("Adicionado"),
                                      AppBadgeTones{&AppColorsOf::primarySoft, &AppColorsOf::primary});
    m_adicionado->setObjectName(QStringLiteral("adicionado"));
    linhaNome->addWidget(m_adicionado);
    linhaNome->addStretch();
    textos->addLayout(linhaNome);
    m_lancado = new QLabel;
    m_lancado->setObjectName(QStringLiteral("lancado"));
    m_lancado->setFont(appFont(13));
    textos->addWidget(m_lancado);
    // The text column takes the spare width, which keeps the field and buttons at the right edge.
    row->addLayout(textos, 1);
    m_qtd = novoCampoQuantidade([this](const QString& t) { Q_EMIT qtdEditada(t); });
    m_qtd->setFixedWidth(kLarguraCampoQuantidade);
    row->addWidget(m_qtd, 0, Qt::AlignVCenter);
    m_ok = new AppButton(QStringLiteral("OK"), AppButton::Kind::Outlined);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setFixedWidth(56);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // In read-only mode "OK" is only recoloured and stays pressable, so the click has to be
        // dropped here.
        if (!m_readOnly)
            Q_EMIT conferir();
    });
    row->addWidget(m_ok, 0, Qt::AlignVCenter);
    m_check = new QLabel;
    m_check->setObjectName(QStringLiteral("conferido"));
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    m_cadeado = botaoIcone(QStringLiteral("desbloquear"), QStringLiteral("Desmarcar"));
    connect(m_cadeado, &QToolButton::clicked, this, [this] {
        // The lock stays visible on a checked item even when it may not be undone, so the flag
        // decides whether a click counts.
        if (m_desbloqueavel)
            Q_EMIT desbloquear();
    });
    row->addWidget(m_cadeado, 0, Qt::AlignVCenter);
    m_seta = botaoIcone(QStringLiteral("seta"), QStringLiteral("Justificativa"));
    connect(m_seta, &QToolButton::clicked, this, &ItemConferenciaCard::alternar);
    // The counts line up down the list whether or not a card has its arrow.
    QSizePolicy guardaLugar = m_seta->sizePolicy();
    guardaLugar.setRetainSizeWhenHidden(true);
    m_seta->setSizePolicy(guardaLugar);
    row->addWidget(m_seta, 0, Qt::AlignVCenter);
    col->addLayout(row);

    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("areaJustificativa"));
    auto* area = new QVBoxLayout(m_area);
    area->setContentsMargins(0, 4, 0, 0);
    area->setSpacing(6);
    area->addWidget(new AppDivider);
    m_diferenca = new QLabel;
    m_diferenca->setObjectName(QStringLiteral("diferenca"));
    m_diferenca->setFont(appFont(13, QFont::DemiBold));
    area->addWidget(m_diferenca);
    AppTextFieldOptions o;
    o.maxLines = 2;
    o.maxLength = kJustificativaMax;
    o.counterText = QString();
    o.capitalization = TextCapitalization::Sentences;
    o.onChanged = [this](const QString& t) { Q_EMIT justificativaEditada(t); };
    m_justificativa = new AppTextField(QStringLiteral("Justificativa"), o);
    m_justificativa->setObjectName(QStringLiteral("justificativa"));
    area->addWidget(m_justificativa);
    col->addWidget(m_area);
    // Must come after all the children exist, since it touches labels, icons and buttons made
    // above.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// Recomputes everything that depends on both the theme and the stored state. The icons are pixmaps
// with the colour already drawn in, so they have to be made again rather than recoloured.
void ItemConferenciaCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // Kept in a member because paintEvent() draws the border with it later.
    m_borda = m_bordaEstado == Borda::Aviso     ? c.warningBorder()
              : m_bordaEstado == Borda::Sucesso ? c.successBorder()
                                                : c.border();
    m_corDiferenca = corDaDiferenca(c, m_diferencaTom);
    setTextColor(m_nome, c.textPrimary());
    setTextColor(m_lancado, c.textSecondary());
    setTextColor(m_diferenca, m_corDiferenca);
    m_check->setPixmap(tintedPixmap(appIcon(AppGlyph::Check), 22, c.success(), devicePixelRatioF()));
    // The paler border colour marks a lock that cannot be opened.
    m_cadeado->setIcon(QIcon(tintedPixmap(
        appIcon(AppGlyph::Lock), 20, m_desbloqueavel ? c.textSecondary() : c.border(), devicePixelRatioF())));
    m_seta->setIcon(QIcon(tintedPixmap(appIcon(m_expandido ? AppGlyph::ChevronUp : AppGlyph::ChevronDown), 20,
                                       c.textSecondary(), devicePixelRatioF())));
    m_ok->setTones(m_readOnly ? AppBadgeTones{&AppColorsOf::surfaceMuted, &AppColorsOf::textSecondary,
                                              &AppColorsOf::border}
                              : AppBadgeTones{&AppColorsOf::successSoft, &AppColorsOf::successText,
                                              &AppColorsOf::successBorder});
    update();
}

// Refills the card from the item and can be called on every change. Flags are set first, then the
// controls, then the fold state, and restyle() runs last because it reads all of them.
void ItemConferenciaCard::mostrar(const ItemConferencia& item, bool readOnly, bool podeDesbloquear) {
    const bool divergente = item.temDivergencia();
    // A justification already written stays reachable even after the count comes to match.
    const bool mostraJustificativa = divergente || !item.justificativaTexto.isEmpty();
    m_readOnly = readOnly;
    m_conferido = item.conferido;
    // All three must hold: the item is checked, the caller permits undoing, and the card is not
    // read-only.
    m_desbloqueavel = item.conferido && podeDesbloquear && !readOnly;
    // Divergence outranks checked, so a checked item that still differs keeps the warning border.
    m_bordaEstado = divergente ? Borda::Aviso : (item.conferido ? Borda::Sucesso : Borda::Neutra);
    // Counted minus launched: 8 counted against 10 launched gives -2, so the tone is Perigo and
    // the text carries a minus.
    const double dif = item.qtdConferida() - item.qtdLancada;
    m_diferencaTom = tomDaDiferenca(dif);

    m_nome->setText(item.peixe);
    m_adicionado->setVisible(item.adicionado);
    m_lancado->setText(QStringLiteral("Lançado: ") + fmtQtd(item.qtdLancada));
    // Only a text that differs is written back, so typing keeps its cursor.
    if (m_qtd->text() != item.qtdTexto)
        m_qtd->setText(item.qtdTexto);
    // A checked item is locked for editing, count and justification alike, until it is unlocked.
    const bool editavel = !readOnly && !item.conferido;
    // What replaces a control shows before it hides: "OK" pressed by the keys hands them to "Desmarcar"
    // beside it, not to the next item's count.
    m_check->setVisible(item.conferido);
    m_cadeado->setVisible(item.conferido);
    m_ok->setVisible(!item.conferido);
    m_qtd->setEnabled(editavel);
    m_seta->setVisible(mostraJustificativa);

    // The area can be open just for an existing justification, in which case the difference line
    // stays hidden.
    m_diferenca->setVisible(divergente);
    m_diferenca->setText(QStringLiteral("Diferença: ") + fmtDiferenca(dif));
    const QString rotulo =
        divergente ? QStringLiteral("Justificativa (obrigatória)") : QStringLiteral("Justificativa");
    if (m_justificativa->label() != rotulo)
        m_justificativa->setLabel(rotulo);
    if (m_justificativa->text() != item.justificativaTexto)
        m_justificativa->setText(item.justificativaTexto);
    m_justificativa->setEnabled(editavel);

    // The item's own fold flag is not enough: without something to justify the area closes even if
    // expandido is set.
    const bool aberta = mostraJustificativa && item.expandido;
    // Acts only on a change of fold state, so refilling the card while typing does not restart the
    // animation. The first fill sets the area directly, so a new card appears already open or
    // closed.
    if (m_primeira || m_expandido != aberta) {
        const bool animar = !m_primeira;
        m_primeira = false;
        // Set before restyle(), which picks the up or down chevron from it.
        m_expandido = aberta;
        if (animar)
            animarAbertura(m_animacao, m_area, this, aberta);
        else
            m_area->setVisible(aberta);
    }
    restyle();
}

QString ItemConferenciaCard::nome() const {
    return m_nome->text();
}
QString ItemConferenciaCard::lancado() const {
    return m_lancado->text();
}
bool ItemConferenciaCard::adicionadoVisivel() const {
    // isHidden() tells whether the badge itself was hidden, so the answer holds even while the
    // window is not on screen; isVisible() would then be false.
    return !m_adicionado->isHidden();
}
QString ItemConferenciaCard::diferenca() const {
    // Empty unless neither the line nor the area around it is hidden, so a folded card reports no
    // difference.
    return m_diferenca->isHidden() || m_area->isHidden() ? QString() : m_diferenca->text();
}

void ItemConferenciaCard::paintEvent(QPaintEvent*) {
    // The surface colour is read at paint time, while the border comes from the last restyle().
    const AppColorsOf c = AppColorsCtx::col(this);
    pintarFaixa(this, c.surfaceRaised(), m_borda, 14);
}

#include "moc_item_conferencia_card.cpp"
