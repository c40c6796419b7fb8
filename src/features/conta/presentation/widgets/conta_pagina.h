#pragma once

#include <QString>

class AppPageScaffold;
class ProviderContainer;
class QWidget;
class Router;

// An account page in `screen`, filling it: the scaffold (content at most 800 wide), the top bar without the
// boat chip and the header's "Voltar", both going back when there is somewhere to go.
AppPageScaffold* contaPagina(QWidget* screen, ProviderContainer& container, Router& router,
                             const QString& title);
