#include "features/viagens/presentation/vendas_lancar_screen.h"

#include "core/router/router.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/ajustes/data/acesso_usuario.h"
#include "features/ajustes/data/ajustes_registros_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/vendas_comum.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

namespace {

constexpr int kConteudoMaximo = 800;
constexpr int kJustificativaMax = 500;

const QString kGalha = QStringLiteral("Galha");

// Digits only: the count field.
class SoDigitos final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& old, const TextEditingValue& n) const override {
        for (const QChar ch : n.text)
            if (!(ch.isDigit() && ch.unicode() < 128))
                return old;
        return n;
    }
};

QLabel* rotulo(const QString& texto, qreal tamanho = 13, QFont::Weight peso = QFont::Normal) {
    auto* l = new QLabel(texto);
    l->setFont(appFont(tamanho, peso));
    l->setWordWrap(true);
    return l;
}

QWidget* linhaH(QWidget* a, QWidget* b, int stretchA = 1, int stretchB = 0) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, stretchA);
    if (b)
        l->addWidget(b, stretchB);
    return w;
}

QToolButton* botaoIcone(AppGlyph glyph, const QColor& cor, const QString& objectName, const QString& tip) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setIcon(QIcon(tintedPixmap(appIcon(glyph), 18, cor, 2.0)));
    b->setIconSize(QSize(18, 18));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// One line of text cut with an ellipsis at the label's width (the collapsed sale's title and detail).
class LinhaCortada final : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // The end of the text that is never cut (a sale's figures): the cut falls before it.
    void manterFim(const QString& fim) { m_fim = fim; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm = fontMetrics();
        const int resto = width() - fm.horizontalAdvance(m_fim);
        QString visivel = fm.elidedText(text(), Qt::ElideRight, width());
        if (!m_fim.isEmpty() && text().endsWith(m_fim) && resto > 0 && visivel != text())
            visivel = fm.elidedText(text().chopped(m_fim.size()), Qt::ElideRight, resto) + m_fim;
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, visivel);
    }

private:
    QString m_fim;
};

} // namespace

// ------------------------------------------------------------------------------------------------ picker

QList<OpcaoPicker> filtrarOpcoes(const QList<OpcaoPicker>& opcoes, const QString& busca) {
    const QString q = busca.trimmed().toLower();
    if (q.isEmpty())
        return opcoes;
    QList<OpcaoPicker> out;
    for (const OpcaoPicker& o : opcoes)
        if (o.texto.toLower().contains(q))
            out.append(o);
    return out;
}

PickerField::PickerField(QString valor, QString dica, QList<OpcaoPicker> opcoes,
                         std::function<void(const OpcaoPicker&)> onEscolha, QWidget* parent)
    : QWidget(parent), m_valor(std::move(valor)), m_dica(std::move(dica)), m_opcoes(std::move(opcoes)),
      m_onEscolha(std::move(onEscolha)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(42);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString PickerField::textoMostrado() const {
    return m_valor.isEmpty() ? m_dica : m_valor;
}

void PickerField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        abrir();
}

void PickerField::paintEvent(QPaintEvent*) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.border(), 1));
    p.setBrush(c.surface());
    p.drawRoundedRect(r, 10, 10);
    const bool vazio = m_valor.isEmpty();
    p.setFont(appFont(14, vazio ? QFont::Normal : QFont::Bold));
    p.setPen(vazio ? c.textMuted() : c.textPrimary());
    const QRect texto = rect().adjusted(12, 0, -36, 0);
    p.drawText(texto, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(textoMostrado(), Qt::ElideRight, texto.width()));
    p.drawPixmap(QRect(width() - 30, (height() - 18) / 2, 18, 18),
                 tintedPixmap(appIcon(AppGlyph::Search), 18, c.textSecondary(), devicePixelRatioF()));
}

void PickerField::abrir() {
    escolher(QPointer<PickerField>(this));
}

QCoro::Task<> PickerField::escolher(QPointer<PickerField> self) {
    if (!self)
        co_return;
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    QPointer<AppSheet> sheet = new AppSheet(self, QStringLiteral("Selecionar"));
    sheet->setObjectName(QStringLiteral("pickerSheet"));
    AppTextFieldOptions o;
    o.capitalization = TextCapitalization::Words;
    o.autofocus = true;
    o.prefixIcon = appIcon(AppGlyph::Search);
    auto* busca = new AppTextField(QStringLiteral("Buscar..."), o);
    busca->setObjectName(QStringLiteral("busca"));
    sheet->bodyLayout()->addWidget(busca);
    auto* lista = new QListWidget;
    lista->setObjectName(QStringLiteral("opcoes"));
    lista->setMinimumHeight(320);
    lista->setFrameShape(QFrame::NoFrame);
    auto* vazio = new QLabel(QStringLiteral("Nenhum resultado"));
    vazio->setObjectName(QStringLiteral("nenhumResultado"));
    vazio->setAlignment(Qt::AlignCenter);
    sheet->bodyLayout()->addWidget(lista);
    sheet->bodyLayout()->addWidget(vazio);
    const QList<OpcaoPicker> opcoes = self->m_opcoes;
    const QString atual = self->m_valor;
    auto preencher = [lista, vazio, opcoes, atual](const QString& q) {
        lista->clear();
        const QList<OpcaoPicker> passam = filtrarOpcoes(opcoes, q);
        for (int i = 0; i < passam.size(); ++i) {
            auto* item = new QListWidgetItem(passam[i].texto);
            item->setData(Qt::UserRole, i);
            item->setData(Qt::UserRole + 1, passam[i].id ? QVariant(*passam[i].id) : QVariant());
            if (passam[i].texto == atual) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setText(passam[i].texto + QStringLiteral("  ✓"));
            }
            item->setData(Qt::UserRole + 2, passam[i].texto);
            lista->addItem(item);
        }
        lista->setVisible(!passam.isEmpty());
        vazio->setVisible(passam.isEmpty());
    };
    preencher(QString());
    QObject::connect(busca, &AppTextField::textChanged, lista, preencher);
    QObject::connect(lista, &QListWidget::itemClicked, sheet, [sheet](QListWidgetItem* item) {
        sheet->setProperty("escolha", item->data(Qt::UserRole + 2));
        sheet->setProperty("escolhaId", item->data(Qt::UserRole + 1));
        sheet->accept();
    });
    sheet->open();
    Q_EMIT self->sheetAberta(sheet, busca, lista);
    const DialogResult r = co_await awaitDialog(sheet);
    if (!sheet)
        co_return;
    const QVariant escolha = sheet->property("escolha");
    const QVariant escolhaId = sheet->property("escolhaId");
    sheet->deleteLater();
    if (!self || r != DialogResult::Confirmed || !escolha.isValid())
        co_return;
    OpcaoPicker o2{escolha.toString(), escolhaId.isNull() || !escolhaId.isValid()
                                           ? std::nullopt
                                           : std::optional<QString>(escolhaId.toString())};
    if (self->m_onEscolha)
        self->m_onEscolha(o2);
}

