/*
 * Draws the approval rows and keeps an approvals card in step with its section. At each render
 * ligarCartaoAprovacoes passes the card the failure and loading flags, the count and a new set of
 * rows, each built by linhaAprovacaoWidget. A tap goes back out through the callback given by the
 * caller, with the row's own approval data.
 */
#include "features/home/presentation/cards/home_aprovacao_linhas.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/home/presentation/widgets/home_widgets.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget* linhaAprovacaoWidget(const LinhaAprovacao& linha, std::function<void(const AprovacaoInfo&)> abrir) {
    auto* conteudo = new QWidget;
    auto* h = new QHBoxLayout(conteudo);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    auto* titulo = new QLabel(linha.titulo);
    titulo->setObjectName(QStringLiteral("linhaTitulo"));
    titulo->setFont(appFont(13.5, QFont::DemiBold));
    titulo->setWordWrap(true);
    auto* detalhe = new QLabel(linha.detalhe);
    detalhe->setObjectName(QStringLiteral("linhaDetalhe"));
    detalhe->setFont(appFont(12));
    detalhe->setWordWrap(true);
    esquerda->addWidget(titulo);
    esquerda->addWidget(detalhe);
    h->addLayout(esquerda, 1);
    auto* direita = new QVBoxLayout;
    direita->setSpacing(2);
    auto* valor = new QLabel(linha.valor);
    valor->setObjectName(QStringLiteral("linhaValor"));
    valor->setFont(appFont(13.5, QFont::Bold));
    valor->setAlignment(Qt::AlignRight);
    auto* acao = new QLabel(linha.acao);
    acao->setObjectName(QStringLiteral("linhaAcao"));
    acao->setFont(appFont(12, QFont::DemiBold));
    acao->setAlignment(Qt::AlignRight);
    direita->addWidget(valor);
    direita->addWidget(acao);
    h->addLayout(direita);
    const auto restyle = [titulo, detalhe, valor, acao] {
        const AppColorsOf c = AppColorsCtx::col(titulo);
        setTextColor(titulo, c.textPrimary());
        setTextColor(detalhe, c.textSecondary());
        setTextColor(valor, c.danger());
        setTextColor(acao, c.warningText());
    };
    restyle();
    new TokenContextWatcher(conteudo, restyle);

    auto* row = new HomeLinkableRow(conteudo);
    row->setObjectName(QStringLiteral("linhaAprovacao"));
    // Copied out because the tap comes long after this call, when the LinhaAprovacao passed by
    // reference may be gone: ligarCartaoAprovacoes builds them in a local list.
    const AprovacaoInfo info = linha.info;
    QObject::connect(row, &HomeTappable::clicked, row, [abrir, info] {
        // Calling an empty std::function throws, so a row without a callback ignores the tap.
        if (abrir)
            abrir(info);
    });
    return row;
}

void ligarCartaoAprovacoes(HomeAprovacoesPendentesCard* cartao, AppAsyncSectionBase* secao,
                           std::function<QList<LinhaAprovacao>()> linhas, std::function<bool()> carregando,
                           std::function<void(const AprovacaoInfo&)> abrir) {
    cartao->statusLayout()->addWidget(secao);
    const auto mostrar = [cartao, secao, linhas, carregando, abrir](AppAsyncSectionBase::State estado) {
        const bool falhou = estado == AppAsyncSectionBase::State::Error;
        cartao->setFailed(falhou);
        // Loading is asked of the caller and not read from the state, as a section can be
        // reloading while it still holds an earlier value.
        cartao->setLoading(carregando());
        QList<QWidget*> rows;
        // After a failure the rows are dropped, even if the holder still has a list.
        const QList<LinhaAprovacao> itens = falhou ? QList<LinhaAprovacao>{} : linhas();
        for (const LinhaAprovacao& l : itens)
            rows.append(linhaAprovacaoWidget(l, abrir));
        cartao->setCount(int(itens.size()));
        cartao->setRows(rows);
    };
    QObject::connect(secao, &AppAsyncSectionBase::rendered, cartao, mostrar);
    // A signal sent before the connection is lost, so the state the section already has is drawn
    // by hand once.
    mostrar(secao->state());
}
