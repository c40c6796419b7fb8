#include "features/acertos/presentation/acerto_detalhe_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/domain_events.h"
#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/data/acerto_viagens.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace acerto_pecas;

namespace {

QString subtituloTripulante(const AcertoTripulante& t) {
    const QString partesTexto =
        fmtPartesAcerto(t.partes) + (t.partes == 1 ? QStringLiteral(" parte") : QStringLiteral(" partes"));
    const QString viagensTexto =
        t.qtdViagens < 2 ? QString() : QStringLiteral(" - %1 viagens").arg(t.qtdViagens);
    return t.funcao.isEmpty() ? partesTexto + viagensTexto
                              : t.funcao + QStringLiteral(" - ") + partesTexto + viagensTexto;
}

} // namespace

AcertoDetalheScreen::AcertoDetalheScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoTelaBase(
          container, router, QStringLiteral("AcertoDetalheScreen"), QStringLiteral("Acerto"),
          [this] { voltar(); }, parent) {
    m_fechamento = new AppMutation(this);
    connect(m_fechamento, &AppMutation::busyChanged, this, [this] { render(); });
    if (topbar())
        topbar()->setTitle(QStringLiteral("Acerto"));
    refazCorpo();
    render();
}

bool AcertoDetalheScreen::fechando() const {
    return m_fechamento->isBusy();
}

void AcertoDetalheScreen::voltar() {
    const bool painel = m_container.read(acertoOrigemProvider) == QLatin1String("painel");
    m_router.go(painel ? QStringLiteral("/home") : QStringLiteral("/acerto"));
}

void AcertoDetalheScreen::montar(QVBoxLayout* corpo) {
    m_detalhe.reset();
    m_barco.reset();
    setTitulos(QStringLiteral("Acerto"), QStringLiteral("Fechamento por viagens"));
    const std::optional<Barco> barco = barcoDaTela(corpo, QStringLiteral("Selecione um barco em Ajustes."));
    if (!barco || !fontesProntas(corpo, barco->id))
        return;
    const QString id = m_container.read(acertoSelecionadoIdProvider);
    const std::optional<AcertoDetalhe> d =
        consumer().watch(acertoDetalheProvider(chaveAcertoSelecionado(id, barco->id, barco->nome)));
    if (!d) {
        corpo->addWidget(mensagemCentral(AppColorsCtx::col(this),
                                         QStringLiteral("Nenhum acerto encontrado para este barco.")));
        return;
    }
    m_detalhe = d;
    m_barco = barco;
    mostrar(corpo, *d, *barco);
}

void AcertoDetalheScreen::mostrar(QVBoxLayout* corpo, const AcertoDetalhe& d, const Barco& barco) {
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    const bool tripulacao = acertoFocoTripulacao(m_container.read(acertoFocoProvider));
    const int k = int(f.viagensFechadas.size());
    const int n = f.regra.viagensPorAcerto;
    setTitulos(tripulacao ? QStringLiteral("Acerto Tripulação") : QStringLiteral("Acerto Dono"),
               subtituloDetalheAcerto(barco.nome, a, f, d.agora));

    // The result.
    auto* resultado =
        navyCard((f.lucro >= Dinheiro() ? QStringLiteral("Lucro") : QStringLiteral("Prejuízo")) +
                     QStringLiteral(" do Acerto · ") + a.periodo,
                 fmtBrlPrefixed(Dinheiro(std::abs(f.lucro.valor()))),
                 f.lucro >= Dinheiro() ? verdeClaro() : vermelhoClaro(),
                 QStringLiteral("%1 de %2 viagens fechadas").arg(k).arg(n));
    resultado->setObjectName(QStringLiteral("resultado"));
    corpo->addWidget(resultado);

    corpo->addWidget(cartaoViagens(a, k));
    corpo->addWidget(divisao(d, barco, tripulacao));

    if (tripulacao) {
        if (f.regra.descontarVales && !a.vales.isEmpty())
            corpo->addWidget(cartaoVales(a, f));
        corpo->addWidget(saldoTripulacao(a, f));
    }

    // The state and its actions.
    mostrarEstado(corpo, d, tripulacao);
    corpo->addWidget(linhaDocumentos(d, barco, tripulacao));
}

