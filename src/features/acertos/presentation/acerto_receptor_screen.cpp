/*
 * Fills one receiver's account for the selected settlement: a balance card, a calculation card, a
 * table of vales and a closing summary. construir() makes the widgets once, empty and hidden;
 * preencher() then runs at each change and either shows one message or fills the cards. Data goes
 * from the chosen boat to the settlement's detail, from there to the receiver whose name was
 * selected, and ends in one computed account that the cards share. The object names given while
 * building are the keys by which the fill finds rows and labels again, so both sides must change
 * together.
 */
#include "features/acertos/presentation/acerto_receptor_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_divider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace acerto_pecas;

// The back action holds the router by reference, so the router has to outlive the screen.
AcertoReceptorScreen::AcertoReceptorScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoScreenBase(
          container, router, QStringLiteral("AcertoReceptorScreen"), QStringLiteral("Acerto receptor"),
          [&router] { router.go(QStringLiteral("/acerto-detalhe")); }, parent) {
    // Called here because a virtual call made in the base constructor would reach the base's empty
    // construir() and preencher(), not the ones of this class.
    render();
}

// Texts that depend on the account start empty, and the colours are those of the face in use now.
// The fill sets both again, so nothing here needs the data to have loaded.
void AcertoReceptorScreen::construir(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_semBarco = mensagemCentral(c, QStringLiteral("Selecione um barco em Ajustes."));
    m_semAcerto = mensagemCentral(c, QStringLiteral("Nenhum acerto encontrado para este barco."));
    m_semReceptor = mensagemCentral(c, QStringLiteral("Receptor não encontrado neste acerto."));
    for (QWidget* w : {m_semBarco, m_semAcerto, m_semReceptor})
        corpo->addWidget(w);

    // The fill reaches this card's labels by the object names navyTitulo and navyValor, so the
    // card must hold them even when built with empty texts.
    m_saldo = navyCard(QString(), QString(), verdeClaro(), QString());
    m_saldo->setObjectName(QStringLiteral("saldo"));
    corpo->addWidget(m_saldo);

    QVBoxLayout* l = nullptr;
    m_calculo = cartao(QStringLiteral("Cálculo do acerto"), &l);
    m_calculo->setObjectName(QStringLiteral("calculo"));
    bool primeira = true;
    // These names are what preencherCalculo() looks up. The flag puts a divider before each row
    // but the first, so four rows get three dividers.
    for (const char* nome : {"parte", "lucroMes", "vales", "saldoAnterior"}) {
        if (!primeira)
            l->addWidget(new AppDivider);
        primeira = false;
        l->addWidget(dataRow(c, QString(), QString(), c.textPrimary(), QLatin1String(nome)));
    }
    corpo->addWidget(m_calculo);

    QVBoxLayout* t = nullptr;
    m_tabela = cartao(QString(), &t);
    m_tabela->setObjectName(QStringLiteral("valesTabela"));
    auto* cab = new QWidget;
    auto* ch = new QHBoxLayout(cab);
    ch->setContentsMargins(0, 0, 0, 4);
    m_tabelaTitulo = texto(QStringLiteral("Vales / retiradas"), c.textSecondary(), 9, QFont::DemiBold);
    ch->addWidget(m_tabelaTitulo, 1);
    m_tabelaValor = texto(QStringLiteral("Valor"), c.textSecondary(), 9, QFont::DemiBold);
    ch->addWidget(m_tabelaValor);
    t->addWidget(cab);
    // The rows live in a box of their own under the heading, so they can change while the heading
    // and the card stay as they are.
    m_vales = linhasDoCartao(t, QStringLiteral("linhasVales"));
    corpo->addWidget(m_tabela);

    QVBoxLayout* r = nullptr;
    m_resumo = navyBox(&r);
    m_resumo->setObjectName(QStringLiteral("resumo"));
    m_resumoParte = navyDataRow(QString(), QString());
    m_resumoVales = navyDataRow(QStringLiteral("Vales / retiradas"), QString());
    m_resumoAnterior = navyDataRow(QStringLiteral("Saldo anterior"), QString());
    for (QWidget* w : {m_resumoParte, m_resumoVales, m_resumoAnterior})
        r->addWidget(w);
    auto* linha = new QWidget;
    // An empty widget one pixel high with a background serves as the line above the final balance.
    // Its colour is a fixed one, so the fill does not paint it again.
    linha->setFixedHeight(1);
    linha->setStyleSheet(QStringLiteral("background: %1;").arg(appCss(AppFixed::kWhite16)));
    r->addWidget(linha);
    auto* fim = new QWidget;
    fim->setObjectName(QStringLiteral("saldoFinal"));
    auto* h = new QHBoxLayout(fim);
    h->setContentsMargins(0, 4, 0, 0);
    m_fimRotulo = texto(QString(), appFixed(AppFixed::kWhite), 10, QFont::Bold);
    m_fimRotulo->setObjectName(QStringLiteral("rotulo"));
    m_fimValor = texto(QString(), verdeClaro(), 12, QFont::Bold);
    m_fimValor->setObjectName(QStringLiteral("valor"));
    // The amount stays on one line; the label beside it has the stretch and takes the remaining
    // width.
    m_fimValor->setWordWrap(false);
    h->addWidget(m_fimRotulo, 1);
    h->addWidget(m_fimValor);
    r->addWidget(fim);
    corpo->addWidget(m_resumo);

    auto* voltar = new AppButton(QStringLiteral("Voltar ao acerto"), AppButton::Kind::Outlined);
    voltar->setObjectName(QStringLiteral("voltarAcerto"));
    // Copying the pointer lets the click handler work without capturing the screen, while passing
    // the screen as context ends the connection when it is destroyed.
    Router* router = &m_router;
    connect(voltar, &QPushButton::clicked, this, [router] { router->go(QStringLiteral("/acerto-detalhe")); });
    m_voltar = voltar;
    corpo->addWidget(voltar);
    // Hidden explicitly, since a child that was never hidden would appear together with its parent
    // before the fill has chosen what to show.
    for (QWidget* w :
         {m_semBarco, m_semAcerto, m_semReceptor, m_saldo, m_calculo, m_tabela, m_resumo, m_voltar})
        w->hide();
}

