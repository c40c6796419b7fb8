#pragma once

#include "core/state/provider.h"

#include <QWidget>

class Router;

// The screen of "/conta-encerrada": why the session ended (the organization's account was closed at a
// data-deletion request) and the way back to the login screen.
class ContaEncerradaScreen : public QWidget {
    Q_OBJECT
public:
    ContaEncerradaScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
};
