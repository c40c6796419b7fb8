#pragma once

#include <QLabel>

// A section title of the account screens: upper case, small bold letters, slightly spaced, in the secondary
// text colour.
class SectionHeader final : public QLabel {
    Q_OBJECT
public:
    explicit SectionHeader(const QString& title, QWidget* parent = nullptr);

private:
    void restyle();
};
