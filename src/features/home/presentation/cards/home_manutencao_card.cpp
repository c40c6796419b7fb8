#include "features/home/presentation/cards/home_manutencao_card.h"

#include "core/auth/session_providers.h"
#include "core/http/http_messages.h"
#include "core/permissions/app_permission.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/ajustes_registros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_acerto_painel.h"
#include "features/home/data/home_manutencao.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_figure_row.h"
#include "shared/widgets/app_figure_section_bar.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_tap_surface.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace home_cartao;

namespace {

QWidget* comFundo(QWidget* filho, const QColor& fundo) {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    w->setPalette(p);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(filho);
    return w;
}

AppFigureRow* linha(const QString& nome, AppFigureRow::Options o) {
    auto* r = new AppFigureRow(std::move(o));
    r->setObjectName(nome);
    return r;
}

AppColorToken corSaldo(double s) {
    return s >= 0 ? &AppColorsOf::success : &AppColorsOf::danger;
}

int anoAtual(ProviderContainer& c) {
    return c.read(acertoRelogioProvider)().toLocalTime().date().year();
}

} // namespace

HomeManutencaoCard::HomeManutencaoCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoReativo(contexto, parent) {
    setObjectName(QStringLiteral("fechamentoManutCard"));
    iniciar();
}

// Long on purpose: the card's states and rows in the order they show, a few lines of set-up each.
void HomeManutencaoCard::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = cores();
    m_pdfRow = nullptr;
    ProviderContainer* container = contexto().container;
    HomePainelEstado* estado = contexto().estado;
    const int ano = anoAtual(*container);
    auto* conteudo = new QWidget;
    auto* v = new QVBoxLayout(conteudo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    corpo->addWidget(homeCartao(conteudo));
    v->addWidget(homeTituloCartao(AppGlyph::Wrench, QStringLiteral("Fechamento Manutenção · %1").arg(ano)));

    // The dashboard's rule for its boat, without writing the selection back.
    const auto& barcos = consumer().watch(barcosProvider);
    const std::optional<QString> selecionado = consumer().watch(selectedBarcoProvider);
    const std::optional<Barco> barco =
        barcoDoFechamento(barcos.hasValue() ? barcos.value() : QList<Barco>{}, selecionado);
    if (!barco) {
        v->addWidget(
            linha(QStringLiteral("semBarco"), {.label = QStringLiteral("Caixa Manutenção"),
                                               .detail = QStringLiteral("Selecione um barco no painel"),
                                               .value = QStringLiteral("—"),
                                               .valueColor = &AppColorsOf::textSecondary}));
        return;
    }
    const auto& ciclo = consumer().watch(saldoCaixaManutencaoCicloProvider(barco->id));
    const auto& fechamentos = consumer().watch(fechamentosManutencaoPorBarcoProvider(barco->id));
    const QList<ManutencaoFechamentoPersistido> lista =
        fechamentos.hasValue() ? fechamentos.value() : QList<ManutencaoFechamentoPersistido>{};
    const std::optional<ManutencaoFechamentoPersistido> doAno = fechamentoDoAno(lista, ano);
    std::optional<double> saldo;
    if (doAno)
        saldo = doAno->saldoAtual.valor();
    else if (ciclo.hasValue() && !ciclo.hasError())
        saldo = ciclo.value().valor();
    if (!saldo) {
        const bool erro =
            (ciclo.hasError() && !ciclo.isLoading()) || (fechamentos.hasError() && !fechamentos.isLoading());
        const bool carregando = ciclo.isLoading() || fechamentos.isLoading();
        AppFigureRow::Options o{.label = QStringLiteral("Saldo atual")};
        if (erro) {
            o.detail = QStringLiteral("Erro ao carregar Caixa Manutenção");
            o.value = QStringLiteral("!");
            o.valueColor = &AppColorsOf::danger;
        } else {
            o.detail =
                carregando ? QStringLiteral("Carregando...") : QStringLiteral("Sem dados para este ciclo");
            o.value = QStringLiteral("...");
            o.valueColor = &AppColorsOf::textSecondary;
        }
        v->addWidget(linha(QStringLiteral("semSaldo"), o));
        return;
    }
    const auto& configs = consumer().watch(acertoConfigProvider);
    // A projection splits the balance by the boat's configuration (its percentages and receivers): until the
    // settings have loaded the card offers neither the projection nor its closing, as the settlement cards
    // do, since a figure computed from a missing input would be wrong money.
    if (!doAno && (configs.isLoading() || !configs.hasValue() || configs.hasError())) {
        if (configs.hasError() && !configs.isLoading())
            v->addWidget(falha(
                container, {AcertoEntradaFalha{
                               userTextOf(configs.exception(), QStringLiteral("Não foi possível carregar a "
                                                                              "configuração do acerto.")),
                               [](ProviderContainer& pc) { pc.invalidate(acertoConfigProvider); }}}));
        else
            v->addWidget(homeCarregando());
        return;
    }
    const bool expandido = estado && estado->manutExpandido;
    auto* alternar = new AppCardFooterButton(expandido ? QStringLiteral("Recolher")
                                                       : QStringLiteral("Ver distribuição e histórico"),
                                             expandido ? AppGlyph::ChevronUp : AppGlyph::ChevronDown);
    alternar->setObjectName(QStringLiteral("alternar"));
    connect(alternar, &AppCardFooterButton::clicked, this, [this, estado] {
        if (estado)
            estado->manutExpandido = !estado->manutExpandido;
        redesenhar();
    });
    v->addWidget(alternar);

    const AcertoConfig config =
        (configs.hasValue() ? configs.value() : AcertoConfigMap{}).value(barco->nome, AcertoConfig{});
    const ManutencaoFechamentoPdfData d = manutencaoPdfDataPainel(barco->nome, *saldo, doAno, config, ano);
    const double s = d.saldoAtual.valor();
    const bool fechado = doAno.has_value();
    Router* router = contexto().router;
    const auto irDetalhe = [router] {
        if (router)
            router->go(QStringLiteral("/manut-fechamento"));
    };
    if (s > 0) {
        v->addWidget(
            linha(QStringLiteral("saldo"),
                  {.label = fechado ? QStringLiteral("Saldo fechado") : QStringLiteral("Saldo atual"),
                   .detail = fechado ? QStringLiteral("Fechado · distribuição gravada")
                                     : QStringLiteral("Saldo positivo · disponível para distribuição"),
                   .value = fmtBrlPrefixed(s),
                   .valueColor = corSaldo(s),
                   .bold = true,
                   .divider = true}));
        v->addWidget(linha(QStringLiteral("proximoAno"),
                           {.label = QStringLiteral("Próximo ano"),
                            .detail = fmtPctHome(d.pctNovoCaixa) + QStringLiteral("% do saldo"),
                            .value = fmtBrlPrefixed(d.valorNovoCaixa),
                            .valueColor = &AppColorsOf::textSecondary,
                            .divider = true}));
        const QString dos =
            QStringLiteral("% dos ") + fmtPctHome(d.pctDistribuicao) + QStringLiteral("% distribuídos");
        v->addWidget(linha(QStringLiteral("mestre"), {.label = QStringLiteral("Mestre"),
                                                      .detail = fmtPctHome(d.pctMestre) + dos,
                                                      .value = fmtBrlPrefixed(d.valorMestre),
                                                      .valueColor = &AppColorsOf::success,
                                                      .bold = true,
                                                      .divider = true}));
        v->addWidget(comFundo(linha(QStringLiteral("dono"), {.label = QStringLiteral("Dono (total)"),
                                                             .detail = fmtPctHome(d.pctDono) + dos,
                                                             .value = fmtBrlPrefixed(d.valorDono),
                                                             .valueColor = &AppColorsOf::success,
                                                             .bold = true}),
                              c.surfaceSubtle()));
    } else {
        v->addWidget(
            linha(QStringLiteral("saldo"),
                  {.label = fechado ? QStringLiteral("Saldo fechado") : QStringLiteral("Saldo atual"),
                   .detail = fechado ? QStringLiteral("Fechado · dívida carregada para o próximo ciclo")
                                     : QStringLiteral("Saldo negativo · vai 100% pro próximo ano (dívida)"),
                   .value = fmtBrlPrefixed(s),
                   .valueColor = corSaldo(s),
                   .bold = true,
                   .divider = true}));
        v->addWidget(
            comFundo(linha(QStringLiteral("carrega"), {.label = QStringLiteral("Carrega para o próximo ano"),
                                                       .detail = QStringLiteral("100% da dívida"),
                                                       .value = fmtBrlPrefixed(s),
                                                       .valueColor = &AppColorsOf::danger,
                                                       .bold = true,
                                                       .labelColor = &AppColorsOf::danger}),
                     c.dangerSoft()));
    }
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    connect(detalhes, &AppCardFooterButton::clicked, this, irDetalhe);
    v->addWidget(detalhes);

    const auto& papel = consumer().watch(currentPapelProvider);
    // Administrators alone close the year: neither the owner flag nor the permission map counts.
    const bool podeFechar = papel.hasValue() && papel.value() && isAdminPapel(*papel.value());
    if (!fechado && podeFechar) {
        auto* fechar = new AppCardFooterButton(QStringLiteral("Fechar ano"), AppGlyph::Lock);
        fechar->setObjectName(QStringLiteral("fecharAno"));
        const QString barcoId = barco->id;
        QPointer<HomeManutencaoCard> self(this);
        // The closing sends the figures the card shows.
        connect(fechar, &AppCardFooterButton::clicked, this, [self, barcoId, d] {
            if (self)
                QCoro::connect(self->fecharAno(barcoId, d), self.data(), [] {});
        });
        v->addWidget(fechar);
        // The irreversible action stands apart from the document row under it.
        v->addSpacing(8);
    }

    const QString nome = nomeArquivoManutencaoPainel(barco->nome, d.ano);
    const auto [onPdf, onExport] = acoesDocumento(
        DadosDocumentoHome{d}, {AcaoDocumentoHome::Abrir, nome, QString(), QString()},
        {AcaoDocumentoHome::Compartilhar, nome, assuntoManutencaoPainel(barco->nome, d.ano), QString()});
    m_pdfRow = linhaDocumentos(v, onPdf, onExport);

    if (!expandido)
        return;
    if (s > 0) {
        v->addWidget(new AppFigureSectionBar(QStringLiteral("Distribuição do lado Dono")));
        for (const ManutencaoReceptorPdf& r : d.receptoresSnapshot) {
            auto* row = new AppTapSurface;
            row->setObjectName(QStringLiteral("receptor"));
            auto* rl = new QVBoxLayout(row);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->addWidget(new AppFigureRow(
                {.label = r.nome + QStringLiteral(" →"),
                 .detail = r.perfil + QStringLiteral(" · ") + fmtPctHome(r.pct) + QStringLiteral("%"),
                 .value = fmtBrlPrefixed(r.valor),
                 .valueColor = &AppColorsOf::success,
                 .bold = true,
                 .labelColor = &AppColorsOf::primaryStrong}));
            connect(row, &AppTapSurface::clicked, this, irDetalhe);
            v->addWidget(row);
        }
    }
    const QList<ManutencaoFechamentoPersistido> anteriores = fechamentosAnteriores(lista, ano);
    if (!anteriores.isEmpty()) {
        v->addSpacing(10);
        v->addWidget(new AppFigureSectionBar(QStringLiteral("Fechamentos anteriores")));
        for (const ManutencaoFechamentoPersistido& f : anteriores)
            v->addWidget(
                linha(QStringLiteral("anterior"),
                      {.label = QStringLiteral("Fechamento %1").arg(f.ano),
                       .detail = QStringLiteral("Próximo ciclo ") + fmtBrlPrefixed(f.saldoProximoAno),
                       .value = fmtBrlPrefixed(f.saldoAtual),
                       .valueColor = corSaldo(f.saldoAtual.valor()),
                       .bold = true,
                       .divider = true}));
    }
}