// The trips of the settlement with their results; the empty box before the first one closes.
QWidget* AcertoDetalheScreen::cartaoViagens(const Acerto& a, int fechadas) {
    const AppColorsOf c = AppColorsCtx::col(this);
    if (fechadas == 0) {
        auto* vazio = new AppEmptyState(
            appIcon(AppGlyph::Sailboat), QStringLiteral("Nenhuma viagem neste acerto ainda"),
            QStringLiteral("As viagens fechadas aparecerão aqui automaticamente"));
        vazio->setObjectName(QStringLiteral("semViagens"));
        return AppCard::elevated(vazio);
    }
    QVBoxLayout* l = nullptr;
    QWidget* tabela = cartao(QString(), &l);
    tabela->setObjectName(QStringLiteral("viagens"));
    auto* cab = new QWidget;
    auto* ch = new QHBoxLayout(cab);
    ch->setContentsMargins(0, 0, 0, 4);
    ch->addWidget(texto(QStringLiteral("Viagem"), c.textSecondary(), 9, QFont::DemiBold), 1);
    ch->addWidget(texto(QStringLiteral("Lucro"), c.textSecondary(), 9, QFont::DemiBold));
    l->addWidget(cab);
    for (const AcertoViagem& v : a.viagens) {
        l->addWidget(new AppDivider);
        const QString num = QString::number(v.num);
        QPointer<AcertoDetalheScreen> self(this);
        auto* row = new AcertoLinhaClicavel(
            [self, num] {
                if (self)
                    AppSnackbar::show(self,
                                      QStringLiteral("Viagem ") + num + QStringLiteral(" — DRE em breve."));
            },
            c.surfaceMuted());
        row->setObjectName(QStringLiteral("viagemLinha"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(2, 6, 2, 6);
        auto* esq = new QVBoxLayout;
        esq->addWidget(texto(QStringLiteral("Viagem ") + num, c.textPrimary(), 10, QFont::DemiBold));
        // Shown as it came; a date with its time may break after the date (an invisible break opportunity)
        // rather than be cut or widen a narrow page.
        auto* data =
            texto(QString(v.data).replace(QLatin1Char('T'), QStringLiteral("T\u200B")), c.textSecondary(), 9);
        data->setMinimumWidth(1);
        esq->addWidget(data);
        h->addLayout(esq, 1);
        QString rotulo = QStringLiteral("Acertada");
        AppBadgeVariant variante = AppBadgeVariant::Success;
        if (v.status == EtapaViagem::Aberta)
            rotulo = QStringLiteral("Aberta"), variante = AppBadgeVariant::Info;
        else if (v.status == EtapaViagem::Fechada)
            rotulo = QStringLiteral("Fechada"), variante = AppBadgeVariant::Warning;
        h->addWidget(new AppStatusBadge(rotulo, variante, true), 0, Qt::AlignVCenter);
        const bool emAndamento = v.status == EtapaViagem::Aberta;
        auto* valor = texto(emAndamento ? QStringLiteral("em andamento") : fmtBrlPrefixed(v.resultado),
                            emAndamento ? c.textSecondary() : corValor(c, v.resultado), 10,
                            emAndamento ? -1 : int(QFont::Bold));
        valor->setObjectName(QStringLiteral("valor"));
        valor->setWordWrap(false);
        valor->setMinimumWidth(90);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(valor);
        l->addWidget(row);
    }
    return tabela;
}

// The advances the crew was paid before the settlement, when the rule discounts them.
QWidget* AcertoDetalheScreen::cartaoVales(const Acerto& a, const AcertoFiguras& f) {
    const AppColorsOf c = AppColorsCtx::col(this);
    QVBoxLayout* l = nullptr;
    QWidget* vales = cartao(QString(), &l);
    vales->setObjectName(QStringLiteral("vales"));
    auto* cab = new QWidget;
    auto* ch = new QHBoxLayout(cab);
    ch->setContentsMargins(0, 0, 0, 4);
    ch->addWidget(texto(QStringLiteral("Vales pagos antecipadamente"), c.textSecondary(), 9, QFont::DemiBold),
                  1);
    ch->addWidget(texto(QStringLiteral("Valor"), c.textSecondary(), 9, QFont::DemiBold));
    l->addWidget(cab);
    for (const AcertoVale& v : a.vales) {
        l->addWidget(new AppDivider);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 4, 0, 4);
        auto* esq = new QVBoxLayout;
        esq->addWidget(texto(v.descricao, c.textPrimary(), 10, QFont::Medium));
        esq->addWidget(texto(fmtDataValeAcerto(v.data), c.textSecondary(), 9));
        h->addLayout(esq, 1);
        h->addWidget(texto(fmtBrlPrefixed(v.valor), c.danger(), 10));
        l->addWidget(row);
    }
    auto* grossa = new AppDivider;
    grossa->setFixedHeight(2);
    l->addWidget(grossa);
    l->addWidget(dataRow(c, QStringLiteral("Total vales"), fmtBrlPrefixed(f.totalVales), c.danger(),
                         QStringLiteral("totalVales")));
    return vales;
}

// The crew's balance: its share, less the advances and the balance carried in.
QWidget* AcertoDetalheScreen::saldoTripulacao(const Acerto& a, const AcertoFiguras& f) {
    QVBoxLayout* l = nullptr;
    QWidget* saldo = navyBox(&l);
    saldo->setObjectName(QStringLiteral("saldoTripulacao"));
    l->addWidget(navyDataRow(QStringLiteral("Valor tripulação (") + fmtPctAcerto(f.pctTripulacao) +
                                 QStringLiteral("%)"),
                             fmtBrlPrefixed(f.valorTripulacao)));
    if (f.regra.descontarVales && !a.vales.isEmpty())
        l->addWidget(navyDataRow(QStringLiteral("Vales antecipados"), fmtDeducaoAcerto(f.totalVales)));
    if (a.saldoTripulacaoAnterior != Dinheiro())
        l->addWidget(
            navyDataRow(QStringLiteral("Saldo anterior"), a.saldoTripulacaoAnterior >= Dinheiro()
                                                              ? fmtBrlPrefixed(a.saldoTripulacaoAnterior)
                                                              : fmtDeducaoAcerto(a.saldoTripulacaoAnterior)));
    auto* linha = new QWidget;
    linha->setFixedHeight(1);
    linha->setStyleSheet(QStringLiteral("background: rgba(255,255,255,40);"));
    l->addWidget(linha);
    const Dinheiro final = semResiduoAcerto(f.saldoTripulacao + a.saldoTripulacaoAnterior);
    auto* fim = new QWidget;
    fim->setObjectName(QStringLiteral("saldoFinal"));
    auto* h = new QHBoxLayout(fim);
    h->setContentsMargins(0, 4, 0, 0);
    auto* rotulo = texto(final >= Dinheiro() ? QStringLiteral("SALDO A FAVOR DA TRIPULAÇÃO")
                                             : QStringLiteral("SALDO A DESCONTAR DA TRIPULAÇÃO"),
                         Qt::white, 10, QFont::Bold);
    rotulo->setObjectName(QStringLiteral("rotulo"));
    auto* valor =
        texto(fmtBrlPrefixed(final), final >= Dinheiro() ? verdeClaro() : vermelhoClaro(), 14, QFont::Bold);
    valor->setObjectName(QStringLiteral("valor"));
    valor->setWordWrap(false);
    h->addWidget(rotulo, 1);
    h->addWidget(valor);
    l->addWidget(fim);
    return saldo;
}

// The settlement's state and what can be done from it: the close (with what keeps it from being final),
// what is missing, or the closed notice.
void AcertoDetalheScreen::mostrarEstado(QVBoxLayout* corpo, const AcertoDetalhe& d, bool tripulacao) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    const bool aberto = a.status == EstadoAcerto::Aberto;
    if (aberto && f.podeFechar) {
        // The kit's buttons paint themselves and ignore a style sheet: the green close is a plain button.
        auto* fechar = new QPushButton(QStringLiteral("Fechar Acerto"));
        fechar->setObjectName(QStringLiteral("fecharAcerto"));
        fechar->setCursor(Qt::PointingHandCursor);
        fechar->setMinimumHeight(44);
        fechar->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; "
                                             "border: none; border-radius: 12px; padding: 12px; }"
                                             "QPushButton:disabled { background: %2; }")
                                  .arg(c.success().name(), c.textMuted().name()));
        // Until every input of the figures has answered they are not final, and a close sent from them
        // would not agree with the trips' statements.
        fechar->setEnabled(!fechando() && d.figurasFinais);
        QPointer<AcertoDetalheScreen> self(this);
        connect(fechar, &QPushButton::clicked, this, [self] {
            if (self)
                self->fecharAcerto();
        });
        corpo->addWidget(fechar);
        if (!d.figurasFinais && !d.falhas.isEmpty())
            corpo->addWidget(falhaDasFiguras(d));
        corpo->addWidget(
            caixa(c, Caixa::Info,
                  QStringLiteral("Fechar o acerto consolida os cálculos e gera o resultado final "
                                 "para a tripulação."),
                  QStringLiteral("infoFechar")));
    } else if (aberto) {
        if (f.faltam > 0)
            corpo->addWidget(
                caixa(c, Caixa::Aviso,
                      QStringLiteral("Faltam %1 %2 para fechar o acerto.")
                          .arg(f.faltam)
                          .arg(f.faltam == 1 ? QStringLiteral("viagem") : QStringLiteral("viagens")),
                      QStringLiteral("faltam")));
        // A failed input (the boat's rule, say) can also be why the trips do not make a full settlement.
        if (!d.figurasFinais && !d.falhas.isEmpty())
            corpo->addWidget(falhaDasFiguras(d));
    } else {
        corpo->addWidget(caixa(c, Caixa::Sucesso,
                               tripulacao
                                   ? QStringLiteral("Acerto fechado. Saldo da tripulação será considerado "
                                                    "no próximo acerto.")
                                   : QStringLiteral("Acerto fechado. Saldo do dono será considerado no "
                                                    "próximo acerto."),
                               QStringLiteral("fechado")));
    }
}

