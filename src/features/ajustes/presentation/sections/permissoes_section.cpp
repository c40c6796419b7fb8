/*
 * Draws the permission screen from the editor's state and passes clicks back to it. A click calls
 * the editor, which changes its state and emits mudou; render then sets the combo, the users line
 * and the cards again from what the editor holds. Cards are kept by module key and hidden when the
 * profile shown lacks the module. A card's body is built only when the card is open and its
 * screens or actions differ from those last built, and m_sincronizando keeps a redraw from being
 * taken for a click.
 */
#include "features/ajustes/presentation/sections/permissoes_section.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/presentation/sections/permissoes_editor.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_flow_layout.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/text_token.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A click on a card's header (outside its checkbox) opens or closes the module.
class Clique final : public QObject {
public:
    Clique(QWidget* w, std::function<void()> f) : QObject(w), m_f(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // Plain labels leave mouse events unhandled and Qt passes those on to the parent, so a
        // click on the title or status gets here too, while the checkbox takes its own. Returning
        // true ends the event at the header.
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            m_f();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_f;
};

// A label drawn in a text token of its face, in the weight its role asks for.
QLabel* rotuloTom(const QString& texto, AppColorToken tom, QFont::Weight peso = QFont::Normal) {
    auto* l = new QLabel(texto);
    QFont f = l->font();
    f.setWeight(peso);
    l->setFont(f);
    setTextToken(l, tom);
    return l;
}

// Gives the object names of pills and chips, in montarCorpo and in the lookups alike, so a change
// here moves both. Keys m, t and a give m/t/a, and m with t alone gives m/t.
QString nomeDe(const QString& modulo, const QString& tela = {}, const QString& acao = {}) {
    QString n = modulo;
    if (!tela.isEmpty())
        n += QLatin1Char('/') + tela;
    if (!acao.isEmpty())
        n += QLatin1Char('/') + acao;
    return n;
}

} // namespace

