#pragma once

#include "core/permissions/app_permission.h"
#include "features/barcos/data/barco.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_scroll_area.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class AppPageBottomNav;
class AppPageScaffold;
class AppPageTopBar;
class Consumer;
class ProviderContainer;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Router;

// The frame every boat-level finance list shares: the page scaffold with its narrow bars ("financeiro" as the
// current navigation entry) and its wide heading, the boats section around the body, the section of the
// boat's data (one per key; the data view moves from one to the next), the way back, and the switch between
// the table (from 1024 wide) and the list. The screen builds its data view and its rows; the frame places
// them.
class FinanceiroListaFrame : public QObject {
    Q_OBJECT
public:
    static constexpr int kConteudoMaximo = 800;
    static constexpr int kLarguraTabela = 1024;

    struct Opcoes {
        // The narrow top bar's title and subtitle; the wide heading's subtitle too.
        QString titulo;
        QString subtitulo;
        // The wide heading's title; the top bar's when empty.
        QString tituloPagina;
        // The ways back: an arrow on the top bar (in place of the home icon), "Voltar" at the wide heading
        // and, in narrow windows, "Voltar" under the page.
        bool voltarNaBarra = true;
        bool voltarNoTopo = true;
        bool voltarNoRodape = true;
        // "Tentar novamente" of the boats section; none: the boats' failure has no retry.
        std::function<void()> aoTentarBarcos;
        // Under the loading indicator of the boats and of the boat's list; empty: the indicator alone.
        QString carregandoBarcos;
        QString carregandoDados;
        // How a failed read of the boats or of the boat's list reads; none: the holder's text.
        std::function<QString(const QString&, const FailureInfo&)> textoDeFalha;
    };

    // The frame fills `tela` (which must have no layout yet) and lives as its child.
    FinanceiroListaFrame(QWidget* tela, ProviderContainer& container, Router& router, Opcoes opcoes);
    ~FinanceiroListaFrame() override;

    AppPageScaffold* scaffold() const { return m_scaffold; }
    AppPageTopBar* topbar() const { return m_topbar; }
    AppPageBottomNav* nav() const { return m_nav; }
    // The column inside the boats section, where the data section and anything around it go.
    QVBoxLayout* corpo() const { return m_corpo; }
    AppAsyncSectionBase* barcosSection() const { return m_barcosSection; }
    // The narrow "Voltar" under the page; none without a way back.
    QPushButton* voltarRodape() const { return m_voltar; }

    // The data view the screen built; the frame keeps it (also while no section holds it) and deletes it.
    void setDados(QWidget* dados);
    QWidget* dados() const { return m_dados; }

    // A data section for another key: it watches `provider`, fills the data view through `onData` and
    // takes the place `posicao` of `layout` (the body when none); the previous section goes. The screen
    // decides when the key changed.
    template <class T, class P>
    AppAsyncSectionBase* trocarSecao(const P& provider, std::function<void(const T&)> onData,
                                     AppAsyncSectionBase::Options opcoes, int posicao, const QString& nome,
                                     QBoxLayout* layout = nullptr) {
        AppAsyncSectionBase* antiga = m_secao;
        if (antiga)
            m_dados->setParent(nullptr);
        m_secao =
            new AppAsyncSection<T>(m_container, provider, m_dados, std::move(onData), std::move(opcoes));
        m_secao->setObjectName(nome);
        inserirSecao(layout ? layout : corpoBox(), posicao);
        delete antiga;
        return m_secao;
    }
    // The section of a list read per boat (`familia` keyed by the boat; none reads every boat's): a reload
    // shows the loading state and a failed one its error, whose "Tentar novamente" reads the boat's finance
    // again (or the list of every boat) and the boats.
    template <class T, class F>
    AppAsyncSectionBase* trocarSecaoDoBarco(const F& familia, const std::optional<QString>& barcoId,
                                            std::function<void(const T&)> onData, int posicao,
                                            const QString& nome) {
        AppAsyncSectionBase::Options opcoes;
        opcoes.whileReloading = AppAsyncSectionBase::WhileReloading::ShowLoading;
        opcoes.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::ShowError;
        opcoes.loadingView = AppAsyncSectionBase::captionedSpinner(m_carregandoDados);
        opcoes.errorText = m_textoDeFalha;
        QPointer<ProviderContainer> pc(&m_container);
        const F* definicao = &familia;
        opcoes.onRetry = [pc, barcoId, definicao] {
            if (!pc)
                return;
            if (barcoId)
                invalidateFinanceiroBarco(*pc, *barcoId);
            else
                pc->invalidate(*definicao);
            pc->invalidate(barcosProvider);
        };
        return trocarSecao<T>(familia(barcoId), std::move(onData), std::move(opcoes), posicao, nome);
    }
    // The section of a list read per boat that follows the boat in view (payables, receivables): a new boat
    // gets a section of its own ("contasSection", first in the body); the boat it watches keeps its own.
    template <class T, class F>
    void seguirBarco(const F& familia, const std::optional<QString>& barcoId,
                     std::function<void(const T&)> onData) {
        if (m_barcoDaSecao && *m_barcoDaSecao == barcoId)
            return;
        m_barcoDaSecao = barcoId;
        trocarSecaoDoBarco<T>(familia, barcoId, std::move(onData), 0, QStringLiteral("contasSection"));
    }
    // No data section (no boat): the data view waits outside.
    void removerSecao();
    AppAsyncSectionBase* secao() const { return m_secao; }

