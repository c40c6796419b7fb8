#pragma once

#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/lista/financeiro_abas.h"
#include "features/financeiro/presentation/lista/financeiro_lista_screen.h"
#include "features/financeiro/presentation/lista/financeiro_ordem.h"
#include "shared/utils/formatters.h"
#include "shared/utils/release_on_pool.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_row_list.h"

#include <QMenu>
#include <QStringBuilder>
#include <memory>
#include <vector>

class QGridLayout;

// The payables and the receivables of the boat in view: totals over a filter card, tabs, a notice and the
// accounts' card, a table from 1024 wide and a list of rows below, each row's actions in a menu, and the
// writes those actions make. This part holds what does not depend on the kind of account; the screen gives
// its texts, its first filter and, through FinanceiroContas, its rows and actions.
class FinanceiroContasScreen : public FinanceiroListaScreen {
    Q_OBJECT
public:
    ~FinanceiroContasScreen() override;

    AppAsyncSectionBase* contasSection() const { return m_frame->secao(); }
    std::optional<QString> barcoId() const { return m_barcoId; }
    QLabel* totalLabel() const { return m_total; }
    QLabel* tituloTotais() const { return m_tituloTotais; }
    QLabel* contagemLabel() const { return m_contagem; }
    QPushButton* limparButton() const { return m_cartao->limpar; }
    AppRowList* lista() const { return m_lista; }
    QList<QPushButton*> tabButtons() const;
    AppMutation* mutation() const { return m_mutation; }

    // A figure under the total: its title, the name of its value and the value's colour in the totals box;
    // `soComValor` hides it while its value is 0.
    struct Celula {
        QString titulo;
        QString nome;
        QString cor;
        bool soComValor = false;
    };
    struct Opcoes {
        QString nome;
        FinanceiroListaFrame::Opcoes frame;
        // "Total a pagar": the totals' title, followed by the boat's name once there is one.
        QString tituloTotais;
        QList<Celula> celulas;
        // How many figures stand in a row from 600 wide (two below).
        int celulasPorLinha = 4;
        QString rotuloFiltro;
        QList<std::pair<int, QString>> abas;
        QString nota;
        // While a write of the screen runs, the rows are disabled and take no action.
        bool umaEscritaPorVez = false;
    };

Q_SIGNALS:
    // A dialog of a flow opened (tests answer it).
    void dialogOpened(QWidget* dialog);

protected:
    FinanceiroContasScreen(ProviderContainer& container, Router& router, Opcoes opcoes, QWidget* parent);

    // Builds the view (the screen's parts are ready by then) and starts reading the inputs.
    void construir();

    // The screen's parts.
    virtual QWidget* criarFiltro() = 0;
    virtual void mostrarFiltro() = 0;
    // Reads the registered items the first filter offers.
    virtual void lerCadastro() = 0;
    // The typed parts (FinanceiroContas). The table is made when the wide face first shows.
    virtual QWidget* criarTabela() = 0;
    virtual AppRowListModelBase* criarModeloDaLista() = 0;
    virtual void ativarLinha(int linha) = 0;
    virtual void alimentar(bool tabela) = 0;
    virtual bool lerPermissoes(const AcessoUsuario& acesso) = 0;
    virtual void syncFiltros() = 0;
    virtual void trocarContas() = 0;
    virtual void mostrar() = 0;
    virtual int abaAtual() const = 0;
    virtual void escolherAba(int aba) = 0;
    virtual std::optional<QDate> dataDoFiltro(bool inicio) const = 0;
    virtual void escolherDataDoFiltro(bool inicio, const QDate& data) = 0;
    virtual void limparFiltros() = 0;

    // The figures of one pass: the total, each figure in the order of the cells, and the rows' count.
    void mostrarFiguras(Dinheiro total, const QList<Dinheiro>& celulas, qsizetype linhas);
    QLabel* celula(int i) const { return m_valores.value(i); }
    // Runs a write of the screen; its failure shows in the screen's failure text (then the write's own
    // onFailure runs), and after a failure whose outcome is unknown the accounts are read again (releitura).
    void gravar(AppWrite<void> w);
    // Drops the accounts of the boat in view and what every write on them changes.
    virtual std::function<void()> releitura() const = 0;
    bool aceitaAcoes() const;

