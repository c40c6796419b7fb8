/*
 * Holds the values the settlement screens hand to one another, each kept alive for the whole run
 * so that what is set just before navigating is still there when the next screen builds.
 */
#include "features/acertos/data/acerto_navegacao.h"

// Starts as none, which acertoFocoTripulacao reads as the owner's side.
const StateProvider<std::optional<QString>> acertoFocoProvider{
    "acertoFocoProvider", [](Ref) { return std::optional<QString>{}; }, KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<QString> acertoSelecionadoIdProvider{
    "acertoSelecionadoIdProvider", [](Ref) { return QString(); }, KeepAlive::Yes, Lifetime::wholeRun()};

// The initial "acertos" is not "painel", so going back leads to "/acerto" until a caller says
// otherwise.
const StateProvider<QString> acertoOrigemProvider{"acertoOrigemProvider",
                                                  [](Ref) { return QStringLiteral("acertos"); },
                                                  KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<QString> acertoTipoProvider{
    "acertoTipoProvider", [](Ref) { return QStringLiteral("acerto"); }, KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<QString> receptorSelecionadoProvider{
    "receptorSelecionadoProvider", [](Ref) { return QString(); }, KeepAlive::Yes, Lifetime::wholeRun()};

const StateProvider<QString> bonusAcertoIdProvider{"bonusAcertoIdProvider", [](Ref) { return QString(); },
                                                   KeepAlive::Yes, Lifetime::wholeRun()};