    // The table from 1024 wide, the list below it; the narrow "Voltar" with the list. `criar` builds the
    // table (`tabela` true) or the list and places it: only the one of the face that shows is built, the
    // other when the face switches (or when vista() asks for it).
    void setVistas(std::function<QWidget*(bool tabela)> criar);
    // The table or the list, built now when it was not (hidden unless its face shows).
    QWidget* vista(bool tabela);
    bool largo() const;
    void syncLargura();
    // The screen shows now at the width it shows with: its face is built, fed and placed before its layout
    // first runs, not laid out as it was and then again at the resize the show sends.
    void antesDeMostrar();
    // How the screen puts its present rows into the table (`tabela` true) or the list. Only the view that
    // shows is fed: linhasMudaram() feeds it at once (or, before the screen shows, when it shows), and the
    // other takes the rows when a width change shows it.
    void setAlimentar(std::function<void(bool tabela)> alimentar);
    void linhasMudaram();

    // The boat in view: none while the boats load (`pronto` false) or when there are none; otherwise the
    // selected boat, or the first when none or an unknown one is selected. The boat chip shows once the boats
    // are known (with `chipComBarcos`, only when there is one).
    struct BarcoEmVista {
        bool pronto = false;
        std::optional<Barco> barco;

        std::optional<QString> id() const { return barco ? std::optional<QString>(barco->id) : std::nullopt; }
        std::optional<QString> nome() const {
            return barco ? std::optional<QString>(barco->nome) : std::nullopt;
        }
    };
    BarcoEmVista lerBarco(Consumer& consumer, bool chipComBarcos = false);

    // The signed-in user's permission map (none while it loads or failed) and role (empty while unknown).
    using Permissoes = AcessoUsuario;
    static Permissoes lerPermissoes(Consumer& consumer);

    // The totals' cells in rows of `porLinha`, in their order.
    static void disporCelulas(QGridLayout* grade, const QList<QWidget*>& celulas, int porLinha);
    // The two date buttons of a filter ("Data inicial", "Data final"), sharing the width and giving way in
    // narrow windows.
    static QHBoxLayout* botoesDeData(QPushButton*& inicio, QPushButton*& fim);
    // The look of a notice line under the filters, in the page's colours.
    static QString estiloNota(const QWidget* contexto);
    // Sets a widget's style sheet when it differs from the one it has: setting the same one again would
    // only restyle the widget and its children for nothing (a screen restyles on every face change).
    static void estilizar(QWidget* widget, const QString& estilo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void inserirSecao(QBoxLayout* layout, AppAsyncSectionBase* secao, int posicao);
    QBoxLayout* corpoBox() const;
    void inserirSecao(QBoxLayout* layout, int posicao) { inserirSecao(layout, m_secao, posicao); }

    QWidget* m_tela;
    ProviderContainer& m_container;
    QString m_carregandoDados;
    std::function<QString(const QString&, const FailureInfo&)> m_textoDeFalha;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    AppPageBottomNav* m_nav = nullptr;
    QVBoxLayout* m_corpo = nullptr;
    AppAsyncSectionBase* m_barcosSection = nullptr;
    AppAsyncSectionBase* m_secao = nullptr;
    std::optional<std::optional<QString>> m_barcoDaSecao; // the boat seguirBarco's section watches
    QPointer<QWidget> m_dados;
    QPointer<QPushButton> m_voltar;
    std::function<QWidget*(bool tabela)> m_criarVista;
    QPointer<QWidget> m_tabela;
    QPointer<QWidget> m_lista;
    std::function<void(bool tabela)> m_alimentar;
    bool m_tabelaEmDia = true;
    bool m_listaEmDia = true;
    bool m_aMostrar = false; // inside antesDeMostrar(): the screen is as good as shown
    void alimentarVisivel();
    bool mostra() const;
};
