#pragma once

#include <QComboBox>
#include <QList>
#include <QVariant>
#include <utility>

// A drop-down of the kit (the app style draws its box, chevron, hint and list in the tokens of the face it
// is shown in) that shows its hint while no item is current.
class AppDropdown : public QComboBox {
    Q_OBJECT
public:
    explicit AppDropdown(const QString& hint, QWidget* parent = nullptr);
    // Replaces the items (kept as they are when the same) and shows the one whose value equals `current`, or
    // the hint when none does. Emits nothing.
    void setItems(const QList<std::pair<QString, QVariant>>& items, const QVariant& current);
    QStringList itemTexts() const;

Q_SIGNALS:
    // The user chose an item.
    void chosen(const QVariant& value);
};
