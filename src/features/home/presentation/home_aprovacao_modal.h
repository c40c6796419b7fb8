#pragma once

#include "design/tokens/app_fixed_colors.h"
#include "features/home/presentation/home_view_models.h"
#include "shared/widgets/app_modal.h"

class QLabel;
class QWidget;
class QVBoxLayout;

// The approval modal, laid over the whole window in fixed colours of its own: the item, its amount and
// details, and (only for a user who may approve outgoing money) "Recusar" and "Autorizar". Escape, a tap
// on the backdrop and "×" close it without deciding; a tap inside the box does nothing.
class HomeAprovacaoModal : public AppModalPanel {
    Q_OBJECT
public:
    static constexpr int kLarguraMaxima = 340;
    static constexpr int kMargem = 20;
    static constexpr QRgb kFundo = AppFixed::kModalScrim;
    static constexpr QRgb kCaixa = AppFixed::kBrandNavy;

    HomeAprovacaoModal(QWidget* context, AprovacaoInfo info, bool podeAprovar);

    const AprovacaoInfo& info() const { return m_info; }
    // The permission went away while the modal is open: the information stays, the actions go.
    void setPodeAprovar(bool pode);
    QWidget* acoes() const { return m_acoes; }
    QWidget* botaoRecusar() const { return m_recusar; }
    QWidget* botaoAutorizar() const { return m_autorizar; }
    QWidget* botaoFechar() const { return m_fechar; }
    // The box, in the panel's coordinates (the rest of the panel is the backdrop).
    QRect caixa() const;

Q_SIGNALS:
    // A decision was taken; the modal closes before anything is sent.
    void decidido(DecisaoAprovacao decisao);

protected:
    QRect panelGeometry(const QRect& area) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void montarCabecalho(QVBoxLayout* col);
    void montarValor(QVBoxLayout* col);
    void montarLinhas(QVBoxLayout* col);
    void decidir(DecisaoAprovacao decisao);
    void posicionarCaixa();
    void restyle();

    AprovacaoInfo m_info;
    QWidget* m_caixa = nullptr;
    QWidget* m_acoes = nullptr;
    QWidget* m_recusar = nullptr;
    QWidget* m_autorizar = nullptr;
    QWidget* m_fechar = nullptr;
};
