#pragma once

#include "app/shell/narrow_only_widget.h"

// The opposite: a screen's own header, which gives way to the top bar below 1024.
class WideOnlyWidget : public NarrowOnlyWidget {
    Q_OBJECT
public:
    explicit WideOnlyWidget(QWidget* parent = nullptr);

protected:
    bool shownAt(int windowWidth) const override;
};
