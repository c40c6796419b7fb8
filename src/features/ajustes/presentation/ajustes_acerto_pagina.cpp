#include "features/ajustes/presentation/ajustes_acerto_pagina.h"

#include "core/reporting/error_reporter.h"
#include "core/state/async_value.h"
#include "core/state/provider.h"
#include "features/cadastros/data/ajustes_registros_providers.h"
#include "features/ajustes/presentation/acerto_secao.h"

#include <QPointer>

QWidget* AcertoPagina::montar() {
    m_acerto = new AcertoSecao;
    connect(m_acerto, &AcertoSecao::barcoEscolhido, this, [this](const QString& nome) {
        m_dados.acertoBarco = nome;
        render();
    });
    connect(m_acerto, &AcertoSecao::salvar, this,
            [this](const AcertoConfig& config) { salvarAcertoConfig(m_acerto->estado().barco, config); });
    render();
    return m_acerto;
}

void AcertoPagina::render() {
    if (!m_acerto)
        return;
    AcertoSecaoEstado e;
    for (const Barco& b : m_dados.barcos)
        e.barcos.append(b.nome);
    for (const UsuarioItem& u : m_dados.usuarios)
        e.usuarios.append(u.nome);
    e.barco = ajustes_logica::effectiveBarco(e.barcos, m_dados.acertoBarco);
    e.config = acertoConfigDoBarco(m_dados.acertoConfigs, e.barco);
    e.podeEditar = m_acesso.pode(AppPermissions::ajustesAcertoConfigEditar);
    m_acerto->render(std::move(e));
}

void AcertoPagina::salvarAcertoConfig(const QString& barco, const AcertoConfig& config) {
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
    if (!m_enviando)
        m_gravado = m_dados.acertoConfigs;
    AcertoConfigMap novo = m_dados.acertoConfigs;
    novo.insert(barco, config);
    m_dados.acertoConfigs = novo;
    ++m_geracao;
    render();
    if (!m_enviando)
        enviarAcertoConfig(QPointer<AcertoPagina>(this));
}

// Each write carries the whole map, so they go one at a time and only the latest map is sent after the one
// in flight: an older answer can never overwrite a newer edit on the service.
QCoro::Task<> AcertoPagina::enviarAcertoConfig(QPointer<AcertoPagina> self) {
    self->m_enviando = true;
    auto repo = self->m_ctx.repo;
    QPointer<ProviderContainer> container(&self->m_container);
    while (self) {
        const quint64 geracao = self->m_geracao;
        const AcertoConfigMap mapa = self->m_dados.acertoConfigs;
        const QString barco = self->m_acerto ? self->m_acerto->estado().barco : QString();
        const QString barcoId = self->m_ctx.barcoIdPorNome(barco);
        try {
            co_await repo->writeAcertoConfig(acertoConfigPayloadPorBarcoId(mapa, self->m_dados.barcos));
            if (!self)
                co_return;
            self->m_gravado = mapa;
            if (container) {
                container->invalidate(acertoConfigProvider);
                self->m_ctx.invalidarCadastros(barcoId);
            }
        } catch (...) {
            const QString texto = exceptionText(std::current_exception());
            if (!self)
                co_return;
            // A newer edit is still to be sent: it replaces this one rather than being undone by it.
            if (self->m_geracao == geracao) {
                self->m_dados.acertoConfigs = self->m_gravado;
                self->render();
            }
            self->m_ctx.mostrarErro(texto);
        }
        if (!self || self->m_geracao == geracao)
            break;
    }
    if (self)
        self->m_enviando = false;
}
