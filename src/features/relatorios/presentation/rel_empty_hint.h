#pragma once

#include "shared/widgets/app_icons.h"

#include <QWidget>

class QLabel;

// A centred icon, title and line: the content of a report with nothing to show yet, nothing found, or a
// failed read.
class RelEmptyHint : public QWidget {
    Q_OBJECT
public:
    explicit RelEmptyHint(QWidget* parent = nullptr);
    void set(AppGlyph glyph, const QString& title, const QString& subtitle);
    QString title() const;
    QString subtitle() const;

private:
    void restyle();
    AppGlyph m_glyph = AppGlyph::Info;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_subtitle;
};