    void restyle() override;
    void onInputs() override;
    void resizeEvent(QResizeEvent* event) override;
    void antesDeMostrar() override;
    void syncLargura();

    Opcoes m_opcoes;
    QLabel* m_tituloTotais = nullptr;
    QLabel* m_total = nullptr;
    QList<QLabel*> m_valores;
    QGridLayout* m_celulas = nullptr;
    QList<QWidget*> m_celulasWidgets;
    int m_celulasPorLinha = 0; // as the cells stand in m_celulas; 0: not placed yet
    std::unique_ptr<CartaoDeFiltros> m_cartao;
    QWidget* m_vistaTabela = nullptr; // none until the wide face first shows
    FinanceiroAbas* m_abas = nullptr;
    QLabel* m_nota = nullptr;
    QLabel* m_contagem = nullptr;
    AppRowList* m_lista = nullptr;
    QVBoxLayout* m_cartaoContas = nullptr; // the accounts' card: the count, the table, the list
    AppMutation* m_mutation = nullptr;
    std::optional<QString> m_barcoId;
    std::optional<QString> m_barcoNome;
    bool m_mostrou = false; // mostrar() ran in this pass of the inputs

private:
    QWidget* buildDados();
    QWidget* buildTotais();
    QWidget* buildContas();
    QWidget* criarVista(bool tabela);
    void disporCelulas();
};

// What the accounts' card shows, table or list, when the filters and the tab leave no account.
inline constexpr AppGlyph kIconeSemContas = AppGlyph::Receipt;
inline const QString kTextoSemContas = QStringLiteral("Nenhuma conta com esse filtro");

// What reopening or deleting an account asks, the write's intent prefix and its success text.
struct ConfirmacaoDeConta {
    AppConfirmOptions pergunta;
    QString intent;
    QString sucesso;
};

// The category beside an account's description, where it says more than the description.
template <class C> const QString* categoriaQueDizMais(const C& c) {
    return mesmoTextoMinusculo(c.categoria, c.descricao) ? nullptr : &c.categoria;
}

// Between a description and what completes it, in a row of the accounts' table.
inline constexpr QStringView kSeparadorDeComplemento = u"  ·  ";

// A "yyyy-MM-dd" date as the accounts' rows show it, "dd/MM/yy", in pieces of the text itself; false for a
// text of another shape (the row's cell then says how it reads).
inline bool dataCurtaEmPedacos(const QString& iso, AppCellPieces& p) {
    if (!formaDataIso(iso))
        return false;
    const QStringView t(iso);
    p << t.sliced(8, 2) << u"/" << t.sliced(5, 2) << u"/" << t.sliced(2, 2);
    return true;
}

// The key of the short date a row shows (AppTextKeys) for a "yyyy-MM-dd" text of a day 01 to 31 of a month
// 01 to 12: its day, month and the two last digits of its year as one number, plus one, so that equal keys
// are equal texts; 0 for no text or any other.
inline std::uint16_t chaveDaDataCurta(int dia, int mes, int ano) {
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12)
        return 0;
    return std::uint16_t(((ano % 100 * 12 + mes - 1) * 31 + dia - 1) + 1);
}
inline std::uint16_t chaveDaDataCurta(QStringView iso) {
    if (!formaDataIso(iso))
        return 0;
    int digitos[6] = {};
    for (int k = 0; k < 6; ++k) {
        const char16_t c = iso[qsizetype(k < 2 ? 2 + k : k < 4 ? 3 + k : 4 + k)].unicode();
        if (c < u'0' || c > u'9')
            return 0;
        digitos[k] = c - u'0';
    }
    return chaveDaDataCurta(digitos[4] * 10 + digitos[5], digitos[2] * 10 + digitos[3],
                            digitos[0] * 10 + digitos[1]);
}
inline std::uint16_t chaveDaDataCurta(const QString* iso) {
    return iso ? chaveDaDataCurta(QStringView(*iso)) : 0;
}
// The same key from the number of the date's text (AppSortKey::isoDateNumber), read once for both.
inline std::uint16_t chaveDaDataCurta(qint32 numeroIso) {
    return chaveDaDataCurta(numeroIso % 100, numeroIso / 100 % 100, numeroIso / 10000 % 100);
}
// From that number where the text has one, else from the text.
inline std::uint16_t chaveDaDataCurta(std::optional<qint32> numeroIso, const QString* iso) {
    return numeroIso ? chaveDaDataCurta(*numeroIso) : chaveDaDataCurta(iso);
}