PermissoesSection::PermissoesSection(PermissoesEditor* editor, QWidget* parent)
    : QWidget(parent), m_editor(editor) {
    setObjectName(QStringLiteral("permissoes"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    montarEscolha(col);

    // Below the card: loading, or the modules.
    m_estado = new QStackedWidget;
    // This empty page must stay the first, since sincronizar picks it by index 0.
    auto* vazio = new QWidget;
    m_estado->addWidget(vazio);
    m_carregando = new QWidget;
    m_carregando->setObjectName(QStringLiteral("carregandoPermissoes"));
    m_carregando->setMinimumHeight(AppSpinner::kCentredMinHeight);
    auto* cl = new QVBoxLayout(m_carregando);
    cl->addWidget(new AppSpinner, 0, Qt::AlignCenter);
    m_estado->addWidget(m_carregando);
    m_modulos = new QWidget;
    m_modulos->setObjectName(QStringLiteral("modulos"));
    m_listaModulos = new QVBoxLayout(m_modulos);
    m_listaModulos->setContentsMargins(0, 0, 0, 0);
    m_listaModulos->setSpacing(10);
    // The size is read before the card is added, so the cards go in at 0, 1, 2 and so on, in the
    // catalogue's order.
    for (const PermModulo& modulo : perm_catalogo::modulos())
        cardDe(modulo, int(m_cards.size()));
    m_estado->addWidget(m_modulos);
    col->addWidget(m_estado);

    connect(m_editor, &PermissoesEditor::mudou, this, &PermissoesSection::render);
    render();
    // The state-coloured parts (status, pills, chips, users line) take their tokens when synchronised.
    new TokenContextWatcher(this, [this] { render(); });
}

void PermissoesSection::montarEscolha(QVBoxLayout* col) {
    // The chooser card.
    m_topo = new QWidget;
    auto* topo = new QVBoxLayout(m_topo);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->setSpacing(10);
    auto* titulo = rotuloTom(QStringLiteral("PERMISSÕES"), &AppColorsOf::textSecondary, QFont::Bold);
    titulo->setObjectName(QStringLiteral("cardTitle"));
    QFont espacado = titulo->font();
    espacado.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    titulo->setFont(espacado);
    topo->addWidget(titulo);
    m_dica = rotuloTom(QStringLiteral("Cadastre perfis para gerenciar permissões."), &AppColorsOf::textMuted);
    m_dica->setObjectName(QStringLiteral("dica"));
    m_dica->setWordWrap(true);
    topo->addWidget(m_dica);

    m_escolha = new QWidget;
    auto* escolha = new QVBoxLayout(m_escolha);
    escolha->setContentsMargins(0, 0, 0, 0);
    escolha->setSpacing(8);
    escolha->addWidget(
        rotuloTom(QStringLiteral("Selecionar perfil"), &AppColorsOf::textSecondary, QFont::Medium));
    m_combo = new QComboBox;
    m_combo->setObjectName(QStringLiteral("perfil"));
    m_combo->setPlaceholderText(QStringLiteral("Selecione um perfil"));
    // activated comes from the user's choice and not from setCurrentIndex, so a redraw can't start
    // a selection. The item text is the perfilDisplay name that selecionar looks up.
    connect(m_combo, &QComboBox::activated, this,
            [this](int i) { m_editor->selecionar(m_combo->itemText(i)); });
    escolha->addWidget(m_combo);
    auto* nota = rotuloTom(
        QStringLiteral("Admin Principal tem acesso total. Libere ou bloqueie telas e ações por perfil."),
        &AppColorsOf::textMuted);
    nota->setWordWrap(true);
    escolha->addWidget(nota);
    auto* linha = new QHBoxLayout;
    m_usuarios = new QLabel;
    m_usuarios->setObjectName(QStringLiteral("usuarios"));
    m_usuarios->setWordWrap(true);
    // User names are data: as plain text, a name with tags in it is shown as typed.
    m_usuarios->setTextFormat(Qt::PlainText);
    linha->addWidget(m_usuarios, 1);
    m_restaurar = new AppButton(QStringLiteral("Restaurar padrões"), AppButton::Kind::Outlined);
    m_restaurar->setObjectName(QStringLiteral("restaurar"));
    m_restaurar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(m_restaurar, &QPushButton::clicked, m_editor, &PermissoesEditor::restaurarPadroes);
    linha->addWidget(m_restaurar, 0, Qt::AlignRight | Qt::AlignVCenter);
    escolha->addLayout(linha);
    topo->addWidget(m_escolha);
    col->addWidget(AppCard::elevated(m_topo));
}

// Makes the parts of a card that stay the same for every profile. Summary, status, arrow and check
// state are left to preencherCard, and the body stays empty until montarCorpo fills it. The card
// is not in the list yet: cardDe places it.
PermissoesSection::Card PermissoesSection::montarCard(const PermModulo& modulo) {
    Card card;
    auto* conteudo = new QWidget;
    auto* cc = new QVBoxLayout(conteudo);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(10);
    card.header = new QWidget;
    card.header->setObjectName(QStringLiteral("header_") + modulo.key);
    card.header->setCursor(Qt::PointingHandCursor);
    auto* hl = new QHBoxLayout(card.header);
    hl->setContentsMargins(0, 0, 0, 0);
    card.check = new QCheckBox;
    card.check->setObjectName(QStringLiteral("modulo_") + modulo.key);
    const QString key = modulo.key;
    // marcado is the state after the click. A module with 3 of 5 actions on shows unchecked, so a
    // click switches all 5 on; from 5 of 5 the next click switches all of them off.
    connect(card.check, &QCheckBox::clicked, this, [this, key](bool marcado) {
        if (!m_sincronizando)
            m_editor->definirModulo(key, marcado);
    });
    hl->addWidget(card.check);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(rotuloTom(modulo.label, &AppColorsOf::textPrimary, QFont::Bold));
    card.resumo = rotuloTom(QString(), &AppColorsOf::textSecondary);
    card.resumo->setObjectName(QStringLiteral("resumo_") + modulo.key);
    textos->addWidget(card.resumo);
    hl->addLayout(textos, 1);
    card.status = new QLabel;
    card.status->setObjectName(QStringLiteral("status_") + modulo.key);
    hl->addWidget(card.status);
    card.seta = rotuloTom(QString(), &AppColorsOf::textSecondary);
    hl->addWidget(card.seta);
    new Clique(card.header, [this, key] { m_editor->expandir(key); });
    cc->addWidget(card.header);
    card.corpo = new QWidget;
    card.corpo->setObjectName(QStringLiteral("corpo_") + modulo.key);
    new QVBoxLayout(card.corpo);
    card.corpo->layout()->setContentsMargins(0, 0, 0, 0);
    card.corpo->hide();
    cc->addWidget(card.corpo);
    card.card = AppCard::elevated(conteudo);
    return card;
}

// Finds or makes the module's card and moves it to posicao. Callers go through the positions from
// 0 upwards, so a card is found at its place or further down, and taking it out does not shift
// those already placed. With cards A, B and X in the list, asking for a new Y at 2 gives A, B, Y,
// X.
PermissoesSection::Card& PermissoesSection::cardDe(const PermModulo& modulo, int posicao) {
    auto it = m_cards.find(modulo.key);
    if (it == m_cards.end())
        it = m_cards.insert(modulo.key, montarCard(modulo));
    if (const int agora = m_listaModulos->indexOf(it->card); agora != posicao) {
        if (agora >= 0)
            m_listaModulos->removeWidget(it->card);
        m_listaModulos->insertWidget(posicao, it->card);
    }
    return *it;
}

// The users come from outside the editor, whose mudou does not cover them, so the redraw is asked
// for here.
void PermissoesSection::setUsuarios(const QList<UsuarioItem>& usuarios) {
    m_listaUsuarios = usuarios;
    render();
}

QCheckBox* PermissoesSection::moduloCheck(const QString& modulo) const {
    return m_cards.value(modulo).check;
}
QLabel* PermissoesSection::moduloStatus(const QString& modulo) const {
    return m_cards.value(modulo).status;
}
QLabel* PermissoesSection::moduloResumo(const QString& modulo) const {
    return m_cards.value(modulo).resumo;
}
QWidget* PermissoesSection::moduloHeader(const QString& modulo) const {
    return m_cards.value(modulo).header;
}
QPushButton* PermissoesSection::telaPill(const QString& modulo, const QString& tela) const {
    // A module with no card gives a default Card, whose corpo is tested below. The answer is also
    // null until the module has been opened once, as its pills don't exist before that.
    const Card card = m_cards.value(modulo);
    return card.corpo ? card.corpo->findChild<QPushButton*>(QStringLiteral("pill_") + nomeDe(modulo, tela))
                      : nullptr;
}
QCheckBox* PermissoesSection::chip(const QString& modulo, const QString& tela, const QString& acao) const {
    const Card card = m_cards.value(modulo);
    return card.corpo
               ? card.corpo->findChild<QCheckBox*>(QStringLiteral("chip_") + nomeDe(modulo, tela, acao))
               : nullptr;
}

namespace {

// What a module's body is built from: its screens and their actions.
QString assinatura(const PermModulo& m) {
    // Holds keys and no values: screen a with ver and editar and screen b with ver, in module m,
    // give m|a:ver,editar|b:ver. Switching a listed action leaves this as it is, so the body is
    // not rebuilt for it.
    QString s = m.key;
    for (const PermTela& t : m.telas)
        s += QLatin1Char('|') + t.key + QLatin1Char(':') + t.acoes.join(QLatin1Char(','));
    return s;
}

} // namespace

void PermissoesSection::montarCorpo(const PermModulo& m, Card& card) {
    const QString modulo = m.key;
    QLayout* l = card.corpo->layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // Remembers what the rows stand for; preencherCard compares it and calls here again only when
    // the screens or actions differ.
    card.corpoDe = assinatura(m);
    for (const PermTela& tela : m.telas) {
        auto* linha = new QWidget;
        auto* ll = new QVBoxLayout(linha);
        ll->setContentsMargins(0, 8, 0, 8);
        ll->setSpacing(6);
        auto* topo = new QHBoxLayout;
        topo->addWidget(rotuloTom(tela.label, &AppColorsOf::textPrimary, QFont::DemiBold), 1);
        auto* pill = new QPushButton;
        pill->setObjectName(QStringLiteral("pill_") + nomeDe(modulo, tela.key));
        pill->setCursor(Qt::PointingHandCursor);
        pill->setFlat(true);
        const QString telaKey = tela.key;
        // todas is the state preencherCard last put on the pill: a full screen is switched off,
        // and one with none or only some of its actions on is switched on whole.
        connect(pill, &QPushButton::clicked, this, [this, modulo, telaKey, pill] {
            m_editor->definirTela(modulo, telaKey, !pill->property("todas").toBool());
        });
        topo->addWidget(pill);
        ll->addLayout(topo);
        auto* chips = new QWidget;
        auto* fl = new AppFlowLayout(chips, 6);
        for (const QString& acao : tela.acoes) {
            auto* chip = new QCheckBox(perm_catalogo::acaoLabel(acao));
            chip->setObjectName(QStringLiteral("chip_") + nomeDe(modulo, tela.key, acao));
            chip->setCursor(Qt::PointingHandCursor);
            connect(chip, &QCheckBox::clicked, this, [this, modulo, telaKey, acao] {
                if (!m_sincronizando)
                    m_editor->alternar(modulo, telaKey, acao);
            });
            fl->addWidget(chip);
        }
        ll->addWidget(chips);
        l->addWidget(linha);
    }
}

// Every redraw goes through here, often inside the very click that caused it. While the flag is
// set, the handlers of the module boxes and chips pass nothing to the editor. Setting and clearing
// it around the call means that a return added to sincronizar can't leave it on and deaden the
// boxes.
void PermissoesSection::render() {
    m_sincronizando = true;
    sincronizar();
    m_sincronizando = false;
}

void PermissoesSection::sincronizar() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const QList<PerfilItem> oferecidos = m_editor->oferecidos();
    const QString selecionado = m_editor->selecionado();
    const bool temPerfis = !oferecidos.isEmpty();
    m_dica->setVisible(!temPerfis);
    m_escolha->setVisible(temPerfis);

    QStringList nomes;
    for (const PerfilItem& p : oferecidos)
        nomes.append(perfilDisplay(p));
    QStringList atuais;
    for (int i = 0; i < m_combo->count(); ++i)
        atuais.append(m_combo->itemText(i));
    {
        // clear and addItems move the current index by themselves, so signals are held back and
        // the index is set afterwards. indexOf gives -1 for a selection that is not offered, which
        // shows the placeholder just as no selection does.
        const QSignalBlocker bloqueio(m_combo);
        if (atuais != nomes) {
            m_combo->clear();
            m_combo->addItems(nomes);
        }
        m_combo->setCurrentIndex(selecionado.isEmpty() ? -1 : int(nomes.indexOf(selecionado)));
    }

    // The active users of the chosen profile, by label or code.
    const QString chave = selecionado.trimmed().toLower();
    QStringList usuarios;
    for (const UsuarioItem& u : m_listaUsuarios) {
        if (!u.ativo)
            continue;
        if (u.perfil.trimmed().toLower() != chave &&
            u.perfilCodigo.value_or(QString()).trimmed().toLower() != chave)
            continue;
        if (const QString n = u.nome.trimmed(); !n.isEmpty())
            usuarios.append(n);
    }
    m_usuarios->setText(usuarios.isEmpty()
                            ? QStringLiteral("Nenhum usuário com este perfil")
                            : QStringLiteral("Usuários: ") + usuarios.join(QStringLiteral(", ")));
    m_usuarios->setStyleSheet(
        QStringLiteral("color: %1;").arg((usuarios.isEmpty() ? c.textMuted() : c.textSecondary()).name()));
    // Without a selection chave is empty and would match users without a profile; the line is
    // hidden then, so that list is not seen.
    m_usuarios->setVisible(!selecionado.isEmpty());
    m_restaurar->setVisible(!selecionado.isEmpty());
    // The same read and loading conditions that editavel asks in the editor, which refuses the
    // call by itself as well.
    m_restaurar->setEnabled(!m_editor->carregando() && m_editor->lido());

    if (selecionado.isEmpty() || !temPerfis)
        m_estado->setCurrentIndex(0);
    else if (m_editor->carregando())
        m_estado->setCurrentWidget(m_carregando);
    else
        // Also after a failed read: the cards then show the empty map ("Bloqueado") and, until a read
        // succeeds, take no change; the failure itself went to the snackbar.
        m_estado->setCurrentWidget(m_modulos);

    const QJsonObject& mapa = m_editor->mapa();
    const bool editavel = m_editor->lido() && !m_editor->carregando();
    const QList<PermModulo> vista = perm_catalogo::vista(mapa);
    QSet<QString> mostrados;
    for (const PermModulo& modulo : vista) {
        Card& card = cardDe(modulo, int(mostrados.size()));
        card.card->setVisible(true);
        mostrados.insert(modulo.key);
        preencherCard(modulo, mapa, editavel);
    }
    // A module another profile's map held.
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it)
        if (!mostrados.contains(it.key()))
            it->card->setVisible(false);
}

