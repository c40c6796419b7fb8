#pragma once

#include "features/cadastros/data/cadastro_items.h"
#include "features/viagens/data/models/conferencia_item.h"
#include "shared/widgets/app_sheet.h"

#include <QList>
#include <QWidget>
#include <optional>

class AppButton;
class AppSpinner;
class AppStatusBadge;
class AppTextField;
class QLabel;
class QPropertyAnimation;
class QToolButton;

// The landing conference's pieces. They keep no state: the screen hands them what to draw and hears every
// action through their signals.

// "+4 un" for a difference of zero or more, "-4 un" below zero.
QString fmtDiferenca(double diferenca);

// One fish of the conference: produced against counted, the check, and the justification of a difference.
class ItemConferenciaCard : public QWidget {
    Q_OBJECT
public:
    explicit ItemConferenciaCard(QWidget* parent = nullptr);

    // `podeDesbloquear`: a checked item may be unchecked here.
    void mostrar(const ItemConferencia& item, bool readOnly, bool podeDesbloquear);

    AppTextField* qtd() const { return m_qtd; }
    AppTextField* justificativa() const { return m_justificativa; }
    AppButton* okButton() const { return m_ok; }
    QToolButton* cadeado() const { return m_cadeado; }
    QToolButton* seta() const { return m_seta; }
    QWidget* area() const { return m_area; }
    QString nome() const;
    QString lancado() const;
    bool adicionadoVisivel() const;
    // "Diferença: -4 un", or empty when the line is not shown.
    QString diferenca() const;
    QColor diferencaCor() const { return m_corDiferenca; }
    QColor corDaBorda() const { return m_borda; }

Q_SIGNALS:
    void qtdEditada(const QString& texto);
    void justificativaEditada(const QString& texto);
    void conferir();
    void alternar();
    void desbloquear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void animarArea(bool abrir);

    QLabel* m_nome;
    AppStatusBadge* m_adicionado;
    QLabel* m_lancado;
    AppTextField* m_qtd;
    AppButton* m_ok;
    QLabel* m_check;
    QToolButton* m_cadeado;
    QToolButton* m_seta;
    QWidget* m_area;
    QLabel* m_diferenca;
    AppTextField* m_justificativa;
    QPropertyAnimation* m_animacao = nullptr;
    QColor m_borda;
    QColor m_corDiferenca;
    bool m_readOnly = false;
    bool m_conferido = false;
    bool m_desbloqueavel = false;
    bool m_expandido = false;
    bool m_primeira = true;
    // The state tokens of the last draw, so a theme change can redraw them.
    int m_bordaEstado = 0;
    int m_diferencaEstado = 0;
};

// Produced, counted and their difference.
class TotaisConferenciaCard : public QWidget {
    Q_OBJECT
public:
    explicit TotaisConferenciaCard(QWidget* parent = nullptr);
    void mostrar(double lancado, double conferido, double diferenca);
    QString lancado() const;
    QString conferido() const;
    QString diferenca() const;
    QColor diferencaCor() const;

private:
    void restyle();
    QLabel* m_lancado;
    QLabel* m_conferido;
    QLabel* m_diferenca;
    QList<QLabel*> m_rotulos;
    double m_valorDiferenca = 0;
};

// "Conferência confirmada — somente visualização".
class ConfirmadaBanner : public QWidget {
    Q_OBJECT
public:
    explicit ConfirmadaBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    QLabel* m_icone;
    QLabel* m_texto;
};

// "Editar conferência" and "Reabrir", each when allowed.
class ManutencaoConferenciaRow : public QWidget {
    Q_OBJECT
public:
    explicit ManutencaoConferenciaRow(QWidget* parent = nullptr);
    void mostrar(bool podeEditar, bool podeExcluir);
    AppButton* editar() const { return m_editar; }
    AppButton* reabrir() const { return m_reabrir; }

Q_SIGNALS:
    void editarPedido();
    void reabrirPedido();

private:
    AppButton* m_editar;
    AppButton* m_reabrir;
};

// The confirm button (faded while not every item is checked, a spinner while busy) and "Cancelar".
class ConferenciaActionRow : public QWidget {
    Q_OBJECT
public:
    explicit ConferenciaActionRow(QWidget* parent = nullptr);
    void mostrar(const QString& rotulo, bool habilitado, bool ocupado);
    AppButton* confirmar() const { return m_confirmar; }
    AppButton* cancelar() const { return m_cancelar; }
    QString rotulo() const { return m_rotulo; }
    bool habilitado() const { return m_habilitado; }
    bool ocupado() const { return m_ocupado; }

Q_SIGNALS:
    void confirmarPedido();
    void cancelarPedido();

private:
    AppButton* m_confirmar;
    AppButton* m_cancelar;
    AppSpinner* m_spinner;
    QString m_rotulo;
    bool m_habilitado = false;
    bool m_ocupado = false;
};

// The species not yet in the conference, one per line; closes with the one tapped.
class SelecionarPeixeSheet : public AppSheet {
    Q_OBJECT
public:
    SelecionarPeixeSheet(QWidget* context, QList<PeixeItem> especies);
    const std::optional<PeixeItem>& escolhido() const { return m_escolhido; }
    // Taps the species at a row (what a tap on the list does).
    void escolher(int row);
    int count() const { return int(m_especies.size()); }

private:
    QList<PeixeItem> m_especies;
    std::optional<PeixeItem> m_escolhido;
};