// The status column: as wide as the widest badge it can show (`L::rotulosDeStatus()`), and no narrower
// than the table has always given it, so no badge is ever cut.
template <class L> int larguraDoStatus() {
    constexpr int kMinima = 150;
    int largura = kMinima;
    for (const QString& rotulo : L::rotulosDeStatus())
        largura = std::max(largura, AppStatusBadge::badgeSize(rotulo).width());
    return largura;
}

// The accounts' table: the description with what completes it, the due date (in the danger colour while
// overdue), the amount with what was paid or received of it, the status badge (kColunaStatus) and the menu
// mark. It opens sorted by the due date (kColunaVencimento).
inline constexpr int kColunaVencimento = 1;
inline constexpr int kColunaStatus = 3;
template <class L> QList<AppDataColumn<typename L::Conta>> colunasDeContas() {
    using Conta = typename L::Conta;
    return {
        {.label = L::tituloDescricao(),
         .cell =
             [](const Conta& c) {
                 const QString* mais = L::complemento(c);
                 QString t = mais ? QString(c.descricao % kSeparadorDeComplemento % *mais) : c.descricao;
                 return AppDataCell(std::move(t), &AppColorsOf::textPrimary, true);
             },
         .sortKey = [](const Conta& c) { return AppSortKey(c.descricao.toLower()); },
         .cellFromRecordOnly = true,
         .textPieces =
             [](const Conta& c) {
                 AppCellPieces p;
                 p.bold = true;
                 p << c.descricao;
                 if (const QString* mais = L::complemento(c))
                     p << kSeparadorDeComplemento << *mais;
                 return p;
             }},
        {.label = QStringLiteral("Vencimento"),
         .cell =
             [](const Conta& c) {
                 return AppDataCell(L::dataDaLinha(c),
                                    L::vencida(c) ? &AppColorsOf::danger : &AppColorsOf::textPrimary);
             },
         .width = 110,
         .sortKey = [](const Conta& c) { return AppSortKey(L::vencimento(c)); },
         .cellFromRecordOnly = true,
         .textPieces =
             [](const Conta& c) {
                 AppCellPieces p;
                 const QString* data = L::dataIsoDaLinha(c);
                 p.buildCell = !data || !dataCurtaEmPedacos(*data, p);
                 return p;
             }},
        {.label = QStringLiteral("Valor"),
         .cell =
             [](const Conta& c) {
                 QString t = fmtBrlPrefixed(L::valorMostrado(c));
                 const QString parte = L::parteQuitada(c);
                 // What was paid of a partly paid account goes on a line of its own: beside the amount,
                 // the column could only show its first letters.
                 if (!parte.isEmpty())
                     t += QLatin1Char('\n') + parte;
                 return AppDataCell(t, &AppColorsOf::textPrimary, true);
             },
         .width = 130,
         .sortKey = [](const Conta& c) { return AppSortKey(L::valorDeOrdem(c)); },
         .numeric = true,
         .cellFromRecordOnly = true},
        {.label = QStringLiteral("Status"),
         .cell =
             [](const Conta& c) { return AppDataCell::badgeCell(L::rotuloStatus(c), L::variante(c.status)); },
         .width = larguraDoStatus<L>(),
         .sortKey = [](const Conta& c) { return AppSortKey(c.status.toJson()); },
         .cellFromRecordOnly = true,
         .textPieces =
             [](const Conta& c) {
                 AppCellPieces p;
                 p.badge = true;
                 L::rotuloEmPedacos(c, p);
                 return p;
             }},
        {.label = QString(),
         .cell = [](const Conta&) { return AppDataCell(QStringLiteral("⋮")); },
         .width = 48,
         .cellFromRecordOnly = true,
         .sameCellEveryRow = true},
    };
}

// The due dates of the accounts at `posicoes`, read as numbers: at each one's place, the number of its
// "yyyy-MM-dd" text (AppSortKey::isoDateNumber, as `L::numeroDoVencimento` gives it); `todas` false once
// one is written otherwise.
struct DiasDeVencimento {
    std::vector<std::uint32_t> dias;
    bool todas = true;