// Goes through the conditions in order and returns at the first one that fails; each step needs
// the value found by the one before it.
void AcertoReceptorScreen::preencher() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The general titles come back first, because the early returns below would otherwise leave
    // the name of the receiver shown before.
    setTitulos(QStringLiteral("Acerto receptor"), QStringLiteral("Detalhe do acerto"));
    for (QWidget* w : {m_semBarco, m_semAcerto, m_semReceptor})
        pintarMensagem(w, c);
    // Each way out shows its own widgets and hides the others; one shown stays shown (and keeps the focus).
    const auto mostrar = [this](std::initializer_list<QWidget*> visiveis) {
        // The list is complete: what it names is shown and the other widgets are hidden.
        // mostrar({m_semAcerto}), for example, leaves just that message, and mostrar({}) leaves
        // nothing.
        for (QWidget* w :
             {m_semBarco, m_semAcerto, m_semReceptor, m_saldo, m_calculo, m_tabela, m_resumo, m_voltar})
            w->setVisible(std::find(visiveis.begin(), visiveis.end(), w) != visiveis.end());
    };
    const std::optional<Barco> barco = barcoDaTela();
    // The order of the test matters: the boat's id is read only when there is a boat.
    if (!barco || !fontesProntas(nullptr, barco->id)) {
        mostrar({});
        // A missing boat also means that the boats are loading or failed. The message waits for
        // ready(), so it appears only when the answer really is that there is no boat; otherwise
        // the section speaks for itself.
        m_semBarco->setVisible(fontes().ready() && !barco);
        return;
    }
    const QString id = m_container.read(acertoSelecionadoIdProvider);
    const std::optional<AcertoDetalhe> d =
        consumer().watch(acertoDetalheProvider(chaveAcertoSelecionado(id, barco->id, barco->nome)));
    if (!d) {
        mostrar({m_semAcerto});
        return;
    }
    // No receiver's share of a partial profit: the section shows its loading or the failed input.
    if (!figurasProntas(d->figurasProntas, d->falhas)) {
        mostrar({});
        return;
    }
    const QString usuario = m_container.read(receptorSelecionadoProvider);
    const AcertoFiguras& f = d->figuras;
    std::optional<AcertoReceptorCalculado> receptor;
    // The receiver is matched by exact name and the first match wins. It is copied, and an empty
    // result means the settlement has no receiver of that name.
    for (const AcertoReceptorCalculado& r : f.receptores) {
        if (r.usuario == usuario) {
            receptor = r;
            break;
        }
    }
    if (!receptor) {
        mostrar({m_semReceptor});
        return;
    }
    const Acerto& a = d->acerto;
    const AcertoReceptorConta conta = contaReceptorAcerto(a, f, barco->id, *receptor);
    // The number of closed trips, which preencherCalculo() uses as a divisor and which may be 0.
    const int n = int(f.viagensFechadas.size());
    const int p = receptor->pct;
    // A balance of exactly zero counts as payable, so it gets the "a pagar" texts and the green.
    const bool aPagar = conta.saldo >= Dinheiro();
    setTitulos(usuario, receptor->perfil + QStringLiteral(" · %1% do lado Dono").arg(p));
    setChip(a.periodo);
    // Must follow setTitulos(), which has just put the receiver's name in both headings. This
    // replaces it in the wide heading only; the narrow top bar keeps the name.
    scaffold()->setTitle(QStringLiteral("Receptor do Acerto"));

    m_saldo->findChild<QLabel*>(QStringLiteral("navyTitulo"))
        ->setText((aPagar ? QStringLiteral("Saldo a pagar") : QStringLiteral("Saldo a descontar")) +
                  QStringLiteral(" · ") + a.periodo);
    auto* saldoValor = m_saldo->findChild<QLabel*>(QStringLiteral("navyValor"));
    saldoValor->setText(fmtBrlPrefixed(conta.saldo));
    pintar(saldoValor, aPagar ? verdeClaro() : vermelhoClaro());

    preencherCalculo(c, conta, n, p);
    const Dinheiro ant = conta.saldoAnterior;

    preencherVales(c, conta.vales);

    preencherNavyRow(m_resumoParte, QStringLiteral("Parte do lucro (%1%)").arg(p),
                     fmtBrlPrefixed(conta.parte), conta.parte < Dinheiro() ? vermelhoClaro() : branco(70));
    // The row is hidden when there is nothing to deduct. Its text is filled anyway, and the minus
    // sign is added here because the total is a positive amount.
    m_resumoVales->setVisible(conta.totalVales > Dinheiro());
    preencherNavyRow(m_resumoVales, QStringLiteral("Vales / retiradas"),
                     QStringLiteral("- ") + fmtBrlPrefixed(conta.totalVales));
    // Only zero hides this row; a negative earlier balance is still shown.
    m_resumoAnterior->setVisible(ant != Dinheiro());
    preencherNavyRow(m_resumoAnterior, QStringLiteral("Saldo anterior"), fmtBrlPrefixed(ant));
    m_fimRotulo->setText(aPagar ? QStringLiteral("SALDO A PAGAR") : QStringLiteral("SALDO A DESCONTAR"));
    m_fimValor->setText(fmtBrlPrefixed(conta.saldo));
    pintar(m_fimValor, aPagar ? verdeClaro() : vermelhoClaro());
    mostrar({m_saldo, m_calculo, m_resumo});
    // The table and the button depend on more than the state, so they are set after mostrar(),
    // which hides what its list lacks. Set before it, they would be hidden again.
    m_tabela->setVisible(!conta.vales.isEmpty());
    m_voltar->setVisible(estreita());
}

