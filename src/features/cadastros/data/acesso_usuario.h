#pragma once

#include "core/permissions/acesso_atual.h"

class Consumer;
class Router;

// Who is looking, read through the screen's Consumer so a change of role, owner flag or map redraws the
// screen. Screens that act on what they show drop the map while it reloads (the default).
AcessoUsuario acessoAtual(Consumer& consumer, MapaEmRecarga politica = MapaEmRecarga::Descartar);

// Whether the navigation guard would let this user open `caminho`, read from the router's own route table
// and the same permission rule: a control leading there is offered only when it is true.
bool podeAbrirRota(const Router& router, const AcessoUsuario& acesso, const QString& caminho);
