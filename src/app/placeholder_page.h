#pragma once

#include "core/router/router.h"

#include <QWidget>

// Stands in for a screen that has not been built yet: the route's name and its parsed arguments.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(const RouteState& state, const QVariantMap& arguments, QWidget* parent = nullptr);
    static QString describe(const RouteState& state, const QVariantMap& arguments);
};

// The page of a location that matches no route, or of a failed navigation.
class NotFoundPage : public QWidget {
    Q_OBJECT
public:
    explicit NotFoundPage(const RouteState& state, QWidget* parent = nullptr);
};