    DiasDeVencimento() = default;
    explicit DiasDeVencimento(qsizetype lugares) : dias(size_t(lugares), 0) {}
    // Keeps the number of the account at place `i`; nothing more once one had none.
    void ler(int i, std::optional<qint32> numero) {
        if (!todas)
            return;
        dias[size_t(i)] = std::uint32_t(numero.value_or(0));
        todas = numero.has_value();
    }
};

// `posicoes` (places in `contas`) rising by the due date's text (`L::vencimento`), compared by its
// character codes as the table compares texts; equal dates keep their places in `posicoes`: the order the
// table's sort by that column gives. Texts all written "yyyy-MM-dd" (the service's) are ordered by their
// numbers (`dias`, read in the pass that kept the accounts), the same order, counted; any other text makes
// the texts themselves compared.
template <class L>
std::vector<int> porVencimento(const QList<typename L::Conta>& contas, std::vector<int> posicoes,
                               const DiasDeVencimento& dias) {
    if (dias.todas) {
        const auto antes = [&dias](int a, int b) { return dias.dias[size_t(a)] < dias.dias[size_t(b)]; };
        if (!std::is_sorted(posicoes.begin(), posicoes.end(), antes))
            ordenarPorChave(posicoes, dias.dias);
        return posicoes;
    }
    std::vector<QString> textos(size_t(contas.size()));
    for (const int i : posicoes)
        textos[size_t(i)] = L::vencimento(contas.at(i));
    std::stable_sort(posicoes.begin(), posicoes.end(), [&textos](int a, int b) {
        return QString::compare(textos[size_t(a)], textos[size_t(b)], Qt::CaseSensitive) < 0;
    });
    return posicoes;
}

// The same, each account read once, in the list's order.
template <class L>
std::vector<int> porVencimento(const QList<typename L::Conta>& contas, std::vector<int> posicoes) {
    std::vector<char> mostrada(size_t(contas.size()), 0);
    for (const int i : posicoes)
        mostrada[size_t(i)] = 1;
    DiasDeVencimento dias(contas.size());
    for (qsizetype i = 0; i < contas.size() && dias.todas; ++i)
        if (mostrada[size_t(i)])
            dias.ler(int(i), L::numeroDoVencimento(contas.at(i)));
    return porVencimento<L>(contas, std::move(posicoes), dias);
}