// `n` is the number of closed trips and `p` the receiver's percentage. The rows are found by the
// names construir() gave them.
void AcertoReceptorScreen::preencherCalculo(const AppColorsOf& c, const AcertoReceptorConta& conta, int n,
                                            int p) {
    preencherDataRow(m_calculo->findChild<QWidget*>(QStringLiteral("parte")), c,
                     QStringLiteral("Lucro do acerto (%1%)").arg(p), fmtBrlPrefixed(conta.parte),
                     corValor(c, conta.parte));
    auto* lucroMes = m_calculo->findChild<QWidget*>(QStringLiteral("lucroMes"));
    // Guards the division. The share is divided by the closed trips, not by calendar months: a
    // share of 3000 over 3 trips shows 1000 under "Lucro mês (÷ 3)", and with no closed trip the
    // row shows a dash.
    if (n >= 1) {
        const Dinheiro mes = conta.parte / n;
        preencherDataRow(lucroMes, c, QStringLiteral("Lucro mês (÷ %1)").arg(n), fmtBrlPrefixed(mes),
                         mes >= Dinheiro() ? c.primary() : c.danger());
    } else {
        preencherDataRow(lucroMes, c, QStringLiteral("Lucro mês (÷ 0)"), QStringLiteral("—"),
                         c.textSecondary());
    }
    auto* vales = m_calculo->findChild<QWidget*>(QStringLiteral("vales"));
    if (conta.totalVales > Dinheiro())
        preencherDataRow(vales, c, QStringLiteral("Vales / retiradas"), fmtDeducaoAcerto(conta.totalVales),
                         c.danger());
    else
        preencherDataRow(vales, c, QStringLiteral("Vales / retiradas"), QStringLiteral("—"),
                         c.textSecondary());
    const Dinheiro ant = conta.saldoAnterior;
    // The sign of the earlier balance picks both text and colour: 200 is a plain amount in the
    // success colour, 0 a muted dash, and -50 goes through the deduction format in the danger
    // colour.
    preencherDataRow(m_calculo->findChild<QWidget*>(QStringLiteral("saldoAnterior")), c,
                     QStringLiteral("Saldo do acerto anterior"),
                     ant > Dinheiro()    ? fmtBrlPrefixed(ant)
                     : ant == Dinheiro() ? QStringLiteral("—")
                                         : fmtDeducaoAcerto(ant),
                     ant > Dinheiro()    ? c.success()
                     : ant == Dinheiro() ? c.textSecondary()
                                         : c.danger());
}

