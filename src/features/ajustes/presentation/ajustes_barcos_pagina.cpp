#include "features/ajustes/presentation/ajustes_barcos_pagina.h"

#include "core/http/http_messages.h"
#include "core/reporting/error_reporter.h"
#include "core/state/provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "core/state/domain_events.h"
#include "features/ajustes/presentation/registro_secao.h"
#include "features/barcos/data/barco_repository.h"

#include <QJsonDocument>

using namespace ajustes_logica;

namespace {

QString textoErro(const std::exception_ptr& e) {
    return semPrefixo(exceptionText(e));
}

} // namespace

RegistroSecao* BarcosPagina::montar() {
    auto* s =
        new RegistroSecao(QStringLiteral("Barcos Cadastro"), QStringLiteral("Nenhum barco cadastrado."));
    connect(s, &RegistroSecao::adicionar, this, [this] { abrirBarco(-1); });
    connect(s->lista(), &RegistroList::acao, this, [this](AcaoRegistro a, int index) {
        if (a == AcaoRegistro::Editar)
            abrirBarco(index);
        else if (a == AcaoRegistro::Excluir && index < m_dados.barcos.size())
            desativarBarco(m_dados.barcos.at(index).id);
    });
    return s;
}

void BarcosPagina::render() {
    RegistroSecao* s = m_ctx.registros.value(QStringLiteral("barcos"));
    if (!s)
        return;
    const AlvosRegistro alvos = *alvosDoRegistro(QStringLiteral("barcos"));
    const bool editar = m_acesso.pode(*alvos.editar);
    s->setPodeCriar(m_acesso.pode(*alvos.criar));
    s->setOcupado(m_salvando);
    QList<RegistroLinha> linhas;
    for (int i = 0; i < m_dados.barcos.size(); ++i) {
        const Barco& b = m_dados.barcos.at(i);
        RegistroLinha l;
        l.index = i;
        l.titulo = b.nome;
        l.subtitulo = barcoMeta(b);
        l.ativo = b.ativo;
        l.editar = editar;
        l.alternar = false;
        l.excluir = editar; // "Excluir" deactivates
        linhas.append(l);
    }
    s->setLinhas(std::move(linhas));
}

void BarcosPagina::abrirBarco(int posicao) {
    if (m_barcoPage)
        return;
    std::optional<Barco> original;
    if (posicao >= 0) {
        if (posicao >= m_dados.barcos.size())
            return;
        original = m_dados.barcos.at(posicao);
    }
    auto* page = new BarcoCadastroPage(m_container, m_router, original);
    m_barcoPage = page;
    m_ctx.abrirSobre(page);
    QPointer<BarcosPagina> self(this);
    // The page stays open while its save runs: it closes on success and keeps what was typed on failure.
    connect(page, &BarcoCadastroPage::concluido, this, [self, original](std::optional<BarcoResultado> r) {
        if (!self)
            return;
        if (r)
            salvarBarco(self, original, *r);
        else
            self->fecharBarcoPage();
    });
}

void BarcosPagina::fecharBarcoPage() {
    if (!m_barcoPage)
        return;
    QWidget* page = m_barcoPage;
    m_barcoPage = nullptr;
    m_ctx.fecharSobre(page);
}

