#pragma once

#include "features/viagens/data/models/viagem_vendas.h"
#include "shared/widgets/app_keyed_rows.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

class QVBoxLayout;
class RelResumoCard;

// The Por Viagem report's statement of one trip: its result over revenue and expenses, the expense and
// revenue sections with their lines, and the result card.
class RelViagemDre : public QWidget {
    Q_OBJECT
public:
    explicit RelViagemDre(QWidget* parent = nullptr);
    // Filled again only when the statement or the face (theme, width) changed; its widgets are kept.
    void setDre(const ViagemDre& dre);

    QString resultadoTexto() const;
    QString receitaTexto() const;
    QString despesaTexto() const;
    QString liquidaTexto() const;
    // The sections shown, in order, each with its total text.
    QList<std::pair<QString, QString>> secoes() const { return m_secoesMostradas; }
    // The lines of a section: title, subtitle, value text.
    QList<QStringList> linhasDe(const QString& secao) const { return m_linhas.value(secao); }

private:
    void montar(const ViagemDre& dre);

    RelResumoCard* m_resumo;
    AppKeyedRows m_secoes{nullptr}; // each section that has lines, by its title
    RelResumoCard* m_resultadoCard;
    std::optional<ViagemDre> m_mostrado;
    int m_face = -1;
    QList<std::pair<QString, QString>> m_secoesMostradas;
    QHash<QString, QList<QStringList>> m_linhas;
};
