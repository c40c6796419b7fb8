#pragma once

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QList>
#include <QListView>
#include <QString>
#include <optional>

// One line of a register list: a letter header, or the row of the item at `index` in the screen's list,
// with the actions the user may take on it.
struct RegistroLinha {
    QString letra; // a header when not empty
    int index = -1;
    QString titulo;
    QString subtitulo;
    std::optional<bool> ativo; // "Inativo" badge when false; no badge without a flag
    bool pin = false, editar = false, alternar = false, excluir = false;

    bool isHeader() const { return !letra.isEmpty(); }
};

enum class AcaoRegistro { Pin, Editar, Alternar, Excluir };

class RegistroListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_linhas.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    void setLinhas(QList<RegistroLinha> linhas);
    const QList<RegistroLinha>& linhas() const { return m_linhas; }

private:
    QList<RegistroLinha> m_linhas;
};

// The rows of a register card, painted from the model (never one widget per row), as tall as all its rows.
// From a window 1024 wide the actions are one "Ações" menu per row; narrower, one small button per action.
// "Excluir" asks "Finalizar exclusão?" first and is reported only when confirmed while the list still
// exists.
class RegistroList final : public QListView {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 30;
    static constexpr int kRowHeight = 50;
    static constexpr int kRowHeightTwoLines = 62;
    static constexpr int kButton = 32;

    explicit RegistroList(QWidget* parent = nullptr);

    void setLinhas(QList<RegistroLinha> linhas);
    const QList<RegistroLinha>& linhas() const { return m_model->linhas(); }
    // The labels of a line's actions, in the order offered ("Gerar PIN", "Editar", "Inativar"/"Ativar",
    // "Excluir").
    QStringList acoesDe(int linha) const;
    // Runs an action as a tap would (the delete asks first).
    void acionar(int linha, AcaoRegistro acao);
    bool isWide() const;
    // Where a line's action buttons (narrow) or menu button (wide) are drawn.
    QList<QPair<AcaoRegistro, QRect>> botoes(int linha) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void acao(AcaoRegistro acao, int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ajustarAltura();
    void abrirMenu(int linha, const QPoint& onde);

    RegistroListModel* m_model;
};

// The final confirmation of a delete: "Finalizar exclusão?" naming the item; true only when confirmed.
QCoro::Task<bool> confirmarExclusaoFinal(QWidget* context, QString nome);
