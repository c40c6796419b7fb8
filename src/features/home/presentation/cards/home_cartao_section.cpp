/*
 * Base for dashboard cards that keep their widgets and refill them through one or more async
 * sections. A subclass builds its content and calls criarSecao(), which wraps the fill so that it
 * records the look it was painted in and sets up a watcher that refreshes the section when that
 * look changes. The sections are also kept in order of creation, so seguirBarco() can switch the
 * boat and refill them all. The free functions make the document actions and the labels whose
 * colour a fill can set again.
 */
#include "features/home/presentation/cards/home_cartao_section.h"

#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_wrapped_label.h"

#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

HomeCartaoSection::HomeCartaoSection(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

bool HomeCartaoSection::documentosOcupados() const {
    return m_contexto.documentos && m_contexto.documentos->ocupado();
}

AppColorsOf HomeCartaoSection::cores() const {
    return AppColorsCtx::col(this);
}

AppAsyncMultiSection* HomeCartaoSection::criarSecao(QWidget* conteudo, AppAsyncMultiSection::Fill fill,
                                                    std::function<void()> semDados,
                                                    std::optional<std::pair<AppGlyph, QString>> titulo) {
    return criarSecao(conteudo, std::move(fill), opcoesCartao(std::move(semDados), std::move(titulo)));
}

// The placeholder ignores which state it is called for, so `semDados` runs alike for loading and
// failure. It may be empty, and the title is copied because the heading is built later.
AppAsyncSectionBase::Options
HomeCartaoSection::opcoesCartao(std::function<void()> semDados,
                                std::optional<std::pair<AppGlyph, QString>> titulo) {
    AppAsyncSectionBase::Options opcoes;
    opcoes.loadingView = [] { return homeCarregando(); };
    if (titulo)
        opcoes.stateHeading = [t = *titulo] { return homeTituloCartao(t.first, t.second); };
    opcoes.placeholder = [semDados = std::move(semDados)](AppAsyncSectionBase::State) {
        if (semDados)
            semDados();
    };
    return opcoes;
}

// The new section is not added to any layout here, so the caller must place it. It must also live
// as long as the card, because the card and the watcher keep plain pointers to it.
AppAsyncMultiSection* HomeCartaoSection::criarSecao(QWidget* conteudo, AppAsyncMultiSection::Fill fill,
                                                    AppAsyncSectionBase::Options opcoes) {
    // The face and pixel ratio the section was last filled in: its colours and images come from nothing else.
    auto rosto = std::make_shared<std::pair<int, qreal>>(-1, 0.0);
    // The object names are set before the card's own failure look runs, so that look receives the
    // view already named and may return another widget around it.
    opcoes.failureLook = [proprio = std::move(opcoes.failureLook)](AppErrorState* erro) -> QWidget* {
        erro->setObjectName(QStringLiteral("falha"));
        erro->label()->setObjectName(QStringLiteral("falhaTexto"));
        return proprio ? proprio(erro) : erro;
    };
    m_secao = new AppAsyncMultiSection(
        *m_contexto.container, conteudo,
        [this, rosto, fill = std::move(fill)](AppAsyncSources& s) {
            *rosto = {cores().face(), devicePixelRatioF()};
            if (fill)
                fill(s);
        },
        std::move(opcoes));
    m_secoes.append(m_secao);
    // The colours are put in by the fill: a new theme or width fills the same widgets again. A card built
    // before its page was shown is filled again on its first look only when the page shows another face.
    new TokenContextWatcher(this, [this, rosto, s = m_secao] {
        if (std::make_pair(cores().face(), devicePixelRatioF()) != *rosto)
            s->refresh();
    });
    return m_secao;
}

void HomeCartaoSection::seguirBarco(const std::optional<QString>& barcoId) {
    if (barcoId == m_contexto.barcoId)
        return;
    // The id changes before any refresh because the fills read it from the context, for instance
    // through barcoDoCartao().
    m_contexto.barcoId = barcoId;
    // Sections are made inside out (a nested one is the content of the next): the outer one fills first, so
    // an inner one fills under what it shows.
    for (auto it = m_secoes.crbegin(); it != m_secoes.crend(); ++it)
        (*it)->refresh();
}

HomePdfExportRow* HomeCartaoSection::linhaDocumentos() {
    auto* linha = new HomePdfExportRow;
    linha->setObjectName(QStringLiteral("pdfRow"));
    linha->setOcupado(documentosOcupados());
    m_documentos = linha;
    // The row is the connection's context, so the connection ends with the row. The flag was
    // already applied once above, since the signal reports only later changes.
    if (m_contexto.documentos)
        connect(m_contexto.documentos, &HomeDocumentos::mudou, linha,
                [this, linha] { linha->setOcupado(documentosOcupados()); });
    return linha;
}

std::pair<AsyncAction, AsyncAction>
HomeCartaoSection::acoesDocumento(std::optional<DadosDocumentoHome> dados, PedidoDocumentoHome abrir,
                                  PedidoDocumentoHome compartilhar) const {
    return acoesDocumentoHome(m_contexto, std::move(dados), std::move(abrir), std::move(compartilhar));
}

// The builder and the services are read now and copied into both actions, which therefore don't
// touch the container when they run. `documentos` may be null or go away first, so it travels as a
// QPointer; `container` must not be null. The two actions differ only in the request they pass on.
std::pair<AsyncAction, AsyncAction> acoesDocumentoHome(const HomeCardContexto& contexto,
                                                       std::optional<DadosDocumentoHome> dados,
                                                       PedidoDocumentoHome abrir,
                                                       PedidoDocumentoHome compartilhar) {
    const QPointer<HomeDocumentos> guarda(contexto.documentos);
    const AcertoDocumentoBuilder builder = contexto.container->read(acertoDocumentoBuilderProvider);
    const DocumentServices io = contexto.container->read(documentServicesProvider);
    return {
        [guarda, builder, io, dados, abrir] { return gerarDocumentoHome(guarda, builder, io, dados, abrir); },
        [guarda, builder, io, dados, compartilhar] {
            return gerarDocumentoHome(guarda, builder, io, dados, compartilhar);
        }};
}

// Without a boat id it returns before watching, so the section doesn't subscribe to the boats. An
// unknown id and boats that have no value yet both give nullopt.
std::optional<Barco> HomeCartaoSection::barcoDoCartao(AppAsyncSources& s) const {
    if (!m_contexto.barcoId)
        return std::nullopt;
    const auto& barcos = s.consumer().watch(barcosProvider);
    if (barcos.hasValue())
        for (const Barco& b : barcos.value())
            if (b.id == *m_contexto.barcoId)
                return b;
    return std::nullopt;
}

// Each failure carries its own retry, so the section can read again one input without the others.
// The retry does nothing if the container is gone or the input has no `reler`.
void HomeCartaoSection::contarLeitura(AppAsyncSources& s, bool completo,
                                      const QList<AcertoEntradaFalha>& falhas) const {
    std::vector<AppAsyncSources::Failure> lista;
    QPointer<ProviderContainer> pc(m_contexto.container);
    for (const AcertoEntradaFalha& f : falhas)
        lista.push_back({f.texto, [pc, reler = f.reler] {
                             if (pc && reler)
                                 reler(*pc);
                         }});
    s.account(completo, lista);
}

namespace home_cartao {

// No colour is set here, so a fill has to call pintar() on the label, and can do so again after a
// theme change without rebuilding it.
QLabel* rotulo(qreal tamanho, QFont::Weight peso, bool italico, bool umaLinha) {
    auto* l = new AppWrappedLabel;
    QFont f = appFont(tamanho, peso);
    f.setItalic(italico);
    l->setFont(f);
    l->setWordWrap(!umaLinha);
    return l;
}

void pintar(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    w->setPalette(p);
}

QWidget* espaco(int altura) {
    auto* w = new QWidget;
    w->setFixedHeight(altura);
    return w;
}

} // namespace home_cartao

#include "moc_home_cartao_section.cpp"
