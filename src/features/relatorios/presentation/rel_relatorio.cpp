/*
 * Builds a report's screen from its description and fills it again whenever the watched state
 * calls for it. The frame, the filter card and the body are made once, in the constructor; each
 * pass of the watch then hands a new RelPreenchimento to the description's preencher, which writes
 * into that same body or asks for a hint.
 */
#include "features/relatorios/presentation/rel_relatorio.h"

#include "core/state/consumer.h"
#include "design/tokens/theme_context.h"
#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_linha_pintor.h"
#include "features/relatorios/presentation/rel_lista_card.h"
#include "features/relatorios/presentation/rel_ranking_pintor.h"
#include "features/relatorios/presentation/rel_report_frame.h"
#include "features/relatorios/presentation/rel_resumo_card.h"
#include "shared/widgets/app_page_scaffold.h"

#include <QVBoxLayout>

void RelPreenchimento::dica(AppGlyph glyph, const QString& titulo, const QString& subtitulo) {
    // The mark lasts for one fill, as each pass makes a new object; it keeps the data from being
    // shown over the hint.
    m_dica = true;
    m_states.showHint(glyph, titulo, subtitulo);
}

void RelPreenchimento::subtitulo(const QString& texto) {
    m_frame.setSubtitle(texto);
}

void RelPreenchimento::anos(const QList<int>& anos) {
    m_filtros.setAnos(anos);
}

void RelPreenchimento::mostrarFiltros(bool visiveis) {
    m_filtros.setVisible(visiveis);
}

// The description is kept by reference and read at every fill, so it must outlive the screen.
RelRelatorioScreen::RelRelatorioScreen(ProviderContainer& container, Router& router,
                                       const RelDescricao& descricao, QWidget* parent)
    : QWidget(parent), m_container(container), m_descricao(descricao) {
    setObjectName(descricao.nomeObjeto);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new RelReportFrame(container, router, descricao.titulo, descricao.subtitulo);
    outer->addWidget(m_frame);
    m_filtros = new RelFiltrosCard(container, descricao.relatorio, descricao.filtros);
    m_frame->setFiltros(m_filtros);

    const RelExportacao& e = descricao.exportacao;
    m_corpo = new RelCorpo(container, new RelExportBar(container, e.alvo, e.caminho, e.arquivo));
    // The body is built before the watch starts, since preencher writes to pieces that montar has
    // to have made.
    descricao.montar(*m_corpo);
    m_states = new RelContentStates(m_corpo);
    m_frame->setContent(m_states);
    // Colours resolved when filled follow a change of theme.
    new TokenContextWatcher(this, [this] { m_states->refresh(); });
    connect(m_states, &RelContentStates::rendered, this, &RelRelatorioScreen::rendered);
    m_states->watch(
        container,
        [this](AppAsyncSources& s) {
            const RelFiltros f = s.consumer().watch(relFiltrosProvider(m_descricao.relatorio));
            const AppColorsOf cores = AppColorsCtx::col(this);
            // p refers to locals of this pass, so preencher must not keep it, or its filters and
            // colours, for later.
            RelPreenchimento p(s, f, *m_corpo, cores, *m_states, *m_frame, *m_filtros);
            m_descricao.preencher(p);
            // After a hint, or while a source is not ready, the body is not brought forward.
            if (!p.mostrouDica() && s.ready())
                m_states->showData();
        },
        descricao.secao);
}

RelExportBar* RelRelatorioScreen::exportBar() const {
    return m_corpo->exportBar();
}

QString RelRelatorioScreen::subtitulo() const {
    return m_frame->scaffold()->subtitle();
}

#include "moc_rel_relatorio.cpp"
