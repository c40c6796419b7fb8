#pragma once

#include "features/viagens/data/models/viagem.h"

#include <QHash>
#include <QWidget>
#include <optional>

class AppAsyncMultiSection;
class AppAsyncSectionBase;
class AppAsyncSources;
class AppPageScaffold;
class AppPageTopBar;
class AppRowList;
class Consumer;
class ProviderContainer;
class QLabel;
class QWidget;
class QVBoxLayout;
class Router;
template <typename T> class AppRowListModel;

// The released trips: from the closed conference on (the closed and settled ones included), in order.
QList<Viagem> viagensLiberadas(const QList<Viagem>& viagens);
// The status line of a trip row.
QString statusLinhaVenda(const ViagemStatus& status);
// The title of each trip row by trip id: "Viagem N", with " · " and the boat's name where another boat has a
// trip of the same number in the list (the two rows would read the same).
QHash<QString, QString> titulosLinhasVenda(const QList<Viagem>& viagens,
                                           const QHash<QString, QString>& barcos);

// The entry to sales: the trips of every boat released for sales, those still waiting for their sales and
// those whose sales are finished, each opening the sale entry or the consolidation.
class VendasScreen : public QWidget {
    Q_OBJECT
public:
    VendasScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
                 QWidget* parent = nullptr);
    ~VendasScreen() override;

    AppRowList* lista() const { return m_lista; }
    QLabel* pendentes() const { return m_pendentes; }
    QLabel* fechadas() const { return m_fechadas; }
    QLabel* mensagem() const { return m_mensagem; }
    // Loading and a failed read of the trips, as the kit's section shows them.
    AppAsyncSectionBase* secao() const;
    AppPageScaffold* scaffold() const { return m_scaffold; }

private:
    void montarFiguras();
    void montarLista(QVBoxLayout* cl);
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_id;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QLabel* m_pendentes = nullptr;
    QLabel* m_fechadas = nullptr;
    QLabel* m_mensagem = nullptr;
    AppAsyncMultiSection* m_secao = nullptr;
    AppRowList* m_lista = nullptr;
    AppRowListModel<Viagem>* m_modelo = nullptr;
    QHash<QString, QString> m_titulos; // by trip id
};
