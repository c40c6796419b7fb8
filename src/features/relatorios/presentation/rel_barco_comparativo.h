#pragma once

#include "core/numeros/dinheiro.h"
#include "features/barcos/data/barco.h"
#include "shared/widgets/app_keyed_rows.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class RelResumoCard;

// The Por Barco report's comparison: with two or more boats the consolidated card and the ranking's title,
// then each boat's revenue, expenses and result, ranked by result, the leader marked.
class RelBarcoComparativo : public QWidget {
    Q_OBJECT
public:
    explicit RelBarcoComparativo(QWidget* parent = nullptr);
    // The chosen boats (in the list's order), their figures and the ranking. Filled again only when they or
    // the theme changed.
    void setBarcos(const QList<Barco>& escolhidos, const QHash<QString, QMap<QString, Dinheiro>>& agregados,
                   const QList<Barco>& ranking);

    QWidget* consolidado() const { return m_consolidado; }
    // The consolidated result; empty while hidden.
    QString consolidadoTexto() const;
    // The ranked cards as shown: name, position text (empty with one boat), result text.
    struct Cartao {
        QString nome;
        QString posicao;
        QString resultado;
        bool lider = false;
    };
    QList<Cartao> cartoes() const { return m_cartoes; }

private:
    static QWidget* novoCartao();
    void preencherCartao(QWidget* card, const Barco& b, const QMap<QString, Dinheiro>& a, int posicao,
                         bool varios);

    QWidget* m_consolidado;
    RelResumoCard* m_resumo;
    QLabel* m_rankingTitulo;
    AppKeyedRows m_cartoesPorBarco{nullptr}; // each ranked boat's card, by the boat's id
    QList<Cartao> m_cartoes;
    QString m_assinatura;
};
