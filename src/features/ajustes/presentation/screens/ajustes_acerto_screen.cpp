#include "features/ajustes/presentation/screens/ajustes_acerto_screen.h"

#include "core/reporting/error_reporter.h"
#include "core/state/async_value.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "features/ajustes/presentation/sections/acerto_section.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "shared/widgets/app_mutation.h"

#include <QPointer>

QWidget* AjustesAcertoScreen::montar() {
    m_acerto = new AcertoSection;
    connect(m_acerto, &AcertoSection::barcoEscolhido, this, [this](const QString& nome) {
        m_dados.acertoBarco = nome;
        m_rascunho.reset();
        render();
    });
    connect(m_acerto, &AcertoSection::salvar, this,
            [this](const AcertoConfig& config) { salvarAcertoConfig(m_acerto->estado().barco, config); });
    render();
    return m_acerto;
}

void AjustesAcertoScreen::render() {
    if (!m_acerto)
        return;
    AcertoSectionEstado e;
    for (const Barco& b : m_dados.barcos)
        e.barcos.append(b.nome);
    for (const UsuarioItem& u : m_dados.usuarios)
        e.usuarios.append(u.nome);
    e.barco = ajustes_logica::effectiveBarco(e.barcos, m_dados.acertoBarco);
    const bool rascunho = m_rascunho && m_rascunho->barco == e.barco;
    e.config = rascunho ? m_rascunho->config : acertoConfigDoBarco(m_dados.acertoConfigs, e.barco);
    if (rascunho)
        e.problema = m_rascunho->problema;
    e.podeEditar = m_acesso.pode(AppPermissions::ajustesAcertoConfigEditar);
    m_acerto->render(std::move(e));
}

bool AjustesAcertoScreen::enviando() const {
    const AppMutation* faixa = m_ctx.mutacaoExistente(QStringLiteral("acertos"));
    return faixa && (faixa->isBusy() || faixa->pending() > 0);
}

void AjustesAcertoScreen::salvarAcertoConfig(const QString& barco, const AcertoConfig& config) {
    if (!m_acesso.pode(AppPermissions::ajustesAcertoConfigEditar)) {
        // Without the permission the edit is dropped silently; the page is drawn from the stored record.
        render();
        return;
    }
    if (!m_dados.acertoConfigLido) {
        // The write replaces every boat's configuration: sent from an unread map it would erase them.
        render();
        m_ctx.mostrarErro(QStringLiteral("Erro ao carregar configuração de acerto"));
        return;
    }
    const std::optional<AcertoConfig> guardado = m_dados.acertoConfigs.contains(barco)
                                                     ? std::optional(m_dados.acertoConfigs.value(barco))
                                                     : std::nullopt;
    std::optional<ProblemaConfigAcerto> problema =
        problemaDeFormaDaConfigAcerto(config, guardado ? &*guardado : nullptr);
    if (!problema)
        problema = problemaDaConfigAcerto(config);
    if (problema) {
        // Refused before sending, as the service would refuse it.
        mostrarRecusa(barco, config, *problema);
        return;
    }
    m_rascunho.reset();
    if (!enviando())
        m_envio->gravado = m_dados.acertoConfigs;
    AcertoConfigMap novo = m_dados.acertoConfigs;
    novo.insert(barco, config);
    m_dados.acertoConfigs = novo;
    m_envio->ultimo = novo;
    m_envio->barcos = m_dados.barcos;
    ++m_envio->geracao;
    render();
    enviarAcertoConfig(m_ctx.barcoIdPorNome(barco));
}

void AjustesAcertoScreen::mostrarRecusa(const QString& barco, const AcertoConfig& config,
                                        const ProblemaConfigAcerto& problema) {
    m_rascunho = Rascunho{barco, config, problema};
    render();
    // A field the page does not show cannot hold the refusal: it is said app-wide instead.
    if (!m_acerto->problemaVisivel())
        m_ctx.mostrarErro(problema.mensagem);
}

namespace {

QCoro::Task<> gravarAcertoConfig(std::shared_ptr<CadastrosRepository> repo,
                                 std::shared_ptr<AjustesAcertoScreen::Envio> e,
                                 std::shared_ptr<AcertoConfigMap> enviado, std::shared_ptr<quint64> geracao) {
    // Taken when the write's turn comes: the edits made while it waited go with it.
    e->agendado = false;
    *enviado = e->ultimo;
    *geracao = e->geracao;
    e->recusa.reset();
    try {
        co_await repo->writeAcertoConfig(acertoConfigPayloadPorBarcoId(*enviado, e->barcos));
    } catch (const RecusaConfigAcerto& r) {
        e->recusa = std::make_pair(r.barco(), r.problema());
        throw;
    }
}

} // namespace

// Each write carries the whole map, so they go one at a time through the page's lane, and only one waits
// behind the one out: it sends the newest map when its turn comes, also after the screen has closed, so an
// older answer can never overwrite a newer edit on the service and the last edit is never left unsent.
void AjustesAcertoScreen::enviarAcertoConfig(const QString& barcoId) {
    if (m_envio->agendado)
        return;
    m_envio->agendado = true;
    auto repo = m_ctx.repo;
    auto envio = m_envio;
    auto enviado = std::make_shared<AcertoConfigMap>();
    auto geracao = std::make_shared<quint64>(0);
    QPointer<ProviderContainer> container(&m_container);
    QPointer<AjustesAcertoScreen> self(this);
    AppWrite<void> w;
    w.intent = QStringLiteral("acerto-config");
    w.send = [repo, envio, enviado, geracao](const QString&) {
        return gravarAcertoConfig(repo, envio, enviado, geracao);
    };
    w.settle = [envio, enviado, container, barcoId] {
        envio->gravado = *enviado;
        if (container) {
            container->invalidate(acertoConfigProvider);
            container->raise(cadastrosAlterados,
                             barcoId.isEmpty() ? std::nullopt : std::optional<QString>(barcoId));
        }
    };
    w.onFailure = [self, envio, enviado, geracao](const WriteFailure& falha) {
        if (!self)
            return;
        // A newer edit still to be sent replaces this one rather than being undone by it.
        if (envio->geracao == *geracao && !envio->agendado) {
            envio->ultimo = envio->gravado;
            self->m_dados.acertoConfigs = envio->gravado;
            if (envio->recusa) {
                // The value the service named stays on the page beside its field, on its boat's page.
                QString barco = envio->recusa->first; // a key no boat has was sent as the name
                for (const Barco& b : envio->barcos)
                    if (b.id == barco) {
                        barco = b.nome;
                        break;
                    }
                self->m_rascunho =
                    Rascunho{barco, acertoConfigDoBarco(*enviado, barco), envio->recusa->second};
            }
            self->render();
        }
        self->m_ctx.mostrarErro(falha.text);
    };
    m_ctx.mutacao(QStringLiteral("acertos"))->run(std::move(w));
}
