#pragma once

#include <QLayout>
#include <QList>

// Items left to right, wrapping to the next line when the width runs out (chips, filters): a narrow window
// never has to grow sideways for them. An item wider than the line is cut to its width.
class AppFlowLayout final : public QLayout {
public:
    explicit AppFlowLayout(QWidget* parent, int spacing);
    ~AppFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override;

private:
    // Places the items in `rect` when `apply`; answers the height they take.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};