QWidget* AcertoDetalheScreen::falhaDasFiguras(const AcertoDetalhe& d) {
    const AppColorsOf c = AppColorsCtx::col(this);
    // Several inputs often fail for one reason (the connection): each text once.
    QStringList textos;
    QList<std::function<void(ProviderContainer&)>> releituras;
    for (const AcertoEntradaFalha& f : d.falhas) {
        if (!textos.contains(f.texto))
            textos.append(f.texto);
        releituras.append(f.reler);
    }
    auto* bloco = new QWidget;
    bloco->setObjectName(QStringLiteral("falhaFiguras"));
    auto* l = new QVBoxLayout(bloco);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(caixa(c, Caixa::Erro, textos.join(QLatin1Char('\n')), QStringLiteral("falhaTexto")));
    auto* retry = new AppButton(QStringLiteral("Tentar novamente"), AppButton::Kind::Outlined);
    retry->setObjectName(QStringLiteral("tentarNovamente"));
    ProviderContainer* container = &m_container;
    // Only what failed is read again; what answered keeps its value.
    connect(retry, &QPushButton::clicked, this, [container, releituras] {
        for (const auto& reler : releituras)
            reler(*container);
    });
    l->addWidget(retry, 0, Qt::AlignHCenter);
    return bloco;
}

