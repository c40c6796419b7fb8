#pragma once

#include "design/tokens/app_colors.h"

#include <QAbstractListModel>
#include <QListView>
#include <memory>
#include <vector>

// How a report's list paints its rows: a row's height at a width, and the row itself.
class RelPintorLinhas {
public:
    virtual ~RelPintorLinhas() = default;
    virtual int altura(int linha, int largura) const = 0;
    virtual void pintar(QPainter& p, const QRect& rect, int linha, const AppColorsOf& c) const = 0;
};

// The rows of a report's list, as the answer gave them; a new answer replaces them all.
template <class T> class RelListaModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_linhas.size());
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    void setLinhas(QList<T> linhas) {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }
    const QList<T>& linhas() const { return m_linhas; }

private:
    QList<T> m_linhas;
};

// A report's list over its model, painted row by row by its painter, a 1-px border line between rows; as tall
// as its rows (the page around it scrolls), and only the rows in view are painted, so thousands of rows cost
// one widget and a theme switch is a repaint.
class RelListaView : public QListView {
    Q_OBJECT
public:
    RelListaView(QAbstractItemModel* model, std::unique_ptr<RelPintorLinhas> pintor,
                 QWidget* parent = nullptr);
    ~RelListaView() override;
    const RelPintorLinhas& pintor() const { return *m_pintor; }
    // A row's height with the line above it.
    int alturaComLinha(int linha) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void medir();

    std::unique_ptr<RelPintorLinhas> m_pintor;
    mutable std::vector<int> m_alturas;
    int m_largura = -1;
    int m_total = 0;
};
