#include "features/home/presentation/cards/home_cartao_reativo.h"

#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_error_state.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A bonus row with something to pay sits on this green whatever the width (light / dark theme).
constexpr QRgb kFundoBonusClaro = 0xFFECFDF5;
constexpr QRgb kFundoBonusEscuro = 0xFF0A2118;

} // namespace

HomeCartaoReativo::HomeCartaoReativo(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void HomeCartaoReativo::iniciar() {
    m_consumer = new Consumer(*m_contexto.container, this, [this] { render(); });
    if (m_contexto.documentos)
        connect(m_contexto.documentos, &HomeDocumentos::mudou, this, [this] { render(); });
    new TokenContextWatcher(this, [this] {
        if (m_conteudo)
            render();
    });
    m_consumer->rebuildNow();
}

bool HomeCartaoReativo::documentosOcupados() const {
    return m_contexto.documentos && m_contexto.documentos->ocupado();
}

AppColorsOf HomeCartaoReativo::cores() const {
    return AppColorsCtx::col(this);
}

void HomeCartaoReativo::render() {
    auto* novo = new QWidget;
    auto* corpo = new QVBoxLayout(novo);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    montar(corpo);
    if (m_conteudo) {
        m_layout->removeWidget(m_conteudo);
        m_conteudo->hide();
        m_conteudo->deleteLater();
    }
    m_conteudo = novo;
    m_layout->addWidget(novo);
}

namespace home_cartao {

QLabel* texto(const QString& t, qreal tamanho, QFont::Weight peso, const QColor& cor, bool italico,
              bool umaLinha) {
    auto* l = new QLabel(t);
    QFont f = appFont(tamanho, peso);
    f.setItalic(italico);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    l->setWordWrap(!umaLinha);
    return l;
}

QWidget* mensagem(const AppColorsOf& c, const QString& t, const QString& nome) {
    QLabel* l = texto(t, 11.5, QFont::Normal, c.textSecondary());
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(0, 14, 0, 14);
    return l;
}

QWidget* falha(const AppColorsOf&, ProviderContainer* container, const QList<AcertoEntradaFalha>& falhas) {
    QPointer<ProviderContainer> pc(container);
    auto* w = new AppErrorState([pc, falhas] {
        if (!pc)
            return;
        for (const AcertoEntradaFalha& f : falhas)
            if (f.reler)
                f.reler(*pc);
    });
    w->setObjectName(QStringLiteral("falha"));
    w->label()->setObjectName(QStringLiteral("falhaTexto"));
    w->setText(falhas.isEmpty() ? QString() : falhas.first().texto);
    return w;
}

QWidget* carregando(const AppColorsOf& c) {
    return mensagem(c, QStringLiteral("Carregando..."), QStringLiteral("carregando"));
}

QWidget* linkHistorico(const AppColorsOf& c, std::function<void()> aoTocar) {
    auto* link = new HomeTappable(6);
    link->setObjectName(QStringLiteral("verTodosAcertos"));
    auto* h = new QHBoxLayout(link);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(4);
    h->addStretch();
    h->addWidget(texto(QStringLiteral("Ver todos os acertos"), 11.5, QFont::Bold, c.primary(), false, true));
    auto* seta = new QLabel;
    seta->setPixmap(tintedPixmap(appIcon(AppGlyph::ChevronRight), 14, c.primary(), link->devicePixelRatioF()));
    h->addWidget(seta);
    h->addStretch();
    QObject::connect(link, &HomeTappable::clicked, link, std::move(aoTocar));
    auto* wrap = new QWidget;
    auto* v = new QVBoxLayout(wrap);
    v->setContentsMargins(0, 10, 0, 0);
    v->addWidget(link);
    return wrap;
}

QColor fundoBonus(const AppColorsOf& c) {
    return QColor::fromRgba(c.isDark() ? kFundoBonusEscuro : kFundoBonusClaro);
}

} // namespace home_cartao

#include "moc_home_cartao_reativo.cpp"