// ------------------------------------------------------------------------------------------------ screen

VendasLancarScreen::VendasLancarScreen(ProviderContainer& container, Router& router,
                                       std::optional<QString> viagemId, bool abrirNovaVenda, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_id(std::move(viagemId)),
      m_abrirNova(abrirNovaVenda) {
    setObjectName(QStringLiteral("VendasLancarScreen"));
    if (m_id && m_id->isEmpty())
        m_id.reset();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kConteudoMaximo);
    outer->addWidget(m_scaffold);

    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Lançamento da Venda");
    topbar.chipText = QStringLiteral("Visualização");
    topbar.subtitle =
        m_id ? QStringLiteral("Carregando viagem...") : QStringLiteral("Nenhuma viagem selecionada");
    Router* r = &router;
    topbar.onBack = [r] {
        if (r->canPop())
            r->pop();
    };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_nav = m_scaffold->useAppBottomNav(container, router, QStringLiteral("viagens"));
    m_scaffold->setTitle(QStringLiteral("Lançar Vendas"));
    m_scaffold->setSubtitle(topbar.subtitle.value_or(QString()));
    m_chip = new AppStatusBadge(QStringLiteral("Visualização"), AppBadgeVariant::Neutral, true);
    m_chip->setObjectName(QStringLiteral("modoChip"));
    m_scaffold->setHeaderAction(m_chip);

    // Balance.
    auto* saldoCorpo = new QWidget;
    m_saldoLinhas = new QVBoxLayout(saldoCorpo);
    m_saldoLinhas->setContentsMargins(0, 0, 0, 0);
    m_saldoLinhas->setSpacing(8);
    m_saldo = AppCard::titled(QStringLiteral("Saldo a vender"), saldoCorpo);
    m_saldo->setObjectName(QStringLiteral("saldoCard"));
    m_scaffold->addSection(m_saldo);

    // Sales.
    auto* vendasCorpo = new QWidget;
    auto* vl = new QVBoxLayout(vendasCorpo);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->setSpacing(12);
    m_adicionar = new AppButton(QStringLiteral("+ Adicionar"), AppButton::Kind::Outlined);
    m_adicionar->setObjectName(QStringLiteral("adicionarVenda"));
    connect(m_adicionar, &QPushButton::clicked, this, &VendasLancarScreen::adicionar);
    vl->addWidget(linhaH(new QWidget, m_adicionar));
    m_cartoes = new QWidget;
    m_cartoes->setObjectName(QStringLiteral("cartoes"));
    m_cartoesLayout = new QVBoxLayout(m_cartoes);
    m_cartoesLayout->setContentsMargins(0, 0, 0, 0);
    m_cartoesLayout->setSpacing(12);
    vl->addWidget(m_cartoes);
    m_total = rotulo(QString(), 14, QFont::Bold);
    m_total->setObjectName(QStringLiteral("totalVendas"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalRow = linhaH(rotulo(QStringLiteral("TOTAL"), 14, QFont::Bold), m_total, 0, 1);
    vl->addWidget(m_totalRow);
    auto* vendasCard = AppCard::titled(QStringLiteral("Vendas da viagem"), vendasCorpo);
    m_scaffold->addSection(vendasCard);

    // Divergence.
    auto* divCorpo = new QWidget;
    auto* dl = new QVBoxLayout(divCorpo);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(10);
    m_divergenciaTitulo = rotulo(QStringLiteral("Divergência de venda"), 16, QFont::Bold);
    m_divergenciaTitulo->setObjectName(QStringLiteral("cardTitle"));
    dl->addWidget(m_divergenciaTitulo);
    m_divergenciaLinhas = rotulo(QString(), 14);
    m_divergenciaLinhas->setObjectName(QStringLiteral("linhasDivergencia"));
    dl->addWidget(m_divergenciaLinhas);
    m_obrigatoria = rotulo(QString(), 13, QFont::DemiBold);
    m_obrigatoria->setTextFormat(Qt::RichText);
    dl->addWidget(m_obrigatoria);
    AppTextFieldOptions jo;
    jo.maxLines = 3;
    jo.maxLength = kJustificativaMax;
    jo.counterText = QString();
    jo.capitalization = TextCapitalization::Sentences;
    // The hint sits inside the field: as a label its one long line would widen the narrow layout.
    m_justificativa = new AppTextField(QString(), jo);
    if (m_justificativa->textEdit())
        m_justificativa->textEdit()->setPlaceholderText(
            QStringLiteral("Ex: perda depois da conferência, produto reclassificado na venda."));
    m_justificativa->setObjectName(QStringLiteral("justificativa"));
    connect(m_justificativa, &AppTextField::textChanged, this, [this] { atualizarResumo(); });
    dl->addWidget(m_justificativa);
    // An amber card, title and lines in the warning tone: it asks for something before finishing.
    m_divergencia = AppCard::alert(divCorpo);
    m_divergencia->setObjectName(QStringLiteral("divergenciaCard"));
    m_scaffold->addSection(m_divergencia);

    // Buttons.
    m_finalizar = new AppButton(QStringLiteral("Finalizar Vendas"), AppButton::Kind::Filled);
    m_finalizar->setObjectName(QStringLiteral("finalizar"));
    connect(m_finalizar, &QPushButton::clicked, this, &VendasLancarScreen::finalizar);
    m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    m_voltar->setObjectName(QStringLiteral("voltar"));
    connect(m_voltar, &QPushButton::clicked, this, [r] {
        if (r->canPop())
            r->pop();
    });
    auto* botoes = linhaH(m_finalizar, m_voltar, 1, 1);
    m_scaffold->addSection(botoes);
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();
    new TokenContextWatcher(this, [this] { reconstruirCartoes(); });

    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    m_consumer->rebuildNow();
    reconstruirCartoes();
}

VendasLancarScreen::~VendasLancarScreen() = default;

QString VendasLancarScreen::modo() const {
    return m_pendente   ? QStringLiteral("Pendente")
           : m_editavel ? QStringLiteral("Manutenção")
                        : QStringLiteral("Visualização");
}

std::optional<QString> VendasLancarScreen::barcoId() const {
    if (!m_id)
        return std::nullopt;
    const auto& v = m_container.read(viagemDetalheProvider(*m_id));
    if (!v.hasValue())
        return std::nullopt;
    return v.value().barcoId;
}

// Everything the screen reads from the holders: the trip and who is looking (mode), the conference
// (balance), the registers (pickers) and the stored sales (first fill).
void VendasLancarScreen::onInputs() {
    const AcessoUsuario acesso = acessoAtual(*m_consumer);
    const bool permissao = acesso.pode(AppPermissions::vendasVendasLancar, true);
    std::optional<Viagem> viagem;
    bool conferenciaCarregando = false;
    std::optional<Conferencia> conferencia;
    if (m_id) {
        const auto& v = m_consumer->watch(viagemDetalheProvider(*m_id));
        if (v.hasValue())
            viagem = v.value();
        const auto& c = m_consumer->watch(viagemConferenciaProvider(*m_id));
        conferenciaCarregando = c.isLoading() && !c.hasValue();
        if (c.hasValue())
            conferencia = c.value();
        const auto& vendas = m_consumer->watch(viagemVendasProvider(*m_id));
        if (vendas.hasValue() && !m_hidratado && !vendas.value().items.isEmpty())
            QTimer::singleShot(0, this, [this] { hidratar(); });
    }
    // The pickers are built with the registers: new registers rebuild the cards (rare; a reload that
    // brings the same lists leaves the forms and their focus alone).
    const auto& peixes = m_consumer->watch(peixesProvider);
    const auto& compradores = m_consumer->watch(compradoresProvider);
    QList<PeixeItem> novosPeixes = peixes.hasValue() ? peixes.value() : QList<PeixeItem>{};
    QList<CompradorItem> novosCompradores =
        compradores.hasValue() ? compradores.value() : QList<CompradorItem>{};
    const bool registrosMudaram = novosPeixes != m_peixes || novosCompradores != m_compradores;
    m_peixes = std::move(novosPeixes);
    m_compradores = std::move(novosCompradores);
    if (registrosMudaram && !m_vendas.isEmpty())
        QTimer::singleShot(0, this, [this] { reconstruirCartoes(); });

    const QString status = viagem ? viagem->status : QString();
    const bool editavelAntes = m_editavel;
    m_editavel =
        permissao && viagem &&
        (status == QLatin1String("conferencia_fechada") || status == QLatin1String("vendas_lancadas") ||
         (status == QLatin1String("fechada") && acesso.dono));
    m_pendente = permissao && viagem && status == QLatin1String("conferencia_fechada");
    m_chip->setLabel(modo());
    if (m_topbar)
        m_topbar->setChipText(modo());
    m_chip->setTones(m_pendente   ? AppBadgeTones{&AppColorsOf::warningSoft, &AppColorsOf::warningText,
                                                &AppColorsOf::warningBorder}
                     : m_editavel ? AppBadgeTones{&AppColorsOf::primarySoft, &AppColorsOf::primary,
                                                  &AppColorsOf::primaryBorder}
                                  : AppBadgeTones{});
    const QString subtitulo = !m_id     ? QStringLiteral("Nenhuma viagem selecionada")
                              : !viagem ? QStringLiteral("Carregando viagem...")
                                        : viagemComBarco(viagem->numero, nomeBarco(*m_consumer, viagem->barcoId));
    m_scaffold->setSubtitle(subtitulo + QStringLiteral(" · ") + modo());
    if (m_topbar)
        m_topbar->setSubtitle(subtitulo);
    m_adicionar->setEnabled(m_editavel);
    m_finalizar->setEnabled(m_pendente);
    if (editavelAntes != m_editavel && !m_vendas.isEmpty() && !registrosMudaram)
        QTimer::singleShot(0, this, [this] { reconstruirCartoes(); });
    if (m_nav)
        m_nav->setAddAction(m_editavel ? std::function<void()>([this] { adicionar(); })
                                       : std::function<void()>());

    // Balance rows.
    m_conferido = conferidoPorPeixe(conferencia);
    while (QLayoutItem* item = m_saldoLinhas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (conferenciaCarregando) {
        m_saldoLinhas->addWidget(new AppSpinner);
    } else if (m_conferido.isEmpty()) {
        auto* l = rotulo(m_id ? QStringLiteral("Nenhuma conferência encontrada para venda.")
                              : QStringLiteral("Abra uma viagem para lançar vendas."));
        l->setObjectName(QStringLiteral("saldoVazio"));
        m_saldoLinhas->addWidget(l);
    }
    atualizarResumo();

    // The requested empty sale, once, after the fill of this frame.
    if (m_abrirNova && !m_novaAberta && m_editavel) {
        m_novaAberta = true;
        QTimer::singleShot(0, this, [this] {
            m_vendas.append(VendaEntry());
            reconstruirCartoes();
        });
    }
}

void VendasLancarScreen::hidratar() {
    if (m_hidratado || !m_id)
        return;
    const auto& v = m_container.read(viagemVendasProvider(*m_id));
    if (!v.hasValue() || v.value().items.isEmpty())
        return;
    QList<VendaEntry> abertas;
    for (const VendaEntry& e : m_vendas)
        if (!e.salva)
            abertas.append(e);
    m_vendas.clear();
    for (const Venda& venda : v.value().items)
        m_vendas.append(vendaFromApi(venda));
    m_vendas.append(abertas);
    m_hidratado = true;
    reconstruirCartoes();
}

// The balance figures, the divergence card and every total follow the sales on screen, saved or not.
void VendasLancarScreen::atualizarResumo() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const MapaQtd vendido = vendidoDas(m_vendas);
    // Balance rows: rebuilt only when the conference is shown (their count is the conference's).
    const bool temLinhas = !m_conferido.isEmpty();
    if (temLinhas) {
        while (QLayoutItem* item = m_saldoLinhas->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const auto& [nome, conf] : m_conferido) {
            double vend = 0;
            for (const auto& p : vendido)
                if (p.first == nome)
                    vend = p.second;
            const double d = conf - vend;
            auto* texto = new QWidget;
            auto* tl = new QVBoxLayout(texto);
            tl->setContentsMargins(0, 0, 0, 0);
            tl->setSpacing(2);
            tl->addWidget(rotulo(nome, 14, QFont::Bold));
            auto* sub = rotulo(QStringLiteral("Conferido ") + fmtQtdVenda(conf) +
                               QStringLiteral(" · Vendido ") + fmtQtdVenda(vend));
            setTextColor(sub, c.textSecondary());
            tl->addWidget(sub);
            auto* badge = new AppStatusBadge(d == 0  ? QStringLiteral("OK")
                                             : d > 0 ? QStringLiteral("Falta")
                                                     : QStringLiteral("Excesso"),
                                             d == 0  ? AppBadgeVariant::Success
                                             : d > 0 ? AppBadgeVariant::Warning
                                                     : AppBadgeVariant::Error);
            badge->setObjectName(QStringLiteral("saldo:") + nome);
            m_saldoLinhas->addWidget(linhaH(texto, badge));
        }
    }
    const QStringList linhas = linhasDivergencia(m_conferido, vendido);
    m_divergencia->setVisible(!linhas.isEmpty());
    m_divergenciaLinhas->setText(linhas.join(QLatin1Char('\n')));
    setTextColor(m_divergenciaLinhas, c.warningText());
    setTextColor(m_divergenciaTitulo, c.warningText());
    const bool vazia = m_justificativa->text().trimmed().isEmpty();
    m_obrigatoria->setText(
        QStringLiteral(
            "<span style='color:%1'>Justificativa </span><span style='color:%2'>(obrigatória)</span>")
            .arg(c.textSecondary().name(), vazia ? c.danger().name() : c.textSecondary().name()));
    m_totalRow->setVisible(!m_vendas.isEmpty());
    m_total->setText(resumoTotalVendas(m_vendas));
    for (int i = 0; i < m_totaisVenda.size() && i < m_vendas.size(); ++i)
        if (QLabel* l = m_totaisVenda[i]) {
            const double t = m_vendas[i].total();
            l->parentWidget()->setVisible(t > 0);
            l->setText(fmtBrlPrefixed(t));
        }
}

void VendasLancarScreen::reconstruirCartoes() {
    while (QLayoutItem* item = m_cartoesLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_totaisVenda.clear();
    if (m_vendas.isEmpty()) {
        auto* vazio = rotulo(
            QStringLiteral("Nenhuma venda lançada.\nUse o botão Adicionar para registrar a primeira venda."));
        vazio->setObjectName(QStringLiteral("semVendas"));
        vazio->setAlignment(Qt::AlignCenter);
        setTextColor(vazio, AppColorsCtx::col(this).textSecondary());
        m_cartoesLayout->addWidget(vazio);
    }
    for (int i = 0; i < m_vendas.size(); ++i) {
        m_totaisVenda.append(nullptr);
        m_cartoesLayout->addWidget(cartao(i));
    }
    atualizarResumo();
}

QWidget* VendasLancarScreen::cartao(int indice) {
    QWidget* w = m_vendas[indice].salva ? cartaoSalvo(indice) : cartaoAberto(indice);
    w->setObjectName(QStringLiteral("venda%1").arg(indice));
    return w;
}

QWidget* VendasLancarScreen::cartaoSalvo(int indice) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const VendaEntry& v = m_vendas[indice];
    QStringList produtos;
    for (const auto& i : v.itens)
        if (!i.produto.trimmed().isEmpty())
            produtos.append(i.produto.trimmed());
    const QString textoProdutos =
        produtos.isEmpty() ? QStringLiteral("Sem peixe") : produtos.join(QStringLiteral(", "));
    const QString titulo =
        v.itens.size() == 1
            ? textoProdutos + QStringLiteral(" · ") + v.cliente
            : v.cliente + QStringLiteral(" · ") + QString::number(v.itens.size()) + QStringLiteral(" itens");
    QStringList figuras;
    if (v.qtd() > 0)
        figuras.append(fmtQtdVenda(v.qtd()));
    figuras.append(fmtPesoVenda(v.kg()));
    figuras.append(fmtBrlPrefixed(v.total()));
    const QStringList detalhe = QStringList{textoProdutos} + figuras;

    auto* corpo = new QWidget;
    auto* l = new QHBoxLayout(corpo);
    l->setContentsMargins(0, 0, 0, 0);
    auto* textos = new QWidget;
    auto* tl = new QVBoxLayout(textos);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* t = new LinhaCortada(titulo);
    t->setFont(appFont(15, QFont::Bold));
    t->setObjectName(QStringLiteral("titulo"));
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tl->addWidget(t);
    auto* d = new LinhaCortada(detalhe.join(QStringLiteral(" · ")));
    d->setFont(appFont(13));
    d->setObjectName(QStringLiteral("detalhe"));
    // A narrow card cuts the products, never the sale's count, weight and amount.
    d->manterFim(QStringLiteral(" · ") + figuras.join(QStringLiteral(" · ")));
    d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextColor(d, c.textSecondary());
    tl->addWidget(d);
    l->addWidget(textos, 1);
    // Outside the sales window the service refuses any change: the saved sale is shown, not offered.
    if (m_editavel) {
        auto* editar =
            botaoIcone(AppGlyph::Edit, c.primary(), QStringLiteral("editar"), QStringLiteral("Editar"));
        connect(editar, &QToolButton::clicked, this, [this, indice] { this->editar(indice); });
        l->addWidget(editar);
        auto* excluir =
            botaoIcone(AppGlyph::Delete, c.danger(), QStringLiteral("excluir"), QStringLiteral("Excluir"));
        connect(excluir, &QToolButton::clicked, this, [this, indice] { remover(indice); });
        l->addWidget(excluir);
    }
    return AppCard::flat(corpo);
}

QWidget* VendasLancarScreen::cartaoAberto(int indice) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const VendaEntry& v = m_vendas[indice];
    auto* corpo = new QWidget;
    auto* l = new QVBoxLayout(corpo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* excluir =
        botaoIcone(AppGlyph::Delete, c.danger(), QStringLiteral("excluir"), QStringLiteral("Excluir venda"));
    connect(excluir, &QToolButton::clicked, this, [this, indice] { remover(indice); });
    l->addWidget(linhaH(rotulo(QStringLiteral("Venda %1").arg(indice + 1), 15, QFont::Bold), excluir));

    l->addWidget(rotulo(QStringLiteral("Cliente"), 13, QFont::DemiBold));
    QList<OpcaoPicker> clientes;
    for (const CompradorItem& cp : m_compradores)
        if (cp.ativo)
            clientes.append({cp.nome, cp.id});
    auto* cliente = new PickerField(v.cliente, QStringLiteral("Selecione..."), clientes,
                                    [this, indice](const OpcaoPicker& o) { escolherCliente(indice, o); });
    cliente->setObjectName(QStringLiteral("cliente"));
    connect(cliente, &PickerField::sheetAberta, this, [this, cliente] { Q_EMIT picker(cliente); });
    l->addWidget(cliente);

    auto* addItem = new AppButton(QStringLiteral("+ Adicionar peixe"), AppButton::Kind::Outlined);
    addItem->setObjectName(QStringLiteral("adicionarItem"));
    connect(addItem, &QPushButton::clicked, this, [this, indice] { adicionarItem(indice); });
    l->addWidget(linhaH(rotulo(QStringLiteral("Peixes / Subprodutos"), 13, QFont::DemiBold), addItem));
    for (int i = 0; i < v.itens.size(); ++i)
        l->addWidget(itemForm(indice, i));

    auto* salvar = new AppButton(QStringLiteral("Salvar venda"), AppButton::Kind::Filled);
    salvar->setObjectName(QStringLiteral("salvar"));
    connect(salvar, &QPushButton::clicked, this, [this, indice] { this->salvar(indice); });
    l->addWidget(salvar);
    auto* total = rotulo(QString(), 14, QFont::Bold);
    total->setObjectName(QStringLiteral("totalVenda"));
    total->setAlignment(Qt::AlignRight);
    setTextColor(total, c.successText());
    auto* totalRow = linhaH(rotulo(QStringLiteral("Total da venda"), 14), total, 0, 1);
    l->addWidget(totalRow);
    m_totaisVenda[indice] = total;
    totalRow->setVisible(v.total() > 0);
    total->setText(fmtBrlPrefixed(v.total()));
    return AppCard::elevated(corpo);
}

QWidget* VendasLancarScreen::itemForm(int venda, int item) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const VendaItemEntry& it = m_vendas[venda].itens[item];
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("item%1").arg(item));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, item > 0 ? 8 : 0, 0, 0);
    l->setSpacing(6);
    QToolButton* remover = nullptr;
    if (m_vendas[venda].itens.size() > 1) {
        remover = botaoIcone(AppGlyph::Delete, c.danger(), QStringLiteral("removerItem"),
                             QStringLiteral("Remover item"));
        connect(remover, &QToolButton::clicked, this, [this, venda, item] { removerItem(venda, item); });
    }
    l->addWidget(linhaH(rotulo(QStringLiteral("Item %1").arg(item + 1), 13, QFont::Bold), remover));
    l->addWidget(rotulo(QStringLiteral("Peixe / Subproduto"), 12));
    QList<OpcaoPicker> produtos;
    const QStringList nomes = produtosVendaFromPeixes(m_peixes);
    for (const QString& nome : nomes) {
        std::optional<QString> id;
        if (nome != kGalha)
            for (const PeixeItem& p : m_peixes)
                if (p.ativo && p.nome.trimmed() == nome)
                    id = p.id; // the last of the name, as the body's lookup
        produtos.append({nome, id});
    }
    auto* produto =
        new PickerField(it.produto, QStringLiteral("Produto..."), produtos,
                        [this, venda, item](const OpcaoPicker& o) { escolherProduto(venda, item, o); });
    produto->setObjectName(QStringLiteral("produto"));
    connect(produto, &PickerField::sheetAberta, this, [this, produto] { Q_EMIT picker(produto); });
    l->addWidget(produto);

    auto campo = [this, venda, item](const QString& label, int qual, TextInputFormatterList f,
                                     const QString& texto, const QString& nome) {
        AppTextFieldOptions o;
        o.keyboardType = TextInputType::number();
        o.formatters = std::move(f);
        o.textAlign = Qt::AlignCenter;
        auto* field = new AppTextField(label, o);
        field->setObjectName(nome);
        field->setText(texto);
        connect(field, &AppTextField::textChanged, this,
                [this, venda, item, qual](const QString& t) { editarTexto(venda, item, qual, t); });
        return field;
    };
    auto* kg = campo(QStringLiteral("Peso real kg"), 1, {std::make_shared<PesoVendaInputFormatter>()},
                     it.kgTexto, QStringLiteral("kg"));
    auto* preco = campo(QStringLiteral("Preço/kg"), 2, {std::make_shared<PrecoVendaInputFormatter>()},
                        it.precoTexto, QStringLiteral("preco"));
    if (it.ehGalha()) {
        l->addWidget(linhaH(kg, preco, 1, 1));
    } else {
        auto* qtd = campo(QStringLiteral("Qtd"), 0, {std::make_shared<SoDigitos>()}, it.qtdTexto,
                          QStringLiteral("qtd"));
        l->addWidget(linhaH(qtd, kg, 1, 1));
        l->addWidget(preco);
    }
    return w;
}