QWidget* AcertoDetalheScreen::divisao(const AcertoDetalhe& d, const Barco& barco, bool tripulacao) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    QVBoxLayout* l = nullptr;
    QWidget* card = cartao(
        tripulacao
            ? QStringLiteral("Acerto da Tripulação (") + fmtPctAcerto(f.pctTripulacao) + QStringLiteral("%)")
            : QStringLiteral("Acerto do Dono (") + fmtPctAcerto(f.pctDono) + QStringLiteral("%)"),
        &l);
    card->setObjectName(QStringLiteral("divisao"));
    l->addWidget(new AppDivider);
    if (tripulacao) {
        listaTripulacao(l, a, f);
        return card;
    }

    QList<AcertoReceptorConta> contas;
    Dinheiro somaReceptores;
    for (const AcertoReceptorCalculado& r : f.receptores) {
        contas.append(contaReceptorAcerto(a, f, barco.id, r));
        somaReceptores += contas.last().parte;
    }
    const auto linha = [&](const QString& rotulo, Dinheiro valor, QColor cor, bool destaque,
                           const QString& nome) {
        auto* w = new QWidget;
        w->setObjectName(nome);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 4, 0, 4);
        auto* r = texto(rotulo, destaque ? c.textPrimary() : c.textSecondary(), destaque ? 10 : 9,
                        destaque ? int(QFont::DemiBold) : int(QFont::Medium));
        r->setObjectName(QStringLiteral("rotulo"));
        auto* v = texto(fmtBrlPrefixed(valor), cor, destaque ? 10 : 9, QFont::Bold);
        v->setObjectName(QStringLiteral("valor"));
        v->setWordWrap(false);
        h->addWidget(r, 1);
        h->addWidget(v);
        l->addWidget(w);
    };
    linha(QStringLiteral("Dono (") + fmtPctAcerto(f.pctDono) + QStringLiteral("%)"), f.valorDonoBruto,
          corValor(c, f.valorDonoBruto), true, QStringLiteral("dono"));
    if (f.totalRetiradas > Dinheiro())
        linha(QStringLiteral("Retiradas do dono"), -f.totalRetiradas, c.danger(), false,
              QStringLiteral("retiradas"));
    if (somaReceptores > Dinheiro())
        linha(QStringLiteral("Receptores"), -somaReceptores, c.danger(), false, QStringLiteral("receptores"));
    if (a.saldoDonoAnterior != Dinheiro())
        linha(QStringLiteral("Saldo anterior"), a.saldoDonoAnterior, corValor(c, a.saldoDonoAnterior), false,
              QStringLiteral("saldoAnterior"));
    if (f.totalRetiradas > Dinheiro() || somaReceptores > Dinheiro() || a.saldoDonoAnterior != Dinheiro()) {
        const Dinheiro saldo = semResiduoAcerto(f.valorDonoLiquido - f.totalRetiradas + a.saldoDonoAnterior);
        linha(QStringLiteral("Saldo do dono"), saldo, corValor(c, saldo), true, QStringLiteral("saldoDono"));
    }
    for (const AcertoReceptorConta& rc : contas) {
        l->addWidget(cartaoReceptor(rc));
    }
    if (!contas.isEmpty()) {
        l->addWidget(new AppDivider);
        l->addWidget(texto(QStringLiteral("Resultado final"), c.textPrimary(), 10, QFont::Bold));
        const Dinheiro saldoDono = semResiduoAcerto(f.valorDonoLiquido - f.totalRetiradas);
        linha(QStringLiteral("Saldo dono"), saldoDono, corValor(c, saldoDono), true,
              QStringLiteral("resultadoDono"));
        for (const AcertoReceptorConta& rc : contas)
            linha(rc.receptor.usuario, rc.saldo, corValor(c, rc.saldo), false,
                  QStringLiteral("resultadoReceptor"));
    }
    return card;
}

