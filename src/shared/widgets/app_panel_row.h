#pragma once

#include "shared/widgets/app_tap_surface.h"

class QLabel;

// A side panel's row, one control as a whole (radius 8, surfaceRaised, divider border): the bold title over
// the subtitle, each on one line and cut with "…"; the trailing text at the right only when not empty.
class AppPanelRow : public AppTapSurface {
    Q_OBJECT
public:
    AppPanelRow(const QString& title, const QString& subtitle, const QString& trailing = {},
                QWidget* parent = nullptr);
    // Other texts in the same row.
    void setTexts(const QString& title, const QString& subtitle, const QString& trailing = {});
    bool hasTrailing() const;
    QString title() const { return m_fullTitle; }
    QString subtitle() const { return m_fullSubtitle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_trailing;
    QString m_fullTitle;
    QString m_fullSubtitle;
};