// The typed half over one kind of account. `L` names it:
//   Conta, Tab, Filtros, Permissoes, Totais: its record, tab, filters, permissions and totals; abas() and
//   rotuloDaAba(): the tabs in their order and their labels; textoDeFalha(): how a failure reads;
//   permissoes(): what the signed-in user may do; confirmacao(): what reopening or deleting asks;
//   familia(): the list holder family per boat; ordem(), Parte, parte(), juntar(), naTab(): the order under
//   the filters, one account's share of the totals (in few bytes, with a small number saying where it
//   goes) and a share added to them (a plain sum per figure), and the tab; celulas(): the figures of the
//   totals in the order of the cells; data(): a filter date's text; numeroDoVencimento(): the number of
//   the due date's text (DiasDeVencimento), and chaveDaDataDaLinha(): the key of the date a row shows,
//   given that number; and what the table's columns read of an account (colunasDeContas).
template <class L> class FinanceiroContas : public FinanceiroContasScreen {
public:
    using Conta = typename L::Conta;
    using Tab = typename L::Tab;
    using Filtros = typename L::Filtros;
    using Permissoes = typename L::Permissoes;

    void setTab(Tab tab) {
        m_tab = tab;
        restyle();
        mostrar();
    }
    Tab tab() const { return m_tab; }
    void setFiltros(const Filtros& filtros) {
        m_filtros = filtros;
        syncFiltros();
        mostrar();
    }
    Filtros filtros() const { return m_filtros; }
    Permissoes permissoes() const { return m_perm; }
    // The rows shown now (filters and tab applied), in the list's order.
    QList<Conta> linhas() const {
        QList<Conta> out;
        out.reserve(qsizetype(m_posicoes.size()));
        for (const int i : m_posicoes)
            out.append(m_contas.at(i));
        return out;
    }
    // The wide table (built now when it was not).
    AppDataTable<Conta>* tabela() const {
        m_frame->vista(true);
        return m_tabela;
    }

    // The actions a row offers now, as its menu lists them (the labels), and running one of them on the
    // account, as choosing it in the row's menu does.
    virtual QStringList acoesDe(const Conta& c) const = 0;
    virtual void executar(const Conta& c, const QString& acao) = 0;

protected:
    FinanceiroContas(ProviderContainer& container, Router& router, Opcoes opcoes, QWidget* parent)
        : FinanceiroContasScreen(container, router, completas(container, std::move(opcoes)), parent) {}

    virtual AppListRow linhaDaLista(const Conta& c) const = 0;

    std::function<void()> releitura() const override {
        ProviderContainer* pc = &m_container;
        const std::optional<QString> barco = m_barcoId;
        return [pc, barco] {
            runInvalidations(*pc, contasInvalidations(barco));
            pc->invalidate(L::familia()(barco));
        };
    }

    // Reopens or deletes the account once confirmed.
    static QCoro::Task<> confirmarFluxo(QPointer<FinanceiroContas> self, Conta conta, bool excluir) {
        const ConfirmacaoDeConta c = L::confirmacao(conta, excluir);
        const bool sim = co_await AppDialog::confirm(self, c.pergunta);
        if (!self || !sim)
            co_return;
        ProviderContainer* pc = &self->m_container;
        const std::optional<QString> barco = self->m_barcoId;
        const QString id = conta.id;
        AppWrite<void> w;
        w.intent = c.intent + id;
        w.send = [pc, barco, id, excluir](QString key) -> QCoro::Task<void> {
            auto& n = pc->notifier(L::familia()(barco));
            return excluir ? n.excluir(id, key) : n.reabrir(id, key);
        };
        w.successText = [sucesso = c.sucesso] { return sucesso; };
        self->gravar(std::move(w));
    }

    QWidget* criarTabela() override {
        m_tabela = new AppDataTable<Conta>(colunasDeContas<L>(), {}, appIcon(kIconeSemContas),
                                           kTextoSemContas, kColunaVencimento, true);
        m_tabela->setObjectName(QStringLiteral("tabela"));
        connect(m_tabela, &AppDataTableBase::rowActivated, this,
                [this](int linha) { abrirMenu(m_tabela->displayedRow(linha), m_tabela->menuAnchor(linha)); });
        // The rows handed in the due-date order are what another column's sort starts from: its equal keys
        // would follow the due dates, not the list. They are handed again in the list's order.
        connect(m_tabela, &AppDataTableBase::sortChanged, this, [this](std::optional<int> coluna, bool) {
            if (m_tabelaPorVencimento && coluna != kColunaVencimento)
                alimentar(true);
        });
        return m_tabela;
    }
    AppRowListModelBase* criarModeloDaLista() override {
        m_listaModel = new AppRowListModel<Conta>([this](const Conta& c) { return linhaDaLista(c); }, this);
        return m_listaModel;
    }
    void ativarLinha(int linha) override {
        if (linha >= 0 && size_t(linha) < m_posicoes.size())
            abrirMenu(m_contas.at(m_posicoes.at(size_t(linha))), m_lista->menuAnchor(linha));
    }
    void alimentar(bool tabela) override {
        // Sorted by the due date, the table takes the rows in that order and sorts nothing.
        if (tabela) {
            m_tabelaPorVencimento = m_tabela->activeColumn() == kColunaVencimento;
            std::vector<AppTextKeys> chaves = chavesDosTextos();
            if (m_tabelaPorVencimento)
                m_tabela->setRows(m_contas, posicoesPorVencimento(), kColunaVencimento, std::move(chaves));
            else
                m_tabela->setRows(m_contas, m_posicoes, std::nullopt, std::move(chaves));
        } else {
            m_listaModel->setRecords(linhas());
        }
    }
    bool lerPermissoes(const AcessoUsuario& acesso) override {
        const Permissoes perm = L::permissoes(acesso);
        const bool mudou = !(perm == m_perm);
        m_perm = perm;
        return mudou;
    }
    void syncFiltros() override {
        mostrarFiltro();
        m_cartao->mostrar(m_filtros.inicio, m_filtros.fim, m_filtros.ativos(), &L::data);
    }
    // The section follows the boat in view; another boat gets a section of its own, and the data view moves
    // to it.
    void trocarContas() override {
        QPointer<FinanceiroContas> self(this);
        m_frame->seguirBarco<QList<Conta>>(L::familia(), m_barcoId, [self](const QList<Conta>& contas) {
            if (self)
                self->mostrarContas(contas);
        });
    }
    // One pass per change: the filters and the order give positions in the accounts, the totals and the
    // tab's positions are read from them, and only the view that shows takes them (the table shares the
    // accounts; no record is copied).
    void mostrar() override {
        m_mostrou = true;
        // A list opened again over the accounts its holder still keeps, with the same filters and tab, takes
        // the positions and totals it had. A shared copy of the accounts is kept, so a match is the same
        // unchanged list (a changed one has detached), never another list at the same address.
        Passada& ultima = ultimaPassada(); // the interface thread's alone
        if (m_contas.isEmpty() || !m_contas.isSharedWith(ultima.contas) || !(ultima.filtros == m_filtros) ||
            ultima.tab != m_tab) {
            ultima = Passada(); // the pass before goes first: its memory serves this one
            typename L::Totais t;
            // Each account the filters keep is read once, in the list's order, in the pass that orders them
            // (in the date order, each was a jump across a large list): its share of the totals (L::Parte,
            // a few bytes: on a large list, fresh memory costs more than the reading) and whether the tab
            // shows it. The shares are then added in the date order, the very sums of adding the accounts in
            // that order. So are its due date as a number, for the table's order by it, and the keys of the
            // date and badge its row shows, for the widths of those columns: the table then reads neither
            // again.
            constexpr std::uint8_t kNaTab = 0x80; // beside where the share goes, in one byte
            std::vector<typename L::Parte> partes(size_t(m_contas.size()));
            std::vector<std::uint8_t> marcas(size_t(m_contas.size()), 0);
            DiasDeVencimento vencimentos(m_contas.size());
            std::vector<std::uint16_t> chavesDasDatas(size_t(m_contas.size()), 0);
            std::vector<std::uint16_t> chavesDosRotulos(size_t(m_contas.size()), 0);
            std::vector<int> ordem = L::ordem(m_contas, m_filtros, [&](int i, const Conta& c) {
                marcas[size_t(i)] =
                    std::uint8_t(L::parte(c, partes[size_t(i)]) | (L::naTab(c, m_tab) ? kNaTab : 0));
                // The date a row shows is mostly its due date: its number is then read once for both.
                const std::optional<qint32> numero = L::numeroDoVencimento(c);
                vencimentos.ler(i, numero);
                chavesDasDatas[size_t(i)] = L::chaveDaDataDaLinha(c, numero);
                chavesDosRotulos[size_t(i)] = L::chaveDoRotulo(c);
            });
            size_t naTab = 0; // the tab's positions are kept in place, ahead of the one read
            for (const int i : ordem) {
                const std::uint8_t marca = marcas[size_t(i)];
                L::juntar(t, partes[size_t(i)], std::uint8_t(marca & ~kNaTab));
                if (marca & kNaTab)
                    ordem[naTab++] = i;
            }
            ordem.resize(naTab);
            ultima = {m_contas,
                      m_filtros,
                      m_tab,
                      t,
                      std::move(ordem),
                      std::move(vencimentos),
                      std::move(chavesDasDatas),
                      std::move(chavesDosRotulos),
                      std::nullopt};
        }
        m_posicoes = ultima.posicoes;
        mostrarFiguras(ultima.totais.total(), L::celulas(ultima.totais), qsizetype(m_posicoes.size()));
    }
    int abaAtual() const override { return int(m_tab); }
    void escolherAba(int aba) override { setTab(Tab(aba)); }
    std::optional<QDate> dataDoFiltro(bool inicio) const override {
        return inicio ? m_filtros.inicio : m_filtros.fim;
    }
    void escolherDataDoFiltro(bool inicio, const QDate& data) override {
        Filtros f = m_filtros;
        (inicio ? f.inicio : f.fim) = data;
        setFiltros(f);
    }
    void limparFiltros() override { setFiltros({}); }

    void abrirMenu(const Conta& c, const QPoint& onde) {
        const QStringList acoes = acoesDe(c);
        if (acoes.isEmpty() || !aceitaAcoes())
            return;
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const QString& a : acoes)
            menu->addAction(a, this, [this, c, a] { executar(c, a); });
        menu->popup(onde);
    }

    Tab m_tab = Tab::Todas;
    Filtros m_filtros;
    Permissoes m_perm;
    QList<Conta> m_contas;
    std::vector<int> m_posicoes; // the rows shown: positions in m_contas, in the list's order
    AppDataTable<Conta>* m_tabela = nullptr;
    AppRowListModel<Conta>* m_listaModel = nullptr;
    bool m_tabelaPorVencimento = false; // the table was last handed its rows in the due-date order