// The crew side: each fisherman's pay over the settlement's trips and their total.
void AcertoDetalheScreen::listaTripulacao(QVBoxLayout* l, const Acerto& a, const AcertoFiguras& f) {
    const AppColorsOf c = AppColorsCtx::col(this);
    l->addWidget(dataRow(c, QStringLiteral("Tripulação (consolidada) ▾"), fmtBrlPrefixed(f.valorTripulacao),
                         corValor(c, f.valorTripulacao), QStringLiteral("tripulacaoTotal")));
    const QList<AcertoTripulante> tripulantes = tripulantesAcerto(a.viagens, f.pctTripulacao);
    if (tripulantes.isEmpty()) {
        auto* vazio = texto(QStringLiteral("Nenhuma tripulacao registrada nas viagens deste acerto."),
                            c.textSecondary(), 9);
        vazio->setAlignment(Qt::AlignCenter);
        vazio->setObjectName(QStringLiteral("semTripulacao"));
        l->addWidget(vazio);
        return;
    }
    Dinheiro soma;
    for (const AcertoTripulante& m : tripulantes) {
        const Dinheiro valor = m.valor;
        soma += valor;
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("tripulante"));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(8, 4, 0, 4);
        auto* esq = new QVBoxLayout;
        esq->addWidget(texto(m.nome, c.textPrimary(), 10, QFont::DemiBold));
        auto* sub = texto(subtituloTripulante(m), c.textSecondary(), 9);
        QFont fi = sub->font();
        fi.setItalic(true);
        sub->setFont(fi);
        sub->setObjectName(QStringLiteral("subtitulo"));
        esq->addWidget(sub);
        h->addLayout(esq, 1);
        auto* v = texto(fmtBrlPrefixed(valor), corValor(c, valor), 10, QFont::Bold);
        v->setObjectName(QStringLiteral("valor"));
        h->addWidget(v);
        l->addWidget(row);
    }
    auto* total = texto(QStringLiteral("Total: ") + fmtBrlPrefixed(soma), c.primary(), 10, QFont::Bold);
    total->setObjectName(QStringLiteral("totalTripulacao"));
    total->setAlignment(Qt::AlignRight);
    l->addWidget(total);
}

