#pragma once

#include "core/permissions/acesso_atual.h"

class Consumer;

// Who is looking, read through the screen's Consumer so a change of role, owner flag or map redraws the
// screen. Screens that act on what they show drop the map while it reloads (the default).
AcessoUsuario acessoAtual(Consumer& consumer, MapaEmRecarga politica = MapaEmRecarga::Descartar);