// Makes rows by key and then writes every row's texts and colours, so a row is right whether it
// was just made or kept from an earlier fill.
void AcertoReceptorScreen::preencherVales(const AppColorsOf& c, const QList<AcertoVale>& vales) {
    pintar(m_tabelaTitulo, c.textSecondary());
    pintar(m_tabelaValor, c.textSecondary());
    // Made at the first fill, once construir() has built the box. The cast is unchecked, so that
    // box must keep a QBoxLayout.
    if (!m_valesRows)
        m_valesRows = std::make_unique<AppKeyedRows>(static_cast<QBoxLayout*>(m_vales->layout()));
    m_valesRows->begin();
    for (int i = 0; i < vales.size(); ++i) {
        const AcertoVale& v = vales.at(i);
        // The key is the position, so two vales with the same description, date and amount still
        // get separate rows.
        const QString chave = QString::number(i);
        // The prefix keeps the two keys of a vale apart: the first one uses "divisor/0" and "0". A
        // divider precedes the first row too, setting it off from the heading.
        m_valesRows->row(QStringLiteral("divisor/") + chave, [] { return new AppDivider; });
        // The function only lays out empty labels and names them; it must not put in the vale's
        // data, which is written below on each fill.
        QWidget* row = m_valesRows->row(chave, [&c] {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("vale"));
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 4, 0, 4);
            auto* esq = new QVBoxLayout;
            auto* descricao = texto(QString(), c.textPrimary(), 10);
            descricao->setObjectName(QStringLiteral("descricao"));
            esq->addWidget(descricao);
            auto* data = texto(QString(), c.textSecondary(), 9);
            data->setObjectName(QStringLiteral("data"));
            esq->addWidget(data);
            h->addLayout(esq, 1);
            auto* valor = texto(QString(), c.danger(), 10, QFont::Bold);
            valor->setObjectName(QStringLiteral("valor"));
            h->addWidget(valor);
            return w;
        });
        // Searching from the row keeps the lookup inside this vale, as every row uses the same
        // three label names.
        auto* descricao = row->findChild<QLabel*>(QStringLiteral("descricao"));
        descricao->setText(v.descricao);
        pintar(descricao, c.textPrimary());
        auto* data = row->findChild<QLabel*>(QStringLiteral("data"));
        data->setText(fmtDataValeAcerto(v.data));
        pintar(data, c.textSecondary());
        auto* valor = row->findChild<QLabel*>(QStringLiteral("valor"));
        valor->setText(fmtBrlPrefixed(v.valor));
        pintar(valor, c.danger());
    }
    m_valesRows->end();
}

#include "moc_acerto_receptor_screen.cpp"