QCoro::Task<void> HomeManutencaoCard::fecharAno(QString barcoId, ManutencaoFechamentoPdfData d) {
    QPointer<HomeManutencaoCard> self(this);
    ProviderContainer* container = contexto().container;
    const QPointer<HomeDocumentos> guarda(contexto().documentos);
    const int ano = d.ano;
    const std::optional<QString> inconsistente = manutencaoPercentuaisInconsistentes(d);
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Fechar manutenção %1?").arg(ano);
    pergunta.text =
        inconsistente
            ? *inconsistente
            : QStringLiteral("Este fechamento vai gravar o snapshot anual e iniciar o próximo ciclo "
                             "com ") +
                  fmtBrlPrefixed(saldoProximoAnoManutencao(d)) +
                  QStringLiteral(". Nenhum lançamento financeiro será criado.");
    pergunta.action = QStringLiteral("Fechar ano");
    QPointer<AppDialog> dialog = AppDialog::confirmation(this, pergunta);
    dialog->setObjectName(QStringLiteral("fecharManutencaoDialog"));
    // An irreversible closing is not made with a distribution that does not add up.
    if (inconsistente)
        dialog->actionButton()->setEnabled(false);
    dialog->open();
    Q_EMIT dialogoAberto(dialog);
    const DialogResult resposta = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (resposta != DialogResult::Confirmed || inconsistente || !self || !guarda)
        co_return;
    // The answer is awaited before the flag is tested: of two confirmations, the second finds it set.
    if (!guarda->comecar())
        co_return;
    const QByteArray corpo = manutencaoFechamentoBody(barcoId, d).toJson();
    auto repo = container->read(acertosRepositoryProvider);
    QPointer<ProviderContainer> pc(container);
    AppWrite<ManutencaoFechamentoPersistido> w;
    w.intent = QString::fromUtf8(corpo);
    w.send = [repo, corpo](QString key) { return repo->fecharManutencao(corpo, IdempotencyKey(key)); };
    w.settle = [pc, barcoId](const ManutencaoFechamentoPersistido&) {
        if (!pc)
            return;
        pc->invalidate(fechamentosManutencaoPorBarcoProvider(barcoId));
        pc->invalidate(saldoCaixaManutencaoCicloProvider(barcoId));
    };
    w.successText = [](const ManutencaoFechamentoPersistido&) {
        return QStringLiteral("Fechamento de manutenção gravado.");
    };
    w.onSuccess = [guarda](const ManutencaoFechamentoPersistido&) {
        if (guarda)
            guarda->terminar();
    };
    // A refusal (the box moved since the card read it, the settings changed) is shown with its text and the
    // card reads its figures again, so what it offers next is what the service holds.
    w.onFailure = [guarda, pc, barcoId](const QString&) {
        if (guarda)
            guarda->terminar();
        if (!pc)
            return;
        pc->invalidate(fechamentosManutencaoPorBarcoProvider(barcoId));
        pc->invalidate(movimentosCaixaReservaProvider(CaixaReservaKey{barcoId, kCaixaManutencao}));
        pc->invalidate(caixaReservasPorBarcoProvider(barcoId));
        pc->invalidate(saldoCaixaManutencaoCicloProvider(barcoId));
        pc->invalidate(acertoConfigProvider);
    };
    guarda->mutacaoFechamento()->run(std::move(w));
}

#include "moc_home_manutencao_card.cpp"
