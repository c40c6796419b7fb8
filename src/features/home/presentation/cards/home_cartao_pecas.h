#pragma once

#include "design/tokens/app_colors.h"

#include <QFont>
#include <QString>
#include <optional>

class ProviderContainer;
class QLabel;
class QWidget;
class Router;

// Small pieces the informational dashboard cards share.

// A label in a colour token of its context, repainted when the theme or the width changes; `linhas` 1 cuts
// a long text with an ellipsis instead of wrapping.
QLabel* homeTexto(const QString& texto, AppColorToken tom, const QFont& fonte, const QString& nome = {},
                  int linhas = 0);

// Opens a route from a card: `push` puts it over the dashboard, else it replaces the location.
void homeNavegar(Router* router, const QString& rota, bool push);

// A list card's rows: its children are taken out and deleted.
void homeLimpar(QWidget* lista);

// The name of the dashboard's boat as the boats holder has it; empty without a boat or before the boats
// are known.
QString homeNomeDoBarco(ProviderContainer& container, const std::optional<QString>& barcoId);
