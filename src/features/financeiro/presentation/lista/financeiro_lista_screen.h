#pragma once

#include "core/state/consumer.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/lista/financeiro_lista_frame.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_data_table.h"
#include "shared/widgets/app_status_badge.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QVBoxLayout;

// A boat-level finance list screen (cash box, payables, receivables): the frame it fills, the data view it
// builds and the frame places, and its inputs. The screen builds its view, hands it over with montar() and
// starts with iniciar(); from then on it restyles on every face change and reads its inputs on every change.
class FinanceiroListaScreen : public QWidget {
    Q_OBJECT
public:
    ~FinanceiroListaScreen() override;

    AppAsyncSectionBase* barcosSection() const { return m_frame->barcosSection(); }

    void setVisible(bool visible) override;

protected:
    FinanceiroListaScreen(ProviderContainer& container, Router& router, const QString& nome,
                          FinanceiroListaFrame::Opcoes opcoes, QWidget* parent);

    // The data view, how the table (from 1024 wide) and the list the frame switches between are built and
    // placed (each when its face first shows), and how the present rows reach the one that shows.
    void montar(QWidget* dados, std::function<QWidget*(bool tabela)> criarVista,
                std::function<void(bool tabela)> alimentar);
    void iniciar();

    virtual void restyle() = 0;
    virtual void onInputs() = 0;
    // What depends on the width, made as the screen shows, before its layout first runs.
    virtual void antesDeMostrar();

    ProviderContainer& m_container;
    Router& m_router;
    FinanceiroListaFrame* m_frame = nullptr;
    Consumer* m_consumer = nullptr;
    QWidget* m_dados = nullptr;
};

// A wrapping label, named when `nome` is given.
QLabel* rotuloLista(const QString& texto, const QString& nome = {});

// An empty data view ("dados") and its column.
QVBoxLayout* novaVistaDeDados(QWidget*& dados);

// A cash statement line's signed amount: in the success colour for an entry, the danger colour otherwise.
AppDataCell celulaValorDoCaixa(const CaixaLinha& l);

// A badge's colours in a list row's trailing pill, by the status variant.
AppBadgeTones tonsDaVariante(AppBadgeVariant variante);

// The id and name of each registered item of a list holder (suppliers, buyers); empty while it loads or
// after a failed read.
template <class P> QList<std::pair<QString, QString>> lerIdsENomes(Consumer& consumer, const P& provider) {
    QList<std::pair<QString, QString>> lista;
    if (const auto* lido = AppAsyncSectionBase::shownValue(consumer.watch(provider)))
        for (const auto& item : *lido)
            lista.append({item.id, item.nome});
    return lista;
}

// The filter card of a finance list: a label over the first filter (a widget the screen made), the two date
// buttons and "Limpar filtros". The screen keeps the filters; the card hands back what the user picks.
struct CartaoDeFiltros {
    struct Acoes {
        // The filter's start (`inicio`) or end date now, and a date picked for it.
        std::function<std::optional<QDate>(bool inicio)> data;
        std::function<void(bool inicio, const QDate& data)> escolherData;
        std::function<void()> limpar;
    };
    CartaoDeFiltros(QWidget* tela, const QString& rotulo, QWidget* primeiro, Acoes acoes);

    // The date buttons' texts ("De …", "Ate …", or "Data inicial" and "Data final") and "Limpar filtros",
    // shown while any filter is set.
    void mostrar(const std::optional<QDate>& inicio, const std::optional<QDate>& fim, bool ativos,
                 const std::function<QString(const QDate&)>& formato) const;

    QWidget* card = nullptr;
    QPushButton* inicio = nullptr;
    QPushButton* fim = nullptr;
    QPushButton* limpar = nullptr;
};