void PermissoesSection::preencherCard(const PermModulo& modulo, const QJsonObject& mapa, bool editavel) {
    const AppColorsOf c = AppColorsCtx::col(this);
    // cardDe has just made or found this card. For a key without one, the brackets would add an
    // empty Card with no widgets.
    Card& card = m_cards[modulo.key];
    // A module outside the catalogue stored as one flag is that flag as a whole.
    const bool inteiro = modulo.telas.isEmpty();
    // A lone flag counts as one action, so the comparisons below work for it as for a module with
    // screens.
    const int total = inteiro ? 1 : modulo.totalAcoes();
    const int ativas = perm_catalogo::ativas(mapa, modulo);
    // A module partly on shows unchecked. Without the test on total, one whose screens list no
    // actions would compare 0 with 0 and show checked.
    card.check->setChecked(total > 0 && ativas == total);
    card.check->setEnabled(editavel);
    card.resumo->setText(inteiro ? QStringLiteral("Módulo inteiro")
                                 : QStringLiteral("%1 telas · %2/%3 ações ativas")
                                       .arg(modulo.telas.size())
                                       .arg(ativas)
                                       .arg(total));
    QString status;
    QColor cor;
    // Zero is asked first, so a module without actions reads Bloqueado and not Total. Of 12
    // actions, 0 on is Bloqueado, 12 is Total and 5 is Parcial.
    if (ativas == 0) {
        status = QStringLiteral("Bloqueado");
        cor = c.textMuted();
    } else if (ativas == total) {
        status = QStringLiteral("Total");
        cor = c.successText();
    } else {
        status = QStringLiteral("Parcial");
        cor = c.warningText();
    }
    card.status->setText(status);
    card.status->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(cor.name()));
    const bool aberto = m_editor->expandido() == modulo.key;
    card.seta->setText(aberto ? QStringLiteral("▴") : QStringLiteral("▾"));
    // A closed card builds nothing. An open one is built the first time, when no signature has
    // been recorded yet, and again when another profile's map adds a screen or an action to the
    // module.
    if (aberto && card.corpoDe != assinatura(modulo))
        montarCorpo(modulo, card);
    card.corpo->setVisible(aberto);
    // The rows of a closed body keep the state of their last drawing. Opening it brings them up to
    // date, since expandir emits mudou.
    if (!aberto)
        return;
    for (const PermTela& tela : modulo.telas) {
        const bool todas = perm_catalogo::telaToda(mapa, modulo.key, tela);
        if (QPushButton* pill = telaPill(modulo.key, tela.key)) {
            // Kept on the button for its click handler in montarCorpo, which inverts it. The text
            // names what a click will do, not the present state: a full screen offers Bloquear
            // tudo.
            pill->setProperty("todas", todas);
            pill->setText(todas ? QStringLiteral("Bloquear tudo") : QStringLiteral("Liberar tudo"));
            const QColor tom = todas ? c.danger() : c.primary();
            pill->setStyleSheet(
                QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 11px;"
                               " padding: 3px 10px; font-size: 12px; }")
                    .arg(tom.name()));
            pill->setEnabled(editavel);
        }
        for (const QString& acao : tela.acoes) {
            QCheckBox* chip = this->chip(modulo.key, tela.key, acao);
            if (!chip)
                continue;
            const bool ligado = perm_catalogo::acao(mapa, modulo.key, tela.key, acao);
            chip->setChecked(ligado);
            chip->setEnabled(editavel);
            chip->setStyleSheet(
                QStringLiteral("QCheckBox { background: %1; border: 1px solid %2; border-radius: 14px;"
                               " padding: 4px 10px; color: %3; }")
                    .arg((ligado ? c.successSoft() : c.surfaceMuted()).name(),
                         (ligado ? c.successBorder() : c.divider()).name(),
                         (ligado ? c.successText() : c.textSecondary()).name()));
        }
    }
}

#include "moc_permissoes_section.cpp"