// One owner-side receiver's account; a tap opens the receiver's own screen.
QWidget* AcertoDetalheScreen::cartaoReceptor(const AcertoReceptorConta& rc) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const QString usuario = rc.receptor.usuario;
    ProviderContainer* container = &m_container;
    Router* router = &m_router;
    auto* sub = new AcertoLinhaClicavel(
        [container, router, usuario] {
            container->set(receptorSelecionadoProvider, usuario);
            router->go(QStringLiteral("/acerto-receptor"));
        },
        c.primarySoft());
    sub->setObjectName(QStringLiteral("receptor"));
    sub->setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(sub);
    v->setContentsMargins(14, 8, 8, 8);
    v->setSpacing(2);
    auto* cab = new QHBoxLayout;
    auto* nomes = new QVBoxLayout;
    auto* nome = texto(usuario, c.textPrimary(), 10, QFont::DemiBold);
    nome->setObjectName(QStringLiteral("usuario"));
    nomes->addWidget(nome);
    nomes->addWidget(
        texto(QStringLiteral("%1% · ").arg(rc.receptor.pct) + rc.receptor.perfil, c.textSecondary(), 9));
    cab->addLayout(nomes, 1);
    auto* seta = new QLabel;
    seta->setPixmap(
        tintedPixmap(appIcon(AppGlyph::ChevronRight), 14, c.textSecondary(), devicePixelRatioF()));
    cab->addWidget(seta);
    v->addLayout(cab);
    const auto calc = [&](const QString& rotulo, Dinheiro valor, bool negrito, bool deducao) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(texto(rotulo, negrito ? c.textPrimary() : c.textSecondary(), 9,
                           negrito ? int(QFont::Bold) : int(QFont::Medium)),
                     1);
        auto* t = texto(deducao ? fmtDeducaoAcerto(valor) : fmtBrlPrefixed(valor),
                        deducao || valor < Dinheiro() ? c.danger() : c.success(), 9, QFont::Bold);
        t->setObjectName(QStringLiteral("valor"));
        t->setWordWrap(false);
        h->addWidget(t);
        v->addWidget(w);
    };
    calc(QStringLiteral("Parte do lucro (%1%)").arg(rc.receptor.pct), rc.parte, false, false);
    if (rc.totalVales > Dinheiro())
        calc(QStringLiteral("Vales / retiradas"), rc.totalVales, false, true);
    if (rc.saldoAnterior != Dinheiro())
        calc(QStringLiteral("Saldo anterior"), rc.saldoAnterior, false, false);
    v->addWidget(new AppDivider);
    calc(QStringLiteral("Saldo do receptor"), rc.saldo, true, false);
    return sub;
}

QWidget* AcertoDetalheScreen::linhaDocumentos(const AcertoDetalhe& d, const Barco& barco, bool tripulacao) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    // The figures of this build, as the screen shows them.
    AcertoPdfAberto aberto = acertoPdfAbertoDeFiguras(
        barco.id, barco.nome, f, tripulacao ? AcertoPdfTipo::tripulacao : AcertoPdfTipo::dono);
    aberto.isPrevia = a.status == EstadoAcerto::Aberto;
    aberto.fechadoEm = a.dataFechamento;
    aberto.dataInicio = dataInicioExibicaoAcerto(a, d.agora);
    const AcertoPdfData doc = AcertoPdfData::fromAcertoAberto(a, aberto, d.agora);
    const AcertoDocumentoTipo tipo = tripulacao ? AcertoDocumentoTipo::Tripulacao : AcertoDocumentoTipo::Dono;
    const QString nome = nomeArquivoDocumentoAcerto(tipo, doc.isPrevia, barco.nome);
    const QString assunto = assuntoDocumentoAcerto(tipo, doc.isPrevia, a.periodo, barco.nome);
    QPointer<AcertoDetalheScreen> self(this);
    auto* pdf = botaoContorno(
        c, QStringLiteral("PDF"), QStringLiteral("Gerando..."),
        [self, doc, nome]() -> QCoro::Task<void> {
            if (self)
                co_await self->documento(doc, nome, std::nullopt);
        },
        !m_exportacao.isBusy(), QStringLiteral("pdf"));
    auto* compartilhar = botaoContorno(
        c, QStringLiteral("Compartilhar"), QStringLiteral("Compartilhando..."),
        [self, doc, nome, assunto]() -> QCoro::Task<void> {
            if (self)
                co_await self->documento(doc, nome, assunto);
        },
        !m_exportacao.isBusy(), QStringLiteral("compartilhar"));
    // One flag for both: the other button stops at once.
    connect(pdf, &AppAsyncActionButton::busyChanged, compartilhar,
            [compartilhar](bool busy) { compartilhar->setActionEnabled(!busy); });
    connect(compartilhar, &AppAsyncActionButton::busyChanged, pdf,
            [pdf](bool busy) { pdf->setActionEnabled(!busy); });
    return lado(pdf, compartilhar);
}

