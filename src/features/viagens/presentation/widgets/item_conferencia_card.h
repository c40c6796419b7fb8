#pragma once

#include "features/viagens/data/models/conferencia_item.h"
#include "features/viagens/presentation/widgets/conferencia_diferenca.h"

#include <QColor>
#include <QWidget>

class AppButton;
class AppStatusBadge;
class AppTextField;
class QLabel;
class QPropertyAnimation;
class QToolButton;

// One fish of the landing conference: produced against counted, the check, and the justification of a
// difference. It keeps no state: the screen hands it what to draw and hears every action through its signals.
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
    enum class Borda { Neutra, Sucesso, Aviso };

    void restyle();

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
    // The state of the last draw, so a theme change can redraw it.
    Borda m_bordaEstado = Borda::Neutra;
    DiferencaTom m_diferencaTom = DiferencaTom::Sucesso;
};
