#pragma once

#include "shared/widgets/app_icons.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

// A panel of a wide page's side column: surface fill, border, radius 16, the small shadow; a header (the
// panel's title filling the width, then `trailing`), a small gap, then the panel's own content. With
// `onToggle` the header is a control of its own (click, Enter or Space) that shows or hides what the panel
// holds.
class AppPanelCard : public QWidget {
    Q_OBJECT
public:
    AppPanelCard(AppGlyph icon, const QString& title, std::function<void()> onToggle = {},
                 QWidget* trailing = nullptr, QWidget* parent = nullptr);
    QVBoxLayout* contentLayout() const { return m_content; }
    QWidget* header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_header;
    QVBoxLayout* m_content;
};