QCoro::Task<void> AcertoDetalheScreen::documento(AcertoPdfData doc, QString nome,
                                                 std::optional<QString> assunto) {
    if (!m_exportacao.tryStart(assunto ? 1 : 0))
        co_return;
    QPointer<AcertoDetalheScreen> self(this);
    const AcertoDocumentoBuilder builder = m_container.read(acertoDocumentoBuilderProvider);
    const DocumentServices io = m_container.read(documentServicesProvider);
    if (assunto)
        co_await compartilharDocumentoAcerto(QPointer<QWidget>(this), builder, io, doc, nome, *assunto,
                                             QStringLiteral("Erro ao compartilhar PDF: "));
    else
        co_await abrirDocumentoAcerto(QPointer<QWidget>(this), builder, io, doc, nome,
                                      QStringLiteral("Erro ao gerar PDF: "));
    if (!self)
        co_return;
    m_exportacao.finish();
    render();
}

QCoro::Task<void> AcertoDetalheScreen::fecharAcerto() {
    if (fechando() || !m_detalhe || !m_barco || !m_detalhe->figuras.podeFechar || !m_detalhe->figurasFinais)
        co_return;
    AcertoDetalhe d = *m_detalhe;
    const QString barcoId = m_barco->id;
    QPointer<AcertoDetalheScreen> self(this);
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Fechar acerto?");
    pergunta.text =
        QStringLiteral("O acerto com %1 viagen(s) será consolidado e os valores ficam registrados. "
                       "Esta ação não pode ser desfeita.")
            .arg(d.acerto.viagens.size());
    pergunta.action = QStringLiteral("Confirmar");
    QPointer<AppDialog> dialog = AppDialog::confirmation(this, pergunta);
    dialog->setObjectName(QStringLiteral("fecharAcertoDialog"));
    dialog->open();
    Q_EMIT dialogOpened(dialog);
    const DialogResult resposta = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (resposta != DialogResult::Confirmed || !self || self->fechando())
        co_return;
    // The figures may have been read again while the question was open: send those now shown, and nothing
    // while they are not final or the screen shows another settlement.
    if (!self->m_detalhe || !self->m_barco || self->m_barco->id != barcoId ||
        self->m_detalhe->acerto.id != d.acerto.id || !self->m_detalhe->figuras.podeFechar ||
        !self->m_detalhe->figurasFinais)
        co_return;
    d = *self->m_detalhe;
    const JsonOrdenado corpo = corpoFecharAcerto(d.acerto, barcoId, d.figuras, d.agora);
    auto repo = m_container.read(acertosRepositoryProvider);
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<AcertoPersistido> w;
    w.intent = QString::fromUtf8(corpo.toJson());
    // The service refuses a second close of the same trips, so the request carries no key of its own.
    w.send = [repo, corpo](QString key) { return repo->fecharAcerto(corpo, IdempotencyKey(key)); };
    // Runs even when the screen has gone: the windows must read the trips and the records again.
    w.settle = [container, barcoId](const AcertoPersistido&) {
        if (!container)
            return;
        invalidarViagens(*container);
        container->raise(acertosAlterados, barcoId);
    };
    w.successText = [](const AcertoPersistido&) { return QStringLiteral("Acerto fechado com sucesso."); };
    m_fechamento->run(std::move(w));
}

#include "moc_acerto_detalhe_screen.cpp"
