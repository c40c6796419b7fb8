#pragma once

#include "features/viagens/data/models/viagem_dre.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class AppAsyncSources;
class ProviderContainer;
class Router;
class AppPageScaffold;
class AppPageTopBar;
class AppEmptyState;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// What the trip's income statement reads: its lines per section, the running balance of a table and the texts
// of each column. Pure, so the rules are tested without a screen.
namespace dre {

enum class Tipo { Receita, Despesa };

struct Secao {
    QString titulo;
    QList<Item> itens;
    Tipo tipo = Tipo::Despesa;
};

// One printed line of a table: the balance runs on across the table's sections.
struct Linha {
    int secao = 0;
    Item item;
    Tipo tipo = Tipo::Despesa;
    Dinheiro saldo;     // after this line
    QString valorTexto; // "—" for a value of 0 or below
    QString saldoTexto; // the sign tested before rounding
};
QList<Linha> linhas(const QList<Secao>& secoes);

QString valorTexto(Dinheiro valor);
QString saldoTexto(Dinheiro saldo);
// Revenue minus expenses, from the statement's totals.
Dinheiro liquido(const Valores& v);

// The subtitle: no trip, the trip still unknown, or its number.
QString subtitulo(const std::optional<QString>& viagemId, std::optional<qint64> numero);

} // namespace dre

// "DRE": one trip's income statement, read-only. Without a trip it only asks the user to open one.
class DreScreen : public QWidget {
    Q_OBJECT
public:
    DreScreen(ProviderContainer& container, Router& router, std::optional<QString> viagemId,
              QWidget* parent = nullptr);
    ~DreScreen() override;

private:
    void render(AppAsyncSources& s);
    void fill(const dre::Valores& v);

    ProviderContainer& m_container;
    Router& m_router;
    std::optional<QString> m_viagemId;
    class AppAsyncMultiSection* m_secao = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    AppPageTopBar* m_topbar = nullptr;
    QStackedLayout* m_stack = nullptr;
    AppEmptyState* m_empty = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_voltar = nullptr;
    class DreTabela* m_despesas = nullptr;
    class DreTabela* m_receitas = nullptr;
    QWidget* m_resumo = nullptr;
    std::optional<dre::Valores> m_mostrado;
};