private:
    // The tabs and the failure text of the kind; "Tentar novamente" of the boats reads every boat's accounts
    // and the boats again.
    static Opcoes completas(ProviderContainer& container, Opcoes opcoes) {
        for (const Tab t : L::abas())
            opcoes.abas.append({int(t), L::rotuloDaAba(t)});
        opcoes.frame.textoDeFalha = &L::textoDeFalha;
        QPointer<ProviderContainer> pc(&container);
        opcoes.frame.aoTentarBarcos = [pc] {
            if (pc) {
                pc->invalidate(L::familia());
                pc->invalidate(barcosProvider);
            }
        };
        return opcoes;
    }
    // The rows shown rising by the due date, made once per list, filters and tab: kept with the pass that
    // gave the positions while it is this screen's.
    std::vector<int> posicoesPorVencimento() {
        Passada* ultima = passadaAtual();
        if (!ultima)
            return porVencimento<L>(m_contas, m_posicoes);
        if (!ultima->porVencimento)
            ultima->porVencimento = porVencimento<L>(m_contas, ultima->posicoes, ultima->vencimentos);
        return *ultima->porVencimento;
    }
    // The keys of the dates and badges the rows show, from the pass that gave the positions while it is this
    // screen's.
    std::vector<AppTextKeys> chavesDosTextos() {
        const Passada* ultima = passadaAtual();
        if (!ultima)
            return {};
        return {{kColunaVencimento, ultima->chavesDasDatas}, {kColunaStatus, ultima->chavesDosRotulos}};
    }
    void mostrarContas(const QList<Conta>& contas) {
        // A reload that brings the very records of the last pass, each equal in its place (a write elsewhere
        // in the boat's finance reads every one of its lists again): what was made from that list (the pass,
        // the table's widths and order) holds for the new one, and is kept for it instead of made again. A
        // record with any field changed makes it all anew.
        Passada& ultima = ultimaPassada();
        if (!contas.isSharedWith(ultima.contas) && contas == ultima.contas) {
            AppDataTable<Conta>::keptNowFor(ultima.contas, contas);
            ultima.contas = contas;
        }
        // The list shown before is held until the new one shows: where this was its last holder (the
        // table's, the kept widths' and the pass's moved on), its thousands of records are freed off the
        // interface thread, not between the data and the frame.
        QList<Conta> antes = std::exchange(m_contas, contas);
        mostrar();
        if (antes.isDetached() && !antes.isEmpty())
            releaseOnPool(std::move(antes));
    }

    // What the last pass over a list gave (see mostrar).
    struct Passada {
        QList<Conta> contas;
        Filtros filtros;
        Tab tab = Tab::Todas;
        typename L::Totais totais;
        std::vector<int> posicoes;
        DiasDeVencimento vencimentos;
        std::vector<std::uint16_t> chavesDasDatas;   // per place in the list (chaveDaDataCurta)
        std::vector<std::uint16_t> chavesDosRotulos; // and of the status badges (L::chaveDoRotulo)
        std::optional<std::vector<int>>
            porVencimento; // the same rising by the due date, once the table asked
    };
    static Passada& ultimaPassada() {
        static Passada ultima = [] {
            recordCaches::registerForget([] { ultimaPassada() = {}; });
            return Passada();
        }();
        return ultima;
    }
    // The last pass, when it was over this list, filters and tab.
    Passada* passadaAtual() {
        Passada& ultima = ultimaPassada();
        if (m_contas.isEmpty() || !m_contas.isSharedWith(ultima.contas) || !(ultima.filtros == m_filtros) ||
            ultima.tab != m_tab)
            return nullptr;
        return &ultima;
    }
};