// ------------------------------------------------------------------------------------------------ actions

void VendasLancarScreen::marcarAlterada(int venda) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    m_vendas[venda].salva = false;
    atualizarResumo();
}

void VendasLancarScreen::adicionar() {
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    m_vendas.append(VendaEntry());
    reconstruirCartoes();
}

void VendasLancarScreen::adicionarItem(int venda) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    m_vendas[venda].salva = false;
    m_vendas[venda].itens.append(VendaItemEntry{});
    reconstruirCartoes();
}

void VendasLancarScreen::removerItem(int venda, int item) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    auto& itens = m_vendas[venda].itens;
    if (itens.size() < 2) {
        vendasToast(this, QStringLiteral("A venda precisa ter pelo menos um peixe"));
        return;
    }
    if (item < 0 || item >= itens.size())
        return;
    itens.removeAt(item);
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

void VendasLancarScreen::editar(int venda) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

void VendasLancarScreen::escolherCliente(int venda, const OpcaoPicker& opcao) {
    if (venda < 0 || venda >= m_vendas.size())
        return;
    m_vendas[venda].cliente = opcao.texto;
    m_vendas[venda].compradorId = opcao.id;
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

void VendasLancarScreen::escolherProduto(int venda, int item, const OpcaoPicker& opcao) {
    if (venda < 0 || venda >= m_vendas.size() || item < 0 || item >= m_vendas[venda].itens.size())
        return;
    VendaItemEntry& it = m_vendas[venda].itens[item];
    it.produto = opcao.texto;
    it.peixeId = opcao.id;
    if (isGalha(opcao.texto))
        it.qtdTexto.clear();
    m_vendas[venda].salva = false;
    reconstruirCartoes();
}

void VendasLancarScreen::editarTexto(int venda, int item, int campo, const QString& texto) {
    if (venda < 0 || venda >= m_vendas.size() || item < 0 || item >= m_vendas[venda].itens.size())
        return;
    VendaItemEntry& it = m_vendas[venda].itens[item];
    QString& alvo = campo == 0 ? it.qtdTexto : campo == 1 ? it.kgTexto : it.precoTexto;
    if (alvo == texto)
        return;
    alvo = texto;
    marcarAlterada(venda);
}

void VendasLancarScreen::setOcupado(bool ocupado) {
    m_ocupado = ocupado;
}

void VendasLancarScreen::salvar(int venda) {
    salvarVenda(QPointer<VendasLancarScreen>(this), venda);
}

void VendasLancarScreen::remover(int venda) {
    removerVenda(QPointer<VendasLancarScreen>(this), venda);
}

void VendasLancarScreen::finalizar() {
    finalizarVendas(QPointer<VendasLancarScreen>(this));
}

// After a save or delete: the stored sales come back saved; open sales the user did not save stay on
// screen as typed (the one just saved is replaced by its stored form).
void VendasLancarScreen::mesclarRecarga(const VendasViagem& resposta, const QString& chaveSalva,
                                        const std::optional<QString>& idSalvo) {
    QHash<QString, VendaEntry> abertasComId;
    QList<VendaEntry> novas;
    for (const VendaEntry& e : m_vendas) {
        if (e.salva)
            continue;
        if (e.idempotencyKey == chaveSalva || (idSalvo && e.id == idSalvo))
            continue;
        if (e.id)
            abertasComId.insert(*e.id, e);
        else
            novas.append(e);
    }
    QList<VendaEntry> out;
    for (const Venda& v : resposta.items) {
        if (const auto it = abertasComId.constFind(v.id); it != abertasComId.constEnd())
            out.append(*it);
        else
            out.append(vendaFromApi(v));
    }
    out.append(novas);
    m_vendas = out;
    m_hidratado = true;
    reconstruirCartoes();
}

namespace {

// A sale's write alone: creating keeps the entry's own key (kept across its retries, new after a success).
QCoro::Task<> gravarVenda(std::shared_ptr<ViagemRepository> repo, QString viagemId, std::optional<QString> id,
                          VendaEnvio body, QString chave) {
    if (id)
        co_await repo->updateVenda(viagemId, *id, body);
    else
        co_await repo->createVenda(viagemId, body, IdempotencyKey(chave));
}

// Closing the sales, then showing the closed trip's boat as the selected one.
QCoro::Task<> fecharVendasUmaVez(std::shared_ptr<ViagemRepository> repo, QString viagemId,
                                 FechamentoVendas corpo, QString chave, QPointer<ProviderContainer> container,
                                 std::optional<QString> barco) {
    co_await repo->fecharVendas(viagemId, corpo, IdempotencyKey(chave));
    if (barco && container)
        co_await container->notifier(selectedBarcoProvider).select(*barco);
}

} // namespace

AppMutation* VendasLancarScreen::escrita() {
    if (!m_escrita) {
        // The screen says how each write ended in its own short messages.
        AppMutation::Messages m;
        m.showFailure = false;
        m_escrita = new AppMutation(this, m);
        connect(m_escrita, &AppMutation::busyChanged, this, [this](bool busy) {
            if (busy)
                setOcupado(true);
        });
    }
    return m_escrita;
}

QCoro::Task<> VendasLancarScreen::recarregarDepois(QPointer<VendasLancarScreen> self, QString viagemId,
                                                   QString chaveSalva, std::optional<QString> idSalvo,
                                                   QString sucesso) {
    // The write took effect: it says so even when reading the sales again fails.
    auto repo = self->m_container.read(viagemRepositoryProvider);
    std::optional<QString> erro;
    try {
        const VendasViagem lidas = co_await repo->listVendas(viagemId);
        if (self)
            self->mesclarRecarga(lidas, chaveSalva, idSalvo);
    } catch (...) {
        erro = exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    if (erro)
        vendasToast(self, *erro);
    else if (!sucesso.isEmpty())
        vendasToast(self, sucesso);
    self->setOcupado(false);
}

QCoro::Task<> VendasLancarScreen::salvarVenda(QPointer<VendasLancarScreen> self, int indice) {
    if (!self || self->m_ocupado || !self->m_id || indice < 0 || indice >= self->m_vendas.size())
        co_return;
    const VendaEntry venda = self->m_vendas[indice];
    if (const auto erro = erroVenda(venda)) {
        vendasToast(self, *erro);
        co_return;
    }
    const auto corpo = payloadVenda(venda, self->m_peixes, self->m_compradores);
    if (const QString* recusa = std::get_if<QString>(&corpo)) {
        vendasToast(self, *recusa);
        co_return;
    }
    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    const QString viagemId = *self->m_id;
    const std::optional<QString> barco = self->barcoId();
    auto repo = self->m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    const VendaEnvio body = std::get<VendaEnvio>(corpo);
    AppWrite<void> w;
    w.intent =
        QStringLiteral("venda:") + venda.idempotencyKey + QLatin1Char(':') + venda.id.value_or(QString());
    const std::optional<QString> id = venda.id;
    const QString chave = venda.idempotencyKey;
    w.send = [repo, viagemId, id, body, chave](QString) {
        return gravarVenda(repo, viagemId, id, body, chave);
    };
    w.settle = [container, viagemId, barco] {
        if (container)
            invalidarVendas(*container, viagemId, barco);
    };
    QPointer<VendasLancarScreen> tela = self;
    w.onSuccess = [tela, viagemId, chave, id] {
        if (tela)
            recarregarDepois(tela, viagemId, chave, id, QStringLiteral("Venda salva"));
    };
    // A created sale keeps its key while it is still open on screen; the key changes only after a success.
    w.onFailure = [tela](const QString& texto) {
        vendasToast(tela, texto);
        tela->setOcupado(false);
    };
    self->escrita()->run(std::move(w));
}

QCoro::Task<> VendasLancarScreen::removerVenda(QPointer<VendasLancarScreen> self, int indice) {
    if (!self || self->m_ocupado || indice < 0 || indice >= self->m_vendas.size())
        co_return;
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Finalizar exclusão?");
    pergunta.text =
        QStringLiteral("Você está prestes a excluir esta venda. Esta ação não pode ser desfeita.");
    pergunta.action = QStringLiteral("Finalizar exclusão");
    pergunta.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, pergunta);
    dialog->setObjectName(QStringLiteral("excluirVendaDialog"));
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    const QString chave = self->m_vendas[indice].idempotencyKey;
    const DialogResult r = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (!self || r != DialogResult::Confirmed)
        co_return;
    // The card may have moved while the dialog was open: find it again by its key.
    int atual = -1;
    for (int i = 0; i < self->m_vendas.size(); ++i)
        if (self->m_vendas[i].idempotencyKey == chave)
            atual = i;
    if (atual < 0)
        co_return;
    const VendaEntry venda = self->m_vendas[atual];
    if (!venda.id) {
        self->m_vendas.removeAt(atual);
        self->reconstruirCartoes();
        co_return;
    }
    if (self->m_ocupado || !self->m_id)
        co_return;
    const QString viagemId = *self->m_id;
    const std::optional<QString> barco = self->barcoId();
    auto repo = self->m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    const QString vendaId = *venda.id;
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-venda:") + vendaId;
    w.send = [repo, viagemId, vendaId](QString) { return repo->deleteVenda(viagemId, vendaId); };
    w.settle = [container, viagemId, barco] {
        if (container)
            invalidarVendas(*container, viagemId, barco);
    };
    QPointer<VendasLancarScreen> tela = self;
    const std::optional<QString> id = venda.id;
    w.onSuccess = [tela, viagemId, chave, id] {
        if (tela)
            recarregarDepois(tela, viagemId, chave, id, QString());
    };
    w.onFailure = [tela](const QString& texto) {
        vendasToast(tela, texto);
        tela->setOcupado(false);
    };
    self->escrita()->run(std::move(w));
}

QCoro::Task<> VendasLancarScreen::finalizarVendas(QPointer<VendasLancarScreen> self) {
    if (!self || self->m_ocupado || !self->m_id || !self->m_pendente)
        co_return;
    for (const VendaEntry& v : self->m_vendas)
        if (v.temDados() && !v.salva) {
            vendasToast(self, QStringLiteral("Salve ou remova a venda aberta antes de finalizar"));
            co_return;
        }
    QList<VendaEntry> contadas;
    for (const VendaEntry& v : self->m_vendas)
        if (v.salva && v.completa())
            contadas.append(v);
    if (contadas.isEmpty()) {
        vendasToast(self, QStringLiteral("Lance pelo menos uma venda"));
        co_return;
    }
    if (self->m_conferido.isEmpty()) {
        vendasToast(self, QStringLiteral("Nenhuma conferência encontrada para venda"));
        co_return;
    }
    const MapaQtd vendido = vendidoDas(contadas);
    const bool divergente = !linhasDivergencia(self->m_conferido, vendido).isEmpty();
    const QString justificativa = self->m_justificativa->text().trimmed();
    if (divergente && justificativa.isEmpty()) {
        vendasToast(self, QStringLiteral("Justificativa obrigatória quando há divergência na venda"));
        co_return;
    }
    FechamentoVendas corpo;
    if (divergente)
        corpo.justificativaDivergencia = justificativa;
    const QString viagemId = *self->m_id;
    const std::optional<QString> barco = self->barcoId();
    auto repo = self->m_container.read(viagemRepositoryProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    // One key per intent: pressed again after an answer that never came, the same closing is sent with the
    // same key and the service books it once.
    AppWrite<void> w;
    w.intent = QStringLiteral("fechar-vendas:") + viagemId + QLatin1Char(':') +
               corpo.justificativaDivergencia.value_or(QString());
    w.send = [repo, viagemId, corpo, container, barco](QString key) {
        return fecharVendasUmaVez(repo, viagemId, corpo, key, container, barco);
    };
    w.settle = [container, viagemId, barco] {
        if (container)
            invalidarVendas(*container, viagemId, barco);
    };
    QPointer<VendasLancarScreen> tela = self;
    w.onSuccess = [tela] {
        if (tela)
            sairDepoisDeFinalizar(tela);
    };
    w.onFailure = [tela](const QString& texto) {
        tela->setOcupado(false);
        vendasToast(tela, texto);
    };
    self->escrita()->run(std::move(w));
}

QCoro::Task<> VendasLancarScreen::sairDepoisDeFinalizar(QPointer<VendasLancarScreen> self) {
    self->setOcupado(false);
    SnackbarOptions ok;
    ok.isSuccess = true;
    ok.duration = std::chrono::milliseconds(2000);
    AppSnackbar::show(self, QStringLiteral("Vendas finalizadas — viagem marcada como vendas fechadas"), ok);
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(self->m_atrasoSaida);
    co_await timer;
    if (self && self->m_router.canPop())
        self->m_router.pop();
}

void VendasLancarScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_voltar->setVisible(!AppColorsCtx::isWide(this));
}
