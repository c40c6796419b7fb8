#pragma once

#include "features/home/data/home_manutencao.h"
#include "features/home/presentation/cards/home_cartao_section.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <memory>

class AppColorsOf;

class AppCardFooterButton;
class AppDialog;
class AppFigureRow;
class AppIconHeading;
class AppKeyedRows;
class HomePdfExportRow;

// "Fechamento Manutenção · <year>": this year's projected (or closed) distribution of the boat's
// maintenance box, the earlier closings, its document and, for administrators, the year's closing.
// Two sections, one inside the other: the balance (its loading and failure read as the balance's own row)
// and, under it, the figures, which a projection cannot show before the settlement settings answered.
class HomeManutencaoCard : public HomeCartaoSection {
    Q_OBJECT
public:
    explicit HomeManutencaoCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    ~HomeManutencaoCard() override;
    HomePdfExportRow* pdfRow() const { return m_pdfRow; }
    // The section under the balance, over the figures.
    AppAsyncSectionBase* secaoFiguras() const { return m_figuras; }

Q_SIGNALS:
    // The closing's confirmation, once shown (tests answer it).
    void dialogoAberto(AppDialog* dialog);

private:
    QWidget* montarFiguras();
    void preencherSaldo(AppAsyncSources& s);
    void preencherFiguras(AppAsyncSources& s);
    void preencherDistribuicao(const ManutencaoFechamentoPdfData& d, double saldo, bool positivo,
                               const AppColorsOf& c);
    void preencherListas(const ManutencaoFechamentoPdfData& d,
                         const QList<ManutencaoFechamentoPersistido>& fechamentos, int ano);
    void semFiguras();
    void alternar();
    QCoro::Task<void> fecharAno(QString barcoId, ManutencaoFechamentoPdfData d);

    AppIconHeading* m_titulo = nullptr;
    AppAsyncMultiSection* m_figuras = nullptr;
    AppFigureRow* m_semBarco = nullptr;
    AppCardFooterButton* m_alternar = nullptr;
    AppFigureRow* m_saldo = nullptr;
    AppFigureRow* m_proximoAno = nullptr;
    AppFigureRow* m_mestre = nullptr;
    AppFigureRow* m_dono = nullptr;
    AppFigureRow* m_carrega = nullptr;
    QWidget* m_fundoDono = nullptr;
    QWidget* m_fundoCarrega = nullptr;
    AppCardFooterButton* m_fecharAno = nullptr;
    QWidget* m_vaoFechar = nullptr;
    HomePdfExportRow* m_pdfRow = nullptr;
    QWidget* m_receptores = nullptr;
    std::unique_ptr<AppKeyedRows> m_linhasReceptores;
    QWidget* m_anteriores = nullptr;
    std::unique_ptr<AppKeyedRows> m_linhasAnteriores;
    // What "Fechar ano" sends: the figures shown.
    QString m_barcoId;
    ManutencaoFechamentoPdfData m_dados;
};
