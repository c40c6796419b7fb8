#pragma once

#include "features/relatorios/data/relatorios_providers.h"

#include <QWidget>

class AppAsyncSources;
class ProviderContainer;
class QLabel;
class RelContentStates;
class RelExportBar;
class RelFiltrosCard;
class RelNavyCol;
class Router;

// "05 Mar/24" of a yyyy-MM-dd text (a time after it is ignored); a text that is not a date comes back as it
// came.
QString relFmtDateShort(const QString& text);
// "1 viagem", "3 viagens".
QString relViagensChip(int n);

// The trips of the period as one painted list: a row per summary (number, "Viagem N", the short date, the
// signed result), only the rows in view painted, so a period of thousands of trips costs one widget.
class RelViagensLista : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 56;
    explicit RelViagensLista(QWidget* parent = nullptr);
    void setResumos(QList<RelatorioDreViagemResumo> resumos);
    const QList<RelatorioDreViagemResumo>& resumos() const { return m_resumos; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RelatorioDreViagemResumo> m_resumos;
};

// "/rel-periodo": the closed trips' income statements of a year or a range of months, for one boat or all
// boats: the summed result, revenue and expenses, the trips newest first, and the PDF of the same report.
class RelPeriodoScreen : public QWidget {
    Q_OBJECT
public:
    RelPeriodoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelFiltrosCard* filtros() const { return m_filtros; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    RelViagensLista* lista() const { return m_lista; }
    QString resultadoTexto() const;
    QColor resultadoCor() const;
    QString chipTexto() const;
    QString receitaTexto() const;
    QString despesaTexto() const;

Q_SIGNALS:
    // After each render of the content.
    void rendered();

private:
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    RelFiltrosCard* m_filtros;
    RelContentStates* m_states;
    QLabel* m_chip;
    QLabel* m_resultado;
    RelNavyCol* m_receita;
    RelNavyCol* m_despesa;
    QLabel* m_despVar;
    QLabel* m_despFix;
    RelViagensLista* m_lista;
    RelExportBar* m_export;
    QList<RelatorioDreViagemResumo> m_mostrados;
    bool m_temMostrados = false;
};
