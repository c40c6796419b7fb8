#pragma once

#include <QAbstractButton>
#include <QDate>

// A full-width box with a calendar icon and a date; a tap opens the date picker.
class RelDataBotao : public QAbstractButton {
    Q_OBJECT
public:
    explicit RelDataBotao(QWidget* parent = nullptr);
    void setData(const QDate& data);
    QDate data() const { return m_data; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDate m_data;
};
