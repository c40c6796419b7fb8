#pragma once

#include <QWidget>

// A widget shown only in narrow windows (below 1024 logical pixels); from 1024 on it takes no room.
class NarrowOnlyWidget : public QWidget {
    Q_OBJECT
public:
    explicit NarrowOnlyWidget(QWidget* parent);

protected:
    // Whether the widget shows at this window width.
    virtual bool shownAt(int windowWidth) const;
    void updateVisibility();
};
