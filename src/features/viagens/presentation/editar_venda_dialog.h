#pragma once

#include "features/cadastros/data/cadastro_items.h"
#include "features/viagens/data/models/viagem_vendas.h"
#include "features/viagens/presentation/venda_fechada.h"
#include "shared/widgets/app_dialog.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

class AppTextField;
class QComboBox;
class QLabel;
class QVBoxLayout;

// One line of the edit dialog as typed.
struct LinhaEdicao {
    QString produto;
    QString qtd;
    QString kg;
    QString preco;
};

// The update body of an edited sale, or the message that refuses it (naming the faulty line). Amounts are
// read the pt-BR way of the sale entry; a by-product line needs weight and price only; the date must be a
// real dd/mm/yyyy date and goes as yyyy-mm-dd.
std::variant<VendaEnvio, QString> corpoEdicaoVenda(const std::optional<QString>& compradorId,
                                                   const QString& data, const QList<LinhaEdicao>& linhas,
                                                   const QString& justificativa,
                                                   const QList<PeixeItem>& peixes);

// The edit dialog of one sale; its checks run before it closes, so nothing typed is lost.
class EditarVendaDialog : public AppDialog {
    Q_OBJECT
public:
    EditarVendaDialog(QWidget* context, const VendaFechada& venda, const QList<PeixeItem>& peixes,
                      const QList<CompradorItem>& compradores);
    QComboBox* cliente() const { return m_cliente; }
    AppTextField* data() const { return m_data; }
    AppTextField* justificativa() const { return m_justificativa; }
    QList<LinhaEdicao> linhas() const;
    int linhaCount() const { return int(m_linhas.size()); }
    // The editors of line n (0 produto combo is separate): 0 qtd, 1 kg, 2 preço.
    AppTextField* campo(int linha, int qual) const;
    QComboBox* produto(int linha) const;
    void adicionarLinha(const LinhaEdicao& linha = {});
    void removerLinha(int linha);
    std::optional<VendaEnvio> corpo() const { return m_corpo; }
    QLabel* erro() const { return m_erro; }

private:
    struct Linha {
        QWidget* bloco;
        QComboBox* produto;
        AppTextField* qtd;
        AppTextField* kg;
        AppTextField* preco;
    };
    void renumerar();
    void validar();

    QStringList m_produtos;
    QList<PeixeItem> m_peixes;
    std::optional<QString> m_compradorId;
    QComboBox* m_cliente;
    AppTextField* m_data;
    AppTextField* m_justificativa;
    QVBoxLayout* m_linhasLayout;
    QList<Linha> m_linhas;
    QLabel* m_erro;
    std::optional<VendaEnvio> m_corpo;
};
