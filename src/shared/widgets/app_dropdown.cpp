/*
 * A combo box that reports the user's choice by value instead of by index, and whose list can be
 * refreshed silently.
 */
#include "shared/widgets/app_dropdown.h"

#include "design/tokens/app_typography.h"

AppDropdown::AppDropdown(const QString& hint, QWidget* parent) : QComboBox(parent) {
    setPlaceholderText(hint);
    setFont(appFont(13));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt emits activated for a choice by the user, not for setCurrentIndex(), so selecting from
    // code never reaches chosen.
    connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT chosen(itemData(i)); });
}

void AppDropdown::setItems(const QList<std::pair<QString, QVariant>>& items, const QVariant& current) {
    const QSignalBlocker block(this);
    bool same = count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = itemText(i) == items[i].first && itemData(i) == items[i].second;
    // Items are rebuilt only when a text, a value, the order or the count differs.
    if (!same) {
        clear();
        for (const auto& [text, value] : items)
            addItem(text, value);
    }
    // An invalid current value or one without a match leaves -1, which brings back the hint. With
    // duplicate values the first match wins.
    int index = -1;
    for (int i = 0; current.isValid() && i < items.size(); ++i)
        if (items[i].second == current) {
            index = i;
            break;
        }
    setCurrentIndex(index);
}

QStringList AppDropdown::itemTexts() const {
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

#include "moc_app_dropdown.cpp"
