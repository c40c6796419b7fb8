#pragma once

#include "features/barcos/data/barco.h"
#include "features/financeiro/data/financeiro_models.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "shared/pdf/export_guard.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_keyed_rows.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

class AppAsyncMultiSection;
class AppAsyncSectionBase;
class AppAsyncSources;
class AppPageScaffold;
class AppPageTopBar;
class AppMutation;
class Consumer;
class ProviderContainer;
class QLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Router;
template <typename T> class AppDataTable;

// Which reserve box a screen shows: its name, its line under the title and the origin key the service
// writes on the box's movements and expenses.
struct CaixaReservaConfig {
    QString titulo;
    QString subtitulo;
    QString origem;
    AppGlyph icone;
};
extern const CaixaReservaConfig kCaixa13Config;
extern const CaixaReservaConfig kCaixaFeriasConfig;
extern const CaixaReservaConfig kCaixaManutConfig;

// The boat a reserve screen shows: the one in view while it is still listed, else the first; "" without
// boats.
QString barcoDaReserva(const QList<Barco>& barcos, const QString& atual);
// The pending expenses of one reserve box, in the service's order; an expense without origin is in none.
QList<Despesa> pendentesDaReserva(const QList<Despesa>& pendentes, const QString& origem);

// One reserve box of a boat: its balance with entries and exits, the expenses that wait for approval and
// its movements with the running balance. The screen picks its own boat with its own chips and leaves the
// app-wide selected boat alone; it starts again from the first boat each time it opens.
class CaixaReservaScreen : public QWidget {
    Q_OBJECT
public:
    CaixaReservaScreen(ProviderContainer& container, Router& router, CaixaReservaConfig config,
                       QWidget* parent = nullptr);

    QString barcoId() const { return m_barcoId; }
    void escolherBarco(const QString& barcoId);
    // The expense's approval or refusal under way.
    bool processando(const QString& despesaId) const;
    void aprovar(const Despesa& d);
    void recusar(const Despesa& d);

    QWidget* chips() const { return m_chips; }
    QLabel* semBarcoLabel() const { return m_semBarco; }
    QLabel* saldoLabel() const { return m_saldo; }
    QLabel* entradasLabel() const { return m_entradas; }
    QLabel* saidasLabel() const { return m_saidas; }
    QWidget* pendentesCard() const { return m_pendentesCard; }
    QLabel* pendentesTitulo() const { return m_pendentesTitulo; }
    AppDataTable<CaixaLinha>* movimentos() const { return m_movimentos; }
    // The movements' loading and failure (the kit's section).
    AppAsyncSectionBase* movimentosSecao() const;
    QPushButton* pdfButton() const { return m_pdf; }
    bool gerandoPdf() const { return m_gerandoPdf; }
    // Lays the box's full statement out and opens it; a second tap while one is made does nothing.
    void exportarPdf();

private:
    void montarCartaoSaldo();
    void montarCartaoPendentes();
    void onInputs();
    void mostrarMovimentos(AppAsyncSources& s);
    void montarChips(const QList<Barco>& barcos);
    void estilizarChips();
    void montarPendentes();
    QWidget* linhaPendente(const QString& id);
    QWidget* botoesPendente(QWidget* linha, const QString& id);
    AppMutation* escritaDe(const QString& despesaId);
    // The keys on the expense's "Aprovar", while its row is there.
    void focarAprovacao(const QString& despesaId);
    void mostrarGerando();
    static QCoro::Task<> gerarPdf(QPointer<CaixaReservaScreen> self);
    void restyle();

    ProviderContainer& m_container;
    Router& m_router;
    CaixaReservaConfig m_config;
    Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QString m_barcoId;
    QList<Barco> m_barcos;
    QList<Despesa> m_pendentes;
    bool m_podeAprovar = false;
    QHash<QString, AppMutation*> m_escritas; // one per expense: its busy state and its intent's key
    QWidget* m_chips = nullptr;
    QLayout* m_chipsLayout = nullptr;
    QLabel* m_semBarco = nullptr;
    QLabel* m_saldoTitulo = nullptr;
    QLabel* m_saldo = nullptr;
    QLabel* m_entradas = nullptr;
    QLabel* m_saidas = nullptr;
    QWidget* m_pendentesCard = nullptr;
    QLabel* m_pendentesTitulo = nullptr;
    QVBoxLayout* m_pendentesLayout = nullptr;
    QWidget* m_pendentesCorpo = nullptr;
    AppKeyedRows m_linhasPendentes{
        nullptr}; // each pending expense's row (and the divider above it), by its id
    AppDataTable<CaixaLinha>* m_movimentos = nullptr;
    AppAsyncMultiSection* m_movimentosSecao = nullptr;
    QPushButton* m_pdf = nullptr;
    bool m_gerandoPdf = false;
    ExportGuard m_exportacao;
    bool m_podeExportar = false;
};
