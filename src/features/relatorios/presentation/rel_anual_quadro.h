#pragma once

#include "features/cadastros/data/acerto_config.h"
#include "features/relatorios/data/rel_dre_regras.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

// The Anual Acumulado report's sections: each year's figures with the accumulated line and the averages, and
// for a single boat each owner-side receiver's part.
class RelAnualQuadro : public QWidget {
    Q_OBJECT
public:
    explicit RelAnualQuadro(QWidget* parent = nullptr);
    // `resumo`: the accumulated line, the yearly and the monthly average. Built again only when the lines,
    // the receivers or the face (theme, width) changed.
    void setLinhas(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo,
                   const QList<AcertoReceptor>& receptores);
    // The year lines, then the three summary lines, as last shown.
    const QList<RelLinhaAnual>& linhas() const { return m_linhas; }
    const QList<AcertoReceptor>& receptores() const { return m_receptores; }
    // The texts as shown ("Tripulação" of "2024", say).
    QString textoDe(const QString& linha, const QString& metrica) const;

private:
    void montar(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo);
    void montarAnos(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo);
    void montarReceptores(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo);
    // A line of a block, its text kept for textoDe().
    void linha(QVBoxLayout* v, const QString& dono, const QString& rotulo, Dinheiro valor, const QColor& cor,
               bool enfatizada);

    QVBoxLayout* m_resumoAnual;
    QWidget* m_receptoresBox;
    QVBoxLayout* m_receptoresLista;
    QList<RelLinhaAnual> m_linhas;
    QList<AcertoReceptor> m_receptores;
    QHash<QString, QString> m_textos;
    int m_face = -1;
    bool m_montado = false;
};
