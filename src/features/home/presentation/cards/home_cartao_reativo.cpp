/*
 * Gives a dashboard card a redraw cycle in which a change builds a whole new content widget and
 * swaps it for the old one. A subclass supplies montar() and calls iniciar(), which sets up the
 * consumer, the document flag and the theme watcher and then triggers the first draw. Redraws meet
 * in render(), while a change of the document flag goes straight to the current document row. The
 * helpers at the end build plain labels and the failure view for such cards.
 */
#include "features/home/presentation/cards/home_cartao_reativo.h"

#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/home/presentation/cards/home_cartao_secao.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_error_state.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Nothing is drawn here: montar() is pure virtual and can't be reached until the subclass's
// constructor runs.
HomeCartaoReativo::HomeCartaoReativo(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

// Call it once, since a second call would add another consumer, connection and watcher.
void HomeCartaoReativo::iniciar() {
    m_consumer = new Consumer(*m_contexto.container, this, [this] { render(); });
    if (m_contexto.documentos)
        connect(m_contexto.documentos, &HomeDocumentos::mudou, this, [this] {
            if (m_documentos)
                m_documentos->setOcupado(documentosOcupados());
        });
    // The check keeps a theme or width change that comes before the first draw from drawing the
    // card early.
    new TokenContextWatcher(this, [this] {
        if (m_conteudo)
            render();
    });
    m_consumer->rebuildNow();
}

bool HomeCartaoReativo::documentosOcupados() const {
    return m_contexto.documentos && m_contexto.documentos->ocupado();
}

HomePdfExportRow* HomeCartaoReativo::linhaDocumentos(QVBoxLayout* corpo, AsyncAction onPdf,
                                                     AsyncAction onExport) {
    auto* linha = new HomePdfExportRow;
    linha->setObjectName(QStringLiteral("pdfRow"));
    linha->setActions(std::move(onPdf), std::move(onExport));
    linha->setOcupado(documentosOcupados());
    // During a redraw this already points at the new row while the old one still exists. If a
    // later draw adds no row, the QPointer turns null once the old row is deleted.
    m_documentos = linha;
    corpo->addWidget(linha);
    return linha;
}

std::pair<AsyncAction, AsyncAction>
HomeCartaoReativo::acoesDocumento(std::optional<DadosDocumentoHome> dados, PedidoDocumentoHome abrir,
                                  PedidoDocumentoHome compartilhar) const {
    return acoesDocumentoHome(m_contexto, std::move(dados), std::move(abrir), std::move(compartilhar));
}

AppColorsOf HomeCartaoReativo::cores() const {
    return AppColorsCtx::col(this);
}

// The new content is filled before the old one leaves the layout, so conteudo() still returns the
// previous widget, or null on the first draw, while montar() runs.
void HomeCartaoReativo::render() {
    auto* novo = new QWidget;
    auto* corpo = new QVBoxLayout(novo);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    montar(corpo);
    if (m_conteudo) {
        m_layout->removeWidget(m_conteudo);
        m_conteudo->hide();
        // Deletion is deferred because a redraw may start from a signal of a widget inside the old
        // content; hiding it keeps it off the screen until then.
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

// Shows the text of the first failure only, but the button reads them all: with two failures, one
// text appears and a tap calls both `reler`. An empty list gives an empty text and a tap that does
// nothing.
QWidget* falha(ProviderContainer* container, const QList<AcertoEntradaFalha>& falhas) {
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

} // namespace home_cartao

#include "moc_home_cartao_reativo.cpp"