// One sequence on one open form: the boat's write, its photo, the draft's fate and the list read again.
// Long on purpose: the form's busy state and the draft key follow it from the first step to the last.
QCoro::Task<> BarcosPagina::salvarBarco(QPointer<BarcosPagina> self, std::optional<Barco> original,
                                        BarcoResultado r) {
    if (!self || self->m_salvando)
        co_return;
    self->m_salvando = true;
    QPointer<BarcoCadastroPage> page = self->m_barcoPage;
    if (page)
        page->setOcupado(true);
    self->render();
    const std::shared_ptr<BarcoRepository> repo = self->m_ctx.barcoRepo;
    std::shared_ptr<Preferences> prefs = self->m_container.read(preferencesProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    const QString draftKey = BarcoCadastroPage::draftKey(original);
    const auto fim = [&self] {
        if (!self)
            return;
        self->m_salvando = false;
        self->render();
    };

    Barco salvo;
    try {
        if (original) {
            BarcoAlteracao a;
            a.ativo = r.ativo;
            a.nome = r.nome;
            a.tieRegistro = r.tieRegistro;
            a.ano = r.ano;
            a.comprimentoM = r.comprimentoM;
            salvo = co_await repo->update(original->id, a);
        } else {
            BarcoNovo n{r.nome, r.tieRegistro, r.ano, r.comprimentoM, r.ativo};
            const QByteArray intent = QJsonDocument(barcoCreateBody(n)).toJson(QJsonDocument::Compact);
            const IdempotencyKey key = self->m_barcoIntent.keyFor(intent);
            salvo = co_await repo->create(n, key);
            if (self)
                self->m_barcoIntent.succeeded();
        }
    } catch (...) {
        const std::exception_ptr erro = std::current_exception();
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(erro));
        // A refusal of what was typed (a name already in use) says what to change; anything else the fixed
        // text. Either way on the open page, beside what was typed.
        const QString fixo = QStringLiteral("Não foi possível salvar o barco. Tente novamente.");
        const QString doServico = userTextOf(erro, fixo);
        // The repository's own fallback ("Erro ao ...") says no more than the fixed text.
        const QString texto = isServiceRefusal(erro) && !failureInfoOf(erro).fallbackText ? doServico : fixo;
        if (page) {
            page->setOcupado(false);
            page->mostrarFalha(texto);
        } else if (self) {
            self->m_ctx.mostrarErro(texto);
        }
        fim();
        co_return;
    }
    if (self && page && self->m_barcoPage == page)
        self->fecharBarcoPage();
    bool fotoEnviada = !r.fotoPath;
    if (r.fotoPath) {
        try {
            co_await repo->uploadFoto(salvo.id, *r.fotoPath, IdempotencyKey::generate());
            fotoEnviada = true;
        } catch (...) {
            reportUnexpectedError(QStringLiteral("AjustesBarcoFoto"), textoErro(std::current_exception()));
            if (self)
                self->m_ctx.mostrarErro(QStringLiteral("Não foi possível enviar a foto. Tente novamente."));
        }
    }
    // The draft goes only once the boat and its photo are on the service; a failed upload keeps it for the
    // next save. A new boat's draft moves to the boat's own key.
    if (prefs) {
        if (fotoEnviada) {
            prefs->remove(draftKey);
        } else if (!original && r.fotoPath) {
            prefs->remove(draftKey);
            prefs->setString(BarcoCadastroPage::draftKey(salvo), *r.fotoPath);
        }
    }
    try {
        const QList<Barco> barcos = co_await repo->list();
        if (self) {
            self->m_dados.barcos = barcos;
            self->m_ctx.renderTodas();
            self->m_ctx.montarGrade();
        }
        if (container)
            container->raise(cadastrosAlterados);
    } catch (...) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(std::current_exception()));
        if (self)
            self->m_ctx.mostrarErro(QStringLiteral("Não foi possível salvar o barco. Tente novamente."));
    }
    fim();
}

void BarcosPagina::desativarBarco(const QString& id) {
    desativarBarcoFluxo(QPointer<BarcosPagina>(this), id);
}

QCoro::Task<> BarcosPagina::desativarBarcoFluxo(QPointer<BarcosPagina> self, QString id) {
    const std::shared_ptr<BarcoRepository> repo = self->m_ctx.barcoRepo;
    QPointer<ProviderContainer> container(&self->m_container);
    try {
        BarcoAlteracao a; // only "ativo": false is sent
        a.ativo = false;
        co_await repo->update(id, a);
        const QList<Barco> barcos = co_await repo->list();
        if (self) {
            self->m_dados.barcos = barcos;
            self->m_ctx.renderTodas();
        }
        if (container)
            container->raise(cadastrosAlterados, id);
    } catch (...) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(std::current_exception()));
        if (self)
            self->m_ctx.mostrarErro(QStringLiteral("Não foi possível desativar o barco. Tente novamente."));
    }
}
