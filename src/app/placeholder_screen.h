#pragma once

#include "core/router/router.h"

#include <QWidget>

// Stands in for a screen that has not been built yet: the route's title and "Em construção", inside the
// shell's narrow top bar and bottom navigation, so a narrow window can still leave it (and sign out).
class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const RouteContext& context, const QString& title, QWidget* parent = nullptr);
    // The screen's arguments in words, for logs and tests; never shown.
    static QString describe(const RouteState& state, const QVariantMap& arguments);
};
