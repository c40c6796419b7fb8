/*
 * Builds a card with a title row above either an empty hint or a RegistroList. The add button and
 * the spinner share the title row, and their visibility follows two remembered states, whether
 * creating is allowed and whether a save is running. setIntro changes this for good by moving the
 * button into a row of its own, where those states no longer hide it. The button's click is passed
 * on as the adicionar signal.
 */
#include "features/ajustes/presentation/sections/registro_section.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/text_token.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The body's order matters later: the title row is item 0, and setNota and setIntro insert at 1,
// just below it. The add button starts hidden until setPodeCriar allows it.
RegistroSection::RegistroSection(const QString& titulo, const QString& vazio, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("registroSecao"));
    auto* content = new QWidget;
    m_corpo = new QVBoxLayout(content);
    m_corpo->setContentsMargins(0, 0, 0, 0);
    m_corpo->setSpacing(10);
    auto* header = new QHBoxLayout;
    m_titulo = new QLabel(titulo.toUpper());
    m_titulo->setObjectName(QStringLiteral("cardTitle"));
    m_titulo->setFont(appFont(12, QFont::Bold, 0.8));
    header->addWidget(m_titulo, 1);
    m_add = new AppButton(QStringLiteral("+ Adicionar"), AppButton::Kind::Filled);
    m_add->setObjectName(QStringLiteral("adicionar"));
    m_add->setVisible(false);
    connect(m_add, &QPushButton::clicked, this, &RegistroSection::adicionar);
    header->addWidget(m_add);
    m_spinner = new AppSpinner(18);
    m_spinner->setObjectName(QStringLiteral("salvando"));
    m_spinner->setVisible(false);
    header->addWidget(m_spinner);
    m_corpo->addLayout(header);
    m_vazio = new QLabel(vazio);
    m_vazio->setObjectName(QStringLiteral("vazio"));
    m_vazio->setAlignment(Qt::AlignCenter);
    m_vazio->setFont(appFont(12.5));
    m_corpo->addWidget(m_vazio);
    m_lista = new RegistroList;
    m_corpo->addWidget(m_lista);
    m_card = AppCard::elevated(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

QString RegistroSection::titulo() const {
    return m_titulo->text();
}

// The wish is remembered even while busy, so that setOcupado can apply it again when the save
// ends. Once the intro row exists the button's visibility is left alone.
void RegistroSection::setPodeCriar(bool pode) {
    m_podeCriar = pode;
    if (!m_introRow)
        m_add->setVisible(pode && !m_ocupado);
}

void RegistroSection::setOcupado(bool ocupado) {
    m_ocupado = ocupado;
    m_spinner->setVisible(ocupado);
    setPodeCriar(m_podeCriar);
}

void RegistroSection::setAddText(const QString& texto) {
    m_add->setText(texto);
}

// The label is made on the first call and later calls only change its text. If there is an intro
// too, whichever was created last stands on top. restyle is needed because a new label has no
// colours yet.
void RegistroSection::setNota(const QString& nota) {
    if (!m_nota) {
        m_nota = new QLabel;
        m_nota->setObjectName(QStringLiteral("nota"));
        m_nota->setWordWrap(true);
        m_corpo->insertWidget(1, m_nota);
    }
    m_nota->setText(nota);
    restyle();
}

// Works once; a later call keeps the first text.
void RegistroSection::setIntro(const QString& texto) {
    if (m_introRow)
        return;
    m_introRow = new QWidget;
    auto* row = new QHBoxLayout(m_introRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(texto);
    label->setObjectName(QStringLiteral("intro"));
    label->setWordWrap(true);
    setTextToken(label, &AppColorsOf::textSecondary);
    row->addWidget(label, 1);
    // Dropping the parent takes the button out of the title row, but Qt also hides a widget whose
    // parent changes. It is shown again only after the new row has adopted it, or it would open as
    // a window of its own.
    m_add->setParent(nullptr);
    row->addWidget(m_add);
    m_add->setVisible(true);
    m_corpo->insertWidget(1, m_introRow);
}

void RegistroSection::setLinhas(QList<RegistroLinha> linhas) {
    // Both visibilities are read before the list is moved away below.
    m_vazio->setVisible(linhas.isEmpty());
    m_lista->setVisible(!linhas.isEmpty());
    m_lista->setLinhas(std::move(linhas));
}

// Runs at construction, on token changes and from setNota; the note is skipped until it exists.
void RegistroSection::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_titulo->setStyleSheet(QStringLiteral("color: %1;").arg(c.textSecondary().name()));
    m_vazio->setStyleSheet(QStringLiteral("color: %1; padding: 12px;").arg(c.textSecondary().name()));
    if (m_nota)
        m_nota->setStyleSheet(
            QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3;"
                           " border-radius: 10px; padding: 10px; }")
                .arg(c.primarySoft().name(), c.primaryBorder().name(), c.primaryStrong().name()));
}

#include "moc_registro_section.cpp"
