#pragma once

#include "features/cadastros/data/acerto_config.h"
#include "features/relatorios/data/rel_dre_regras.h"
#include "shared/widgets/app_keyed_rows.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

// The Anual Acumulado report's sections: each year's figures with the accumulated line and the averages, and
// for a single boat each owner-side receiver's part.
class RelAnualQuadro : public QWidget {
    Q_OBJECT
public:
    explicit RelAnualQuadro(QWidget* parent = nullptr);
    // `resumo`: the accumulated line, the yearly and the monthly average. Filled again only when the lines,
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
    // Fills the line `rotulo` of a block, its text kept for textoDe().
    void linha(QWidget* bloco, const QString& dono, const QString& rotulo, Dinheiro valor, const QColor& cor);

    // The years' and the summary's blocks, and each receiver's, kept by key across fills.
    AppKeyedRows m_blocosAnuais{nullptr};
    QWidget* m_receptoresBox;
    AppKeyedRows m_blocosReceptores{nullptr};
    QList<RelLinhaAnual> m_linhas;
    QList<AcertoReceptor> m_receptores;
    QHash<QString, QString> m_textos;
    int m_face = -1;
    bool m_montado = false;
};
